/*
 * Checks the props that let an enemy out of the unit pool when they are struck or wound up, along
 * with the decoy's hum and the creel's idle heaving. Tests place a prop, send it messages or swing
 * the hero's blade, step the clock, and then read the pool's count, the prop's layer, the logged
 * errors and what a Witness has heard. The enemy comes out while the blow is being sent, but the
 * blow is handed on to it later, so a Witness added before the next step still hears it. Loops
 * over several props share one pool and one stage, so a round that let enemies out ends by
 * clearing them.
 */
#include "combat_test.h"
#include "game/enemies/enemy.h"
#include "game/names/battle.h"
#include "game/names/combat.h"
#include "game/names/stage_props.h"
#include "game/names/stages.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

using RelaysTest = CombatTest;

// One prop under test, with the hit points its enemy starts with and the way two blows in one step
// are handed on.
struct RelayCase {
    std::string name;
    int hitPoints;
    // True when both forwarded blows carry the latest amount: blows of 7 and 9 arrive as 9 and 9.
    // False when they arrive as 7 and 9.
    bool forwardsLatest;
};
// The name is both the prefab to place and the key to the release reports expected below, so a
// renamed WindupBox would be held to zero reports.
const RelayCase kRelays[] = {{"RattlingCrate", 200, false},
                             {"CoveredCart", 50, true},
                             {"WindupBox", 200, false},
                             {"DozingDecoy", 50, true},
                             {"SentryCage", 50, true}};

TEST_F(RelaysTest, TwoBlowsInOneStepLetOutTwoEnemiesAndBothReachTheLatest) {
    const Ref<Witness> director = stage->Object()->Add<Witness>();
    for (const RelayCase& relay : kRelays) {
        SCOPED_TRACE(relay.name);
        const Ref<GameObject> placed = Place(relay.name, kRight * 0.5f);
        director->heard.clear();
        // Telling the side lets nobody out by itself: three messages are sent here and two enemies
        // are counted.
        placed->Send(msg::HitSideBMessage);
        placed->Send(msg::DamageMessageB, 7);
        placed->Send(msg::DamageMessage, 9);
        // Read before any step, since the enemies come out within the sends themselves. It is an
        // assert because the next line indexes the pool.
        ASSERT_EQ(Pool(pool::UnitPool).Count(), 2);
        const Ref<GameObject> first = Pool(pool::UnitPool).GetSpawned(0), second = Pool(pool::UnitPool).GetSpawned(1);
        for (const Ref<GameObject>& unit : {first, second}) EXPECT_EQ(unit->Get<Enemy>()->hp, relay.hitPoints);
        // The witnesses must be on the enemies before the step below, which is when the blows are
        // handed on.
        const Ref<Witness> early = first->Add<Witness>(), late = second->Add<Witness>();
        Step(2);
        EXPECT_TRUE(early->heard.empty());
        // Both blows go to the enemy let out last, and the first one hears nothing. The size is
        // asserted because the lines below index the list.
        ASSERT_EQ(late->heard.size(), 2u);
        EXPECT_EQ(late->heard[0].message, msg::DamageMessageB);
        EXPECT_EQ(late->heard[0].amount, relay.forwardsLatest ? 9 : 7);
        EXPECT_EQ(late->heard[1].message, msg::DamageMessage);
        EXPECT_EQ(late->heard[1].amount, 9);
        EXPECT_EQ(placed->Layer(), layer::kDead);
        // The box reports well after it lets an enemy out, so the count is read only once 1.6 s
        // have passed.
        Wait(1.6f);
        // Only the box reports the enemies that it let out.
        EXPECT_EQ(director->Count(msg::UnitReleasedMessage), relay.name == "WindupBox" ? 2 : 0);
        // The next row again expects exactly two enemies, at indexes 0 and 1, so it must start
        // from an empty pool.
        placed->Destroy();
        Pool(pool::UnitPool).DespawnAll();
    }
}

