/*
 * Runs three pooled attacks that look for colliders in a sphere and send each one a heavy hit,
 * whose message tells the side it came from. They differ in when they look: two strike once, a
 * short wait after they spawn, while the sliding one checks from Update until a check finds
 * something. The side is read from the sign of the object's x scale or from a flag set by message,
 * and the damage from a field or from the stage's table. Objects are reused, so state such as
 * facing and the armed flag carries over unless a spawn or a message sets it again.
 */
#include "game/combat/common.h"
#include "game/names/hero_cues.h"
#include "game/stage/stage_stat_table.h"
#include "game/stage/stage_state.h"
#include "platform/engine/clip_player.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

/// The heavy hit's side: E comes from the hero's right.
Message HeavyHitFrom(bool fromLeft) { return fromLeft ? msg::HeroDamageMessageF : msg::HeroDamageMessageE; }

/// Erupts, strikes whatever stands in it once, lingers and blinks away.
class AreaHitOnSpawn final : public Script {
public:
    static void Describe(ScriptType<AreaHitOnSpawn>& type) {
        using T = AreaHitOnSpawn;
        type.Field("hitMask", &T::hitMask);
        type.Field("damage", &T::damage);
        type.On(msg::Awake, [](T& self) {
            self.clips = self.Get<ClipPlayer>();
            self.body = self.Get<Renderer>();
        });
        type.On(msg::SpawnedMessage, &T::SpawnRoutine);
    }

private:
    static constexpr float kRadius = 0.2f;

    Routine SpawnRoutine() {
        clips->Play(CoinFlip() ? clip::AttackClipA : clip::AttackClipB);
        AudioController::Play(sound::BurstName);
        co_yield Seconds{0.1f};
        HitArea();
        // Counted from the strike, so the blinking starts about 2.77 s after the spawn.
        co_yield Seconds{2.67f};
        StartRoutine(BlinkOutRoutine());
    }

    void HitArea() const {
        const auto hits = Physics::OverlapSphere(Position(), kRadius, hitMask);
        for (std::size_t i = 0; i < hits.size(); ++i) {
            // Only the first collider found gets this extra message, and gets it before its
            // damage. An empty result sends nothing.
            if (i == 0) hits[i]->Send(msg::FirstHitMessage);
            // A mirrored object, with x scale below zero, hits from the hero's left; a scale of 1
            // hits from his right. Zero counts as mirrored here.
            hits[i]->Send(HeavyHitFrom(LocalScale().x <= 0), damage);
        }
    }

    Routine BlinkOutRoutine() {
        co_yield BlinkFaster(body);
        // Runs only once the blink is over, as the object must stay out of the pool while it is
        // still seen.
        Pool(pool::EffectPool).Despawn(Object());
    }

    Ref<ClipPlayer> clips;
    Ref<Renderer> body;
    LayerMask hitMask;
    int damage = 10;
};

/// A burst at the stage's strength, a moment after it appears. It stays until its spawner takes it back.
class AreaBurst final : public Script {
public:
    static void Describe(ScriptType<AreaBurst>& type) {
        using T = AreaBurst;
        type.Field("radius", &T::radius);
        type.Field("hitMask", &T::hitMask);
        type.On(msg::Awake, [](T& self) { self.stage = StageState::Find(); });
        type.On(msg::SpawnedMessage, &T::SpawnRoutine);
        // Spawning does not reset the facing, so a reused burst keeps its last side until one of
        // these two messages comes.
        type.On(msg::FaceRightMessage, [](T& self) { self.facingRight = true; });
        type.On(msg::FaceLeftMessage, [](T& self) { self.facingRight = false; });
        for (Message name : {msg::ClearLookups, msg::ClearLookupsB}) type.On(name, [](T& self) { self.stage = {}; });
    }

private:
    static constexpr Vector3 kCentre{0, 0.015f, -0.09f};

    Routine SpawnRoutine() {
        // The lookup made on waking may have been cleared by message since, and the damage below
        // needs the stage.
        if (!stage) stage = StageState::Find();
        ApplyStageDamage();
        // The damage is already drawn, but the facing is read after this wait, so a facing message
        // sent right after the spawn still counts.
        co_yield Seconds{0.02f};
        AudioController::Play(sound::AreaBurstSound);
        for (const Ref<Collider>& hit : Physics::OverlapSphere(Position() + kCentre, radius, hitMask))
            hit->Send(HeavyHitFrom(facingRight), damage);
    }

    /// Outside the table's levels it keeps its last damage.
    void ApplyStageDamage() {
        const int level = stage->stageLevel;
        const StageStats* row = StageStatTable::Find(level);
        if (!row) return;
        const int power = row->attackPower;
        // Level 1 hits with exactly the row's power. Elsewhere the upper bound is excluded, so a
        // power of 12 gives 11 or 12, never 13.
        damage = level == 1 ? power : Random::Range(power - 1, power + 1);
    }

    float radius = 0.1f;
    LayerMask hitMask = kAllLayers;
    Ref<StageState> stage;
    // Stays 0 until a spawn finds a row for its level.
    int damage = 0;
    bool facingRight = false;
};

