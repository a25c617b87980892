#include "game/combat/common.h"
#include "game/names/battle.h"
#include "game/names/stage_props.h"
#include "game/widgets/localized_text.h"
#include "platform/engine/animation.h"
#include "platform/engine/input.h"
#include "platform/sprites/renderer.h"

// Scripts that only choose which clip an object plays.
namespace cinder {
namespace {

constexpr std::size_t kThreeStates = 3, kFourStates = 4, kFiveStates = 5;

/// A selector: shows one of its states, each a clip and a renderer, and keeps two texts on a page.
class AnimStateSwitcher final : public Script {
public:
    explicit AnimStateSwitcher(std::size_t states) : renderers(states) {}

    static void Describe(ScriptType<AnimStateSwitcher>& type, std::size_t states) {
        using T = AnimStateSwitcher;
        static constexpr Message kShowState[] = {msg::ShowState1, msg::ShowState2, msg::ShowState3, msg::ShowState4,
                                                 msg::ShowState5};
        type.Field("startRoutineValue", &T::startRoutineValue);
        type.Field("startReceiverValue", &T::startReceiverValue);
        type.Field("routineScriptA", &T::routineScriptA);
        type.Field("routineScriptB", &T::routineScriptB);
        type.Field("stateReceiver", &T::stateReceiver);
        type.Field("renderers", &T::renderers);
        type.On(msg::Start, &T::Begin);
        for (std::size_t state = 0; state < states; ++state)
            type.On(kShowState[state], [state](T& self, int value) { self.ShowState(state, 0.15f, value); });
        type.On(msg::SetRoutineState, &T::SetRoutineState);
    }

private:
    // The first state is shown before the texts restart, so a missing text leaves it shown.
    void Begin() {
        Get<Animation>()->StopAll();
        Get<Animation>()->Play(clip::SwitcherIntroClip);
        Show(0, 0.3f);
        RestartTexts(startRoutineValue);
        TellState(startReceiverValue);
        currentRoutineValue = startRoutineValue;
        HideOthers(0);
    }

    void ShowState(std::size_t state, float fade, int value) const {
        Show(state, fade);
        TellState(value);
        HideOthers(state);
    }

    void Show(std::size_t state, float fade) const {
        Get<Animation>()->CrossFade(clip::SwitcherStateClip.Numbered(static_cast<int>(state) + 1), fade);
        renderers.at(state)->SetEnabled(true);
    }

    // No script of ours listens for the state yet, so the receiver need not answer.
    void TellState(int value) const { stateReceiver->Send(msg::ReceiveState, value); }

    void HideOthers(std::size_t state) const {
        // Only the three-state switcher spares a renderer it lacks; the others need every one.
        const bool sparesMissing = renderers.size() == kThreeStates;
        for (std::size_t other = 0; other < renderers.size(); ++other)
            if (other != state && (renderers[other] || !sparesMissing)) renderers[other]->SetEnabled(false);
    }

    void SetRoutineState(int value) {
        if (value == currentRoutineValue) return;
        RestartTexts(value);
        currentRoutineValue = value;
    }

    // Both stop before either starts: one text named for both keeps both runs.
    void RestartTexts(int page) const {
        routineScriptA->StopRoutine(msg::ShowPage);
        routineScriptB->StopRoutine(msg::ShowPage);
        routineScriptA->StartRoutine(msg::ShowPage, page);
        routineScriptB->StartRoutine(msg::ShowPage, page);
    }

    int startRoutineValue = 0, startReceiverValue = 0, currentRoutineValue = 0;
    Ref<LocalizedPagedText> routineScriptA, routineScriptB;
    Ref<GameObject> stateReceiver;
    std::vector<Ref<Renderer>> renderers;
};

/// Cross-fades a figure to one of four clips, on a key.
class RandomCrossFader final : public Script {
public:
    static void Describe(ScriptType<RandomCrossFader>& type) {
        type.On(msg::Start, [](RandomCrossFader& self) { self.Get<ClipPlayer>()->Play(clip::BaseClip); });
        type.On(msg::Update, &RandomCrossFader::CheckKey);
        type.On(msg::CrossFadeRandom, &RandomCrossFader::CrossFadeRandom);
    }

private:
    void CheckKey() const {
        if (Input::GetKeyDown(key::RandomCrossFadeKey)) CrossFadeRandom();
    }
    void CrossFadeRandom() const {
        Get<ClipPlayer>()->CrossFade(clip::RandomFadeClip.Numbered(Random::Range(1, 5)), 0.05f);
    }
};

/// Keeps a loop going while the game is slowed or paused.
class UnscaledAnimationDriver final : public Script {
public:
    static void Describe(ScriptType<UnscaledAnimationDriver>& type) {
        type.Field("animation", &UnscaledAnimationDriver::animation);
        type.On(msg::Start, &UnscaledAnimationDriver::Restart);
        type.On(msg::Update, [](UnscaledAnimationDriver& self) {
            self.Advance();
            self.Stamp();
        });
    }

private:
    void Restart() const { animation->Replay(clip::UnscaledLoopClip); }
    // Slowed or paused, the clip also gains the real time since the last stamp; the first frame counts from 0.
    void Advance() {
        if (Time::Scale() >= 1) return;
        step = Time::Real() - lastStamp;
        animation->State(clip::UnscaledLoopClip).time += step;
    }
    void Stamp() { lastStamp = Time::Real(); }

