#include "game/combat/effects.h"
#include "game/names/combat.h"
#include "game/names/stage_props.h"
#include "game/stage/camera_controller.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

constexpr float kClipInterval = 3, kPuffScale = 0.001f;
constexpr int kPuffs = 6;
constexpr int kBurstOrder[] = {1, 3, 0, 1, 2};  ///< Five more pieces at once, after one of each.

/// A stage object that stands a number of blows: it shudders now and then, sheds debris as it is struck, and at the
/// last blow shows its broken look, bursts into dust and debris and tells the stage.
class HitCountProp final : public Script {
public:
    static void Describe(ScriptType<HitCountProp>& type) {
        type.Field("hitPoints", &HitCountProp::hitPoints);
        type.Field("hitAnimation", &HitCountProp::hitAnimation);
        type.Field("sprite", &HitCountProp::sprite);
        type.Field("brokenSprite", &HitCountProp::brokenSprite);
        type.Field("debris", &HitCountProp::debris);
        type.On(msg::Awake, &HitCountProp::Awake);
        type.On(msg::Start, &HitCountProp::Start);
        type.On(msg::Update, &HitCountProp::Update);
        type.On(msg::HitCountMessage, &HitCountProp::OnHit);
    }

private:
    void Awake() {
        Require<AudioController>(tag::AudioControllerTag2);
        camera = Require<CameraController>(tag::CameraTag);
        stageObject = Require(tag::StageStateTag);
    }

    /// Everything a blow or the break spawns, so that a scene short of one stops here.
    void Start() const {
        for (const PrefabName each : {prefab::HitEffectPrefabA, prefab::HitEffectPrefabB, prefab::BreakEffectPrefab})
            RequirePrefab(pool::StagePool, each);
        for (const PrefabName piece : debris) RequirePrefab(pool::EffectPool, piece);
    }

    void Update() {
        if (hitPoints < 1 || !Elapsed(clipTimer, kClipInterval) || hitAnimation->IsPlaying(clip::HitCountPropClip))
            return;
        hitAnimation->Play(clip::HitCountPropClip);
        hitAnimation->Send(msg::DamageShownMessage);
        SpawnDebris();
        SpawnDebris();
    }

    /// A blow that still reaches it once broken breaks it again, with a burst and a word to the stage.
    void OnHit() {
        --hitPoints;
        const Vector3 offset{Random::Range(-0.07f, 0.07f), Random::Range(-0.15f, 0.f), -0.1f};
        SpawnHitEffects(Position() + offset);
        hitAnimation->Replay(clip::HitCountPropClip);
        hitAnimation->Send(msg::DamageShownMessage);
        RandomCameraShake(*camera);
        SpawnDebris();
        SpawnDebris();
        if (hitPoints <= 0) Break();
        PlayHitSounds();
    }

    void Break() {
        SetLayer(layer::kDead);
        sprite->SetSprite(brokenSprite);
        camera->Shake();
        StartRoutine(BreakRoutine());
        stageObject->Send(msg::HitCountPropBrokenMessage);
    }

    Routine BreakRoutine() {
        AudioController::Play(sound::BreakSound);
        for (int i = 0; i < kPuffs; ++i) {
            SpawnBreakEffect(Scattered(-0.2f), kPuffScale, pool::StagePool, msg::PuffStartMessage);
            co_yield Seconds{0.01f};
        }
        for (std::size_t i = 0; i < debris.size(); ++i) {
            SpawnPiece(i);
            co_yield Seconds{0.01f};
        }
        for (const int i : kBurstOrder) SpawnPiece(static_cast<std::size_t>(i));
    }

    /// Three times in ten.
    void SpawnDebris() const {
        if (Random::Value() > 0.7f) SpawnPiece(RandomIndex(debris.size()));
    }

    void SpawnPiece(std::size_t kind) const {
        if (kind < debris.size()) Pool(pool::EffectPool).Spawn(debris[kind], Scattered(-0.1f));
    }

    Vector3 Scattered(float depth) const {
        return Position() + Vector3{Random::Range(-0.12f, 0.12f), Random::Range(-0.1f, 0.2f), depth};
    }

    void PlayHitSounds() const {
        AudioController::Play(sound::HitSoundA);
        AudioController::Play(sound::PropHitSoundB);
        if (Random::Value() >= 0.7f) AudioController::Play(sound::PropHitSoundC);
    }

    Ref<CameraController> camera;
    Ref<GameObject> stageObject;
    Ref<Animation> hitAnimation;
    Ref<Sprite> sprite;
    SpriteName brokenSprite;
    std::vector<PrefabName> debris;  ///< Five kinds.
    int hitPoints = 0;
    float clipTimer = 0;
};

}  // namespace

void RegisterHitCountProp(ScriptRegistry& registry) { registry.Add<HitCountProp>(); }

}  // namespace cinder