TEST_F(RelaysTest, ACageShortOfItsEnemyStopsAsItStarts) {
    // Overrides a single field of SentryCage, so the rest of the cage behaves as usual up to the
    // lookup of its enemy.
    AddContent("prefabs", "EmptyCage: {extends: SentryCage, StageEventRelay: {unitPrefabName: ''}}");
    Place("EmptyCage", kRight * 0.5f);
    Step();
    EXPECT_EQ(TakeErrors("no prefab"), 1);
}

TEST_F(RelaysTest, ARelayShortOfAnEnemyStopsAsItStartsAndOneWithoutTheEffectsControllerAsItWakes) {
    struct Case {
        const char *name, *script;
        // True for the cart, whose start reads the stage. After a wake that was cut short that
        // reference is empty, which costs it one more error.
        bool readsStageAsItStarts;
    };
    // With hints on, a missing bubble below is due to the failed start and not to the setting.
    stage->hintsOn = true;
    const Ref<GameObject> effects = Require(tag::AudioControllerTag2);
    for (const Case& c : {Case{"RattlingCrate", "HitRelayA", false}, Case{"CoveredCart", "HitRelayC", true},
                          Case{"WindupBox", "DestructibleObject", false}}) {
        SCOPED_TRACE(c.name);
        Place(Concat("{extends: ", c.name, ", ", c.script, ": {unitPrefabName: ''}}"), kRight * 0.5f);
        EXPECT_EQ(TakeErrors("no prefab"), 1);

        // Waking stops short of the stage too, so the cart cannot tell whether to show its bubble.
        effects->SetActive(false);
        // Make wakes the prop without starting it, so the error taken next comes from the wake.
        // The start follows in the step below.
        Make(Concat("{extends: ", c.name, "}"));
        EXPECT_EQ(TakeErrors("AudioControllerTag2"), 1);
        // The controller is back before the start runs, so a further error can come only from what
        // the wake left unset.
        effects->SetActive(true);
        Step();
        EXPECT_EQ(TakeErrors("empty reference to a StageState"), c.readsStageAsItStarts ? 1 : 0);
        EXPECT_TRUE(Live("HintPrefab").empty());
    }

    // The trial spawner too looks up everything it can let out.
    Place("{extends: RelayTester, HitRelayB: {unitPrefabB: ''}}");
    EXPECT_EQ(TakeErrors("no prefab"), 1);
}

TEST_F(RelaysTest, ADecoyShortOfItsEnemyStopsAsItStartsAndShowsNoBubble) {
    stage->hintsOn = true;
    AddContent("prefabs", "EmptyDecoy: {extends: DozingDecoy, SummonAttackUnit: {unitPrefabName: ''}}");
    Place("EmptyDecoy", kRight * 0.5f);
    Step();
    EXPECT_EQ(TakeErrors("no prefab"), 1);
    // With hints on, a whole decoy has its bubble as soon as it is placed, so an empty list shows
    // that the start stopped before making one.
    EXPECT_TRUE(Live("HintPrefab").empty());
}

TEST_F(RelaysTest, TheHerosBladeLetsOutOneEnemyAndThenPassesThroughWhatIsLeft) {
    for (const char* name : {"RattlingCrate", "CoveredCart"}) {
        SCOPED_TRACE(name);
        const Ref<GameObject> relay = Place(name, kRight * 0.15f);
        // The first swing lets the enemy out. The second meets a prop already on the dead layer,
        // so the count must stay at 1.
        for (int blow = 0; blow < 2; ++blow) {
            // Both swings are struck from the same spot and facing the relay, whatever the first
            // one did to the hero's position.
            hero->SetPosition(spot);
            controller->FaceRight();
            Press(key::AttackKey);
            Wait(0.9f);
            EXPECT_EQ(Pool(pool::UnitPool).Count(), 1);
            EXPECT_EQ(relay->Layer(), layer::kDead);
        }
        relay->Destroy();
        Pool(pool::UnitPool).DespawnAll();
        Wait(0.5f);
    }
}

