/*
 * Wears down the larger structures and checks which sprite, layer and colliders they show after a
 * given amount of damage or number of blows. The tower goes by the strength of the blows, while
 * the post and the crate stack count blows whatever their strength. Hits are mostly sent as
 * HitCountMessage, and a Witness on the stage's object counts the reports of breaking and
 * collapse. The last tests cover what happens when a pool runs dry, in what order random values
 * are drawn, and props placed without something they need.
 */
#include "combat_test.h"
#include "platform/engine/random.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

using StructureTest = CombatTest;

TEST_F(StructureTest, BlowsCrackTheTowerQuarterByQuarterAndTheLastBringsItDownOnce) {
    struct Case {
        std::vector<int> blows;
        const char* look;
        bool collapses;
    };
    // Exactly a quarter off counts; one blow may pass every stage at once.
    const Case cases[] = {{{99}, "StructureSprite", false},         {{100}, "StructureSprite75", false},
                          {{100, 100}, "StructureSprite50", false}, {{150, 150}, "StructureSprite25", false},
                          {{400}, "StructureSpriteDown", true},     {{300, 100, 50}, "StructureSpriteDown", true}};
    const Ref<Witness> director = stage->Object()->Add<Witness>();
    // The steps fit a tower of 400 health: 99 leaves it whole, 100 takes the first quarter, and
    // 150 twice leaves exactly 100, the last quarter. In the final case it falls at 300 + 100, and
    // the further 50 must not report a second collapse.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        const Ref<GameObject> tower = Place("Watchtower", kRight * 0.6f);
        director->heard.clear();
        for (int blow : c.blows) {
            tower->Send(msg::HitCountMessage, blow);
            Step();
        }
        // Going down takes time: the wait leaves room for StructureDownMessage, which has to have
        // come by the end of it.
        Wait(3.5f);
        EXPECT_EQ(tower->FindChild(ObjectName::From("Frame"))->Get<Sprite>()->GetSprite(), SpriteName::From(c.look));
        EXPECT_EQ(director->Count(msg::StructureCollapseMessage), c.collapses ? 1 : 0);
        EXPECT_EQ(director->Count(msg::StructureDownMessage), c.collapses ? 1 : 0);
        EXPECT_EQ(tower->Layer(), c.collapses ? layer::kDead : layer::kProp);
        EXPECT_EQ(tower->FindChild(ObjectName::From("LanternA"))->Get<Renderer>()->IsEnabled(), !c.collapses);
        tower->Destroy();
        Wait(3);
    }
}

TEST_F(StructureTest, AHalfCrackCracksTheHutBeforeTheRoofSoATowerWithoutItsHutKeepsItsRoof) {
    const Ref<GameObject> tower = Place("Watchtower", kRight * 0.6f);
    const auto look = [&](const char* part) {
        return tower->FindChild(ObjectName::From(part))->Get<Sprite>()->GetSprite();
    };
    tower->FindChild(ObjectName::From("Hut"))->Destroy();
    Step();
    // A blow of 200 takes the tower to half. The frame changes first, then the missing hut raises
    // the error and ends the work, so the roof stays one stage behind the frame.
    tower->Send(msg::HitCountMessage, 200);
    EXPECT_EQ(TakeErrors("empty reference to a Sprite"), 1);
    Wait(0.5f);
    EXPECT_EQ(look("Frame"), SpriteName::From("StructureSprite50"));
    EXPECT_EQ(look("Roof"), SpriteName::From("StructureSpriteB75"));
}

TEST_F(StructureTest, TheHerosBladeWearsTheTowerDown) {
    // With 20 health instead of the usual amount, the hero's own attacks can bring it down within
    // the 20 tries of the loop.
    const Ref<GameObject> tower = Place("{extends: Watchtower, CollapsingStructure: {maxHealth: 20}}", kRight * 0.2f);
    for (int blow = 0; blow < 20 && tower->Layer() == layer::kProp; ++blow) {
        hero->SetPosition(spot);
        controller->FaceRight();
        Press(key::AttackKey);
        Wait(0.9f);
    }
    EXPECT_EQ(tower->Layer(), layer::kDead);
    EXPECT_FALSE(Live("StructurePiecePrefab").empty());
}

