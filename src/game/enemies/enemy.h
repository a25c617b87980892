#pragma once

#include "game/enemies/health_bar.h"
#include "game/enemies/status_effects.h"
#include "game/names/layers.h"
#include "game/names/scene_objects.h"
#include "game/stage/saved_level_stats.h"

namespace cinder {

class BoneAnimation;
class CameraController;

enum class Sparks { None, Single, BurstOnCritical };

/// How hits and statuses show on one kind of enemy.
struct HitLook {
    float numberHeight = 0.2f, tickNumberHeight = 0.22f;
    bool criticalLeaps = true;  ///< A critical hit shakes the camera and throws its number towards the viewer.
    bool rollsCritical = true;
    bool criticalToModel =
        false;                 ///< A critical hit is shown to the model, not to the root, so the root does not flash.
    bool shownToBoth = false;  ///< Every number is shown to the model, then to the root.
    Sparks sparks = Sparks::BurstOnCritical;
    float sparkAbove = 0.6f;  ///< A plain hit sparks when a roll comes above this.
    PrefabName hitRays = prefab::HitEffectPrefabA;
    float hitHeight = 0.1f;  ///< Of the hit effects, above its feet.
    /// Each hit's number, effects and sparks land up to this far to either side, and up to `rise` above or below:
    /// drawn from minus each to plus each, so a negative one draws from the far end first.
    float spread = 0, rise = 0;
    float depth = 0;           ///< How far behind its feet that spot lies; a negative one is nearer the camera.
    bool spreadTurns = false;  ///< The number's share of that spot turns with the figure, as its height does.
    StatusLook status;
};

/// A sphere swept forwards from behind the attacker's back.
struct Strike {
    float radius = 0.09f, distance = 0.4f;
    float behind = 0.15f, height = 0.1f;
    float rise = 0;                 ///< The slope of its path.
    bool heavy = false;             ///< It knocks the hero down.
    bool announcesFirstHit = true;  ///< An ally that is struck first hears `FirstHitMessage`.
    bool countsHits = true;         ///< Whoever is struck hears `HitCountMessage`.
    /// When set, each one struck draws its own damage from [damageFrom, damageTo); otherwise it takes `attackPower`.
    int damageFrom = 0, damageTo = 0;
};

/// Whatever has hit points and fights the hero, boss or fighter. It offers the steps of taking a hit and binds none
/// of the damage messages: each kind builds its receivers from the steps it needs.
class Enemy : public Script, public Character {
public:
    static void Describe(ScriptType<Enemy>& type);

    int HitPoints() const override { return hp; }
    bool IsKnockedDown() const override { return !alive; }
    bool IsGrounded() const override { return true; }
    Ref<GameObject> Model() const override { return model; }
    void ScaleHitPoints(float factor) override;

    /// 1 to the right, -1 to the left.
    float Facing() const;
    /// 1 facing right, -1 facing left, 0 edge-on.
    float Heading() const;

    int hp = 0, maxHp = 0;
    /// Whether the player's progress toughens the maximum too; the two kinds that take their life from `baseHp`
    /// grow only their current hit points.
    bool scalesMaxHp = true;
    int attackPower = 0;
    bool alive = true;  ///< Not yet defeated in this life.

protected:
    enum class Shown { Plain, Critical, Tick };

    /// `look` must be a constant with static storage.
    explicit Enemy(const HitLook& look) : look(look) {}

    void Awake();
    void Face(float direction);
    Vector3 Chest() const { return Position() + kUp * 0.1f; }

    /// Rolls for a critical hit, shows the result and returns it.
    int RollDamage(int amount);
    /// The number and the bar; unless it is a tick, also the flash, hit effects and sparks.
    virtual void ShowDamage(int amount, Shown shown);
    /// Says whether the enemy survives. Hit points that are gone stay as they are.
    bool LoseHitPoints(int damage);
    /// What every defeat does, once per life.
    virtual void NotifyDefeat();

    /// Hurts the hero and the allies in the way.
    void Sweep(const Strike& strike, float direction) const;

    Ref<StageState> stage;
    Ref<CameraController> camera;
    Ref<GameObject> model;
    Ref<BoneAnimation> bones;
    HealthBar bar;
    StatusEffects status;
    LayerMask attackMask = LayerMask::Of(layer::kHero, layer::kAlly);
    const HitLook& look;

private:
    void RollSparks(bool critical);
    /// Three sparks, a tenth of a second apart, each at the spot of the latest blow.
    Routine SparkBurstRoutine();

    float facingScale = 0.000992f;  ///< The model's x scale when it faces right.
    float critMultiplier = 2;
    Vector3 blowSpot;  ///< Where on the body the latest blow landed, from its feet.
};

}  // namespace cinder
