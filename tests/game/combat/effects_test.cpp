/*
 * Checks the effects of a fight: dust, debris, shadows, tints, damage numbers, gauges, movers,
 * blasts and crystal bursts. Objects are served by named pools or built from inline text, driven
 * by messages or left to run, then read back through positions, colours, sprites and counts of
 * live objects. Several tests copy the random generator and replay its draws, so the number and
 * order of draws are part of what is checked. Pools, tags and the error list are shared within a
 * test; where one is broken on purpose, the expected errors are taken out before the next count.
 */
#include "game/combat/effects.h"

#include <fmt/format.h>
#include <cmath>
#include <map>
#include <set>

#include "combat_test.h"
#include "game/combat/character_shadow.h"
#include "game/combat/tint_controller.h"
#include "game/combat/volley_spawner.h"
#include "game/names/stage_props.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/animation.h"
#include "platform/sprites/particle_system.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/sprite.h"
#include "platform/sprites/text_mesh.h"
#include "platform/sprites/ui_item.h"

namespace cinder {
namespace {

// Adds to the arena a counter of landings and a prefab written for these tests, because several of
// them need a piece that both fades and answers to frames.
class EffectsTest : public CombatTest {
protected:
    /// Follows a piece until it leaves, and counts how often it comes down.
    int CountLandings(Ref<GameObject> piece) {
        // A landing is a step that goes from more than 0.005 above the ground to within it: 0.02
        // then 0.004 counts once, and 0.004 then 0 does not count again. The count is updated
        // before the activity test, so the landing at which the piece leaves is included.
        int landings = 0;
        float before = piece->Position().y;
        EXPECT_TRUE(WaitUntil([&] {
            const float y = piece->Position().y;
            landings += before > kGroundY + 0.005f && y <= kGroundY + 0.005f;
            before = y;
            return !piece->IsActive();
        }));
        return landings;
    }
    /// A chip that fades when told to and shows the frames it is told to show.
    const char* FadingChip() {
        // The call itself registers the prefab, so a test must go through this function before it
        // spawns the name; the returned text is only that name.
        AddContent("prefabs",
                   "FadingChip: {extends: Piece, DebrisPieceJ: {body: Body, speed: [0.1, 0.3], gravity: 6, "
                   "frames: [Pebble, Splinter, Bolt, Lens, Plate, Cog]}}");
        return "FadingChip";
    }
};

TEST_F(EffectsTest, EachRunningPuffDrawsItsPlaceBeforeItsSize) {
    for (const float facing : {1.f, -1.f}) {
        SCOPED_TRACE(facing);
        // Works on a copy, so the draws below foretell the puff's values without moving the game's
        // own generator on.
        RandomGenerator ahead = State().random;
        // Braces evaluate their parts from left to right, which fixes the draws as x, then y, then
        // z. Arguments in round brackets would have no such order.
        const Vector3 offset{-facing * ahead.Range(0.f, 0.01f), ahead.Range(0.f, 0.02f), ahead.Range(0.02f, 0.04f)};
        static_cast<void>(ahead.Range(0, 3));  // the look the puff picks as it comes out of the pool
        const float width = ahead.Range(0.25f, 0.28f), height = ahead.Range(0.25f, 0.28f);
        // Counted afresh for each facing, so puffs still alive from an earlier round do not upset
        // the check for exactly one more.
        const std::size_t before = Live("RunDustPrefab").size();
        controller->StartRoutine(RunDustRoutine(hero, facing));
        // No step has run since the routine was started, so the puff has to come out in the
        // routine's first stretch, before it waits for anything.
        const auto puffs = Live("RunDustPrefab");
        ASSERT_EQ(puffs.size(), before + 1);
        const Ref<GameObject> puff = puffs.back();
        EXPECT_NEAR(Distance(puff->Position(), hero->Position() + offset), 0, 1e-5f);
        EXPECT_FLOAT_EQ(Abs(puff->LocalScale().x), width);  // its flip message mirrors it
        EXPECT_FLOAT_EQ(puff->LocalScale().y, height);
        EXPECT_FLOAT_EQ(puff->LocalScale().z, 0.28f);
        Wait(1);
    }
}

TEST_F(EffectsTest, APuffToldToPickItsSpriteDrawsOneOfItsLooksAgain) {
    const Ref<GameObject> puff = Spawn("RunDustPrefab", kUp * 0.2f);
    std::set<std::string> seen;
    // Forty picks leave little to chance: with three equal looks, a given one is missed with a
    // probability of (2/3)^40, about one in ten million.
    for (int i = 0; i < 40; ++i) {
        puff->Send(msg::PickSprite);
        seen.insert(std::string(puff->Get<Sprite>()->GetSprite().Text()));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"PuffSprite1", "PuffSprite2", "PuffSprite3"}));
}

TEST_F(EffectsTest, DebrisLeavesAtItsLandingAndOneSoonerOnceItIsReused) {
    struct Case {
        const char* prefab;
        int first, later;
    };
    // The first number belongs to a fresh piece and the second to the same piece reused. RockPiece
    // leaves at its fourth landing and then at its third, while a leaf, a shard and a chip keep
    // their number.
    for (const Case& c : {Case{"RockPiece", 4, 3}, Case{"PlankPiece", 4, 3}, Case{"PropDebrisPrefabC", 4, 3},
                          Case{"RubblePrefab", 3, 2}, Case{"DebrisPrefab", 3, 2}, Case{"ChargeDebrisPrefab", 4, 3},
                          Case{FadingChip(), 3, 2}, Case{"LeafScrapPrefab", 1, 1}, Case{"ScatterPrefab", 4, 3},
                          Case{"ArmourShardPrefab", 4, 4}, Case{"ChipEffectPrefab", 6, 6}}) {
        EXPECT_EQ(CountLandings(Spawn(c.prefab, kUp * 0.2f)), c.first) << c.prefab;
        // CountLandings returns only once the piece has left, so this spawn can be served with the
        // piece that has just gone back.
        EXPECT_EQ(CountLandings(Spawn(c.prefab, kUp * 0.2f)), c.later) << c.prefab;
    }
}

TEST_F(EffectsTest, WreckageAndPebblesGoBackToTheEffectsPoolWhicheverPoolServedThem) {
    // One that stops on a frame to lie down and fade, then pieces of each kind that just bounce away.
    for (const char* prefab : {"WreckagePrefab", "PebblePiece", "RockPiece", "PropPiece", "PropDebrisPrefabC",
                               "RubblePrefab", "TimberPrefab", "ChargeDebrisPrefab"}) {
        SCOPED_TRACE(prefab);
        // StagePool serves the piece on purpose. It tries to go back to EffectPool, which does not
        // know it, and the refusal is what gets counted.
        const Ref<GameObject> stray = Pool(pool::StagePool).Spawn(Prefab(prefab), spot + kUp * 0.2f);
        // Without the string_view, comparing two character pointers would compare addresses and
        // not the text.
        if (std::string_view{prefab} == "WreckagePrefab") stray->Send(msg::ShowFrame.Numbered(13));
        Wait(7);
        EXPECT_GE(TakeErrors("is not a live instance of EffectPool"), 1);
        EXPECT_TRUE(stray->IsActive());
        // The piece could not leave by itself and is still active, so the test hands it back to
        // the pool that really served it.
        Pool(pool::StagePool).Despawn(stray);
    }
}

TEST_F(EffectsTest, AChipLeavesAtItsFifthLandingForThePoolThatServedIt) {
    const Ref<GameObject> chip = Pool(pool::StagePool).Spawn(Prefab("ChipEffectPrefab"), spot + kUp * 0.2f);
    Wait(7);
    // The counterpart of the test above: a chip from the same foreign pool does leave, is no
    // longer listed as spawned there, and raises no error.
    EXPECT_FALSE(chip->IsActive());
    EXPECT_FALSE(Pool(pool::StagePool).IsSpawned(chip));
    EXPECT_EQ(TakeErrors("is not a live instance"), 0);
}

TEST_F(EffectsTest, DebrisDrawsOnlyWhatItsKindDrawsAtItsSpawn) {
    // Its look, weight, sideways speed, drift, rise, count, take-off speed, side, spin and roll, as far as it has each.
    const struct {
        const char* prefab;
        int draws;
    } kinds[] = {{"LeafScrapPrefab", 6}, {"ScatterPrefab", 5},     {"ScatterBPrefab", 5}, {"ArmourShardPrefab", 5},
                 {FadingChip(), 4},      {"ChipEffectPrefab", 6},  {"DebrisPrefab", 4},   {"PebblePiece", 5},
                 {"RockPiece", 4},       {"PropDebrisPrefabC", 4}, {"WreckagePrefab", 4}, {"ChargeDebrisPrefab", 6}};
    for (const auto& kind : kinds) {
        // The state is read right before the spawn and no step follows before the count, so
        // scripts that draw at every step add nothing to it.
        const std::uint64_t before = State().random.State();
        Spawn(kind.prefab, kUp * 0.3f);
        EXPECT_EQ(DrawsSince(before), kind.draws) << kind.prefab;
    }
}

TEST_F(EffectsTest, AChipDrawsItsWeightAfterItsFlightAndAShardItsRollBeforeIt) {
    for (int life = 0; life < 4; ++life) {
        RandomGenerator ahead = State().random;
        // Passes over the four draws of the chip's flight, so that the next one is the choice of
        // its weight range.
        for (int draw = 0; draw < 4; ++draw) ahead.Value();
        const FloatRange weights[] = {{5, 5.1f}, {5.1f, 5.2f}, {6, 6.2f}};
        // The integer Range leaves out its upper end: 0, 1 or 2 come out, which keeps the index
        // inside the three ranges.
        const FloatRange weight = weights[ahead.Range(0, 3)];
        const float gravity = ahead.Range(weight.from, weight.to);
        const Ref<GameObject> chip = Spawn("ChipEffectPrefab", kUp * 0.3f);
        // The script is reached by its class name and the value by its field name, so renaming
        // either one breaks this check.
        EXPECT_FLOAT_EQ(chip->GetByClassName("RandomSpriteColorEffect")->GetField("gravity").As<float>(), gravity);

        // The chip's spawn has moved the game's generator on, so a new copy is needed before the
        // shard's draws can be foretold.
        ahead = State().random;
        // One draw comes before the roll and is passed over; the roll itself is a whole number of
        // degrees from 0 to 359.
        ahead.Range(0, 5);
        const float roll = static_cast<float>(ahead.Range(0, 360));
        const Ref<GameObject> shard = Spawn("ArmourShardPrefab", kUp * 0.3f);
        EXPECT_NEAR(shard->FindChild(ObjectName::From("Body"))->LocalEulerAngles().z, roll, 0.01f);
    }
}

TEST_F(EffectsTest, APieceWithAStopFrameLiesFourSecondsAndFadesInOne) {
    const Ref<GameObject> piece = Spawn("WreckagePrefab", kUp * 0.2f);
    const Ref<Sprite> body = piece->GetInChildren<Sprite>();
    piece->Send(msg::ShowFrame.Numbered(13));
    ASSERT_TRUE(WaitUntil([&] { return body->GetSprite().Text() == "FlatPlank"; }));
    const Vector3 resting = piece->Position();
    // Counted from the moment it lies flat: four seconds at rest and half of the one-second fade
    // leave an opacity of 0.5. The next wait brings the total to 5.05 s, just past the end.
    Wait(4.5f);
    EXPECT_EQ(piece->Position(), resting);
    EXPECT_NEAR(body->color.a, 0.5f, 0.04f);
    Wait(0.55f);
    EXPECT_FALSE(piece->IsActive());
}

