/*
 * Checks props, selectors and looping clips that run on ClipPlayer or Animation. A prefab is
 * spawned, placed or made inactive first, then told to play, and its clip state is read for speed,
 * time and whether it runs. Whether a step has passed before the message matters, since the
 * authored speed gives way to the prop's own only once it has started. Other tests count random
 * draws, change the time scale or remove a part and count the errors.
 */
#include "combat_test.h"
#include "game/names/battle.h"
#include "game/names/effects.h"
#include "game/names/stage_props.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/animation.h"
#include "platform/engine/clip_player.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

using ClipPropsTest = CombatTest;

TEST_F(ClipPropsTest, ABurstOfCogsPlaysOnEverySpawnAndLeavesAfterItsSecond) {
    for (int life = 0; life < 2; ++life) {
        const Ref<GameObject> burst = Pool(pool::StagePool).Spawn(PrefabName("GearBurstPrefab"), spot);
        EXPECT_TRUE(burst->Get<ClipPlayer>()->IsPlaying(clip::EffectBoneClip));
        // The two waits bracket the second: still there at 0.97 s, gone at 1.01 s.
        Wait(0.97f);
        EXPECT_TRUE(burst->IsActive());
        Wait(0.04f);
        EXPECT_FALSE(burst->IsActive());
    }
    // Its run answers by name too, and still leaves after its second.
    const Ref<GameObject> burst = Pool(pool::StagePool).Spawn(PrefabName("GearBurstPrefab"), spot);
    // The clip already runs from the spawn, so it is stopped first; otherwise the check could not
    // tell whether PlayRoutine did anything.
    burst->Get<ClipPlayer>()->StopAll();
    burst->Send(msg::PlayRoutine);
    EXPECT_TRUE(burst->Get<ClipPlayer>()->IsPlaying(clip::EffectBoneClip));
    Wait(1.01f);
    EXPECT_FALSE(burst->IsActive());
}

TEST_F(ClipPropsTest, PropsPlayTheirClipAtTheirOwnSpeedAndOnlyTheBellStartsOverAndRings) {
    struct {
        const char* prefab;
        ClipName clip;
        float speed;
        bool restarts, rings;
    } const cases[] = {{"WeatherVane", clip::FastBoneClip, 9.090909f, false, false},
                       {"ChimeBell", clip::PropSpeedClip, 4, true, true}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.prefab);
        // Asked before its start, it plays at the authored speed.
        const Ref<GameObject> early = Make(std::string("{extends: ") + each.prefab + "}");
        // Make runs no step, so this message arrives before the prop has set its speed, and the
        // state still reads 1.
        early->Send(msg::PlayClip);
        const Ref<ClipPlayer> earlyPlayer = early->Get<ClipPlayer>();
        EXPECT_TRUE(earlyPlayer->IsPlaying(each.clip));
        EXPECT_EQ(earlyPlayer->State(each.clip).speed, 1);
        early->Destroy();

        const Ref<GameObject> prop = Place(each.prefab);
        const Ref<ClipPlayer> player = prop->Get<ClipPlayer>();
        EXPECT_FALSE(player->IsPlaying(each.clip));
        EXPECT_FLOAT_EQ(player->State(each.clip).speed, each.speed);
        prop->Send(msg::PlayClip);
        Wait(0.1f);
        const float before = player->State(each.clip).time;
        // A tenth of a second gives about 0.91 of clip time at the vane's speed and 0.4 at the
        // bell's, but only 0.1 at speed 1.
        EXPECT_GT(before, 0.25f);  // at its speed, not at 1
        prop->Send(msg::PlayClip);
        // No step runs between the two readings, so a clip that goes on has the same time and only
        // a restarted one has less.
        EXPECT_EQ(player->State(each.clip).time < before, each.restarts);

        prop->Send(msg::PlaySounds);
        EXPECT_EQ(AudioController::IsPlaying(sound::HitSound), each.rings);
        EXPECT_EQ(AudioController::IsPlaying(sound::HitSoundC), each.rings);
        prop->Destroy();
        Wait(1);
    }
}

