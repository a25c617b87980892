#pragma once

#include "platform/engine/script.h"

namespace cinder {

class BoneAnimation;
class CharacterController;
class MiniGameController;
struct BoneContact;

/// The fighter that the player steers in the mini-game.
class MiniGamePlayer final : public Script {
public:
    enum class State { Idle, Moving, Attacking, Defeated, PoweringUp };

    static void Describe(ScriptType<MiniGamePlayer>& type);

    bool Is(State wanted) const { return state == wanted; }
    /// From the fighter to that point of the ground.
    Vector3 DirectionTo(Vector2 point) const;
    void FaceTowards(float dx);
    /// 1 while it faces right, -1 while it faces left.
    float FacingX() const;
    void StartMove(Vector3 direction);
    /// Turns a walk without restarting its clips.
    void Aim(Vector3 direction);
    void StopMove();
    void Attack(Vector2 point);

    void UpdateAttackState();
    void MoveStep();
    void IdleTick();

    void TakeDamage(float amount);
    void EnterMode(int next);
    void ResetPlayer();

private:
    void Start();
    void OnBoneCollider(BoneContact contact);
    void SetGlowing(bool glowing);
    void PlayThenQueue(ClipName first, ClipName second);
    void ResetIdleTimer();

    Ref<MiniGameController> game;
    Ref<BoneAnimation> animator;
    Ref<CharacterController> controller;
    float idleIntervalMin = 0, idleIntervalMax = 0, idleChance = 0;
    float speed = 0, maxHealth = 0;

    State state = State::Idle;
    int mode = 0;  ///< The power-up held; 0 for none.
    float health = 0, idleTimer = 0;
    Vector3 velocity, startPosition;
    Quaternion startRotation;
};

}  // namespace cinder
