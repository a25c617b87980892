// Widgets that read the stage or the hero.
#include "game/hero/hero_controller.h"
#include "game/names/widgets.h"
#include "game/stage/saved_level_stats.h"
#include "game/stage/stage_state.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/animation.h"
#include "platform/engine/input.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

/// Shows how many enemies are alive (`mode` 0), have been spawned (1) or killed (2).
class CounterTexts final : public Script {
public:
    static void Describe(ScriptType<CounterTexts>& type) {
        type.Field("mode", &CounterTexts::mode);
        // Update reads the stage without checking it, so it has to be found here first.
        type.On(msg::Start, [](CounterTexts& self) { self.stage = StageState::Find(); });
        type.On(msg::Update, &CounterTexts::Update);
    }

private:
    void Update() {
        const EnemyGroup& group = stage->groupA;
        const int counts[] = {group.aliveCount, group.spawnedCount, group.killedCount};
        // A mode outside 0 to 2 leaves the text alone, and so does an unchanged count. As `shown`
        // starts at 0, the text keeps its first content until the count leaves 0.
        if (mode < 0 || mode >= std::ssize(counts) || counts[mode] == shown) return;
        shown = counts[mode];
        Get<TextMesh>()->SetText(Concat(shown));
    }

    Ref<StageState> stage;
    int mode = 0, shown = 0;
};

/// A pooled veil that lasts as long as the hero's spin does at its upgrade level.
class ColorFader final : public Script {
public:
    static void Describe(ScriptType<ColorFader>& type) {
        type.On(msg::Update, &ColorFader::Update);
        type.On(msg::SpawnedMessage, &ColorFader::LifeRoutine);
        type.On(msg::DespawnedMessage, [](ColorFader& self) {
            // The pool uses the veil again. With the flag still set, the next spawn would start at
            // alpha 0, count as faded out and be despawned in its first update.
            self.fadingOut = false;
            self.hero = nullptr;
        });
        type.On(msg::ForgetHero, [](ColorFader& self) { self.hero = nullptr; });
    }

private:
    // Indexed by `chainLevel`; levels 2 and 3 last equally long, and a level outside the table
    // takes the first entry.
    static constexpr float kLifetimes[] = {0.8f, 1.2f, 1.6f, 1.6f};
    static constexpr float kHeldAlpha = 0.5f, kFadeInRate = 3.5f, kFadeOutRate = 1;

    // Runs at each spawn and covers only the time until the fade-out starts. At level 1 that is
    // 1.2 seconds, after which Update needs about half a second more to take the alpha from 0.5 to
    // 0.
    Routine LifeRoutine() {
        if (!hero) hero = Require(tag::PlayerTag)->Get<HeroController>();
        const int level = hero->chainLevel;
        Get<Renderer>()->color.a = 0;
        co_yield Seconds{kLifetimes[level >= 0 && level < std::ssize(kLifetimes) ? level : 0]};
        fadingOut = true;
    }
    // The two rates make the veil appear in about 0.14 seconds and leave in about 0.5. Reaching 0
    // is what hands it back to the pool, so nothing else has to end it.
    void Update() {
        float& alpha = Get<Renderer>()->color.a;
        if (!fadingOut) {
            if (alpha < kHeldAlpha) alpha += kFadeInRate * Time::Delta();
        } else if ((alpha -= kFadeOutRate * Time::Delta()) <= 0) {
            Pool(pool::StagePool).Despawn(*this);
        }
    }

    bool fadingOut = false;
    /// Found once and kept over spawns until the veil is despawned or told to forget it.
    Ref<HeroController> hero;
};

/// A banner that plays its three clips and hides again, with a companion that flashes up and fades.
class AnimatedWidget final : public Script {
public:
    using Self = AnimatedWidget;

