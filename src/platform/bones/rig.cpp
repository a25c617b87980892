/*
 * Turns a figure's content node into bones, a draw order and a first pose, then compiles clips and
 * drawings as they are asked for. `Find` shares one rig per name through the `Rigs` service, and
 * clips, parts and dyed drawings go through the same `Cached` helper, so a failed entry stays null
 * and is not tried again. The rig keeps a reference to its node, which must outlive it.
 */
#include "platform/bones/rig.h"

#include <algorithm>
#include <numeric>

#include "platform/content/catalog.h"
#include "platform/engine/reader.h"

namespace cinder {
namespace {

// In order of preference for the first pose.
constexpr ClipName kIdleClips[] = {ClipName("IdleClip"), ClipName("Idle")};

struct Rigs final : Service {
    std::map<std::string, std::unique_ptr<Rig>, std::less<>> byName;
};

const Node* EntryOf(const Node& figure, std::string_view section, std::string_view name) {
    const Node* entries = figure.Find(section);
    return entries ? entries->Find(name) : nullptr;
}

/// Makes the value of a key once. A failure is logged and leaves it null.
template <class Cache, class Key, class Make>
auto* Cached(Cache& cache, const Key& key, Make make) {
    // The empty entry goes in before `make` runs, so a throw leaves a null that later calls find.
    // The maps used here keep references to their values valid while others are added.
    const auto [entry, isNew] = cache.try_emplace(key);
    auto& value = entry->second;
    try {
        if (isNew) value = make();
    } catch (const Error& error) {
        Log::Error(error.what());
    }
    return value.get();
}

}  // namespace

Rig* Rig::Find(std::string_view name) {
    return Cached(Shared<Rigs>().byName, std::string(name),
                  [&] { return std::make_unique<Rig>(Catalog::Of("figures").Get(name)); });
}

Rig::Rig(const Node& figure)
    : figure(figure), skeleton(figure.At("bones"), figure.Find("size") ? figure.At("size").Float() : 1) {
    Reader fields(figure);
    if (const Node* colorMap = fields.Take("colors")) colors = ReadRecolors(*colorMap);
    if (const Node* partMap = fields.Take("parts"))
        for (const Node& part : partMap->Map()) skeleton.Require(part.key, part);
    // Marks the keys read elsewhere as known, or `RefuseUnknownKeys` would reject them.
    for (const char* key : {"bones", "size", "poses", "clips"}) fields.Take(key);
    fields.RefuseUnknownKeys();

    const std::span<const Bone> bones = skeleton.Bones();
    drawOrder.resize(bones.size());
    std::iota(drawOrder.begin(), drawOrder.end(), 0);
    // Bones of equal z keep skeleton order: z of 1, 0, 1 gives 1, 0, 2.
    std::ranges::stable_sort(drawOrder, {}, [&](int bone) { return bones[bone].z; });
    hasFollowers = std::ranges::any_of(bones, [](const Bone& bone) { return static_cast<bool>(bone.follower); });
    followersArePlain = std::ranges::none_of(
        bones, [](const Bone& bone) { return bone.follower.Text().find('/') != std::string_view::npos; });

    // Clips are read against `skeleton`, which is therefore built first. A malformed idle clip
    // counts as absent, and the rest pose is the last resort.
    const auto idle = std::ranges::find_if(kIdleClips, [this](ClipName name) { return FindClip(name) != nullptr; });
    firstPose = idle == std::end(kIdleClips) ? skeleton.RestPose() : FindClip(*idle)->keys.front().pose;
}

int Rig::BoneIndex(ObjectName name) {
    const int index = skeleton.IndexOf(name);
    // `insert` reports true just the first time, so repeated requests do not flood the log.
    if (index < 0 && missingBones.insert(name.Hash()).second)
        Log::Error("figure ", figure.key, " has no bone '", name, "'");
    return index;
}

const BoneClip* Rig::FindClip(ClipName name) {
    return Cached(clips, name.Hash(), [&] {
        const Node* entry = EntryOf(figure, "clips", name.Text());
        return entry ? std::make_unique<BoneClip>(ReadBoneClip(*entry, figure, skeleton)) : nullptr;
    });
}

std::vector<ClipName> Rig::ClipNames() const {
    std::vector<ClipName> names;
    if (const Node* entries = figure.Find("clips"))
        for (const Node& entry : entries->Map()) names.push_back(ClipName::From(entry.key));
    return names;
}

const Drawing* Rig::Part(ObjectName bone) {
    return Cached(parts, bone.Hash(), [&] {
        const Node* entry = EntryOf(figure, "parts", bone.Text());
        return entry ? Shared<Art>().Compile(*entry, colors) : nullptr;
    });
}

const Drawing* Rig::Dyed(SpriteName art) {
    return Cached(dyed, art.Hash(), [&] {
        return Shared<Art>().Check(art) ? Shared<Art>().Compile(Catalog::Of("art").Get(art.Text()), colors) : nullptr;
    });
}

}  // namespace cinder
