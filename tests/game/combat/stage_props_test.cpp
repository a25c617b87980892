/*
 * Drives the breakable and moving stage objects, by message or through the hero's own attack, and
 * checks what they show and what they report. StageEar sits on the stage's object and keeps the
 * messages that reach it in order, so the tests can ask both how often and in what sequence
 * something was told. BeatUp stands in for the messages where a prop must be broken by real blows.
 * Several tests first take away a pool, a tag or a controller and then place the prop, which must
 * stop with an error that names what it lacked.
 */
#include "game/names/stage_props.h"
#include "combat_test.h"
#include "game/combat/combat_hero.h"
#include "game/names/keys.h"
#include "game/names/menus.h"
#include "game/names/stages.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/animation.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

/// Writes down what the stage objects tell the stage.
class StageEar final : public Script {
public:
    static void Describe(ScriptType<StageEar>& type) {
        // One handler serves the whole list. It captures the name by value, so each registration
        // writes down its own message, and a message missing from this list goes unheard.
        for (Message name : {msg::HitCountPropBrokenMessage, msg::PropBrokenMessage, msg::ActorArrivedMessageA,
                             msg::ActorArrivedMessageB, msg::ActorArrivedMessageC, msg::ActorHitMessageA,
                             msg::ActorHitMessageB, msg::ActorHitMessageC, msg::ImpactMessage, msg::HideControlsMessage,
                             msg::PlayUiClipB, msg::ProximityReachedMessage, msg::PuffStartMessage})
            type.On(name, [name](StageEar& self) { self.heard.push_back(name); });
    }

    int Count(Message message) const { return static_cast<int>(std::ranges::count(heard, message)); }

    // Entries stand in order of arrival and pile up until a test clears them, so counts run over
    // the whole test otherwise.
    std::vector<Message> heard;
};

class StagePropTest : public CombatTest {
protected:
    // The script type is made known before it is added. The puff test relies on this too, as its
    // prefab text refers to StageEar by name.
    StagePropTest() {
        UseScripts<StageEar>();
        ear = stage->Object()->Add<StageEar>();
    }

    /// The hero's own blade, until the prop leaves the layer that blows reach.
    int BeatUp(Ref<GameObject> prop) {
        // The result is 0 if the prop was not on kProp to begin with and 40 if it never gave way,
        // so a caller has to check the outcome as well as the count.
        int blows = 0;
        for (; blows < 40 && prop->Layer() == layer::kProp; ++blows) {
            // The hero is put back before each blow, so a step forward during the last attack
            // cannot spoil the reach of the next.
            hero->SetPosition(spot);
            controller->FaceRight();
            Press(key::AttackKey);
            Wait(0.9f);
        }
        return blows;
    }

    Ref<StageEar> ear;
};

TEST_F(StagePropTest, TheHatcheryBreaksAtItsLastHitAndAgainAtEveryBlowThatStillReachesIt) {
    const Ref<GameObject> prop = Place("{extends: HitCountProp, HitCountProp: {hitPoints: 3}}", kRight * 0.15f);
    // Hits are counted, not their strength: two hits of 40 leave a prop with 3 hit points
    // standing, and the third, of strength 1, breaks it.
    for (int hit = 1; hit <= 2; ++hit) prop->Send(msg::HitCountMessage, 40);
    EXPECT_EQ(prop->Layer(), layer::kProp);
    EXPECT_EQ(ear->Count(msg::HitCountPropBrokenMessage), 0);
    const int before = Pool(pool::EffectPool).Count();
    prop->Send(msg::HitCountMessage, 1);
    EXPECT_EQ(prop->Layer(), layer::kDead);
    EXPECT_EQ(prop->FindChild(ObjectName::From("Body"))->Get<Sprite>()->GetSprite(),
              SpriteName::From("SpawnerCabinetBroken"));
    EXPECT_EQ(ear->Count(msg::HitCountPropBrokenMessage), 1);
    Step(13);
    EXPECT_GE(Pool(pool::EffectPool).Count() - before, 10);
    EXPECT_EQ(static_cast<int>(Live("BreakEffectPrefab").size()), 6);

    // A blow that still reaches it breaks it again.
    Wait(4);
    // The first six puffs must be gone before the second break. Otherwise the six counted below
    // could be the old ones.
    ASSERT_TRUE(Live("BreakEffectPrefab").empty());
    prop->Send(msg::HitCountMessage, 1);
    Step(13);
    EXPECT_EQ(ear->Count(msg::HitCountPropBrokenMessage), 2);
    EXPECT_EQ(static_cast<int>(Live("BreakEffectPrefab").size()), 6);
}

