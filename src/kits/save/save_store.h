#pragma once

#include <map>
#include <memory>
#include <string>

#include "kits/save/save_format.h"
#include "kits/save/save_settings.h"
#include "kits/save/save_type.h"
#include "platform/engine/service.h"

namespace cinder {

/// Where the entries of chosen files lie, so that a read need not walk them.
class SaveTagCache {
public:
    using Index = std::map<std::string, SaveEntry, std::less<>>;

    void Set(const std::string& path, Index index);
    std::shared_ptr<const Index> Get(const std::string& path) const;
    /// Forgets a file, or everything in a folder.
    void Remove(const std::string& path);

private:
    std::map<std::string, std::shared_ptr<const Index>> indexes;
};

/// All that the save store keeps between operations. There is one per engine, made at first use.
class SaveStore final : public Service {
public:
    SaveStore();
    static SaveStore& Current() { return Shared<SaveStore>(); }

    std::string baseFolder;      ///< The game's own folder, which relative identifiers start from.
    std::string resourceFolder;  ///< What the read-only Resources location reads from.
    SaveDefaults defaults;
    SaveTypeManager types;
    SaveTagCache tagCache;
};

}  // namespace cinder