TEST_F(EffectsTest, AChargesAndATollBarsPiecesAllFlyOffToTheirRight) {
    for (const char* prefab : {"ChargeDebrisPrefab", "DebrisPiecePrefab"})
        for (int life = 0; life < 12; ++life) {
            // One piece going right could be luck. If the sides were even, twelve in a row would
            // happen about once in 4096 tries.
            const Ref<GameObject> piece = Spawn(prefab, kUp * 0.2f);
            const float from = piece->Position().x;
            Step(6);
            EXPECT_GT(piece->Position().x, from) << prefab << " " << life;
            Pool(pool::EffectPool).DespawnAll();
        }
}

TEST_F(EffectsTest, TheHerosShadowLiesOnHisOwnGroundAndAStandInsAtAFixedHeight) {
    ASSERT_EQ(Live("GroundShadow").size(), 1u);
    const Ref<GameObject> shadow = Live("GroundShadow")[0];
    // A stage that lowers his ground, as an ending's walk or a fall through the floor does, takes his shadow with it.
    for (const float ground : {0.12f, -1.f}) {
        SCOPED_TRACE(ground);
        controller->groundY = ground;
        hero->SetY(ground + 0.15f);
        Step();
        EXPECT_NEAR(shadow->Position().y, ground, 1e-5f);
        EXPECT_NEAR(shadow->Position().x, hero->Position().x - 0.004f, 1e-5f);
        // The formula reads his height after the step, since he may have moved in it. At exactly
        // 0.15 above his ground it gives 0.6 + 0.4 * 0.5 = 0.8, and on the ground it gives 1.
        EXPECT_NEAR(shadow->LocalScale().x, 0.6f + 0.4f * (ground + 0.3f - hero->Position().y) / 0.3f, 1e-4f);
    }

    // One without a hero's controller keeps to the floor's height, a little ahead of itself.
    const Ref<GameObject> standIn = Place("{CharacterShadowB: {}}");
    Step();
    ASSERT_EQ(Live("GroundShadow").size(), 2u);
    const Ref<GameObject> its = Live("GroundShadow")[1];
    standIn->SetY(0.1f);
    Step();
    EXPECT_NEAR(its->Position().y, 0.2f, 1e-5f);
    EXPECT_NEAR(its->Position().x, standIn->Position().x + 0.003f, 1e-5f);
    // Measured from 0.2 + 0.3 = 0.5, a height of 0.1 leaves 0.4 and a width of about 1.13. The
    // width is therefore not held to 1 when the figure is lower than its shadow.
    EXPECT_NEAR(its->LocalScale().x, 0.6f + 0.4f * 0.4f / 0.3f, 1e-4f);
}

// Driven by name: shown anew, put out and lit, or shown for good until hidden; a fresh one replaces the last.
TEST_F(EffectsTest, AnEnemysShadowAnswersItsNames) {
    // The hero already has a shadow in the arena, so the counts here are relative to what was
    // there before the enemy came.
    const std::size_t before = Live("GroundShadow").size();
    const Ref<GameObject> enemy = Place("{CharacterShadowA: {}}");
    Step();
    ASSERT_EQ(Live("GroundShadow").size(), before + 1);
    // Looks up the last shadow at each call, because showing a shadow anew may replace the object
    // and a stored reference could point to the old one.
    const auto lit = [&] { return Live("GroundShadow").back()->Get<Renderer>()->IsEnabled(); };

    enemy->Send(msg::ShadowRendererOff);
    EXPECT_FALSE(lit());
    enemy->Send(msg::ShowShadow);
    EXPECT_EQ(Live("GroundShadow").size(), before + 1) << "the last goes back";
    EXPECT_TRUE(lit()) << "a shown shadow is lit";

    enemy->Send(msg::ShadowRendererOff);
    enemy->Send(msg::ShadowRendererOn);
    EXPECT_TRUE(lit());

    enemy->Send(msg::ShowShadowOn);
    EXPECT_EQ(Live("GroundShadow").size(), before + 1);
    // Put out first, so that a shadow wrongly shown anew would give itself away by being lit.
    enemy->Send(msg::ShadowRendererOff);
    enemy->Send(msg::ShowShadow);
    EXPECT_FALSE(lit()) << "one shown for good is not shown again";

    enemy->Send(msg::HideShadow);
    EXPECT_EQ(Live("GroundShadow").size(), before);
    enemy->Send(msg::ShowShadow);
    EXPECT_EQ(Live("GroundShadow").size(), before + 1) << "hidden, it may be shown again";
    // Spawning over a shadow that is already there must replace it too: the count stays at one
    // more than before, not two.
    enemy->Send(msg::SpawnShadow);
    EXPECT_EQ(Live("GroundShadow").size(), before + 1);
}

// The hero's shadow, by name: gone and back where the stage allows it, and the second one of a skill's shape.
TEST_F(EffectsTest, TheHerosShadowAnswersItsNames) {
    const std::size_t before = Live("GroundShadow").size();
    hero->Send(msg::DespawnShadow);
    EXPECT_EQ(Live("GroundShadow").size(), before - 1);
    hero->Send(msg::ShowShadowIfAllowed);
    EXPECT_EQ(Live("GroundShadow").size(), before);
    hero->Send(msg::ShowSecondShadow);
    EXPECT_EQ(Live("GroundShadow").size(), before + 1);
    hero->Send(msg::HideSecondShadow);
    EXPECT_EQ(Live("GroundShadow").size(), before);

    const Ref<GameObject> left = Live("GroundShadow").back();
    const Vector3 where = left->Position();
    hero->Send(msg::ClearReferences);
    // Moves him well away, so a shadow that still followed would have to change its place in the
    // step below.
    hero->SetX(hero->Position().x + 0.2f);
    Step();
    EXPECT_EQ(left->Position(), where) << "let go, it follows him no more";
    EXPECT_TRUE(left->IsActive());
}

TEST_F(EffectsTest, OnlyAPieceThatCanFadeStartsItsNextLifeOpaque) {
    // The number is the opacity expected in the next life: 0.5 means the value set below was
    // carried over, and 1 means the piece made itself opaque again.
    for (const auto& [prefab, alpha] : {std::pair{"PebblePiece", 0.5f},
                                        {"PropDebrisPrefabC", 0.5f},
                                        {"LeafScrapPrefab", 0.5f},
                                        {"WreckagePrefab", 1.f},
                                        {"ChargeDebrisPrefab", 1.f}}) {
        const Ref<GameObject> piece = Spawn(prefab, kUp * 0.2f);
        piece->GetInChildren<Sprite>()->color.a = 0.5f;
        Pool(pool::EffectPool).DespawnAll();
        // The check means something only if the pool returns the very same piece, so the test
        // stops here when it does not.
        ASSERT_EQ(Spawn(prefab, kUp * 0.2f), piece) << prefab;
        EXPECT_FLOAT_EQ(piece->GetInChildren<Sprite>()->color.a, alpha) << prefab;
        Pool(pool::EffectPool).DespawnAll();
    }
}

// Told its weight, a fading chip keeps its own; a mixed piece takes it.
TEST_F(EffectsTest, OnlyAPieceThatTakesAWeightByMessageChangesItsFall) {
    const struct {
        const char *prefab, *kind;
        bool keeps;
    } pieces[] = {{FadingChip(), "DebrisPieceJ", true}, {"MixedWreckagePrefab", "DebrisPieceN", false}};
    for (const auto& [prefab, kind, keeps] : pieces) {
        const Ref<GameObject> piece = Spawn(prefab, kUp * 0.3f);
        const Ref<Script> flight = piece->GetByClassName(kind);
        // The weight is read before and after the message, so a piece that keeps its own needs no
        // figure here. One that takes the message must end between 6 and 6.2.
        const float own = flight->GetField("gravity").As<float>();
        piece->Send(msg::PickGravityHeavy);
        const float now = flight->GetField("gravity").As<float>();
        if (keeps)
            EXPECT_FLOAT_EQ(now, own);
        else
            EXPECT_TRUE(now >= 6 && now <= 6.2f) << now;
        Pool(pool::EffectPool).DespawnAll();
    }
}

TEST_F(EffectsTest, AFadingChipAndASummonsDebrisDrawTheWaitBeforeTheirFadeAndOtherPiecesJustWait) {
    for (const auto& [prefab, draws] : {std::pair{FadingChip(), 1}, {"SummonEffectNameB", 1}, {"RubblePrefab", 0}}) {
        const Ref<GameObject> piece = Spawn(prefab, kUp * 0.2f);
        // Taken after the spawn, so the draws a piece makes as it appears are left out and only
        // those caused by StartRest are counted.
        const std::uint64_t before = State().random.State();
        piece->Send(msg::StartRest);
        EXPECT_EQ(DrawsSince(before), draws) << prefab;
    }
}

TEST_F(EffectsTest, ARestingPieceDrawsItsSideBeforeItsWidth) {
    for (int life = 0; life < 6; ++life) {
        const Ref<GameObject> piece = Spawn("WreckagePrefab", kUp * 0.2f);
        const Ref<Sprite> body = piece->GetInChildren<Sprite>();
        piece->Send(msg::ShowFrame.Numbered(13));  // rests without drawing its rest frame
        std::uint64_t before = 0;
        // Steps by hand so that the state from just before the step in which the piece lies down
        // is still at hand. The limit of 600 keeps a piece that never rests from looping for ever.
        for (int step = 0; step < 600 && body->GetSprite().Text() != "FlatPlank"; ++step) {
            before = State().random.State();
            Step();
        }
        // The arena's own scripts draw first, as every step.
        const int background = DrawsSince(before) - 2;
        RandomGenerator ahead(before);
        for (int draw = 0; draw < background; ++draw) ahead.Value();
        const float side = ahead.Range(0, 2) == 0 ? 1.f : -1.f;
        EXPECT_FLOAT_EQ(piece->LocalScale().x, side * ahead.Range(0.95f, 1.05f)) << life;
        Pool(pool::EffectPool).DespawnAll();
    }
}

// A mixed piece has no weight of its own: one never weighed flies off and never lands.
TEST_F(EffectsTest, AMixedPieceFallsOnlyOnceItIsWeighed) {
    for (const bool weighed : {false, true}) {
        SCOPED_TRACE(weighed);
        const Ref<GameObject> piece = Spawn("MixedWreckagePrefab", kUp * 0.2f);
        if (weighed) piece->Send(msg::PickGravityLight);
        // Both runs ask for the same frame, so the weight is the only thing that differs between
        // them.
        piece->Send(msg::ShowFrame.Numbered(1));
        Wait(3);
        // One check serves both runs: after three seconds an unweighed piece must be more than 0.5
        // above the ground and a weighed one must not.
        EXPECT_EQ(piece->Position().y > kGroundY + 0.5f, !weighed) << piece->Position().y;
        Pool(pool::EffectPool).DespawnAll();
    }
}

