/*
 * Shows the gauge, the score and kill counters, and the title, game-over and power-up panels.
 * Panels report the end of their clips through handlers that Start attaches, and two of these move
 * the game on: the title's end lets the spawner tick, the game-over panel's end sets Ready. The
 * controller calls ResetHud for each new round.
 */
#include "game/presentation/minigame/mini_game_hud.h"

#include "game/names/mini_game.h"
#include "game/presentation/minigame/bone_popup.h"
#include "game/presentation/minigame/mini_game_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/camera.h"
#include "platform/engine/script_type.h"

namespace cinder {

void BoneGauge::Describe(ScriptType<BoneGauge>& type) {
    type.Field("animator", &BoneGauge::animator);
    type.On(msg::Start, &BoneGauge::ResetGauge);
}

void BoneGauge::SetFraction(float fraction) {
    // The two ends have clips of their own; between them the fill clip is posed, so 0.25 shows it
    // a quarter of the way through.
    if (fraction <= 0) return animator->Play(clip::GaugeEmptyClip);
    if (fraction >= 1) return animator->Play(clip::GaugeFullClip);
    animator->Play(clip::GaugeFillClip);
    ClipState& fill = animator->State(clip::GaugeFillClip);
    fill.speed = 0;  // held at its pose, or the gauge would creep up to full (a plainly wrong result)
    fill.SetNormalizedTime(fraction);
}

void BoneGauge::ResetGauge() {
    animator->StopAll();
    SetFraction(1);
}

void BonePanel::Describe(ScriptType<BonePanel>& type) {
    type.On(msg::PanelEndTriggerTag, [](BonePanel& self) { self.ended.Raise(); });
}

void BonePanel::Show(ClipName clip) { ShowPlaying(*Get<BoneAnimation>(), clip); }

void MiniGameHud::Describe(ScriptType<MiniGameHud>& type) {
    type.Field("game", &MiniGameHud::game);
    type.Field("hudCamera", &MiniGameHud::hudCamera);
    type.Field("healthGauge", &MiniGameHud::healthGauge);
    type.Field("scoreDisplay", &MiniGameHud::scoreDisplay);
    type.Field("killsDisplay", &MiniGameHud::killsDisplay);
    type.Field("titlePanel", &MiniGameHud::titlePanel);
    type.Field("gameOverPanel", &MiniGameHud::gameOverPanel);
    type.Field("powerUpBanner", &MiniGameHud::powerUpBanner);
    type.On(msg::Start, &MiniGameHud::Start);
}

void MiniGameHud::Start() {
    // The panel is not hidden here: it stays up through Ready until ResetHud hides it for the next
    // round.
    gameOverPanel->ended.Add(this, [this] { game->SetState(MiniGameController::State::Ready); });
    titlePanel->ended.Add(this, [this] {
        titlePanel->Hide();
        titleDismissed = true;
    });
    powerUpBanner->ended.Add(this, [this] { powerUpBanner->Hide(); });
    gameOverPanel->Hide();
    titlePanel->Object()->SetActive(true);
    // Only x and y are centered; each panel keeps its own depth.
    for (const Ref<BonePanel>& panel : {gameOverPanel, titlePanel})
        panel->SetLocalPosition({0, 0, panel->LocalPosition().z});
}

void MiniGameHud::ShowGameOver() { gameOverPanel->Show(clip::GameOverPanelClip); }

void MiniGameHud::ShowPowerUpBanner() { powerUpBanner->Show(clip::PowerUpBannerClip); }

void MiniGameHud::ResetHud() {
    gameOverPanel->Hide();
    // Only while the title is still up, as Show would switch a dismissed panel on again.
    if (titlePanel->Object()->IsActive()) titlePanel->Show(clip::TitleOutroClip);
    powerUpBanner->Hide();
    // SetNumber, not ShowNumber, so that a reset makes no bump.
    scoreDisplay->SetNumber(0);
    killsDisplay->SetNumber(0);
    healthGauge->ResetGauge();
}

}  // namespace cinder
