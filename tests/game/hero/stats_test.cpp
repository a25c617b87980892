/*
 * Plays a live hero through scenes and reads back what became of it: damage figures, health,
 * money, awards, swapped art, layers and running routines. A test first puts in place the saves,
 * scripts or scene content it depends on, then calls Enter, because the hero takes these up as the
 * scene starts. After that it acts through messages, key presses, direct calls or fields set by
 * hand, lets game time pass with Step or Wait, and checks the result. Calling Enter a second time
 * is how a test asks what survives from one scene to the next.
 */
#include "game/hero/controller/hero_parts.h"
#include "game/names/hero_routines.h"
#include "hero_test.h"
#include "platform/bones/figure.h"
#include "platform/engine/engine_state.h"
#include "platform/engine/physics.h"

namespace cinder {
namespace {

/// Writes down where its object was put, and where the game's draws stood then.
class SpawnEar final : public Script {
public:
    struct Heard {
        Vector3 at;
        // The generator's state, not a number of draws; a test can rewind it to repeat the draws
        // that came just before.
        std::uint64_t draws;
    };
    static void Describe(ScriptType<SpawnEar>& type) {
        type.On(msg::SpawnedMessage, [](SpawnEar& self) {
            self.heard.push_back({self.Position(), State().random.State()});
        });
    }
    // A list, because an object that is spawned more than once reports again each time.
    std::vector<Heard> heard;
};

// Type 3 is the plain row, and the other rows differ from it only where their type has an effect:
// type 0 lifts the relay from 19 to 24 and the tick from 4 to 5, while type 12 changes luck alone.
TEST_F(HeroTest, LevelsAndTypeShapeTheDamage) {
    struct Case {
        // The six figures after the type stand in the order of the array compared below; swapping
        // two here without swapping them there would check the wrong stats.
        int type, blade, relay, tick, strike, channel, rain;
        float luck;
    };
    const Case cases[] = {{3, 20, 19, 4, 19, 9, 19, 1},  {0, 20, 24, 5, 19, 9, 19, 1},
                          {5, 20, 19, 4, 19, 9, 24, 1},  {9, 20, 19, 4, 24, 10, 19, 1},
                          {11, 24, 19, 4, 19, 9, 19, 1}, {12, 20, 19, 4, 19, 9, 19, 1.3f}};
    // The levels are saved before Enter so that the hero starts with them.
    SaveApi::Save(save::savedLevelA, 48);
    SaveApi::Save(save::savedLevelB, 21);
    SaveApi::Save(save::savedLevelC, 11);
    // No such blade: it counts as the first, not as none, which would crash; that adds 1 strength.
    SaveApi::Save(save::selectedCostume, 99);
    Enter();
    EXPECT_EQ(TakeErrors("no drawing is named 'Blade99'"), 1);  // nor has it a blade to show
    for (const Case& test : cases) {
        SCOPED_TRACE(test.type);
        hero->heroType = test.type;
        // The type was changed by hand after the hero had started, so the stats are worked out
        // again for it.
        hero->ApplyCostumeStats(99);
        // A swing runs before the reading, so the figures checked are those a fighting hero holds,
        // not just those left by the call above.
        Press(key::AttackKey);
        Wait(0.6f);
        EXPECT_EQ((std::array{hero->sweepDamage, hero->hitRelayDamage, hero->tickDamageStat, hero->attackStatC,
                              hero->skillTickDamage, hero->projectileDamage}),
                  (std::array{test.blade, test.relay, test.tick, test.strike, test.channel, test.rain}));
        // Luck multiplies the base chance: 0.06 for most rows, and 0.06 x 1.3 = 0.078 for type 12.
        EXPECT_FLOAT_EQ(hero->stageState->critChance, 0.06f * test.luck);
    }
}

// Each stat is 2 plus the blade's rounded share. For costume 31 the shares 1.0 and 1.5 become 1
// and 2, giving 3 and 4. For costume 43, 3.0 and 4.5 become 3 and 4, giving 5 and 6. Rounding
// halves up would make the last one 7, and cutting them off would make costume 31's channel 3, so
// the two rows together pin the rule down.
TEST_F(HeroTest, ABladesSkillShareRoundsHalvesToTheEvenNeighbour) {
    struct Case {
        int costume, tick, channel;  ///< skill 5: 1.0 and 1.5; skill 15: 3.0 and 4.5
    };
    const Case cases[] = {{31, 3, 4}, {43, 5, 6}};
    Enter();
    hero->heroType = 3;  // no type factor
    for (const Case& test : cases) {
        SCOPED_TRACE(test.costume);
        hero->ApplyCostumeStats(test.costume);
        EXPECT_EQ(hero->tickDamageStat, test.tick);
        EXPECT_EQ(hero->skillTickDamage, test.channel);
    }
}

TEST_F(HeroTest, EveryTypeEntersAndFights) {
    for (int type = 0; type <= 12; ++type) {
        // Saved ahead of each Enter, so the type comes in by way of the save and not by assignment
        // as in the damage test.
        SaveApi::Save(save::selectedHero, type);
        Enter();
        EXPECT_EQ(hero->heroType, type);
        EXPECT_TRUE(IsFree()) << type;
    }
}

// The sums sit on the edges of the awards. 4990 + 9 = 4999 earns nothing, and one more makes 5000
// and earns award 29. The huge gift stops at the cap of 99999, so spending 9999 leaves the 90000
// found in the next scene.
TEST_F(HeroTest, MoneyIsCappedEarnsItsAwardsAndOutlivesTheScene) {
    SaveApi::Save(save::heroRecordValue, 4990);
    Enter();
    hero->Send(msg::AddRecord, 9);
    EXPECT_FALSE(StageState::HasAward(29));
    hero->Send(msg::AddRecord, 1);
    EXPECT_TRUE(StageState::HasAward(29));
    EXPECT_FALSE(StageState::HasAward(30));
    hero->Send(msg::AddRecord, 200000);
    EXPECT_TRUE(StageState::HasAward(30));
    hero->SpendRecord(9999);
    // 9999 spent is one short of what award 17 asks.
    EXPECT_FALSE(StageState::HasAward(17));
    hero->gauge = 123;

    // A new scene: the money, the gauge and the amount spent so far must all come through it.
    Enter();
    EXPECT_EQ(hero->heroRecordValue, 90000);
    EXPECT_EQ(hero->gauge, 123);
    // 9999 from the last scene and 1 from this one make 10000, which earns the award only if the
    // spending was carried over.
    hero->SpendRecord(1);
    EXPECT_TRUE(StageState::HasAward(17));
}

TEST_F(HeroTest, HealsGrowWithTheirUpgradeAndOnlyThePotionCountsAsAnItem) {
    SaveApi::Save(save::UpgradeLevel(8), 2);
    Enter();
    Health() = 10;
    hero->Send(msg::Heal, 11);
    EXPECT_EQ(Health(), 25);
    EXPECT_FALSE(hero->stageState->itemUsed);
    hero->HealWithEffect(100);
    Step();
    EXPECT_EQ(Health(), hero->health->maxHealth);
    EXPECT_TRUE(hero->stageState->itemUsed && hero->stageState->healUsed);

    // The potion's heal answers its name too: 7 x 1.4 is 9.
    Health() = 10;
    EXPECT_TRUE(hero->Send(msg::HealWithEffect, 7));
    EXPECT_EQ(Health(), 19);
}

// The near dummy stands behind the hero and the far one ahead at twice the distance, so the
// scorching is shown to reach backwards and to have a limit.
TEST_F(HeroTest, OneTypeRecoversAtRestAndAnotherScorchesWhatIsNear) {
    Enter();
    const Ref<TrainingDummy> near = AddDummy(-0.2f), far = AddDummy(0.4f);
    Health() = 10;
    // Both types run before anything is checked. Health 13 therefore also says that type 10 added
    // nothing to the 3 points type 6 recovered in its 3.2 seconds.
    for (int type : {6, 10}) {
        hero->heroType = type;
        Wait(3.2f);
    }
    EXPECT_EQ(Health(), 13);
    EXPECT_EQ(near->Count(msg::BurstDamageMessage), 2);
    EXPECT_TRUE(far->blows.empty());
}

// Every puff tells where it appeared and how the generator stood, so its offset can be drawn again
// and compared. The hero faces left, yet the expected offset is not mirrored.
TEST_F(HeroTest, TheSmoulderingHerosSmokeRisesWhereItsDrawsPutItWhicheverWayItFaces) {
    UseScripts<SpawnEar>();
    Enter();
    hero->FaceLeft();
    // Asked for before the type is switched on, so that the first puff already carries an ear.
    const std::vector<Ref<SpawnEar>> ears = OnNextSpawned<SpawnEar>(prefab::RunDustPrefab, 12);
    hero->heroType = 10;
    Wait(0.5f);
    // Back to another type so that no more smoke is made while the puffs are compared.
    hero->heroType = 0;

    // Its three draws come just before the puff takes its look, which is one more draw.
    constexpr std::uint64_t kDrawStep = 0x9e3779b97f4a7c15u;
    int heard = 0;
    for (const Ref<SpawnEar>& ear : ears)
        for (const SpawnEar::Heard& puff : ear->heard) {
            ++heard;
            // The state moves on by a fixed step per draw, so taking four steps off returns to the
            // point before the three offset draws and the look. The subtraction is unsigned and
            // may wrap round harmlessly.
            RandomGenerator draws(puff.draws - 4 * kDrawStep);
            // Braces matter here: they evaluate their arguments from left to right, so x, y and z
            // are drawn in that order. Parentheses would leave the order open.
            const Vector3 offset{draws.Range(-0.08f, 0.08f), draws.Range(0.1f, 0.15f), draws.Range(-0.02f, 0.05f)};
            // The hero's place is read now, not when the puff appeared, so the hero has to stand
            // still throughout this test.
            EXPECT_NEAR(Distance(puff.at, hero->Position() + offset), 0, 1e-5f);
        }
    // Without this the loops would pass even if no puff had been made.
    EXPECT_GE(heard, 2);
}

// A mark's distance ahead is multiplied by the facing: 0.07 becomes -0.07 for a hero facing left.
// At facing 0 there is no side to put it on, and no mark is made.
TEST_F(HeroTest, TheMarksOverTheHeadStandByItsFacingAndAnEdgeOnHeroGetsNone) {
    struct Case {
        Message cue;
        PrefabName mark;
        float ahead;
    };
    const Case cases[] = {{msg::SpawnSequenceFxA, prefab::SequencePrefabA, -0.02f},
                          {msg::SpawnSequenceFxB, prefab::SequencePrefabB, 0.07f},
                          {msg::SpawnSequenceFxC, prefab::SequencePrefabC, -0.03f}};
    for (const Case& test : cases)
        for (float facing : {1.f, -1.f, 0.f}) {
            SCOPED_TRACE(testing::Message() << test.cue.Text() << " facing " << facing);
            // A fresh scene for each pair, so that marks from the previous cue are not counted.
            Enter();
            // Set on the model directly, since the test needs a width of 0 as well as the two
            // facings.
            hero->modelTransform->SetScaleX(facing * 0.000897f);
            hero->Send(test.cue);
            const std::vector<Ref<GameObject>> marks = Live(test.mark);
            if (facing == 0) {
                EXPECT_TRUE(marks.empty());
                continue;
            }
            // Stops here if there is no mark, as the lines below index the first one.
            ASSERT_EQ(marks.size(), 1u);
            EXPECT_NEAR(marks[0]->Position().x - hero->Position().x, test.ahead * facing, 1e-5f);
            EXPECT_EQ(marks[0]->Parent(), hero->Object());
        }
}

// The hero is the same for both partners, so the second round also shows that they count apart: a
// shared count would already stand at 59 when award 8 is still expected to be missing.
TEST_F(HeroTest, ThirtyDefeatsFromInsideEachPartnerEarnItsAwardOnce) {
    Enter();
    for (const auto& [inB, award] : {std::pair{true, 2}, std::pair{false, 8}}) {
        SCOPED_TRACE(award);
        hero->inPartnerB = inB;
        hero->inPartnerC = !inB;
        for (int i = 0; i < 29; ++i) hero->CountBossKill();
        EXPECT_FALSE(StageState::HasAward(award));
        hero->CountBossKill();
        EXPECT_TRUE(StageState::HasAward(award));
    }
}

// The award is marked as earned before the scene starts, with the count at 5. Three more defeats
// would make it 8 if they were still counted.
TEST_F(HeroTest, APartnersCountStandsWhereItWasOnceItsAwardIsEarned) {
    SaveApi::Save(save::AwardOnceKey(2), 1);
    SaveApi::Save(save::heroCounterA, 5);
    Enter();
    hero->inPartnerB = true;
    for (int i = 0; i < 3; ++i) hero->CountBossKill();
    // Entering again gives a changed count the chance to reach the save before it is read.
    Enter();
    EXPECT_EQ(SaveApi::LoadOr(save::heroCounterA, 0), 5);
}

TEST_F(HeroTest, AHeroInASceneWithoutTheShopPanelStopsAsItStarts) {
    // The hero starts once normally here. The panel is hidden afterwards and the start is
    // repeated, so the one error comes from the missing panel.
    Enter();
    Require(tag::InfoPanelTag)->SetActive(false);
    hero->Send(msg::Start);  // which reaches every script on the hero
    EXPECT_EQ(TakeErrors("HeroController"), 1);
}

TEST_F(HeroTest, ASkinSwitcherInASceneWithoutTheShopPanelStopsAsItWakes) {
    Enter();
    // Hiding is enough, since a tag is looked up among active objects.
    Require(tag::InfoPanelTag)->SetActive(false);
    hero->Send(msg::Awake);  // which reaches every script on the hero
    EXPECT_EQ(TakeErrors("HeroSkinSwitcher"), 1);
}

TEST_F(HeroTest, OnlyASkinSwitcherThatShowsTheSwapPromptStopsAsItWakesWithoutIt) {
    Enter();  // with no offer the hero has hidden the prompt
    // The second waking looks for a prompt that is no longer active, and fails; the first found it
    // in place.
    hero->Send(msg::Awake);
    EXPECT_EQ(TakeErrors("no active object is tagged CostumeButtonTag"), 1);
    // This switcher gets a figure and an animation of its own, so the prompt, still hidden, is
    // what it has to do without.
    Make(
        "{HeroSkinSwitcher: {wearer: partnerB}, children: {ModelChild: {Figure: {figure: Hero0}, BoneAnimation: {}}}}");
    Step();
    EXPECT_EQ(TakeErrors("HeroSkinSwitcher"), 0) << "partner B shows no prompt";
}

TEST_F(HeroTest, TheCrowdAwardCountsOnlyTheSweepsAheadMadeWhileTheSpinShows) {
    Enter();
    for (int i = 0; i < 3; ++i) AddDummy(0.15f);
    hero->Send(msg::ChainRoutineC);  // sweeps ahead, with no spin showing
    // The order is the point. The sweeps ahead have struck by the time Send returns; had the clip
    // been started first, they would have been made under the spin.
    hero->modelTransform->Get<BoneAnimation>()->Play(clip::SweepClipB);
    Step();  // the sweep behind, and the count
    EXPECT_FALSE(StageState::HasAward(26)) << "the three ahead were struck before the spin showed";
}

// The crowd grows from one dummy to three, and the check at the top of the second pass shows that
// one was not enough. The kills 3, 3, 4 show that a special is judged by itself: six over two
// specials earn nothing, four in one do.
TEST_F(HeroTest, ASpinThroughACrowdAndASpecialThatFellsFourEarnTheirAwards) {
    Enter();
    for (int more : {1, 2}) {
        EXPECT_FALSE(StageState::HasAward(26));
        for (int i = 0; i < more; ++i) AddDummy(0.2f);
        Hold(key::AttackKey, 0.6f);
        Wait(1.5f);
    }
    EXPECT_TRUE(StageState::HasAward(26));

    for (int kills : {3, 3, 4}) {
        EXPECT_FALSE(StageState::HasAward(25));
        hero->Send(msg::FillGauge);
        Press(key::SpecialKey);
        // The defeats are counted by hand while the special is under way; the long wait afterwards
        // lets it finish before the next round.
        for (int i = 0; i < kills; ++i) hero->CountBossKill();
        Wait(6);
    }
    EXPECT_TRUE(StageState::HasAward(25));
}

// One empty object serves both as the moving floor and as the hideout. Standing on it does not yet
// count as being there; that takes the dash and the landing.
TEST_F(HeroTest, RidesAMovingFloorAndDropsIntoTheHideout) {
    Enter();
    const Ref<GameObject> floor = Make("{}");
    floor->SetPosition(hero->Position() + kUp * 0.03f);
    hero->Send(msg::FollowGround, floor);
    hero->hideout = floor;
    Wait(0.2f);
    EXPECT_EQ(hero->Position().y, floor->Position().y);
    EXPECT_FALSE(hero->atHideout);
    Press(key::DashButtonKey);
    Wait(1);
    EXPECT_TRUE(hero->atHideout);
}

// Send must return true, meaning that something on the hero answers the cue. The second after each
// gives the routine time to run before the next one.
TEST_F(HeroTest, EveryCueOfADirectorPlaysWithoutError) {
    Enter();
    for (Message cue : {msg::SpawnSequenceFxA, msg::SpawnSequenceFxB, msg::SpawnSequenceFxC, msg::PlayHurtBackClip,
                        msg::PlayDashClip,     msg::PlayRecoverClip,  msg::PlayGrabbedClip,  msg::ActionRoutine08,
                        msg::PlayClipD,        msg::StopClipD,        msg::PlayClipE,        msg::StopClipE,
                        msg::PlayClipJ,        msg::StopClipJ,        msg::PlayClipPair,     msg::ActionRoutine01,
                        msg::ActionRoutine07,  msg::ActionRoutine14,  msg::ActionRoutine42,  msg::ResumeClipJ,
                        msg::ActionRoutine20,  msg::ActionRoutine33,  msg::ActionRoutine44,  msg::ChainRoutineA,
                        msg::ChainRoutineC,    msg::SlowMotionRoutine}) {
        EXPECT_TRUE(hero->Send(cue)) << cue.Text();
        Wait(1);
    }
    hero->StartRoutine(hero->VictoryPose());
    Wait(3);
    EXPECT_TRUE(Plays(clip::SkillClipC));
    // The pose holds its clip until told to stop, and the hero is free again one step later.
    hero->StopSkillClipC();
    Step();
    EXPECT_TRUE(IsFree());
}

TEST_F(HeroTest, ShowingAndHidingTheHerosOwnDisplaySetsItsStateAndTheHerosFlag) {
    Enter();
    const Ref<AuxDisplay> display = hero->Get<AuxDisplay>();
    // Showing a second time, after hiding, proves that the flag and the state go both ways and do
    // not stick.
    for (const auto& [cue, shown] : {std::pair{msg::ShowAux, true}, {msg::HideAux, false}, {msg::ShowAux, true}}) {
        ASSERT_TRUE(hero->Send(cue)) << cue.Text();
        EXPECT_EQ(hero->Parts().cues.AuxShown(), shown);
        EXPECT_EQ(display->state, shown ? 1 : 0);
    }
}

TEST_F(HeroTest, TheHeroSeizesTheNearestEnemyWithinItsGripOnTheGroundAndCutsAtNothing) {
    // Both are negative, so neither can be mistaken for an index into the enemies.
    constexpr int kListedFirst = -2, kNone = -1;
    struct Case {
        const char* name;
        std::vector<float> enemiesAhead;
        bool airborne;
        int seized;  ///< Which enemy; with none, the hero cuts instead.
    } cases[] = {
        {"the nearer of two", {0.05f, -0.03f}, false, 1},
        {"of two as near, the first the overlap finds", {0.04f, -0.04f}, false, kListedFirst},
        {"none within its grip", {0.1f}, false, kNone},
        {"none from the air", {0.03f}, true, kNone},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Enter();
        std::vector<Ref<TrainingDummy>> enemies;
        for (float ahead : test.enemiesAhead) enemies.push_back(AddDummy(ahead));
        Step();
        if (test.airborne) Press(key::DashButtonKey);
        int seized = test.seized;
        if (seized == kListedFirst) {
            // In a tie the expected enemy is whichever the physics lists first, which the test
            // cannot know beforehand. It asks the same question from the same spot, before the
            // grab changes anything.
            const Ref<GameObject> first =
                Physics::OverlapSphere(hero->Position(), 0.06f, LayerMask::Of(layer::kTarget)).front()->Object();
            seized = first == enemies[0]->Object() ? 0 : 1;
        }

        hero->Send(msg::ActionRoutine44);
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            SCOPED_TRACE(i);
            const bool grabbed = static_cast<int>(i) == seized;
            // Stops here on a mismatch, because the next check reads the first blow of the list.
            ASSERT_EQ(enemies[i]->Count(msg::ThrowGrabMessage), grabbed ? 1 : 0);
            if (grabbed) {
                EXPECT_EQ(enemies[i]->blows.front().amount, 8);
            }
        }
        // The cut's routine runs exactly when nobody was seized: grab and cut exclude each other.
        EXPECT_EQ(hero->IsRunning(msg::ComboStepRoutine01), seized == kNone);
        if (seized == kNone) continue;
        // Out of reach for the grab, and no longer.
        EXPECT_EQ(hero->Layer(), layer::kDead);
        // The two waits bracket the return to the hero's own layer: still away at 0.2 seconds,
        // back by 0.25.
        Wait(0.2f);
        EXPECT_EQ(hero->Layer(), layer::kDead);
        Wait(0.05f);
        EXPECT_EQ(hero->Layer(), layer::kHero);
    }
}

TEST_F(HeroTest, ShowingOffTheWeaponDrawsItsBonesAndLeavesTheHandsArtAlone) {
    Enter();
    Figure& figure = *hero->modelTransform->Get<Figure>();
    // An open hand at the outset is what makes the later check meaningful.
    ASSERT_EQ(figure.SwappedArt(object::SwordArmBone), sprite::HeroOpenHand);
    hero->ShowOffWeapon();
    Wait(0.3f);
    EXPECT_TRUE(hero->weaponDrawn);
    EXPECT_TRUE(figure.IsBoneVisible(object::DrawnBoneA));
    EXPECT_FALSE(figure.IsBoneVisible(object::WeaponBoneA));
    EXPECT_EQ(figure.SwappedArt(object::SwordArmBone), sprite::HeroOpenHand);
    // And it stays out: no rest puts it away.
    Wait(8);
    EXPECT_TRUE(hero->weaponDrawn);
}

// The skill used in the air shows the drawn bones but leaves the open hand in place. The attack on
// the ground afterwards removes the swapped art, which reads as an empty name.
TEST_F(HeroTest, ADrawThatShowsOnlyTheBonesLeavesTheSwordHandOpenTillACombosDrawClosesIt) {
    Enter();
    Figure& figure = *hero->modelTransform->Get<Figure>();
    Press(key::DashButtonKey);
    Wait(0.3f);
    Press(key::SkillKey);
    Step(2);
    ASSERT_TRUE(figure.IsBoneVisible(object::DrawnBoneA));
    EXPECT_EQ(figure.SwappedArt(object::SwordArmBone), sprite::HeroOpenHand);
    Wait(2);
    Press(key::AttackKey);
    Wait(0.3f);
    EXPECT_TRUE(figure.IsBoneVisible(object::DrawnBoneA));
    EXPECT_EQ(figure.SwappedArt(object::SwordArmBone), SpriteName());
}

TEST_F(HeroTest, ReachingUpKeepsTheHandTillItClosesAtTheEndAndSeatsThePropByTheLastFacing) {
    // The scene must be known before Enter asks for it by name.
    AddContent("scenes", "PropArena: {extends: Arena, children: {ModePropObjectName: {}}}");
    struct Case {
        Message cue;
        bool drawnFirst;
    };
    for (const Case& row : {Case{msg::ActionRoutine14, true}, Case{msg::ActionRoutine14, false},
                            Case{msg::ActionRoutine15, true}, Case{msg::ActionRoutine16, false}}) {
        SCOPED_TRACE(testing::Message() << row.cue.Text() << (row.drawnFirst ? " drawn" : " sheathed"));
        Enter(10, SpecialMove::A, "PropArena");
        // An attack draws the weapon and closes the hand, so both starting states are covered; the
        // assertion below confirms which one this row has.
        if (row.drawnFirst) {
            Press(key::AttackKey);
            Wait(1);
        }
        Figure& figure = *hero->modelTransform->Get<Figure>();
        const SpriteName hand = figure.SwappedArt(object::SwordArmBone);
        ASSERT_EQ(hand == sprite::HeroOpenHand, !row.drawnFirst);
        // The anchor is the one the hero found as it started, whatever it is called by now.
        const Ref<GameObject> anchor = hero->modelTransform->FindChild(object::PropAnchorName);
        anchor->SetName(ObjectName("RenamedAnchor"));

        hero->Send(row.cue);
        Step();
        EXPECT_FALSE(figure.IsBoneVisible(object::DrawnBoneA));
        EXPECT_EQ(figure.SwappedArt(object::SwordArmBone), hand);
        // Turned after the cue has begun, so the seat checked below belongs to a hero that changed
        // its facing midway.
        hero->FaceLeft();
        Wait(1);
        EXPECT_FALSE(hero->weaponDrawn);
        EXPECT_EQ(figure.SwappedArt(object::SwordArmBone), SpriteName());
        const Ref<GameObject> prop = Require(object::ModePropObjectName);
        // This cue leaves the prop free, while the other two hang it on the anchor at a fixed
        // place.
        if (row.cue == msg::ActionRoutine14) {
            EXPECT_FALSE(prop->Parent());
        } else {
            EXPECT_EQ(prop->Parent(), anchor);
            EXPECT_EQ(prop->LocalPosition(), (Vector3{3.2f, 37.4f, 11.5f}));
        }
    }
}

// The pose comes from the hero but is started on the dummy. Stopping the hero's routines must
// therefore leave it running.
TEST_F(HeroTest, TheVictoryPoseIsItsDirectorsRunAndOutlastsTheHerosOwn) {
    Enter();
    const Ref<TrainingDummy> director = AddDummy(1);
    director->StartRoutine(hero->VictoryPose());
    Step();
    hero->StopAllRoutines();
    Wait(3);
    EXPECT_TRUE(Plays(clip::SkillClipC));
}

TEST_F(HeroTest, TheFirstCombosSwingsPlayThroughAndTheBladeIsPutAwayAfterFiveSecondsOfRest) {
    Enter();
    float swinging = 0, puttingAway = 0, drawnFor = 0;
    for (int press = 0; press < 3; ++press) {
        Press(key::AttackKey);
        // Looks at the clips in each frame for 0.3 seconds after a press. Of these 0.9 seconds in
        // all, more than 0.6 must show a strike and none the blade being put away.
        for (const float start = Time::Now(); Time::Now() - start < 0.3f; Step()) {
            if (Plays(clip::PutAwayClip)) puttingAway += Time::Delta();
            if (Plays(clip::StepOneStrikeClip) || Plays(clip::StepTwoStrikeClip) || Plays(clip::StepThreeStrikeClip))
                swinging += Time::Delta();
        }
    }
    EXPECT_GT(swinging, 0.6f);
    EXPECT_EQ(puttingAway, 0);
    // Counts from the end of the third press's 0.3 seconds. The limit of 7 ends the loop if the
    // blade is never put away, and the check below then fails.
    for (; hero->weaponDrawn && drawnFor < 7; Step()) drawnFor += Time::Delta();
    EXPECT_NEAR(drawnFor, 5.25f, 0.5f);
}

}  // namespace
}  // namespace cinder