/// Slides along for four seconds and strikes the first time it finds anyone; may leave a trail and scatter crystals.
class AttackBurst final : public Script {
public:
    static void Describe(ScriptType<AttackBurst>& type) {
        using T = AttackBurst;
        type.Field("speed", &T::speed);
        type.Field("withEffects", &T::withEffects);
        type.Field("withRiseSound", &T::withRiseSound);
        type.Field("hitMask", &T::hitMask);
        type.Field("radius", &T::radius);
        type.Field("damage", &T::damage);
        type.On(msg::SpawnedMessage, &T::SpawnRoutine);
        type.On(msg::Update, &T::Update);
        type.On(msg::TrailRoutine, &T::TrailRoutine);
        type.On(msg::GoRightMessage, [](T& self) { self.Face(-1); });
        type.On(msg::GoLeftMessage, [](T& self) { self.Face(1); });
        type.On(msg::GoRightSmall, [](T& self) { self.Face(-kSmallScale); });
        type.On(msg::GoLeftSmall, [](T& self) { self.Face(kSmallScale); });
    }

private:
    static constexpr float kLifetime = 4, kHitInterval = 0.15f, kRiseHeight = 83.3f, kSmallScale = 0.1068593f;
    static constexpr FloatRange kTrailInterval{0.15f, 0.2f};
    static constexpr Vector3 kTrailOffset{0.0584f, -0.002f, 0.003f}, kTrailScale{0.3f, 0.3f, 0.28f};

    /// A positive scale faces left.
    void Face(float scale) {
        // One number sets both side and width: -1 goes right at full width, 0.1068593 goes left
        // and narrow. Only x is changed here.
        Object()->SetScaleX(scale);
        direction = scale > 0 ? kLeft : kRight;
    }

    Routine SpawnRoutine() {
        if (withEffects) {
            RequirePrefab(pool::StagePool, prefab::TrailPrefab);
            RequirePrefab(pool::ItemPool, prefab::ScatterPrefab);
        }
        // Looked up once and kept for later lives. Update reads it without a check whenever the
        // rise sound is on.
        if (withRiseSound && !riser) riser = Object()->FindChild(object::TriggerChildName);
        // The last life may have spent its strike; without this a reused burst would slide through
        // everything.
        hitArmed = true;
        co_yield Seconds{kLifetime};
        if (withEffects) {
            DropScatter();
            // The trail is started by name in Update so that it can be stopped by the same name
            // here, before the object goes back.
            StopRoutine(msg::TrailRoutine);
        }
        Pool(pool::EffectPool).Despawn(Object());
    }

    void Update() {
        if (hitArmed && Elapsed(hitTimer, kHitInterval)) HitArea();
        // Moves along the world's axes, so a turn of the object itself does not bend its path.
        Translate(direction * Time::Delta() * speed, Space::World);
        if (withEffects && Elapsed(trailTimer, trailInterval)) {
            // Even the shortest draw, 0.15 s, outlasts the 0.05 s that a trail takes, so one trail
            // is done before the next is due.
            trailInterval = kTrailInterval.Draw();
            if (Object()->IsActive()) StartRoutine(msg::TrailRoutine);
        }
        if (withRiseSound) {
            const bool risen = riser->LocalPosition().y >= kRiseHeight;
            if (riseSoundArmed && risen) AudioController::Play(sound::BurstRiseSound);
            // Makes the sound play once per crossing: at heights 80, 84 and 90 it plays at 84
            // only, and a drop below 83.3 arms it again.
            riseSoundArmed = !risen;
        }
    }

    void HitArea() {
        for (const Ref<Collider>& hit : Physics::OverlapSphere(Position(), radius, hitMask)) {
            hit->Send(HeavyHitFrom(LocalScale().x < 0), damage);
            // Set inside the loop, so a check that finds nothing leaves the burst armed. The loop
            // still goes on to strike everyone found in this check.
            hitArmed = false;
            // Three pieces for each collider struck: two targets scatter six, and the end of the
            // burst adds three more.
            if (withEffects) DropScatter();
        }
    }

    void DropScatter() const {
        for (int i = 0; i < 3; ++i) ScatterPiece(pool::ItemPool, prefab::ScatterPrefab, Position(), 0.05f, 0.15f);
    }

    /// Three pieces behind the burst.
    Routine TrailRoutine() {
        // The side is fixed before the wait, so all three pieces agree even if the burst is turned
        // meanwhile. The position is read at each drop, so the later two lie further along.
        const bool facingLeft = LocalScale().x > 0;
        // Behind means right of a burst that faces left, at x +0.0584, and left of one that faces
        // right, at -0.0584.
        const Vector3 offset = facingLeft ? kTrailOffset : kTrailOffset.WithX(-kTrailOffset.x);
        const Message facing = facingLeft ? msg::FacingLeftMessage : msg::FacingRightMessage;
        DropTrailPiece(offset, facing);
        co_yield Seconds{0.05f};
        DropTrailPiece(offset, facing);
        DropTrailPiece(offset, facing);
    }

    void DropTrailPiece(Vector3 offset, Message facing) const {
        const Ref<GameObject> piece = Pool(pool::StagePool).Spawn(prefab::TrailPrefab, Position() + offset, kTilt);
        // The pool may have no piece to give; the trail then just lacks one.
        if (!piece) return;
        piece->SetLocalScale(kTrailScale);
        piece->Send(facing);
        piece->Send(msg::EffectStartMessage);
    }

    bool hitArmed = false, riseSoundArmed = true;
    Vector3 direction;
    float hitTimer = 0, trailTimer = 0, trailInterval = 0;
    Ref<GameObject> riser;
    float speed = 0;
    bool withEffects = false, withRiseSound = false;
    LayerMask hitMask;
    float radius = 0;
    int damage = 8;
};

}  // namespace

void RegisterAreaHits(ScriptRegistry& registry) { registry.Add<AreaHitOnSpawn, AreaBurst, AttackBurst>(); }

}  // namespace cinder
