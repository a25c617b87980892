/*
 * Checks how the hero's health, energy, experience and costumes grow, are shown and survive in the
 * save, along with the scripts that mirror or dress other figures. Most tests plant values through
 * SaveApi, enter a stage or load a scene so that the scripts read them, and then compare the live
 * state with what was written back. The SavedGrowth tests go further: they plant a consistent
 * level 4, spoil some of it, relaunch and run CheckGameSaves, which must make the sums agree
 * again. Order matters throughout, because leaving a stage writes to the save as well.
 */
#include <climits>
#include <filesystem>

#include "game/game.h"
#include "game/hero/controller/hero_parts.h"
#include "game/hero/experience_counter.h"
#include "game/hero/hero_skin_switcher.h"
#include "game/names/skills.h"
#include "game/stage/saved_level_stats.h"
#include "game/stage/stage_stat_table.h"
#include "game/widgets/global_settings.h"
#include "hero_test.h"
#include "platform/sprites/ui_item.h"

namespace cinder {
namespace {

using Progress = HeroTest;

TEST_F(Progress, HealthFollowsTheLevelAndTheHeroType) {
    struct Case {
        int type, level, health, maximum;
    };
    AddContent("scenes", "Blank: {}");
    // Level 1 lifts 80 to 85. Type 11 has 0.7 of that, rounded down: 56, then 59 from 59.5. Type 4
    // raises only the maximum, by a fifth, to 96 and 102, and so starts short of full.
    for (const Case& c : {Case{0, 0, 80, 80}, {4, 0, 80, 96}, {11, 0, 56, 56}, {11, 1, 59, 59}, {4, 1, 85, 102}}) {
        SaveApi::Save(save::selectedHero, c.type);
        SaveApi::Save(save::savedHealthLevel, c.level);
        // Leaving the last stage saves the hero's health, so the saved health is deleted after
        // this load; deleted earlier, it would be written again and the next hero would start with
        // it.
        Load("Blank");
        SaveApi::Delete(save::savedHealth);
        Enter();
        EXPECT_EQ(hero->health->health, c.health) << c.type;
        EXPECT_EQ(hero->health->maxHealth, c.maximum) << c.type;
    }
}

TEST_F(Progress, TheHealthTrailWaitsForTheFlashAndOnlyTheLivingCarryTheirWounds) {
    Enter();
    PlayerHealth& health = *hero->health;
    const auto trail = FindWithTag<UiProgressBar>(tag::DelayedHealthBarTag);
    // 20 of 80 gives the 0.25 that both bars must reach, the front one first.
    health.health = 20;
    health.Refresh();
    Wait(0.3f);
    EXPECT_EQ(health.healthBar->GetValue(), 0.25f);
    EXPECT_EQ(trail->GetValue(), 1);
    Wait(2);
    EXPECT_EQ(trail->GetValue(), 0.25f);

    health.SaveHealth();
    EXPECT_EQ(SaveApi::LoadOr(save::savedHealth, 0), 20);
    // A health below zero counts as dead and is saved as the full 80, so the next stage does not
    // begin with a corpse.
    health.health = -7;
    health.SaveHealth();
    EXPECT_EQ(SaveApi::LoadOr(save::savedHealth, 0), 80);
}

TEST_F(Progress, TheHeroHisHealthAndCostumesInASceneShortOfTheirPoolStopAsTheyStart) {
    struct Case {
        PoolName missing;
        const char* script;
    };
    for (const Case& test : {Case{pool::StagePool, "PlayerHealth"}, Case{pool::ItemPool, "HeroSkinSwitcher"}}) {
        SCOPED_TRACE(test.script);
        Enter();
        // The pool goes after the stage has started properly, and Start is then sent again by
        // hand, so the missing pool is the one thing that differs from a normal start.
        FindPool(test.missing)->Object()->Destroy();
        Step();
        TakeErrors("no pool");           // of whatever spawned in that step
        hero->health->Send(msg::Start);  // which reaches every script on the hero
        EXPECT_EQ(TakeErrors(test.script), 1);
        TakeErrors("no pool");
    }
}

TEST_F(Progress, TheHeroInASceneShortOfAWallStopsAsItStarts) {
    for (ObjectName wall : {object::LeftWallMarker, object::RightWallMarker}) {
        SCOPED_TRACE(wall.Text());
        Enter();
        // Switched off rather than destroyed, which is enough: the search looks at active objects
        // only, as the expected error says.
        Require(wall)->SetActive(false);
        hero->Send(msg::Start);
        EXPECT_EQ(TakeErrors(Concat("HeroController on 'HeroPrefab0', in Start: no active object is named ", wall)), 1);
        TakeErrors(wall.Text());  // the walkable area's, which keeps to the walls too
    }
}

TEST_F(Progress, TheEndOfASceneSavesTheMoneyAndTheHealthTogetherOrNeither) {
    AddContent("scenes", "Blank: {}");
    SaveApi::Save(save::heroRecordValue, 5);
    Enter();
    hero->heroRecordValue = 77;
    hero->health->health = 20;
    // A folder that bears the name of the value's file makes writing that value fail, while the
    // money could still be written by itself.
    std::filesystem::create_directory(saveFolder.Path() + "/savedHealth");  // The health cannot be saved.
    Load("Blank");
    EXPECT_EQ(TakeErrors("savedHealth"), 1);
    // The money stays at 5, although 77 was ready to be saved: when one of the two fails, neither
    // is kept.
    EXPECT_EQ(SaveApi::Load<int>(save::heroRecordValue), 5);

    std::filesystem::remove(saveFolder.Path() + "/savedHealth");
    Enter();
    hero->heroRecordValue = 77;
    hero->health->health = 20;
    Load("Blank");
    // Both new values arrived: 77 + 20 = 97.
    EXPECT_EQ(SaveApi::Load<int>(save::heroRecordValue) + SaveApi::Load<int>(save::savedHealth), 97);
}

TEST_F(Progress, AGaugeTakesItsSizeCostsAndDrainFromItsPrefabAlone) {
    Enter();
    // With no settings in its description the gauge reads 0 for all six, so the hero's positive
    // values can come from nowhere but his prefab.
    const Ref<GameObject> bare = Make("{PlayerEnergy: {}}");
    const Ref<PlayerEnergy> gauge = bare->Get<PlayerEnergy>();
    for (const char* setting : {"maxEnergy", "costA", "costB", "costC", "costD", "drainRate"}) {
        SCOPED_TRACE(setting);
        EXPECT_EQ(gauge->GetField(setting).As<float>(), 0);
        EXPECT_GT(hero->energy->GetField(setting).As<float>(), 0);
    }
    bare->Destroy();
}

TEST_F(Progress, AGaugeServesTheTaggedHeroAndWithoutOneSetsNothing) {
    Enter();
    // This second gauge hangs on an object of its own, and still it acts on the hero that carries
    // the tag.
    const Ref<PlayerEnergy> gauge = Make("{PlayerEnergy: {}}")->Get<PlayerEnergy>();
    gauge->energy = -1;
    hero->holdB = true;
    hero->releasePending = true;
    Step();
    EXPECT_FALSE(hero->releasePending);  // its empty gauge let the tagged hero's held skill go

    AddContent("scenes", "NoHero: {}");
    Load("NoHero");
    Make("{PlayerEnergy: {}}");
    EXPECT_EQ(TakeErrors("PlayerTag"), 1);
}

TEST_F(Progress, AGaugeThatClearedItsRefsNoLongerReachesItsBars) {
    Enter();
    // The energy has to change, because the gauge touches its bars only when there is something
    // new to draw.
    hero->energy->energy = 50;
    hero->Send(msg::ClearRefs);
    Step();
    EXPECT_GT(TakeErrors("empty reference to a UiProgressBar"), 0);
}

TEST_F(Progress, AHealthBarThatClearedItsRefsNoLongerReachesItsBars) {
    Enter();
    hero->Object()->Send(msg::ClearRefs);
    hero->health->health -= 5;
    Step();
    EXPECT_GT(TakeErrors("empty reference to a UiProgressBar"), 0);
}

TEST_F(Progress, EnergyReturnsFasterWithUpgradesAndTheBoost) {
    struct Case {
        int level, type;
        bool boosted;
        float perSecond;
    };
    // The plain rate is 3.5 a second, and level 4 of the upgrade adds nothing to it. Level 3 with
    // type 8 gives two and a half times as much, 8.75.
    for (const Case& c : {Case{0, 0, false, 3.5f}, {4, 0, false, 3.5f}, {3, 8, false, 8.75f}, {1, 0, true, 25}}) {
        SaveApi::Save(save::UpgradeLevel(12), c.level);
        SaveApi::Save(save::selectedHero, c.type);
        Enter();
        if (c.boosted) hero->UseBoostB();
        // Starting from 1 leaves room to grow: even the boosted 25 a second ends at 26, far from
        // the full gauge.
        hero->energy->energy = 1;
        Wait(1);
        EXPECT_NEAR(hero->energy->energy - 1, c.perSecond, 0.1f);
    }
}

TEST_F(Progress, TheEnergyBarShowsASpendAtOnceAndItsTrailSlidesDownOntoIt) {
    Enter();
    PlayerEnergy& gauge = *hero->energy;
    const Ref<UiProgressBar> bar = Require(tag::EnergyBarTag)->Get<UiProgressBar>();
    const Ref<UiProgressBar> trail = Require(tag::DelayedEnergyBarTag)->Get<UiProgressBar>();
    // At this level the spend costs 10, so the full gauge drops to 90.
    hero->energyLevel = 3;
    gauge.SpendSkill();
    EXPECT_EQ(gauge.energy, 90);
    Step();
    EXPECT_NEAR(bar->GetValue(), 0.9f, 0.001f);
    EXPECT_GT(trail->GetValue(), 0.95f);
    Wait(2);
    EXPECT_EQ(trail->GetValue(), bar->GetValue());
    gauge.energy = 100;
    Step();
    // The trail lags on the way down only. When the energy rises it is level with it after a
    // single step.
    EXPECT_EQ(trail->GetValue(), 1);

    // Nothing stops a spend below nothing; the next frame shows it as none and counts from there.
    hero->energyLevel = 2;
    gauge.costD = 20;
    gauge.energy = 10;
    // A quarter of the 20 takes 10 down to 5, and the skill then takes 15 more, ending at -10.
    gauge.SpendQuarter();
    EXPECT_EQ(gauge.energy, 5);
    gauge.SpendSkill();
    EXPECT_EQ(gauge.energy, -10);
    Step();
    EXPECT_EQ(bar->GetValue(), 0);
    // Had it counted on from -10, the energy would still be negative. It is raised to 0 first and
    // then gains one frame's worth at 3.5 a second.
    EXPECT_NEAR(gauge.energy, 3.5f * Time::Delta(), 1e-5f);

    // The bar is drawn again only when the energy differs from the whole energy it last showed.
    gauge.energy = 50.5f;
    Step();
    // 50.5 was remembered as the whole number 50, so an energy of exactly 50 looks unchanged and
    // the bar stays at 0.505. A frame later the energy has grown past 50 and is drawn.
    gauge.energy = 50;
    Step();
    EXPECT_NEAR(bar->GetValue(), 0.505f, 1e-5f);
    Step();
    EXPECT_NEAR(bar->GetValue(), (50 + 3.5f * Time::Delta()) / 100, 1e-5f);
}

TEST_F(Progress, ExperienceTurnsIntoLevelsPointsAndAwards) {
    EXPECT_EQ(ExperienceCounter::ExpToLeave(4), 586);
    // Levels 30 and 39 ask for the same amount, so the cost no longer climbs between them.
    EXPECT_EQ(ExperienceCounter::ExpToLeave(30), 2224);
    EXPECT_EQ(ExperienceCounter::ExpToLeave(39), 2224);

    Enter(1);
    const int liveBefore = Pool(pool::StagePool).Count();
    // Level 1 asks for 200, which leaves 50 inside level 2. Each kind of point goes from the 2 a
    // new hero has to 4.
    hero->experience->exp = 250;
    Wait(5);
    EXPECT_EQ(SaveApi::LoadOr(save::heroLevel, 0), 2);
    EXPECT_EQ(SaveApi::LoadOr(save::heroExp, 0), 50);
    EXPECT_EQ(SaveApi::LoadOr(save::statPoints, 0), 4);
    EXPECT_EQ(SaveApi::LoadOr(save::skillPoints, 0), 4);
    // Whatever the level-up took from the pool has been given back by the time its effect is over.
    EXPECT_EQ(Pool(pool::StagePool).Count(), liveBefore);

    hero->experience->level = 19;
    // Far more than the way to the top needs: the level stops at 40, 21 levels on, and the surplus
    // is dropped instead of being kept as experience.
    hero->experience->exp = 1'000'000;
    Step(25);
    EXPECT_EQ(hero->experience->level, 40);
    EXPECT_EQ(hero->experience->exp, 0);
    EXPECT_TRUE(SaveApi::Exists(save::AwardOnceKey(31)));
    // One of the two awards comes during play. The other is still missing at level 40 and is given
    // once the next stage is loaded.
    EXPECT_FALSE(SaveApi::Exists(save::AwardOnceKey(32)));
    Load("Arena");
    EXPECT_TRUE(SaveApi::Exists(save::AwardOnceKey(32)));
}

// Whether the veteran's award was given is taken from the save as the stage begins.
TEST_F(Progress, TheVeteransAwardGoesByTheSaveAsTheStageBegan) {
    SaveApi::Save(save::AwardOnceKey(31), 1);
    Enter(1);
    // The save no longer holds the award, but the counter read it when the stage began, so
    // reaching level 20 must not give it a second time.
    SaveApi::Delete(save::AwardOnceKey(31));
    hero->experience->level = 19;
    hero->experience->exp = ExperienceCounter::ExpToLeave(19);
    Step(2);
    EXPECT_EQ(hero->experience->level, 20);
    EXPECT_FALSE(SaveApi::Exists(save::AwardOnceKey(31)));
}

TEST_F(Progress, ALevelUpDuringTheEffectStartsItOver) {
    Enter(1);
    ExperienceCounter& counter = *hero->experience;
    counter.level = 10;  // past the levels that open a page
    // Hands over exactly what the present level asks for, so one call means one level.
    const auto levelUp = [&] { counter.exp = ExperienceCounter::ExpToLeave(counter.level); };
    levelUp();
    Wait(1);
    levelUp();
    // The first effect would have ended 2.6 s after it began; the second runs its own 2.6 s.
    Wait(1.7f);
    // This is 2.7 s after the first effect began, when it alone would be over. The second one ends
    // at 3.6 s, just before the check at 3.7 s.
    EXPECT_TRUE(counter.EffectRunning());
    Wait(1);
    EXPECT_FALSE(counter.EffectRunning());
}

/// Level 4 with 20 into it: 4 stat points on strength and 4 free; upgrade 5 bought for 2 skill points, 6 free.
class SavedGrowth : public HeroTest {
protected:
    // The first three levels cost 200, 380 and 550, so a hero 20 into level 4 has earned 1150 in
    // all.
    static constexpr int kExp = 20, kTotal = 200 + 380 + 550 + kExp;

