/*
 * Drives relay prefabs by message and checks the bone clips, sounds, scales and particle emission
 * that follow. Each test builds its prefab through the CombatTest helpers, finds the BoneAnimation
 * or facing child it needs, and reads the result straight after Send, so an answer is expected
 * within the call. Delayed sounds are the exception: there the lengths of the waits bracket the
 * moment a sound starts, so changing one wait shifts every later check.
 */
#include "combat_test.h"
#include "game/names/combat.h"
#include "game/names/relays.h"
#include "game/names/stages.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/sprites/particle_system.h"

namespace cinder {
namespace {

using BoneAnimRelayTest = CombatTest;

TEST_F(BoneAnimRelayTest, APuppetIdlesUnlessItStandsStillAndTurnsAndPlaysWhatItIsTold) {
    const Ref<GameObject> puppet = Place("PuppetRelay");
    const Ref<BoneAnimation> bones = puppet->FindChild(ObjectName("Model"))->Get<BoneAnimation>();
    EXPECT_TRUE(bones->IsPlaying(clip::CommonClip));
    const Ref<GameObject> still = Make("{extends: PuppetRelay}");
    // The figure comes from Make because Place runs a step at once, and this name has to be set
    // before the first step.
    still->SetName(object::StillFigure);
    Step();
    EXPECT_FALSE(still->FindChild(ObjectName("Model"))->Get<BoneAnimation>()->IsPlaying(clip::CommonClip));

    // The odd width of 0.4 tells setting from negating: a relay that only changed the sign would
    // give -0.4, not -1.
    puppet->SetLocalScale({0.4f, 2, 3});
    puppet->Send(msg::FaceLeft);
    EXPECT_EQ(puppet->LocalScale(), (Vector3{-1, 2, 3}));
    puppet->Send(msg::FaceRight);
    EXPECT_EQ(puppet->LocalScale(), (Vector3{1, 2, 3}));

    puppet->Send(msg::PlayClip2);
    EXPECT_TRUE(bones->IsPlaying(clip::WalkerClipC));
    puppet->Send(msg::StopClip2);
    EXPECT_FALSE(bones->IsPlaying(clip::WalkerClipC));
    puppet->Send(msg::PlayClip10);
    EXPECT_TRUE(bones->IsPlaying(ClipName::From(msg::SceneExitMessage.Text())));

    const Ref<ParticleSystem> confetti = puppet->FindChild(ObjectName("Confetti"))->Get<ParticleSystem>();
    puppet->Send(msg::EmitOn);
    EXPECT_TRUE(confetti->emitting);
    puppet->Send(msg::EmitOff);
    EXPECT_FALSE(confetti->emitting);
}

TEST_F(BoneAnimRelayTest, AHeraldSoundsAsItMovesAndItsLateSoundsComeEvenIfStopped) {
    const Ref<GameObject> herald = Place("HeraldRelay");
    const struct {
        Message play;
        SoundId sound;
    } heard[] = {{msg::PlayClip0, sound::RelaySound1},
                 {msg::PlayClip1, sound::RelaySound2},
                 {msg::PlayClip2, sound::RelaySound3},
                 {msg::PlayClip3, sound::RelaySound4},
                 {msg::PlayClip5, sound::RelaySound5}};
    for (const auto& each : heard) {
        herald->Send(each.play);
        EXPECT_TRUE(AudioController::IsPlaying(each.sound)) << each.play.Text();
    }
    for (Message silent : {msg::PlayClip4, msg::PlayClip6, msg::PlayClip7, msg::PlayClip8}) herald->Send(silent);

    herald->Send(msg::PlayClip9);
    // The order is stopped at 0.5 s, the sound is still absent at 1.3 s and plays at 1.45 s, so
    // stopping the clip does not cancel it.
    Wait(0.5f);
    herald->Send(msg::StopClip9);
    Wait(0.8f);
    EXPECT_FALSE(AudioController::IsPlaying(sound::RelaySound6));
    Wait(0.15f);
    EXPECT_TRUE(AudioController::IsPlaying(sound::RelaySound6));

    // Sent twice, both whistles and both crashes follow.
    herald->Send(msg::PlayClip10);
    Wait(2);
    herald->Send(msg::PlayClip10);
    // These checks fall 5.85 s and 8.8 s after the second order, which is 7.85 s and 10.8 s after
    // the first.
    Wait(5.85f);
    EXPECT_TRUE(AudioController::IsPlaying(sound::RelaySound7));
    Wait(2.95f);
    EXPECT_TRUE(AudioController::IsPlaying(sound::RelaySound8));
}

TEST_F(BoneAnimRelayTest, ACraneDropsWhatItDoesForEachOrderAndKeepsTheCrossingPaceItWasGiven) {
    const Ref<GameObject> crane = Place("KilnCraneA");
    const Ref<BoneAnimation> bones = crane->FindChild(ObjectName("Model"))->Get<BoneAnimation>();
    crane->Send(msg::PlayFastClip);
    EXPECT_EQ(bones->State(clip::CrosserClipA).speed, 1) << "before any pace is set, the clip's own";
    EXPECT_TRUE(AudioController::IsPlaying(sound::RelayFastSound));
    EXPECT_FALSE(bones->IsPlaying(clip::IdleClip));

    // The pace is given once, before the loop. Reading 1.5 after all three orders shows that none
    // of them puts it back.
    crane->Send(msg::SetFastClipSpeed);
    const struct {
        Message order;
        ClipName plays;
        SoundId sound;
    } orders[] = {{msg::PlayClipA, clip::RelayClipA, sound::CountdownSoundB},
                  {msg::PlayClipB, clip::RelayClipB, {}},
                  {msg::PlayFastClip, clip::CrosserClipA, sound::RelayFastSound}};
    for (const auto& row : orders) {
        Wait(2);                              // until the last order's sound has died away
        bones->Play(clip::FigureActionClip);  // on a layer of its own
        crane->Send(row.order);
        for (ClipName other : {clip::RelayClipA, clip::RelayClipB, clip::CrosserClipA, clip::FigureActionClip})
            EXPECT_EQ(bones->IsPlaying(other), other == row.plays) << row.order.Text() << " " << other.Text();
        // A row without a sound checks that CountdownSoundB is silent. The first row plays that
        // very sound, so the two-second wait must come before the second.
        const SoundId heard = row.sound ? row.sound : sound::CountdownSoundB;
        EXPECT_EQ(AudioController::IsPlaying(heard), bool(row.sound)) << row.order.Text();
    }
    EXPECT_EQ(bones->State(clip::CrosserClipA).speed, 1.5f);
}

TEST_F(BoneAnimRelayTest, ARelaysFlipsSetTheirOwnScaleWhateverTheScaleWas) {
    const struct {
        const char* prefab;
        const char* facing;
        float scale;
    } cranes[] = {{"KilnCraneA", "", 1}, {"KilnCraneB", "Model", 0.000992f}};
    for (const auto& row : cranes) {
        // An empty facing name means the crane's root is flipped. KilnCraneB flips its Model child
        // instead, whose own width is 0.000992, so the sign changes around that figure.
        const Ref<GameObject> crane = Place(row.prefab);
        const Ref<GameObject> facing = *row.facing ? crane->FindChild(ObjectName::From(row.facing)) : crane;
        facing->SetLocalScale({0.4f, 2, 3});
        crane->Send(msg::FaceLeft);
        EXPECT_EQ(facing->LocalScale(), (Vector3{-row.scale, 2, 3})) << row.prefab;
        crane->Send(msg::FaceRight);
        EXPECT_EQ(facing->LocalScale(), (Vector3{row.scale, 2, 3})) << row.prefab;
    }
}

TEST_F(BoneAnimRelayTest, TheSecondCraneLayersItsMovesAndSoundsItsDropABeatLate) {
    const Ref<GameObject> crane = Place("KilnCraneB");
    const Ref<BoneAnimation> bones = crane->FindChild(ObjectName("Model"))->Get<BoneAnimation>();
    // Starting from 0.5 makes sure the 2 read below was written by the order and was not there
    // already.
    bones->State(clip::CrosserClipA).speed = 0.5f;
    crane->Send(msg::PlayFastClip);
    EXPECT_EQ(bones->State(clip::CrosserClipA).speed, 2) << "set at every crossing";
    EXPECT_TRUE(AudioController::IsPlaying(sound::RelayFastSound));

    crane->Send(msg::StartTimedClip);
    EXPECT_TRUE(bones->IsPlaying(clip::FigureActionClip));
    crane->Send(msg::PlayFastClip);
    EXPECT_TRUE(bones->IsPlaying(clip::FigureActionClip)) << "nothing is stopped first";
    EXPECT_TRUE(bones->IsPlaying(clip::CrosserClipA));
    // The sound starts between 0.15 s and 0.2 s after StartTimedClip, and the crossing ordered in
    // between does not hold it back.
    Wait(0.15f);
    EXPECT_FALSE(AudioController::IsPlaying(sound::CountdownSoundC));
    Wait(0.05f);
    EXPECT_TRUE(AudioController::IsPlaying(sound::CountdownSoundC));

    // Switched off within the beat, it never sounds.
    Wait(2);
    crane->Send(msg::StartTimedClip);
    Wait(0.1f);
    // The crane goes off at 0.1 s, inside the beat. The next wait reaches 0.3 s, well past the 0.2
    // s by which it sounded before.
    crane->SetActive(false);
    Wait(0.2f);
    EXPECT_FALSE(AudioController::IsPlaying(sound::CountdownSoundC));
}

}  // namespace
}  // namespace cinder
