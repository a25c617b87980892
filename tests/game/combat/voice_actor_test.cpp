/*
 * Plays a voiced actor through its messages and checks what follows: sounds, clips, its walk, cues
 * to the stage and pooled effects. A test places an actor, sends it a message, lets time pass and
 * reads the state of the engine. A listener script on the stage object writes down the cues it
 * gets in the order they come, so a test can match a trigger with the cue it caused. The timing
 * checks look just before and just after a moment, so the waits in a test have to add up.
 */
#include "combat_test.h"
#include "game/names/stages.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"

namespace cinder {
namespace {

/// Counts the actor's cues to the stage.
class CueEar final : public Script {
public:
    static void Describe(ScriptType<CueEar>& type) {
        // Each handler captures its own copy of `cue`, so the one vector keeps the order in which
        // the different messages arrived.
        for (Message cue : {msg::ActorCueMessageC, msg::ActorCueMessageD, msg::ActorCueMessageE, msg::ActorCueMessageF,
                            msg::ActorCueMessageG})
            type.On(cue, [cue](CueEar& self) { self.heard.push_back(cue); });
    }

    std::vector<Message> heard;
};

class VoiceActorTest : public CombatTest {
protected:
    VoiceActorTest() {
        UseScripts<CueEar>();
        ear = stage->Object()->Add<CueEar>();
    }

    // The tests below use mode 1 for an actor that conjures effects and mode 0 for one that does
    // not.
    Ref<GameObject> Actor(int mode = 1) {
        return Place("{extends: HorologistActor, ScriptedVoiceActor: {mode: " + std::to_string(mode) + "}}");
    }

    /// Waits until just before `at` seconds from now, says the sound is not playing, then that it plays at `at`.
    void ExpectSoundAt(SoundId sound, float at, float& now) {
        // With `now` 0 and `at` 2.73 this waits 2.68 s, and the next wait ends at 2.75, which
        // becomes the new `now`. The sound must therefore be silent before its moment and last at
        // least 0.02 s after it.
        Wait(at - now - 0.05f);
        EXPECT_FALSE(AudioController::IsPlaying(sound)) << sound.Text() << " before " << at;
        Wait(0.07f);
        EXPECT_TRUE(AudioController::IsPlaying(sound)) << sound.Text() << " at " << at;
        now = at + 0.02f;
    }

