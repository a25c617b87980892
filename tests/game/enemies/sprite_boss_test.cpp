/*
 * Drives the two engines, the mortar SpriteBoss and the crusher SpriteBossB, by messages and reads
 * back their sprites, layers, live spawned objects and logged errors. The fixture hangs an ear on
 * the stage's object, where a wrecked engine reports, so that a test can count the reports. One
 * HitCountMessage of 1 is one blow, and its effects are read straight after the send, without a
 * step between. What the engines throw lives in pools and outlasts them, so tests that loop over
 * engines empty the pools between rows. The last tests leave the engines aside and spawn the
 * thrown pieces directly.
 */
#include "../combat/combat_test.h"
#include "game/names/bosses.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/animation.h"
#include "platform/engine/engine_state.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

/// Counts the engines' reports to the stage.
class WreckEar final : public Script {
public:
    // Both engines' messages raise the same counter, so it cannot say which engine reported; a
    // test that loops over engines has to reset it for each row.
    static void Describe(ScriptType<WreckEar>& type) {
        type.On(msg::SpriteBossDefeatedMessage, [](WreckEar& self) { ++self.wrecks; });
        type.On(msg::SpriteBossBDefeatedMessage, [](WreckEar& self) { ++self.wrecks; });
    }

    int wrecks = 0;
};

class SpriteBossTest : public CombatTest {
protected:
    SpriteBossTest() {
        UseScripts<WreckEar>();
        ear = stage->Object()->Add<WreckEar>();
    }

    // The prefab's name serves twice, as the base to extend and as the script whose field is
    // overridden: PlaceEngine("SpriteBoss", 5) makes "{extends: SpriteBoss, SpriteBoss:
    // {maxHitPoints: 5}}".
    Ref<GameObject> PlaceEngine(const char* prefab, int hitPoints, float ahead = 0.4f) {
        return Place(Concat("{extends: ", prefab, ", ", prefab, ": {maxHitPoints: ", hitPoints, "}}"), kRight * ahead);
    }
    // Neither lookup is checked, so the path must lead from the engine to a child that carries a
    // Sprite.
    static SpriteName Look(const Ref<GameObject>& engine, const char* part) {
        return engine->FindChild(ObjectName::From(part))->Get<Sprite>()->GetSprite();
    }
    // Matches by the start of the name, so a prefab whose name begins with this one's would be
    // counted too. Pooled objects that went back are inactive and drop out, which makes this a
    // count of what is live now, not of what was ever spawned.
    static int Live(PrefabName prefab) {
        int count = 0;
        for (GameObject* object : AllObjects())
            count += object->IsActive() && object->GetName().Text().starts_with(prefab.Text());
        return count;
    }

    Ref<WreckEar> ear;
};