// Every kind's third and fifth frames show the first kind's third and fifth looks, and every prefab answers all
// fifteen; a body missing stops it as it wakes.
TEST_F(EffectsTest, AMixedPieceSharesTwoLooksAcrossItsKindsAndNeedsItsBodyAsItWakes) {
    for (const char* prefab : {"MixedWreckagePrefab", "InkSpatterPrefabA", "InkSpatterPrefabB"}) {
        SCOPED_TRACE(prefab);
        const Ref<GameObject> piece = Spawn(prefab, kUp * 0.2f);
        const Ref<Sprite> body = piece->GetInChildren<Sprite>();
        std::vector<std::string> looks;
        for (int frame = 1; frame <= 15; ++frame) {
            piece->SendRequired(msg::ShowFrame.Numbered(frame));
            looks.emplace_back(body->GetSprite().Text());
        }
        for (const int kind : {1, 2}) {
            // Frames count from 1 but the list from 0, five to a kind. For kind 1 this compares
            // index 7, frame 8, with index 2, frame 3.
            EXPECT_EQ(looks[kind * 5 + 2], looks[2]);
            EXPECT_EQ(looks[kind * 5 + 4], looks[4]);
        }
        // Fifteen frames less the four shared ones, two for each of the later kinds, leave eleven
        // different looks.
        EXPECT_EQ(std::set(looks.begin(), looks.end()).size(), 11u);
        Pool(pool::EffectPool).DespawnAll();
    }
    // A summon's bouncing debris and the plain pieces of both layouts need their body as they wake too.
    AddContent("prefabs",
               "BodilessPiece: {DebrisPieceN: {speed: [0.1, 0.3]}}\nBodilessBouncer: {BouncingDebrisB: {speed: [0.1, "
               "0.3]}}\nBodilessPebble: {DebrisPieceB: {}}\nBodilessShard: {DebrisPieceA: {}}\nBodilessFlake: "
               "{DebrisPieceF: {}}");
    for (const char* bodiless :
         {"BodilessPiece", "BodilessBouncer", "BodilessPebble", "BodilessShard", "BodilessFlake"}) {
        SCOPED_TRACE(bodiless);
        Spawn(bodiless);
        EXPECT_EQ(TakeErrors("in Awake"), 1);
        // Takes out whatever other errors name this prefab, so that the next one is counted from
        // an empty list.
        TakeErrors(bodiless);
    }
}

TEST_F(EffectsTest, AMixedPieceNeverAskedForAFrameLiesDownAsItIsWhenItDrawsTheRarestRest) {
    std::vector<Ref<GameObject>> pieces;
    // The rest picture is left to chance, so thirty pieces are dropped to have the rarest outcome
    // turn up at least once. They are given a weight, without which they would not land, but no
    // frame.
    for (int i = 0; i < 30; ++i) {
        pieces.push_back(Spawn("InkSpatterPrefabA", kUp * 0.2f));
        pieces.back()->Send(msg::PickGravityHeavy);
    }
    Wait(2);
    std::multiset<std::string> shown;
    for (const Ref<GameObject>& piece : pieces)
        shown.insert(std::string(piece->GetInChildren<Sprite>()->GetSprite().Text()));
    EXPECT_GT(shown.count("KelpBlob"), 0u) << "it keeps the look it was spawned with";
    EXPECT_EQ(shown.count("KelpPuddle"), 0u) << "the rarest rests belong to the kinds it was never asked to show";
    // The four pictures together must account for every piece, so a picture outside this list
    // would make the sum fall short.
    EXPECT_EQ(shown.count("KelpBlob") + shown.count("FlatMossScrap") + shown.count("FlatKelpPebble") +
                  shown.count("KelpSmear"),
              pieces.size());
}

TEST_F(EffectsTest, AMixedPieceDrawsItsRestItsWidthAndThenItsSide) {
    for (int life = 0; life < 6; ++life) {
        const Ref<GameObject> piece = Spawn("MixedWreckagePrefab", kUp * 0.2f);
        const Ref<Sprite> body = piece->GetInChildren<Sprite>();
        piece->Send(msg::PickGravityLight);
        piece->Send(msg::ShowFrame.Numbered(1));
        // A piece counts as resting once it shows one of the lying pictures; they share a prefix
        // except for the ink one, which is tested by its full name.
        const auto resting = [&] {
            const std::string_view shown = body->GetSprite().Text();
            return shown.starts_with("Flat") || shown == "InkPuddle";
        };
        std::uint64_t before = 0;
        for (int step = 0; step < 600 && !resting(); ++step) {
            before = State().random.State();
            Step();
        }
        ASSERT_TRUE(resting()) << life;
        // The arena's own scripts draw first, as every step; then the rest picture, the width and the side.
        const int background = DrawsSince(before) - 3;
        RandomGenerator ahead(before);
        for (int draw = 0; draw < background + 1; ++draw) ahead.Value();
        const float width = ahead.Range(0.95f, 1.15f);
        // The width was drawn in a statement of its own above, so it surely comes before the side;
        // within one expression the order would be open.
        EXPECT_FLOAT_EQ(piece->LocalScale().x, (ahead.Range(0, 2) == 0 ? 1.f : -1.f) * width) << life;
        Pool(pool::EffectPool).DespawnAll();
    }
}

TEST_F(EffectsTest, AFadingPieceThatLandsAsItsFadeEndsLeavesOnce) {
    // Sixty units up, the chip is still in the air when the wait below ends, so its landings are
    // the ones staged by hand.
    const Ref<GameObject> piece = Spawn(FadingChip(), kUp * 60);
    // Added to the live piece so that the notices sent as it goes back to its pool can be counted.
    const Ref<Witness> witness = piece->Add<Witness>();
    piece->Send(msg::StartRest);
    Wait(4.1f);
    // Two landings, by turns in the air and on the ground; the third is the last.
    for (int landing = 0; landing < 3; ++landing) {
        piece->SetY(1);
        Step();
        // The opacity is all but gone just before the third landing, so the end of the fade and
        // the last landing both ask the piece to leave at about the same time.
        if (landing == 2) piece->GetInChildren<Sprite>()->color.a = 0.001f;
        ASSERT_TRUE(piece->IsActive());
        piece->SetY(kGroundY);
        Step();
    }
    // A second departure would send the notice again, so the count has to be exactly one.
    EXPECT_EQ(witness->Count(msg::DespawnedMessage), 1);
}

TEST_F(EffectsTest, FlashesFadeToTheRestColourWhichOutlivesALifeUntilTheNextFlash) {
    AddContent("prefabs", "Tinted: {Sprite: {color: [0.5, 0.5, 0.5, 1]}, TintController: {statusColor: [0, 0, 1, 1]}}");
    const Ref<GameObject> figure = Spawn("Tinted");
    // A reference and not a copy: every check below reads the colour the sprite has at that
    // moment.
    const Color& shown = figure->Get<Sprite>()->color;
    Step();
    for (Message flash : {msg::DamageShownMessage, msg::DefeatedMessage, msg::SkillStartMessage, msg::HealMessage,
                          msg::HealMessageB, msg::FlashAttackBoostShort}) {
        figure->SendRequired(flash);
        Step(3);
        // At rest both channels are 0.5. The larger one is tested because the flashes do not all
        // have to be strong in the same one.
        EXPECT_GT(Max(shown.r, shown.g), 0.85f) << flash.Text();
        Wait(1.2f);
        EXPECT_EQ(shown, kGrey) << flash.Text();
    }

    // Changes the colour the next flash will fade to; the sprite itself stays grey until a flash
    // has run.
    figure->Get<TintController>()->SetStatusTint();
    Wait(0.5f);
    EXPECT_EQ(shown, kGrey) << "only the next flash shows it";
    figure->Send(msg::FlashA);
    Wait(0.5f);
    EXPECT_EQ(shown, (Color{0, 0, 1, 1}));
    ReturnToPool(figure);
    // The same object must come back, or the blue found below would say nothing about what it kept
    // from its last life.
    ASSERT_EQ(Spawn("Tinted"), figure);
    Step();
    EXPECT_EQ(shown, (Color{0, 0, 1, 1})) << "the one who spawns it resets its rest colour";

    figure->Send(msg::ClearReferences);
    figure->Send(msg::FlashA);
    Step();
    EXPECT_GT(TakeErrors("TintController"), 0) << "with nothing to tint, each step of a flash fails";
}

TEST_F(EffectsTest, AFigureTaggedAsOneTintsItsModelChildAndStopsAsItWakesWithoutItAndAnyOtherTintsItself) {
    const std::string kLook = "Sprite: {color: [0.5, 0.5, 0.5, 1]}, TintController: {}";
    for (const std::string tag : {"UnitPool", "FigureTagA", "FigureTagF", "PlayerTag", "", "BossTag"}) {
        SCOPED_TRACE(tag);
        // The four names that count as figures are all in the list except the empty one and
        // BossTag, which stand for an untagged object and one with another tag.
        const bool tagged = !tag.empty() && tag != "BossTag";
        const std::string own = tag.empty() ? "" : "tag: " + tag + ", ";
        const auto figure =
            Make("{" + own + kLook + ", children: {ModelChild: {Sprite: {color: [0.5, 0.5, 0.5, 1]}}}}");
        const auto bare = Make("{" + own + kLook + "}");
        // Of the two objects made here only the bare one can fail, and only when tagged, because
        // it has no ModelChild. That is why one error is expected, not two.
        EXPECT_EQ(TakeErrors("TintController"), tagged ? 1 : 0);
        Step();
        for (const Ref<GameObject>& each : {figure, bare}) each->Send(msg::FlashA);
        Step(3);
        EXPECT_EQ(figure->FindChild(ObjectName::From("ModelChild"))->Get<Sprite>()->color.r > 0.85f, tagged);
        for (const Ref<GameObject>& each : {figure, bare})
            EXPECT_EQ(each->Get<Sprite>()->color.r > 0.85f, !tagged) << "tagged as no figure, it tints itself";
        for (const Ref<GameObject>& each : {figure, bare}) each->Destroy();
        Step();
        // The flash ran for three steps above, and each step with nothing to tint adds an error,
        // so a tagged pair leaves at least three.
        EXPECT_EQ(TakeErrors("TintController") >= 3, tagged) << "with nothing to tint, each step of a flash fails";
    }
}

TEST_F(EffectsTest, AHoldThatNoNewerFlashStopsLowersTheTintUnderIt) {
    AddContent("prefabs",
               "Slow: {Sprite: {color: [0.5, 0.5, 0.5, 1]}, TintController: {tintTime: 0.5, flashColorA: [1, 0, 0, "
               "1]}}");
    const Ref<GameObject> figure = Spawn("Slow");
    const Color& shown = figure->Get<Sprite>()->color;
    Step();
    // The white flash's short hold outlives its start under the red one, and ends mid-fade.
    figure->Send(msg::FlashCSequence);
    Wait(0.1f);
    figure->Send(msg::FlashA);
    Wait(1);
    // At rest red and green are equal. A gap of more than 0.2 a full second later shows that the
    // tint came to a stop before it had faded out.
    EXPECT_GT(shown.r - shown.g, 0.2f);
    // A flash that stops every hold it may overlap fades all the way.
    figure->Send(msg::FlashA);
    Wait(1);
    EXPECT_EQ(shown, kGrey);
}

TEST_F(EffectsTest, ABoostLastsThirtySecondsPulsesAndCancelsTheOther) {
    const Ref<VolleySpawner> boosts = hero->Get<VolleySpawner>();
    boosts->EnterModeA();
    Wait(1);
    EXPECT_FALSE(Live("VolleyShotPrefab").empty());
    EXPECT_TRUE(Live("SweepShotPrefabC").empty()) << "the first pulse comes at 1.8 s";
    // This brings the time to 2.3 s, past the first pulse at 1.8 s.
    Wait(1.3f);
    EXPECT_FALSE(Live("SweepShotPrefabC").empty());

    boosts->EnterModeB();
    EXPECT_FALSE(boosts->AttackBoost());
    // Still on at 29.9 s and off at 30.1 s, counted from the start of the second boost and not of
    // the first.
    Wait(29.9f);
    EXPECT_TRUE(boosts->EnergyBoost());
    Wait(0.2f);
    EXPECT_FALSE(boosts->EnergyBoost());
    // Gives the last shots and the aura time to end, since they may outlast the boost that made
    // them.
    Wait(1);
    for (const char* name : {"VolleyShotPrefab", "SweepShotPrefab", "ModeAuraPrefab", "GroundFxPrefab"})
        EXPECT_TRUE(Live(name).empty()) << name;
}

