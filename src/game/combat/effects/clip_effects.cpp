#include "game/combat/combat_hero.h"
#include "game/combat/common.h"
#include "game/names/stage_props.h"
#include "game/stage/camera_controller.h"
#include "platform/engine/clip_player.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/sprite_animator.h"

// Effects that play a clip, or wait, and then leave.
namespace cinder {
namespace {

struct BoneEffect {
    ClipName clip;
    float seconds;     ///< 0: the clip's length.
    Message byName{};  ///< Also runs when sent this, besides at each spawn.
};
constexpr BoneEffect kBoneEffectA{clip::BoneEffectClipA, 0.08f}, kBoneEffectC{clip::BoneEffectClipC, 0},
    kBoneEffectD{clip::EffectBoneClip, 0.99f, msg::PlayRoutine};

class BoneAnimEffect final : public Script {
public:
    explicit BoneAnimEffect(const BoneEffect& kind) : kind(kind) {}
    static void Describe(ScriptType<BoneAnimEffect>& type, const BoneEffect& kind) {
        type.On(msg::SpawnedMessage, &BoneAnimEffect::Play);
        if (kind.byName) type.On(kind.byName, &BoneAnimEffect::Play);
    }

private:
    Routine Play() const {
        const Ref<ClipPlayer> bones = Get<ClipPlayer>();
        bones->Play(kind.clip);
        // Back to the pool it came from: fighter O's break cloud comes from EffectPool, and StagePool would not take
        // it back, leaving it in view for good (a plainly wrong result).
        return ReturnAfter(kind.seconds > 0 ? kind.seconds : bones->Length(kind.clip), Object());
    }

    const BoneEffect& kind;
};

/// A pooled figure that waits hidden, facing either way, until told to play its three clips; then it leaves.
class BoneAnimEffectB final : public Script {
public:
    static void Describe(ScriptType<BoneAnimEffectB>& type) {
        using T = BoneAnimEffectB;
        type.On(msg::SpawnedMessage, &T::ResetOnSpawn);
        type.On(msg::PlayShort, [](T& self) { return self.PlayRoutine(2.5f); });
        type.On(msg::PlayLong, [](T& self) { return self.PlayRoutine(5); });
    }

private:
    static constexpr float kScale = 0.0009733891f;

    void ResetOnSpawn() const {
        Get<Renderer>()->SetEnabled(false);
        Object()->SetScaleX(CoinFlip() ? kScale : -kScale);
    }

    Routine PlayRoutine(float hold) const {
        const Ref<ClipPlayer> bones = Get<ClipPlayer>();
        bones->Play(clip::EffectStartClip);
        Get<Renderer>()->SetEnabled(true);
        co_yield Seconds{2.5f};
        bones->Play(clip::EffectHoldClip);
        co_yield Seconds{hold};
        bones->Play(clip::EffectEndClip);
        co_yield Seconds{1.95f};
        Pool(pool::EffectPool).Despawn(Object());
    }
};

/// Plays its clip once as it is spawned, then leaves. Told which side a blow comes from, it turns towards it: from
/// the left (side B) it faces right, as drawn.
class SidedClipEffect final : public Script {
public:
    static void Describe(ScriptType<SidedClipEffect>& type) {
        using T = SidedClipEffect;
        type.Field("clip", &T::clip);
        type.On(msg::SpawnedMessage, &T::Play);
        type.On(msg::HitSideBMessage, [](T& self) { self.Face(1); });
        type.On(msg::HitSideAMessage, [](T& self) { self.Face(-1); });
    }

private:
    Routine Play() const {
        const Ref<ClipPlayer> clips = Get<ClipPlayer>();
        clips->Play(clip);
        return ReturnAfter(clips->Length(clip), Object());
    }

    void Face(float side) const { Object()->SetScaleX(side * Abs(Object()->LocalScale().x)); }

    ClipName clip;
};

/// Makes a figure appear slowly.
class MaterialFadeEffect final : public Script {
public:
    static void Describe(ScriptType<MaterialFadeEffect>& type) {
        using T = MaterialFadeEffect;
        type.On(msg::Awake, [](T& self) {
            self.bones = self.Object()->GetInChildren<ClipPlayer>();
            self.figure = self.Object()->GetInChildren<Renderer>();
            // Its own copy of the look is taken here, so a figure without one stops as it wakes.
            static_cast<void>(*self.figure);
        });
        type.On(msg::Update, &T::Update);
        for (Message name : {msg::Appear, msg::SpawnedMessage}) type.On(name, &T::Appear);
    }

private:
    void Update() const {
        if (figure->color.a < 1) FadeStep(*figure, -0.3f);
    }

    void Appear() const {
        figure->color.a = 0;
        bones->Replay(clip::MaterialFadeClip);
    }

    Ref<ClipPlayer> bones;
    Ref<Renderer> figure;
};

/// A flip-book whose middle repeats for as long as it is told to.
class LoopingHitEffect : public Script {
public:
    static void Describe(ScriptType<LoopingHitEffect>& type) { type.Field("clipName", &LoopingHitEffect::clipName); }

protected:
    void Begin() const {
        AudioController::Play(sound::HitEffectSoundA);
        spriteAnimator->PlayFrom(clipName, Random::Range(1, 9));
    }

    /// Says whether the clip has run out.
    bool Advance(bool loop) const {
        constexpr int kLoopStart = 4, kLoopEnd = 9, kLastFrame = 16;
        if (loop && spriteAnimator->CurrentFrame() > kLoopEnd) spriteAnimator->PlayFrom(clipName, kLoopStart);
        return spriteAnimator->CurrentFrame() > kLastFrame;
    }