TEST_F(StagePropTest, EachPuffOfTheHatcherysBreakIsToldToStart) {
    // This gives the puffs an ear of their own, because the start message goes to the puff and not
    // to the stage. It must happen before the prop breaks and spawns them.
    AddContent("prefabs", "BreakEffectPrefab: {StageEar: {}}");
    Place("{extends: HitCountProp, HitCountProp: {hitPoints: 1}}", kRight * 0.15f)->Send(msg::HitCountMessage, 1);
    Step(13);
    const auto puffs = Live("BreakEffectPrefab");
    ASSERT_EQ(puffs.size(), 6u);
    for (const Ref<GameObject>& puff : puffs) EXPECT_EQ(puff->Get<StageEar>()->Count(msg::PuffStartMessage), 1);
}

TEST_F(StagePropTest, AHatcheryShortOfWhatItSpawnsStopsAsItStartsAndOneWithoutTheEffectsControllerAsItWakes) {
    Place("{extends: HitCountProp, HitCountProp: {debris: [PlankPiece, MissingPiece]}}", kRight * 0.15f);
    EXPECT_EQ(TakeErrors("MissingPiece"), 1);

    const Ref<GameObject> effects = Require(tag::AudioControllerTag2);
    // An inactive object is not found by its tag, so switching it off is enough to make the
    // controller missing, and switching it on undoes that.
    effects->SetActive(false);
    Make("{extends: HitCountProp}");
    EXPECT_EQ(TakeErrors("AudioControllerTag2"), 1);
    effects->SetActive(true);

    // A tagged object that carries something else is no controller either: the prop stops as it wakes.
    for (const Tag needed : {tag::AudioControllerTag2, tag::CameraTag}) {
        const Ref<GameObject> real = Require(needed);
        real->SetTag(tag::ZoneTagA);
        const Ref<GameObject> standIn = GameObject::Create("StandIn");
        standIn->SetTag(needed);
        Make("{extends: HitCountProp}");
        EXPECT_EQ(TakeErrors(needed.Text()), 1) << needed.Text();
        standIn->Destroy();
        real->SetTag(needed);
    }
}

TEST_F(StagePropTest, TheHeroBreaksTheHatcheryByHand) {
    const Ref<GameObject> prop = Place("{extends: HitCountProp, HitCountProp: {hitPoints: 4}}", kRight * 0.15f);
    EXPECT_GE(BeatUp(prop), 1);
    EXPECT_EQ(prop->Layer(), layer::kDead);
    EXPECT_EQ(ear->Count(msg::HitCountPropBrokenMessage), 1);
}

TEST_F(StagePropTest, TheBarricadeCracksThroughFourLooksAndBreaksOnce) {
    const Ref<GameObject> prop = Place("CrackingProp", kRight * 0.15f);
    const Ref<GameObject> body = prop->FindChild(ObjectName::From("Body"));
    const char* looks[] = {"Whole", "Cracked", "Split", "Fallen"};
    // Joins the names of all looks that are active, so comparing with a single name also proves
    // that the others are hidden. Two at once would read "WholeCracked".
    const auto shown = [&] {
        std::string text;
        for (const char* look : looks)
            if (body->FindChild(ObjectName::From(look))->IsActive()) text += look;
        return text;
    };
    // Three blows use up one look, nine the whole barricade. The flash is checked after the first
    // of the three, while the old look is still the active one.
    for (int look = 0; look < 3; ++look) {
        SCOPED_TRACE(look);
        EXPECT_EQ(shown(), looks[look]);
        prop->Send(msg::HitCountMessage, 1);
        Step();
        const Ref<GameObject> post =
            body->FindChild(ObjectName::From(looks[look]))->FindChild(ObjectName::From("PostL"));
        EXPECT_GT(post->Get<Renderer>()->flash.r, 0);
        prop->Send(msg::HitCountMessage, 1);
        prop->Send(msg::HitCountMessage, 1);
        Step(4);
    }
    EXPECT_EQ(shown(), "Fallen");
    EXPECT_EQ(prop->Layer(), layer::kDead);
    EXPECT_EQ(ear->Count(msg::PropBrokenMessage), 1);
    // Six more blows would be enough for two further looks, yet neither the look nor the count of
    // messages may change.
    for (int blow = 0; blow < 6; ++blow) prop->Send(msg::HitCountMessage, 1);
    Step(4);
    EXPECT_EQ(ear->Count(msg::PropBrokenMessage), 1);
    EXPECT_EQ(shown(), "Fallen");
}

