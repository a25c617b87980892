/*
 * Checks a turret that lies quiet until a blow wakes it, then fires to both sides as long as it
 * stands at x 4.6 or further right. PlaceTurret sets one down at a chosen x, and the tests act on
 * it by message or through the hero's own attack. What it did is read from outside: its layer, the
 * prefabs live in the pools, and the clips and sounds playing. A blow sent by message shows its
 * first effects within the call, while shots and later hint bubbles need time to pass, so the
 * order of sends and waits matters.
 */
#include "combat_test.h"
#include "game/names/keys.h"
#include "game/names/stage_props.h"
#include "game/stage/stage_state.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

class ShooterUnitTest : public CombatTest {
protected:
    /// A turret at `x`: it acts only at 4.6 or further right.
    Ref<GameObject> PlaceTurret(float x = 4.8f) {
        const Ref<GameObject> turret = Place("ShooterTurret");
        turret->SetPosition(spot.WithX(x));
        Step();
        return turret;
    }

    static Ref<BoneAnimation> Figure(const Ref<GameObject>& turret) {
        return turret->FindChild(ObjectName("Model"))->Get<BoneAnimation>();
    }
};

TEST_F(ShooterUnitTest, ABlowWakesItAndItFiresBothWaysWhileItStandsFarEnoughRight) {
    const Ref<GameObject> turret = PlaceTurret();
    Wait(1);
    EXPECT_TRUE(Live("TurretShotPrefab").empty());

    turret->Send(msg::DamageMessageD, 5);
    EXPECT_EQ(turret->Layer(), layer::kDead);
    EXPECT_FALSE(turret->FindChild(ObjectName("Shield"))->Get<Renderer>()->IsEnabled());
    EXPECT_EQ(Live("HitEffectPrefabA").size(), 1u);
    EXPECT_EQ(Live("HitEffectPrefabB").size(), 1u);
    EXPECT_TRUE(Figure(turret)->IsPlaying(clip::ActivateClip));
    EXPECT_TRUE(AudioController::IsPlaying(sound::DefeatSound));
    Wait(0.2f);
    EXPECT_TRUE(Live("HitEffectPrefabB").empty());  // the star is brief, the rays stay a while
    EXPECT_EQ(Live("HitEffectPrefabA").size(), 1u);
    Wait(0.25f);
    // By now 0.45 s have passed since the blow. With the next 0.04 s the first pair must be there,
    // which pins the start of firing between 0.45 and 0.49 s.
    EXPECT_TRUE(Live("TurretShotPrefab").empty());

    // Both timers start full, so the first pair comes on the first frame of firing.
    Wait(0.04f);
    auto shots = Live("TurretShotPrefab");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_TRUE(Figure(turret)->IsPlaying(ClipName::From(sound::ShotCue.Text())));
    // Sorting by scale makes the test independent of the order of spawning: the mirrored,
    // left-going shot comes first because its x scale is negative.
    std::ranges::sort(shots, {}, [](const Ref<GameObject>& shot) { return shot->LocalScale().x; });
    EXPECT_FLOAT_EQ(shots[0]->LocalScale().x, -0.2991802f);
    EXPECT_FLOAT_EQ(shots[1]->LocalScale().x, 0.2991802f);
    // Both offsets are positive, so even the mirrored shot starts to the right of the turret's own
    // position.
    EXPECT_NEAR(shots[0]->Position().x - turret->Position().x, 0.237477f, 1e-5f);
    EXPECT_NEAR(shots[1]->Position().x - turret->Position().x, 0.343392f, 1e-5f);

    // Each side waits 0.3 to 0.4 s before its next.
    Wait(0.28f);
    EXPECT_EQ(Live("TurretShotPrefab").size(), 2u);
    // The first pair is now 0.42 to 0.46 s old. That is past the longest wait of 0.4 s and short
    // of 0.6 s, the earliest a side could fire a third time, so the count must be exactly four.
    Wait(0.14f);
    EXPECT_EQ(Live("TurretShotPrefab").size(), 4u);

    // Left of the gate it holds its fire, and its timers stand still.
    turret->SetPosition(spot.WithX(4.59f));
    // An empty list after 0.8 s needs two things: the four earlier shots have run out, and no new
    // one came in a span twice the longest wait.
    Wait(0.8f);
    EXPECT_TRUE(Live("TurretShotPrefab").empty());
}

