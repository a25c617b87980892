/*
 * Spawns widget prefabs in a battle arena and plays a short script on each, comparing what is then
 * seen with an expected string. A script is a list of Beat rows: a cue acts on one named part,
 * some game time passes, and a probe turns the state of another part into text. Cues and probes
 * share plain signatures, so a table row can combine them freely. Play loads the arena, spawns the
 * prefab and runs the beats in order on that one instance, so a later beat starts from what the
 * earlier ones left behind. A last test reads a holder script's copy of the hero's hit points.
 */
#include <cmath>

#include "game/hero/hero_controller.h"
#include "game/names/combat.h"
#include "game/names/hud.h"
#include "game/names/widgets.h"
#include "game/stage/stage_state.h"
#include "game/widgets/localized_text.h"
#include "kits/save/save_api.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/clip_player.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/sprite.h"
#include "platform/sprites/text_mesh.h"
#include "support/game_test.h"

namespace cinder {
namespace {

using Part = Ref<GameObject>;
using Cue = std::function<void(Part)>;
using Probe = std::function<std::string(Part)>;

// Rounds to one decimal, with halves going away from zero, so 0.25 gives 0.3. Adding 0.f turns a
// negative zero into a plain one: -0.04 rounds to -0, which would otherwise keep its sign.
std::string Tenths(float value) { return Concat(std::round(value * 10) / 10 + 0.f); }
std::string YesNo(bool value) { return value ? "yes" : "no"; }

std::string Alpha(Part part) { return Tenths(part->Get<Renderer>()->color.a); }
std::string Red(Part part) { return Tenths(part->Get<Renderer>()->color.r); }
// Needs both the object active and its renderer enabled. Opacity plays no part, so a fully
// transparent part still counts as shown.
std::string Shown(Part part) { return YesNo(part->IsActive() && part->Get<Renderer>()->IsEnabled()); }
std::string Art(Part part) { return std::string(part->Get<Sprite>()->GetSprite().Text()); }
std::string Text(Part part) { return part->Get<TextMesh>()->Text(); }
// Measured from the parent, as are the scales and the roll below, so moving the whole prefab
// leaves a child's reading alone.
std::string X(Part part) { return Tenths(part->LocalPosition().x); }
std::string Width(Part part) { return Tenths(part->LocalScale().x); }
std::string Height(Part part) { return Tenths(part->LocalScale().y); }
// Rounds to whole degrees, since an angle reached by turning rarely lands on an exact number.
std::string Roll(Part part) { return Concat(std::lround(part->LocalEulerAngles().z)); }
std::string Playing(Part part) { return YesNo(part->Get<ClipPlayer>()->IsPlaying()); }
// Asks about the sound and ignores the part it is handed, so a beat using it can leave the watched
// name empty.
Probe Sounding(SoundId sound) {
    return [sound](Part) { return YesNo(AudioController::IsPlaying(sound)); };
}

// Message and value are captured by copy, because the cue runs long after this call has returned.
// A Send that returns false is reported with the message's text, and the remaining beats still
// run.
Cue Send(Message message, Value value = {}) {
    return [message, value](Part part) { EXPECT_TRUE(part->Send(message, value)) << message.Text(); };
}

/// Notes what the widgets send on.
class Listener final : public Script {
public:
    // Both messages feed the same counter, so a test reads the total and cannot tell which of the
    // two arrived.
    static void Describe(ScriptType<Listener>& type) {
        for (Message message : {msg::Trigger, msg::PulseDismissMessage})
            type.On(message, [](Listener& self) { ++self.heard; });
    }
    int heard = 0;
};
std::string Heard(Part part) { return Concat(part->Get<Listener>()->heard); }

/// One thing done to a part of a prefab, and what is then seen of another.
struct Beat {
    // Name of a descendant to act on; the empty string stands for the prefab's root.
    const char* cued;
    // May be empty, written {} in the tables, for a beat that just waits or looks.
    Cue cue;
    // Game time between cue and probe. Zero takes no step at all, so the probe sees what the cue
    // did at once.
    float seconds;
    // Follows the same naming rule as cued, and is looked up after the time has passed.
    const char* watched;
    Probe probe;
    // Compared as text, so it must be spelled the way the probe prints it: "0.7", not "0.70".
    const char* expected;
};

class WidgetPrefabsTest : public GameTest {
protected:
    // Done in the constructor, ahead of any test body, because the listen cue adds a Listener to
    // spawned parts.
    WidgetPrefabsTest() { UseScripts<Listener>(); }