TEST_F(StagePropTest, AStrikeNoticeKnocksOnTheBarricadeWithoutCrackingIt) {
    // With one hit per stage, a single counted hit would already change the look, so a barricade
    // that stays whole shows that the notice was not counted.
    const Ref<GameObject> prop = Place("{extends: CrackingProp, CrackingProp: {hitsPerStage: 1}}", kRight * 0.15f);
    prop->Send(msg::FirstHitMessage);
    const auto impacts = Live("HitEffectPrefabC");
    ASSERT_EQ(impacts.size(), 1u);
    // The impact's height is measured from the hero, not from the prop, and may fall anywhere
    // within the band below.
    const float rise = impacts[0]->Position().y - hero->Position().y;
    EXPECT_GE(rise, 0.0798f);
    EXPECT_LE(rise, 0.139f);
    EXPECT_TRUE(Live("HitEffectPrefabB").empty());
    Step(4);
    EXPECT_TRUE(prop->FindChild(ObjectName::From("Body"))->FindChild(ObjectName::From("Whole"))->IsActive());
    EXPECT_EQ(prop->Layer(), layer::kProp);
}

TEST_F(StagePropTest, ABarricadeInASceneWithoutTheEffectsPoolStopsAsItStarts) {
    FindPool(pool::EffectPool)->Object()->Destroy();
    Step();
    TakeErrors("no pool");
    Place("CrackingProp", kRight * 0.15f);
    EXPECT_GE(TakeErrors("EffectPool"), 1);
}

TEST_F(StagePropTest, TheHeroBreaksTheBarricadeByHand) {
    // One hit per stage brings it down after three hits instead of nine.
    const Ref<GameObject> prop = Place("{extends: CrackingProp, CrackingProp: {hitsPerStage: 1}}", kRight * 0.15f);
    EXPECT_GE(BeatUp(prop), 1);
    EXPECT_EQ(ear->Count(msg::PropBrokenMessage), 1);
}

TEST_F(StagePropTest, TheLaneRunnerArrivesInItsLaneAndStrikesAtTheFirstCommandOnly) {
    for (int life = 1; life <= 2; ++life) {
        SCOPED_TRACE(life);
        ear->heard.clear();
        const Ref<GameObject> actor =
            Pool(pool::UnitPool).Spawn(PrefabName::From("PooledBoneActor"), spot + kRight * 0.3f);
        // The lane is given in the first life only. The second life still reports lane B, so a
        // pooled runner keeps its lane when it is spawned again.
        if (life == 1) actor->Send(msg::LaneMessageB);
        // The waits are taken from the clip's own length, so they still mean halfway and just past
        // the end if the clip is changed.
        const float route = actor->FindChild(ObjectName::From("Route"))->Get<Animation>()->Length(clip::RouteClip);
        Wait(route / 2);
        actor->Send(msg::LaneCommandMessage);  // not ready yet
        EXPECT_TRUE(ear->heard.empty());
        Wait(route / 2 + 0.05f);
        EXPECT_EQ(ear->heard, std::vector<Message>{msg::ActorArrivedMessageB});
        actor->Send(msg::StruckMessage);  // a shot frees no lane
        EXPECT_EQ(ear->heard, std::vector<Message>{msg::ActorArrivedMessageB});
        actor->Send(msg::LaneCommandMessage);
        actor->Send(msg::LaneCommandMessage);
        EXPECT_EQ(ear->heard,
                  (std::vector<Message>{msg::ActorArrivedMessageB, msg::ActorHitMessageB, msg::ImpactMessage}));
        EXPECT_TRUE(Live("ActorCuePrefab").empty());
        // The runner goes back to the pool between 1.9 and 2.1 s after its strike.
        Wait(1.9f);
        EXPECT_TRUE(actor->IsActive());
        Wait(0.2f);
        EXPECT_FALSE(actor->IsActive());
    }
}

