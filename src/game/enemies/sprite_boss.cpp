#include <array>
#include <span>

#include "game/combat/effects.h"
#include "game/names/bosses.h"
#include "game/names/combat.h"
#include "game/names/names.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_state.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

/// Where one of the three parts lands when the engine is wrecked.
struct PartPose {
    int part = -1;  ///< None.
    Vector3 position, euler;
};

/// One step of the breaking, reached once the hit points left fall to `share` of the most.
struct SpriteBossBreak {
    float share;
    std::array<SpriteName, 3> looks{};  ///< Of the three parts; an empty name keeps the look.
    bool wrecks = false;                ///< Stops the engine for good and tells the stage.
    bool showsPartC = false;
    int mark = -1;  ///< The damage mark: -1 kept, 0 hidden, 1 shown.
    bool hidesIntact = false, hidesPartA = false, hidesPartB = false;
    std::array<PartPose, 2> poses{};
    bool figureFlash = false;  ///< The stage's fourth figure clip.
    /// Another blast a moment later; such a step runs on its own, where the others are done within the blow.
    bool secondBlast = false;
    enum class Hide { Nothing, Intact, PartA, PartB } blowHides = Hide::Nothing;  ///< By the blow, before the step.
};

/// How an engine of the family stands, breaks and is heard.
struct SpriteBossKind {
    std::span<const SpriteBossBreak> breaks;
    bool fires;
    FloatRange hitRise;      ///< Of the sparks above the engine's foot.
    FloatRange pieceSpread;  ///< In x, about the foot.
    std::array<SoundId, 2> hitSounds;
    Message defeated;
};

constexpr SpriteBossBreak kMortarBreaks[] = {
    {.share = 0.5f, .looks = {sprite::SpriteBossDamagedA, sprite::SpriteBossDamagedB, sprite::SpriteBossDamagedC}},
    {.share = 0,
     .looks = {sprite::SpriteBossWreckA, sprite::SpriteBossWreckB, sprite::SpriteBossDamagedC},
     .wrecks = true,
     .poses = {{{0, {0.0283f, 0.0806f, 0.051f}, {35, 0, 340.82f}}, {1, {-0.742f, -0.385f, 0.022f}, {35, 0, 43.87f}}}},
     .secondBlast = true},
};
constexpr SpriteBossBreak kCrusherBreaks[] = {
    {.share = 0.75f,
     .looks = {sprite::SpriteBossBStage2A},
     .showsPartC = true,
     .mark = 1,
     .blowHides = SpriteBossBreak::Hide::Intact},
    {.share = 0.5f, .looks = {sprite::SpriteBossBStage3A, sprite::SpriteBossBStage3B}, .mark = 0, .secondBlast = true},
    {.share = 0.25f,
     .looks = {sprite::SpriteBossBStage4A, {}, sprite::SpriteBossBStage4C},
     .figureFlash = true,
     .secondBlast = true,
     .blowHides = SpriteBossBreak::Hide::PartB},
    {.share = 0,
     .looks = {sprite::SpriteBossBWreckA, sprite::SpriteBossBStage3B, sprite::SpriteBossBStage4C},
     .wrecks = true,
     .showsPartC = true,
     .mark = 0,
     .hidesIntact = true,
     .hidesPartA = true,
     .hidesPartB = true,
     .poses = {{{0, {-0.0119f, 0.1022f, 0.0716f}, {35, 0, 7.74f}}, {2, {0.0099f, 0.1157f, 0.0858f}, {35, 0, 334}}}},
     .figureFlash = true,
     .secondBlast = true,
     .blowHides = SpriteBossBreak::Hide::PartA},
};

constexpr SpriteBossKind kMortar{kMortarBreaks,
                                 true,
                                 {0.05f, 0.15f},
                                 {-0.1f, 0.05f},
                                 {sound::ImpactSound, sound::SpriteBossCrashSound},
                                 msg::SpriteBossDefeatedMessage};
constexpr SpriteBossKind kCrusher{kCrusherBreaks,
                                  false,
                                  {0.05f, 0.3f},
                                  {-0.05f, 0.05f},
                                  {sound::SpriteBossCrashSound, sound::ImpactSound},
                                  msg::SpriteBossBDefeatedMessage};