    void PlantLevelFour() {
        // Emptying the folder and relaunching before planting keeps what an earlier row saved or
        // had mended from reaching this one.
        std::filesystem::remove_all(saveFolder.Path());
        std::filesystem::create_directories(saveFolder.Path());
        Relaunch();
        for (const auto& [key, value] : std::initializer_list<std::pair<SaveKey, int>>{{save::heroLevel, 4},
                                                                                       {save::heroExp, kExp},
                                                                                       {save::heroExpTotal, kTotal},
                                                                                       {save::savedLevelA, 4},
                                                                                       {save::statPoints, 4},
                                                                                       {save::UpgradeLevel(5), 1},
                                                                                       {save::skillPoints, 6}})
            SaveApi::Save(key, value);
    }
    // The rule that a mended save must obey: points spent and points free come to two per level,
    // for stats and for skills alike. At level 4 that is 4 + 4 and 2 + 6. The fallback of 2 free
    // points is what level 1 is owed.
    static void ExpectAddsUp(int level) {
        int stat = SaveApi::LoadOr(save::statPoints, 2), skill = SaveApi::LoadOr(save::skillPoints, 2);
        for (const SaveKey key : save::kStatLevels) stat += SaveApi::LoadOr(key, 0);
        // An upgrade's price is the sum over the levels bought, not a flat price per level. A
        // saved level beyond the table would make the checked access throw, so it cannot pass for
        // a mended one.
        for (int upgrade = 1; upgrade <= TripleTable::kUpgradeCount; ++upgrade)
            for (int bought = 0; bought < SaveApi::LoadOr(save::UpgradeLevel(upgrade), 0); ++bought)
                skill += TripleTable::Terms(upgrade).costs.at(bought);
        EXPECT_EQ(SaveApi::LoadOr(save::heroLevel, 1), level);
        EXPECT_EQ(stat, 2 * level);
        EXPECT_EQ(skill, 2 * level);
    }
};

TEST_F(SavedGrowth, EveryValueBesideAWholeLevelIsBoundedByWhatTheOthersAllow) {
    const struct {
        SaveKey key;
        int planted;
        // What strength and the free stat points must be after the check. A row names them only
        // where they differ from the planted 4 and 4.
        int strength = 4, statPoints = 4;
    } rows[] = {
        {save::heroExp, INT_MAX},
        {save::heroExp, -1},
        {save::heroExpTotal, INT_MAX},
        {save::heroExpTotal, INT_MIN},
        {save::savedHealthLevel, INT_MAX},
        {save::savedHealthLevel, INT_MIN},
        {save::savedLevelB, 1000},
        {save::savedLevelC, 36},
        {save::savedLevelA, 1000},
        {save::savedLevelA, -1, 0, 8},  // Nothing left to say what was spent: the points come back.
        {save::statPoints, -1},
        {save::statPoints, 1000},
        {save::statPoints, INT_MIN},
        {save::skillPoints, -1},
        {save::skillPoints, 9},
        {save::skillPoints, INT_MAX},
        {save::UpgradeLevel(13), 1000},
        {save::UpgradeLevel(13), -1},
        {save::UpgradeLevel(3), 3},  // Its second level asks for a hero of level 10.
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.key.Text() << " " << row.planted);
        PlantLevelFour();
        // One value is spoiled at a time, and the relaunch makes the check start from what is
        // stored, as it would for a returning player.
        SaveApi::Save(row.key, row.planted);
        Relaunch();
        CheckGameSaves();
        ExpectAddsUp(4);
        EXPECT_EQ(SaveApi::LoadOr(save::heroExp, 0), kExp);
        EXPECT_EQ(SaveApi::LoadOr(save::heroExpTotal, 0), kTotal);
        EXPECT_EQ(SaveApi::LoadOr(save::savedLevelA, 0), row.strength);
        EXPECT_EQ(SaveApi::LoadOr(save::statPoints, 0), row.statPoints);
        EXPECT_EQ(SaveApi::LoadOr(save::UpgradeLevel(5), 0), 1);
        EXPECT_EQ(SaveApi::LoadOr(save::skillPoints, 0), 6);
        // Stats and upgrades that were not bought must end at 0, whether the planted number was
        // huge or negative.
        for (const SaveKey stat : {save::savedHealthLevel, save::savedLevelB, save::savedLevelC})
            EXPECT_EQ(SaveApi::LoadOr(stat, 0), 0) << stat.Text();
        for (const int upgrade : {3, 13}) EXPECT_EQ(SaveApi::LoadOr(save::UpgradeLevel(upgrade), 0), 0);
    }