TEST_F(StagePropTest, ALaneRunnerTakenBackBeforeItsStrikeStrikesAsItWalksInAgainAndArrivesNoMore) {
    const auto spawn = [&] {
        return Pool(pool::UnitPool).Spawn(PrefabName::From("PooledBoneActor"), spot + kRight * 0.3f);
    };
    const Ref<GameObject> actor = spawn();
    actor->Send(msg::LaneMessageA);
    const float route = actor->FindChild(ObjectName::From("Route"))->Get<Animation>()->Length(clip::RouteClip);
    Wait(route + 0.05f);
    // Taken back after arriving but before striking, the runner stays ready. That is why the
    // command halfway through its next walk works here, while in a fresh first life it does
    // nothing.
    Pool(pool::UnitPool).Despawn(actor);
    ear->heard.clear();
    // The test means something only if the pool hands out the very same runner again.
    ASSERT_EQ(spawn(), actor);
    Wait(route / 2);
    actor->Send(msg::LaneCommandMessage);
    // One and a half route lengths have now passed since the second spawn, so an arrival would
    // have been heard if there were one.
    Wait(route);
    EXPECT_EQ(ear->heard, (std::vector<Message>{msg::ActorHitMessageA, msg::ImpactMessage}));
}

TEST_F(StagePropTest, ALaneRunnerInASceneWithoutTheEffectsPoolStopsBeforeItWalks) {
    FindPool(pool::EffectPool)->Object()->Destroy();
    Step();
    TakeErrors("no pool");
    const Ref<GameObject> actor = Pool(pool::UnitPool).Spawn(PrefabName::From("PooledBoneActor"), spot + kRight * 0.3f);
    EXPECT_GE(TakeErrors("EffectPool"), 1);
    EXPECT_FALSE(actor->FindChild(ObjectName::From("Route"))->Get<Animation>()->IsPlaying(clip::RouteClip));
}

TEST_F(StagePropTest, TheChainSetsOffItsKegsInTurnAndTheCaskLastEvenPastAGap) {
    const Ref<GameObject> row = Place("PowderRow", kRight * 0.8f);
    // A spent charge is still there as an object, so its state is read from whether its body is
    // drawn.
    const auto intact = [&](const char* name) {
        return row->FindChild(ObjectName::From(name))
            ->FindChild(ObjectName::From("Body"))
            ->Get<Renderer>()
            ->IsEnabled();
    };
    // The gap keeps its turn. Charges go off 0.12 s apart: Keg1 at about 0.12 s, nothing at 0.24
    // s, Keg3 at 0.36 s, Keg4 at 0.48 s and the cask at 0.60 s. The timeline looks just before and
    // just after such moments.
    row->FindChild(ObjectName::From("Keg2"))->Destroy();
    Step();
    row->Send(msg::ChainSequence);
    // (seconds after the start, the first charge still standing)
    const std::tuple<float, const char*> timeline[] = {{0.11f, "Keg1"}, {0.13f, "Keg3"}, {0.35f, "Keg3"},
                                                       {0.37f, "Keg4"}, {0.59f, "Cask"}, {0.61f, ""}};
    const char* order[] = {"Keg1", "Keg3", "Keg4", "Cask"};
    float now = 0;
    for (const auto& [at, first] : timeline) {
        // The timeline holds times from the start, so each wait is the difference to the one
        // before.
        Wait(at - now);
        now = at;
        std::string standing;
        for (const char* name : order)
            if (intact(name)) {
                standing = name;
                break;
            }
        EXPECT_EQ(standing, first) << at << " s";
    }
    EXPECT_EQ(Live("ExplosionPrefab").size(), 4u) << "one blast for each charge, none for the gap";
}

