#include "enemy_test.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/physics.h"

namespace cinder {
namespace {

class SpritePartAttackerTest : public EnemyTest {
protected:
    SpritePartAttackerTest() { UseScripts<StruckEar>(); }

    void SetUp() override {
        EnemyTest::SetUp();
        hero->Get<Collider>()->SetEnabled(false);
        left = Require(object::LeftWallMarker)->Position().x;
        GameObject::Create(object::LeftBoundMarker.Text())->SetPosition({left, kGroundY, 0});
        GameObject::Create(object::RightBoundMarker.Text())->SetPosition({left + 1, kGroundY, 0});
    }

    Ref<GameObject> Runner(float x) const {
        return Pool(pool::EffectPool).Spawn(prefab::SpritePartAttacker, {x, kGroundY + 0.045f, lane});
    }

    float left = 0, lane = -0.3f;
};

TEST_F(SpritePartAttackerTest, TramplesWhatStandsInItsWayInEveryStep) {
    const Ref<GameObject> ear = Make("{layer: 24, BoxCollider: {size: [0.05, 0.2, 0.05]}, StruckEar: {}}");
    ear->SetPosition({left + 0.5f, kGroundY + 0.05f, lane});
    // Standing still, it still strikes.
    Runner(left + 0.55f);
    Step(3);
    const StruckEar& heard = *ear->Get<StruckEar>();
    ASSERT_EQ(heard.heard.size(), 6u);
    for (std::size_t i = 0; i < heard.heard.size(); i += 2) {
        EXPECT_EQ(heard.heard[i], msg::HitSideAMessage);
        EXPECT_EQ(heard.heard[i + 1], msg::DamageMessageD);
    }
    for (int amount : heard.amounts) EXPECT_TRUE(amount == 5 || amount == 6) << amount;
}

TEST_F(SpritePartAttackerTest, LeavesPastABoundOnlyOnceItsSetUpHasArmedIt) {
    const Ref<GameObject> runner = Runner(left + 0.5f);
    runner->Send(msg::SetLook.Numbered(8, 2));
    runner->Send(msg::RunLeft);
    ASSERT_TRUE(WaitUntil([&] { return !runner->IsActive(); }, 5));
    EXPECT_LE(runner->Position().x, left - 0.3f);
    // Taken from the pool again past the bound, it does not leave before its set-up arms it, a second on.
    const Ref<GameObject> again = Runner(left - 0.5f);
    ASSERT_EQ(again, runner);
    Wait(0.9f);
    EXPECT_TRUE(again->IsActive());
    Wait(0.2f);
    EXPECT_FALSE(again->IsActive());
}

// The ticking look's steps outlast the life it ran in: only a stop brings back the plain ones.
TEST_F(SpritePartAttackerTest, ItsTickingStepsLastUntilItIsStoppedEvenIntoItsNextLife) {
    const Ref<GameObject> runner = Runner(left + 0.5f);
    runner->Send(msg::SetLook.Numbered(8, 2));
    runner->Send(msg::RunLeft);
    ASSERT_TRUE(WaitUntil([&] { return !runner->IsActive(); }, 5));
    Wait(0.5f);
    const Ref<GameObject> again = Runner(left + 0.9f);
    ASSERT_EQ(again, runner);
    const auto steps = [&](SoundId heard, SoundId other) {
        bool wrong = false;
        const bool right = WaitUntil(
            [&] {
                wrong = wrong || AudioController::IsPlaying(other);
                return AudioController::IsPlaying(heard);
            },
            0.5f);
        return right && !wrong;
    };
    again->Send(msg::SetLook.Numbered(3, 2));
    again->Send(msg::RunLeft);
    EXPECT_TRUE(steps(sound::RunnerStepSoundB, sound::RunnerStepSoundA));
    again->Send(msg::Stop);
    Wait(0.5f);
    again->Send(msg::RunLeft);
    EXPECT_TRUE(steps(sound::RunnerStepSoundA, sound::RunnerStepSoundB));
}

TEST_F(SpritePartAttackerTest, PattersAsItRunsAndOnceStoppedRunsOnInSilence) {
    const Ref<GameObject> runner = Runner(left + 0.9f);
    runner->Send(msg::RunLeftRoutine);
    runner->Send(msg::RunLeft);
    // Not made to turn first, its run is heard at once, and its feet patter as the bob dips them.
    EXPECT_TRUE(AudioController::IsPlaying(sound::RunnerLoopSound));
    EXPECT_TRUE(WaitUntil([] { return AudioController::IsPlaying(sound::RunnerStepSoundA); }, 0.5f));
    Wait(0.2f);
    const float before = runner->Position().x;
    runner->Send(msg::Stop);
    // The run dies away over 2 s, well before it would end by itself; the runner goes on.
    Wait(2.05f);
    EXPECT_FALSE(AudioController::IsPlaying(sound::RunnerLoopSound));
    EXPECT_LT(runner->Position().x, before - 0.5f);
    EXPECT_FALSE(WaitUntil([] { return AudioController::IsPlaying(sound::RunnerStepSoundA); }, 0.5f));
}

}  // namespace
}  // namespace cinder