TEST_F(ClipPropsTest, OnlyTheThreeWaySelectorDoesWithoutOneOfItsDots) {
    for (const auto& [prefab, errors] : {std::pair{"ThreeWaySelector", 0}, {"FourWaySelector", 1}}) {
        const Ref<GameObject> selector = Place(prefab);
        selector->FindChild(ObjectName::From("Dot3"))->Destroy();
        Step();
        selector->SendRequired(msg::ShowState2, 2);
        EXPECT_EQ(TakeErrors("AnimStateSwitcher"), errors) << prefab;
    }
}

TEST_F(ClipPropsTest, ASelectorShowsItsFirstStateBeforeItRestartsItsTexts) {
    // Made inactive so that the title can be taken away before the selector starts; the failure
    // then comes in the middle of its start.
    const Ref<GameObject> selector = Make("{extends: ThreeWaySelector, active: false}");
    selector->FindChild(ObjectName::From("Title"))->Destroy();
    Step();
    selector->SetActive(true);
    Step();
    EXPECT_EQ(TakeErrors("empty reference"), 1);
    EXPECT_TRUE(selector->Get<ClipPlayer>()->IsPlaying(clip::SwitcherStateClip.Numbered(1)));
    EXPECT_TRUE(selector->FindChild(ObjectName::From("Dot1"))->Get<Renderer>()->IsEnabled());
    // It stopped there: the other dots are still lit.
    EXPECT_TRUE(selector->FindChild(ObjectName::From("Dot2"))->Get<Renderer>()->IsEnabled());
}

TEST_F(ClipPropsTest, APhasedLoopDrawsOnlyItsPhaseAndAStartedOneItsSpeedToo) {
    const auto drawsOf = [&](const char* prefab) {
        const std::uint64_t before = State().random.State();
        Place(prefab);
        return DrawsSince(before);
    };
    // Placing a prefab also runs a step in which other scripts may draw. Subtracting one count
    // from the other cancels that and leaves the single extra draw.
    EXPECT_EQ(drawsOf("FlutteringWard") - drawsOf("SwayingWard"), 1);
}

TEST_F(ClipPropsTest, AnUnscaledLoopGainsRealTimeOnlyWhileTheGameIsSlowed) {
    // A second of real time must pass first, or the leap checked below would be too small to tell
    // from an ordinary frame.
    Wait(1);
    Time::SetScale(0);
    Step();
    // Its first paused frame counts from a stamp of 0, so it leaps by the whole real time so far.
    const Ref<GameObject> cog = Place("TirelessCog");
    ClipState& loop = cog->Get<Animation>()->State(clip::UnscaledLoopClip);
    EXPECT_NEAR(loop.time, Time::Real(), 2 * kStepSeconds);
    float before = loop.time;
    Wait(0.5f);
    EXPECT_NEAR(loop.time - before, 0.5f, 2 * kStepSeconds);
    Time::SetScale(1);
    Step();
    before = loop.time;
    Wait(0.5f);
    // Adding real time on top of the scaled clock would give about 1 here, twice the 0.5 expected.
    EXPECT_NEAR(loop.time - before, 0.5f, 2 * kStepSeconds);  // the scaled clock alone
}

TEST_F(ClipPropsTest, TheBellReportsASceneWithoutItsEffectsController) {
    const Ref<GameObject> effects = Require(tag::AudioControllerTag2);
    // While this object is off the bell cannot find it by tag, hence the one error; it is switched
    // on again before the bell is destroyed.
    effects->SetActive(false);
    const Ref<GameObject> bell = Make("{extends: ChimeBell}");
    EXPECT_EQ(TakeErrors("AudioControllerTag2"), 1);
    effects->SetActive(true);
    bell->Destroy();
}

}  // namespace
}  // namespace cinder
