/*
 * Tests the unit that rises from the floor beside the hero, from its start through its rise, its
 * attacks and its end. Enter builds the rig, gives it a step to start and then broadcasts the cue
 * to rise, and most tests go on from there by waiting set times. The rig holds a mover and, under
 * it, the shade that takes the blows and changes layer. Tests read the shade's layer to tell
 * whether it can be hit, and the practice director's count to see its defeat reported.
 */
#include <algorithm>

#include "enemy_test.h"
#include "platform/engine/animation.h"
#include "platform/engine/physics.h"

namespace cinder {
namespace {

class Unit09Test : public EnemyTest {
protected:
    Unit09Test() { UseScripts<StruckEar>(); }

    // The step between making the rig and the broadcast lets the unit start before it is told to
    // enter. `mover` is set only here, so tests that make the rig themselves must not use it.
    void Enter() {
        rig = Instantiate(prefab::EnemyUnit09, hero->Position().WithZ(0));
        shade = rig->FindDescendant(ObjectName::From("Shade"));
        mover = shade->Parent();
        Step();
        rig->Broadcast(msg::Enter);
    }

    int HitPoints() const { return rig->GetInChildren<Character>()->HitPoints(); }
    // Read by class and field name, so renaming either breaks this at run time, not when it is
    // built.
    int UnitsDefeated() const {
        return stage->Object()->GetByClassName("PracticeDirector")->GetField("unitsDefeated").As<int>();
    }
    Animation& Body() const { return *shade->FindDescendant(ObjectName::From("Figure"))->Get<Animation>(); }