    // A level-up that was waiting for its frame as the game closed still comes: its experience agrees with its total.
    PlantLevelFour();
    // Level 4 asks for 586, so 600 is a level-up that is due but not yet given. The total is
    // raised by the same amount, and because the two agree the check has to leave both alone.
    SaveApi::Save(save::heroExp, 600);
    SaveApi::Save(save::heroExpTotal, kTotal - kExp + 600);
    Relaunch();
    CheckGameSaves();
    EXPECT_EQ(SaveApi::LoadOr(save::heroExp, 0), 600);
    EXPECT_EQ(SaveApi::LoadOr(save::heroExpTotal, 0), kTotal - kExp + 600);
}

TEST_F(SavedGrowth, OneValueThatTheOthersDoNotBearOutIsRebuiltFromThemAndNothingBoughtIsTakenBack) {
    const std::pair<SaveKey, int> rows[] = {
        {save::heroLevel, 3},  // The experience and both kinds of points say 4.
        {save::heroLevel, 5},  // Believed, it would give two points of each kind and 566 experience.
        {save::heroLevel, 1},   {save::heroExp, 0},  // Beside a total that lies inside level 4.
        {save::statPoints, 5},                       // One more than strength leaves.
        {save::skillPoints, 7},                      // One more than the upgrade leaves.
    };
    for (const auto& [key, planted] : rows) {
        SCOPED_TRACE(testing::Message() << key.Text() << " " << planted);
        PlantLevelFour();
        // Each planted number could belong to some hero, so a check of ranges would let it pass.
        // Only comparison with the other values shows that it is wrong.
        SaveApi::Save(key, planted);
        Relaunch();
        CheckGameSaves();
        ExpectAddsUp(4);
        EXPECT_EQ(SaveApi::LoadOr(save::heroExp, 0), kExp);
        EXPECT_EQ(SaveApi::LoadOr(save::heroExpTotal, 0), kTotal);
        EXPECT_EQ(SaveApi::LoadOr(save::savedLevelA, 0), 4);
        EXPECT_EQ(SaveApi::LoadOr(save::statPoints, 0), 4);
        EXPECT_EQ(SaveApi::LoadOr(save::UpgradeLevel(5), 0), 1);
        EXPECT_EQ(SaveApi::LoadOr(save::skillPoints, 0), 6);
    }

    // A saved level that one of the others bears out stands, and the rest is bounded by it.
    PlantLevelFour();
    SaveApi::Save(save::heroLevel, 5);
    // Four points on strength and six free make ten, just what level 5 is owed. With the total
    // gone nothing speaks for level 4, and the skill points must be brought up to ten as well.
    SaveApi::Save(save::statPoints, 6);
    SaveApi::Delete(save::heroExpTotal);
    Relaunch();
    CheckGameSaves();
    ExpectAddsUp(5);
    EXPECT_EQ(SaveApi::LoadOr(save::savedLevelA, 0), 4);
    EXPECT_EQ(SaveApi::LoadOr(save::UpgradeLevel(5), 0), 1);
}

TEST_F(SavedGrowth, AStageAfterExperienceNoHeroCanHaveAddsOneGainToTheLevelItFound) {
    PlantLevelFour();
    SaveApi::Save(save::heroExp, INT_MAX);
    Relaunch();
    CheckGameSaves();
    Enter(4);
    // The repaired save has 20, so the gain must end at 50 and the total at 1180. A trace of the
    // planted INT_MAX would show in either.
    hero->Parts().stats.AddExperience(30);
    Wait(6);
    ExpectAddsUp(4);
    EXPECT_EQ(SaveApi::LoadOr(save::heroExp, 0), kExp + 30);
    EXPECT_EQ(SaveApi::LoadOr(save::heroExpTotal, 0), kTotal + 30);

    hero->experience->expTotal = INT_MAX - 1;
    // Adding 30 to a total one short of the largest int would overflow. It has to stop at the
    // limit instead.
    hero->Parts().stats.AddExperience(30);
    EXPECT_EQ(hero->experience->expTotal, INT_MAX);
}

TEST_F(SavedGrowth, TheExperienceRebuildsALostLevelOverUpgradesAndStatsThatNoHeroCanHave) {
    // Every upgrade at its top costs more than a hero of the top level earns.
    PlantLevelFour();
    SaveApi::Save(save::heroLevel, 0);
    for (int upgrade = 1; upgrade <= TripleTable::kUpgradeCount; ++upgrade)
        SaveApi::Save(save::UpgradeLevel(upgrade), 3);
    // Eight free points are all that level 4 is owed, so the sum below can hold only if the
    // impossible upgrades are cleared without paying anything back.
    SaveApi::Save(save::skillPoints, 8);
    Relaunch();
    CheckGameSaves();
    ExpectAddsUp(4);
    EXPECT_EQ(SaveApi::LoadOr(save::skillPoints, 0), 8);

    // Strength above the top, with the level and the total lost: the skill points witness level 4.
    PlantLevelFour();
    // Strength 40 would take far more points than level 4 gives. It is cut back to 4, the eight
    // owed less the four that are still free.
    SaveApi::Save(save::savedLevelA, 40);
    SaveApi::Save(save::skillPoints, 8);
    SaveApi::Save(save::UpgradeLevel(5), 0);
    // Renaming the files leaves the two values missing, each with a damaged copy beside it. The
    // saved 20 inside the level is untouched, which is why the total can be rebuilt to exactly
    // 1150.
    for (const SaveKey lost : {save::heroLevel, save::heroExpTotal})
        std::filesystem::rename(saveFolder.Path() + "/" + std::string(lost.Text()),
                                saveFolder.Path() + "/" + std::string(lost.Text()) + ".damaged");
    Relaunch();
    CheckGameSaves();
    ExpectAddsUp(4);
    EXPECT_EQ(SaveApi::LoadOr(save::savedLevelA, 0), 4);
    EXPECT_EQ(SaveApi::LoadOr(save::heroExpTotal, 0), kTotal);
}

TEST_F(Progress, ACounterInASceneShortOfTheStagePoolStopsAsItStarts) {
    Enter();
    const auto make = [&] { return Make("{ExperienceCounter: {}}"); };
    // The counter is started on an object of its own, and exactly one error may carry its name.
    EXPECT_EQ(StartErrorsWithout(pool::StagePool, hero->Object(), make, "ExperienceCounter"), 1);
}

TEST_F(Progress, AFigureOfACutSceneWearsTheSheathOfEachCostumeThatHasOne) {
    Enter();
    const Ref<GameObject> actor =
        Make("{BoneCostume: {}, children: {ModelChild: {Figure: {figure: Hero0}, BoneAnimation: {}}}}");
    Figure& figure = *actor->FindChild(object::ModelChild)->Get<BoneAnimation>()->GetFigure();
    const std::set<int> ownSheath = {2,  6,  8,  10, 16, 17, 18, 19, 20, 22, 26, 28,
                                     29, 30, 31, 34, 37, 38, 40, 41, 42, 43, 45};
    for (int costume = 2; costume <= GlobalSettings::kCostumeCount; ++costume) {
        // Going back to costume 1 first clears the last swap. Without it a costume that has no
        // sheath would still carry the one before, and the test could not tell them apart.
        actor->Send(msg::SetCostume, 1);
        actor->Send(msg::SetCostume, costume);
        const bool own = ownSheath.contains(costume);
        EXPECT_EQ(figure.SwappedArt(object::WeaponBoneB), own ? sprite::Sheath.Numbered(costume) : SpriteName())
            << costume;
        // Costumes 2 and 41 do have sheath art, yet the bone stays hidden for them.
        EXPECT_EQ(figure.IsBoneVisible(object::WeaponBoneB), own && costume != 2 && costume != 41) << costume;
        EXPECT_EQ(figure.SwappedArt(object::WeaponBoneC), sprite::Tassel.Numbered(costume)) << costume;
    }

    // One without a sheath of its own keeps the last, out of view; a number that is no costume's still swaps the blade,
    // to art that nothing draws, and leaves the rest; costume 1 is the figure's own look.
    const struct {
        int costume;
        SpriteName blade, sheath, tassel;
        bool sheathShown;
    } rows[] = {{40, sprite::Blade.Numbered(40), sprite::Sheath.Numbered(40), sprite::Tassel.Numbered(40), true},
                {39, sprite::Blade.Numbered(39), sprite::Sheath.Numbered(40), sprite::Tassel.Numbered(39), false},
                {46, sprite::Blade.Numbered(46), sprite::Sheath.Numbered(40), sprite::Tassel.Numbered(39), false},
                {1, {}, {}, {}, false}};
    // The rows build on one another and must stay in this order: 39 still carries the sheath that
    // 40 left, 46 adds to that the tassel left by 39, and costume 1 clears all three.
    for (const auto& row : rows) {
        actor->Send(msg::SetCostume, row.costume);
        EXPECT_EQ(figure.SwappedArt(object::WeaponBoneA), row.blade) << row.costume;
        EXPECT_EQ(figure.SwappedArt(object::WeaponBoneB), row.sheath) << row.costume;
        EXPECT_EQ(figure.SwappedArt(object::WeaponBoneC), row.tassel) << row.costume;
        EXPECT_EQ(figure.IsBoneVisible(object::WeaponBoneB), row.sheathShown) << row.costume;
    }
    EXPECT_EQ(TakeErrors("no drawing is named 'Blade46'"), 1);
}

TEST_F(Progress, ACutSceneFigureFindsTheStageThenItsModelAsItWakesAndKeepsTheCostumeItDraws) {
    // No stage has been entered yet, so the search for the stage's state is the first thing to
    // fail, although the model is present.
    Make("{BoneCostume: {}, children: {ModelChild: {Figure: {figure: Hero0}, BoneAnimation: {}}}}");
    EXPECT_EQ(TakeErrors("in Awake: no active object is tagged StageStateTag"), 1);
    Enter();
    Make("{BoneCostume: {}}");
    EXPECT_EQ(TakeErrors("BoneCostume"), 1) << "a figure without its model fails as it wakes";
    const Ref<GameObject> actor =
        Make("{BoneCostume: {}, children: {ModelChild: {Figure: {figure: Hero0}, BoneAnimation: {}}}}");
    // A list with a single choice makes the random pick certain.
    StageState::Find()->costumeChoices = {17};
    actor->Send(msg::PickRandomCostume);
    // BoneCostume comes first in the description, so it is script 0. The number it remembers must
    // match the tassel that is drawn.
    EXPECT_EQ(actor->Scripts()[0]->GetField("currentCostume").As<int>(), 17);
    EXPECT_EQ(actor->FindChild(object::ModelChild)->Get<BoneAnimation>()->GetFigure()->SwappedArt(object::WeaponBoneC),
              sprite::Tassel.Numbered(17));
}

TEST_F(Progress, TheLastCostumeUnlockedEarnsTheAwardForAll) {
    // Leaves 45 as the one costume still to be had, so a single swap completes the set.
    for (int costume = 2; costume <= 44; ++costume) SaveApi::Save(save::CostumeUnlock(costume), 1);
    Enter();
    const auto switcher = hero->Get<HeroSkinSwitcher>();
    EXPECT_FALSE(SaveApi::Exists(save::AwardOnceKey(16)));
    switcher->SetPendingCostume(45);
    // A swap tells the object behind the offer that it was taken. An empty one is enough to take
    // that call.
    switcher->SetOfferSource(Make("{}"));
    switcher->SwapCostume();
    EXPECT_EQ(SaveApi::LoadOr(save::AwardOnceKey(16), 0), 1);
}

TEST_F(Progress, TheHerosBladeTakesTheArtThatItsCostumeHasAndKeepsTheRest) {
    Enter();
    const auto switcher = hero->Get<HeroSkinSwitcher>();
    Figure& figure = *hero->modelTransform->Get<Figure>();
    // Drawn and sheathed alike. A number past the last costume has no row: only its blade changes, to art that nothing
    // draws. A costume without a sheath of its own leaves the last one on.
    const struct {
        int costume;
        SpriteName blade, sheath, tassel;
    } rows[] = {{40, sprite::Blade.Numbered(40), sprite::Sheath.Numbered(40), sprite::Tassel.Numbered(40)},
                {46, sprite::Blade.Numbered(46), sprite::Sheath.Numbered(40), sprite::Tassel.Numbered(40)},
                {39, sprite::Blade.Numbered(39), sprite::Sheath.Numbered(40), sprite::Tassel.Numbered(39)},
                {1, {}, {}, {}}};
    // Costumes are put on in turn without a reset, so the order counts: 46 changes the blade alone
    // and keeps the sheath and tassel of 40, and 39 then brings its own tassel but not a sheath.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.costume);
        switcher->ApplyCostume(row.costume);
        // Two bones stand for the same part, one for each way of wearing the blade. Both need the
        // swap, or the costume would change whenever he draws.
        for (ObjectName bone : {object::WeaponBoneA, object::DrawnBoneA}) EXPECT_EQ(figure.SwappedArt(bone), row.blade);
        for (ObjectName bone : {object::WeaponBoneB, object::DrawnBoneB})
            EXPECT_EQ(figure.SwappedArt(bone), row.sheath);
        for (ObjectName bone : {object::WeaponBoneC, object::DrawnBoneC})
            EXPECT_EQ(figure.SwappedArt(bone), row.tassel);
        // Putting a costume on also records it as unlocked, even the number 46 that has no row.
        EXPECT_EQ(SaveApi::LoadOr(save::CostumeUnlock(row.costume), 0), 1);
    }
    EXPECT_EQ(TakeErrors("no drawing is named 'Blade46'"), 1);
}

