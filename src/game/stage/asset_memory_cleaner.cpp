/*
 * Takes stock of the loaded drawings and frees the numbered icons among them on two key presses;
 * two messages log the count or unload what is unused. The second key works through the names that
 * the first one stored, so it does nothing before that.
 */
#include "game/names/battle.h"
#include "game/names/hud.h"
#include "platform/engine/input.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/art.h"

namespace cinder {
namespace {

/// Icons that a fight can do without.
bool IsListed(SpriteName name) {
    // The numbers start at 1, so 87 names match in all: 45 of the first stem and 42 of the second.
    constexpr std::pair<SpriteName, int> kFamilies[] = {{sprite::Costume, 45}, {sprite::Award, 42}};
    for (auto [stem, count] : kFamilies)
        for (int n = 1; n <= count; ++n)
            if (name == stem.Numbered(n)) return true;
    return false;
}

/// A debugging aid: the key 1 lists the loaded drawings, and the key 2 then unloads the icons among them.
class AssetMemoryCleaner final : public Script {
public:
    static void Describe(ScriptType<AssetMemoryCleaner>& type) {
        type.On(msg::Update, &AssetMemoryCleaner::Update);
        type.On(msg::LogTextureCount,
                [](AssetMemoryCleaner&) { Log::Info(Shared<Art>().Loaded().size(), " textures"); });
        type.On(msg::UnloadUnused, [](AssetMemoryCleaner&) { Shared<Art>().UnloadUnused(); });
    }

private:
    void Update() {
        if (Input::GetKeyDown(key::Digit1Key)) CollectTextures();
        if (Input::GetKeyDown(key::Digit2Key) && collected) UnloadListedTextures();
    }

    void CollectTextures() {
        textureList = Shared<Art>().Loaded();
        collected = true;
    }

    void UnloadListedTextures() {
        // The list is a stored copy, so unloading does not disturb the loop.
        for (SpriteName name : textureList)
            if (IsListed(name)) Shared<Art>().Unload(name);
        Shared<Art>().UnloadUnused();
        // Drops the unloaded names, so that the second key can be used again.
        CollectTextures();
    }

    std::vector<SpriteName> textureList;
    bool collected = false;
};

}  // namespace

void RegisterAssetMemoryCleaner(ScriptRegistry& registry) { registry.Add<AssetMemoryCleaner>(); }

}  // namespace cinder