TEST_F(RelaysTest, AWoundBoxLetsItsEnemyOutByItselfIfNobodyStrikesIt) {
    const Ref<GameObject> box = Place("WindupBox", kRight * 0.5f);
    const Ref<Witness> director = stage->Object()->Add<Witness>();
    // Time alone does not wind the box: 2 s after placing it is still out of reach, until
    // ActivateRoutine makes it a target.
    Wait(2);
    EXPECT_EQ(box->Layer(), layer::kDead);
    box->Send(msg::ActivateRoutine);
    EXPECT_EQ(box->Layer(), layer::kTarget);
    // This wait and the next bracket the release, which falls between 1.15 s and 1.25 s after the
    // activation.
    Wait(1.15f);
    EXPECT_EQ(Pool(pool::UnitPool).Count(), 0);
    Wait(0.1f);
    ASSERT_EQ(Pool(pool::UnitPool).Count(), 1);
    EXPECT_EQ(Pool(pool::UnitPool).GetSpawned(0)->Get<Enemy>()->hp, 200);
    EXPECT_EQ(box->Layer(), layer::kDead);
    // The report is bracketed in the same way: absent 2.65 s after the activation (1.15 + 0.1 +
    // 1.4) and present 0.15 s later, at 2.8 s.
    Wait(1.4f);
    EXPECT_EQ(director->Count(msg::UnitReleasedMessage), 0);
    Wait(0.15f);
    EXPECT_EQ(director->Count(msg::UnitReleasedMessage), 1);
    // A struck decoy sends the stage this message; a box that opens by itself must not.
    EXPECT_EQ(director->Count(msg::RelayTriggeredMessage), 0);

    // Set out again, it is whole and wound down, and lets out another.
    box->Send(msg::HazardResetMessage);
    const Ref<Renderer> body = box->FindDescendant(ObjectName("Box"))->Get<Renderer>();
    // The reset shows the body again but leaves the box on the dead layer, so it takes another
    // activation to make it a target.
    EXPECT_TRUE(body->IsEnabled());
    EXPECT_EQ(box->Layer(), layer::kDead);
    box->Send(msg::ActivateRoutine);
    // As long as the two waits above together, by when the first enemy was out. The pool was not
    // cleared, so the count goes from 1 to 2.
    Wait(1.25f);
    EXPECT_EQ(Pool(pool::UnitPool).Count(), 2);
    EXPECT_FALSE(body->IsEnabled());
}

TEST_F(RelaysTest, TheCartsBubblesFollowTheEnemyWhenMarkersAreOn) {
    stage->hintsOn = true;
    const Ref<GameObject> cart = Place("CoveredCart", kRight * 0.5f);
    ASSERT_EQ(Live("HintPrefab").size(), 1u);
    cart->Send(msg::DamageMessage, 3);
    Step(3);
    const auto markers = Live("HintPrefab");
    // Still one bubble, but now it hangs on the enemy: none may stay behind on the cart.
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0]->Parent(), Pool(pool::UnitPool).GetSpawned(0));
    // Nobody dismisses the enemy's bubble; it has to go by itself within this wait.
    Wait(2.1f);
    EXPECT_TRUE(Live("HintPrefab").empty());
}

