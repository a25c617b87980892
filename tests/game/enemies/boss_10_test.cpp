/*
 * Drives the Colossus, a boss that is struck through its two fists, in a simulated arena and
 * checks its start, its attacks, its summons and its fall. Each test calls Place, which builds the
 * boss beside the hero and runs one step; most then call Wake, which brings it into the fight.
 * From there a test sets the hero, the stage or the blows by hand and steps time until a clip, a
 * count of live prefabs or a string of cues shows the outcome. Tests that place several bosses
 * destroy each and step once before the next.
 */
#include "game/enemies/enemy_test.h"
#include "game/hero/hero_controller.h"
#include "game/names/bosses.h"
#include "game/names/menus.h"
#include "game/names/save_keys.h"
#include "kits/save/save_api.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/physics.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

/// Writes down the cues of the Colossus's fall as its director would hear them.
class ColossusCues final : public Script {
public:
    static void Describe(ScriptType<ColossusCues>& type) {
        const std::pair<Message, char> cues[] = {
            {msg::BossDefeatMessageA, 'A'},    {msg::StageCueMessageF, 'f'},    {msg::Boss10DefeatCueMessage, 'd'},
            {msg::StageCueMessageA, 'a'},      {msg::HideControlsMessage, '-'}, {msg::StageCueMessageB, 'b'},
            {msg::StageCueMessageC, 'c'},      {msg::StageCueMessageH, 'h'},    {msg::StageCueMessageI, 'i'},
            {msg::Boss10FinalCueMessage, 'z'}, {msg::DefeatEndCueMessage, '.'}, {msg::EntranceCueMessage, 'e'}};
        // Each handler keeps its own copy of the letter, because the table is a local that is gone
        // once Describe returns.
        for (const auto& cue : cues)
            type.On(cue.first, [letter = cue.second](ColossusCues& self) { self.heard += letter; });
    }

    // One letter per cue, in the order heard, so comparing the whole string also catches a cue
    // that is missing or comes twice.
    std::string heard;
};

constexpr int kSparks = 5;

class Boss10Test : public EnemyTest {
protected:
    /// `fields` are more of its own, as a scene would set them.
    void Place(std::string_view fields = {}) {
        boss = Make(Concat("extends: Boss10\nBoss10: {", fields, "}"));
        boss->SetX(hero->Position().x + 0.6f);
        left = boss->FindChild(ObjectName("LeftFist"));
        right = boss->FindChild(ObjectName("RightFist"));
        // The boss takes its hit points as it starts, in this step; before it, maxHp is not yet
        // set.
        Step();
    }

    // Sends the waking message and lets three seconds pass for it to rise. A test that needs the
    // boss struck before then sends the message itself.
    void Wake() {
        boss->SendRequired(msg::StageButtonHighlightMessage);
        Wait(3);
    }

    int HitPoints() const { return boss->Get<Enemy>()->hp; }

    Ref<GameObject> boss, left, right;
};

TEST_F(Boss10Test, WithoutThePoolOfItsSparksItStopsAsItStarts) {
    // The pool has to be gone before Place, since the boss looks for it as it starts.
    Pool(pool::EffectPool).Object()->Destroy();
    Step();
    Place();
    EXPECT_GE(TakeErrors("EffectPool"), 1);
    EXPECT_EQ(boss->Get<Enemy>()->maxHp, 0) << "its hit points come after";
}

TEST_F(Boss10Test, WithoutADepthMarkOfItsArenaItStopsAsItWakesAndStillStarts) {
    for (const ObjectName mark : {object::BackLimitMarker, object::FrontLimitMarker}) {
        SCOPED_TRACE(mark.Text());
        const Ref<GameObject> marker = Require(mark);
        // Renamed rather than destroyed, the marker cannot be found by its name but can be given
        // it back below, so each round lacks just one mark.
        marker->SetName(ObjectName("Elsewhere"));
        Place();
        EXPECT_EQ(TakeErrors("in Awake"), 1);
        EXPECT_EQ(boss->Get<Enemy>()->maxHp, 600) << "its start still takes its hit points";
        marker->SetName(mark);
        boss->Destroy();
        Step();
    }
}