    Ref<CueEar> ear;
};

TEST_F(VoiceActorTest, ItsLinesKeepTheirTimesAndTheIdleClipComesWithTheLastOne) {
    const Ref<GameObject> actor = Actor();
    actor->Send(msg::VoiceLinesA);
    float now = 0;
    ExpectSoundAt(sound::FigureHoldSoundC, 2.73f, now);
    ExpectSoundAt(sound::FigureHoldSoundA, 6.73f, now);

    Wait(1);
    actor->Send(msg::VoiceLinesB);
    EXPECT_TRUE(actor->FindChild(ObjectName("Model"))->Get<BoneAnimation>()->IsPlaying(clip::ActorVoiceClip));
    // The times below count from the second message, not from the first.
    now = 0;
    ExpectSoundAt(sound::ActorVoiceSound, 0.7f, now);
    // `now` is 0.72 here, so this ends at 10.8 s; the clip has to start within the 0.07 s that
    // follow.
    Wait(10.8f - now);
    EXPECT_FALSE(actor->Get<Animation>()->IsPlaying(clip::ActorIdleClip));
    Wait(0.07f);
    EXPECT_TRUE(actor->Get<Animation>()->IsPlaying(clip::ActorIdleClip));
    // Set by hand, since these two waits did not go through ExpectSoundAt: 10.8 + 0.07.
    now = 10.87f;
    ExpectSoundAt(sound::FigureHoldSoundB, 11.07f, now);
}

TEST_F(VoiceActorTest, ItWalksInToItsMarkOnlyFromShortOfIt) {
    const Ref<GameObject> parent = Make("{}");
    const Ref<GameObject> actor = Actor();
    actor->SetParent(parent, false);
    // Starting at -1 the actor walks to -0.89; starting at -0.8 it is already past that mark and
    // has to stay where it is.
    for (const auto& [from, to] : {std::pair(-1.f, -0.89f), std::pair(-0.8f, -0.8f)}) {
        actor->SetLocalPosition({from, 0, 0});
        actor->Send(msg::StartWalking);
        Wait(0.3f);
        // The bound is -0.88 for the first row and -0.73 for the second, so this catches an actor
        // that overshoots early on.
        EXPECT_LT(actor->LocalPosition().x, Max(from + 0.07f, to + 0.01f));
        Wait(1);
        EXPECT_NEAR(actor->LocalPosition().x, to, 0.004f) << from;
        // The second look shows that it stays at the mark once it has arrived.
        Wait(1);
        EXPECT_NEAR(actor->LocalPosition().x, to, 0.004f) << from;
    }
}

TEST_F(VoiceActorTest, ItsClipEventsCueTheStageShakeTheViewAndSpeak) {
    const Ref<GameObject> actor = Actor();
    const struct {
        Message trigger;
        Message cue;
        // Left empty where the cue has no sound to check.
        SoundId sound;
    } kCues[] = {{msg::TriggerTagC, msg::ActorCueMessageC, sound::ImpactSound},
                 {msg::TriggerTagD, msg::ActorCueMessageD, sound::ActorCueSoundE},
                 {msg::TriggerTagE, msg::ActorCueMessageE, {}},
                 {msg::TriggerTagF, msg::ActorCueMessageF, {}},
                 {msg::TriggerTagG, msg::ActorCueMessageG, sound::ActorCueSoundH}};
    for (const auto& each : kCues) {
        actor->Send(each.trigger);
        EXPECT_EQ(ear->heard.back(), each.cue);
        EXPECT_TRUE(!each.sound || AudioController::IsPlaying(each.sound)) << each.trigger.Text();
        Wait(1);
    }
    // The strike shakes the rig and flashes the view; the gloat shakes it and speaks.
    const Ref<Animation> rig = Require(tag::ShakeRigTag)->Get<Animation>();
    actor->Send(msg::TriggerTagB);
    EXPECT_TRUE(rig->IsPlaying(clip::CameraMove.Numbered(1, 2)));
    EXPECT_TRUE(AudioController::IsPlaying(sound::StrikeSound));
    actor->Send(msg::TriggerTagA);
    EXPECT_TRUE(rig->IsPlaying(clip::CameraMove.Numbered(5, 2)));
    // Either sound passes, as the test does not fix which of the two is spoken.
    EXPECT_TRUE(AudioController::IsPlaying(sound::CueSoundA) || AudioController::IsPlaying(sound::ActorCueSoundG));
    // The strike and the gloat send none of the cues listened for, so the count is still that of
    // the table.
    EXPECT_EQ(ear->heard.size(), std::size(kCues));
}

TEST_F(VoiceActorTest, AnActorInASceneWithNoEffectPoolStopsAsItStartsWhetherItConjuresOrNot) {
    FindPool(pool::EffectPool)->Object()->Destroy();
    Step();
    TakeErrors("");
    // One error for each mode shows that the missing pool stops the actor before its mode makes
    // any difference.
    for (const int mode : {1, 0}) {
        Actor(mode);
        EXPECT_EQ(TakeErrors("EffectPool"), 1) << mode;
    }
    engine->Errors().clear();
}

TEST_F(VoiceActorTest, OnlyAConjuringActorSpawnsAndAnEmptySlotStopsTheClearing) {
    const Ref<GameObject> actor = Actor();
    SpawnPool& effects = Pool(pool::EffectPool);
    // The counts below are taken relative to this, so effects that were already out do not matter.
    const int before = effects.Count();
    actor->Send(msg::SpawnSet);
    EXPECT_EQ(effects.Count(), before + 4);
    actor->Send(msg::DespawnSet);
    EXPECT_EQ(effects.Count(), before);

    // Pair A alone: clearing the six stops at the first empty slot, after the two of A.
    actor->Send(msg::SpawnPairA);
    Wait(0.25f);
    EXPECT_EQ(effects.Count(), before + 2);
    actor->Send(msg::DespawnPairs);
    EXPECT_EQ(effects.Count(), before);
    EXPECT_EQ(TakeErrors("DespawnPairs"), 1);

    // An actor not set up to conjure has nothing to spawn.
    const Ref<GameObject> idle = Actor(0);
    idle->Send(msg::SpawnSet);
    idle->Send(msg::SpawnPairA);
    // The same wait that let pair A come out above, so a late spawn would be seen here too.
    Wait(0.25f);
    EXPECT_EQ(effects.Count(), before);
}

}  // namespace
}  // namespace cinder
