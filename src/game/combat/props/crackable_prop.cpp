/*
 * Makes props that wear down under blows, in two ways. CrackableProp counts blows up to a set
 * number per crack and makes its changes inside the blow that completes the count, ending with
 * word to the stage. StagedBreakableProp counts down from twelve and leaves its looks and
 * colliders to Update, which reads the count each time it runs. Both place effects by the hero's
 * position, found in Start, so a blow must not come before that.
 */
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
// Indexed by the current level less one: level 1 leads to the first entry, level 3 to the last,
// which is the broken look. The table therefore needs kBroken - 1 entries.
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
        type.On(msg::Awake, [](T& self) {
            self.stageObject = Require(tag::StageStateTag);
            self.camera = Require<CameraController>(tag::CameraTag);
        });
        type.On(msg::Start, [](T& self) {
            self.hero = Require(tag::PlayerTag);
            RequirePrefab(pool::EffectPool, prefab::HitEffectPrefabC);
            RequirePrefab(pool::StagePool, prefab::HitEffectPrefabB);
            RequirePrefab(pool::EffectPool, prefab::DebrisPrefab);
        });
        type.On(msg::HitCountMessage, &T::OnHit);
        type.On(msg::ResetIntact, &T::ResetIntact);
    }

private:
    // The height of 0 has no effect, as OnHit replaces it with one taken from the hero.
    static constexpr Vector3 kHitOffset{0.253f, 0, -0.204f};

    // Every blow shows its effects, but only one that fills the count goes on to crack. With
    // hitsPerCrack at 5, blows 5, 10 and 15 reach levels 2, 3 and 4, and the fifteenth breaks it.
    // At 0 or 1, each blow cracks until it is broken.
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
        // Keeps a blow on the broken prop from reading past the end of kCracks.
        if (crackLevel >= kBroken) return;

        const Crack& crack = kCracks[crackLevel - 1];
        sprite->SetSprite(crack.look);
        ++crackLevel;
        Burst(3, 7);
        // crackLevel has already gone up: on reaching level 2, object 0 goes off and 1 comes on;
        // on reaching level 4, it is 2 and 3. So four objects are needed, and at() throws on a
        // shorter list.
        if (swapCrackObjects) {
            crackObjects.at(static_cast<std::size_t>(crackLevel - 2))->SetActiveRecursively(false);
            crackObjects.at(static_cast<std::size_t>(crackLevel - 1))->SetActiveRecursively(true);
        }
        // The layer changes before the message goes, so whatever the stage does in answer finds it
        // already dead.
        if (crackLevel == kBroken) {
            SetLayer(layer::kDead);
            stageObject->Send(msg::ObjectBrokenMessage);
        }
        AudioController::Play(crack.sound);
        if (crackLevel == kBroken) AudioController::Play(sound::CrackSoundC);
    }

    void ShakeAndChips() {
        RandomCameraShake(*camera);
        // About one blow in five sheds one or two pieces.
        if (Random::Value() > 0.8f) Burst(1, 3);
    }

    /// The bound is drawn afresh before every count, so the burst is lopsided towards the low end.
    void Burst(int low, int excludedHigh) const {
        // Burst(3, 7) draws bounds from 3 to 6, so three pieces are sure. A fourth follows with
        // odds of 3/4, a fifth then with 1/2, a sixth with 1/4: all six appear 3 times in 32.
        for (int i = 0; i < Random::Range(low, excludedHigh); ++i) SpawnDebrisPiece();
    }

    void SpawnDebrisPiece() const {
        // Depth and height are scene coordinates; only x follows the prop. The deeper a piece, the
        // greater its x: at a depth of -0.329 it is 0.051 + 0.163 = 0.214 past the prop.
        const float depth = Random::Range(-0.227f, -0.429f);
        const float x = Position().x + (Abs(depth) - 0.227f) * 0.5f + 0.163014f;
        const Vector3 place{x, Random::Range(0.356f, 0.573f), depth};
        const Ref<GameObject> piece = Pool(pool::EffectPool).Spawn(prefab::DebrisPrefab, place);
        // Frames 1 to 4, since the bound of 5 is left out.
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
    Ref<GameObject> stageObject, hero;
    // hitCount runs from the last full count, not from the first blow. crackLevel stays within 1
    // to kBroken.
    int hitCount = 0, crackLevel = 1;
};