TEST_F(StagePropTest, ASignSwingsBackToRestAfterABlowAndBreaksOnceOverTheTop) {
    const Ref<GameObject> sign = Place("SwingingSign", kRight * 0.8f);
    const Ref<GameObject> marker = sign->FindChild(ObjectName::From("Marker"));
    // StageEar does not listen for ObjectBrokenMessage, so a Witness on the same object counts it.
    const Ref<Witness> director = stage->Object()->Add<Witness>();
    const auto height = [&] { return marker->LocalPosition().y; };
    sign->Send(msg::HitCountMessage);
    float highest = 0;
    bool creaked = false;
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Peak and creak are gathered at each check, since both are over by the time the sign
            // is back down. The condition needs a swing above 0.2 first, or the sign would pass as
            // returned before it had moved.
            highest = Max(highest, height());
            creaked |= AudioController::IsPlaying(sound::SwingLoopSound);
            return highest > 0.2f && height() <= 0.104f;
        },
        5));
    Step();
    EXPECT_LT(highest, 0.313f);
    EXPECT_TRUE(creaked);
    EXPECT_TRUE(AudioController::IsPlaying(sound::SwingStopSound));
    Wait(1);
    EXPECT_FALSE(AudioController::IsPlaying(sound::SwingLoopSound)) << "faded out";
    EXPECT_LE(height(), 0.104f) << "it comes to rest, and stays";
    EXPECT_EQ(sign->Layer(), layer::kProp);

    // Each blow sets the swing anew, so blows in quick succession carry it over the top; only the first time counts.
    for (int blow = 0; blow < 12 && sign->Layer() == layer::kProp; ++blow, Wait(0.3f)) sign->Send(msg::HitCountMessage);
    EXPECT_EQ(sign->Layer(), layer::kDead);
    EXPECT_TRUE(AudioController::IsPlaying(sound::SwingTopSound));
    for (int blow = 0; blow < 10; ++blow, Wait(0.3f)) sign->Send(msg::HitCountMessage);
    EXPECT_EQ(director->Count(msg::ObjectBrokenMessage), 1);
    Wait(6);
    EXPECT_GE(height(), 0.313f) << "broken, it hangs over the top";
}

TEST_F(StagePropTest, ADoorTakesAHeroWhoStepsOffItThenStandsOnIt) {
    const Ref<GameObject> door = Place("RoomDoor", {0.3f, 0, -0.02f});
    const auto standOnDoor = [&] { hero->SetPosition(door->Position()); };
    // Opened under the hero's feet, it waits for him to step off.
    standOnDoor();
    door->SendRequired(msg::StageButtonHighlightMessage);
    // Standing on the door through its opening must not count as entering, however long it lasts.
    Wait(1.5f);
    EXPECT_EQ(ear->Count(msg::ProximityReachedMessage), 0);
    hero->SetPosition(door->Position() + kLeft * 0.08f);
    Step();
    // Armed now, but a hero in the middle of a blow is only taken once he stands idle.
    Press(key::AttackKey);
    const Ref<CombatHero> state = hero->Get<CombatHero>();
    int busySteps = 0;
    for (; !state->IsIdle() && busySteps < 120; ++busySteps) {
        // The hero is set back on the door before every step, so it is his blow alone that holds
        // the door off, not his distance.
        standOnDoor();
        Step();
        EXPECT_TRUE(ear->Count(msg::HideControlsMessage) == 0 || state->IsIdle()) << busySteps;
    }
    // Guards against an attack that never began: the loop above would then end at once and prove
    // nothing.
    EXPECT_GT(busySteps, 5);
    standOnDoor();
    ASSERT_TRUE(WaitUntil([&] { return ear->Count(msg::HideControlsMessage) == 1; }, 1));
    EXPECT_EQ(ear->heard.back(), msg::PlayUiClipB);
    // The controls are hidden first, and the door reports the hero between 0.65 and 0.75 s later.
    Wait(0.65f);
    EXPECT_EQ(ear->Count(msg::ProximityReachedMessage), 0);
    Wait(0.1f);
    EXPECT_EQ(ear->Count(msg::ProximityReachedMessage), 1);
    // Closed again until shown again.
    hero->SetPosition(door->Position() + kLeft * 0.3f);
    Wait(0.3f);
    standOnDoor();
    Wait(1.5f);
    EXPECT_EQ(ear->Count(msg::ProximityReachedMessage), 1);
    // Opened again by its own name.
    door->SendRequired(msg::OpenRoutine);
    // He has to be off the door while it opens, as at the start, or it would go on waiting for him
    // to leave. The ear was not cleared, so the second taking shows as a count of 2.
    hero->SetPosition(door->Position() + kLeft * 0.3f);
    Wait(0.6f);
    standOnDoor();
    EXPECT_TRUE(WaitUntil([&] { return ear->Count(msg::HideControlsMessage) == 2; }, 1));
}

}  // namespace
}  // namespace cinder
