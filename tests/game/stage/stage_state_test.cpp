/*
 * Plays a stage through its calls and messages and checks what it counts, saves, shows and tells
 * the enemies. Many tests write saved values before they enter the battle, because the stage reads
 * them as it starts. Listeners joined to an enemy group or spawned from the pool record the
 * messages that reach them. Timed behaviour is checked by waiting to just before and just after a
 * change is due. The last two tests load the loading scene and check where it leads and which
 * drawings it frees.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "battle_test.h"
#include "game/stage/stage_stat_table.h"
#include "platform/engine/animation.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/art.h"
#include "platform/sprites/sprite.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

/// Stands in for an enemy and counts what the stage tells it.
class Listener final : public Script {
public:
    static void Describe(ScriptType<Listener>& type) {
        type.On(msg::PickedMessage, [](Listener& self) { ++self.picks; });
        type.On(msg::CrossToRightMessage, [](Listener& self) { ++self.crossings; });
        type.On(msg::DamageMessageB, [](Listener& self, int amount) { self.damage += amount; });
    }

    int picks = 0, crossings = 0, damage = 0;
};

class StageStateTest : public BattleTest {
protected:
    StageStateTest() { UseScripts<Listener>(); }

    Ref<Listener> Join(EnemyGroup& group) {
        const Ref<GameObject> member = Make("Listener: {}");
        // The group's whole size is given as the reach, so a sixth member still gets an entry. The
        // count of the living is kept apart from the slots and is raised by hand.
        group.slots.Register(member, group.slots.Size());
        ++group.aliveCount;
        return member->Get<Listener>();
    }

    void Hit(int times) {
        for (int i = 0; i < times; ++i) stage->AddComboHits();
    }

    /// The letters of the rating that can be seen.
    static std::string Rating() {
        std::string word;
        for (GameObject* letter : Require(tag::ComboBannerTag)->Children())
            if (const auto text = letter->GetInChildren<TextMesh>(); text->color.a > 0) word += text->Text();
        return word;
    }
};

TEST(DeviceClassTest, KnownModelsIgnoreTheFallback) {
    using enum DeviceClass;
    // The first four models keep their class whatever the choice: 11 stays Phone3x2 although
    // choice 2 means Tablet. Generations 0 and 40 take the class from the choice, and a choice of
    // 3 gives Unknown.
    const struct {
        int generation, choice;
        DeviceClass expected;
    } cases[] = {{11, 2, Phone3x2},  {38, 2, PhoneWide},  {39, 0, PhoneNotch}, {10002, 0, Tablet},
                 {40, 0, PhoneWide}, {40, 1, PhoneNotch}, {0, 2, Tablet},      {0, 3, Unknown}};
    for (const auto& c : cases) EXPECT_EQ(ClassifyDevice(c.generation, c.choice), c.expected) << c.generation;
}

TEST_F(StageStateTest, TheHerosLevelToughensTheStagePastTheTablesLastRow) {
    // On a stage of level 15, hero level 9 adds nothing, 10 adds one, 19 two, 20 three and 30
    // four.
    for (auto [heroLevel, stageLevel] : {std::pair{9, 15}, {10, 16}, {19, 17}, {20, 18}, {30, 19}}) {
        SaveApi::Save(save::heroLevel, heroLevel);
        EnterWith("Stage: {StageState: {stageLevel: 15}}");
        EXPECT_EQ(stage->stageLevel, stageLevel);
        // The table has a row for 15 but none for 16 to 19, so a look-up by the raised level
        // returns null and has to be tested before use.
        EXPECT_EQ(StageStatTable::Find(stage->stageLevel) != nullptr, stageLevel == 15);
    }
    EXPECT_EQ(StageStatTable::Find(15)->hitPoints, 220);
    EXPECT_EQ(StageStatTable::Find(0), nullptr);
}

// The coin drops' limit, the hero's own drop chance and the grabbers' wait are the stage's to set.
TEST_F(StageStateTest, AStageMaySetItsDropsAndGrabWait) {
    EnterWith("Stage: {StageState: {}}");
    EXPECT_EQ(stage->upgradeProcLimit, 2);
    EXPECT_FLOAT_EQ(stage->heroHitEffectChance, 0.07f);
    EXPECT_FLOAT_EQ(stage->sharedTimerLimit, 5);
    EnterWith("Stage: {StageState: {upgradeProcLimit: 5, heroHitEffectChance: 0.5, sharedTimerLimit: 2}}");
    EXPECT_EQ(stage->upgradeProcLimit, 5);
    EXPECT_FLOAT_EQ(stage->heroHitEffectChance, 0.5f);
    EXPECT_FLOAT_EQ(stage->sharedTimerLimit, 2);
}

// A stage without a hero stops as it starts, even with no choice of special to tell him of yet; the hero found then is
// the one told later, though hidden, as a ride hides him.
TEST_F(StageStateTest, TheHeroIsFoundAsTheStageStarts) {
    SaveApi::Save(save::unlockTier, 3);
    AddContent("scenes", "Heroless: {extends: BattleRig}");
    Load("Heroless");
    Step(2);
    EXPECT_EQ(TakeErrors("StageState on 'Stage', in Start: no active object is tagged PlayerTag"), 1);
    TakeErrors("");

    Enter();
    // A tag look-up finds active objects only, so a stage that searched for the hero again at this
    // point would report an error.
    hero->SetActive(false);
    stage->CycleSpecial();
    EXPECT_EQ(TakeErrors(""), 0);
}

TEST_F(StageStateTest, TheThreeHundredthKillIsAwardedOnceAndTheTotalOutlivesTheScene) {
    SaveApi::Save(save::killTotal, 298);
    Enter();
    stage->CountKill(EnemyGroupId::B);
    EXPECT_FALSE(StageState::HasAward(21));
    stage->CountKill(EnemyGroupId::C);
    EXPECT_TRUE(StageState::HasAward(21));
    EXPECT_EQ(Named("Banner/Title")->Get<TextMesh>()->Text(), "Street Sweeper");
    Wait(5.1f);
    stage->CountKill();
    EXPECT_FALSE(Find(ObjectName("Banner")));
    Relaunch();
    EXPECT_EQ(SaveApi::Load<int>(save::killTotal), 301);
}

TEST_F(StageStateTest, ASetupThatFailsBeforeLoadingKillsDoesNotOverwriteThem) {
    const std::string file = Application::PersistentDataPath() + "/killTotal";
    std::ofstream(file) << "~?";
    // The stage is made outside a battle, so its setup fails, and destroying it gives it the
    // chance to save a total it never loaded.
    Make("StageState: {}")->Destroy();
    Step();
    EXPECT_GE(TakeErrors("StageState"), 1);
    EXPECT_EQ(std::filesystem::file_size(file), 2u);
}

TEST_F(StageStateTest, CollectionAwardsIgnoreTheThirdEntry) {
    Enter();
    SaveApi::Save(save::HeroUnlockFlag(3), 1);
    stage->CheckCollection();
    EXPECT_FALSE(StageState::HasAward(27));
    // Entry 1 earns award 27 at once. Award 28 is still missing before each of the twelve entries
    // is added and comes with the last.
    for (int n = 1; n <= 12; ++n) {
        EXPECT_FALSE(StageState::HasAward(28));
        SaveApi::Save(save::HeroUnlockFlag(n), 1);
        stage->CheckCollection();
        EXPECT_TRUE(StageState::HasAward(27));
    }
    EXPECT_TRUE(StageState::HasAward(28));
    EXPECT_EQ(stage->collectedCount, 11);
    Enter();
    EXPECT_EQ(stage->collectedCount, 11);  // counted as the stage starts
}

TEST_F(StageStateTest, TheFinisherUpgradesLevelIsKeptAndOnlyItsFourLevelsGiveAChance) {
    // The row with -1 stands for no saved level at all, which reads as 0. Levels 0 to 3 carry a
    // bonus, 0.15 at the bottom and 0.3 at the top; level 5 is kept as it is but gives 0.
    for (auto [saved, bonus] : {std::pair{-1, 0.15f}, {0, 0.15f}, {3, 0.3f}, {5, 0.f}}) {
        if (saved < 0)
            SaveApi::Delete(save::UpgradeLevel(6));
        else
            SaveApi::Save(save::UpgradeLevel(6), saved);
        Enter();
        EXPECT_EQ(stage->upgradeLevelA, Max(saved, 0));
        EXPECT_FLOAT_EQ(stage->upgradeBonusA, bonus) << saved;
    }
}

TEST_F(StageStateTest, ThePopTextBlinksBetweenTheStagesTwoColours) {
    Enter();
    stage->combo.popTextColourB = {0, 1, 0, 1};
    const Ref<GameObject> pop = Require(tag::PopTextTag);
    const Ref<TextMesh> text = pop->Get<TextMesh>();
    text->color = stage->combo.popTextColourA;
    pop->Get<Animation>()->Play(clip::PopTextClip);
    Wait(0.1f);
    EXPECT_EQ(text->color, (Color{0, 1, 0, 1}));
    Wait(0.1f);
    EXPECT_EQ(text->color, kWhite);
}

TEST_F(StageStateTest, TheAttackTokenGoesToOneOfTheFirstFiveEachTimeItIsHandedBack) {
    Enter();
    std::vector<Ref<Listener>> members;
    for (int i = 0; i < 6; ++i) members.push_back(Join(stage->groupB));
    const auto picks = [&] {
        int total = 0;
        for (auto member : members) total += member->picks;
        return total;
    };
    Step(5);
    const int atFirst = picks();
    EXPECT_GE(atFirst, 1);
    for (int i = 0; i < 40; ++i) {
        // The message hands the token back, and three steps are enough for exactly one new pick,
        // so forty rounds add forty. It counts no kill: totalKills stays 0.
        stage->Send(msg::KillCountMessage);
        Step(3);
    }
    EXPECT_EQ(picks(), atFirst + 40);
    EXPECT_EQ(members[5]->picks, 0);
    EXPECT_EQ(stage->totalKills, 0);
}

TEST_F(StageStateTest, ABroadcastDefeatsOneMemberAStepAndSparesOneThatLeft) {
    Enter();
    const auto first = Join(stage->groupA), leaver = Join(stage->groupA), last = Join(stage->groupA);
    stage->Send(msg::BroadcastRoutineA);
    ASSERT_TRUE(WaitUntil([&] { return first->damage == 999; }));
    // The leaver goes after the routine has begun and before its own turn. Its empty entry still
    // takes up a step, so the last member is hit on the second step from here, not the first.
    stage->groupA.slots.Unregister(leaver->Object());
    Step();
    EXPECT_EQ(leaver->damage + last->damage, 0);
    Step();
    EXPECT_EQ(last->damage, 999);
}

// A member that leaves clears only the first entry it holds, and only among the entries it reaches.
TEST_F(StageStateTest, ALeavingMemberClearsOnlyItsFirstEntryWithinItsReach) {
    Slots slots(8);
    const Ref<GameObject> twice = Make("{}"), far = Make("{}");
    // Entries fill from the front: the same object takes 0 and 1, three others take 2 to 4, and
    // far lands in 5. Without a reach, Unregister looks at entries 0 to 4, so it clears 0, leaves
    // 1 and does not get to 5.
    slots.Register(twice, 8);
    slots.Register(twice, 8);
    for (int i = 0; i < 3; ++i) slots.Register(Make("{}"), 8);
    slots.Register(far, 8);
    slots.Unregister(twice);
    slots.Unregister(far);
    EXPECT_FALSE(slots[0]);
    EXPECT_EQ(slots[1], twice);
    EXPECT_EQ(slots[5], far) << "beyond the first five";
    slots.Unregister(far, 8);
    EXPECT_FALSE(slots[5]);
}

TEST_F(StageStateTest, ACrowdedSideSendsItsSurplusAcross) {
    AddContent("prefabs", "Dummy: {Listener: {}}");
    Enter();
    const Tag left = tag::LeftOfHeroTag;
    for (Tag side : {left, left, left, left, left, tag::RightOfHeroTag, Tag()})
        Pool(pool::UnitPool).Spawn(PrefabName("Dummy"), {})->SetTag(side);
    // Two seconds take in the first check at 1.5 s but not the second at 3.5 s, so the crossings
    // counted come from a single check.
    Wait(2);
    int crossings = 0;
    for (auto member : FindAll<Listener>()) crossings += member->crossings;
    EXPECT_EQ(crossings, 2);
}

// Checked first at 1.5 s, then every 2 s: the period drawn after each check is always 2 s, but the draw still takes
// its turn of the generator.
TEST_F(StageStateTest, EachSideCheckDrawsTheNextOnesPeriod) {
    Enter();
    SideBalance balance;
    std::vector<int> drawnAt;
    // Six seconds cover the checks at 1.5, 3.5 and 5.5 s and stop short of the one at 7.5 s.
    for (int step = 1; step <= 6 * kStepsPerSecond; ++step) {
        const std::uint64_t before = State().random.State();
        balance.Update();
        if (const int draws = DrawsSince(before); draws != 0) {
            EXPECT_EQ(draws, 1) << "one draw a check, at step " << step;
            drawnAt.push_back(step);
        }
    }
    // Give or take the steps by which summed frame times fall short of a period.
    const std::vector<float> seconds(drawnAt.begin(), drawnAt.end());
    ASSERT_EQ(seconds.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(seconds[i] / kStepsPerSecond, 1.5f + 2.f * i, 0.06f) << i;
}

TEST_F(StageStateTest, CombosAreRatedByLengthAndTheWordGoesAway) {
    Enter();
    const std::pair<int, std::string> cases[] = {{9, ""},         {10, "SHARP!"}, {25, "CADENCE"},  {64, "SWEET"},
                                                 {65, "BLAZING"}, {99, "SWELL"},  {100, "RAPTURE"}, {150, "BRAVO!!"}};
    for (const auto& [hits, word] : cases) {
        Hit(hits);
        // The count still stands and no word shows 3.4 s after the last hit. By 4.1 s the word is
        // up, and by 6.2 s it has gone and the count is back at 0, ready for the next row.
        Wait(3.4f);
        EXPECT_EQ(stage->combo.comboCount, hits);
        EXPECT_EQ(Rating(), "");
        Wait(0.7f);
        EXPECT_EQ(Rating(), word);
        Wait(2.1f);
        EXPECT_EQ(Rating(), "");
        EXPECT_EQ(stage->combo.comboCount, 0);
    }
    EXPECT_EQ(stage->combo.bestCombo, 150);
    EXPECT_TRUE(StageState::HasAward(23));
    EXPECT_FALSE(StageState::HasAward(24));
}

TEST_F(StageStateTest, TicksExtendAComboAndAHitDuringTheRatingStartsAnother) {
    Enter();
    Hit(30);
    Wait(3);
    // Six seconds pass after the last hit but only three after this call. Without it the word
    // would be up by 4.1 s.
    stage->ExtendCombo();
    Wait(3);
    EXPECT_EQ(Rating(), "");
    stage->EndCombo();
    Wait(1);
    EXPECT_EQ(Rating(), "CADENCE");
    // The old combo has been rated, so this hit makes 1 and not 31, and the end of the rating must
    // not clear it.
    Hit(1);
    Wait(2);
    EXPECT_EQ(stage->combo.comboCount, 1);

    // Being hurt again during the rating must not leave the count on screen.
    Hit(10);
    stage->EndCombo();
    Wait(1);
    stage->EndCombo();
    Wait(1.6f);
    EXPECT_EQ(stage->combo.comboCount, 0);
}

TEST_F(StageStateTest, TheStyleCyclesWithinTheUnlockedTierAndIsRemembered) {
    using enum SpecialMove;
    // The choice carries over from row to row: tier 2 ends on B, so tier 3 goes on with C before
    // it wraps to A. With tier 1 the turn comes back to A each time.
    for (auto [tier, order] : {std::pair{1, std::array{A, A, A}}, {2, {B, A, B}}, {3, {C, A, B}}}) {
        SaveApi::Save(save::unlockTier, tier);
        Enter();
        EXPECT_EQ(FindWithTag<Sprite>(tag::SpecialIconTag)->color.a, tier > 1);
        for (SpecialMove expected : order) {
            stage->CycleSpecial();
            EXPECT_EQ(stage->selectedSpecial, expected) << tier;
        }
    }
}

TEST_F(StageStateTest, AStyleThatIsNotThereKeepsTheChoiceButTheNextTurnStartsAgainFromTheFirst) {
    SaveApi::Save(save::unlockTier, 3);
    Enter();
    stage->SelectOption(1);
    EXPECT_THROW(stage->SelectOption(5), Error);
    EXPECT_EQ(stage->selectedSpecial, SpecialMove::A);
    // The refused index 5 is kept although the choice is not. Going on from it wraps to A, whereas
    // a turn from A itself would give B.
    stage->CycleSpecial();
    EXPECT_EQ(stage->selectedSpecial, SpecialMove::A) << "the bad index is past the last style";
}

class SceneLoaderTest : public GameTest {};

TEST_F(SceneLoaderTest, ShowsOnceAndGoesToTheSavedSceneOrElseToTheMenu) {
    AddContent("scenes", "MenuScene: {}\nOther: {}");
    // A saved name stays for the rows after it, so the row with nothing saved has to come first. A
    // name that is a path, and the loading scene itself, which would lead back here, go to the
    // menu.
    const std::pair<const char*, const char*> cases[] = {
        {nullptr, "MenuScene"}, {"Other", "Other"}, {"../Other", "MenuScene"}, {"LoadingScene", "MenuScene"}};
    for (auto [saved, expected] : cases) {
        if (saved) SaveApi::Save(save::nextSceneKey, saved);
        Load("LoadingScene");
        EXPECT_EQ(Scenes::Current(), scene::LoadingScene);
        Step();
        EXPECT_EQ(Scenes::Current().Text(), expected);
    }
}

TEST_F(SceneLoaderTest, FreesTheDrawingsThatNothingShowsBeforeItLoads) {
    AddContent("scenes", "MenuScene: {}");
    Art& art = Shared<Art>();
    // Looking a drawing up loads it, and no sprite shows it, so it is there to be freed as the
    // scene loads.
    art.Find(sprite::LessonDodge);
    Load("LoadingScene");
    EXPECT_EQ(art.TakeUnloaded().size(), 1u);
    EXPECT_EQ(std::count(art.Loaded().begin(), art.Loaded().end(), sprite::LessonDodge), 0);
}

}  // namespace
}  // namespace cinder