TEST_F(EffectsTest, ABoostLooksUpWhatItSpawnsAsItStartsAndStopsTheOtherBoostOnlyOnceItsAuraIsOut) {
    LosePool(pool::StagePool);
    // A spawner made without the pool fails at its start, before any boost is asked for.
    Make("{VolleySpawner: {}}");
    Step();
    EXPECT_EQ(TakeErrors("VolleySpawner"), 1);

    // Enters the arena again so that the pool removed above is back for the second half.
    Enter();
    const Ref<VolleySpawner> boosts = hero->Get<VolleySpawner>();
    boosts->EnterModeA();
    LosePool(pool::StagePool);
    // The second boost has set its own flag when its spawn fails, and the code that ends the first
    // is not reached. So both flags read true below.
    hero->Send(msg::EnterModeB);
    EXPECT_EQ(TakeErrors("VolleySpawner"), 1);
    EXPECT_TRUE(boosts->EnergyBoost());
    EXPECT_TRUE(boosts->AttackBoost());
    engine->Errors().clear();
}

TEST_F(EffectsTest, AStainToldToResetStopsFadingWhereItIsAndStays) {
    const Ref<GameObject> stain = Spawn("InkStainPrefab", {});
    Wait(5.5f);
    const float faded = stain->Get<Renderer>()->color.a;
    // About half the opacity is gone by 5.5 s, which makes the stain plainly different from both a
    // fresh one and one that has faded out.
    EXPECT_NEAR(faded, 0.5f, 0.05f);
    stain->Send(msg::ResetFade);
    Wait(1);
    EXPECT_TRUE(stain->IsActive());
    // Exact equality is meant: the reset neither fades the stain further nor brings it back to
    // full opacity.
    EXPECT_EQ(stain->Get<Renderer>()->color.a, faded) << "the tint is left until it fades again";
}

TEST_F(EffectsTest, ANumberThatForgotItsStageKeepsItsPlaceAsItLeaves) {
    const Ref<GameObject> number = Pool(pool::StagePool).Spawn(prefab::DamageNumberPrefab, spot);
    ASSERT_EQ(stage->damageNumbers[0], number);
    number->SendRequired(msg::ForgetStageState);
    ReturnToPool(number);
    // A number normally clears its place as it leaves, as the test below relies on; this one has
    // let go of the stage and leaves the entry as it was.
    EXPECT_EQ(stage->damageNumbers[0], number);
}

TEST_F(EffectsTest, NumbersTakeTheFirstFreePlaceAndForgetACriticalLook) {
    const Ref<GameObject> critical = SpawnDamageNumber(30, spot, kTilt, true);
    const float criticalSize = critical->Get<TextMesh>()->size;
    std::vector<Ref<GameObject>> numbers;
    for (int i = 0; i < 4; ++i) numbers.push_back(SpawnDamageNumber(i, spot, kTilt));
    // The critical number holds place 0 and the four others take 1 to 4 in turn, so place 3
    // belongs to the third of them.
    EXPECT_EQ(stage->damageNumbers[3], numbers[2]);
    Wait(1);
    EXPECT_EQ(stage->damageNumbers[0], critical);
    EXPECT_FALSE(stage->damageNumbers[1]);

    // 2.3 s have now passed and the critical number is due to be gone as well. Five were out at
    // once, so asking for five again lets the one that was critical be reused.
    Wait(1.3f);
    for (int i = 0; i < 5; ++i) {
        const Ref<TextMesh> text = SpawnDamageNumber(7, spot, kTilt)->Get<TextMesh>();
        EXPECT_EQ(text->Text(), "7");
        EXPECT_LT(text->size, criticalSize);
        EXPECT_FLOAT_EQ(text->color.a, 0.705f);
    }
}

TEST_F(EffectsTest, EachRunOfANumberSetsOnlyItsOpacity) {
    const Ref<GameObject> number = Pool(pool::StagePool).Spawn(prefab::DamageNumberPrefab, spot);
    const Ref<TextMesh> text = number->Get<TextMesh>();
    text->color = {0.2f, 0.4f, 0.6f, 0.1f};
    // Sent by hand to start another run on a number whose colour has been changed: red, green and
    // blue must survive and only the opacity is set.
    number->Send(msg::SpawnedMessage);
    EXPECT_EQ(text->color, (Color{0.2f, 0.4f, 0.6f, 0.705f}));
    // A critical number takes its own tint at the run's opacity.
    number->Send(msg::CritNumberMessage);
    EXPECT_FLOAT_EQ(text->color.a, 0.705f);
    EXPECT_NE(text->color.r, 0.2f);
}

TEST_F(EffectsTest, ANumberPushedUpFadesAndThenLeaves) {
    const Ref<GameObject> number = Pool(pool::StagePool).Spawn(prefab::DamageNumberPrefab, {0, 3.7f, 0});
    number->Send(msg::PushUp);
    Wait(0.5f);
    // The opacity starts at 0.705 and falls by one a second, so half a second leaves 0.205.
    EXPECT_NEAR(number->Get<TextMesh>()->color.a, 0.205f, 0.02f);
    number->Send(msg::PushUp);
    Step();
    EXPECT_FALSE(number->IsActive());
}

TEST_F(EffectsTest, AGaugeLightsALampForEachFullQuarter) {
    const Ref<GameObject> gauge = Place("QuarterGauge");
    // Only full quarters count, so 0.9 lights three, while exactly 0.25 already lights one. The
    // values go up and down, which also checks that lamps go out again.
    for (const auto& [value, lit] : {std::pair{0.2f, 0}, {0.5f, 2}, {1.f, 4}, {0.9f, 3}, {0.25f, 1}}) {
        gauge->Get<UiProgressBar>()->SetValue(value);
        Step();
        for (int lamp = 1; lamp <= 4; ++lamp)
            EXPECT_EQ(gauge->FindChild(ObjectName::From(Concat("Lamp", lamp)))->Get<Sprite>()->IsEnabled(), lamp <= lit)
                << value;
    }
}

TEST_F(EffectsTest, AGaugeFlashesASegmentOnlyAsItComesOnAndSwitchesEveryLampBeforeAnyFlash) {
    const Ref<GameObject> gauge = Place("QuarterGauge");
    const auto lamp = [&](int n) { return gauge->FindChild(ObjectName::From(Concat("Lamp", n)))->Get<Sprite>(); };
    const auto flare = [&](int n) { return lamp(n)->Object()->FindChild(ObjectName::From("Flare"))->Get<Sprite>(); };
    const auto set = [&](float value) {
        gauge->Get<UiProgressBar>()->SetValue(value);
        Step();
    };
    const float dt = Time::Delta();
    set(0.2f);
    set(0.6f);  // two quarters at once: both flash in that frame, and fade with it
    // The flash starts at full opacity and the same step already takes one step's fade from it,
    // which leaves 1 - dt.
    for (int n : {1, 2}) EXPECT_FLOAT_EQ(flare(n)->color.a, 1 - dt) << n;
    set(1);
    set(0.9f);  // the last one goes off; the third stays on, so nothing flashes
    EXPECT_FALSE(flare(4)->IsEnabled());
    EXPECT_TRUE(flare(3)->IsEnabled());
    // Its flash began a step earlier, when the gauge went to 1, so two steps of fade are gone. Had
    // it flashed again, it would read 1 - dt.
    EXPECT_FLOAT_EQ(flare(3)->color.a, 1 - 2 * dt);

    set(0.2f);
    // Removed while the gauge is low and this lamp is off, so the loss is met only when all four
    // lamps come on together.
    flare(3)->Object()->Destroy();
    Step();
    set(1);
    EXPECT_EQ(TakeErrors("empty reference"), 1);
    for (int n = 1; n <= 4; ++n) EXPECT_TRUE(lamp(n)->IsEnabled()) << n;
    // The two flashes before the missing one were set to full. The error then ends that step's
    // work, so even the first step of fade is not taken from them.
    for (int n : {1, 2}) EXPECT_FLOAT_EQ(flare(n)->color.a, 1) << "no fade follows the missing flash";
}

TEST_F(EffectsTest, AMoteMovesAndLeavesWhileTheGameIsPaused) {
    // With the scale at 0 the scaled clock stands still. A mote that ran on it would neither move
    // nor leave within the 1.1 s allowed.
    Time::SetScale(0);
    const Ref<GameObject> mote = Spawn("SlowMotionMotePrefab");
    EXPECT_TRUE(WaitUntil([&] { return !mote->IsActive(); }, 1.1f));
    EXPECT_NE(mote->Position(), spot);
}

TEST_F(EffectsTest, ACogDrawsItsSpinAsItWakesNotAsItIsMade) {
    RandomGenerator ahead = State().random;
    const float spin = static_cast<float>(ahead.Range(-80, -200));
    const std::uint64_t before = State().random.State();
    // Made inactive to part making from waking: no draw is expected here, and one when it is
    // switched on.
    const Ref<GameObject> cog = Make("{extends: TurningCog, active: false}");
    EXPECT_EQ(DrawsSince(before), 0);
    cog->SetActive(true);
    EXPECT_EQ(DrawsSince(before), 1);
    const float from = cog->EulerAngles().z;
    Step();
    // The remainder folds a turn across zero into the nearest way round: from 1 to 358 degrees it
    // gives -3 and not 357.
    EXPECT_NEAR(std::remainder(cog->EulerAngles().z - from, 360.f), spin * Time::Delta(), 0.004f);
}

TEST_F(EffectsTest, AnApparitionWithNothingToFadeStopsAsItWakes) {
    Make("{MaterialFadeEffect: {}}");
    EXPECT_EQ(TakeErrors("MaterialFadeEffect"), 1);
}

TEST_F(EffectsTest, AnApparitionThatAppearsAgainStartsItsFadeAndItsClipOver) {
    const Ref<GameObject> ghost = Place("Apparition");
    const Ref<Sprite> shape = ghost->GetInChildren<Sprite>();
    const Ref<Animation> clip = ghost->GetInChildren<Animation>();
    ghost->SendRequired(msg::Appear);
    Wait(1);
    EXPECT_NEAR(shape->color.a, 0.3f, 0.01f);
    ghost->SendRequired(msg::Appear);
    // Read with no step in between, so the message itself has to set the opacity back to zero; it
    // is not left to the next frame.
    EXPECT_EQ(shape->color.a, 0);
    EXPECT_LT(clip->State(clip::MaterialFadeClip).time, 0.02f);
    EXPECT_TRUE(clip->IsPlaying(clip::MaterialFadeClip));
}

TEST_F(EffectsTest, FadingSpritesDrawOnlyTheDriftTheyHave) {
    for (const auto& [prefab, draws] : {std::pair{"FootstepEffectPrefab", 0}, {"FallingAshPrefab", 2}}) {
        const std::uint64_t before = State().random.State();
        Spawn(prefab);
        EXPECT_EQ(DrawsSince(before), draws) << prefab;
    }
}

TEST_F(EffectsTest, OfThePopsOnlyTheOneThatGrowsInWidthTakesAnOpacity) {
    for (const auto& [prefab, answers] :
         {std::pair{"HealEffectA", true}, {"HealEffectB", false}, {"GlintPrefab", false}}) {
        const Ref<GameObject> pop = Pool(pool::StagePool).Spawn(Prefab(prefab), spot);
        // Send reports whether anyone answered the message. The next line checks the same thing by
        // its effect, as only a pop that answers can end at zero opacity.
        EXPECT_EQ(pop->Send(msg::SetAlpha, 0.f), answers) << prefab;
        EXPECT_EQ(pop->Get<Sprite>()->color.a == 0, answers) << prefab;
    }
}

