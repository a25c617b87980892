/*
 * Gives both trap classes one life cycle, carried by the layer of the body sprite: dead while a
 * spawned piece settles, hazard once it can be touched. A spawn routine finds the hero, picks a
 * look, disarms the body and hands over to Live, which arms it, waits and returns it to the pool.
 * Pieces placed in the scene are armed in Start instead. Update tests the distance to the hero,
 * and a touch sends him one message whose amount depends on the kind of piece. The hero must be
 * found before the body is armed, since the touch test reads his position.
 */
#include "game/combat/common.h"
#include "game/combat/hop.h"
#include "game/combat/pickups/treasure_looks.h"
#include "game/stage/stage_layout.h"
#include "platform/engine/animation.h"

// Things on the ground that the hero sets off by touch. With `message: AddRecord` or `messageB: Heal` they are
// coins and food; left alone, they hurt.
namespace cinder {
namespace {

class TouchTrap : public Script {
public:
    static void Describe(ScriptType<TouchTrap>& type) {
        type.Field("placedInScene", &TouchTrap::placedInScene);
        type.Field("body", &TouchTrap::body);
        type.Field("message", &TouchTrap::message);
        type.Field("messageB", &TouchTrap::messageB);
    }

protected:
    void FindHero() { hero = Require(tag::PlayerTag); }

    /// The body's layer is the trap's state.
    void Show(int state) const {
        body->SetEnabled(true);
        body->SetLayer(state);
    }

    /// Shown and harmless, then armed, then blinking away.
    Routine Live(float inertTime, float armedTime) {
        // The layer is left as the caller set it during this wait, so callers show the body as
        // dead first.
        co_yield Seconds{inertTime};
        body->SetLayer(layer::kHazard);
        co_yield Seconds{armedTime};
        co_yield Blink(body, 18);
        ReturnToPool(Object());
    }

    bool Touches(float reach) const {
        // The layer is tested first, so a disarmed piece does not read the hero. The reach itself
        // is excluded: a coin at exactly 0.08 is not touched.
        return body->Layer() == layer::kHazard && Distance(Position(), hero->Position()) < reach;
    }

    void Deliver(Message kind, int amount) const {
        hero->Send(kind, amount);
        if (placedInScene)
            Object()->SetActiveRecursively(false);
        else
            ReturnToPool(Object());
    }

    bool placedInScene = false;  ///< Armed from the start, never times out, and is switched off once touched.
    Ref<Sprite> body;
    // Coins and treasure send `message`, snacks send `messageB`, so only the one that fits the
    // kind matters.
    Message message = msg::HazardDamageMessage, messageB = msg::HazardDamageMessageB;

private:
    Ref<GameObject> hero;
};

/// Bounces three times and lies for 30 s: a coin, a treasure (`numberedVariant`) or a snack (`numberedVariantB`).
class HazardTrapA final : public TouchTrap {
public:
    static void Describe(ScriptType<HazardTrapA>& type) {
        using T = HazardTrapA;
        type.Include<TouchTrap>();
        type.Field("numberedVariant", &T::numberedVariant);
        type.Field("numberedVariantB", &T::numberedVariantB);
        type.On(msg::Awake, [](T& self) {
            self.walls = self.Get<StageLayout>();
            self.leftWall = Require(object::LeftWallMarker);
        });
        type.On(msg::Start, &T::Start);
        type.On(msg::SpawnedMessage, &T::SpawnRoutine);
        // Cleared as a life ends, so the pooled object's next snack heals in full unless it is
        // told again.
        type.On(msg::DespawnedMessage, [](T& self) { self.weakened = false; });
        type.On(msg::Update, &T::UpdateMotion);
        type.On(msg::SetWeakened, [](T& self) { self.weakened = true; });
        type.On(msg::CheckLeftEdge, &T::CheckLeftEdge);
        type.On(msg::CompanionRoutineName, &T::CompanionRoutine);
    }

private:
    static constexpr HopTable kSpeeds{{{}, {}, {0.3f, 0.5f}, {1.3f, 1.5f}, {1.6f, 1.8f}, {2.1f, 2.5f}}};
    static constexpr int kRestCount = 2;
    static constexpr float kReach = 0.08f;

    void Start() {
        FindHero();
        if (!placedInScene) return;
        Show(layer::kHazard);
        // A placed treasure or snack keeps the sprite it already has; only the coin needs its spin
        // started.
        if (!numberedVariant && !numberedVariantB) SpinCoin(*body);
    }

