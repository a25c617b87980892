#include "game/menus/costume_card.h"

#include "game/menus/costume_screen.h"
#include "game/menus/panel_texts.h"
#include "game/names/hud.h"
#include "game/names/panels.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/sprite.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

constexpr float kSilhouetteAlpha = 0.5f;

}  // namespace

void CostumeCard::Describe(ScriptType<CostumeCard>& type) {
    type.Include<CarouselCard>();
    type.Field("nameText", &CostumeCard::nameText);
    type.Field("selectedMarker", &CostumeCard::selectedMarker);
    type.On(msg::Start, &CostumeCard::Start);
}

void CostumeCard::Start() {
    TakePlace();
    // A card placed off the rack stands for no blade: it stays unseen, and nobody counts it.
    if (!CostumeScreen::OnRack(pageIndex)) {
        brightness = targetAlpha = 0;
        countsFarCards = false;
        return;
    }
    const int costume = CostumeScreen::CostumeAt(pageIndex);
    const bool unlocked = carouselCenter->Get<CostumeScreen>()->IsUnlocked(costume);
    countsFarCards = unlocked;
    brightness = unlocked ? 1 : 0;
    targetAlpha = unlocked ? 1 : kSilhouetteAlpha;
    SetFadeAlpha(targetAlpha);
    mainRenderer->Get<Sprite>()->SetSprite(sprite::Costume.Numbered(costume));
    // One font serves both languages, and the name is fitted to the card, so it needs no second place or size.
    nameText->SetText(unlocked ? GlobalSettings::CostumeName(costume) : TextOf(PanelText::LockedCostume));
    if (!unlocked) nameText->color = kWhite;
}

void CostumeCard::Select(int index) {
    selectedMarker->Object()->SetActive(index == pageIndex);
    if (index == pageIndex) selectedMarker->Replay(clip::CostumeMarkerClip);
}

// A saved number that names no blade leaves the markers as the rack has them.
void CostumeCard::ShowSelectedMarker(int costume) {
    if (costume < 1 || costume > GlobalSettings::kCostumeCount) return;
    selectedMarker->Object()->SetActive(CostumeScreen::OnRack(pageIndex) &&
                                        CostumeScreen::CostumeAt(pageIndex) == costume);
}

}  // namespace cinder
