#include "platform/bones/bone_pose.h"

#include <unordered_map>
#include <vector>

namespace cinder {
namespace {

/// Every drawing that content has put into a pose. Few, and kept for the run.
struct ArtTable {
    std::vector<SpriteName> names{SpriteName()};
    std::unordered_map<std::uint64_t, std::uint32_t> byHash{{0, 0}};
};

ArtTable& Table() {
    static ArtTable table;
    return table;
}

}  // namespace

BoneArt::BoneArt(SpriteName name) {
    ArtTable& table = Table();
    const auto [at, added] = table.byHash.try_emplace(name.Hash(), static_cast<std::uint32_t>(table.names.size()));
    if (added) table.names.push_back(name);
    index = at->second;
}

SpriteName BoneArt::Name() const { return Table().names[index]; }

}  // namespace cinder
