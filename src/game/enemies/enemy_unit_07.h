#pragma once

#include <array>

#include "game/enemies/health_bar.h"
#include "platform/audio/audio_controller.h"

namespace cinder {

class CameraController;
class ClipPlayer;
class EnemyUnit08;
class Renderer;
class Sprite;
class StageState;
class TintController;

/// The Beacon, the great lamp engine of the hall of hours, fought only through its four arms: it never moves or falls,
/// and its bar shows the arms' wounds. Every so often its lamp opens and a beam sweeps the floor towards the hero.
class EnemyUnit07 final : public Script {
public:
    static void Describe(ScriptType<EnemyUnit07>& type);

    /// Every amount that an arm shows. Hit points may fall below 0: only the bar empties.
    void TakeDamage(int amount);

    /// The waits and numbers of one side's arms coming up.
    struct PartsDeployment {
        float lead;
        int firstPart, firstRenderer;
        float first, second, third;
    };

    int startHitPoints = 0;  ///< The arms write theirs here as they wake, before the lamp starts.
    int hp = 0, maxHp = 0;
    bool beamTimerOn = false;  ///< The beam comes on its own timer while set; a stage may hold it back.

private:
    static constexpr int kPoseRenderers = 6, kDeployRenderers = 10, kArms = 4, kMarkers = 4;

    void Start();
    void Update();
    void Flourish();
    void SoundCue();
    Routine BeamAttack();
    void BeamHit() const;
    void StopBeam();
    void ResetBeam();
    void SetBeamAlpha(float alpha) const;
    void ShowPose(std::initializer_list<int> shown) const;
    void HideDeployRenderers() const;
    void Deploy(int first, int last) const;
    Routine OpenSequence(Ref<ClipPlayer> opening, int shutter, float delay);
    Routine DeployParts(PartsDeployment side, Ref<ClipPlayer> extra, ClipName extraClip);
    Routine DeploySequence();
    void DeployAll();
    void ActivateParts() const;

    Ref<ClipPlayer> bodyAnimation, flourishAnimation, sweepAnimation, emitterAnimation;
    std::array<Ref<ClipPlayer>, kArms> partAnimations;
    Ref<ClipPlayer> extraAnimationA, extraAnimationB, openAnimationA, openAnimationB;
    std::array<Ref<Renderer>, kPoseRenderers> poseRenderers;
    std::array<Ref<Renderer>, kDeployRenderers> deployRenderers;
    std::array<Ref<EnemyUnit08>, kArms> parts;
    Ref<Sprite> beamSprite;
    Ref<Renderer> beamRenderer;
    Ref<GameObject> beamOrigin, hero;
    std::array<Ref<GameObject>, kMarkers> markers;
    HealthBar bar;
    AudioObject beamLoopAudio;

    bool flourishOn = false;
    float flourishTimer = 0, flourishInterval = 5;
    float beamTimer = 0, beamInterval = 15;
    bool cueSoundOn = false;
    float cueSoundTimer = 0, cueSoundInterval = 0;
    float beamRadius = 0.05f, beamDistance = 1;
    LayerMask beamLayers = kAllLayers;
    float hitTimer = 0, hitInterval = 0.25f;
};

/// One of the Beacon's iron arms, rooted in the floor. It waits for a hero in its reach, marks the ground, then
/// slams its claw down or snatches him up, holds him and flings him back; broken, it smokes where it stands.
class EnemyUnit08 final : public Script {
public:
    static void Describe(ScriptType<EnemyUnit08>& type);

    /// The lamp lets it fight.
    void Activate() { active = true; }
    bool IsWrecked() const { return defeated; }

    int hitPoints = 1200;

private:
    void Awake();
    void Start();
    void Update();
    void FollowHeld() const;
    bool HeroInReach() const;
    void UpdateAttackTimer();
    static Routine CueSoundRoutine();
    Routine AttackRoutine(bool grab);
    void Strike(bool grab) const;
    void Impact() const;
    Routine HoldRoutine();
    void LetGo();
    void ShowTexture(int look) const;
    static void PlayHitSounds();
    /// How one receiver takes a blow.
    struct Hit {
        bool comboFirst = false, combo = true, sounds = true;
    };
    void TakeHit(Hit hit, int amount);
    void Defeat();
    void EmitSmoke();
    void ShowDamage(int amount);
    bool HitsFromLeft() const { return sideIndex == 1 || sideIndex == 2; }

    Ref<StageState> stageState;
    Ref<CameraController> camera;
    Ref<GameObject> hero;
    Ref<ClipPlayer> bodyAnimation, wreckAnimation;
    Ref<Renderer> bodyRenderer, wreckRenderer;
    Ref<TintController> tintA, tintB;
    std::vector<SpriteName> bodyTextures;  ///< The claw open, then clenched.
    Ref<GameObject> hitPoint, holdPoint, holdOverlay, smokePoint;
    Ref<EnemyUnit07> body;
    Ref<GameObject> warningMarker;
    float hitRadius = 0.1f;
    LayerMask hitLayers = kAllLayers;
    int sideIndex = 1;
    bool active = false, holding = false, busy = false, defeated = false;
    float attackTimer = 0, attackInterval = 3;
    float smokeTimer = 0;
};

}  // namespace cinder
