#include "game/combat/common.h"
#include "game/stage/camera_controller.h"
#include "platform/engine/animation.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

/// A crack level reached: how it looks and sounds.
struct Crack {
    SpriteName look;
    SoundId sound;
};
constexpr Crack kCracks[] = {{sprite::CrackSprite2, sound::CrackSoundA},
                             {sprite::CrackSprite3, sound::CrackSoundB},
                             {sprite::CrackSprite4, sound::CrackSoundB}};
constexpr int kBroken = 4;

/// Takes many blows and shows them in four levels of cracks; the last one breaks it, and the stage hears of it.
class CrackableProp final : public Script {
public:
    static void Describe(ScriptType<CrackableProp>& type) {
        using T = CrackableProp;
        type.Field("hitAnimation", &T::hitAnimation);
        type.Field("sprite", &T::sprite);
        type.Field("hitsPerCrack", &T::hitsPerCrack);
        type.Field("swapCrackObjects", &T::swapCrackObjects);
        type.Field("crackObjects", &T::crackObjects);
        type.On(msg::Awake, [](T& self) { self.camera = CameraController::Find(); });
        type.On(msg::Start, [](T& self) { self.hero = Require(tag::PlayerTag); });
        type.On(msg::HitCountMessage, &T::OnHit);
        type.On(msg::ResetIntact, &T::ResetIntact);
    }

private:
    static constexpr Vector3 kHitOffset{0.253f, 0, -0.204f};

    void OnHit() {
        hitAnimation->Replay(clip::CrackableHitClip);
        ShakeAndChips();
        AudioController::Play(Random::Value() < 0.7f ? sound::HitSoundA : sound::HitSoundB);
        AudioController::Play(sound::HitSoundC);
        const Vector3 at = (Position() + kHitOffset).WithY(hero->Position().y + Random::Range(0.0798f, 0.139f));
        SpawnFor(kHitRaysTime, pool::StagePool, prefab::HitEffectPrefabC, at);
        SpawnFor(kHitStarTime, pool::StagePool, prefab::HitEffectPrefabB, at);
        if (++hitCount < hitsPerCrack) return;
        hitCount = 0;
        if (crackLevel >= kBroken) return;

        const Crack& crack = kCracks[crackLevel - 1];
        sprite->SetSprite(crack.look);
        ++crackLevel;
        Burst(3, 7);
        if (swapCrackObjects) {
            crackObjects.at(static_cast<std::size_t>(crackLevel - 2))->SetActiveRecursively(false);
            crackObjects.at(static_cast<std::size_t>(crackLevel - 1))->SetActiveRecursively(true);
        }
        if (crackLevel == kBroken) {
            SetLayer(layer::kDead);
            NotifyStage(msg::ObjectBrokenMessage);
        }
        AudioController::Play(crack.sound);
        if (crackLevel == kBroken) AudioController::Play(sound::CrackSoundC);
    }

    void ShakeAndChips() {
        RandomCameraShake(*camera);
        if (Random::Value() > 0.8f) Burst(1, 3);
    }

    /// The bound is drawn afresh before every count, so the burst is lopsided towards the low end.
    void Burst(int low, int excludedHigh) const {
        for (int i = 0; i < Random::Range(low, excludedHigh); ++i) SpawnDebrisPiece();
    }

    void SpawnDebrisPiece() const {
        const float depth = Random::Range(-0.227f, -0.429f);
        const float x = Position().x + (Abs(depth) - 0.227f) * 0.5f + 0.163014f;
        const Vector3 place{x, Random::Range(0.356f, 0.573f), depth};
        const Ref<GameObject> piece = Pool(pool::EffectPool).Spawn(prefab::DebrisPrefab, place);
        piece->Send(msg::ShowFrame.Numbered(Random::Range(1, 5)));
        static constexpr Message kWeights[] = {msg::PickGravityLight, msg::PickGravityMedium, msg::PickGravityHeavy};
        piece->Send(kWeights[Random::Range(0, 3)]);
    }

    void ResetIntact() {
        sprite->SetSprite(sprite::CrackSprite1);
        crackLevel = 1;
        SetLayer(layer::kProp);
    }

    Ref<Animation> hitAnimation;
    Ref<Sprite> sprite;
    int hitsPerCrack = 0;
    bool swapCrackObjects = false;
    std::vector<Ref<GameObject>> crackObjects;
    Ref<CameraController> camera;
    Ref<GameObject> hero;
    int hitCount = 0, crackLevel = 1;
};

}  // namespace

void RegisterCrackableProp(ScriptRegistry& registry) { registry.Add<CrackableProp>(); }

}  // namespace cinder