TEST_F(Boss10Test, OnlyTheFistOnTheHerosSideOrTheOneHeFacesTakesBlows) {
    Place();
    Wake();
    const Ref<HeroController> controller = hero->Get<HeroController>();
    const Ref<GameObject> model = controller->Model();
    // Only the size of the scale is kept, so that a row's 1, -1 or 0 alone decides whether he
    // faces right, left or neither way.
    const float facing = Abs(model->LocalScale().x);
    const struct {
        float x;  ///< From the left fist, in the span between the fists.
        float facing;
        bool special, leftOpen, rightOpen;
    } rows[] = {{0, 1, false, true, false},    {-0.2f, 1, false, true, false}, {1, -1, false, false, true},
                {1.3f, 1, false, false, true}, {0.5f, 0, false, true, false},  {0.5f, -1, false, true, false},
                {0.5f, 1, false, false, true}, {0.5f, 1, true, true, true}};
    // Rows give the hero's place as a share of this span: 0 is at the left fist, 1 at the right,
    // and -0.2 lies a fifth of the span beyond the left. At 0.5 his facing decides, and edge-on
    // counts as left.
    const float span = right->Position().x - left->Position().x;
    for (const auto& row : rows) {
        hero->SetX(left->Position().x + row.x * span);
        model->SetScaleX(row.facing * facing);
        controller->specialActive = row.special;
        Step();
        EXPECT_EQ(left->Layer() == layer::kTarget, row.leftOpen) << row.x << " " << row.facing;
        EXPECT_EQ(right->Layer() == layer::kTarget, row.rightOpen) << row.x << " " << row.facing;
        // A closed fist must be on the dead layer, not merely off the target layer.
        EXPECT_EQ(left->Layer() == layer::kDead, !row.leftOpen);
    }
    controller->specialActive = false;
}

