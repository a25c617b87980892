/*
 * Turns the card in the middle of the rack into a blade number, and shows that blade's story and
 * bonuses if it has been found. Waking seeds and reads the save, then Start focuses the middle
 * card; after that, settled pages move the focus. Pressing the button saves the focused blade
 * before the cards and the button change, so what is shown follows what was kept.
 */
#include "game/menus/costume_screen.h"

#include "game/menus/costume_card.h"
#include "game/names/panels.h"
#include "game/widgets/localized_text.h"
#include "kits/save/save_api.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

// Half the rack, 22 for places -22 to 22; it is both the furthest place on either side and the
// page number of place 0.
constexpr int kMiddlePage = GlobalSettings::kCostumeCount / 2;

}  // namespace

void TextPanel::Describe(ScriptType<TextPanel>& type) {
    type.Field("valueTexts", &TextPanel::valueTexts);
    type.Field("panelRenderers", &TextPanel::panelRenderers);
}

void TextPanel::ShowParts(bool shown) {
    for (const Ref<Renderer>& part : panelRenderers) part->SetEnabled(shown);
    for (const Ref<TextMesh>& value : valueTexts) value->SetAlpha(shown ? 1 : 0);
}

void TextPanel::Hide() { ShowParts(false); }

void TextPanel::Show(int costume) {
    ShowParts(true);
    const CostumeStats& stats = GlobalSettings::EntryStats(costume);
    // A bonus of 1 or more gets a plus sign, so 3 reads +3; zero and negative values get no
    // prefix.
    for (std::size_t i = 0; i < valueTexts.size(); ++i)
        valueTexts[i]->SetText(Concat(stats.bonuses[i] >= 1 ? "+" : "", stats.bonuses[i]));
}

void CostumeScreen::Describe(ScriptType<CostumeScreen>& type) {
    type.Include<CarouselScreen>();
    type.Field("infoText", &CostumeScreen::infoText);
    type.Field("infoHeading", &CostumeScreen::infoHeading);
    type.Field("textPanel", &CostumeScreen::textPanel);
    type.Field("unlocked", &CostumeScreen::unlocked);
    type.On(msg::Awake, &CostumeScreen::Awake);
    type.On(msg::Start, [](CostumeScreen& self) { self.FocusEntry(0); });
}

void CostumeScreen::Awake() {
    MenuControl::Awake();
    // Blade 1 must have its key before LoadFlags runs, or a new player would own no blade.
    for (const SaveKey key : {save::CostumeUnlock(1), save::costumeScreenFlag})
        if (!SaveApi::Exists(key)) SaveApi::Save(key, 1);
    selectedCostume = SaveApi::LoadOr(save::selectedCostume, 1);
    for (const Ref<CostumeCard>& card : Cards<CostumeCard>()) card->ShowSelectedMarker(selectedCostume);
    if (!controller->allCostumesOpen) LoadFlags();
}

void CostumeScreen::LoadFlags() {
    selectedCostume = SaveApi::LoadOr(save::selectedCostume, 1);
    // Only the key's existence counts, not the value under it. Blade numbers start at 1 and the
    // array at 0, hence the shift.
    for (int costume = 1; costume <= GlobalSettings::kCostumeCount; ++costume)
        unlocked[costume - 1] = SaveApi::Exists(save::CostumeUnlock(costume)) ? 1 : 0;
}

bool CostumeScreen::OnRack(int index) { return index >= -kMiddlePage && index <= kMiddlePage; }

bool CostumeScreen::IsUnlocked(int costume) const {
    // The range checks come first, so a number outside the rack is answered with false and never
    // indexes the array.
    return costume >= 1 && costume <= GlobalSettings::kCostumeCount && unlocked[costume - 1] == 1;
}

// Pages count from the left end: page 22 is place 0 and blade 1, page 21 is place -1 and blade 24,
// page 0 is place -22 and blade 45.
void CostumeScreen::OnPageSettled(int page) { FocusEntry(page - kMiddlePage); }

void CostumeScreen::FocusEntry(int index) {
    focusedIndex = index;
    // A place off the rack stands for no blade: the button and the info stay as they were.
    if (!OnRack(index)) return;
    const int costume = CostumeAt(index);
    // The blade already worn leaves the button disarmed, as there is nothing to change.
    SetArmed(IsUnlocked(costume) && costume != selectedCostume);
    ShowEntryInfo(costume);
}

void CostumeScreen::ShowEntryInfo(int costume) {
    const bool found = IsUnlocked(costume);
    infoHeading->SetAlpha(found ? 1 : 0);
    // Left up, the last blade's story would stand under one not found: a plainly wrong result, the wrong blade's tale.
    infoText->Get<TextMesh>()->SetAlpha(found ? 1 : 0);
    if (!found) {
        textPanel->Hide();
        return;
    }
    infoText->Restart(costume);
    textPanel->Show(costume);
}

void CostumeScreen::Act() {
    if (OnRack(focusedIndex)) {
        // A failure reported as success mended: a blade the disk refused to keep would look worn and not be in battle.
        if (!controller->SaveOrTell([this] { SaveApi::Save(save::selectedCostume, CostumeAt(focusedIndex)); })) return;
        // Follows the save, since FocusEntry compares with this value to decide whether the button
        // is armed.
        selectedCostume = CostumeAt(focusedIndex);
    }
    for (const Ref<CostumeCard>& card : Cards<CostumeCard>()) {
        card->FlashIfCurrent(focusedIndex);
        card->Select(focusedIndex);
    }
    // The focused blade is now the worn one, and no page has to settle for the button to show it.
    SetArmed(false);
    StartRoutine(Celebrate());
}

}  // namespace cinder
