/*
 * Two scripts prepare the shared SaveStore when they wake. One offers the save defaults as named
 * fields and copies their values over the store's; the other refills the handler table, then
 * destroys its object at Start. RegisterSaveSetup adds both to the script registry.
 */
#include "kits/save/handlers/save_type_registration.h"
#include "kits/save/save_store.h"
#include "platform/engine/script_type.h"

namespace cinder {
namespace {

/// Replaces the store's defaults with its own when it wakes.
class SaveGlobalSettings final : public Script, public SaveDefaults {
public:
    static void Describe(ScriptType<SaveGlobalSettings>& type) {
        // One generic lambda serves fields of differing types. It hands out a reference, so a
        // value written to the field lands in the object itself.
        const auto field = [&type](const char* name, auto SaveDefaults::*member) {
            type.Field(
                name, [member](SaveGlobalSettings & self) -> auto& { return self.*member; });
        };
        field("location", &SaveDefaults::location);
        field("writeMode", &SaveDefaults::writeMode);
        field("encrypt", &SaveDefaults::encrypt);
        field("encryptionPassword", &SaveDefaults::encryptionPassword);
        field("encryptionType", &SaveDefaults::encryptionType);
        field("webUsername", &SaveDefaults::webUsername);
        field("webPassword", &SaveDefaults::webPassword);
        field("bufferSize", &SaveDefaults::bufferSize);
        type.On(msg::Awake, &SaveGlobalSettings::Apply);
        type.Order(-1);
    }

private:
    void Apply() {
        SaveDefaults& defaults = SaveStore::Current().defaults;
        // webFilename is not among the fields above, so the store's value is taken over first; the
        // whole-struct copy below would otherwise replace it with this object's initial one.
        webFilename = defaults.webFilename;
        defaults = *this;
    }
};

/// Puts the table of handlers back to the built-in ones, then removes its object.
class SaveTypeRegistration final : public Script {
public:
    static void Describe(ScriptType<SaveTypeRegistration>& type) {
        type.On(msg::Awake, [](SaveTypeRegistration&) { SaveStore::Current().types = BuiltInSaveTypes(); });
        type.On(msg::Start, [](SaveTypeRegistration& self) { self.Object()->Destroy(); });
    }
};

}  // namespace

void RegisterSaveSetup(ScriptRegistry& registry) {
    registry.AddAs<SaveGlobalSettings>("SaveGlobalSettings");
    registry.AddAs<SaveTypeRegistration>("SaveTypeRegistration");
}

}  // namespace cinder
