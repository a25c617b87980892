#include "game/combat/effects.h"
#include "game/names/combat.h"
#include "game/names/stage_props.h"
#include "game/stage/camera_controller.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

constexpr Message kFalls[] = {msg::PickGravityLight, msg::PickGravityMedium, msg::PickGravityHeavy};
constexpr int kFrames = 6, kPuffs = 3;
constexpr float kPuffScale = 0.0017f;

/// A stage object that cracks through four looks under the blows, shedding debris, and at its third step breaks and
/// tells the stage. Every blow flashes the parts of the look it lands on.
class CrackingProp final : public Script {
public:
    static void Describe(ScriptType<CrackingProp>& type) {
        type.Field("looks", &CrackingProp::looks);
        type.Field(
            "intactParts", [](CrackingProp & self) -> auto& { return self.parts[0]; });
        type.Field(
            "crackedPartsA", [](CrackingProp & self) -> auto& { return self.parts[1]; });
        type.Field(
            "crackedPartsB", [](CrackingProp & self) -> auto& { return self.parts[2]; });
        type.Field("hitAnimation", &CrackingProp::hitAnimation);
        type.Field("hitsPerStage", &CrackingProp::hitsPerStage);
        type.On(msg::Awake, &CrackingProp::Awake);
        type.On(msg::Start, &CrackingProp::Start);
        type.On(msg::HitCountMessage, &CrackingProp::HitRoutine);
        // A strike that only touches it, as a partner's or a blast's first contact, knocks without a crack.
        type.On(msg::FirstHitMessage, &CrackingProp::SpawnHitEffect);
    }

private:
    void Awake() {
        camera = CameraController::Find();
        stageObject = Require(tag::StageStateTag);
    }

    /// The hero, and everything a blow or the break spawns, so that a scene short of one stops here.
    void Start() {
        hero = Require(tag::PlayerTag);
        for (const PrefabName each : {prefab::HitEffectPrefabC, prefab::HitEffectPrefabB, prefab::BreakEffectPrefab})
            RequirePrefab(pool::StagePool, each);
        RequirePrefab(pool::EffectPool, prefab::ChargeDebrisPrefab);
    }

    Routine HitRoutine() {
        hitAnimation->Replay(clip::PropHitClip);
        AudioController::Play(sound::PropKnockSound);
        if (look < kBroken) {
            looks[look]->SendRequired(msg::DamageShownMessage);
            for (const Ref<GameObject>& part : parts[look]) part->SendRequired(msg::DamageShownMessage);
        }
        const Vector3 impact{Position().x + 0.07f, hero->Position().y + Random::Range(0.1798f, 0.239f),
                             Position().z - 0.02f};
        SpawnFor(kHitRaysTime, pool::StagePool, prefab::HitEffectPrefabC, impact);
        SpawnFor(kHitStarTime, pool::StagePool, prefab::HitEffectPrefabB, impact);
        if (Random::Value() > 0.8f && look > 0) ThrowDebris(1, 3);
        if (++hitCount < hitsPerStage || look == kBroken) co_return;
        hitCount = 0;
        ShowLook(++look);
        if (look < kBroken) {
            ThrowDebris(5, 8);
            AudioController::Play(sound::PropCrackSound);
            co_return;
        }
        AudioController::Play(sound::PropShatterSound);
        for (int i = 0; i < kPuffs; ++i) {
            const Vector3 puff{Position().x + Random::Range(0.05f, 0.09f),
                               hero->Position().y + Random::Range(0.1f, 0.3f),
                               Position().z + Random::Range(0.03f, -0.07f)};
            SpawnBreakEffect(puff, kPuffScale);
            co_yield Seconds{0.01f};
        }
        ThrowDebris(5, 8);
        SetLayer(layer::kDead);
        camera->ShakeClipE();
        stageObject->Send(msg::PropBrokenMessage);
    }

    void SpawnHitEffect() const {
        const Vector3 impact{Position().x + 0.07f, hero->Position().y + Random::Range(0.0798f, 0.139f),
                             Position().z - 0.02f};
        AudioController::Play(sound::PropKnockSound);
        SpawnFor(kHitRaysTime, pool::StagePool, prefab::HitEffectPrefabC, impact);
    }

    void ShowLook(int shown) const {
        for (int i = 0; i < static_cast<int>(looks.size()); ++i) looks[i]->SetActive(i == shown);
    }

    /// Pieces while their count is below a number drawn afresh before each: from `least` to below `bound`.
    void ThrowDebris(int least, int bound) const {
        for (int thrown = 0; thrown < Random::Range(least, bound); ++thrown) SpawnDebrisPiece();
    }

    /// Behind the prop, the further right the deeper, and at a height of its own.
    void SpawnDebrisPiece() const {
        const float z = Random::Range(-0.227f, -0.429f);
        const Vector3 place{Position().x + 0.05f + (Abs(z) - 0.227f) * 0.5f, Random::Range(0.356f, 0.673f), z};
        const Ref<GameObject> piece = Pool(pool::EffectPool).Spawn(prefab::ChargeDebrisPrefab, place);
        if (!piece) return;
        piece->Send(msg::ShowFrame.Numbered(Random::Range(1, kFrames + 1)));
        piece->Send(PickOne(kFalls));
    }

    static constexpr int kBroken = 3;

    Ref<CameraController> camera;
    Ref<GameObject> stageObject, hero;
    std::vector<Ref<GameObject>> looks;  ///< Intact, cracked twice, broken.
    std::array<std::vector<Ref<GameObject>>, kBroken> parts;
    Ref<Animation> hitAnimation;
    int hitsPerStage = 1, hitCount = 0;
    int look = 0;
};

/// A part of a prop's look that flashes when a blow lands on it.
class PropPartFlash final : public Script {
public:
    static void Describe(ScriptType<PropPartFlash>& type) {
        type.On(msg::Awake, [](PropPartFlash& self) { self.renderer = self.Get<Renderer>(); });
        type.On(msg::DamageShownMessage, [](PropPartFlash& self) { self.left = kFlashTime; });
        type.On(msg::Update, &PropPartFlash::Update);
    }

private:
    static constexpr float kFlashTime = 0.14f;
    static constexpr Color kFlash{0.7f, 0.65f, 0.5f, 1};

    void Update() {
        if (left <= 0) return;
        left = Max(left - Time::Delta(), 0.f);
        const float share = left / kFlashTime;
        renderer->flash = {kFlash.r * share, kFlash.g * share, kFlash.b * share, 1};
    }

    Ref<Renderer> renderer;
    float left = 0;
};

}  // namespace

void RegisterCrackingProp(ScriptRegistry& registry) { registry.Add<CrackingProp, PropPartFlash>(); }

}  // namespace cinder
