#pragma once

#include "platform/engine/script.h"

namespace cinder {

class AudioSource;
class BoneAnimation;
class MiniGameController;
class ParticleSystem;
struct BoneContact;

/// A pooled enemy of the mini-game: it enters, waits, chases the fighter and strikes.
class MiniGameEnemy final : public Script {
public:
    enum class State { None, Entering, Idle, Chasing, KnockedBack, Attacking, Defeated, Inactive };

    static void Describe(ScriptType<MiniGameEnemy>& type);

    void Init(Ref<MiniGameController> controller);
    void Activate();
    void Tick();
    void TakeHit(Vector3 contact, float power);
    bool Is(State wanted) const { return state == wanted; }
    void SetState(State next);

    bool reserved = false;  ///< The spawner neither counts nor activates it.

private:
    void Chase(Vector3 toPlayer);
    /// Counts `timer` down. True when it has run out, and has been wound again.
    bool TimeToRetarget();
    bool InRange(Vector3 offset) const;
    void OnBoneCollider(BoneContact contact);
    void HideLooks();

    PrefabName visualPrefab;
    Ref<ParticleSystem> dust;
    float dustDepth = 0;
    Ref<GameObject> marker;
    Ref<AudioSource> hitSound, deathSound, attackSound;
    float maxHealth = 0, damage = 0, chaseSpeed = 0, knockbackSpeed = 0;
    float rangeX = 0, rangeY = 0;
    float attackPitchMin = 1, attackPitchMax = 1;
    float idleDelay = 0, retargetMin = 0, retargetMax = 0;

    Ref<MiniGameController> game;
    Ref<BoneAnimation> animator;
    State state = State::None;
    float health = 0, timer = 0, idleTimer = 0, knockbackVelocity = 0;
    Vector3 chaseDirection;
};

}  // namespace cinder