TEST_F(EffectsTest, APopToldToRegrowGrowsAgainFromWhereItShrankTo) {
    for (const char* prefab : {"VolleyShotPrefab", "GlintPrefab"}) {
        SCOPED_TRACE(prefab);
        const Ref<GameObject> pop = Pool(pool::StagePool).Spawn(Prefab(prefab), spot);
        float widest = 0;
        ASSERT_TRUE(WaitUntil(
            [&] {
                const float x = pop->LocalScale().x;
                widest = Max(widest, x);
                // Keeps the greatest width so far and stops at the first step that falls below it,
                // which is when the pop has just begun to shrink.
                return x < widest;
            },
            1));
        const float shrunk = pop->LocalScale().x;
        pop->SendRequired(msg::Regrow);
        Step();
        EXPECT_GT(pop->LocalScale().x, shrunk);
    }
}

TEST_F(EffectsTest, ARisingEmberAndAWidthPopCanBeResetByName) {
    const Ref<GameObject> ember = Pool(pool::StagePool).Spawn(Prefab("RisingEmberPrefab"), spot);
    for (Message name : {msg::ResetAlpha, msg::RestoreAlpha}) {
        Wait(0.2f);
        EXPECT_LT(ember->Get<Sprite>()->color.a, 1);
        ember->SendRequired(name);
        EXPECT_FLOAT_EQ(ember->Get<Sprite>()->color.a, 1);
    }

    const Ref<GameObject> pop = Pool(pool::StagePool).Spawn(Prefab("SweepShotPrefabC"), spot);
    Wait(0.1f);
    // Set to a value the pop would not return to by itself, so that the 0.8 read below must come
    // from the reset.
    pop->Get<Sprite>()->color.a = 0.2f;
    pop->SendRequired(msg::ResetEffect);
    EXPECT_FLOAT_EQ(pop->LocalScale().x, 0);
    EXPECT_FLOAT_EQ(pop->Get<Sprite>()->color.a, 0.8f);
    Wait(0.22f);  // past its full width and shrinking
    const float shrunk = pop->LocalScale().x;
    EXPECT_LT(shrunk, 1);
    pop->SendRequired(msg::Regrow);
    Wait(0.05f);
    EXPECT_GT(pop->LocalScale().x, shrunk);
}

TEST_F(EffectsTest, APopSwellsWithTheFirstEaseUnlessItsPrefabSetsAnother) {
    for (const auto& [body, half] : {std::pair{"{TweenMover: {}}", 0.25f}, {"{TweenMover: {growEase: 1}}", 0.75f}}) {
        const Ref<GameObject> mover = Place(body);
        mover->SendRequired(msg::StartPop);
        Wait(0.3f);
        // This is the middle of the swelling. The first ease has reached a quarter of 0.356 there,
        // about 0.089, and the other one three quarters, about 0.267.
        EXPECT_NEAR(mover->LocalScale().x, 0.356f * half, 0.01f) << body;
    }
}

TEST_F(EffectsTest, APatrolMoversTimerRunsInPeriodsAndIsResetByName) {
    const Ref<GameObject> mover = Place("{FacingPatrolMover: {}}");
    const Ref<Script> patrol = mover->GetByClassName("FacingPatrolMover");
    Wait(0.1f);
    EXPECT_NEAR(patrol->GetField("patrolTimer").As<float>(), 0.1f, 0.02f);
    mover->SendRequired(msg::ResetTimer);
    EXPECT_EQ(patrol->GetField("patrolTimer").As<float>(), 0);
    Wait(0.2f);
    // Without the restart at 0.15 s the timer would read 0.2; with it, about 0.05.
    EXPECT_LT(patrol->GetField("patrolTimer").As<float>(), 0.1f) << "it started again at 0.15 s";
}

TEST_F(EffectsTest, MoversKeepTheirPace) {
    const struct {
        std::string body;
        Message order;
        float speed;
    } kMovers[] = {
        {"{TweenMover: {}}", {}, 0.07f},
        {"{MoverWithPulse: {}}", {}, -0.07f},
        {"{FacingPatrolMover: {}, scale: [-1, 1, 1]}", {}, 0.95f},
        {"{FacingPatrolMover: {}, scale: [-0.5, 1, 1]}", {}, -0.95f},
        {"{LinearMoverA: {}}", {}, 0},
        {"{LinearMoverA: {}}", msg::StartLeft, -5},
        {"{LinearMoverB: {speed: 0.2}}", {}, -0.2f},
        {"{VelocityMover: {speedScale: 0.2}}", {}, 0},
        {"{VelocityMover: {velocity: [-1, 0, 0], speedScale: 0.2}}", {}, -0.2f},
        {"{BoostMover: {}}", msg::StartBoost, 0},
        {"{BoostMover: {}}", msg::AnchorCueMessage, 0.5f},
    };
    stage->moverSpeedFactor = 0.5f;
    for (const auto& [body, order, speed] : kMovers) {
        const Ref<GameObject> mover = Place(body);
        // An empty message counts as false, so rows without an order just let the mover run as it
        // was placed.
        if (order) mover->SendRequired(order);
        const float before = mover->Position().x;
        // One second's worth of steps makes the distance covered equal to the speed in the table.
        Step(kStepsPerSecond);
        EXPECT_NEAR(mover->Position().x - before, speed, 0.001f) << body;
    }
}

TEST_F(EffectsTest, AWheelTurnsWithItsCartsPaceOrSpeedAndStandsWithAStoppedCart) {
    const struct {
        bool moving, second, reverse;
        float factor, degreesPerSecond;
    } kWheels[] = {
        {true, false, false, 100, 100}, {true, true, false, 100, 50},  {true, true, true, 100, -50},
        {true, false, false, 0, 0},     {false, false, false, 100, 0},
    };
    // Half pace for the second source: with a factor of 100 the wheel then turns 50 degrees a
    // second, where the cart's own full pace gives 100.
    stage->moverSpeedFactor = 0.5f;
    for (const auto& each : kWheels) {
        SCOPED_TRACE(testing::Message() << each.second << each.reverse << each.factor << each.moving);
        // The doubled braces come out as single ones in the prefab text; only the plain pairs are
        // filled in, in the order second, reverse, factor.
        const Ref<GameObject> cart = Place(fmt::format(
            "{{AcceleratingMover: {{}}, children: {{Wheel: {{LinkedSpinner: {{speedSource: .., useSecondSpeed: {}, "
            "reverse: {}, factor: {}}}}}}}}}",
            each.second, each.reverse, each.factor));
        if (each.moving) cart->SendRequired(msg::StartMoving);
        Wait(2);  // the cart is at full pace by now
        const Ref<GameObject> wheel = cart->FindChild(ObjectName("Wheel"));
        const float before = wheel->LocalEulerAngles().z;
        Step();
        const float turned = std::remainder(wheel->LocalEulerAngles().z - before, 360.f);
        // The cart's last speed-up step may take it a little past full pace.
        const float expected = each.degreesPerSecond * Time::Delta();
        // The allowance is two per cent of the expected turn plus a small fixed part, which leaves
        // some room where the expected turn is zero.
        EXPECT_NEAR(turned, expected, std::abs(expected) * 0.02f + 1e-4f);
        cart->Destroy();
    }
}

TEST_F(EffectsTest, AGlowKeepsItsSizeAndDriftIntoItsNextLifeUntilToldToResetItsLook) {
    const Ref<GameObject> glow = Spawn("GroundFxPrefab");
    glow->Send(msg::Preset07);
    glow->Send(msg::StartDrift, 0.5f);
    EXPECT_TRUE(WaitUntil([&] { return !glow->IsActive(); }, 0.2f)) << "at 2 a second, 0.2 of opacity lasts 0.1 s";
    // The rest of the test is about what this one object carries over, so it cannot go on with
    // another glow.
    ASSERT_EQ(Spawn("GroundFxPrefab"), glow);
    glow->Send(msg::Preset01);
    EXPECT_EQ(glow->LocalScale(), kOne * 100);
    float x = glow->Position().x;
    Wait(0.2f);
    // A drift of 0.5 given in the last life still acts: over 0.2 s it moves the glow 0.1 to the
    // left.
    EXPECT_NEAR(glow->Position().x - x, -0.1f, 0.005f);
    glow->Send(msg::ResetLook);
    EXPECT_EQ(glow->LocalScale(), kOne * 146.6842f);
    x = glow->Position().x;
    Step();
    // The reset clears the drift along with the size, so a whole step leaves the place exactly as
    // it was.
    EXPECT_EQ(glow->Position().x, x);
}

TEST_F(EffectsTest, TheBlastOfALobbedShellFallsBehindAndOnlyItsGlowDriftsOnInTheNextBlast) {
    const Ref<GameObject> shell = Spawn("LobbedShellPrefab", {0.3f, 0.1f, 0});
    ASSERT_TRUE(WaitUntil([&] { return !shell->IsActive(); }));
    // Asking with at(0) throws when no such piece is alive, where plain indexing of an empty list
    // would be undefined.
    const Ref<GameObject> fireball = Live("ExplosionPrefab").at(0), glow = Live("GroundFxPrefab").at(0);
    Wait(0.2f);
    // After 0.2 s both pieces are 0.2 behind the place where the shell burst, a pace of one unit a
    // second to the left.
    for (const auto& piece : {fireball, glow}) EXPECT_NEAR(piece->Position().x, shell->Position().x - 0.2f, 0.03f);

    Wait(2);
    const Blast next = SpawnBlast(spot);
    Wait(0.2f);
    // The new fireball stays put, so the drift of the old one was not kept, unlike that of the
    // glow below.
    EXPECT_FLOAT_EQ(next.fireball->Position().x, spot.x);
    // The glow comes back as it was last told: drifting, until something resets its look.
    ASSERT_EQ(next.glow, glow);
    EXPECT_NEAR(next.glow->Position().x, spot.x - 0.2f, 0.01f);
}

/// Runs a check as the object it is on goes back to its pool.
class OnReturn final : public Script {
public:
    static void Describe(ScriptType<OnReturn>& type) {
        type.On(msg::DespawnedMessage, [](OnReturn& self) { self.check(); });
    }
    // Must be set before the object leaves: calling an empty std::function throws. The check may
    // hold references to the test's locals, so the object has to leave while they still exist.
    std::function<void()> check;
};

TEST_F(EffectsTest, ALobbedShellIsHeardToBurstBeforeItGoesBackToItsPoolAndSeenToAfter) {
    UseScripts<OnReturn>();
    const Ref<GameObject> shell = Spawn("LobbedShellPrefab", {0.3f, 0.1f, 0});
    int returns = 0;
    // The check runs inside the despawn notice. At that moment the sound must already play and the
    // explosion must not be there yet, which fixes the order sound, return, explosion.
    shell->Add<OnReturn>()->check = [&] {
        ++returns;
        EXPECT_TRUE(AudioController::IsPlaying(sound::BlastSound));
        EXPECT_TRUE(Live("ExplosionPrefab").empty());
    };
    ASSERT_TRUE(WaitUntil([&] { return !shell->IsActive(); }));
    // Proves that the checks in the notice really ran, and ran once; otherwise a notice that never
    // came would pass unseen.
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(Live("ExplosionPrefab").size(), 1u);
}

TEST_F(EffectsTest, AStreamStartsFullAndKeepsAboutTwentyPieces) {
    Place("PetalStream");
    // The thirteen pieces are there after the single step that Place runs, so the stream does not
    // fill up slowly from nothing.
    EXPECT_EQ(Live("StreamPiecePrefab").size(), 13u);
    Wait(15);
    EXPECT_NEAR(static_cast<double>(Live("StreamPiecePrefab").size()), 20, 1);
}

