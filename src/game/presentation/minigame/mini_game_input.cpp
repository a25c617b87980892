#include "game/presentation/minigame/mini_game_input.h"

#include <utility>

#include "game/names/keys.h"
#include "game/presentation/minigame/mini_game_controller.h"
#include "game/presentation/minigame/mini_game_player.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/prelude.h"

namespace cinder {

using GameState = MiniGameController::State;
using PlayerState = MiniGamePlayer::State;

namespace {

constexpr float kKeyReach = 200;  ///< How far ahead of the fighter the keys point, beyond where a walk starts.
constexpr float kPushed = 0.5f;   ///< Of an axis: an arrow is down.

}  // namespace

void PointerInputHelper::Describe(ScriptType<PointerInputHelper>& type) {
    type.Field("hitCamera", &PointerInputHelper::hitCamera);
    type.Field("worldCamera", &PointerInputHelper::worldCamera);
    type.Field("width", &PointerInputHelper::width);
    type.Field("height", &PointerInputHelper::height);
}

// The mouse arrives as the first touch, so one path serves both; a still button reads as a hold.
void PointerInputHelper::Poll() const {
    if (!callback || Input::Touches().empty()) return;
    const Touch& touch = Input::Touches().front();
    const Vector3 pixel{touch.position.x, touch.position.y, 0};
    if (!HitTest(pixel)) return;
    const Vector3 point = worldCamera->ScreenToWorldPoint(pixel);
    switch (touch.phase) {
        case TouchPhase::Began: return callback(PointerEventKind::Down, point);
        case TouchPhase::Moved: return callback(PointerEventKind::Move, point);
        case TouchPhase::Stationary: return callback(PointerEventKind::Hold, point);
        case TouchPhase::Ended: return callback(PointerEventKind::Up, point);
        case TouchPhase::Canceled: return;
    }
}

bool PointerInputHelper::HitTest(Vector3 pixel) const {
    const Vector3 offset = hitCamera->ScreenToWorldPoint(pixel) - Position();
    return Abs(offset.x) <= width / 2 && Abs(offset.y) <= height / 2;
}

void MiniGameInput::Describe(ScriptType<MiniGameInput>& type) {
    type.Field("game", &MiniGameInput::game);
    type.Field("gameArea", &MiniGameInput::gameArea);
    type.Field("linkButton", &MiniGameInput::linkButton);
    type.Field("tapRadius", &MiniGameInput::tapRadius);
    type.Field("tapTime", &MiniGameInput::tapTime);
    type.Field("stopRadius", &MiniGameInput::stopRadius);
    type.Field("moveRadius", &MiniGameInput::moveRadius);
    type.On(msg::Start, &MiniGameInput::Start);
}

void MiniGameInput::Start() {
    linkButton->callback = [this](PointerEventKind kind, Vector3) {
        if (kind == PointerEventKind::Down) game->OpenLink();
    };
    gameArea->callback = std::bind_front(&MiniGameInput::OnGamePointer, this);
}

void MiniGameInput::Tick() {
    if (linkButton->Object()->IsActive()) linkButton->Poll();
    gameArea->Poll();
    ReadKeys();
    game->player->MoveStep();
}

void MiniGameInput::HideLink() { linkButton->Object()->SetActive(false); }

void MiniGameInput::OnGamePointer(PointerEventKind kind, Vector3 point) {
    if (std::exchange(game->linkOpened, false)) return;
    if (game->GetState() == GameState::GameOver || game->player->Is(PlayerState::PoweringUp)) return;
    if (game->GetState() == GameState::Ready) {
        if (kind == PointerEventKind::Down) game->SetState(GameState::Playing);
        return;
    }
    game->player->UpdateAttackState();
    switch (kind) {
        case PointerEventKind::Down:
            pointerDown = true;
            downTime = Time::Real();
            downPosition = point;
            return;
        case PointerEventKind::Move:
        case PointerEventKind::Hold: return Steer(point);
        case PointerEventKind::Up: return Release(point);
    }
}

void MiniGameInput::Steer(Vector3 point) {
    MiniGamePlayer& player = *game->player;
    const Vector3 direction = player.DirectionTo(point.XY());
    player.FaceTowards(direction.x);
    if (player.Is(PlayerState::Attacking) || !pointerDown || HeldTime() < tapTime) return;
    if (player.Is(PlayerState::Idle)) {
        if (direction.Length() >= moveRadius) player.StartMove(direction);
    } else if (direction.Length() <= stopRadius) {
        player.StopMove();
    } else {
        player.Aim(direction);
    }
}

void MiniGameInput::Release(Vector3 point) {
    MiniGamePlayer& player = *game->player;
    const bool tapped = pointerDown && Distance(downPosition, point) <= tapRadius && HeldTime() < tapTime;
    if (tapped && !player.Is(PlayerState::Attacking)) player.Attack(point.XY());
    pointerDown = false;
    if (player.Is(PlayerState::Moving)) player.StopMove();
}

float MiniGameInput::HeldTime() const { return Time::Real() - downTime; }

void MiniGameInput::ReadKeys() {
    const auto pushed = [](Key axis) {
        return Abs(Input::GetAxis(axis)) >= kPushed ? Sign(Input::GetAxis(axis)) : 0.f;
    };
    const Vector2 arrows{pushed(key::HorizontalAxis), pushed(key::VerticalAxis)};
    const Vector3 point = KeyPoint(arrows);
    if (arrows != Vector2{}) {
        // Held, the finger stays down, and its point ahead moves with the fighter: it walks on until let go.
        OnGamePointer(std::exchange(arrowsHeld, true) ? PointerEventKind::Hold : PointerEventKind::Down, point);
    } else if (std::exchange(arrowsHeld, false)) {
        OnGamePointer(PointerEventKind::Up, point);
    }
    if (!Input::GetKeyDown(key::AttackKey) && !Input::GetKeyDown(key::SelectKey)) return;
    // A swing lifts the arrows' finger first, as a tap needs the finger that walked to let go.
    if (std::exchange(arrowsHeld, false)) OnGamePointer(PointerEventKind::Up, point);
    OnGamePointer(PointerEventKind::Down, point);
    OnGamePointer(PointerEventKind::Up, point);
}

Vector3 MiniGameInput::KeyPoint(Vector2 arrows) const {
    const MiniGamePlayer& player = *game->player;
    const Vector2 way = arrows != Vector2{} ? arrows.Normalized() : Vector2{player.FacingX(), 0};
    // On the ground, depth is height: up the screen is further away. A pixel toward its facing keeps the fighter
    // turned as it was when it goes straight up or down, where a finger exactly above it would turn it left.
    return Vector3{player.Position().x + player.FacingX(), player.Position().z, 0} +
           Vector3{way.x, way.y, 0} * kKeyReach;
}

}  // namespace cinder