TEST_F(Progress, AFreeSwapWithNoPickupBehindItStopsAtTellingThePickup) {
    Enter();
    const auto switcher = hero->Get<HeroSkinSwitcher>();
    switcher->SetPendingCostume(26);
    // The error comes last in the swap: the costume is already worn and saved when telling the
    // missing pickup throws.
    EXPECT_THROW(switcher->SwapCostume(), Error);
    EXPECT_EQ(hero->costume, 26);
    EXPECT_EQ(SaveApi::LoadOr(save::selectedCostume, 0), 26);
}

TEST_F(Progress, ASwitcherThatClearedItsRefsShowsNoPromptAndCannotSwap) {
    Enter();
    const auto switcher = hero->Get<HeroSkinSwitcher>();
    switcher->SetPendingCostume(26);
    Step();
    // The offer is shown once so that the prompt can be found while it is active, and is then
    // withdrawn to start the real test with the prompt hidden.
    const Ref<GameObject> prompt = Require(tag::CostumeButtonTag);
    switcher->SetPendingCostume(0);
    Step();
    switcher->Receive(msg::ClearRefs);
    switcher->SetPendingCostume(26);
    Step(2);
    EXPECT_FALSE(prompt->IsActiveSelf());
    EXPECT_THROW(switcher->SwapCostume(), Error);
    // Unlike a swap that merely lacks its pickup, this one throws before anything has changed.
    EXPECT_EQ(hero->costume, 1);
}

