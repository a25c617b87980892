#include "combat_test.h"
#include "game/names/relays.h"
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
    still->SetName(object::StillFigure);
    Step();
    EXPECT_FALSE(still->FindChild(ObjectName("Model"))->Get<BoneAnimation>()->IsPlaying(clip::CommonClip));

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
    Wait(5.85f);
    EXPECT_TRUE(AudioController::IsPlaying(sound::RelaySound7));
    Wait(2.95f);
    EXPECT_TRUE(AudioController::IsPlaying(sound::RelaySound8));
}

}  // namespace
}  // namespace cinder