// The crusher's steps fall as its hit points go down by quarters. With 4, the blows leave 3, 2, 1
// and 0 and each passes one step, for 8 pieces. With 2, the first blow leaves 1, which is half: it
// passes the second stage and lands in the third, for 16 pieces, and the last blow passes the
// fourth stage into the wreck. The mortar has two steps, so with 1 hit point a single blow takes
// both.
TEST_F(SpriteBossTest, EachEngineBreaksInStepsAtItsSharesOfTheHitPointsAndOneBlowMayPassSeveral) {
    const struct {
        const char* prefab;
        int hitPoints;
        const char* part;
        std::vector<const char*> looks;  ///< After each blow,
        std::vector<int> pieces;         ///< and the pieces it throws, eight a step.
    } cases[] = {
        // Half of 5 is 2.5: the damage shows at 2 left, not at 3.
        {"SpriteBoss",
         5,
         "Body/Barrel",
         {"SpriteBossBarrel", "SpriteBossBarrel", "SpriteBossDamagedA", "SpriteBossDamagedA", "SpriteBossWreckA"},
         {0, 0, 8, 0, 8}},
        {"SpriteBoss", 1, "Body/Barrel", {"SpriteBossWreckA"}, {16}},
        {"SpriteBossB",
         4,
         "Body/Frame",
         {"SpriteBossBStage2A", "SpriteBossBStage3A", "SpriteBossBStage4A", "SpriteBossBWreckA"},
         {8, 8, 8, 8}},
        {"SpriteBossB", 2, "Body/Frame", {"SpriteBossBStage3A", "SpriteBossBWreckA"}, {16, 16}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(Concat(row.prefab, " of ", row.hitPoints));
        ear->wrecks = 0;
        const Ref<GameObject> engine = PlaceEngine(row.prefab, row.hitPoints);
        // Gives the engine a known layer to start from, so that kDead after the last blow is the
        // wreck's own doing.
        engine->SetLayer(layer::kProp);
        for (std::size_t blow = 0; blow < row.looks.size(); ++blow) {
            SCOPED_TRACE(Concat("blow ", blow + 1));
            // No step runs between the blows, so no piece can expire meanwhile, and the difference
            // is just what this blow threw.
            const int piecesBefore = Live(prefab::SpriteBossPiecePrefab);
            engine->Send(msg::HitCountMessage, 1);
            EXPECT_EQ(Look(engine, row.part).Text(), row.looks[blow]);
            EXPECT_EQ(Live(prefab::SpriteBossPiecePrefab) - piecesBefore, row.pieces[blow]);
        }
        EXPECT_EQ(engine->Layer(), layer::kDead);
        EXPECT_EQ(ear->wrecks, 1);
        // A wreck still sparks and shakes under blows, but breaks no further.
        const int sparks = Live(prefab::HitSparkPrefab), pieces = Live(prefab::SpriteBossPiecePrefab);
        for (int blow = 0; blow < 3; ++blow) engine->Send(msg::HitCountMessage, 1);
        EXPECT_EQ(Live(prefab::HitSparkPrefab), sparks + 3);
        EXPECT_EQ(Live(prefab::SpriteBossPiecePrefab), pieces);
        // Leaves time for a report that comes late or twice to reach the ear.
        Wait(0.5f);
        EXPECT_EQ(ear->wrecks, 1);
        engine->Destroy();
        for (PoolName each : {pool::EffectPool, pool::StagePool}) Pool(each).DespawnAll();
    }
}

// An engine made without the sound controller or the effects pool must log one error that names
// what it lacks. One, not several, shows that it stops at the first failed lookup.
TEST_F(SpriteBossTest, AnEngineLooksForTheControllersAndWhatItSpawnsAsItWakesSoASceneShortOfOneStopsThere) {
    const Ref<GameObject> effects = Require(tag::AudioControllerTag2);
    for (const char* engine : {"SpriteBoss", "SpriteBossB"}) {
        // The controller is inactive only while the engine is made, since an inactive object is
        // not found by its tag.
        effects->SetActive(false);
        Make(Concat("{extends: ", engine, "}"));
        EXPECT_EQ(TakeErrors("AudioControllerTag2"), 1) << engine;
        effects->SetActive(true);
    }
    FindPool(pool::EffectPool)->Object()->Destroy();
    Step();
    // Others in the scene may also miss the pool, so their reports are taken out first and the
    // counts below are the engines' own.
    TakeErrors("no pool");
    for (const char* engine : {"SpriteBoss", "SpriteBossB"}) {
        Make(Concat("{extends: ", engine, "}"));
        EXPECT_EQ(TakeErrors("EffectPool"), 1) << engine;
    }
}

// The same six swings are made twice, before and after the lift, so the layer is the only thing
// that differs. Two hit points are fewer than the swings, yet the report still comes once.
TEST_F(SpriteBossTest, TheHerosBladeReachesAnEngineOnlyOnceItsStageLiftsItOutOfLayer14) {
    const Ref<GameObject> mortar = PlaceEngine("SpriteBoss", 2, 0.2f);
    // Putting the hero back and turning him before each press makes every swing cover the same
    // ground, wherever the last one left him.
    const auto swing = [&] {
        for (int blow = 0; blow < 6; ++blow) {
            hero->SetPosition(spot);
            controller->FaceRight();
            Press(key::AttackKey);
            Wait(0.9f);
        }
    };
    swing();
    EXPECT_EQ(Look(mortar, "Body/Barrel").Text(), "SpriteBossBarrel");
    mortar->SetLayer(layer::kProp);
    swing();
    EXPECT_EQ(mortar->Layer(), layer::kDead);
    EXPECT_EQ(ear->wrecks, 1);
}

// With 4 hit points each blow moves the crusher on by one stage, so the four sends walk through
// the second stage, the third, the fourth and the wreck in turn.
TEST_F(SpriteBossTest, TheCrusherShowsItsFlywheelAndLosesItsPartsAsItBreaks) {
    const Ref<GameObject> crusher = PlaceEngine("SpriteBossB", 4);
    const auto shown = [&](const char* part) {
        return crusher->FindChild(ObjectName::From(part))->Get<Sprite>()->IsEnabled();
    };
    // The cover is hidden by switching off its whole object, while the other parts only have their
    // sprites disabled, hence two different checks.
    const auto covered = [&] { return crusher->FindChild(ObjectName::From("Body/Cover"))->IsActive(); };
    EXPECT_FALSE(shown("Body/Gear"));
    EXPECT_TRUE(covered());
    crusher->Send(msg::HitCountMessage, 1);
    EXPECT_TRUE(shown("Body/Gear") && shown("Body/Crack") && !covered());
    crusher->Send(msg::HitCountMessage, 1);
    EXPECT_FALSE(shown("Body/Crack"));
    EXPECT_TRUE(shown("Body/Gauge"));
    crusher->Send(msg::HitCountMessage, 1);
    EXPECT_FALSE(shown("Body/Gauge"));
    EXPECT_TRUE(shown("Body/Stack"));
    crusher->Send(msg::HitCountMessage, 1);
    EXPECT_FALSE(shown("Body/Stack"));
    EXPECT_EQ(Look(crusher, "Body/Gear").Text(), "SpriteBossBStage4C");
    EXPECT_NEAR(crusher->FindChild(ObjectName::From("Body/Frame"))->LocalPosition().y, 0.1022f, 1e-6);
}

// Counted from the first order, shots are looked for at 0.05, 0.15, 2.65 and 2.8 s. The second
// order comes at 1.35 s. The next shot lands between the last two looks, about 2.6 s after the
// first; a restarted pace would have fired near 1.45 s instead and shown nothing new at 2.8 s.
TEST_F(SpriteBossTest, TheMortarFiresOnlyOnceToldKeepsItsPaceWhenToldAgainAndStopsAsAWreck) {
    const Ref<GameObject> mortar = PlaceEngine("SpriteBoss", 3);
    // A shot counts only while it is live, so 0 can also mean that it was fired and is already
    // gone.
    const auto shots = [] { return Live(prefab::SpriteBossShotPrefab); };
    Wait(3);
    EXPECT_EQ(shots(), 0);
    mortar->Send(msg::StartFiring);
    Wait(0.05f);
    EXPECT_EQ(shots(), 0);
    Wait(0.1f);
    EXPECT_EQ(shots(), 1) << "the first shot comes a tenth of a second after the order";
    EXPECT_EQ(Live(prefab::SpriteBossMuzzlePrefab), 1);
    Wait(1.2f);
    mortar->Send(msg::StartFiring);
    Wait(1.3f);
    EXPECT_EQ(shots(), 0) << "the first has gone its way, and the second order did not restart the pace";
    Wait(0.15f);
    EXPECT_EQ(shots(), 1);
    for (int blow = 0; blow < 3; ++blow) mortar->Send(msg::HitCountMessage, 1);
    // Clears the shots already in flight. The 6 s that follow are longer than two full paces, so a
    // mortar that still fired would be caught.
    Pool(pool::StagePool).DespawnAll();
    Wait(6);
    EXPECT_EQ(shots(), 0);
}

// The field is pointed at a part that has no Animation, which logs one error and leaves the
// reference empty. The wreck then fails on it, and the unchanged layer and silent ear show that
// stopping the animation comes before both the move to kDead and the report.
TEST_F(SpriteBossTest, AMortarShortOfItsFiringAnimationStopsAsItIsWreckedBeforeItTellsTheStage) {
    const Ref<GameObject> mortar =
        Place("{extends: SpriteBoss, SpriteBoss: {maxHitPoints: 1, fireAnimation: Body/Boiler}}", kRight * 0.4f);
    EXPECT_EQ(TakeErrors("fireAnimation"), 1);
    mortar->SetLayer(layer::kProp);
    mortar->Send(msg::HitCountMessage, 1);
    EXPECT_EQ(TakeErrors("empty reference to a Animation"), 1);
    EXPECT_EQ(mortar->Layer(), layer::kProp);
    Wait(0.5f);
    EXPECT_EQ(ear->wrecks, 0);
}

// Each row points one field at Body, which does not fit it, so the break that uses the field
// fails. With 4 hit points the crusher's third blow leaves 1 and starts the fourth stage, so that
// row lands two clean blows first. Whether the hit clip and the impact sound still start tells
// whether the failure cut the blow short.
TEST_F(SpriteBossTest, ABreakThatFailsWithinTheBlowCutsItShortButOneThatRunsApartDoesNot) {
    const struct {
        const char *prefab, *field;
        int hitPoints, blows;
        bool blowEnds;  ///< With its hit clip and sounds.
    } cases[] = {
        {"SpriteBoss", "spriteA", 2, 1, false},         // the damaged look
        {"SpriteBossB", "spriteA", 4, 1, false},        // the second stage
        {"SpriteBossB", "partRendererB", 4, 3, false},  // hidden by the blow as the fourth stage starts
        {"SpriteBossB", "spriteB", 4, 2, true},         // the third stage runs on its own
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(Concat(row.prefab, " ", row.field));
        const Ref<GameObject> engine = Place(Concat("{extends: ", row.prefab, ", ", row.prefab,
                                                    ": {maxHitPoints: ", row.hitPoints, ", ", row.field, ": Body}}"),
                                             kRight * 0.4f);
        EXPECT_EQ(TakeErrors(row.field), 1);
        engine->SetLayer(layer::kProp);
        for (int blow = 1; blow < row.blows; ++blow) {
            engine->Send(msg::HitCountMessage, 1);
            // Lets the clip and the sound of this blow run out; otherwise they would still be
            // playing at the checks before the failing blow.
            Wait(0.5f);
        }
        ASSERT_FALSE(engine->Get<Animation>()->IsPlaying(clip::SpriteBossHitClip));
        ASSERT_FALSE(AudioController::IsPlaying(sound::ImpactSound));
        engine->Send(msg::HitCountMessage, 1);
        EXPECT_EQ(TakeErrors("empty reference"), 1);
        EXPECT_EQ(engine->Get<Animation>()->IsPlaying(clip::SpriteBossHitClip), row.blowEnds);
        EXPECT_EQ(AudioController::IsPlaying(sound::ImpactSound), row.blowEnds);
        engine->Destroy();
        for (PoolName each : {pool::EffectPool, pool::StagePool}) Pool(each).DespawnAll();
        Wait(0.5f);
    }
}

TEST_F(SpriteBossTest, AWreckedMortarTellsTheStagesObjectEvenOneWithoutTheStageOnIt) {
    // The tag moves to the bare object before the mortar exists, so whenever the mortar looks for
    // the stage it can find only the new holder.
    stage->Object()->SetTag(Tag{});
    const Ref<WreckEar> bare = Make("{tag: StageStateTag}")->Add<WreckEar>();
    const Ref<GameObject> mortar = PlaceEngine("SpriteBoss", 1);
    mortar->SetLayer(layer::kProp);
    mortar->Send(msg::HitCountMessage, 1);
    EXPECT_EQ(bare->wrecks, 1);
    EXPECT_EQ(mortar->Layer(), layer::kDead);
}

TEST_F(SpriteBossTest, AFreshPieceBouncesTwiceAReusedOneOnceAndAWeightlessOneLeavesOnlyByFading) {
    // The pieces go back to the effects pool by name, so that is where they live.
    SpawnPool& home = Pool(pool::EffectPool);
    // A landing and the take-off from it fall in one step, so it counts the turns from falling to rising.
    const auto takeOffs = [&](Ref<GameObject> piece) {
        int count = 0;
        float lastY = piece->Position().y, rising = 0;
        for (int step = 0; step < 600; ++step) {
            Step();
            if (!piece->IsActive()) break;
            // Steps without a change in height leave `rising` as it was, so a pause at the top or
            // on the floor is not taken for a turn. As it starts at 0, a first move upwards counts
            // as a take-off too.
            const float change = Sign(piece->Position().y - lastY);
            count += change > 0 && rising <= 0;
            if (change != 0) rising = change;
            lastY = piece->Position().y;
        }
        return count;
    };
    const Vector3 floor = spot.WithY(kGroundY), air = floor + kUp * 0.1f;
    const Ref<GameObject> fresh = home.Spawn(prefab::SpriteBossPiecePrefab, air);
    EXPECT_EQ(takeOffs(fresh), 3) << "off at once, down uncounted, then two bounces";
    const Ref<GameObject> reused = home.Spawn(prefab::SpriteBossPiecePrefab, air);
    // The lower count below means something only if the pool hands back the very piece that flew
    // before.
    EXPECT_EQ(reused, fresh);
    EXPECT_EQ(takeOffs(reused), 2) << "it still remembers its last landing";

    const Ref<GameObject> grounded = home.Spawn(prefab::SpriteBossPiecePrefab, floor);
    Step(3);
    EXPECT_GT(grounded->Position().y, kGroundY) << "one that starts on the floor still takes off at once";
    const Ref<GameObject> floating = home.Spawn(prefab::SpriteBossPiecePrefab, floor + kUp * 0.2f);
    floating->GetByClassName("BouncingDebris")->SetField("gravity", 0.f);
    // Without gravity the piece cannot come down to land. It is still there 4.5 s after this
    // message and gone by 5.1 s, so its fade alone takes it away.
    floating->Send(msg::StartRest);
    Wait(4.5f);
    EXPECT_TRUE(floating->IsActive());
    EXPECT_GT(floating->Position().y, kGroundY + 0.2f);
    Wait(0.6f);
    EXPECT_FALSE(floating->IsActive());

    // One served by another pool is refused where it goes back, and stays.
    const Ref<GameObject> stray =
        SpawnPool::Create(PoolName::From("OnlyPieces"))->Spawn(prefab::SpriteBossPiecePrefab, air);
    Wait(3);
    EXPECT_EQ(TakeErrors("is not a live instance of EffectPool"), 1);
    EXPECT_TRUE(stray->IsActive());
}

TEST_F(SpriteBossTest, APieceInASceneWithoutAStageStopsAsItWakesAndAsItIsSpawnedBeforeItFlies) {
    const Ref<SpawnPool> home = SpawnPool::Create(PoolName::From("OnlyPieces"));
    // Inactive, the stage cannot be found by its tag. Each piece then logs the failure twice, once
    // as it wakes and once as it is spawned, and must not have moved after five steps.
    stage->Object()->SetActive(false);
    // The engines' pieces and the summons' bursts.
    for (const char* piece : {"SpriteBossPiecePrefab", "SummonEffectNameB"}) {
        const Vector3 from = spot + kUp * 0.3f;
        const Ref<GameObject> spawned = home->Spawn(PrefabName::From(piece), from);
        EXPECT_EQ(TakeErrors("StageStateTag"), 2) << piece;
        Step(5);
        EXPECT_EQ(spawned->Position(), from) << piece;
    }
    stage->Object()->SetActive(true);
}

TEST_F(SpriteBossTest, APieceDrawsItsSpeedDriftTakeOffAndSideInThatOrderAndNoCountOfBounces) {
    // A copy of the engine's generator, taken before the spawn, yields the numbers the piece is
    // about to draw without using them up. The declarations below run from left to right, so their
    // order is the order under test: swapping two of them would compare the wrong numbers.
    RandomGenerator ahead = State().random;
    const float speed = ahead.Range(0.1f, 0.4f), drift = ahead.Range(-0.1f, 0.1f), takeOff = ahead.Range(0.5f, 1.9f);
    const float side = ahead.Range(0, 2) == 0 ? 1.f : -1.f;
    const Vector3 from = spot + kUp * 0.3f;
    const Ref<GameObject> piece = Pool(pool::EffectPool).Spawn(prefab::SpriteBossPiecePrefab, from);
    Step();
    // One step's movement over one step's time gives the starting speed. The upward part equals
    // the drawn take-off, so gravity has not yet slowed the piece in its first step.
    const Vector3 moved = (piece->Position() - from) / Time::Delta();
    EXPECT_NEAR(moved.x, side * speed, 1e-4f);
    EXPECT_NEAR(moved.y, takeOff, 1e-4f);
    EXPECT_NEAR(moved.z, drift, 1e-4f);
}

}  // namespace
}  // namespace cinder