TEST_F(RelaysTest, ACartShortOfItsLooksOrItsPlaceFailsAtTheBlowAndLetsNobodyOut) {
    struct Case {
        const char* name;
        int cut;  // 0: lets go of its looks; 1: wakes without the effects controller; 2: without the stage
        // The text of the one error expected at the blow, then the enemy expected out. The latter
        // is only tested for null; the enemy itself is judged by its 50 hit points.
        const char *error, *unit;
        // Whether the tarp is still drawn after the blow, which tells if the cart failed before or
        // after hiding itself.
        bool bodyShows;
    };
    const Ref<Witness> director = stage->Object()->Add<Witness>();
    const Ref<GameObject> effects = Require(tag::AudioControllerTag2), stageObject = stage->Object();
    // The rows stop the blow at ever later points: without its looks the cart fails before it
    // hides, without the effects after hiding but before the enemy, and without the stage once the
    // enemy is out.
    for (const Case& c : {Case{"looks", 0, "Renderer", nullptr, true}, Case{"effects", 1, "GameObject", nullptr, false},
                          Case{"stage", 2, "StageState", "EnemyFighterC", false}}) {
        SCOPED_TRACE(c.name);
        director->heard.clear();
        if (c.cut == 1) effects->SetActive(false);
        // Swapping the tag hides the stage from lookups while its object, with the director on it,
        // stays active.
        if (c.cut == 2) stageObject->SetTag(tag::ZoneTagA);
        // The cart wakes here, while the controller or the tag is away. Both are put back before
        // the step in which it starts.
        const Ref<GameObject> cart = Make("{extends: CoveredCart}");
        cart->SetPosition(spot + kRight * 0.5f);
        effects->SetActive(true);
        stageObject->SetTag(tag::StageStateTag);
        Step();
        TakeErrors("");  // the cut wake's own, shown elsewhere
        // Sent after the start, so that the loss of the looks first shows at the blow.
        if (c.cut == 0) cart->Send(msg::ClearRenderers);
        cart->Send(msg::DamageMessage, 9);
        Step(3);
        EXPECT_EQ(TakeErrors(c.error), 1);
        EXPECT_EQ(cart->Layer(), layer::kDead);
        EXPECT_EQ(cart->FindChild(ObjectName("Tarp"))->Get<Renderer>()->IsEnabled(), c.bodyShows);
        if (c.unit) {
            ASSERT_EQ(Pool(pool::UnitPool).Count(), 1);
            EXPECT_EQ(Pool(pool::UnitPool).GetSpawned(0)->Get<Enemy>()->hp, 50);
        } else {
            EXPECT_EQ(Pool(pool::UnitPool).Count(), 0);
        }
        EXPECT_TRUE(director->heard.empty());
        cart->Destroy();
        Pool(pool::UnitPool).DespawnAll();
    }
}

TEST_F(RelaysTest, ADecoyIsRousedByItsOwnCueAndByTheMillRoadsCue) {
    for (const Message rouse : {msg::ObjectCueMessageB, msg::StartIdleSound}) {
        SCOPED_TRACE(rouse.Text());
        const Ref<GameObject> decoy = Place("DozingDecoy", kRight * 0.5f);
        Step();
        decoy->Send(rouse);
        Step();
        EXPECT_TRUE(AudioController::IsPlaying(sound::SummonIdleSound));
        // Stopped by hand, or a hum left over from this round could pass for the next round's.
        AudioController::Stop(sound::SummonIdleSound);
        decoy->Destroy();
        Wait(1);
    }
}