TEST_F(EffectsTest, TheSpitterThrowsThirteenSplashesAtFixedHeightsDriftsBackAndLeavesEachLife) {
    for (int life = 0; life < 2; ++life) {
        SCOPED_TRACE(life);
        const Ref<GameObject> shooter = Spawn("ShooterAttack");
        const Ref<Renderer> spout = shooter->FindChild(ObjectName::From("Spout"))->Get<Renderer>();
        // Holds the splashes seen in the last step, so that one which lives for many steps is
        // counted only when it first appears.
        std::set<GameObject*> before;
        int splashes = 0;
        float now = 0, leftAt = 0, xAtDrift = 0;
        while (now < 7.2f) {
            Step();
            now += 1.f / kStepsPerSecond;
            std::set<GameObject*> live;
            for (const Ref<GameObject>& splash : Live("AppearEffectPrefab")) {
                live.insert(splash.Pointer());
                if (before.contains(splash.Pointer())) continue;
                ++splashes;
                const float y = splash->Position().y;
                EXPECT_TRUE(y == 0.371f || y == 0.318f) << y;
                EXPECT_NEAR(splash->Position().x, shooter->Position().x, 0.081f);
            }
            before = live;
            // The time is a running sum of float steps, so a moment is matched to within 0.01 and
            // not by equality.
            if (std::abs(now - 0.5f) < 0.01f) {
                EXPECT_TRUE(spout->IsEnabled());
            }
            if (std::abs(now - 0.8f) < 0.01f) {
                EXPECT_FALSE(spout->IsEnabled());
            }
            if (std::abs(now - 1.3f) < 0.01f) {
                EXPECT_FLOAT_EQ(shooter->Position().x, spot.x) << "still until 1.345 s";
            }
            if (std::abs(now - 6.6f) < 0.01f) xAtDrift = shooter->Position().x;
            // Taken only while it is still zero, which keeps the first step at which the shooter
            // was gone.
            if (!leftAt && !shooter->IsActive()) leftAt = now;
        }
        EXPECT_EQ(splashes, 13);
        // The drift starts at 1.345 s at 0.06 a second, so by 6.6 s it has covered about 0.315 to
        // the left.
        EXPECT_NEAR(xAtDrift, spot.x - (6.6f - 1.345f) * 0.06f, 0.002f);
        EXPECT_NEAR(leftAt, 6.625f, 0.02f);
    }
}

TEST_F(EffectsTest, AWheelSpinsAndSpraysUntilItSettlesBurntOutAtItsRestPlace) {
    const Ref<GameObject> pinwheel = Place("PinwheelEmitter");
    const Ref<GameObject> wheel = pinwheel->FindChild(ObjectName::From("Wheel"));
    const Ref<ParticleSystem> sparks = pinwheel->FindChild(ObjectName::From("Sparks"))->Get<ParticleSystem>();
    const float before = wheel->LocalEulerAngles().z;
    Step(kStepsPerSecond / 4);
    // Adding 720 keeps the value positive for fmod: a turn from 300 to 140 degrees gives -160,
    // then 560, and so 200, a quarter of 800.
    EXPECT_NEAR(std::fmod(wheel->LocalEulerAngles().z - before + 720, 360.f), 200, 0.5f) << "800 degrees a second";

    pinwheel->Send(msg::SetEnergy15);
    EXPECT_EQ(sparks->StartLifetime(), 15);
    pinwheel->Send(msg::StopEmitting);
    EXPECT_FALSE(sparks->emitting);
    pinwheel->Send(msg::Settle);
    // Thirty steps are allowed for the wheel to tilt and stand still before its angles, place and
    // picture are read.
    Step(30);
    EXPECT_NEAR(wheel->EulerAngles().x, 35, 0.01f);
    EXPECT_NEAR(wheel->EulerAngles().z, 0, 0.01f);
    EXPECT_EQ(pinwheel->Position(), (Vector3{0, 0.25f, 0}));
    EXPECT_EQ(wheel->Get<Sprite>()->GetSprite(), SpriteName::From("PinwheelSpent"));
    pinwheel->Send(msg::Deactivate);
    EXPECT_FALSE(pinwheel->IsActive());
}

TEST_F(EffectsTest, AWobbleSqueezesItsDrawingByATenthAndSettlesAtItsRate) {
    for (const float rate : {20.f, 0.f}) {
        SCOPED_TRACE(rate);
        const Ref<GameObject> splat =
            Place(Concat("{extends: WobbleSplat, RandomRotateAnim: {decayRate: ", rate, "}}"));
        const Ref<Sprite> drawing = splat->Get<Sprite>();
        Step();
        EXPECT_EQ(drawing->motion.scale, (Vector2{1, 1})) << "no squeeze before the first restart";
        splat->Send(msg::Restart);
        Step();
        // Each axis may be squeezed or stretched, so only the distance from 1 is compared. At rate
        // 20 a step takes off 0.2 divided by the steps in a second, so the tenth is used up after
        // half a second.
        for (const float squeeze : {drawing->motion.scale.x, drawing->motion.scale.y})
            EXPECT_NEAR(std::abs(squeeze - 1), rate == 0 ? 0.1f : 0.1f - rate / 100 / kStepsPerSecond, 1e-4f);
        const float angle = splat->EulerAngles().z;
        EXPECT_NEAR(angle, std::round(angle), 0.01f);
        Wait(0.5f);
        // With a rate of 0 nothing settles, so the squeezed scale itself is taken as the value
        // that has to stay.
        const Vector2 settled = rate == 0 ? drawing->motion.scale : Vector2{1, 1};
        EXPECT_EQ(drawing->motion.scale, settled);
        Wait(1);
        EXPECT_EQ(drawing->motion.scale, settled) << "and stays";
        if (rate == 0) {
            EXPECT_NEAR(std::abs(settled.x - 1), 0.1f, 1e-5f);
        }
        splat->Destroy();
    }
}

TEST_F(EffectsTest, AWispsDriversPickItsFramesOnlyInsideTheirWindows) {
    const Ref<GameObject> wisp = Pool(pool::UnitPool).Spawn(Prefab("WispUnit"), spot + kRight * 0.5f);
    Step();
    // The wisp's clips are stopped so that they cannot move the drivers, which the test now sets
    // by hand.
    wisp->Get<Animation>()->StopAll();
    const Ref<GameObject> driver = wisp->FindChild(ObjectName::From("Drivers/StepA"));
    const Ref<Sprite> body = wisp->FindChild(ObjectName::From("Body"))->Get<Sprite>();
    // (the driver's scale, the frame shown after it)
    const std::tuple<float, const char*> steps[] = {
        {2, "SpiritBody2"},     {1.1f, "SpiritBody2"}, {1.3f, "SpiritBody2"}, {0.51f, "SpiritBody1"},
        {6.05f, "SpiritBody6"}, {6.1f, "SpiritBody6"}, {3.09f, "SpiritBody3"}};
    // The rows build on each other: 1.1 and 1.3 pick no frame, so the second body from the first
    // row stays on show. Changing the order changes what is expected.
    for (const auto& [scale, frame] : steps) {
        driver->SetLocalScale({scale, 1, 1});
        Step();
        EXPECT_EQ(body->GetSprite(), SpriteName::From(frame)) << scale;
    }
    // This driver picks no frame: its width is taken as the opacity of the glow.
    wisp->FindChild(ObjectName::From("Drivers/Alpha"))->SetLocalScale({0.25f, 1, 1});
    Step();
    EXPECT_FLOAT_EQ(wisp->FindChild(ObjectName::From("Glow"))->Get<Renderer>()->color.a, 0.25f);
}

TEST_F(EffectsTest, EffectsThatEndThemselvesGoBackToTheirOwnPoolAlone) {
    // Shots and rocks that could hit him would end in another way than by running out their life.
    MakeHeroIntangible();
    struct Case {
        const char* prefab;
        PoolName home, from;
        float life;
        Message end;
    };
    // One spawned from another pool fails to leave and stays where its life ended.
    for (const Case& c : {Case{"WispUnit", pool::UnitPool, pool::StagePool, 1, msg::BlinkOutB},
                          {"AimedShotPrefab", pool::EffectPool, pool::StagePool, 0.1f},
                          {"FallingRockPrefab", pool::EffectPool, pool::StagePool, 0.1f},
                          {"PopSparkPrefab", pool::StagePool, pool::EffectPool, 1.5f},
                          {"WispPrefab", pool::EffectPool, pool::StagePool, 3.1f},
                          {"IntervalEffectPrefab", pool::EffectPool, pool::StagePool, 1}}) {
        SCOPED_TRACE(c.prefab);
        const Ref<GameObject> stray = Pool(c.from).Spawn(Prefab(c.prefab), spot);
        // Only the wisp needs to be told to end; the other rows have no message and run out by
        // themselves.
        if (c.end) stray->Send(c.end);
        Wait(c.life);
        EXPECT_GE(TakeErrors(Concat("is not a live instance of ", c.home.Text())), 1);
        EXPECT_TRUE(stray->IsActive());
        Pool(c.from).Despawn(stray);
        // Sending the stray back and its earlier tries may leave more of these errors, which must
        // not count for the next case.
        TakeErrors("is not a live instance");
    }
}

TEST_F(EffectsTest, AWispBlinksOutAndLeavesAPuffAndAPickupWhereEachWayPutsThem) {
    struct Way {
        Message message;
        bool bodyBlinks;
        float puffDepth, dropDepth;
    };
    const Way ways[] = {{msg::BlinkOutBoth, true, -0.02f, 0}, {msg::BlinkOutB, false, 0, -0.04f}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.message.Text());
        std::set<std::string> drops;
        // One of the two ways picks between two drops. If the chances are even, twelve runs all
        // show the same one only about once in 2048 tries.
        for (int run = 0; run < 12; ++run) {
            const Vector3 at = spot + kRight * 0.5f;
            const Ref<GameObject> wisp = Pool(pool::UnitPool).Spawn(Prefab("WispUnit"), at);
            Step();
            const Ref<Renderer> body = wisp->FindChild(ObjectName::From("Body"))->Get<Renderer>(),
                                eyes = wisp->FindChild(ObjectName::From("Body/Eyes"))->Get<Renderer>(),
                                glow = wisp->FindChild(ObjectName::From("Glow"))->Get<Renderer>();
            wisp->Send(way.message);
            // The eyes go off within the call in both ways, while the body does so only when it
            // blinks too; the glow is left alone.
            EXPECT_FALSE(eyes->IsEnabled());
            EXPECT_EQ(body->IsEnabled(), !way.bodyBlinks);
            EXPECT_TRUE(glow->IsEnabled());
            Wait(0.85f);
            ASSERT_TRUE(wisp->IsActive()) << "twenty switches first";
            // The wisp is still there at 0.85 s and has to leave within 0.2 s more, so the
            // blinking ends at about a second.
            ASSERT_TRUE(WaitUntil([&] { return !wisp->IsActive(); }, 0.2f));
            EXPECT_TRUE(eyes->IsEnabled()) << "it ends shown, for its next life";
            const auto puffs = Live("DefeatBurstPrefab");
            ASSERT_EQ(puffs.size(), 1u);
            EXPECT_NEAR(puffs[0]->Position().z, at.z + way.puffDepth, 1e-4f);
            std::vector<Ref<GameObject>> dropped = Live("PickupPrefab");
            ASSERT_EQ(dropped.size(), 1u);
            EXPECT_NEAR(dropped[0]->Position().z, at.z + way.dropDepth, 1e-4f);
            drops.insert(std::string(dropped[0]->GetName().Text()));
            // Clears the puff and the pickup away, so that the next run finds exactly one of each.
            Pool(pool::StagePool).DespawnAll();
        }
        EXPECT_EQ(drops.size(), way.bodyBlinks ? 1u : 2u) << "one drop, or either of two";
    }
}

/// Counts the bursts that begin and end.
class BurstListener final : public Script {
public:
    static void Describe(ScriptType<BurstListener>& type) {
        type.On(msg::BeginBurst, [](BurstListener& self) { ++self.begun; });
        type.On(msg::EndBurst, [](BurstListener& self) { ++self.ended; });
    }
    int begun = 0, ended = 0;
};