TEST_F(Progress, TheSwapDrawsTheBladeOnItsOwnClockWhateverTheHeroStops) {
    Enter();
    const auto switcher = hero->Get<HeroSkinSwitcher>();
    ASSERT_FALSE(hero->weaponDrawn);
    switcher->SetPendingCostume(26);
    switcher->SetOfferSource(Make("{}"));
    switcher->SwapCostume();
    // Stopping the hero's own routines straight after the swap would also stop the drawing if it
    // ran among them. It must still finish within 0.3 s.
    hero->StopAllRoutines();
    Wait(0.3f);
    EXPECT_TRUE(hero->weaponDrawn);
}

TEST_F(Progress, ATakenBladeIsKeptAndTheOldOneCanBeTakenBack) {
    // Eight costumes are unlocked beforehand, so the award comes with the blade taken here and not
    // before.
    for (int costume = 2; costume <= 9; ++costume) SaveApi::Save(save::CostumeUnlock(costume), 1);
    Enter();
    const auto switcher = hero->Get<HeroSkinSwitcher>();
    EXPECT_FALSE(SaveApi::Exists(save::AwardOnceKey(15)));
    switcher->SetPendingCostume(26);
    switcher->SetOfferSource(Make("{}"));
    switcher->SwapCostume();
    switcher->SetPendingCostume(0);
    EXPECT_EQ(hero->costume, 26);
    EXPECT_EQ(SaveApi::LoadOr(save::selectedCostume, 0), 26);
    EXPECT_TRUE(SaveApi::Exists(save::AwardOnceKey(15)));

    Wait(1.5f);
    const auto dropped = Live(prefab::ItemPickupPrefab, pool::ItemPool);
    ASSERT_EQ(dropped.size(), 1u);
    // The hero is moved onto the dropped blade but keeps his own height, so reaching it is a
    // matter of the other two axes.
    hero->SetPosition(dropped[0]->Position().WithY(hero->Position().y));
    ASSERT_TRUE(WaitUntil([&] { return switcher->pendingCostume == 1; }));
    switcher->SwapCostume();
    Step();
    // The dropped pickup offered costume 1, the look he had before. Taking it ends the offer, so
    // the blade he now wears is not offered again.
    EXPECT_EQ(hero->costume, 1);
    EXPECT_EQ(switcher->pendingCostume, 0);
}