/// The look and the weight that each of the eight pieces is told, in turn.
constexpr std::array<std::pair<int, Message>, 8> kPieces{{{1, msg::PickGravityLight},
                                                          {2, msg::PickGravityMedium},
                                                          {3, msg::PickGravityHeavy},
                                                          {6, msg::PickGravityMedium},
                                                          {7, msg::PickGravityLight},
                                                          {4, msg::PickGravityLight},
                                                          {2, msg::PickGravityLight},
                                                          {8, msg::PickGravityHeavy}}};

constexpr Vector3 kShotOffset{-0.1371f, 0.095f, 0.06f}, kMuzzleOffset{-0.149f, 0.091f, 0.051f};
constexpr float kShotScale = 0.00072f, kSecondBlastDelay = 0.3f;

/// A large engine drawn in sprites that stands where it is set, takes the hero's blows one by one and breaks in
/// steps at shares of its hit points, throwing pieces and blasts. At none left it is a wreck that tells the stage.
class SpriteBoss final : public Script {
public:
    explicit SpriteBoss(const SpriteBossKind& kind) : kind(kind) {}

    static void Describe(ScriptType<SpriteBoss>& type, const SpriteBossKind& kind) {
        using T = SpriteBoss;
        type.Field("maxHitPoints", &T::maxHitPoints);
        type.Field(
            "spriteA", [](T & self) -> auto& { return self.parts[0]; });
        type.Field(
            "spriteB", [](T & self) -> auto& { return self.parts[1]; });
        type.Field(
            "spriteC", [](T & self) -> auto& { return self.parts[2]; });
        type.On(msg::Awake, &T::Setup);
        type.On(msg::HitCountMessage, &T::TakeHit);
        if (kind.fires) {
            type.Field("fireAnimation", &T::fireAnimation);
            type.Field("fireInterval", &T::fireInterval);
            type.On(msg::Update, &T::Update);
            type.On(msg::StartFiring, [](T& self) { self.firing = true; });
        } else {
            type.Field("damageMark", &T::damageMark);
            type.Field("intactPart", &T::intactPart);
            type.Field("partRendererA", &T::partRendererA);
            type.Field("partRendererB", &T::partRendererB);
        }
    }

    int HitPoints() const { return hitPoints; }

private:
    void Setup() {
        // Its sounds go through the shared player; the two controllers are only looked for.
        Require<AudioController>(tag::AudioControllerTag2);
        Require<AudioController>(tag::AudioControllerTag);
        stageObject = Require(tag::StageStateTag);
        stageState = stageObject->Get<StageState>();
        camera = Require<CameraController>(tag::CameraTag);
        hitAnimation = Get<Animation>();
        RequirePrefab(pool::EffectPool, prefab::HitSparkPrefab);
        RequirePrefab(pool::StagePool, prefab::HitEffectPrefabB);
        RequirePrefab(pool::EffectPool, prefab::ExplosionPrefab);
        RequirePrefab(pool::StagePool, prefab::GroundFxPrefab);
        RequirePrefab(pool::EffectPool, prefab::SpriteBossPiecePrefab);
        if (kind.fires) {
            RequirePrefab(pool::StagePool, prefab::SpriteBossShotPrefab);
            RequirePrefab(pool::EffectPool, prefab::SpriteBossMuzzlePrefab);
        }
        hitPoints = maxHitPoints;
        fireTimer = fireInterval - 0.1f;  // the first shot comes just after firing starts
    }

    void Update() {
        if (firing && Elapsed(fireTimer, fireInterval)) Fire();
    }

    void Fire() const {
        fireAnimation->Play(clip::SpriteBossFireClip);
        AudioController::Play(sound::SpriteBossFireSound);
        Pool(pool::StagePool)
            .Spawn(prefab::SpriteBossShotPrefab, Position() + kShotOffset, kTilt)
            ->SetLocalScale(kOne * kShotScale);
        Pool(pool::EffectPool).Spawn(prefab::SpriteBossMuzzlePrefab, Position() + kMuzzleOffset);
    }