TEST_F(StructureTest, APostCracksEveryFourBlowsBreaksOnceAndCanBeMadeWhole) {
    const Ref<Witness> director = stage->Object()->Add<Witness>();
    const Ref<GameObject> post = Place("CrackingPost", kRight * 0.6f);
    const Ref<Sprite> look = post->FindChild(ObjectName::From("Body"))->Get<Sprite>();
    struct Case {
        int blows;
        const char* look;
        int layer, breaks;
    };
    int blows = 0;
    // The numbers are totals since the start, not blows to add: from 4 to 8 the loop sends four
    // more. Strength 7 has no effect, as three blows, 21 in sum, still leave the first look.
    for (const Case c : {Case{3, "CrackSprite1", layer::kProp, 0}, Case{4, "CrackSprite2", layer::kProp, 0},
                         Case{8, "CrackSprite3", layer::kProp, 0}, Case{12, "CrackSprite4", layer::kDead, 1},
                         Case{20, "CrackSprite4", layer::kDead, 1}}) {
        SCOPED_TRACE(c.blows);
        while (blows < c.blows) {
            post->Send(msg::HitCountMessage, 7);
            ++blows;
        }
        EXPECT_EQ(look->GetSprite(), SpriteName::From(c.look));
        EXPECT_EQ(post->Layer(), c.layer);
        EXPECT_EQ(director->Count(msg::ObjectBrokenMessage), c.breaks);
    }
    // No step runs between the blows, so the pieces thrown so far are still live when they are
    // counted.
    EXPECT_GE(Live("DebrisPrefab").size(), 9u);
    post->Send(msg::ResetIntact);
    EXPECT_EQ(look->GetSprite(), sprite::CrackSprite1);
    EXPECT_EQ(post->Layer(), layer::kProp);
}

TEST_F(StructureTest, ACrateStackTakesTwelveBlowsAndThenOnlyItsHeapIsLeft) {
    const Ref<GameObject> stack = Place("CrateStack", kRight * 0.6f);
    const Ref<Sprite> look = stack->FindChild(ObjectName::From("Body"))->Get<Sprite>();
    const Ref<Collider> top = stack->FindChild(ObjectName::From("Top"))->Get<Collider>();
    const Ref<Collider> heap = stack->FindChild(ObjectName::From("Heap"))->Get<Collider>();
    struct Case {
        int blows;
        const char* look;
    };
    int blows = 0;
    for (const Case c : {Case{1, "DamageSprite1"}, Case{3, "DamageSprite1"}, Case{4, "DamageSprite2"},
                         Case{8, "DamageSprite3"}, Case{11, "DamageSprite3"}, Case{12, "DamageSprite4"}}) {
        for (; blows < c.blows; ++blows) stack->Send(msg::HitCountMessage, 3);
        Step();
        EXPECT_EQ(look->GetSprite(), SpriteName::From(c.look)) << c.blows;
        // The heap's collider takes over at the twelfth blow, just when those of the stack and its
        // top go out, so the remains are solid only where the heap lies.
        EXPECT_EQ(heap->IsEnabled(), c.blows == 12) << c.blows;
    }
    EXPECT_FALSE(stack->Get<Collider>()->IsEnabled());
    EXPECT_FALSE(top->IsEnabled());
    // The wait lets the earlier pieces vanish, so an empty list afterwards shows that a blow on
    // the heap throws no new ones.
    Wait(1.5f);
    stack->Send(msg::HitCountMessage, 3);
    EXPECT_TRUE(Live("DebrisPrefab").empty());
}

