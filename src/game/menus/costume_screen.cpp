#include "game/menus/costume_screen.h"

#include "game/menus/costume_card.h"
#include "game/names/panels.h"
#include "game/widgets/localized_text.h"
#include "kits/save/save_api.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

constexpr int kMiddlePage = GlobalSettings::kCostumeCount / 2;
bool OnRack(int index) { return index >= -kMiddlePage && index <= kMiddlePage; }

}  // namespace

void TextPanel::Describe(ScriptType<TextPanel>& type) { type.Field("valueTexts", &TextPanel::valueTexts); }

void TextPanel::Show(int costume) {
    Object()->SetActive(true);
    const CostumeStats& stats = GlobalSettings::EntryStats(costume);
    for (std::size_t i = 0; i < valueTexts.size(); ++i)
        valueTexts[i]->SetText(Concat(stats.bonuses[i] >= 1 ? "+" : "", stats.bonuses[i]));
}

void CostumeScreen::Describe(ScriptType<CostumeScreen>& type) {
    type.Include<CarouselScreen>();
    type.Field("infoText", &CostumeScreen::infoText);
    type.Field("lockedHint", &CostumeScreen::lockedHint);
    type.Field("textPanel", &CostumeScreen::textPanel);
    type.On(msg::Awake, &CostumeScreen::Awake);
    type.On(msg::Start, [](CostumeScreen& self) { self.FocusEntry(0); });
}

void CostumeScreen::Awake() {
    MenuControl::Awake();
    for (const SaveKey key : {save::CostumeUnlock(1), save::costumeScreenFlag})
        if (!SaveApi::Exists(key)) SaveApi::Save(key, 1);
    selectedCostume = SaveApi::LoadOr(save::selectedCostume, 1);
    for (const Ref<CostumeCard>& card : Cards<CostumeCard>()) card->ShowSelectedMarker(selectedCostume);
}

// The scene's switch stands for a save that holds every costume.
bool CostumeScreen::IsUnlocked(int costume) const {
    return controller->allCostumesOpen || SaveApi::Exists(save::CostumeUnlock(costume));
}

void CostumeScreen::OnPageSettled(int page) { FocusEntry(page - kMiddlePage); }

void CostumeScreen::HideInfo() {
    infoText->Get<TextMesh>()->SetAlpha(0);
    textPanel->Hide();
    lockedHint->SetEnabled(false);
}

void CostumeScreen::FocusEntry(int index) {
    focusedIndex = index;
    // A place off the rack stands for no blade: the button and the info stay as they were.
    if (!OnRack(index)) return;
    const int costume = CostumeAt(index);
    const bool unlocked = IsUnlocked(costume);
    SetArmed(unlocked && costume != selectedCostume);
    HideInfo();
    lockedHint->SetEnabled(!unlocked);
    if (!unlocked) return;
    infoText->Get<TextMesh>()->SetAlpha(1);
    infoText->Restart(costume);
    textPanel->Show(costume);
}

void CostumeScreen::Act() {
    if (OnRack(focusedIndex)) {
        if (!controller->SaveOrTell([this] { SaveApi::Save(save::selectedCostume, CostumeAt(focusedIndex)); })) return;
        selectedCostume = CostumeAt(focusedIndex);
    }
    for (const Ref<CostumeCard>& card : Cards<CostumeCard>()) {
        card->FlashIfCurrent(focusedIndex);
        card->Select(focusedIndex);
    }
    SetArmed(false);
    StartRoutine(Celebrate());
}

}  // namespace cinder
