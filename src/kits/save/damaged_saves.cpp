#include "kits/save/save_files.h"
#include "kits/save/save_reader.h"
#include "platform/engine/engine.h"
#include "platform/engine/script_type.h"

namespace cinder::SaveApi {
namespace {

/// A declared key, or one of a numbered family.
bool IsGameKey(std::string_view name) {
    for (;; name.remove_suffix(1)) {
        if (name.empty()) return false;
        if (Registry().Allows(NameKind::SaveKey, name)) return true;
        if (name.back() < '0' || name.back() > '9') return false;
    }
}

/// Raises if a load or a save of the key would.
void Verify(const std::string& key) {
    SaveReader reader(SaveSettings::FromIdentifier(key));
    reader.ListTags();
    if (!reader.ScanToTag("")) throw SaveInvalidDataException("It holds no value");
    const SaveHeader header = reader.ReadHeader();
    if (header.encryption) return;
    const SaveLayout layout{header.collectionKind, SaveElementType::OfHash(header.valueTypeHash)};
    if (layout.Unsupported()) throw SaveInvalidDataException("Its value is of no known type");
    if (layout.kind != SaveCollectionKind::SingleValue) return;
    reader.ReadBody(layout);
    if (reader.ReadByte() != save_marker::kTerminator || reader.Position() != reader.CurrentEntry().nextEntry)
        throw SaveInvalidDataException("Its value does not end where it should");
}

/// What is wrong with the key's file, if its bytes are at fault.
std::optional<std::string> Damage(const std::string& key) {
    try {
        Verify(key);
        return std::nullopt;
    } catch (const SaveIoException&) {
        throw;
    } catch (const SaveException& error) {
        return error.what();
    }
}

bool SetAsideIfDamaged(const std::string& key) {
    const std::optional<std::string> damage = Damage(key);
    if (!damage) return false;
    std::string aside = key + ".damaged";
    for (int copy = 2; Exists(aside); ++copy) aside = Concat(key, ".damaged", copy);
    Rename(key, aside);
    Log::Warning("The saved '", key, "' is damaged and was moved to '", aside, "'. ", *damage);
    return true;
}

}  // namespace

int SetAsideDamagedFiles() {
    int count = 0;
    // The game must start whatever state the folder is in.
    const auto attempt = [](const auto& action) {
        try {
            action();
        } catch (const SaveException& error) {
            Log::Warning(error.what());
        }
    };
    attempt([&] {
        if (!Exists("")) return;
        FinishInterruptedSaves();
        for (const std::string& name : ListFiles(""))
            if (IsGameKey(name)) attempt([&] { count += SetAsideIfDamaged(name); });
    });
    return count;
}

}  // namespace cinder::SaveApi