// The loader's settings name the children below, and the actors share one description through the
// YAML anchor. The seat starts out empty, since the chosen hero's figure is to be put there.
constexpr const char* kArrivalScene = R"(
HeroModelLoader: {actorA: Cart, actorB: Crew, actorC: Crew, actorD: Wheel, actorE: Wheel, walker: Walker,
                  walkerAnimator: Walker, modelHolder: Seat}
Animation: {clips: {SceneAnimationClip: {length: 1}}}
children:
  Cart: &extra {Figure: {figure: Extra}, BoneAnimation: {}}
  Crew: *extra
  Wheel: *extra
  Walker: *extra
  Seat: {}
)";

TEST_F(Progress, TheArrivalSceneSeatsTheChosenHeroAndSeesTheWalkerOff) {
    // The extra borrows the look of the first hero and lends the scene's clip names to clips that
    // this hero has, so the routine finds something to play under each name.
    AddContent("figures",
               "Extra: {extends: Hero0, clips: {AltLoopClip: Run, SceneLoopClip: Run, SceneClipB: Idle, "
               "SceneStrikeClip: Kicking, SceneHideClip: Flinch}}");
    AddContent("prefabs", "HintPrefab: {}");
    SaveApi::Save(save::selectedHero, 7);
    Enter();
    hero->stageState->hintsOn = true;
    const auto scene = Make(kArrivalScene);
    // The seated figure carries the number of the saved hero and is there as soon as the scene is
    // made, before a single step has run.
    EXPECT_TRUE(scene->FindChild(ObjectName("Seat/HeroFigurePrefab7")));
    scene->Send(msg::SceneRoutine);
    Wait(5);
    // Five seconds in, the wheels' clip has speed 0 and the hint is up. Three seconds later the
    // walker has reached 1.5 and is switched off, and the hint is gone.
    EXPECT_EQ(scene->FindChild(ObjectName("Wheel"))->Get<BoneAnimation>()->State(clip::SceneLoopClip).speed, 0);
    EXPECT_EQ(Live(prefab::HintPrefab).size(), 1u);
    Wait(3);
    const auto walker = scene->FindChild(ObjectName("Walker"));
    EXPECT_NEAR(walker->Position().x, 1.5f, 0.02f);
    EXPECT_FALSE(walker->IsActive());
    EXPECT_TRUE(Live(prefab::HintPrefab).empty());
}