    void TakeHit() {
        const Vector3 spark = Position() + Vector3{Random::Range(-0.05f, 0.05f), kind.hitRise.Draw(), -0.01f};
        SpawnFor(kHitRaysTime, pool::EffectPool, prefab::HitSparkPrefab, spark);
        SpawnFor(kHitStarTime, pool::StagePool, prefab::HitEffectPrefabB, spark);
        RandomCameraShake(*camera);
        camera->KickZoom15();
        --hitPoints;
        // Each step is tried in turn, so one blow may pass several.
        for (int step = state; step < std::ssize(kind.breaks); ++step) {
            const SpriteBossBreak& next = kind.breaks[static_cast<std::size_t>(step)];
            if (static_cast<float>(hitPoints) > next.share * static_cast<float>(maxHitPoints)) break;
            state = step + 1;
            using enum SpriteBossBreak::Hide;
            if (next.blowHides == Intact) intactPart->SetActiveRecursively(false);
            if (next.blowHides == PartA) partRendererA->SetEnabled(false);
            if (next.blowHides == PartB) partRendererB->SetEnabled(false);
            if (next.secondBlast)
                StartRoutine(BreakRoutine(next));
            else
                Break(next);
        }
        hitAnimation->Replay(clip::SpriteBossHitClip);
        for (SoundId sound : kind.hitSounds) AudioController::Play(sound);
    }

    Routine BreakRoutine(const SpriteBossBreak& step) {
        Break(step);
        co_yield Seconds{kSecondBlastDelay};
        SpawnBlastHere();
    }

    void Break(const SpriteBossBreak& step) {
        if (step.wrecks) {
            firing = false;
            fireTimer = 0;
            if (kind.fires) fireAnimation->Stop(clip::SpriteBossFireClip);
            SetLayer(layer::kDead);
        }
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (step.looks[i]) parts[i]->SetSprite(step.looks[i]);
        if (step.showsPartC) parts[2]->SetEnabled(true);
        if (step.mark >= 0) damageMark->SetEnabled(step.mark == 1);
        if (step.hidesIntact) intactPart->SetActiveRecursively(false);
        if (step.hidesPartA) partRendererA->SetEnabled(false);
        if (step.hidesPartB) partRendererB->SetEnabled(false);
        for (const PartPose& pose : step.poses) {
            if (pose.part < 0) continue;
            const Ref<GameObject> part = parts[static_cast<std::size_t>(pose.part)]->Object();
            part->SetLocalPosition(pose.position);
            part->SetLocalEulerAngles(pose.euler);
        }
        camera->Shake();
        if (step.figureFlash) stageState->PlayFigureClip(4);
        SpawnPieces();
        SpawnBlastHere();
        if (step.wrecks) stageObject->Send(kind.defeated);
    }

    void SpawnPieces() const {
        for (const auto& [look, weight] : kPieces) {
            const Vector3 offset{kind.pieceSpread.Draw(), Random::Range(0.05f, 0.15f), Random::Range(0.05f, -0.05f)};
            const Ref<GameObject> piece =
                Pool(pool::EffectPool).Spawn(prefab::SpriteBossPiecePrefab, Position() + offset);
            piece->Send(msg::ShowFrame.Numbered(look));
            piece->Send(weight);
        }
    }

    void SpawnBlastHere() const {
        const Vector3 foot = Position();
        SpawnBlast({foot.x + Random::Range(-0.1f, 0.1f), foot.y + Random::Range(0.f, 0.15f), foot.z - 0.01f});
        camera->Shake();
    }

    const SpriteBossKind& kind;
    int maxHitPoints = 1, hitPoints = 0;
    int state = 0;  ///< How many steps of the breaking have come.
    std::array<Ref<Sprite>, 3> parts;
    Ref<Animation> hitAnimation, fireAnimation;
    Ref<CameraController> camera;
    Ref<GameObject> stageObject;
    Ref<StageState> stageState;  ///< Only the crusher plays its figure clips.
    bool firing = false;
    float fireTimer = 0, fireInterval = 2;
    Ref<Renderer> damageMark, partRendererA, partRendererB;
    Ref<GameObject> intactPart;
};

}  // namespace

void RegisterSpriteBoss(ScriptRegistry& registry) {
    registry.Add<SpriteBoss, kMortar>("SpriteBoss");
    registry.Add<SpriteBoss, kCrusher>("SpriteBossB");
}

}  // namespace cinder