    Routine SpawnRoutine() {
        if (numberedVariant)
            ShowTreasure(*body);
        else if (numberedVariantB)
            ShowSnack(*body);
        else
            SpinCoin(*body);
        SetFlatScale(*Object(), 1);
        // The sideways speed is drawn as a size and gets its sign below, so the drift is at least
        // 0.05 to either side.
        hop.velocity = {Random::Range(0.05f, 0.2f), 0, Random::Range(-0.05f, 0.05f)};
        hop.bouncesLeft = 5;
        hop.PickSpeed(kSpeeds);
        hop.velocity.x *= RandomSign();
        hop.flying = hop.hopOnLanding = hop.hopNow = true;
        // Each life finds the hero again, as if the last had forgotten it.
        FindHero();
        // A reused body may still be on the hazard layer from its last life, and would be
        // touchable at once without this.
        Show(layer::kDead);
        StartRoutine(msg::CompanionRoutineName);
        return Live(1, 30);
    }

    /// The walls keep it in reach while it bounces.
    Routine CompanionRoutine() {
        walls->SetEnabled(true);
        co_yield Seconds{2};
        walls->SetEnabled(false);
    }

    void UpdateMotion() {
        hop.SnapToGround(*Object(), 0.01f);
        hop.Bounce(*Object(), kSpeeds);
        if (hop.flying) {
            hop.Fall();
            if (hop.grounded) hop.ArmBounce();
            // Flight ends only on the ground with the count at 2. It starts at 5, so a landing
            // with 4 or 3 left keeps it flying.
            hop.flying = !hop.grounded || hop.bouncesLeft != kRestCount;
            hop.Move(*Object());
        }
        // The flag may have changed just above, so the step that ends the flight also puts the
        // piece at ground height.
        if (!hop.flying) Object()->SetY(kGroundY);

        // Does not wait for the piece to rest: once armed, it can be taken in mid-bounce.
        if (!Touches(kReach)) return;
        // The upper bound is excluded: treasure gives 3 to 6, a snack 8 to 14 or, weakened, 4 to
        // 6, and a coin 1.
        if (numberedVariant)
            Deliver(message, Random::Range(3, 7));
        else if (numberedVariantB)
            Deliver(messageB, weakened ? Random::Range(4, 7) : Random::Range(8, 15));
        else
            Deliver(message, 1);
    }

    void CheckLeftEdge() const {
        if (!placedInScene && Position().x < leftWall->Position().x) ReturnToPool(Object());
    }

    bool numberedVariant = false, numberedVariantB = false, weakened = false;
    Ref<StageLayout> walls;  ///< Its own, as it woke.
    Ref<GameObject> leftWall;
    Hop hop{.velocity = {}, .gravity = 8.5f};
};

/// Pops up where it is spawned and stays for 20 s. The looks above number 5 are worth more.
class StillTrap final : public TouchTrap {
public:
    explicit StillTrap(bool snack) : snack(snack) {}

    static void Describe(ScriptType<StillTrap>& type, bool snack) {
        type.Include<TouchTrap>();
        // Only the snack registration offers this field; a treasure leaves it false.
        if (snack) type.Field("small", &StillTrap::small);
        type.On(msg::Awake, [](StillTrap& self) { self.appear = self.body->Get<Animation>(); });
        type.On(msg::Start, &StillTrap::Start);
        type.On(msg::SpawnedMessage, &StillTrap::SpawnRoutine);
        type.On(msg::Update, &StillTrap::CheckContact);
    }

private:
    static constexpr float kReach = 0.06f;

    void Start() {
        FindHero();
        if (!placedInScene) return;
        // A placed snack is given no number here. It stays at 0 and so counts as modest.
        if (!snack) spriteNumber = ShowTreasure(*body);
        Show(layer::kHazard);
    }

    Routine SpawnRoutine() {
        FindHero();
        spriteNumber = snack ? ShowSnack(*body) : ShowTreasure(*body);
        appear->Play(clip::TrapAppearClip);
        Show(layer::kDead);
        return Live(0.52f, 20);
    }

    void CheckContact() const {
        if (!Touches(kReach)) return;
        // Treasure look 5 gives 4 or 5, look 6 gives 6 to 10. A snack gives 5 to 10 or 15 to 20 by
        // the same split, but a small one gives 2 to 4 whatever its look.
        const bool modest = spriteNumber <= 5;
        if (!snack)
            Deliver(message, modest ? Random::Range(4, 6) : Random::Range(6, 11));
        else if (small)
            Deliver(messageB, Random::Range(2, 5));
        else
            Deliver(messageB, modest ? Random::Range(5, 11) : Random::Range(15, 21));
    }

    bool snack, small = false;
    int spriteNumber = 0;
    Ref<Animation> appear;  ///< The body's, as it woke.
};
constexpr bool kTreasure = false, kSnack = true;

}  // namespace

void RegisterTouchTraps(ScriptRegistry& registry) {
    registry.Add<HazardTrapA>();
    // One class under two names: the flag goes to both the constructor and Describe.
    registry.Add<StillTrap, kTreasure>("HazardTrapC");
    registry.Add<StillTrap, kSnack>("HazardTrapD");
}

}  // namespace cinder