    Ref<Animation> animation;
    float step = 0, lastStamp = 0;
};

struct RandomLoop {
    ClipName clip;
    std::optional<FloatRange> speed;  ///< Drawn; else the clip keeps its own.
};
constexpr RandomLoop kRandomPhase{clip::RandomPhaseClip}, kRandomStart{clip::RandomStartClip, FloatRange{0.5f, 1}};

/// Starts a loop at a random point, so that neighbours do not move in step.
class RandomLoopPlayer final : public Script {
public:
    explicit RandomLoopPlayer(const RandomLoop& loop) : loop(loop) {}
    static void Describe(ScriptType<RandomLoopPlayer>& type) { type.On(msg::Start, &RandomLoopPlayer::Begin); }

private:
    void Begin() const {
        Get<Animation>()->Play(loop.clip);
        ClipState& state = Get<Animation>()->State(loop.clip);
        state.SetNormalizedTime(Random::Value());
        if (loop.speed) state.speed = loop.speed->Draw();
    }

    const RandomLoop& loop;
};

struct SpeedClip {
    ClipName clip;
    float speed;
    bool restarts;  ///< A request while it plays starts it over.
    bool sounds;    ///< Also answers `PlaySounds`.
};
constexpr SpeedClip kFastBoneClip{clip::FastBoneClip, 9.090909f, false, false},
    kPropSpeedClip{clip::PropSpeedClip, 4, true, true};

/// Plays one clip at its own speed when asked; the speed is set at start, so an earlier request gets the authored one.
class SpeedClipProp final : public Script {
public:
    explicit SpeedClipProp(const SpeedClip& kind) : kind(kind) {}
    static void Describe(ScriptType<SpeedClipProp>& type, const SpeedClip& kind) {
        using T = SpeedClipProp;
        type.On(msg::Awake, [](T& self) {
            // The sounding prop keeps whatever the effects tag finds, though it plays through the shared controller:
            // only an untagged scene stops its wake, and then before it takes its clips.
            if (self.kind.sounds) self.audioController = Require(tag::AudioControllerTag2)->Get<AudioController>();
            self.player = self.Get<ClipPlayer>();
        });
        type.On(msg::Start, [](T& self) { self.player->State(self.kind.clip).speed = self.kind.speed; });
        type.On(msg::PlayClip, [](T& self) {
            if (self.kind.restarts) self.player->Stop(self.kind.clip);
            self.player->Play(self.kind.clip);
        });
        if (kind.sounds)
            type.On(msg::PlaySounds, [](T&) {
                AudioController::Play(sound::HitSound);
                AudioController::Play(sound::HitSoundC);
            });
    }

private:
    const SpeedClip& kind;
    Ref<AudioController> audioController;
    Ref<ClipPlayer> player;
};

/// Marks an object for a scene; it does nothing.
class EmptyProp final : public Script {
public:
    static void Describe(ScriptType<EmptyProp>&) {}
};

}  // namespace

void RegisterClipPlayers(ScriptRegistry& registry) {
    registry.Add<AnimStateSwitcher, kThreeStates>("AnimStateSwitcherA");
    registry.Add<AnimStateSwitcher, kFourStates>("AnimStateSwitcherB");
    registry.Add<AnimStateSwitcher, kFiveStates>("AnimStateSwitcherC");
    registry.Add<RandomLoopPlayer, kRandomPhase>("RandomPhaseAnimation");
    registry.Add<RandomLoopPlayer, kRandomStart>("RandomStartAnimation");
    registry.Add<SpeedClipProp, kFastBoneClip>("BoneClipSpeedSetter");
    registry.Add<SpeedClipProp, kPropSpeedClip>("ClipSoundProp");
    registry.AddAs<EmptyProp>("EmptyPropA");
    registry.AddAs<EmptyProp>("EmptyPropB");
    registry.Add<RandomCrossFader, UnscaledAnimationDriver>();
}

}  // namespace cinder
