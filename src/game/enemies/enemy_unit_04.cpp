#include "game/combat/common.h"
#include "game/combat/roadside_hazard.h"
#include "game/enemies/great_unit.h"
#include "game/names/units.h"
#include "game/stage/camera_controller.h"
#include "platform/engine/animation.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

constexpr int kHits = 5, kContactDamage = 10;
constexpr float kLeftBehind = 0.94f, kReach = 0.1f, kArmTime = 1;
constexpr float kSpin = 15, kSpinnerScale = 0.001034586f, kHitClipSpeed = 1.5f, kBurstLife = 0.8f;
constexpr Vector3 kReachOffset{0, 0, 0.05f}, kEffectOffset{0, 0.035f, 0};
constexpr PrefabName kPieces[] = {prefab::Unit04PrefabPiece1, prefab::Unit04PrefabPiece2, prefab::Unit04PrefabPiece3,
                                  prefab::Unit04PrefabPiece4, prefab::Unit04PrefabPiece5, prefab::Unit04PrefabPiece6,
                                  prefab::Unit04PrefabPiece7, prefab::Unit04PrefabPiece8};
constexpr float kPieceTurn = 45;

/// The lane saw: a clockwork wheel of teeth that turns on its post and cuts whatever rides into it, every step it
/// touches. Five blows break it into eight pieces.
class EnemyUnit04 final : public RoadsideHazard {
public:
    static void Describe(ScriptType<EnemyUnit04>& type) {
        using Self = EnemyUnit04;
        type.Field("bodyObject", &Self::bodyObject);
        type.Field("spinner", &Self::spinner);
        type.Field("debrisPoints", &Self::debrisPoints);
        type.Field("hitMask", &Self::hitMask);
        type.On(msg::Awake, [](Self& self) {
            self.FindViewAnchor();
            self.camera = Require<CameraController>(tag::CameraTag);
        });
        type.On(msg::Start, [](Self& self) {
            for (const PrefabName each : {prefab::HitEffectPrefabA, prefab::HitEffectPrefabB})
                RequirePrefab(pool::StagePool, each);
            RequirePrefab(pool::EffectPool, prefab::Unit04PrefabShatter);
            RequirePrefab(pool::EffectPool, prefab::Unit04PrefabBurst);
            for (const PrefabName piece : kPieces) RequirePrefab(pool::EffectPool, piece);
            self.Get<Animation>()->State(clip::Unit04ClipHit).speed = kHitClipSpeed;
        });
        type.On(msg::SpawnedMessage, &Self::Appear);
        type.On(msg::Update, &Self::Update);
        // One blow of a sweep is one hit: its second damage message goes to nobody.
        type.On(msg::DamageMessage, &Self::TakeHit);
    }

private:
    Routine Appear() {
        bodyObject->SetLayer(layer::kDead);
        spinner->SetLocalScale(kOne * kSpinnerScale);
        hitsLeft = kHits;
        spinner->SetRotation(Quaternion::Euler(kTiltDegrees, 0, static_cast<float>(Random::Range(0, 360))));
        spinSpeed = Random::Range(1, 3) == 1 ? kSpin : -kSpin;
        co_yield Seconds{kArmTime};
        bodyObject->SetLayer(layer::kTarget);
    }

    // It cuts from the moment it appears, armed or not.
    void Update() {
        spinner->Rotate(kForward * (Time::Delta() * spinSpeed));
        LeaveIfBehind(Position(), kLeftBehind);
        StrikeContacts(Position() + kReachOffset, kReach, hitMask, kContactDamage);
    }

    void TakeHit() {
        RandomUnitShake(*camera);
        AudioController::Play(sound::RideUnitSoundHitA);
        AudioController::Play(sound::RideUnitSoundHitB);
        --hitsLeft;
        Get<Animation>()->Replay(clip::Unit04ClipHit);
        SpawnUnitHitEffects(Position() + kEffectOffset);
        spinner->Send(msg::DamageShownMessage);
        if (hitsLeft > 0) return;
        SpawnDebris();
        AudioController::Play(sound::RideUnitSoundCry);
        AudioController::Play(sound::Unit04SoundBreak);
        SpawnFor(kBurstLife, pool::StagePool, prefab::Unit04PrefabBurst, Position() + kEffectOffset);
        ReturnToPool(Object());
        Pool(pool::EffectPool).Spawn(prefab::Unit04PrefabShatter, Position());
    }

    void SpawnDebris() const {
        for (std::size_t k = 0; k < std::size(kPieces); ++k)
            if (const Ref<GameObject> piece = Pool(pool::EffectPool).Spawn(kPieces[k], debrisPoints[k]->Position()))
                // Only its look turns. Mends a plainly wrong result: turned whole, the upturned pieces would fall
                // upwards for good.
                piece->GetInChildren<Renderer>()->Object()->SetLocalEulerAngles(
                    {kTiltDegrees, 0, kPieceTurn * static_cast<float>(k)});
    }

    Ref<CameraController> camera;
    Ref<GameObject> bodyObject, spinner;
    std::array<Ref<GameObject>, std::size(kPieces)> debrisPoints;
    LayerMask hitMask = kAllLayers;  // its prefab narrows it to the hero
    float spinSpeed = kSpin;
    int hitsLeft = kHits;
};

}  // namespace

void RegisterEnemyUnit04(ScriptRegistry& registry) { registry.Add<EnemyUnit04>(); }

}  // namespace cinder
