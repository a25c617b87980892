#include "combat_test.h"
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        const Ref<GameObject> tower = Place("Watchtower", kRight * 0.6f);
        director->heard.clear();
        for (int blow : c.blows) {
            tower->Send(msg::HitCountMessage, blow);
            Step();
        }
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

TEST_F(StructureTest, TheHerosBladeWearsTheTowerDown) {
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
    EXPECT_GE(Live("DebrisPrefab").size(), 9u);
    post->Send(msg::ResetIntact);
    EXPECT_EQ(look->GetSprite(), sprite::CrackSprite1);
    EXPECT_EQ(post->Layer(), layer::kProp);
}

}  // namespace
}  // namespace cinder
