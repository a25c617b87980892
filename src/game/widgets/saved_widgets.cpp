// Widgets that show a number from the save.
#include "game/names/stages.h"
#include "game/names/widgets.h"
#include "kits/save/save_api.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

/// Shows how many reveal items the player holds.
class SavedCounterLabel final : public Script {
public:
    static void Describe(ScriptType<SavedCounterLabel>& type) {
        type.Field("count", &SavedCounterLabel::count);
        type.On(msg::Start, &SavedCounterLabel::Start);
        type.On(msg::Update, &SavedCounterLabel::Update);
        type.On(msg::Reload, &SavedCounterLabel::Reload);
    }
    /// The text follows on the next step.
    void Reload() { count = SaveApi::LoadOr(save::itemCounter, 0); }

    int count = 0;  ///< The count shown.

private:
    void Start() {
        counterText = Get<TextMesh>();
        Reload();
    }
    void Update() { counterText->SetText(Concat(count)); }

    Ref<TextMesh> counterText;
};

/// Shows as many of its objects, after the first, as the saved number says.
class SavedSettingToggle final : public Script {
public:
    static void Describe(ScriptType<SavedSettingToggle>& type) {
        type.Field("key", &SavedSettingToggle::key);
        type.Field("objects", &SavedSettingToggle::objects);
        type.On(msg::Start, &SavedSettingToggle::Reveal);
    }

    std::vector<Ref<Renderer>> objects;

private:
    void Reveal() {
        const int shown = SaveApi::LoadOr(key, 0);
        for (int i = 1; i <= shown && i < std::ssize(objects); ++i) objects[i]->SetEnabled(true);
    }

    std::string key;
};

/// Spends one item to reveal the holder's next object.
class SavedCounterUse final : public Script {
public:
    static void Describe(ScriptType<SavedCounterUse>& type) {
        type.Field("itemHolder", &SavedCounterUse::itemHolder);
        type.Field("counterLabel", &SavedCounterUse::counterLabel);
        type.Field("progressKey", &SavedCounterUse::progressKey);
        type.On(msg::Use, &SavedCounterUse::Use);
    }

private:
    void Use() {
        const int items = SaveApi::LoadOr(save::itemCounter, 0), next = SaveApi::LoadOr(progressKey, 0) + 1;
        if (items <= 0 || next >= std::ssize(itemHolder->objects)) return;
        const Ref<Renderer> revealed = itemHolder->objects.at(next);
        revealed->SetEnabled(true);
        revealed->Get<Animation>()->Play(clip::RevealClip);
        SaveApi::SaveTogether([&] {
            SaveApi::Save(progressKey, next);
            SaveApi::Save(save::itemCounter, items - 1);
        });
        counterLabel->Reload();
    }

    Ref<SavedSettingToggle> itemHolder;
    Ref<SavedCounterLabel> counterLabel;
    std::string progressKey;
};

}  // namespace

void RegisterSavedWidgets(ScriptRegistry& registry) {
    registry.Add<SavedCounterLabel, SavedSettingToggle, SavedCounterUse>();
}

}  // namespace cinder