TEST_F(Boss10Test, AHeroOnOneSideBeyondTheMiddleDrawsThatSidesAttack) {
    const std::vector<ClipName> leftArm{clip::Boss10ClipLeftWindUp, clip::Boss10ClipLeftWindUpFromPose,
                                        clip::Boss10ClipLeftSweep, clip::Boss10ClipLeftSweepFromPose},
        rightArm{clip::Boss10ClipRightWindUp, clip::Boss10ClipRightWindUpFromPose, clip::Boss10ClipRightSweep,
                 clip::Boss10ClipRightSweepFromPose},
        bothArms{ClipName{msg::Boss10CentreAttack}};
    const auto join = [](std::vector<ClipName> a, const std::vector<ClipName>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const struct {
        float offset;
        std::vector<ClipName> drawn, never;
    } rows[] = {{-0.35f, leftArm, join(rightArm, bothArms)},
                {0.35f, rightArm, join(leftArm, bothArms)},
                // Straight in front of it counts as its right, or both fists at once.
                {0, join(rightArm, bothArms), leftArm}};
    hero->Get<Collider>()->SetEnabled(false);
    for (const auto& row : rows) {
        // The waits below come to at most 8 x (6 + 4) = 80 s, less than the 99 of the other two
        // intervals, which keeps summons and specials out of the count.
        Place("attackInterval: 1, summonInterval: 99, specialInterval: 99, strikeStep: 0.2");
        Wake();
        const Ref<BoneAnimation> bones = boss->FindChild(object::ModelChild)->Get<BoneAnimation>();
        bool strayed = false;
        // Also notes a forbidden clip whenever it is polled, so a stray attack is caught during
        // the waits and not just at their ends.
        const auto playing = [&](bool drawn) {
            strayed = strayed || bones->IsPlayingAny(row.never);
            return bones->IsPlayingAny(row.drawn) == drawn;
        };
        // The far blows leave the arm out, and the next comes from there.
        for (int attack = 0; attack < 8; ++attack) {
            hero->SetX(boss->Position().x + row.offset);
            // Waiting for a clip to start and then for all of them to end keeps one attack from
            // being counted twice.
            ASSERT_TRUE(WaitUntil([&] { return playing(true); }, 6)) << row.offset;
            ASSERT_TRUE(WaitUntil([&] { return playing(false); }, 4));
        }
        EXPECT_FALSE(strayed) << row.offset;
        boss->Destroy();
        Step();
    }
}

TEST_F(Boss10Test, AFistLandsOnAHeroBesideItAsItsWindUpEnds) {
    HoldSideChecks();
    Place("attackInterval: 1, summonInterval: 99, specialInterval: 99, strikeStep: 0.2");
    Wake();
    const Ref<BoneAnimation> bones = boss->FindChild(object::ModelChild)->Get<BoneAnimation>();
    for (int attack = 0; attack < 8; ++attack) {
        // Each blow throws him back: he comes back to the fist and gets up.
        hero->SetX(left->Position().x);
        Wait(1.5f);
        // Full health is the mark the step count below relies on: the first loss after it is taken
        // as the blow.
        health->FullHeal();
        ASSERT_TRUE(WaitUntil(
            [&] {
                // He may draw any of these three here, but only the wind-up is timed; the others
                // are waited out and the loop tries again.
                return bones->IsPlaying(clip::Boss10ClipLeftWindUp) || bones->IsPlaying(clip::Boss10ClipLeftSweep) ||
                       bones->IsPlaying(ClipName{msg::Boss10CentreAttack});
            },
            6));
        const bool windUp = bones->IsPlaying(clip::Boss10ClipLeftWindUp);
        int steps = 0;
        while (health->health == health->maxHealth && steps < 3 * kStepsPerSecond) {
            Step();
            ++steps;
        }
        if (!windUp) continue;
        // The blow falls one step and 1.2 s after the wind-up starts; each wait ends on the step after its time.
        EXPECT_NEAR(static_cast<float>(steps) / kStepsPerSecond, 1.2f, 0.05f);
        return;
    }
    // Eight attacks without a wind-up on the left must fail, or the test would pass with nothing
    // measured.
    FAIL() << "it never wound up on that side";
}

TEST_F(Boss10Test, ItSummonsUpToTenInAllAndNotWhileSixLive) {
    Place("attackInterval: 99, summonInterval: 1, specialInterval: 99");
    hero->Get<Collider>()->SetEnabled(false);
    // The count is set by hand, with no units behind it: six hold the summons back, and four leave
    // room for six more, 4 + 6 = 10.
    stage->groupB.aliveCount = 6;
    Wake();
    Wait(3);
    EXPECT_EQ(LiveCount(prefab::EnemyUnitG), 0);
    stage->groupB.aliveCount = 4;
    ASSERT_TRUE(WaitUntil([&] { return LiveCount(prefab::EnemyUnitG) > 0; }, 3));
    // The wait ends as soon as one unit is out; these steps leave time for the rest of the group.
    Step(8);
    EXPECT_EQ(LiveCount(prefab::EnemyUnitG), 6);
    EXPECT_EQ(stage->groupB.aliveCount, 10);
}

TEST_F(Boss10Test, ItsHitPointsGrowWithTheSavedLevelsOneBandLowerThanOthers) {
    // Saved before Place because the hit points are taken at the start. The expected 660 is 60
    // above the 600 found in the test of the depth marks.
    SaveApi::Save(save::savedLevelA, 16);
    Place();
    EXPECT_EQ(HitPoints(), 660);
}

TEST_F(Boss10Test, ItFallsOnceWithItsCuesInOrderAndGivesItsAwardOnce) {
    UseScripts<ColossusCues>();
    const Ref<ColossusCues> log = stage->Object()->Add<ColossusCues>();
    // The assisted fall goes first: nothing between the rounds takes an award back, so one given
    // earlier would spoil the check that none was given.
    for (const bool assisted : {true, false}) {
        Place();
        Wake();
        // Cleared after Wake, so that only cues of the fall are compared.
        log->heard.clear();
        stage->itemUsed = assisted;
        // Two blows at once, and one that lands after the fall.
        for (int blow = 0; blow < 2; ++blow) left->Send(msg::DamageMessage, HitPoints());
        Wait(1);
        right->Send(msg::DamageMessage, 10);
        EXPECT_EQ(hero->Layer(), layer::kDead);
        Wait(10);
        EXPECT_EQ(log->heard, "Afda-bchiz.");
        EXPECT_EQ(boss->Position().x, -5);
        EXPECT_EQ(boss->Layer(), layer::kDead);
        EXPECT_EQ(StageState::HasAward(42), !assisted);
        boss->Destroy();
        // The fall leaves the hero on the dead layer; the next round needs him back in the fight.
        hero->SetLayer(layer::kHero);
        Step();
    }
}

TEST_F(Boss10Test, ItsFallSetsItAsideAfterTheBurstsAndEndsTheStageAfterTwoMoreSeconds) {
    UseScripts<ColossusCues>();
    const Ref<ColossusCues> log = stage->Object()->Add<ColossusCues>();
    Place();
    Wake();
    left->Send(msg::DamageMessage, HitPoints());
    // Starts the count at the first cue of the fall, and makes sure the string is not empty before
    // back() reads it below.
    ASSERT_TRUE(WaitUntil([&] { return !log->heard.empty(); }, 1));
    int steps = 0, setAside = 0;
    while (log->heard.back() != '.' && steps < 10 * kStepsPerSecond) {
        Step();
        ++steps;
        // Zero stands for "not yet": steps is at least 1 here, so only the first step at the new
        // place is kept.
        if (!setAside && boss->Position().x == -5) setAside = steps;
    }
    // Seventeen beats, 3 x 0.3 s and 14 x 0.2 s; then 0.2 s, two more beats and a last one of 2 s.
    EXPECT_NEAR(static_cast<float>(setAside) / kStepsPerSecond, 3.7f, 0.1f);
    // 3.7 + 0.2 + 2 x 0.2 + 2 = 6.3 s from the first cue to the last.
    EXPECT_NEAR(static_cast<float>(steps) / kStepsPerSecond, 6.3f, 0.1f);
}

TEST_F(Boss10Test, ItsRoarLightsItsLampsAndHurlsFiveSparksThatGoOutAtItsFall) {
    Place("attackInterval: 99, summonInterval: 99, specialInterval: 1");
    hero->Get<Collider>()->SetEnabled(false);
    Wake();
    const Ref<Renderer> eye = boss->FindChild(ObjectName("EyeLeft/Light"))->Get<Renderer>();
    EXPECT_FALSE(eye->IsEnabled());
    ASSERT_TRUE(WaitUntil([] { return LiveCount(prefab::Boss10PrefabSpark) == kSparks; }, 4));
    EXPECT_TRUE(eye->IsEnabled());
    left->Send(msg::DamageMessage, HitPoints());
    // The sparks must be gone within two steps of the blow, while the lamps are checked only after
    // five more seconds.
    Step(2);
    EXPECT_EQ(LiveCount(prefab::Boss10PrefabSpark), 0);
    Wait(5);
    EXPECT_FALSE(eye->IsEnabled());
}

TEST_F(Boss10Test, StruckDownBeforeItRisesItNeverFights) {
    Place("attackInterval: 0.5");
    // Sent without Wake, whose three seconds would let the boss rise before the blow.
    boss->SendRequired(msg::StageButtonHighlightMessage);
    left->Send(msg::DamageMessage, HitPoints());
    Wait(6);
    EXPECT_FALSE(boss->Get<Enemy>()->alive);
    EXPECT_FALSE(boss->FindChild(object::ModelChild)->Get<BoneAnimation>()->IsPlaying(clip::Boss10ClipLeftWindUp));
    EXPECT_EQ(boss->Position().x, -5);
}

}  // namespace
}  // namespace cinder