    Ref<SpriteAnimator> spriteAnimator;
    bool looping = false;

private:
    ClipName clipName;
};

class PooledHitEffectA final : public LoopingHitEffect {
public:
    static void Describe(ScriptType<PooledHitEffectA>& type) {
        using T = PooledHitEffectA;
        type.Include<LoopingHitEffect>();
        type.Field("spriteAnimator", &T::spriteAnimator);
        type.On(msg::SpawnedMessage, &T::Begin);
        type.On(msg::Update, &T::Update);
        type.On(msg::SetLooping, [](T& self) { self.looping = true; });
        type.On(msg::ClearLooping, [](T& self) { self.looping = false; });
        for (Message name : {msg::Finish, msg::DespawnedMessage}) type.On(name, &T::Finish);
    }

private:
    void Update() const {
        if (Advance(looping)) ReturnToPool(Object());
    }

    void Finish() {
        looping = false;
        spriteAnimator->Get<Renderer>()->color = kWhite;
    }
};

/// Repeats, humming, while the hero's aura burns. It sits on a child of the pooled object.
class PooledHitEffectB final : public LoopingHitEffect {
public:
    static void Describe(ScriptType<PooledHitEffectB>& type) {
        using T = PooledHitEffectB;
        type.Include<LoopingHitEffect>();
        type.On(msg::Awake, [](T& self) { self.spriteAnimator = self.Get<SpriteAnimator>(); });
        type.On(msg::SpawnedMessage, &T::Play);
        type.On(msg::Update, &T::Update);
        // Gone, it no longer watches the hero, and its hum would otherwise loop on for good.
        type.On(msg::DespawnedMessage, [](T& self) { self.loopSound.FadeOut(kSoundFade); });
    }

private:
    static constexpr float kSoundFade = 0.5f;

    void Play() {
        // Looked up at every play: a pooled effect plays before its first Start, and so finds a hero made anew.
        hero = OnHero<CombatHero>();
        Begin();
        AudioController::Play(sound::HitEffectSoundB);
        loopSound = AudioController::Play(sound::HitEffectLoopSound);
        looping = true;
    }

    void Update() {
        if (!hero->IsBurning()) {
            looping = false;
            loopSound.FadeOut(kSoundFade);
        }
        if (!Advance(looping)) return;
        // It goes back with the pooled object it sits on; one set down without that holder stops here, and stays.
        if (!Object()->Parent()) throw Error("a looping hit effect set down without its holder");
        ReturnToPool(Object()->Parent());
    }

    Ref<CombatHero> hero;
    AudioObject loopSound;
};

/// Plays a flip-book for 0.58 s.
class TimedDespawnA final : public Script {
public:
    static void Describe(ScriptType<TimedDespawnA>& type) {
        type.Field("spriteAnimator", &TimedDespawnA::spriteAnimator);
        type.Field("clipName", &TimedDespawnA::clipName);
        type.On(msg::SpawnedMessage, &TimedDespawnA::DespawnRoutine);
    }

private:
    Routine DespawnRoutine() const {
        spriteAnimator->PlayFrom(clipName, 1);
        return ReturnAfter(0.58f, Object());
    }

    Ref<SpriteAnimator> spriteAnimator;
    ClipName clipName;
};

/// Lasts half a second, sliding sideways if told to.
class TimedDespawnB final : public Script {
public:
    static void Describe(ScriptType<TimedDespawnB>& type) {
        using T = TimedDespawnB;
        type.Field("speed", &T::speed);
        type.On(msg::SpawnedMessage, [](T& self) { return ReturnAfter(0.5f, self.Object()); });
        type.On(msg::Update, &T::Update);
        type.On(msg::GoLeftMessage, [](T& self) { self.movingLeft = true; });
        type.On(msg::GoRightMessage, [](T& self) { self.movingRight = true; });
        // Stopped as it leaves too: a reused one told the other way would otherwise stand still.
        for (Message name : {msg::StopMoving, msg::DespawnedMessage})
            type.On(name, [](T& self) { self.movingLeft = self.movingRight = false; });
    }

private:
    void Update() const {
        if (movingLeft != movingRight) Translate((movingLeft ? kLeft : kRight) * Time::Delta() * speed);
    }

    float speed = 0;
    bool movingLeft = false, movingRight = false;
};

/// An impact that shakes the camera half of the time.
class DelayedDespawner final : public Script {
public:
    static void Describe(ScriptType<DelayedDespawner>& type) {
        type.On(msg::SpawnedMessage, &DelayedDespawner::ShakeRoutine);
        type.On(msg::ReleaseCamera, [](DelayedDespawner& self) { self.camera = {}; });
    }

private:
    Routine ShakeRoutine() {
        if (!camera) camera = CameraController::Find();
        const float roll = Random::Value();
        if (roll >= 0.8f)
            camera->Shake();
        else if (roll >= 0.5f)
            camera->ShakeClipA();
        return ReturnAfter(0.45f, Object());
    }

    Ref<CameraController> camera;
};

}  // namespace

void RegisterClipEffects(ScriptRegistry& registry) {
    registry.Add<BoneAnimEffect, kBoneEffectA>("BoneAnimEffectA");
    registry.Add<BoneAnimEffect, kBoneEffectC>("BoneAnimEffectC");
    registry.Add<BoneAnimEffect, kBoneEffectD>("BoneAnimEffectD");
    registry.Add<BoneAnimEffectB, SidedClipEffect, MaterialFadeEffect, PooledHitEffectA, PooledHitEffectB,
                 TimedDespawnA, TimedDespawnB, DelayedDespawner>();
}

}  // namespace cinder