TEST_F(RelaysTest, ADecoyHumsOnlyOnceRousedAndItsFirstBlowSilencesItAndLetsItsEnemyOut) {
    stage->hintsOn = true;
    const Ref<GameObject> decoy = Place("DozingDecoy", kRight * 0.5f);
    const Ref<Witness> director = stage->Object()->Add<Witness>();
    ASSERT_EQ(Live("HintPrefab").size(), 1u);
    EXPECT_EQ(Live("HintPrefab")[0]->Position(), (Vector3{9.4761f, 0.2561f, -0.069f}));
    // Longer than the gap between hums measured below, so a decoy that hummed without being roused
    // would be caught.
    Wait(3);
    EXPECT_FALSE(AudioController::IsPlaying(sound::SummonIdleSound));
    decoy->Send(msg::StartIdleSound);
    Step();
    EXPECT_TRUE(AudioController::IsPlaying(sound::SummonIdleSound));
    // With this hum cut off, the next one heard must be new. It comes between 2.4 s and 2.55 s
    // later.
    AudioController::Stop(sound::SummonIdleSound);
    Wait(2.4f);
    EXPECT_FALSE(AudioController::IsPlaying(sound::SummonIdleSound));
    Wait(0.15f);
    ASSERT_TRUE(AudioController::IsPlaying(sound::SummonIdleSound));

    // A kick reaches the enemy as a plain blow, on the next frame.
    decoy->Send(msg::DamageMessageD, 6);
    ASSERT_EQ(Pool(pool::UnitPool).Count(), 1);
    const Ref<GameObject> unit = Pool(pool::UnitPool).GetSpawned(0);
    EXPECT_EQ(unit->Position(), decoy->Position());
    EXPECT_EQ(unit->Get<Enemy>()->hp, 50);
    // Added before the step, because the kick is handed on to the enemy in the next frame.
    const Ref<Witness> struck = unit->Add<Witness>();
    Step();
    EXPECT_EQ(decoy->Layer(), layer::kDead);
    EXPECT_FALSE(decoy->FindChild(ObjectName::From("ModelChild"))->Get<Renderer>()->IsEnabled());
    // The blow hides the model, yet its idle clip goes on playing.
    EXPECT_TRUE(decoy->GetInChildren<BoneAnimation>()->IsPlaying(clip::IdleClip));
    ASSERT_EQ(struck->heard.size(), 1u);
    EXPECT_EQ(struck->heard[0].message, msg::DamageMessage);
    EXPECT_EQ(struck->heard[0].amount, 6);
    EXPECT_EQ(director->Count(msg::RelayTriggeredMessage), 1);
    EXPECT_TRUE(Live("HintPrefab").empty());
    Wait(0.1f);  // the hum's short fade
    EXPECT_FALSE(AudioController::IsPlaying(sound::SummonIdleSound));
    // Longer than one gap between hums: the blow must have ended the repetition as well as the hum
    // then playing.
    Wait(3);
    EXPECT_FALSE(AudioController::IsPlaying(sound::SummonIdleSound));
}

TEST_F(RelaysTest, ADecoyWithoutItsFigureStopsAtTheBlowStillShowingAndLetsNobodyOut) {
    // The tilde is null in YAML, so this decoy has no figure to reach for.
    AddContent("prefabs", "BareDecoy: {extends: DozingDecoy, SummonAttackUnit: {figure: ~}}");
    const Ref<GameObject> decoy = Place("BareDecoy", kRight * 0.5f);
    Step();
    decoy->Send(msg::DamageMessage, 6);
    Step(2);
    EXPECT_EQ(TakeErrors("BoneAnimation"), 1);
    // Shows the order within a blow: the decoy leaves the target layer first, then fails at the
    // figure before it hides its model or lets the enemy out.
    EXPECT_EQ(decoy->Layer(), layer::kDead);
    EXPECT_TRUE(decoy->FindChild(ObjectName::From("ModelChild"))->Get<Renderer>()->IsEnabled());
    EXPECT_EQ(Pool(pool::UnitPool).Count(), 0);
}

/// Hears how a creel sets up the enemy it lets out.
class SetUpWitness final : public Script {
public:
    // Registers one handler for each message, and each keeps its own copy of the name. All write
    // to one list, so the order across different messages is kept.
    static void Describe(ScriptType<SetUpWitness>& type) {
        for (Message name : {msg::RelayPreHitMessageA, msg::RelayPreHitMessageB, msg::HitSideBMessage,
                             msg::HitSideAMessage, msg::DamageMessageC, msg::ReleasedHitMessage})
            type.On(name, [name](SetUpWitness& self, Value value) {
                // A message without a value is stored as 0, so it looks the same as one that
                // carries 0. A value that does come is read as an int.
                self.heard.push_back({name, value.IsNone() ? 0 : value.As<int>()});
            });
    }

    std::vector<Witness::Heard> heard;
};

class CreelTest : public RelaysTest {
protected:
    // GoogleTest runs the fixture's constructor before SetUp and the test body, so the script type
    // is known before a test adds it to an enemy.
    CreelTest() { UseScripts<SetUpWitness>(); }
};