TEST_F(Progress, AnArrivalSceneShortOfItsPoolStopsAsItStarts) {
    AddContent("figures", "Extra: {extends: Hero0}");
    Enter();
    FindPool(pool::StagePool)->Object()->Destroy();
    Step();
    TakeErrors("no pool");
    Make(kArrivalScene);
    // The loader fails in Start, so a step has to run before its error can be counted.
    Step();
    EXPECT_EQ(TakeErrors("HeroModelLoader"), 1);
    TakeErrors("no pool");
}

/// Stands in for any fighter beside its `SavedLevelStats`.
class StandIn final : public Script, public Character {
public:
    static void Describe(ScriptType<StandIn>& type) {
        type.Field("hp", &StandIn::hp);
        type.Field("maxHp", &StandIn::maxHp);
    }
    int HitPoints() const override { return hp; }
    bool IsKnockedDown() const override { return down; }
    bool IsGrounded() const override { return grounded; }
    void ScaleHitPoints(float factor) override {
        // The cast drops the fraction, so 33 scaled by 1.1 is 36 and not 36.3.
        hp = static_cast<int>(static_cast<float>(hp) * factor);
        maxHp = static_cast<int>(static_cast<float>(maxHp) * factor);
    }

    int hp = 0, maxHp = 0;
    bool down = false, grounded = false;
};

