/*
 * Drives a round from the first tap to game over. Update ticks the other parts according to the
 * state, while SetState does what a change of state entails, with Restart preparing a new round.
 * Kills are the shared measure: they decide when a power-up is offered and how many enemies
 * MaxEnemiesFor allows. The score itself is kept only in its HUD display.
 */
#include "game/presentation/minigame/mini_game_controller.h"

#include <algorithm>

#include "game/names/keys.h"
#include "game/names/mini_game.h"
#include "game/presentation/minigame/bone_popup.h"
#include "game/presentation/minigame/mini_game_audio.h"
#include "game/presentation/minigame/mini_game_hud.h"
#include "game/presentation/minigame/mini_game_input.h"
#include "game/presentation/minigame/mini_game_player.h"
#include "game/presentation/minigame/mini_game_power_up.h"
#include "game/presentation/minigame/mini_game_spawner.h"
#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/prelude.h"
#include "platform/services/browser.h"

namespace cinder {
namespace {

constexpr int kTabletGenerations[] = {7, 10, 12};
constexpr float kTabletCameraSize = 384, kCameraSize = 320;

}  // namespace

void CountTableEntry::Read(Reader& reader) {
    const auto pair = reader.As<std::array<int, 2>>();
    count = pair[0];
    value = pair[1];
}

MiniGameController::MiniGameController() : externalLinkUrl(CINDERLANE_LINK_URL) {}

void MiniGameController::Describe(ScriptType<MiniGameController>& type) {
    using Self = MiniGameController;
    type.Field("worldCamera", &Self::worldCamera);
    type.Field("player", &Self::player);
    type.Field("popups", &Self::popups);
    type.Field("hud", &Self::hud);
    type.Field("input", &Self::input);
    type.Field("music", &Self::music);
    type.Field("spawner", &Self::spawner);
    type.Field("arena", &Self::arena);
    type.Field("powerUp", &Self::powerUp);
    type.Field("sounds", &Self::sounds);
    type.Field("maxEnemiesTable", &Self::maxEnemiesTable);
    type.Field("powerUpTable", &Self::powerUpTable);
    type.Field("externalLinkUrl", &Self::externalLinkUrl);
    type.On(msg::Start, &Self::Start);
    type.On(msg::Ready, &Self::Ready);
    type.On(msg::Update, &Self::Update);
}

void MiniGameController::Start() {
    const bool tablet = std::ranges::count(kTabletGenerations, Device::Generation()) > 0;
    worldCamera->orthographicSize = hud->hudCamera->orthographicSize = tablet ? kTabletCameraSize : kCameraSize;
    // Highest count first, as MaxEnemiesFor takes the first entry that the kills have reached.
    std::ranges::stable_sort(maxEnemiesTable, std::greater(), &CountTableEntry::count);
    state = State::Intro;
}

void MiniGameController::Ready() {
    hud->scoreDisplay->SetNumber(0);
    state = State::Ready;
}

void MiniGameController::Update() {
    // Nothing in the game opens it, so Esc goes back to where it was started from.
    if (Input::GetKeyUp(key::PauseKey)) Application::Quit();
    switch (state) {
        case State::Intro: break;
        // Polled here for the tap that starts the round; the tick that sees it runs Restart, and
        // the rest of the game ticks from the next Update.
        case State::Ready: input->Tick(); break;
        case State::Playing:
            input->Tick();
            player->IdleTick();
            arena->Tick();
            if (hud->TitleDismissed()) spawner->Tick();
            break;
        // No input here: the round waits for the end trigger of the game-over panel to set Ready.
        case State::GameOver: spawner->Tick(); break;
    }
}

void MiniGameController::SetState(State next) {
    state = next;
    if (next == State::Playing) Restart();
    if (next != State::GameOver) return;
    music->Stop();
    hud->ShowGameOver();
    sounds->Play(sound::GameOverSound);
}

void MiniGameController::Restart() {
    kills = 0;
    input->HideLink();
    player->ResetPlayer();
    spawner->HideAll();
    popups->HideAll();
    hud->ResetHud();
    powerUp->SetVisible(false);
    music->Play();
    // Last, because the steps above hide the power-up and its banner; with kills at 0, an entry
    // for count 0 is offered right away.
    CheckPowerUp();
}

void MiniGameController::OnEnemyKilled(Vector3 position) {
    ++kills;
    const int points = spawner->AddPoints();
    popups->Show(PopupKind::Points, 0, position + kUp * spawner->popupHeight, points);
    // The display's clamp also caps the score: at 999 on three digits, more points change nothing.
    hud->scoreDisplay->ShowNumber(hud->scoreDisplay->CurrentValue() + points);
    hud->killsDisplay->ShowNumber(kills);
    CheckPowerUp();
}

void MiniGameController::CheckPowerUp() {
    // Matches the exact count, so an entry for 5 is offered at the fifth kill and not again at the
    // sixth.
    const auto offer = std::ranges::find(powerUpTable, kills, &CountTableEntry::count);
    if (offer == powerUpTable.end()) return;
    powerUp->SetMode(offer->value);
    powerUp->SetVisible(true);
    sounds->Play(sound::PowerUpSound);
    hud->ShowPowerUpBanner();
}

int MiniGameController::MaxEnemiesFor() const {
    // With entries [10, 4] and [0, 2], 12 kills give 4 and 9 give 2; below the lowest count the
    // limit is 0.
    for (const CountTableEntry& entry : maxEnemiesTable)
        if (entry.count <= kills) return entry.value;
    return 0;
}

void MiniGameController::OpenLink() {
    // The same touch can reach the play area later in this input tick, which drops one event on
    // this flag. Holding and letting go then start nothing, as only a Down leaves Ready.
    linkOpened = true;
    Shared<Browser>().OpenUrl(externalLinkUrl);
}

}  // namespace cinder