TEST_F(CreelTest, ACreelThatLetGoOfItsBodyLosesItsRopesAtABlowThenFailsAndLetsNobodyOut) {
    const Ref<GameObject> creel = Place("MoorCreel", kRight * 0.5f);
    creel->Send(msg::SetLayerAlive);
    creel->Send(msg::ReleaseReferences);
    creel->Send(msg::DamageMessage, 9);
    Step(3);
    EXPECT_EQ(TakeErrors("empty reference to a Renderer"), 1);
    EXPECT_EQ(creel->Layer(), layer::kDead);
    // The blow got as far as the layer and the ropes, then stopped at the missing renderer with
    // the cloth still drawn and the enemy still inside.
    EXPECT_FALSE(creel->FindDescendant(ObjectName("Ropes"))->Get<Renderer>()->IsEnabled());
    EXPECT_TRUE(creel->FindDescendant(ObjectName("Cloth"))->Get<Renderer>()->IsEnabled());
    EXPECT_EQ(Pool(pool::UnitPool).Count(), 0);
}

TEST_F(CreelTest, ACreelShortOfItsEnemyStopsAsItStartsBeforeItsClipsPlay) {
    for (const char* name : {"MoorCreel", "MoorCreelA"}) {
        SCOPED_TRACE(name);
        const Ref<GameObject> creel = Place(Concat("{extends: ", name, ", BoneAttackUnit: {unitPrefabName: ''}}"));
        EXPECT_EQ(TakeErrors("no prefab"), 1);
        // The enemy is looked up before the clips are started, so a failed lookup leaves the tally
        // still.
        EXPECT_FALSE(creel->FindChild(ObjectName("Tally"))->Get<Animation>()->IsPlaying(clip::PropClip));
        creel->Destroy();
    }
}

TEST_F(CreelTest, ACreelWakesWithoutTheStageButStopsAsItStartsWithoutTheHero) {
    // Each pair holds the tag to take away and the number of errors that must follow: none for the
    // stage, one for the hero.
    for (const auto& [needed, errors] : {std::pair{tag::StageStateTag, 0}, {tag::PlayerTag, 1}}) {
        SCOPED_TRACE(needed.Text());
        const Ref<GameObject> holder = FindWithTag(needed);
        holder->SetTag(tag::ZoneTagA);
        const Ref<GameObject> creel = Place("MoorCreel", kRight * 0.5f);
        EXPECT_EQ(TakeErrors(needed.Text()), errors);
        // The clip plays just when the start ran to its end, so it doubles as the sign that
        // nothing was cut short.
        EXPECT_EQ(creel->FindChild(ObjectName("Tally"))->Get<Animation>()->IsPlaying(clip::PropClip), errors == 0);
        holder->SetTag(needed);
        creel->Destroy();
    }
    engine->Errors().clear();
}