TEST_F(StructureTest, ABlowOnACrateStackWithNoChipOrSecondPieceToSpareIsNotCounted) {
    const Ref<GameObject> stack = Place("CrateStack", kRight * 0.6f);
    const Ref<Collider> heap = stack->FindChild(ObjectName::From("Heap"))->Get<Collider>();
    for (const char* scarce : {"ChipEffectPrefab", "DebrisPrefab"}) {
        SCOPED_TRACE(scarce);
        // A limit of one, with that one held by the test, leaves the stack nothing to spawn. The
        // pool is made again without the limit before the next round.
        Pool(pool::EffectPool).CreatePrefabPool({.prefab = PrefabName::From(scarce), .limit = 1});
        const Ref<GameObject> held = Pool(pool::EffectPool).Spawn(PrefabName::From(scarce), spot + kUp * 5);
        ASSERT_TRUE(held);
        stack->Send(msg::HitCountMessage, 3);
        EXPECT_EQ(TakeErrors("to spare"), 1);
        Pool(pool::EffectPool).CreatePrefabPool({.prefab = PrefabName::From(scarce)});
        Pool(pool::EffectPool).DespawnAll();
    }
    // The two refused blows must not count. If they did, the heap would appear at the tenth blow
    // of this loop, but it has to wait for the twelfth.
    for (int blow = 0; blow < 11; ++blow) stack->Send(msg::HitCountMessage, 3);
    Step();
    EXPECT_FALSE(heap->IsEnabled());
    stack->Send(msg::HitCountMessage, 3);
    Step();
    EXPECT_TRUE(heap->IsEnabled());
}

TEST_F(StructureTest, ACrateStackDrawsItsChipsHeightBeforeItsTurn) {
    const Ref<GameObject> stack = Place("CrateStack", kRight * 0.6f);
    const float holderY = stack->FindChild(ObjectName::From("Body"))->Position().y;
    // A second generator started from the game's current state foretells the next draw without
    // using it up. It must be made after the stack is placed and right before the blow, since a
    // draw in between would shift the sequence. If the chip drew its turn first, the height would
    // no longer match.
    RandomGenerator ahead(State().random.State());
    const float height = ahead.Range(0.3f, 0.4f);
    stack->Send(msg::HitCountMessage, 3);
    const std::vector<Ref<GameObject>> chips = Live("ChipEffectPrefab");
    ASSERT_EQ(chips.size(), 1u);
    EXPECT_NEAR(chips[0]->Position().y, holderY + height, 1e-5f);
}

TEST_F(StructureTest, APostOrTowerShortOfItsStageOrControllerStopsAsItWakesAndPropsShortOfAPoolAsTheyStart) {
    stage->Object()->SetTag(tag::ZoneTagA);
    Make("{extends: CrackingPost}");
    EXPECT_EQ(TakeErrors("StageStateTag"), 1);
    // The tag goes back before the tower's turn, so that the tower lacks nothing but the
    // controller.
    stage->Object()->SetTag(tag::StageStateTag);
    const Ref<GameObject> effects = Require(tag::AudioControllerTag2);
    effects->SetActive(false);
    Make("{extends: Watchtower}");
    EXPECT_EQ(TakeErrors("AudioControllerTag2"), 1);
    effects->SetActive(true);

    struct Case {
        PoolName missing;
        const char *prop, *script;
    };
    for (const Case& test : {Case{pool::StagePool, "CrackingPost", "CrackableProp"},
                             Case{pool::EffectPool, "CrateStack", "StagedBreakableProp"},
                             Case{pool::EffectPool, "Watchtower", "CollapsingStructure"},
                             Case{pool::StagePool, "SwingingSign", "BoneTimeScrubber"}}) {
        SCOPED_TRACE(test.prop);
        // The scene is entered anew for each case, before the pool is taken away, so that a pool
        // lost in one case is not missing in the next. The prop comes last, as it looks for its
        // pool when it starts.
        Enter();
        LosePool(test.missing);
        Place(test.prop, kRight * 0.6f);
        EXPECT_EQ(TakeErrors(test.script), 1);
        TakeErrors("no pool");
    }
}

}  // namespace
}  // namespace cinder
