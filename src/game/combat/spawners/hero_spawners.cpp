#include "game/combat/combat_hero.h"
#include "game/combat/common.h"
#include "platform/engine/animation.h"
#include "platform/sprites/sprite.h"

// Spawners that serve the hero.
namespace cinder {
namespace {

/// Leaves footprints behind the running hero.
class AnimLinkedSpawner final : public Script {
public:
    static void Describe(ScriptType<AnimLinkedSpawner>& type) {
        type.Field("interval", &AnimLinkedSpawner::interval);
        type.On(msg::Start, &AnimLinkedSpawner::Start);
        type.On(msg::Update, &AnimLinkedSpawner::Update);
    }

private:
    static constexpr float kPrintScale = 4.967466f;

    void Start() {
        hero = Get<CombatHero>();
        bones = hero->Model()->Get<ClipPlayer>();
        RequirePrefab(pool::EffectPool, prefab::FootstepEffectPrefab);
    }

    void Update() {
        // The order of the tests matters: Elapsed is reached only while the hero is grounded and
        // in the run clip, so the timer stands still at other times and goes on from its old
        // value.
        if (!hero->IsGrounded() || !bones->IsPlaying(clip::RunClip) || !Elapsed(timer, interval)) return;
        // The print's sign is the reverse of the model's, and a model scale of exactly 0 counts as
        // negative. A spawn that yields nothing is skipped.
        if (const auto print = Pool(pool::EffectPool).Spawn(prefab::FootstepEffectPrefab, Position(), kLyingFlat))
            print->SetScaleX(bones->LocalScale().x <= 0 ? kPrintScale : -kPrintScale);
    }

    float interval = 0.2f, timer = 0;
    Ref<CombatHero> hero;
    Ref<ClipPlayer> bones;
};

/// The body that stands in for the hero in the skill form. Each blow costs energy instead of health.
class AnimatedEffectSpawner final : public Script {
public:
    static void Describe(ScriptType<AnimatedEffectSpawner>& type) {
        using T = AnimatedEffectSpawner;
        type.Field("sprite", &T::sprite);
        type.Field("looks", &T::looks);
        type.Field("hitAnimation", &T::hitAnimation);
        type.Field("linked", &T::linked);
        type.On(msg::Start, [](T&) { RequirePrefab(pool::StagePool, prefab::HitEffectPrefabC); });
        type.On(msg::SpawnedMessage, &T::Appear);
        type.On(msg::SkillFormBindMessage, [](T& self, Ref<GameObject> hero) { self.target = hero; });
        type.On(msg::Update, &T::FollowTarget);
        for (Message blow : {msg::HeroDamageMessageA, msg::HeroDamageMessageB, msg::HeroDamageMessageE,
                             msg::HeroDamageMessageF, msg::HeroDamageMessageH, msg::HeroDamageMessageI})
            type.On(blow, &T::AbsorbHit);
        for (Message repeated : {msg::HeroDamageMessageC, msg::HeroDamageMessageD})
            type.On(repeated, &T::AbsorbRepeatedHit);
    }

private:
    void Appear() {
        // The draw has to lie in 1 to 4, because less one it indexes the four looks: 1 gives
        // looks[0] and 4 gives looks[3].
        sprite->SetSprite(looks[static_cast<std::size_t>(Random::Range(1, 5) - 1)]);
        Get<Animation>()->StopAll();
        Get<Animation>()->Play(clip::AttachedAppearClip);
        RefreshLinked();
        // The object may have been put away during the pause of a repeated hit, with the flag
        // still down; without this it could begin its next use deaf to those hits.
        ready = true;
    }

    void RefreshLinked() const { linked->SendRequired(msg::Appear); }

    void FollowTarget() const {
        // Until a hero is bound, the body stays where it was spawned.
        if (target) SetPosition(target->Position() + kUp * 0.0038f);
    }

    // Lets through at most one blow per 0.25 s: of blows at 0, 0.1 and 0.3 s the second is
    // dropped. Only the two repeated messages pass through here; the other six go straight to
    // AbsorbHit and neither heed the pause nor start one.
    Routine AbsorbRepeatedHit() {
        if (!ready) co_return;
        AbsorbHit();
        ready = false;
        co_yield Seconds{0.25f};
        ready = true;
    }

    void AbsorbHit() const {
        SpawnFor(kHitRaysTime, pool::StagePool, prefab::HitEffectPrefabC,
                 Position() + kUp * Random::Range(0.1f, 0.15f));
        RefreshLinked();
        // Stopping first makes a blow that lands during the clip start it over.
        hitAnimation->StopAll();
        hitAnimation->Play(clip::AttachedHitClip);
        target->Get<CombatHero>()->SpendSkill();
    }

    Ref<Sprite> sprite;
    std::array<SpriteName, 4> looks;  ///< One is drawn at each appearance.
    Ref<Animation> hitAnimation;
    Ref<GameObject> linked;  ///< Flashes at each blow.
    Ref<GameObject> target;
    bool ready = true;
};

/// The hero's rain: drops something near itself four times a second, then ends the skill.
class FallingObjectSpawner final : public Script {
public:
    static void Describe(ScriptType<FallingObjectSpawner>& type) {
        using T = FallingObjectSpawner;
        type.Field("duration", &T::duration);
        type.Field("interval", &T::interval);
        type.On(msg::SpawnedMessage, [](T& self) {
            self.hero = OnHero<CombatHero>();
            for (PrefabName kind : {prefab::FallingObjectPrefabA, prefab::FallingObjectPrefabB})
                RequirePrefab(pool::StagePool, kind);
            // Only the timers are reset. Duration and facing keep what the last message gave them,
            // so a spawner that wants other values has to send them again.
            self.runTimer = self.dropTimer = 0;
        });
        type.On(msg::Update, &T::Update);
        type.On(msg::SetDuration, [](T& self, float seconds) { self.duration = seconds; });
        type.On(msg::GoRightMessage, [](T& self) { self.facing = 1; });
        type.On(msg::GoLeftMessage, [](T& self) { self.facing = -1; });
    }

private:
    static constexpr FloatRange kScatter{-0.2f, 0.2f};

    void Update() {
        runTimer += Time::Delta();
        // The end is tested before the drop, so the frame that passes the duration drops nothing
        // even if a drop is due. The first drop comes one interval after the spawn, not at once.
        if (runTimer > duration) {
            ReturnToPool(Object());
            hero->ClearObjectRain();
        } else if (Elapsed(dropTimer, interval)) {
            Drop();
        }
    }

    void Drop() const {
        // Drawn once and used twice, so that the position sent out is the very x at which the
        // object appears. Depth gets a draw of its own. From x = 1 the drops fall between 0.8 and
        // 1.2.
        const float x = Position().x + kScatter.Draw();
        Send(msg::DropPositionMessage, x);
        const PrefabName kind = CoinFlip() ? prefab::FallingObjectPrefabA : prefab::FallingObjectPrefabB;
        if (const auto drop = Pool(pool::StagePool).Spawn(kind, {x, kGroundY, Position().z + kScatter.Draw()}))
            drop->SetScaleX(facing);
    }

    float duration = 3, interval = 0.25f, runTimer = 0, dropTimer = 0, facing = -1;
    Ref<CombatHero> hero;
};

}  // namespace

void RegisterHeroSpawners(ScriptRegistry& registry) {
    registry.Add<AnimLinkedSpawner, AnimatedEffectSpawner, FallingObjectSpawner>();
}

}  // namespace cinder