TEST_F(EffectsTest, ABurstPointFlashesAndThrowsTenPiecesAtEveryBurst) {
    UseScripts<BurstListener>();
    // The listener sits on a child, so this also checks that the burst's two notices reach what
    // hangs below the point.
    const Ref<GameObject> point = Place("{extends: BurstPoint, children: {Fuse: {BurstListener: {}}}}", kRight * 0.5f);
    const Ref<BurstListener> fuse = point->GetInChildren<BurstListener>();
    for (int burst = 1; burst <= 2; ++burst) {
        point->Send(msg::Burst);
        EXPECT_EQ(fuse->begun, burst);
        // Beginning and end are both heard before Send returns, and each count rises by one with
        // every burst.
        EXPECT_EQ(fuse->ended, burst);
        const auto pieces = Live("BurstDebris");
        EXPECT_EQ(pieces.size(), 10u);
        for (const Ref<GameObject>& piece : pieces)
            EXPECT_LE(Abs(piece->Position().x - point->Position().x), 0.1f + 1e-4f);
        ASSERT_EQ(Live("BurstFlashA").size(), 1u);
        EXPECT_NEAR(Live("BurstFlashA")[0]->Position().y, point->Position().y + 0.1f, 1e-4f);
        Wait(0.3f);
        EXPECT_TRUE(Live("HitEffectPrefabB").empty());
        EXPECT_EQ(Live("BurstFlashA").size(), 1u);
        // The flash is still alive 0.3 s after the burst and gone by 0.5 s.
        Wait(0.2f);
        EXPECT_TRUE(Live("BurstFlashA").empty());
        // The next round expects exactly ten pieces again, so the old ones must have left first.
        ASSERT_TRUE(WaitUntil([] { return Live("BurstDebris").empty(); }, 10));
    }
}

TEST_F(EffectsTest, ABouncingBoulderDrawsItsFacingThenItsClipAsTwoValuesOverAHalf) {
    std::set<std::pair<bool, bool>> seen;
    for (int throwN = 0; throwN < 12; ++throwN) {
        RandomGenerator next = State().random;
        // The facing is drawn first and the clip second; separate declarators are evaluated in
        // that order, so the copy follows the boulder's own draws.
        const bool mirrored = next.Value() > 0.5f, clipB = next.Value() > 0.5f;
        const Ref<GameObject> boulder = Spawn("BouncingBoulderPrefab");
        const Ref<GameObject> model = boulder->FindChild(ObjectName("Model"));
        EXPECT_EQ(model->LocalScale().x < 0, mirrored) << throwN;
        EXPECT_TRUE(model->Get<Animation>()->IsPlaying(clipB ? clip::BounceClipB : clip::BounceClipA)) << throwN;
        seen.insert({mirrored, clipB});
        ReturnToPool(boulder);
        Step();
    }
    // Two choices make four combinations. At least three must turn up in twelve throws, which
    // shows that the clip is not tied to the facing.
    EXPECT_GE(seen.size(), 3u);
}

/// Writes down what a crystal burst tells the cloud it breaks into, and what a boulder or a delayed blast tells the
/// stage.
class CloudCues final : public Script {
public:
    static void Describe(ScriptType<CloudCues>& type) {
        for (Message cue : {msg::SpecialMoveNameB, msg::BoneEffectMessage, msg::BounceReportMessage,
                            msg::BlastNoticeMessage, msg::EffectStartMessage, msg::GroundFxMessageD})
            type.On(cue, [cue](CloudCues& self) { self.heard.push_back(cue); });
    }
    std::vector<Message> heard;
};

TEST_F(EffectsTest, ABouncingBoulderAndADelayedBlastTellTheStageTheyWokeIn) {
    UseScripts<CloudCues>();
    // The listener shares the stage's object, so it hears whatever is sent to the stage.
    const Ref<CloudCues> ears = stage->Object()->Add<CloudCues>();
    const Tag stageTag = stage->Object()->GetTag();
    // Looked up as they woke: a stage that loses its tag later still hears them.
    const Ref<GameObject> boulder = Spawn("BouncingBoulderPrefab");
    const Ref<GameObject> trigger = Place("DelayedBlastPrefab");
    // From here on a search by tag would not find the stage. Only a reference taken when the
    // boulder and the trigger woke can still deliver the two messages.
    stage->Object()->SetTag({});
    boulder->Send(msg::ReportToStage);
    trigger->Send(msg::SpawnedMessage);
    Wait(0.85f);
    // The tag is put back before the checks, so the arena is whole again whatever they find.
    stage->Object()->SetTag(stageTag);
    EXPECT_EQ(ears->heard, (std::vector{msg::BounceReportMessage, msg::BlastNoticeMessage}));
    EXPECT_EQ(TakeErrors(""), 0);
    ReturnToPool(boulder);
}

TEST_F(EffectsTest, ABouncingBoulderWithNoPoolForItsShadowStopsBeforeItPicksItsBounce) {
    LosePool(pool::StagePool);
    const Ref<GameObject> boulder = Spawn("BouncingBoulderPrefab");
    EXPECT_EQ(TakeErrors("StagePool"), 1);
    const Ref<Animation> clips = boulder->FindChild(ObjectName("Model"))->Get<Animation>();
    // Neither clip may run: the missing pool ends the boulder's start before the point at which a
    // bounce is chosen.
    EXPECT_FALSE(clips->IsPlaying(clip::BounceClipA) || clips->IsPlaying(clip::BounceClipB));
    boulder->SetActive(false);
    engine->Errors().clear();
}

TEST_F(EffectsTest, ACrystalBurstWithNoPoolForItsPiecesStopsBeforeItsFlash) {
    FindPool(pool::ItemPool)->Object()->Destroy();
    // The pool's removal takes effect in this step, and other objects may complain about it. Those
    // errors are dropped next, so the count further down belongs to the burst alone.
    Step();
    TakeErrors("");
    Pool(pool::StagePool).Spawn(PrefabName::From("CrystalBurstPrefab"), spot);
    EXPECT_EQ(TakeErrors("ItemPool"), 1);
    // The flash comes after the lookup that failed, so none may be alive.
    EXPECT_TRUE(Live("FlashEffectPrefab").empty());
    engine->Errors().clear();
}

TEST_F(EffectsTest, ASpikeWithNoPoolForItsPiecesFailsAsItOpensAndStillLeavesWhenItShatters) {
    FindPool(pool::ItemPool)->Object()->Destroy();
    Step();
    TakeErrors("");
    const Ref<GameObject> spike = Pool(pool::StagePool).Spawn(PrefabName::From("CrystalSpikePrefab"), spot);
    EXPECT_EQ(TakeErrors("ItemPool"), 1);
    spike->Send(msg::Shatter);
    // Shattering looks for the same missing pool and reports it a second time, yet the spike still
    // leaves.
    EXPECT_EQ(TakeErrors("ItemPool"), 1);
    EXPECT_FALSE(spike->IsActive());
    engine->Errors().clear();
}

TEST_F(EffectsTest, EachCrystalBurstTellsItsCloudAndItsDustTheirOwnCues) {
    UseScripts<CloudCues>();
    std::vector<Ref<GameObject>> listeners;
    for (int i = 0; i < 4; ++i)
        for (PrefabName kind : {prefab::BreakEffectPrefab, prefab::GroundFxPrefab})
            listeners.push_back(Pool(pool::StagePool).Spawn(kind, spot));
    // All eight are spawned before the first goes back. Returned one by one, the same object could
    // be served again and again, and only one of a kind would have a listener.
    for (const Ref<GameObject>& listener : listeners) {
        listener->Add<CloudCues>();
        ReturnToPool(listener);
    }
    const struct {
        const char* burst;
        Message cue, dustCue;
    } kBursts[] = {{"CrystalBurstPrefab", msg::SpecialMoveNameB, msg::EffectStartMessage},
                   {"VariedCrystalBurstPrefab", msg::BoneEffectMessage, msg::GroundFxMessageD}};
    for (const auto& [burst, cue, dustCue] : kBursts) {
        SCOPED_TRACE(burst);
        Pool(pool::StagePool).Spawn(Prefab(burst), spot);
        const auto dust = Live("GroundFxPrefab");
        ASSERT_EQ(dust.size(), 1u);
        // A reference to the listener's own list, so that clearing it below also empties it for
        // the next burst that is served this object.
        std::vector<Message>& dustHeard = dust[0]->Get<CloudCues>()->heard;
        EXPECT_EQ(dustHeard, std::vector{dustCue});
        // Either way the dust takes the same look.
        EXPECT_FLOAT_EQ(dust[0]->Get<Renderer>()->color.a, 0.5f);
        dustHeard.clear();
        // The dust has been told at the spawn, but the cloud appears only when the burst breaks,
        // about a second later.
        Wait(1.05f);
        const auto broken = Live("BreakEffectPrefab");
        ASSERT_EQ(broken.size(), 1u);
        std::vector<Message>& heard = broken[0]->Get<CloudCues>()->heard;
        EXPECT_EQ(heard, std::vector{cue});
        heard.clear();
        ReturnToPool(broken[0]);
    }
}

TEST_F(EffectsTest, ADelayedBlastWithNoPoolForItsBlastStopsAsItStartsNotWhenItFires) {
    FindPool(pool::EffectPool)->Object()->Destroy();
    Step();
    TakeErrors("");
    Pool(pool::StagePool).Spawn(PrefabName::From("Stage06MarkerPrefab"), spot);
    // Two steps suffice for the error to appear, so it comes from the start and not from the later
    // moment of firing.
    Step(2);
    EXPECT_EQ(TakeErrors("EffectPool"), 1);
    engine->Errors().clear();
}

TEST_F(EffectsTest, ARocketOrAShellBurstShortOfAPoolForWhatItSpawnsStopsAsItStarts) {
    const struct {
        PoolName missing, from;
        const char* prefab;
    } cases[] = {{pool::StagePool, pool::EffectPool, "SkyRocketPrefab"},
                 {pool::EffectPool, pool::StagePool, "AreaBlastPrefab"},
                 {pool::EffectPool, pool::StagePool, "LobbedShellPrefab"},
                 {pool::EffectPool, pool::StagePool, "BoulderWarningPrefab"}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.prefab);
        // Each case takes a pool out of the scene, so the arena is entered anew to have them all
        // back.
        Enter();
        FindPool(test.missing)->Object()->Destroy();
        Step();
        TakeErrors("");
        // The object comes from a pool that is still there; what is missing is the pool it needs
        // for its own spawns.
        Pool(test.from).Spawn(PrefabName::From(test.prefab), spot);
        Step(2);
        EXPECT_EQ(TakeErrors(test.missing.Text()), 1);
        engine->Errors().clear();
    }
}

TEST_F(EffectsTest, ABurstPointOrAJarInASceneWithNoPoolForItsPiecesStopsAsItStarts) {
    FindPool(pool::EffectPool)->Object()->Destroy();
    Step();
    TakeErrors("");
    for (const char* name : {"BurstPoint", "BrittleJar"}) {
        Place(name, kRight * 0.5f);
        EXPECT_EQ(TakeErrors("EffectPool"), 1) << name;
    }
    engine->Errors().clear();
}

TEST_F(EffectsTest, AnActorOrAJarInASceneWithoutTheSoundsControllerStopsAsItWakes) {
    // This local hides the fixture's member of the same name, which is the hero's controller.
    const Ref<GameObject> controller = FindWithTag(tag::AudioControllerTag);
    // Giving it another tag hides it from the search while the object lives on, so the tag can
    // simply be put back at the end.
    controller->SetTag(tag::ZoneTagA);
    for (const char* name : {"HorologistActor", "BrittleJar"}) {
        Place(name, kRight * 0.5f);
        EXPECT_EQ(TakeErrors(tag::AudioControllerTag.Text()), 1) << name;
    }
    controller->SetTag(tag::AudioControllerTag);
    engine->Errors().clear();
}