// Its collider must lie where the hero's blade reaches, on a layer blows reach.
TEST_F(ShooterUnitTest, AFirstHitsNoticeRingsItsTwoHitSounds) {
    const Ref<GameObject> turret = PlaceTurret();
    turret->SendRequired(msg::FirstHitMessage);
    EXPECT_TRUE(AudioController::IsPlaying(sound::HitSound));
    EXPECT_TRUE(AudioController::IsPlaying(sound::HitSoundB));
}

TEST_F(ShooterUnitTest, ItsTwoHitSoundsRingByTheirOwnNameToo) {
    const Ref<GameObject> turret = PlaceTurret();
    turret->SendRequired(msg::PlayHitSounds);
    EXPECT_TRUE(AudioController::IsPlaying(sound::HitSound));
    EXPECT_TRUE(AudioController::IsPlaying(sound::HitSoundB));
}

TEST_F(ShooterUnitTest, ATurretInASceneWithNoPoolForItsShotsStopsAsItStarts) {
    // The pool has to be gone before the turret is placed, because the turret looks for it as it
    // starts.
    FindPool(pool::EffectPool)->Object()->Destroy();
    Step();
    TakeErrors("");
    PlaceTurret();
    EXPECT_EQ(TakeErrors("EffectPool"), 1);
    engine->Errors().clear();
}

TEST_F(ShooterUnitTest, TheHerosBladeWakesIt) {
    // No message is sent here, so the layer changes only if the attack really meets the turret's
    // collider. The turret's origin lies 0.17 left of the spot although the hero strikes to the
    // right.
    const Ref<GameObject> turret = PlaceTurret(spot.x - 0.17f);
    controller->FaceRight();
    Press(key::AttackKey);
    Wait(0.6f);
    EXPECT_EQ(turret->Layer(), layer::kDead);
}

TEST_F(ShooterUnitTest, ItsLensTicksOnceEachTimeItPeeksOutButNotLeftOfTheGate) {
    for (const float x : {4.8f, 4.5f}) {
        SCOPED_TRACE(x);
        const Ref<GameObject> turret = PlaceTurret(x);
        const Ref<GameObject> lens = turret->FindChild(ObjectName("Model"))->FindChild(ObjectName("Lens"));
        int ticks = 0;
        bool wasTicking = false;
        for (int step = 0; step < 7 * 60; ++step) {
            Step();
            const bool out = lens->LocalScale().x > 0, ticking = AudioController::IsPlaying(sound::ShotCue);
            // A tick is counted where the sound goes from silent to playing, so a sound that lasts
            // several steps counts once. The lens is checked at that same step, since the sound
            // may outlast the peek.
            if (ticking && !wasTicking) {
                ++ticks;
                EXPECT_TRUE(out);
            }
            wasTicking = ticking;
        }
        EXPECT_EQ(ticks, x >= 4.6f ? 2 : 0);
        turret->Destroy();
    }
}

TEST_F(ShooterUnitTest, WithHintsOnItsBubbleMakesWayForTheNextAndEveryBlowRunsTheWakeUpAgain) {
    struct {
        bool hintsOn;
        std::size_t atStart, afterWaking;
    } const cases[] = {{true, 1, 2}, {false, 0, 0}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.hintsOn);
        // The setting must be in place before the turret is, because the first bubble is already
        // expected once PlaceTurret returns.
        stage->hintsOn = each.hintsOn;
        const Ref<GameObject> turret = PlaceTurret();
        EXPECT_EQ(Live("HintPrefab").size(), each.atStart);
        // Two blows in one step: two wake-ups, two sets of flashes, two later bubbles.
        turret->Send(msg::DamageMessage, 3);
        turret->Send(msg::BurstDamageMessage, 3);
        EXPECT_TRUE(Live("HintPrefab").empty());
        EXPECT_EQ(Live("HitEffectPrefabA").size(), 2u);
        EXPECT_EQ(Live("HitEffectPrefabB").size(), 2u);
        Wait(0.6f);
        EXPECT_EQ(Live("HintPrefab").size(), each.afterWaking);
        Wait(4);
        EXPECT_TRUE(Live("HintPrefab").empty());
        turret->Destroy();
        // Flashes and bubbles belong to the pools and not to the turret, so destroying it does not
        // clear them. Without this the next case could count leftovers.
        Pool(pool::EffectPool).DespawnAll();
        Pool(pool::StagePool).DespawnAll();
    }
}

}  // namespace
}  // namespace cinder
