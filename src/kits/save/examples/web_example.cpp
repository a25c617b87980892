/*
 * Moves one texture between a renderer's material and a save server. At start the script takes one
 * of two paths: it uploads the material's main texture, or downloads one, puts it on the material
 * and then asks the server to delete its copy. Each request runs as a routine with a connection of
 * its own from `Connect`, yields until the request is over, and only then reads the outcome from
 * that connection.
 */
#include "kits/save/scene/saved_components.h"
#include "kits/save/web/save_web.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

using TexturePointer = std::shared_ptr<saved::Texture2D>;

/// Uploads its renderer's texture to a save server; or downloads it, then deletes it there.
class SaveWebExample final : public Script {
public:
    static void Describe(ScriptType<SaveWebExample>& type) {
        type.Field("downloadOnStart", &SaveWebExample::downloadOnStart);
        type.Field("address", &SaveWebExample::address);
        type.Field("fileName", &SaveWebExample::fileName);
        type.Field("tag", &SaveWebExample::tag);
        type.Field("userName", &SaveWebExample::userName);
        type.Field("password", &SaveWebExample::password);
        type.On(msg::Start, &SaveWebExample::Start);
    }

private:
    void Start() {
        if (downloadOnStart)
            StartRoutine(Download());
        else if (const TexturePointer texture = MainTexture())
            StartRoutine(Upload(texture));
        else
            Log::Error("There is no texture to upload");
    }

    // The texture is taken by value so that the routine shares ownership of it while it waits. A
    // reference could dangle once `Start` has returned.
    Routine Upload(TexturePointer texture) {
        SaveWeb web = Connect();
        co_yield web.Upload(texture);
        if (!ReportFailure(web)) Log::Info("The texture is uploaded");
    }

    Routine Download() {
        SaveWeb web = Connect();
        co_yield web.Download();
        // Nothing stored is an expected outcome, so it ends the routine without a warning, and the
        // order of the tests matters for that. Any other failure is logged, and the server's copy
        // is then left alone.
        if (web.errorCode == SaveWeb::kNothingStoredCode || ReportFailure(web)) co_return;
        SetMainTexture(web.Load<TexturePointer>(tag));
        // Deletion comes last, after the texture has been read out of the reply. A failed deletion
        // is logged by `Delete` itself and does not undo the download.
        co_yield Delete();
        Log::Info("The texture is downloaded");
    }

    Routine Delete() {
        SaveWeb web = Connect();
        co_yield web.Delete();
        ReportFailure(web);
    }

    // The file name and tag choose what a request acts on, so upload, download and deletion all
    // address the same entry as long as the fields stay unchanged.
    SaveWeb Connect() const {
        SaveSettings settings;
        settings.webFilename = fileName;
        settings.path.tag = tag;
        settings.webUsername = userName;
        settings.webPassword = password;
        return SaveWeb({address, settings});
    }

    // Returns whether the request failed, so that callers can log and branch in one step.
    static bool ReportFailure(const SaveWeb& web) {
        if (web.isError) Log::Warning(web.errorCode, ": ", web.errorMessage);
        return web.isError;
    }

    // Null if the renderer has no material, the material has no main texture slot, or the slot
    // holds another kind of texture: the cast then gives null. `Start` reports all three alike.
    TexturePointer MainTexture() const {
        const auto& material = Get<MeshRenderer>()->material;
        if (!material) return nullptr;
        const auto slot = material->textures.find(saved::Material::kMainTexture);
        if (slot == material->textures.end()) return nullptr;
        return std::dynamic_pointer_cast<saved::Texture2D>(slot->second.texture);
    }

    // Indexing adds the slot if the material had none, so a download also works on a material
    // without a main texture.
    void SetMainTexture(TexturePointer texture) const {
        if (const auto& material = Get<MeshRenderer>()->material)
            material->textures[saved::Material::kMainTexture].texture = std::move(texture);
        else
            Log::Error("The renderer has no material to take the texture");
    }

    bool downloadOnStart = false;
    std::string address = "http://localhost:8080/saves";
    std::string fileName = "textures.save";
    std::string tag = "texture";
    // Both defaults are read when the script object is made, so later changes to the store's
    // defaults do not reach it.
    std::string userName = SaveStore::Current().defaults.webUsername;
    std::string password = SaveStore::Current().defaults.webPassword;
};

}  // namespace

void RegisterWebExample(ScriptRegistry& registry) { registry.AddAs<SaveWebExample>("SaveWebExample"); }

}  // namespace cinder