class LevelStats : public GameTest {
protected:
    LevelStats() {
        // The script is registered before anything is made, because the tests create it by name
        // from text.
        UseScripts<StandIn>();
        AddContent("scenes", "Blank: {}");
        Load("Blank");
    }
};

TEST_F(LevelStats, AFighterIsMirroredAtOnceAndGrowsByTheBetterBandHalfASecondIn) {
    const struct {
        int levelA, levelB, hp, grown;
    } rows[] = {{9, 12, 33, 36}, {25, 12, 50, 70}, {20, 0, 50, 65}, {36, 0, 50, 50}};
    // A band sets the factor. Level 12 gives 1.1, so 33 becomes 36; level 25 gives 1.4 and beats
    // it, so 50 becomes 70; level 20 gives 1.3, hence 65; level 36 lies above the bands and
    // changes nothing.
    for (const auto& row : rows) {
        SCOPED_TRACE(Concat(row.levelA, " ", row.levelB));
        SaveApi::Save(save::savedLevelA, row.levelA);
        SaveApi::Save(save::savedLevelB, row.levelB);
        const Ref<GameObject> fighter =
            Make(Concat("{StandIn: {hp: ", row.hp, ", maxHp: ", row.hp, "}, SavedLevelStats: {}}"));
        const Ref<StandIn> stand = fighter->Get<StandIn>();
        const Ref<SavedLevelStats> stats = fighter->Get<SavedLevelStats>();
        Step();
        EXPECT_EQ(stats->currentHitPoints, row.hp);
        // After 26 steps in all the fighter is still unscaled, and after 36 both values have
        // grown. The half second falls between the two.
        Step(25);
        EXPECT_EQ(stand->hp, row.hp);
        Step(10);
        EXPECT_EQ(stand->hp, row.grown);
        EXPECT_EQ(stand->maxHp, row.grown);

        stand->hp = 0;
        stand->down = stand->grounded = true;
        // The copy is taken once a step, so until the next one it still shows the old value.
        EXPECT_EQ(stats->currentHitPoints, row.grown);
        Step();
        EXPECT_EQ(stats->currentHitPoints, 0);
        EXPECT_TRUE(stats->knockedDown && stats->grounded);
        fighter->Destroy();
    }
}

TEST_F(LevelStats, OnlyTheCharacterThatStoodThereAsItWokeIsMirrored) {
    SaveApi::Save(save::savedLevelA, 30);
    const Ref<GameObject> latecomer = Make("{SavedLevelStats: {}}");
    // Added after the stats script has woken, this character is never picked up. Level 30 would
    // otherwise have raised its 40.
    const Ref<StandIn> stand = latecomer->Add<StandIn>();
    stand->hp = 40;
    Wait(1);
    EXPECT_EQ(latecomer->Get<SavedLevelStats>()->currentHitPoints, 0);
    EXPECT_EQ(stand->hp, 40);
}

TEST_F(LevelStats, ClearedRefsLeaveTheCopiesAsTheyWereAndScaleNothing) {
    SaveApi::Save(save::savedLevelA, 30);
    const Ref<GameObject> fighter = Make("{StandIn: {hp: 40, maxHp: 40}, SavedLevelStats: {}}");
    const Ref<StandIn> stand = fighter->Get<StandIn>();
    const Ref<SavedLevelStats> stats = fighter->Get<SavedLevelStats>();
    Step();
    // One step has already copied the 40. After the refs are cleared the later drop to 10 is not
    // seen, and the growth due half a second in passes the fighter by.
    fighter->Send(msg::ClearRefs);
    EXPECT_FALSE(stats->modelTransform);
    stand->hp = 10;
    Wait(1);
    EXPECT_EQ(stats->currentHitPoints, 40);
    EXPECT_EQ(stand->maxHp, 40);
}

TEST(SavedLevelStatsTest, TheHigherBandWinsAndNoneLiesAbove35) {
    EXPECT_EQ(SavedLevelStats::LevelMultiplier(9, 9), 1);
    EXPECT_EQ(SavedLevelStats::LevelMultiplier(9, 12), 1.1f);
    EXPECT_EQ(SavedLevelStats::LevelMultiplier(25, 12), 1.4f);
    // 35 is the last level inside the top band. One level more falls out of the bands altogether
    // and gives 1 again, not 1.5.
    EXPECT_EQ(SavedLevelStats::LevelMultiplier(35, 0), 1.5f);
    EXPECT_EQ(SavedLevelStats::LevelMultiplier(36, 0), 1);
}

TEST(SavedLevelStatsTest, OneStepDownStartsAtFifteenAndNeverFallsBelowOne) {
    const struct {
        int levelA, levelB;
        float factor;
    } rows[] = {{40, 40, 1}, {12, 31, 1.4f}, {33, 16, 1.4f}, {14, 12, 1}, {0, 15, 1.1f}, {-3, 0, 1}};
    for (const auto& row : rows)
        EXPECT_EQ(SavedLevelStats::LevelMultiplier(row.levelA, row.levelB, 1), row.factor)
            << row.levelA << " " << row.levelB;
}

}  // namespace
}  // namespace cinder
