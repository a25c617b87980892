#include "game/names/combat.h"
#include "game/names/names.h"
#include "game/names/stage_props.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/physics.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/sprite_animator.h"

// Beams that burn whatever stands under them while they are on, and the switch that alternates them.
namespace cinder {
namespace {

/// Beams that point down from their emitters. While on, each hurts what it touches every step, from the side
/// where it touches; nothing, while the hero stands higher than its emitter.
class LaserEmitters final : public Script {
public:
    using Self = LaserEmitters;

    static void Describe(ScriptType<Self>& type) {
        type.Field("beams", &Self::beams);
        type.Field("emitters", &Self::emitters);
        type.Field("castMask", &Self::castMask);
        type.Field("damage", &Self::damage);
        type.On(msg::Start, &Self::Start);
        type.On(msg::Update, &Self::Update);
        type.On(msg::BeamsOn, [](Self& self) { self.Switch(true); });
        type.On(msg::BeamsOff, [](Self& self) { self.Switch(false); });
    }

private:
    static constexpr float kRadius = 0.07f, kReach = 1;
    static constexpr Vector3 kCastShift{-0.01f, 0, 0};

    void Start() {
        // A scene with no stage still burns; only the notice of each hit fails.
        stageObject = FindWithTag(tag::StageStateTag);
        hero = Require(tag::PlayerTag);
        // Each beam flickers from its own frame, so that they run out of step; an arm of one beam draws one.
        std::vector<int> frames;
        for (std::size_t i = 0; i < beams.size(); ++i) frames.push_back(Random::Range(1, 8));
        for (std::size_t i = 0; i < beams.size(); ++i) beams[i]->PlayFrom(clip::BeamClip, frames[i]);
        Switch(false);
    }

    void Switch(bool on) {
        for (const Ref<SpriteAnimator>& beam : beams) beam->Get<Renderer>()->SetEnabled(on);
        active = on;
    }

    void Update() const {
        if (!active) return;
        for (const Ref<GameObject>& emitter : emitters) Cast(*emitter);
    }

    void Cast(const GameObject& emitter) const {
        const auto hit = Physics::SphereCast(emitter.Position() + kCastShift, kRadius,
                                             emitter.TransformDirection(kDown), kReach, castMask);
        if (!hit || hero->Position().y > emitter.Position().y) return;
        Collider& target = *hit->collider;
        target.Send(msg::CastHitMessage);
        const bool onItsRight = hit->point.x >= target.Position().x;
        target.Send(onItsRight ? msg::HeroDamageMessageI : msg::HeroDamageMessageH, damage);
        stageObject->Send(msg::CastHitStageMessage);
    }

    std::vector<Ref<SpriteAnimator>> beams;
    std::vector<Ref<GameObject>> emitters;
    LayerMask castMask = kAllLayers;
    int damage = 10;
    bool active = true;
    Ref<GameObject> stageObject, hero;
};

/// Fires the odd beams and the even ones of up to five emitters by turns, once it is started, with a hum that the
/// hero hears when near in x. It can also fire four of them at once.
class LaserSequencer final : public Script {
public:
    using Self = LaserSequencer;

    static void Describe(ScriptType<Self>& type) {
        type.Field("emitters", &Self::emitters);
        type.Field("interval", &Self::interval);
        type.Field("onTimeCut", &Self::onTimeCut);
        type.Field("soundOrigin", &Self::soundOrigin);
        type.Field("hearingRange", &Self::hearingRange);
        type.On(msg::Start, &Self::Start);
        type.On(msg::Update, &Self::Update);
        type.On(msg::StartCycle, [](Self& self) { self.running = true; });
        type.On(msg::StopCycle, [](Self& self) { self.running = false; });
        type.On(msg::FireAll, &Self::FireAll);
    }

private:
    using Group = std::initializer_list<int>;
    static constexpr Group kOdd = {1, 3, 5}, kEven = {2, 4}, kBurst = {1, 2, 4, 5};

    void Start() {
        hero = Require(tag::PlayerTag);
        timer = interval - 0.5f;
        Switch({1, 2, 3, 4, 5}, msg::BeamsOff);
    }

    void Update() {
        if (!running) return;
        timer += Time::Delta();
        if (timer < interval) return;
        timer = 0;
        const bool odd = alternation != 1;
        alternation = odd ? 1 : 2;
        StartRoutine(Alternate(odd ? kOdd : kEven));
    }

    Routine Alternate(Group group) {
        if (Abs(soundOrigin->Position().x - hero->Position().x) <= hearingRange)
            AudioController::Play(sound::sfxLaserCycle);
        Switch(group, msg::BeamsOn);
        co_yield Seconds{interval - onTimeCut};
        Switch(group, msg::BeamsOff);
    }

    Routine FireAll() {
        AudioController::Play(sound::sfxLaserCycle);
        Switch(kBurst, msg::BeamsOn);
        co_yield Seconds{1.5f};
        Switch(kBurst, msg::BeamsOff);
    }

    /// Numbers from 1; a missing emitter is skipped, and one that is no emitter is told of.
    void Switch(Group group, Message how) const {
        for (int number : group)
            if (number <= std::ssize(emitters) && emitters[number - 1]) emitters[number - 1]->SendRequired(how);
    }

    std::vector<Ref<GameObject>> emitters;
    bool running = false;
    float timer = 0, interval = 0, onTimeCut = 0, hearingRange = 0;
    int alternation = 2;  ///< The group that fired last: 1 odd, 2 even or none yet.
    Ref<GameObject> soundOrigin, hero;
};

}  // namespace

void RegisterLasers(ScriptRegistry& registry) { registry.Add<LaserEmitters, LaserSequencer>(); }

}  // namespace cinder