TEST_F(EffectsTest, ABrittleJarBreaksOnceIntoFivePiecesAndLeavesAPickupAboutOneTimeInThree) {
    const Ref<GameObject> jar = Place("BrittleJar", kRight * 0.5f);
    std::map<std::string, int> drops;
    constexpr int kBreaks = 600;
    for (int i = 0; i < kBreaks; ++i) {
        // Breaking leaves the jar inactive and on the dead layer, so both are undone before it can
        // break again.
        jar->SetLayer(layer::kTarget);
        jar->SetActiveRecursively(true);
        jar->Send(msg::Break);
        EXPECT_FALSE(jar->IsActive());
        EXPECT_EQ(jar->Layer(), layer::kDead);
        const auto pieces = Live("PropDebrisPrefab");
        ASSERT_EQ(pieces.size(), 5u);
        for (const Ref<GameObject>& piece : pieces) {
            const Vector3 off = piece->Position() - jar->Position();
            // The pieces start straight above the jar's own place, at most 0.15 up, with no offset
            // sideways or in depth.
            EXPECT_TRUE(Abs(off.x) < 1e-4f && Abs(off.z) < 1e-4f && off.y >= 0 && off.y <= 0.15f + 1e-4f) << off.y;
        }
        for (const Ref<GameObject>& pickup : Live("PickupPrefab")) {
            // PickupPrefab has twelve letters, so thirteen characters keep the one that tells the
            // kinds apart and leave out anything that follows it.
            ++drops[std::string(pickup->GetName().Text().substr(0, 13))];
            EXPECT_EQ(pickup->Position(), jar->Position());
            // Live lists active objects only, so switching the pickup off keeps it out of the next
            // break's count.
            pickup->SetActiveRecursively(false);
        }
        for (const Ref<GameObject>& piece : pieces) ReturnToPool(piece);
        for (const Ref<GameObject>& flash : Live("PropFlashPrefab")) ReturnToPool(flash);
    }
    int dropped = 0;
    for (const auto& [name, count] : drops) {
        dropped += count;
        // Each kind is expected 60 times, give or take 24. That is over three standard deviations
        // of about 7.3, so chance alone seldom fails it.
        EXPECT_NEAR(count, kBreaks * 0.1f, kBreaks * 0.04f) << name;
    }
    EXPECT_EQ(drops.size(), 3u);
    // All kinds together should come to 180, give or take 36.
    EXPECT_NEAR(dropped, kBreaks * 0.3f, kBreaks * 0.06f);
}

TEST_F(EffectsTest, ATriggerWithNoDelaySetsItsBlastOffInTheStepItComesAndOneWithADelayWaitsIt) {
    for (const float delay : {0.8f, 0.f}) {
        SCOPED_TRACE(delay);
        const Ref<GameObject> trigger =
            Place(fmt::format("{{extends: DelayedBlastPrefab, TriggerSpawner: {{delay: {}}}}}", delay));
        const std::size_t before = Live("AreaBlastPrefab").size();
        trigger->Send(msg::SpawnedMessage);
        // No step has run since the message, so with a delay of 0 the blast must have been spawned
        // within Send itself.
        EXPECT_EQ(Live("AreaBlastPrefab").size(), before + (delay > 0 ? 0 : 1));
        Wait(delay + 0.05f);
        EXPECT_EQ(Live("AreaBlastPrefab").size(), before + 1);
    }
}

TEST_F(EffectsTest, AMarkWhoseScorchIsClearedWhileItHoldsLeavesThatFrame) {
    const Ref<GameObject> mark = Spawn("BlastMarkPrefab");
    Wait(0.5f);
    // Half a second is well inside the 1.2 s hold. Clearing the opacity there shows that the mark
    // looks at it during the hold and not only while it fades.
    mark->FindChild(ObjectName::From("Scorch"))->Get<Renderer>()->color.a = 0;
    Step();
    EXPECT_FALSE(mark->IsActive());

    // Left alone, it holds 1.2 s and fades for 1.67 s.
    Spawn("BlastMarkPrefab");
    // The spawn's result is not kept; this line makes sure that the pool has served the same mark
    // again.
    ASSERT_TRUE(mark->IsActive());
    // Hold and fade add up to 2.87 s, which the checks at 2.8 s and 2.9 s bracket.
    Wait(2.8f);
    EXPECT_TRUE(mark->IsActive());
    Wait(0.1f);
    EXPECT_FALSE(mark->IsActive());
}

TEST_F(EffectsTest, AStreamPieceShowsOneOfTenLooksEachATenthOfTheTime) {
    std::map<std::string, int> shown;
    constexpr int kPieces = 2000;
    for (int i = 0; i < kPieces; ++i) {
        const Ref<GameObject> piece = Spawn("StreamPiecePrefab");
        ++shown[std::string(piece->Get<Sprite>()->GetSprite().Text())];
        ReturnToPool(piece);
    }
    EXPECT_EQ(shown.size(), 10u);
    // Each look should come about 200 times. The allowance of 60 is more than four standard
    // deviations of about 13, so an even choice practically never falls outside it.
    for (const auto& [look, count] : shown) EXPECT_NEAR(count, kPieces / 10, 60) << look;
}

TEST_F(EffectsTest, BlinksAndGaugesThatDropTheirReferencesNoLongerWork) {
    for (const auto& [prefab, drop, touch] : {std::tuple{"BlinkingHalo", msg::DropSprite, msg::Appear},
                                              {"AfterglowHalo", msg::ClearReferences, Message{}},
                                              {"QuarterGauge", msg::ClearReferences, Message{}}}) {
        SCOPED_TRACE(prefab);
        const Ref<GameObject> effect = Place(prefab);
        effect->Send(drop);
        // The halo has to be told to appear before it uses the sprite it has dropped; the other
        // two reach for theirs in the step that follows.
        if (touch) effect->Send(touch);
        Step();
        EXPECT_GE(TakeErrors("empty reference"), 1);
        effect->Destroy();
        engine->Errors().clear();
    }
}

TEST_F(EffectsTest, ABurstReleasedOfWhatItHoldsLooksItUpAgainAndBurstsWhole) {
    for (const auto& [prefab, release] : {std::pair{"VariedCrystalBurstPrefab", msg::ReleaseSpawned},
                                          {"VariedCrystalBurstPrefab", msg::ReleaseAll},
                                          {"CrystalBurstPrefab", msg::ReleaseReferences}}) {
        SCOPED_TRACE(Concat(prefab, " ", release));
        const Ref<GameObject> burst = Pool(pool::StagePool).Spawn(Prefab(prefab), spot);
        // Released in the middle of its life, this burst must still run to its end and leave; its
        // pieces are not counted.
        burst->Send(release);
        Wait(1.1f);
        ASSERT_FALSE(burst->IsActive());
        // Both pools are emptied, so that the counts below hold only what the second burst spawns.
        Pool(pool::ItemPool).DespawnAll();
        Pool(pool::StagePool).DespawnAll();
        Pool(pool::StagePool).Spawn(Prefab(prefab), spot);
        // The flash is there as soon as the burst is spawned, while the cloud and the eight
        // scattered pieces are counted after it has broken.
        EXPECT_EQ(Live("FlashEffectPrefab").size(), 1u);
        Wait(1.1f);
        EXPECT_EQ(Live("BreakEffectPrefab").size(), 1u);
        EXPECT_EQ(Live("ScatterBPrefab").size(), 4u);
        EXPECT_EQ(Live("ScatterPrefab").size(), 4u);
        Pool(pool::ItemPool).DespawnAll();
        Pool(pool::StagePool).DespawnAll();
    }

    // The bone burst's cloud can be called for by name, at once.
    const Ref<GameObject> burst = Pool(pool::StagePool).Spawn(Prefab("VariedCrystalBurstPrefab"), spot);
    burst->Send(msg::SpawnBoneEffect);
    EXPECT_EQ(Live("BreakEffectPrefab").size(), 1u);
}

TEST_F(EffectsTest, ABurstWithNoFlashToSpareSaysSoAndStillBursts) {
    Pool(pool::StagePool).DespawnAll();
    // The pool may hold a single flash, and the next line uses it up, so the burst asks for one
    // and gets none.
    Pool(pool::StagePool).CreatePrefabPool({.prefab = prefab::FlashEffectPrefab, .limit = 1});
    Pool(pool::StagePool).Spawn(prefab::FlashEffectPrefab, spot);
    const Ref<GameObject> burst = Pool(pool::StagePool).Spawn(Prefab("VariedCrystalBurstPrefab"), spot);
    // The burst reports that it has no flash to give back and goes on; its four pieces still come.
    EXPECT_EQ(TakeErrors("nothing to despawn"), 1);
    Wait(1.1f);
    EXPECT_FALSE(burst->IsActive());
    EXPECT_EQ(Live("ScatterPrefab").size(), 4u);
}

TEST_F(EffectsTest, ASpikeShowsItsOwnLooksAndShattersWholeAfterARelease) {
    std::set<std::string> looks;
    // Three looks and thirty lives: a given look is missed with a chance of (2/3)^30, about one in
    // 190,000 if they are equally likely.
    for (int life = 0; life < 30; ++life) {
        const Ref<GameObject> spike = Pool(pool::StagePool).Spawn(Prefab("CrystalSpikePrefab"), spot);
        looks.insert(std::string(spike->FindChild(ObjectName::From("Crystals"))->Get<Sprite>()->GetSprite().Text()));
        // The two kinds of release take turns, so the spikes reused later have been through both.
        spike->Send(life % 2 == 0 ? msg::ReleaseSpawned : msg::ReleaseAll);
        Pool(pool::StagePool).Despawn(spike);
    }
    EXPECT_EQ(looks, (std::set<std::string>{"RandomBurstSpriteA", "RandomBurstSpriteB", "RandomBurstSpriteC"}));

    Pool(pool::ItemPool).DespawnAll();
    const Ref<GameObject> spike = Pool(pool::StagePool).Spawn(Prefab("CrystalSpikePrefab"), spot);
    Wait(0.05f);
    EXPECT_EQ(Live("ScatterPrefab").size(), 3u);
    spike->Send(msg::ReleaseSpawned);
    spike->Send(msg::Shatter);
    // Three pieces from the opening are still alive and shattering adds four more, which makes
    // seven, although the spike had just been told to let go of what it had looked up.
    EXPECT_EQ(Live("ScatterPrefab").size(), 7u);
    EXPECT_EQ(Live("ScatterBPrefab").size(), 4u);
}

TEST_F(EffectsTest, AnImpactKeepsTheCameraItFoundUntilItIsReleased) {
    const Ref<GameObject> impact = Spawn("ImpactPrefab");
    Wait(0.5f);
    ASSERT_FALSE(impact->IsActive());
    const Ref<GameObject> camera = FindWithTag(tag::CameraTag);
    // Only the first life could find the camera by this tag. The second, on the same object, must
    // use the reference it has kept, and so raises no error.
    camera->SetTag(tag::ZoneTagA);
    ASSERT_EQ(Spawn("ImpactPrefab"), impact);
    EXPECT_EQ(TakeErrors(tag::CameraTag.Text()), 0);
    // Once released, the impact has to search again at its next spawn. The tag is still missing
    // then, which gives the one error.
    impact->Send(msg::ReleaseCamera);
    Wait(0.5f);
    ASSERT_EQ(Spawn("ImpactPrefab"), impact);
    EXPECT_EQ(TakeErrors(tag::CameraTag.Text()), 1);
    camera->SetTag(tag::CameraTag);
    engine->Errors().clear();
}

}  // namespace
}  // namespace cinder