    static void Describe(ScriptType<Self>& type) {
        type.Field("companion", &Self::companion);
        type.Field("panel", &Self::panel);
        type.On(msg::Awake, [](Self& self) { self.stage = StageState::Find(); });
        type.On(msg::Start, &Self::Start);
        type.On(msg::Update, &Self::Update);
        type.On(msg::WidgetShowRoutine, &Self::ShowRoutine);
        type.On(msg::RestartShow, &Self::RestartShow);
        type.On(msg::ShowCompanion, &Self::ShowCompanion);
        type.On(msg::FadeWidgetIn, &Self::FadeIn);
        // Clearing the flag is enough, as Update then lowers the alpha by itself.
        type.On(msg::FadeWidgetOut, [](Self& self) { self.fadingIn = false; });
    }

private:
    static constexpr float kTabletScale = 0.72f, kClipSpeed = 1.4f, kLastClipSpeed = 1.6f, kShowSeconds = 3.39f;
    static constexpr float kCompanionFadeRate = 2, kFadeInRate = 4, kFadeOutRate = 13;
    static constexpr Vector3 kTabletPosition{42, -9, 0};

    void Start() {
        if (stage->deviceClass == DeviceClass::Tablet) {
            panel->SetLocalScale(kOne * kTabletScale);
            panel->SetLocalPosition(kTabletPosition);
        }
        Get<Animation>()->State(clip::WidgetClip).speed = kClipSpeed;
        companion->Get<Animation>()->State(clip::CompanionClip).speed = kClipSpeed;
    }
    // Both fades run here, while the routines and messages only set their starting points. The
    // companion goes from 1 to 0 in half a second; the banner takes 0.25 seconds to come in and
    // under 0.1 to go out. `fadingIn` starts false, so a banner shown without FadeWidgetIn fades
    // away.
    void Update() {
        if (Input::GetKeyDown(key::ReplayKey)) RestartShow();
        if (companion->IsEnabled()) companion->color.a -= kCompanionFadeRate * Time::Delta();
        const Ref<Renderer> own = Get<Renderer>();
        if (!own->IsEnabled()) return;
        if (fadingIn && own->color.a < 1) own->color.a += kFadeInRate * Time::Delta();
        if (!fadingIn && own->color.a > 0) own->color.a -= kFadeOutRate * Time::Delta();
    }
    // Restarts by message, so ShowRoutine must stay registered under this one in Describe.
    void RestartShow() { RestartRoutine(msg::WidgetShowRoutine); }
    Routine ShowRoutine() {
        Get<Renderer>()->SetEnabled(true);
        Get<Animation>()->Play(clip::WidgetClip);
        // Start sets the speed of the first clip only, so each queued clip is given its own here.
        Get<Animation>()->PlayQueued(clip::WidgetQueueClipA).speed = kClipSpeed;
        Get<Animation>()->PlayQueued(clip::WidgetQueueClipB).speed = kLastClipSpeed;
        // A fixed wait, not tied to the clips: a change to their lengths or speeds needs a new
        // value here, or the banner hides too early or too late.
        co_yield Seconds{kShowSeconds};
        Get<Renderer>()->SetEnabled(false);
        companion->SetEnabled(false);
    }
    void ShowCompanion() {
        companion->SetEnabled(true);
        AudioController::Play(sound::CompanionSoundA);
        companion->Get<Animation>()->Play(clip::CompanionClip);
        // Update has taken the alpha down since the last flash, so it must go back to 1 for the
        // companion to be seen again.
        companion->color.a = 1;
        AudioController::Play(sound::CompanionSoundB);
    }
    // Sets up the fade but does not enable the renderer, and Update leaves the banner's alpha
    // alone until ShowRoutine has done that.
    void FadeIn() {
        Get<Renderer>()->color.a = 0;
        fadingIn = true;
    }

    Ref<Renderer> companion;
    Ref<GameObject> panel;
    Ref<StageState> stage;
    bool fadingIn = false;
};

/// Notes its character's hit points when told to, as fields that tracks and other scripts can read.
class ComponentHolder final : public Script {
public:
    static void Describe(ScriptType<ComponentHolder>& type) {
        type.Field("statValue", &ComponentHolder::statValue);
        type.Field("statMax", &ComponentHolder::statMax);
        // Both fields take the same reading, and later damage or healing shows in neither until
        // the next CaptureStat.
        type.On(msg::CaptureStat,
                [](ComponentHolder& self) { self.statValue = self.statMax = self.Get<Character>()->HitPoints(); });
    }

private:
    int statValue = 0, statMax = 0;
};

}  // namespace

void RegisterStageReadouts(ScriptRegistry& registry) {
    registry.Add<CounterTexts, ColorFader, AnimatedWidget, ComponentHolder>();
}

}  // namespace cinder
