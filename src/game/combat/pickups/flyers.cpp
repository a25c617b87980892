#include "game/combat/borrowed_shadow.h"
#include "game/combat/pickups/treasure_looks.h"

namespace cinder {
namespace {

struct FlyerKind {
    Tag target;
    bool selfPropelled;
    bool treasure;  ///< Worth 1 to 3; else a coin, worth 1.
};
constexpr FlyerKind kMoverA{tag::PartnerETag, true, true}, kMoverB{tag::PartnerETag, true, false};
constexpr FlyerKind kFlyerA{tag::PartnerDTag, false, true}, kFlyerB{tag::PartnerDTag, false, false};

/// Floats past a riding partner for three seconds, over a shadow, and strikes it as a hazard on a touch.
class Flyer final : public Script {
public:
    explicit Flyer(const FlyerKind& kind) : kind(kind) {}

    static void Describe(ScriptType<Flyer>& type, const FlyerKind& kind) {
        type.Field("body", &Flyer::body);
        type.Field("looks", &Flyer::looks);
        type.On(msg::SpawnedMessage, &Flyer::Launch);
        type.On(msg::DespawnedMessage, [](Flyer& self) { self.shadow.Hide(); });
        type.On(msg::Update, &Flyer::Update);
        type.On(msg::Start, [](Flyer& self) { self.target = Require(self.kind.target); });
        type.On(msg::ClearShadowPrefab, [](Flyer& self) { self.shadowPrefab = {}; });
        if (!kind.selfPropelled) {
            type.On(msg::ReleaseReferences, &Flyer::ReleaseReferences);
            return;
        }
        type.On(msg::ClearAll, &Flyer::ReleaseReferences);
        type.Field("speed", &Flyer::speed);
        type.On(msg::SetSpeed, [](Flyer& self, float value) { self.speed = value; });
    }

private:
    static constexpr float kShadowY = 0.198f, kReach = 0.08f, kLifetime = 3, kLeftEnd = -1;

    Routine Launch() {
        if (!kind.selfPropelled) {
            RequirePrefab(pool::StagePool, prefab::ShadowPrefab);
            shadowPrefab = prefab::ShadowPrefab;
        }
        shadow.Show(Position().WithY(kShadowY), 0.5f);
        // A coin's spin starts before anything is looked up; a treasure's look comes once its target is found.
        if (!kind.treasure) SpinCoin(*body);
        SetFlatScale(*Object(), 1);
        // It keeps the partner it found from launch to launch; with none it stops here, with no look, unarmed and
        // with no end in sight.
        if (!target) target = Require(kind.target);
        if (kind.treasure) body->SetSprite(looks.Numbered(Random::Range(1, 13)));
        body->SetLayer(layer::kHazard);
        return ReturnAfter(kLifetime, Object());
    }

    void Update() const {
        shadow.MoveTo(Position().WithY(kShadowY));
        if (Position().x >= kLeftEnd) Translate(kLeft * Time::Delta() * speed);
        if (Distance(Position(), target->Position()) >= kReach || body->Layer() != layer::kHazard) return;
        target->Send(msg::HazardDamageMessage, kind.treasure ? Random::Range(1, 4) : 1);
        ReturnToPool(Object());
    }

    void ReleaseReferences() {
        target = {};
        shadowPrefab = {};
        // A plainly wrong result otherwise: a shadow let go of mid-flight would lie on the ground under nothing.
        shadow.Hide();
    }

    const FlyerKind& kind;
    Ref<Sprite> body;
    SpriteName looks = sprite::HazardSpritePrefixA;  ///< Followed by 1 to 12.
    float speed = 0;
    Ref<GameObject> target;
    PrefabName shadowPrefab;  ///< Held from launch; the shadow is borrowed by it.
    BorrowedShadow shadow;
};

}  // namespace

void RegisterFlyers(ScriptRegistry& registry) {
    registry.Add<Flyer, kMoverA>("LayerHitMoverA");
    registry.Add<Flyer, kMoverB>("LayerHitMoverB");
    registry.Add<Flyer, kFlyerA>("ShadowedFlyerA");
    registry.Add<Flyer, kFlyerB>("ShadowedFlyerB");
}

}  // namespace cinder
