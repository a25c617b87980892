#include "game/combat/character_shadow.h"
#include "game/combat/common.h"
#include "game/names/units.h"
#include "platform/bones/bone_animation.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

constexpr float kGone = -1, kNear = 0.1f, kBeyond = 0.2f, kFrontLane = -0.293f;
constexpr Vector3 kEffectOffset{0, 0.1f, 0};

/// The wind-up porter: a clockwork walker that trundles left with its crate, harmless and deaf to blows, until a
/// strike point of the stage knocks it flying on at twice its pace.
class EnemyUnit10 final : public Script {
public:
    static void Describe(ScriptType<EnemyUnit10>& type) {
        using Self = EnemyUnit10;
        type.Field("boneAnimation", &Self::bones);
        type.Field("speed", &Self::speed);
        type.Field("strikePoints", &Self::strikePoints);
        type.Field("strikePointRenderer", &Self::strikePointRenderer);
        type.On(msg::Awake, [](Self& self) {
            self.FindStrikePoints();
            self.shadowKeeper = self.Get<CharacterShadowA>();
        });
        type.On(msg::Start, [](Self&) {
            for (const PrefabName each : {prefab::HitEffectPrefabA, prefab::HitEffectPrefabB})
                RequirePrefab(pool::StagePool, each);
        });
        type.On(msg::SpawnedMessage, &Self::Appear);
        type.On(msg::Update, &Self::Update);
        type.On(msg::SetSpeed, [](Self& self, float value) { self.speed = value; });
        // Its shadow also goes by itself with the pool's despawn notice.
        type.On(msg::ReleaseShadow, [](Self& self) { self.shadowKeeper->HideShadow(); });
    }

private:
    static constexpr ObjectName kPointNames[] = {object::Unit10StrikePointA, object::Unit10StrikePointB,
                                                 object::Unit10StrikePointC, object::Unit10StrikePointD};
    enum Point { A, B, C, D };

    void FindStrikePoints() {
        for (std::size_t i = 0; i < std::size(kPointNames); ++i)
            if (!strikePoints[i]) strikePoints[i] = Find(kPointNames[i]);
        if (strikePointRenderer) return;
        if (const Ref<GameObject> found = Find(object::Unit10StrikePointRenderer))
            strikePointRenderer = found->Get<Renderer>();
    }

    Routine Appear() {
        FindStrikePoints();
        SetLayer(layer::kTarget);
        bones->Play(Random::Value() >= 0.5f ? clip::Unit10ClipWalkB : clip::Unit10ClipWalkA);
        co_yield Seconds{Random::Range(0.4f, 1.f)};
        if (Random::Value() <= 0.7f) AudioController::Play(sound::Unit10SoundCall);
    }

    void Update() {
        // Its speed is kept from life to life: a smashed porter comes back at its doubled pace, unless told.
        if (Position().x > kGone)
            Translate(kLeft * (Time::Delta() * speed));
        else
            ReturnToPool(Object());
        if (Layer() == layer::kDead) return;
        // Each window that holds smashes it again, all in this one step.
        if (Within(A, kNear) && strikePointRenderer->IsEnabled()) {
            Smash();
            AudioController::Play(sound::Unit10SoundStrikeA);
        }
        if (Within(B, kNear)) Smash();
        if (Position().z >= kFrontLane ? Within(C, kBeyond) : Within(D, kBeyond)) {
            Smash();
            AudioController::Play(sound::Unit10SoundStrikeC1);
            AudioController::Play(sound::Unit10SoundStrikeC2);
        }
    }

    /// From 0.1 before the point to `beyond` past it, both ends included.
    bool Within(Point point, float beyond) const {
        const float x = Position().x, at = strikePoints[point]->Position().x;
        return x >= at - kNear && x <= at + beyond;
    }

    void Smash() {
        SetLayer(layer::kDead);
        SpawnHitEffects(Position() + kEffectOffset);
        bones->State(clip::Unit10ClipKnock).speed = Random::Range(1.f, 1.15f);
        bones->Stop(clip::Unit10ClipWalkA);
        bones->Stop(clip::Unit10ClipWalkB);
        bones->Play(clip::Unit10ClipKnock);
        speed *= 2;
        for (SoundId smash : {sound::Unit10SoundSmash1, sound::Unit10SoundSmash2, sound::Unit10SoundSmash3})
            AudioController::Play(smash);
    }

    Ref<BoneAnimation> bones;
    float speed = 0;
    std::array<Ref<GameObject>, std::size(kPointNames)> strikePoints;
    Ref<Renderer> strikePointRenderer;
    Ref<CharacterShadowA> shadowKeeper;
};

}  // namespace

void RegisterEnemyUnit10(ScriptRegistry& registry) { registry.Add<EnemyUnit10>(); }

}  // namespace cinder