TEST_F(CreelTest, TwoBlowsBurstACreelTwiceAndItsEnemiesAreSetUpAsItsKindSays) {
    using Heard = std::vector<std::pair<Message, int>>;
    const struct {
        std::string name, enemy;
        float burstScale;
        // What the enemy hears for one blow, in order, with 0 for a message that carries no value.
        Heard setUp;
    } cases[] = {{"MoorCreel",
                  "EnemyFighterK",
                  1,
                  {{msg::RelayPreHitMessageA, 0},
                   {msg::RelayPreHitMessageB, 0},
                   {msg::HitSideBMessage, 0},
                   {msg::DamageMessageC, 9}}},
                 {"MoorCreelA",
                  "EnemyFighterM",
                  1.5f,
                  {{msg::RelayPreHitMessageA, 0}, {msg::HitSideBMessage, 0}, {msg::ReleasedHitMessage, 9}}}};
    const Ref<Witness> director = stage->Object()->Add<Witness>();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const Ref<GameObject> creel = Place(row.name, kRight * 0.5f);
        // This side returns in the set-up lists above. The witness listens for side A too, so a
        // wrong side would show.
        creel->Send(msg::HitSideBMessage);
        creel->Send(msg::DamageMessageB, 7);
        creel->Send(msg::DamageMessage, 9);
        EXPECT_EQ(creel->Layer(), layer::kDead);
        for (const char* part : {"Model", "Model/Ropes", "Model/Cloth"})
            EXPECT_FALSE(creel->FindChild(ObjectName::From(part))->Get<Renderer>()->IsEnabled()) << part;
        const auto bursts = Live("BurstEffectPrefab");
        // The second blow is sent straight to the creel and is not turned away, so two blows mean
        // two bursts and two enemies.
        ASSERT_EQ(bursts.size(), 2u);
        EXPECT_FLOAT_EQ(bursts[0]->LocalScale().x, row.burstScale);
        ASSERT_EQ(Pool(pool::UnitPool).Count(), 2);
        const Ref<GameObject> first = Pool(pool::UnitPool).GetSpawned(0), last = Pool(pool::UnitPool).GetSpawned(1);
        // Comparing just the start of the name leaves room for a suffix.
        EXPECT_TRUE(last->GetName().Text().starts_with(row.enemy));
        EXPECT_NEAR(last->Position().z, creel->Position().z - 0.0762677f, 1e-5f);
        const Ref<SetUpWitness> early = first->Add<SetUpWitness>(), late = last->Add<SetUpWitness>();
        // One step is shorter than the 0.02 s that the set-up waits for, so the witnesses are in
        // place in time and have heard nothing yet.
        Step();
        EXPECT_TRUE(late->heard.empty()) << "not within 0.02 s";
        Wait(0.02f);
        EXPECT_TRUE(early->heard.empty());
        Heard heard;
        for (const Witness::Heard& message : late->heard) heard.emplace_back(message.message, message.amount);
        // Each blow brings a whole set-up to the last enemy, with the latest amount. MoorCreel's
        // four messages are thus expected twice, eight in all, with 9 both times and 7 not at all.
        Heard twice = row.setUp;
        twice.insert(twice.end(), row.setUp.begin(), row.setUp.end());
        EXPECT_EQ(heard, twice);
        // The bursts must end by themselves, as the next row counts the live ones and expects two.
        Wait(0.7f);
        EXPECT_TRUE(Live("BurstEffectPrefab").empty());
        creel->Destroy();
        Pool(pool::UnitPool).DespawnAll();
    }
    EXPECT_EQ(director->Count(msg::RelayTriggeredMessage), 0);
}

TEST_F(CreelTest, ACreelIsOutOfReachWhileItsStageSaysSoAndStaysBrokenOnceBurst) {
    const Ref<GameObject> creel = Place("MoorCreel", kRight * 0.5f);
    // The on message takes the creel out of reach and the off message puts it back, not the other
    // way round.
    creel->Send(msg::SectionOnMessage);
    EXPECT_EQ(creel->Layer(), layer::kDead);
    creel->Send(msg::SectionOffMessage);
    EXPECT_EQ(creel->Layer(), layer::kTarget);
    creel->Send(msg::DamageMessage, 3);
    // After a burst even this message must not make the creel a target again.
    creel->Send(msg::SetLayerAlive);
    EXPECT_EQ(creel->Layer(), layer::kDead);
}

TEST_F(CreelTest, ACreelHeavesEveryFewSecondsAndCallsOnlyToAHeroWithinHalfAStep) {
    // The two distances lie on either side of the limit, and 0.5 itself still counts as within
    // reach.
    for (const float away : {0.5f, 0.51f}) {
        SCOPED_TRACE(away);
        const Ref<GameObject> creel = Place("MoorCreel", kRight * away);
        const Ref<BoneAnimation> figure = creel->FindChild(ObjectName::From("Model"))->Get<BoneAnimation>();
        Wait(1.9f);
        EXPECT_TRUE(figure->IsPlaying(clip::IdleClip));
        // The heave falls between 1.9 s and 2.1 s after placing. It comes at both distances; the
        // call alone depends on the hero.
        Wait(0.2f);
        EXPECT_TRUE(figure->IsPlaying(clip::BossClipA) || figure->IsPlaying(clip::BossClipB));
        EXPECT_EQ(AudioController::IsPlaying(sound::UnitCallSoundA), away <= 0.5f);
        creel->Destroy();
        // Gives the first round's call time to end, since the second round expects silence.
        Wait(1);
    }
}

}  // namespace
}  // namespace cinder