    // Looked up at each call rather than kept: Play loads the arena anew for each prefab, and a
    // reference from the arena before would not name the present hero.
    static Ref<HeroController> Hero() { return FindWithTag<HeroController>(tag::PlayerTag); }
    Cue Hit(Key key) {
        return [this, key](Part) { Press(key); };
    }

    /// Spawns the prefab in a fresh arena: on the HUD's middle, or else above the hero.
    void Play(const char* prefab, const std::vector<Beat>& beats) {
        Load("Arena");
        Wait(0.5f);
        // One prefab is spawned from the stage's pool; the others come from the effect pool.
        const bool ofTheStage = std::string_view(prefab) == "SpinVeil";
        const Part root = Pool(ofTheStage ? pool::StagePool : pool::EffectPool).Spawn(PrefabName::From(prefab), {});
        // A prefab off the HUD starts at the hero's own x, 0.3 above. Rows that depend on
        // distance, such as ForegroundLamp, rely on this and then move the hero or themselves
        // away.
        root->SetPosition(root->Layer() == layer::kHud ? Vector3{0, 3, -1} : Hero()->Position() + kUp * 0.3f);
        const auto part = [&](const char* name) { return *name ? root->FindDescendant(ObjectName::From(name)) : root; };
        // One step passes before the first beat, so a beat without cue or seconds sees the prefab
        // after its first update.
        Step();
        for (const Beat& beat : beats) {
            if (beat.cue) beat.cue(part(beat.cued));
            // Rounded rather than cut off: the division can land a hair below a whole number, and
            // a plain cast would then lose a step.
            if (beat.seconds > 0) Step(static_cast<int>(std::lround(beat.seconds / kStepSeconds)));
            // The beat is held by reference, so its address less the start of the vector gives its
            // place, counted from one. A failed beat does not stop the ones after it.
            EXPECT_EQ(beat.probe(part(beat.watched)), beat.expected) << prefab << ", beat " << &beat - beats.data() + 1;
        }
    }
};

// The order of beats carries meaning. ContinuePrompt is tapped before it is asked to show and
// nothing is heard; after ShowPrompt, two taps hide the arrow and leave the count at 1, not 2 or
// 3.
TEST_F(WidgetPrefabsTest, EachDoesItsJobInABattle) {
    // Saved before the first arena loads; HeroLevelText is expected to show this 2.
    SaveApi::Save(save::heroLevel, 2);
    Preferences::SetInt(save::textureChoicePref.Text(), 2);
    const Cue tap = [this](Part part) { Tap(part); };
    // Holding and lifting use the same finger number, so a lift ends the touch that an earlier
    // beat began. The pixel is worked out when the cue runs, wherever the part is by then.
    const Cue hold = [this](Part part) { Feed().TouchDown(1, PixelOf(part)); };
    const Cue lift = [this](Part part) { Feed().TouchUp(1, PixelOf(part)); };
    const Cue listen = [](Part part) { part->Add<Listener>(); };
    const Cue stepAside = [](Part) { Hero()->Object()->SetX(Hero()->Position().x + 0.5f); };
    const Cue moveLeftOfHero = [](Part part) { part->SetPosition(Hero()->Position() + kLeft * 0.3f); };
    const Cue kill = [](Part) { StageState::Find()->CountKill(); };
    // Time is stopped before the message goes out, so the part handles ResetLook in a paused game.
    // The row that uses this resumes in its last beat.
    const Cue pause = [](Part part) {
        Time::SetScale(0);
        part->Send(msg::ResetLook);
    };
    const Cue resume = [](Part) { Time::SetScale(1); };
    const Probe attacking = [](Part) { return YesNo(Hero()->anyClipFlag); };
    // Moves time on by itself, 180 steps, so the beat needs no seconds of its own. The limits
    // start reversed, low at 1 and high at 0, so that the first opacity between them replaces
    // both.
    const Probe flickering = [this](Part part) {
        float low = 1, high = 0;
        for (int i = 0; i < 180; ++i, Step()) {
            low = Min(low, part->Get<Renderer>()->color.a);
            high = Max(high, part->Get<Renderer>()->color.a);
        }
        return Tenths(low) + " to " + Tenths(high);
    };
    // Reads the current scene and leaves the part alone. With an empty watched name, Play hands
    // over the root without searching it, which matters once the scene has changed.
    const Probe scene = [](Part) { return std::string(Scenes::Current().Text()); };
    // Must outlive the table below, whose beats keep just the pointer from c_str(). Number 61
    // shows entry 60, and number 62, beyond the table, leaves that saying in place.
    const std::string lastSaying = GlobalSettings::Text("sayings", 60);

    // clang-format off
    const std::pair<const char*, std::vector<Beat>> widgets[] = {
        {"EnergySkillButton", {{"Face", hold, 0.1f, "Face", Width, "0.9"}, {"Face", lift, 0.1f, "Face", Width, "1"}}},
        {"AttackPad", {{"", {}, 0, "", attacking, "no"}, {"", hold, 0.1f, "", attacking, "yes"},
                       {"", {}, 0, "", Art, "RoundButton"}, {"", lift, 0.1f, "", Art, "AttackButtonArt"}}},
        {"TriplePad", {{"Left", tap, 0, "Glow", Shown, "yes"}, {"Right", tap, 0, "Glow", Shown, "no"}}},
        {"LampSwitch", {{"Light", tap, 0.5f, "Glow", Alpha, "0.7"}}},
        {"ContinuePrompt", {{"", listen, 0, "Arrow", Shown, "no"}, {"", tap, 0, "", Heard, "0"},
                            {"", Send(msg::ShowPrompt), 0.5f, "Arrow", Alpha, "0.6"}, {"", tap, 0, "Arrow", Shown, "no"},
                            {"", tap, 0, "", Heard, "1"}}},
        {"SwitchKeyIcon", {{"", {}, 0, "Icon", Playing, "no"}, {"", Hit(key::SwitchKey), 0, "Icon", Playing, "yes"}}},

        {"KillCountText", {{"", kill, 0.1f, "", Text, "1"}}},
        {"HeroLevelText", {{"", {}, 0, "", Text, "2"}}},
        {"StepRateText", {{"", {}, 0.9f, "", Text, "0"}, {"", {}, 1.2f, "", Text, "60"}}},
        {"YesLabel", {{"", {}, 0, "", Text, "Yes"}}},
        {"SayingLabel", {{"", Send(msg::ShowText, 61), 0, "", Text, lastSaying.c_str()},
                         {"", Send(msg::ShowText, 62), 0, "", Text, lastSaying.c_str()}}},
        {"FittedLabel", {{"", {}, 0, "Text", Width, "1.2"}}},
        {"BonusCounter", {{"Number", Send(msg::SetValue, 25), 0, "Number", Text, "25"},
                          {"Number", Send(msg::Pulse), 0, "Number", Width, "4.6"},
                          {"Number", Send(msg::ShowBadge), 1.15f, "Badge", Alpha, "0.5"},
                          {"Number", Send(msg::Pulse), 0, "Badge", Shown, "no"}}},
        {"CountdownClock", {{"", {}, 0, "Seconds", Text, "30"}, {"", Send(msg::StartCountdown), 0.1f, "Seconds", Text, "29"},
                            {"", Send(msg::HidePanel), 0, "Seconds", Shown, "no"}}},
        {"HintPrefab", {{"", Send(msg::SpawnParamMessage, 999), 0.1f, "Words", Text, ""}}},

        {"PickedEmblem", {{"", {}, 0, "", Art, "SpiritEmblem"}}},
        {"ScreenWideRibbon", {{"", {}, 0, "", Width, "2.1"}}},
        {"BurningEmblem", {{"", Send(msg::PlayClip), 0.5f, "", Art, "Fireball4"}}},
        {"StyleCarousel", {{"Emblem", Send(msg::ShowSpriteC), 0, "Emblem", Art, "SpiritEmblem"},
                           {"Emblem", Send(msg::RevealPair), 0.4f, "Left", X, "-50"}, {"", {}, 0, "Right", Shown, "yes"},
                           {"Emblem", Send(msg::ShowSpriteA), 0, "Right", Shown, "no"},
                           {"Emblem", Send(msg::PlayThirdClip), 0, "Crown", Playing, "yes"},
                           {"Emblem", Send(msg::RestartOwnClip), 0, "Emblem", Playing, "yes"}}},
        {"SlidingDrawer", {{"", {}, 0, "Handle", Playing, "yes"}, {"Drawer", Send(msg::PlayToggleA), 0.35f, "Drawer", X, "80"},
                           {"", {}, 0, "Handle", Playing, "no"}, {"Drawer", Send(msg::PlayToggleB), 0.35f, "Drawer", X, "0"}}},
        {"StarReveal", {{"", Send(msg::ShowAllRenderers), 0, "Right", Shown, "yes"},
                        {"", Send(msg::FlasherRevealRoutine), 2.4f, "", Sounding(sound::FlasherCueA), "no"},
                        {"", {}, 0.15f, "", Sounding(sound::FlasherCueA), "yes"}}},
        {"CollapsingMark", {{"", Hit(key::Digit1Key), 0, "Mark", Height, "0.1"}, {"", {}, 0.6f, "Mark", Height, "0"},
                            {"", {}, 0, "Mark", Width, "0.1"}}},
        {"DrivenFlash", {{"", Send(msg::RestartDriverClip), 0.3f, "", Alpha, "0.6"}}},
        {"CoolingEmblem", {{"", {}, 0.6f, "", Red, "1"}, {"", Send(msg::StartColorTween), 0.6f, "", Red, "0.4"}}},
        {"BlushingWick", {{"", Hit(key::EffectKey), 0, "", Red, "1"}, {"", {}, 0.6f, "", Red, "0.5"}}},
        {"CrownBanner", {{"", Hit(key::ReplayKey), 0.6f, "Rays", Shown, "yes"}, {"", {}, 2, "Crown", Alpha, "1"},
                         {"Crown", Send(msg::RestartShow), 3.3f, "Crown", Shown, "yes"}, {"", {}, 0.15f, "Crown", Shown, "no"}}},

        {"LampRow", {{"", Send(msg::Relay), 0, "Left", Shown, "yes"}, {"", {}, 0, "Right", Shown, "yes"}}},
        {"AlarmBell", {{"Linked", listen, 0, "", Playing, "no"}, {"", Send(msg::FireLinked), 0, "Linked", Heard, "1"},
                       {"", {}, 0, "", Playing, "yes"}}},

        {"ForegroundLamp", {{"", {}, 1, "", Alpha, "0"}, {"", stepAside, 0.5f, "", Alpha, "1"},
                            {"", [](Part part) { part->SetX(Hero()->Position().x); }, 0.5f, "", Alpha, "0.3"}}},
        {"FlickeringLamp", {{"", {}, 0, "Light", Shown, "yes"}, {"", {}, 0, "Light", flickering, "0.3 to 0.7"}}},
        {"FestivalLights", {{"", {}, 0.3f, "Core", Alpha, "0.4"}, {"", {}, 0.25f, "Core", Alpha, "0.3"}}},
        {"WatchingArrow", {{"", moveLeftOfHero, 2, "Pivot", Roll, "190"}}},
        {"SpinVeil", {{"", Send(msg::ForgetHero), 0.7f, "", Alpha, "0.5"}, {"", {}, 0.3f, "", Alpha, "0.3"}, {"", {}, 0.4f, "", Shown, "no"}}},
        {"SwellingGlow", {{"", {}, 0, "", Sounding(sound::WidgetAppearSound), "yes"}, {"", pause, 0.1f, "", Shown, "no"},
                          {"", resume, 0.8f, "", Shown, "no"}}},
        {"DriftingPetal", {{"", {}, 1.4f, "Petal", Shown, "yes"}, {"", {}, 1.2f, "Petal", Shown, "no"}}},
        {"VariedFlash", {{"", {}, 0, "", Width, "0.1"}}},
        {"DriftingWisp", {{"", [](Part part) { part->SetX(0); }, 1, "", X, "-0.2"}}},
        {"WaitingScreen", {{"", {}, 0.4f, "Wick", Playing, "yes"}, {"", {}, 0.3f, "", scene, "TitleScene"}}},
    };
    // clang-format on
    for (const auto& [prefab, beats] : widgets) Play(prefab, beats);
}

TEST_F(WidgetPrefabsTest, AHolderNotesItsCharactersHitPoints) {
    Load("Arena");
    const Ref<Script> holder = Hero()->Object()->AddByClassName("ComponentHolder");
    // Gives the added script a step to start before it is asked for the figure.
    Step();
    holder->Receive(msg::CaptureStat);
    // Without this, two zeros would satisfy the comparison that follows.
    EXPECT_GT(Hero()->HitPoints(), 0);
    EXPECT_EQ(holder->GetField("statMax").As<int>(), Hero()->HitPoints());
}

}  // namespace
}  // namespace cinder