    Ref<GameObject> rig, shade, mover;
};

// The additive flag on the flinch clip marks how far the start got: it is set last, so finding it
// unset shows that the missing pool stopped the start earlier.
TEST_F(Unit09Test, WithoutThePoolOfItsBurstsItStopsAsItStarts) {
    Pool(pool::EffectPool).Object()->Destroy();
    Step();
    rig = Instantiate(prefab::EnemyUnit09, hero->Position().WithZ(0));
    shade = rig->FindDescendant(ObjectName::From("Shade"));
    Step();
    EXPECT_GE(TakeErrors("EffectPool"), 1);
    EXPECT_FALSE(Body().State(clip::Unit09ClipFlinch).additive) << "its clips' layers are the last step of its start";
}

// The controller is away only while the rig is made, which is when it wakes, and is back before
// the step in which it starts.
TEST_F(Unit09Test, WithoutTheSoundControllerItStopsAsItWakesYetStarts) {
    const Ref<GameObject> effects = Require(tag::AudioControllerTag2);
    effects->SetActive(false);
    rig = Instantiate(prefab::EnemyUnit09, hero->Position().WithZ(0));
    shade = rig->FindDescendant(ObjectName::From("Shade"));
    effects->SetActive(true);
    EXPECT_EQ(TakeErrors("in Awake: no active object is tagged AudioControllerTag2"), 1);
    Step();
    EXPECT_TRUE(Body().State(clip::Unit09ClipFlinch).additive) << "its start goes on";
}

TEST_F(Unit09Test, RisesBesideTheHeroStrikesWhereItStandsAndOnlyThenCanBeHit) {
    const Ref<GameObject> ear = Make("{layer: 24, BoxCollider: {size: [0.05, 0.1, 0.05]}, StruckEar: {}}");
    ear->SetPosition(hero->Position());
    Enter();
    // The mover stands behind the hero's lane, so that the body is in it.
    EXPECT_NEAR(mover->Position().z, hero->Position().z + 0.587f, 0.001f);
    EXPECT_NEAR(shade->Position().z, hero->Position().z, 0.001f);
    EXPECT_NEAR(shade->Position().x, hero->Position().x, 0.001f);
    // Fills the hero up, so that any loss seen below comes from the rise itself.
    health->FullHeal();
    // The strike falls between 1.8 and 1.9 s after the cue and the shade becomes a target by 2.0
    // s, so it has already struck before it can be struck.
    Wait(1.8f);
    EXPECT_EQ(shade->Layer(), layer::kDead);
    EXPECT_EQ(health->health, health->maxHealth);
    Wait(0.1f);
    EXPECT_LT(health->health, health->maxHealth);
    // It strikes all it meets, from the hero's right as it stands on him.
    const StruckEar& heard = *ear->Get<StruckEar>();
    ASSERT_EQ(heard.heard.size(), 1u);
    EXPECT_EQ(heard.heard[0], msg::HeroDamageMessageC);
    EXPECT_TRUE(heard.amounts[0] == 10 || heard.amounts[0] == 11) << heard.amounts[0];
    Wait(0.1f);
    EXPECT_EQ(shade->Layer(), layer::kTarget);
}

TEST_F(Unit09Test, RisesInsideTheWallsAndInTheLanesItCanReach) {
    const float left = Require(object::LeftWallMarker)->Position().x,
                right = Require(object::RightWallMarker)->Position().x;
    struct Case {
        float heroX, heroZ, moverX, moverZ;
    } cases[] = {
        {left - 0.5f, -0.3f, left + 0.2f, 0.287f},
        {right + 0.5f, -0.3f, right - 0.2f, 0.287f},
        {0.1f, -0.9f, 0.1f, 0.24f},
        {0.1f, 0.2f, 0.1f, 0.39f},
    };
    for (const Case& c : cases) {
        hero->SetPosition({c.heroX, kGroundY, c.heroZ});
        Enter();
        EXPECT_NEAR(mover->Position().x, c.moverX, 0.001f) << c.heroX;
        EXPECT_NEAR(mover->Position().z, c.moverZ, 0.001f) << c.heroZ;
        rig->Destroy();
    }
}

// The blow lands 0.5 s into the rise and the first layer check comes at 2.05 s, just after the
// rise has ended. The later waits leave room for a second defeat, which must not be counted.
TEST_F(Unit09Test, SpentDuringItsRiseItStillRisesThenSinksForGoodAndTellsTheStageOnce) {
    hero->Get<Collider>()->SetEnabled(false);
    Enter();
    Wait(0.5f);
    shade->Send(msg::DamageMessage, 999);
    EXPECT_LE(HitPoints(), 0);
    Wait(1.55f);
    // The rise that was under way still ends by making it a target.
    EXPECT_EQ(shade->Layer(), layer::kTarget);
    // Blows at no hit points start no second sinking.
    for (int blow = 0; blow < 3; ++blow) shade->Send(msg::DamageMessageB, 5);
    Wait(1);
    EXPECT_EQ(UnitsDefeated(), 1);
    EXPECT_EQ(shade->Layer(), layer::kDead);
    Wait(4);
    EXPECT_EQ(UnitsDefeated(), 1);
    EXPECT_EQ(shade->Layer(), layer::kDead);
}

TEST_F(Unit09Test, ChoosesItsAttackByTheIdlesTimeAsTheEngineReportsIt) {
    struct Case {
        float idleLoops;
        Message attack;
    } cases[] = {{0.2f, msg::Unit09AttackA},
                 {0.5f, msg::Unit09AttackB},
                 {0.74f, msg::Unit09AttackB},
                 {0.8f, msg::Unit09AttackA},
                 // Past the first loop the time reads above the second attack's window.
                 {1.5f, msg::Unit09AttackA},
                 {2.5f, msg::Unit09AttackA}};
    hero->Get<Collider>()->SetEnabled(false);
    for (const Case& c : cases) {
        Enter();
        Wait(2);
        const auto attacking = [&] {
            // Each attack's clip bears the same name as its message, so the message converts
            // straight into the clip to look for.
            return Body().IsPlaying(ClipName(msg::Unit09AttackA)) || Body().IsPlaying(ClipName(msg::Unit09AttackB));
        };
        ASSERT_TRUE(WaitUntil(
            [&] {
                // Set again at every look until an attack starts, because the idle keeps running
                // and the choice must read the row's time, not one that has moved on.
                if (!attacking()) Body().State(clip::Unit09ClipIdle).SetNormalizedTime(c.idleLoops);
                return attacking();
            },
            3));
        EXPECT_TRUE(Body().IsPlaying(ClipName(c.attack))) << c.idleLoops;
        rig->Destroy();
    }
}

}  // namespace
}  // namespace cinder