/// A prop that takes twelve blows, shown in four looks; broken, it swaps its colliders for those of its remains.
class StagedBreakableProp final : public Script {
public:
    static void Describe(ScriptType<StagedBreakableProp>& type) {
        using T = StagedBreakableProp;
        type.Field("spriteHolder", &T::spriteHolder);
        type.Field("colliderB", &T::colliderB);
        type.Field("colliderC", &T::colliderC);
        type.On(msg::Start, &T::Start);
        type.On(msg::Update, &T::Update);
        type.On(msg::HitCountMessage, &T::OnHit);
        type.On(msg::FirstHitMessage, [](T&) { AudioController::Play(sound::HitSoundA); });
    }

private:
    static constexpr float kShakeSpeed = 4, kChipTime = 0.165f, kPieceTime = 1.2f;

    void Start() {
        hero = Require(tag::PlayerTag);
        // Set once here; OnHit replays the clip without touching its speed.
        spriteHolder->Get<Animation>()->State(clip::PropShakeClip).speed = kShakeSpeed;
        for (PrefabName piece : {prefab::DebrisPrefab, prefab::ChipEffectPrefab})
            RequirePrefab(pool::EffectPool, piece);
    }

    // Counts of 9 to 11 match no branch, so the first look simply stays. The look changes at 8, 4
    // and 0 left, that is after the fourth, eighth and twelfth blow.
    void Update() const {
        const Ref<Sprite> look = spriteHolder->Get<Sprite>();
        if (hitsLeft > 11)
            look->SetSprite(sprite::DamageSprite1);
        else if (hitsLeft >= 5 && hitsLeft <= 8)
            look->SetSprite(sprite::DamageSprite2);
        else if (hitsLeft >= 1 && hitsLeft <= 4)
            look->SetSprite(sprite::DamageSprite3);
        if (hitsLeft != 0) return;
        look->SetSprite(sprite::DamageSprite4);
        const Ref<Collider> own = Get<Collider>();
        // This part runs on every Update once broken; the checks leave a collider alone when it is
        // already as wanted.
        if (own->IsEnabled()) own->SetEnabled(false);
        if (colliderB->IsEnabled()) colliderB->SetEnabled(false);
        if (!colliderC->IsEnabled()) colliderC->SetEnabled(true);
    }

    void OnHit() {
        // Stops the count at 0. Below that, Update would no longer take the prop for broken.
        if (hitsLeft <= 0) return;
        spriteHolder->Get<Animation>()->Replay(clip::PropShakeClip);
        AudioController::Play(sound::HitSoundA);
        const Vector3 chipAt = spriteHolder->Position() + Vector3{0, Random::Range(0.3f, 0.4f), -0.5f};
        const auto angle = Quaternion::Euler(kTiltDegrees, 0, static_cast<float>(Random::Range(0, 360)));
        // A chip or a second piece the pool cannot spare ends the blow there, uncounted.
        const auto chip = SpawnFor(kChipTime, pool::EffectPool, prefab::ChipEffectPrefab, chipAt, angle);
        if (!chip) throw Error("no chip to spare");
        chip->SetLocalScale(kOne * 0.52f);
        for (int piece = 0; piece < 2; ++piece) {
            // Beside the prop in x and height, but at a depth taken from the hero, not from the
            // prop.
            const Vector3 at{Position().x - 0.2f, Position().y + Random::Range(0.f, 0.05f), hero->Position().z + 0.12f};
            const auto debris = SpawnFor(kPieceTime, pool::EffectPool, prefab::DebrisPrefab, at, kTilt);
            // The first piece keeps the scale it was spawned with, and its absence is let pass;
            // only the second is resized.
            if (piece == 0) continue;
            if (!debris) throw Error("no second piece to spare");
            SetFlatScale(*debris, 0.7f);
        }
        // Only the count changes here; the look and the colliders follow in the next Update.
        --hitsLeft;
    }

    Ref<GameObject> spriteHolder, hero;
    Ref<Collider> colliderB, colliderC;
    int hitsLeft = 12;
};

}  // namespace

void RegisterCrackableProp(ScriptRegistry& registry) { registry.Add<CrackableProp, StagedBreakableProp>(); }

}  // namespace cinder
