/*
 * Runs stage scenery, pooled effects, puppets and scripted actors through simulated game time and
 * checks what a player would see. A test typically places or spawns an object, sends it a message,
 * moves time on with Wait or Step, and then reads positions, colours, clips or pool contents.
 * Spawned copies are shared through named pools, so several tests clear a pool or wait for copies
 * to expire before the next round looks at them. Timings are pinned by looking just before and
 * just after the expected moment, and random choices by repeating until the possible outcomes have
 * shown. Where an error is the expected outcome, TakeErrors counts the matching reports.
 */
#include <cmath>
#include <set>

#include "combat_test.h"
#include "game/enemies/enemy.h"
#include "game/names/partners.h"
#include "game/names/stage_props.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/sprite.h"
#include "platform/sprites/sprite_animator.h"

namespace cinder {
namespace {

using SceneryTest = CombatTest;

// Three lives in a row give the pool the chance to hand the same copy out again, so a fade or an
// age left over from an earlier life would show as a wrong alpha or an early end.
TEST_F(SceneryTest, APopLastsItsWholeLifeAgainWhenItIsReused) {
    for (int life = 0; life < 3; ++life) {
        const Ref<GameObject> pop = Pool(pool::StagePool).Spawn(Prefab("PopSparkPrefab"), spot + kUp * 0.2f);
        // It pops in slowly at first.
        Wait(0.1f);
        // The expected alpha is 0.01 + 0.99 * 0.25 = 0.2575 at 0.1 s, which is well below the 0.1
        // / 0.3 share that an even rise over the 0.3 s watched here would give.
        EXPECT_NEAR(pop->Get<Sprite>()->color.a, 0.01f + 0.99f * 0.25f, 0.06f) << life;
        Wait(0.2f);
        EXPECT_GT(pop->Get<Sprite>()->color.a, 0.9f) << life;
        // The birth time is worked back from the two waits above, 0.1 + 0.2 s. The whole life is
        // then 0.5 + 1 / 1.5, about 1.17 s.
        const float born = Time::Now() - 0.3f;
        ASSERT_TRUE(WaitUntil([&] { return !pop->IsActive(); }, 2));
        EXPECT_NEAR(Time::Now() - born, 0.5f + 1 / 1.5f, 0.05f) << life;
    }
}

TEST_F(SceneryTest, VentsSpreadTheirEffectsAcrossTheirWidthAtTheirOwnPace) {
    struct Case {
        const char* vent;
        const char* effect;
        float width, shortest, longest;
    };
    for (const Case c : {Case{"EmberVent", "TimedEffectPrefab", 0.3f, 0.4f, 0.7f},
                         Case{"SteamVent", "IntervalEffectPrefab", 0.12f, 0.15f, 0.3f}}) {
        SCOPED_TRACE(c.vent);
        const Ref<GameObject> vent = Place(c.vent, kRight);
        // Holds the copies already counted in their present life. It compares addresses, so a copy
        // has to be dropped from it once inactive or its next life would go unnoticed.
        std::set<GameObject*> seen;
        std::vector<float> births;
        for (int step = 0; step < 600; ++step) {
            Step();
            for (const Ref<GameObject>& effect : Live(c.effect)) {
                if (!seen.insert(&*effect).second) continue;
                // Birth times are kept for the vent as a whole and not per copy, because the wait
                // being measured lies between one release and the next, whichever copy is used.
                births.push_back(Time::Now());
                // Effects may appear up to half the width to either side: 0.15 for the ember vent
                // and 0.06 for the steam vent, plus 0.02 of slack.
                EXPECT_LE(Abs(effect->Position().x - vent->Position().x), c.width / 2 + 0.02f);
            }
            // A copy that is reused counts again.
            std::erase_if(seen, [](GameObject* effect) { return !effect->IsActive(); });
        }
        // Stops here if too few births were seen, since the loop over the gaps would otherwise
        // pass with little or nothing to compare.
        ASSERT_GT(births.size(), 10u);
        for (std::size_t i = 1; i < births.size(); ++i) {
            EXPECT_GE(births[i] - births[i - 1], c.shortest - 0.01f);
            EXPECT_LE(births[i] - births[i - 1], c.longest + 0.02f);
        }
        // With the vent gone, its last effects must run out within two seconds. That also leaves
        // no copies behind to be counted as births in the next case.
        vent->Destroy();
        Wait(2);
        EXPECT_TRUE(Live(c.effect).empty());
    }
}

// Guards against a spawner that catches up on missed waits: one very long frame must give one
// copy, not as many as would have fitted into it.
TEST_F(SceneryTest, AVentReleasesOneCopyInAFrameLongerThanItsWaitAndStartsItsWaitAfresh) {
    for (const auto& [vent, effect] :
         {std::pair{"EmberVent", "TimedEffectPrefab"}, {"SteamVent", "IntervalEffectPrefab"}}) {
        SCOPED_TRACE(vent);
        const Ref<GameObject> placed = Place(vent, kRight);
        // The result is taken as a difference from this count, so a copy let out while the vent
        // was being placed does no harm.
        const std::size_t before = Live(effect).size();
        // One step now covers 120 times its usual game time. The scale has to go back to 1 before
        // the Wait below, which is meant to measure ordinary time.
        Time::SetScale(120);
        Step();
        Time::SetScale(1);
        EXPECT_EQ(Live(effect).size(), before + 1);
        // 0.12 s is under both shortest waits checked in the test above, 0.4 s and 0.15 s. A
        // second copy by now would mean that time left over from the long frame had counted
        // towards the new wait.
        Wait(0.12f);
        EXPECT_EQ(Live(effect).size(), before + 1) << "no copy sooner than its shortest wait";
        placed->Destroy();
        Wait(2);
    }
}

// Two conditions are tested apart: first the scenery moves but the cart has no order, then it has
// the order but the scenery stands still. The position must match exactly in both.
TEST_F(SceneryTest, ACartRollsOffOnlyWhenToldAndOnlyWhileTheSceneryMoves) {
    const Ref<GameObject> cart = Place("RollingCart", kRight);
    const float x = cart->Position().x;
    stage->moverSpeedFactor = 1;
    Wait(1);
    EXPECT_EQ(cart->Position().x, x);
    cart->Send(msg::StartMoving);
    // A factor of 0 stops the travel but not the gain in speed. The cart reaches 0.6 during this
    // second, which is why it does not start from rest when the factor returns to 1.
    stage->moverSpeedFactor = 0;
    Wait(1);
    EXPECT_EQ(cart->Position().x, x);
    stage->moverSpeedFactor = 1;
    // The two seconds split into 0.67 s at an average speed of (0.6 + 1) / 2 = 0.8 and 1.33 s at
    // full speed 1, so the cart covers about 0.54 + 1.33 = 1.87.
    Wait(2);
    // From 0.6 to full speed in 0.67 s, after a second of gaining speed standing still.
    EXPECT_NEAR(cart->Position().x - x, 0.67f * 0.8f + 1.33f, 0.03f);
}

// The actor remembers one bubble, the last shown. A second run overwrites that slot while the
// first is still going, so the end of the first run removes the second run's bubble and leaves its
// own behind.
TEST_F(SceneryTest, AnActorsBubbleRunsShareOneSlotAndEachEndTakesBackTheLastShown) {
    stage->hintsOn = true;
    const Ref<GameObject> actor = Place("PuppetActor", kRight * 0.3f);
    actor->Send(msg::MarkerRoutine48);
    Wait(1);
    actor->Send(msg::MarkerRoutine49);
    ASSERT_EQ(Live("HintPrefab").size(), 2u);
    // Both references are taken while the two bubbles are up, because the list shrinks later and
    // its indexes would then no longer tell which one survived.
    const Ref<GameObject> first = Live("HintPrefab")[0], held = Live("HintPrefab")[1];
    actor->SetPosition(actor->Position() + kRight * 0.2f);
    Step();
    // The bubble in the slot follows the actor at a fixed offset to its left.
    EXPECT_NEAR(held->Position().x, actor->Position().x - 0.152918f, 1e-4f);
    // The first run's end takes back the bubble shown last and lets go of it; its own stays up.
    Wait(1.6f);
    ASSERT_EQ(Live("HintPrefab").size(), 1u);
    EXPECT_EQ(Live("HintPrefab")[0], first);
    // With the slot let go, nothing moves the remaining bubble any more, so it must stay put when
    // the actor steps aside.
    const float left = first->Position().x;
    actor->SetPosition(actor->Position() + kRight * 0.2f);
    Step();
    EXPECT_FLOAT_EQ(first->Position().x, left);
    // The second's end asks for the same bubble again, which the pool refuses; the first's stays.
    Wait(1);
    EXPECT_EQ(TakeErrors("StagePool"), 1);
    EXPECT_EQ(Live("HintPrefab").size(), 1u);
    // The leftover bubble is given back by hand, so that the last check starts from none and any
    // bubble found there could only come from the run with hints off.
    Pool(pool::StagePool).Despawn(first);
    stage->hintsOn = false;
    actor->Send(msg::MarkerRoutine48);
    EXPECT_TRUE(Live("HintPrefab").empty());
}

// After the prop has dropped its component references, an order to play reports an empty
// reference, and the clip time stays at 0 instead of jumping to the part-way start that the next
// test expects.
TEST_F(SceneryTest, APuppetPropToldToForgetItsAnimatorPlaysNothingMore) {
    const Ref<GameObject> prop = Pool(pool::StagePool).Spawn(Prefab("PuppetPropPrefab"), spot + kRight * 0.3f);
    prop->SendRequired(msg::ForgetComponents);
    prop->Send(msg::PlayPropClipD);
    EXPECT_EQ(TakeErrors("empty reference"), 1);
    EXPECT_EQ(prop->Get<BoneAnimation>()->State(clip::PropClipD).time, 0) << "it never started part way";
}

TEST_F(SceneryTest, APuppetPropStartsPartWayOrBowsOut) {
    const Ref<GameObject> prop = Pool(pool::StagePool).Spawn(Prefab("PuppetPropPrefab"), spot + kRight * 0.3f);
    prop->Send(msg::PlayPropClipD);
    const Ref<BoneAnimation> bones = prop->Get<BoneAnimation>();
    // This clip begins at four tenths of its length, so a clip of 2 s would start at 0.8 s.
    EXPECT_NEAR(bones->State(clip::PropClipD).time, 0.4f * bones->Length(clip::PropClipD), 1e-4f);
    // Told again to sway, it sways on rather than starting over.
    prop->Send(msg::PlayPropClipB);
    Wait(0.2f);
    const float swayed = bones->State(clip::PropClipB).time;
    prop->Send(msg::PlayPropClipB);
    EXPECT_FLOAT_EQ(bones->State(clip::PropClipB).time, swayed);
    // The bow must end between 0.9 and 1.1 s after the order: the prop is still out at the first
    // look and back in the pool at the second.
    prop->Send(msg::PlayAndDespawn);
    Wait(0.9f);
    EXPECT_TRUE(prop->IsActive());
    Wait(0.2f);
    EXPECT_FALSE(prop->IsActive());
}

TEST_F(SceneryTest, APuppetShowWaitsHiddenFacingEitherWayAtItsOwnSizeUntilItIsToldToPlay) {
    constexpr float kSize = 0.0009733891f;
    SpawnPool& effects = Pool(pool::EffectPool);
    // Being a set of exact values, this catches both a side that does not come up and a scale that
    // differs from plus or minus kSize. The -3 left on a returned puppet would show up here as an
    // extra entry if spawning kept it.
    std::set<float> facings;
    // If both sides are equally likely, twenty lives that all face the same way come up about once
    // in 500,000 runs.
    for (int life = 0; life < 20; ++life) {
        const Ref<GameObject> puppet = effects.Spawn(Prefab("PuppetShowPrefab"), spot);
        EXPECT_FALSE(puppet->Get<Renderer>()->IsEnabled());
        facings.insert(puppet->LocalScale().x);
        puppet->SetScaleX(-3);  // whatever its last life left it at
        effects.Despawn(puppet);
    }
    EXPECT_EQ(facings, (std::set<float>{-kSize, kSize}));

    const Ref<GameObject> puppet = effects.Spawn(Prefab("PuppetShowPrefab"), spot);
    // Twelve seconds is longer than the whole long play checked below, so a countdown that began
    // at spawning instead of at the order would already have removed the puppet.
    Wait(12);
    ASSERT_TRUE(puppet->IsActive());
    EXPECT_FALSE(puppet->Get<Renderer>()->IsEnabled());
    puppet->Send(msg::PlayLong);
    EXPECT_TRUE(puppet->Get<Renderer>()->IsEnabled());
    // The long play ends between 9.4 and 9.5 s after the order.
    Wait(9.4f);
    EXPECT_TRUE(puppet->IsActive());
    Wait(0.1f);
    EXPECT_FALSE(puppet->IsActive());
}

// A cat draws an opening wait in whole seconds, uses it twice, and then waits three to five
// seconds. With an opening of 2 s, its clip starts at 2 s, at 4 s and then somewhere from 7 to 9
// s.
TEST_F(SceneryTest, ACatTurnsFirstAfterItsOpeningWaitAgainThenEveryThreeToFiveSeconds) {
    std::vector<Ref<SpriteAnimator>> cats;
    std::vector<float> woken;
    for (int i = 0; i < 8; ++i) {
        cats.push_back(Place("HarbourCat", kRight * (0.1f * static_cast<float>(i)))->Get<SpriteAnimator>());
        woken.push_back(Time::Now());
    }
    // When each cat's clip starts.
    std::vector<std::vector<float>> starts(cats.size());
    // Last frame's answer for each cat. A start is counted where playing turns from false to true,
    // so a clip running over many frames is recorded once.
    std::vector<bool> was(cats.size(), false);
    // Fourteen seconds leave room for three starts even with an opening of 4 s, which needs up to
    // 4 + 4 + 5 = 13 s.
    for (int frame = 0; frame < 14 * 60; ++frame) {
        Step();
        for (std::size_t i = 0; i < cats.size(); ++i) {
            const bool playing = cats[i]->IsPlaying(clip::CritterClip);
            if (playing && !was[i]) starts[i].push_back(Time::Now());
            was[i] = playing;
        }
    }
    int seen = 0;
    for (std::size_t i = 0; i < cats.size(); ++i) {
        // A cat that wakes at once turns while its clip still plays, so only the later ones show their rhythm.
        const std::vector<float>& at = starts[i];
        if (at.size() < 3 || at[0] - woken[i] < 0.5f) continue;
        ++seen;
        const float opening = at[0] - woken[i];
        EXPECT_NEAR(opening, std::round(opening), 0.05f) << i;
        EXPECT_NEAR(at[1] - at[0], opening, 0.05f) << i;
        EXPECT_GE(at[2] - at[1], 2.95f) << i;
        EXPECT_LE(at[2] - at[1], 5.05f) << i;
    }
    // Cats that do not qualify are skipped above, so without this the test could pass without
    // having checked a single one.
    EXPECT_GT(seen, 0);
}

// The sizes lie on a straight line that loses 4/3 per unit of height: 1 - 0.3 * 4/3 = 0.6 and 1 -
// 0.45 * 4/3 = 0.4.
TEST_F(SceneryTest, AFollowersShadowShrinksWithItsHeight) {
    const Ref<GameObject> follower = Place("PuppetFollower", kRight * 0.3f);
    follower->Send(msg::SpawnShadow);
    for (const auto& [height, size] : {std::pair{0.f, 1.f}, {0.3f, 0.6f}, {0.45f, 0.4f}}) {
        follower->SetY(kGroundY + height);
        Step();
        EXPECT_NEAR(Live("ShadowPrefab").at(0)->LocalScale().x, size, 1e-4f) << height;
    }
    // Three changes of height must resize the same shadow; a new copy per change would raise this
    // count.
    EXPECT_EQ(Pool(pool::EffectPool).Count(), 1);
    // A second shadow leaves the first where it lies, and only the new one follows.
    const Vector3 lying = Live("ShadowPrefab").at(0)->Position();
    // The follower keeps hold of its newest shadow. It is moved after this order so that the old
    // shadow, if it were still followed, would leave its recorded place.
    follower->Send(msg::SpawnShadow);
    follower->SetX(follower->Position().x + 0.2f);
    Step();
    ASSERT_EQ(Live("ShadowPrefab").size(), 2u);
    EXPECT_EQ(Live("ShadowPrefab")[0]->Position(), lying);
    EXPECT_NEAR(Live("ShadowPrefab")[1]->Position().x, follower->Position().x - 0.004f, 1e-4f);
}

// These objects give themselves back to a pool they look up by name, not to the one they came
// from. Spawned from another pool, they must be refused there with one error and stay active.
TEST_F(SceneryTest, APuppetPropAndAPuppetShowGoBackToTheirOwnPoolsByName) {
    const struct {
        const char* prefab;
        Message order;
        float seconds;
        const char* pool;
    } kBows[] = {{"PuppetPropPrefab", msg::PlayAndDespawn, 1.1f, "StagePool"},
                 {"PuppetShowPrefab", msg::PlayShort, 7, "EffectPool"}};
    for (const auto& [prefab, order, seconds, poolName] : kBows) {
        // Makes a pool of its own for each prefab, such as StrayPuppetPropPrefab, which differs
        // from the name the object will ask for when it is done.
        const Ref<GameObject> stray =
            SpawnPool::Create(PoolName::From(Concat("Stray", prefab)))->Spawn(Prefab(prefab), spot);
        stray->Send(order);
        Wait(seconds);
        EXPECT_EQ(TakeErrors(Concat("is not a live instance of ", poolName)), 1) << prefab;
        EXPECT_TRUE(stray->IsActive()) << prefab;
    }
}

TEST_F(SceneryTest, TheRelayTesterLetsOutAWeakenedEnemyAtAKey) {
    Place("RelayTester", kRight * 0.5f);
    Press(key::SpawnShortcutKey);
    ASSERT_EQ(Pool(pool::UnitPool).Count(), 1);
    EXPECT_EQ(Pool(pool::UnitPool).GetSpawned(0)->Get<Enemy>()->hp, 50);
}

// The zone tells the stage object alone, about two seconds after the hero arrives. Someone on the
// target layer does not start the countdown, and someone on the hero layer who joins later does
// not cause a second message.
TEST_F(SceneryTest, TheWayOutTellsEveryoneOnceAndOnlyForTheHero) {
    const Ref<Witness> director = stage->Object()->Add<Witness>();
    const Ref<Witness> passer = AddVictim(layer::kTarget, kRight);
    Place("ExitZone", kRight);
    // Longer than the two-second delay, so the passer standing in the zone would have set off the
    // message by now if it counted.
    Wait(2.5f);
    EXPECT_EQ(director->Count(msg::NextSceneKeyMessage), 0);
    hero->SetPosition(spot + kRight);
    const Ref<Witness> partner = AddVictim(layer::kHero, kRight);
    // 1.9 s and then 2.1 s after the hero stepped in bracket the moment of the message.
    Wait(1.9f);
    EXPECT_EQ(director->Count(msg::NextSceneKeyMessage), 0);
    Wait(0.2f);
    EXPECT_EQ(director->Count(msg::NextSceneKeyMessage), 1);
    Wait(3);
    EXPECT_EQ(director->Count(msg::NextSceneKeyMessage), 1);
    EXPECT_TRUE(passer->heard.empty() && partner->heard.empty());
}

TEST_F(SceneryTest, AVolleyThrowsFourChunksInOneColumnAndADelayedSpawnLetsOutOneEnemy) {
    std::set<std::pair<bool, bool>> layouts;  // mirrored column, mirrored burst
    // Volleys until each of the four layouts has shown, some eight on average.
    for (int life = 0; life < 40 && layouts.size() < 4; ++life) {
        const float x = Spawn("VolleySpawnerPrefab", kRight * 0.4f)->Position().x;
        ASSERT_TRUE(WaitUntil([] { return !Live("VolleyGroundPrefab").empty(); }));
        const Ref<GameObject> crater = Live("VolleyGroundPrefab").front();
        const bool mirrored = crater->LocalScale().x < 0;
        // Mirroring shifts the column 0.0225157 to the left of the spawner. The crater and the
        // chunks share that shift, while the burst below stays at the spawner's x.
        const float column = mirrored ? x - 0.0225157f : x;
        EXPECT_NEAR(crater->Position().x, column, 1e-5f);
        // A multiset, because two of the four chunks look alike and a plain set would not notice a
        // missing pebble.
        std::multiset<std::string> looks;
        for (const Ref<GameObject>& chunk : Live("VolleyPiecePrefab")) {
            EXPECT_NEAR(chunk->Position().x, column, 0.005f);
            looks.insert(std::string(chunk->FindChild(ObjectName::From("Body"))->Get<Sprite>()->GetSprite().Text()));
        }
        EXPECT_EQ(looks, (std::multiset<std::string>{"Pebble", "Pebble", "Rock", "RoofTile"}));
        const Ref<GameObject> burst = Live("BurstName").front();
        EXPECT_NEAR(burst->Position().x, x, 1e-5f) << "the burst keeps the spawner's own x";
        layouts.insert({mirrored, burst->LocalScale().x < 0});
        // A moment later there must still be four chunks and one burst, so the spawner has not
        // thrown a second volley.
        Wait(0.05f);
        const auto chunks = Live("VolleyPiecePrefab");
        ASSERT_EQ(chunks.size(), 4u);
        EXPECT_EQ(Live("BurstName").size(), 1u);
        // Chunks and burst have to be gone before the next round, which takes the first crater and
        // burst it finds as its own.
        Wait(3);
        EXPECT_TRUE(Live("VolleyPiecePrefab").empty());
        EXPECT_TRUE(Live("BurstName").empty());
    }
    EXPECT_EQ(layouts.size(), 4u) << "the column and the burst each face by their own draw";
    const Ref<GameObject> hatch = Spawn("DelayedSpawnPrefab", kRight * 0.4f);
    // The enemy comes out between 0.95 and 1.05 s. The hatch picture is off by then and must be
    // showing again at 1.95 s.
    Wait(0.95f);
    EXPECT_EQ(Pool(pool::UnitPool).Count(), 0);
    Wait(0.1f);
    ASSERT_EQ(Pool(pool::UnitPool).Count(), 1);
    EXPECT_NEAR(Pool(pool::UnitPool).GetSpawned(0)->Position().z, -0.167f, 1e-4f);
    EXPECT_FALSE(hatch->FindChild(ObjectName::From("Hatch"))->Get<Renderer>()->IsEnabled());
    Wait(0.9f);
    EXPECT_TRUE(hatch->FindChild(ObjectName::From("Hatch"))->Get<Renderer>()->IsEnabled());
}

// Offsets are given along the facing and multiplied by its sign: a back strike at -0.1 lands at
// -0.1 when the actor faces right and at +0.1 when it faces left.
TEST_F(SceneryTest, AWalkingActorThrowsItsEffectsToTheSideItFacesAndNoneWhenFlat) {
    const Ref<GameObject> actor = Place("StreetWalker", kRight * 0.5f);
    const Ref<GameObject> model = actor->FindChild(ObjectName::From("Model"));
    struct Throw {
        Message message;
        const char* effect;
        float ahead;  ///< Along the facing.
    };
    const Throw throws[] = {{msg::SpawnFrontEffect, "FrontEffectPrefab", 0.08f},
                            {msg::StrikeFront, "ActivateClip", 0.1f},
                            {msg::StrikeBack, "ActivateClip", -0.1f},
                            {msg::GroundBurstPrefab, "GroundBurstPrefab", -0.07f}};
    for (const Throw& thrown : throws) {
        SCOPED_TRACE(thrown.message.Text());
        for (const auto& [facingMessage, facing] :
             {std::pair{msg::SetFacing2, 1.f}, std::pair{msg::SetFacing8, -1.f}}) {
            actor->Send(facingMessage);
            actor->Send(thrown.message);
            const auto effects = Live(thrown.effect);
            ASSERT_EQ(effects.size(), 1u);
            EXPECT_NEAR(effects[0]->Position().x - actor->Position().x, thrown.ahead * facing, 1e-4f);
            EXPECT_EQ(effects[0]->Parent(), actor) << "it moves with the actor";
            // Empties the pool so that the next throw can again expect exactly one effect.
            Pool(pool::StagePool).DespawnAll();
        }
        // A width of 0 has no sign, so there is no side to throw to. The facing message of the
        // next round gives the figure a side again.
        model->SetScaleX(0);
        actor->Send(thrown.message);
        EXPECT_TRUE(Live(thrown.effect).empty()) << "a flat figure faces no way";
    }
    // Four puffs behind it, 0.22 s apart, each on the side it faces then.
    actor->Send(msg::SetFacing4);
    actor->Send(msg::PlayWalkerClipB);
    EXPECT_TRUE(actor->GetByClassName("BoneAnimRelayE")->IsRunning(msg::PuffEffect)) << "by its name, which stops it";
    std::set<GameObject*> seen;
    std::vector<float> sides;
    // The step is taken in the loop header, after the body, so a puff that appears at once with
    // the order is seen as well.
    for (int step = 0; step < kStepsPerSecond; ++step, Step()) {
        // The puffs come at 0, 0.22, 0.44 and 0.66 s. Turning at 0.3 s puts two of them on each
        // side, which shows that the facing is read for each puff and not once at the start.
        if (step == kStepsPerSecond * 3 / 10) actor->Send(msg::SetFacing3);
        // The copies out at this step replace the previous set entirely. A puff counts as new when
        // it was absent one step earlier, so a pooled copy that returns is counted again.
        std::set<GameObject*> live;
        for (const Ref<GameObject>& puff : Live("PuffEffect"))
            if (live.insert(puff.Pointer()); !seen.contains(puff.Pointer()))
                sides.push_back(Sign(puff->LocalScale().x));
        seen = live;  // a copy taken back may come out again
    }
    EXPECT_EQ(sides, (std::vector<float>{-1, -1, 1, 1}));
}

TEST_F(SceneryTest, ActorsVentsAndTheWayOutInASceneShortOfTheirStageOrAPoolStopAsTheyWakeOrStart) {
    // Takes the tag off the stage object so that a lookup by it finds nothing. It is put back
    // before the pool cases below, which are meant to fail for a missing pool instead.
    stage->Object()->SetTag(tag::ZoneTagA);
    for (const char* woken : {"PuppetActor", "ExitZone"}) {
        Make(Concat("{extends: ", woken, "}"));
        EXPECT_EQ(TakeErrors("StageStateTag"), 1) << woken;
    }
    stage->Object()->SetTag(tag::StageStateTag);

    struct Case {
        PoolName missing;
        const char *actor, *script;
    };
    for (const Case& test : {Case{pool::StagePool, "StreetWalker", "BoneAnimRelayE"},
                             Case{pool::StagePool, "PuppetActor", "SpawnedAttackRelay"},
                             Case{pool::EffectPool, "PuppetFollower", "FollowerEffect"},
                             Case{pool::EffectPool, "EmberVent", "TimedPoolSpawner"},
                             Case{pool::EffectPool, "SteamVent", "IntervalSpawner"},
                             Case{pool::StagePool, "WispUnit", "EffectSequence"}}) {
        SCOPED_TRACE(test.actor);
        Enter();
        // The pool has to go before the actor is placed, because the script looks for it as it
        // starts.
        LosePool(test.missing);
        Place(test.actor, kRight * 0.5f);
        // A spawner that stops there has no interval, and fails again at each step.
        EXPECT_EQ(std::ranges::count_if(engine->Errors(),
                                        [&](const std::string& error) {
                                            // Both the script's name at the front and the mention
                                            // of Start are required, so errors the same script
                                            // repeats at later steps do not spoil the count of
                                            // one.
                                            return error.starts_with(Concat(test.script, " on ")) &&
                                                   error.find("in Start") != std::string::npos;
                                        }),
                  1);
        TakeErrors(test.script);
        TakeErrors("no pool");  // a shadow's
    }
}

// The actor remembers the latest strike only, so taking back removes the second one. The first is
// left to run out by itself: still there at 0.5 s and gone at 1.1 s.
TEST_F(SceneryTest, AWalkingActorSlidesOnAfterItIdlesAndKeepsOnlyItsLatestStrikeToTakeBack) {
    const Ref<GameObject> actor = Place("StreetWalker", kRight * 0.5f);
    actor->Send(msg::StrikeFront);
    Wait(0.5f);
    actor->Send(msg::StrikeFront);
    actor->Send(msg::DespawnStrikeEffect);
    EXPECT_EQ(Live("ActivateClip").size(), 1u) << "the first strike stays its second";
    Wait(0.6f);
    EXPECT_TRUE(Live("ActivateClip").empty());

    actor->Send(msg::WalkRight);
    // Going idle changes the clip but leaves the walking speed alone, so over the next second the
    // actor still covers 0.3.
    actor->Send(msg::ReturnToIdle);
    const Ref<BoneAnimation> bones = actor->FindChild(ObjectName::From("Model"))->Get<BoneAnimation>();
    EXPECT_FALSE(bones->IsPlaying(clip::WalkClip));
    EXPECT_TRUE(bones->IsPlaying(clip::CommonClip));
    const float before = actor->Position().x;
    Step(kStepsPerSecond);
    EXPECT_NEAR(actor->Position().x - before, 0.3f, 0.001f);

    actor->Send(msg::ReleaseAndHide);
    EXPECT_FALSE(actor->IsActive());
}

TEST_F(SceneryTest, AClipActorWithNoPoolForTheEnemyItBecomesStopsBeforeItsClipsAreSetUp) {
    Pool(pool::UnitPool).Object()->Destroy();
    Step();
    const Ref<GameObject> actor = Place("ClipWalker", kRight * 0.5f);
    EXPECT_GE(TakeErrors("UnitPool"), 1);
    // The next test finds this clip on layer 4 when the start runs through, so any other layer
    // here shows that the start stopped before it reached the clips.
    EXPECT_NE(actor->FindChild(ObjectName::From("Figure"))->Get<Animation>()->State(clip::ActorClip15).layer, 4);
}

TEST_F(SceneryTest, AClipActorWalksAndRunsByItsMoveStateAndBecomesAnEnemyWhereItStands) {
    const Ref<GameObject> actor = Place("ClipWalker", kRight * 0.5f);
    const Ref<GameObject> figure = actor->FindChild(ObjectName::From("Figure"));
    const Ref<Animation> clips = figure->Get<Animation>();
    EXPECT_EQ(clips->State(clip::ActorClip15).layer, 4);
    EXPECT_FLOAT_EQ(clips->State(clip::ActorClip05).speed, 4.5f);
    // (the order, the clip it fades to, at what speed)
    const std::tuple<Message, ClipName, float> states[] = {{msg::SetRun, clip::ActorRunClip, 5},
                                                           {msg::SetRunBack, clip::ActorRunClip, -5},
                                                           {msg::SetStand, clip::StandClip, 1},
                                                           {msg::SetWalk, clip::ActorWalkClip, 4}};
    for (const auto& [order, name, speed] : states) {
        actor->Send(order);
        // Gives the fade time to move on before the clip and its speed are read.
        Wait(0.25f);
        EXPECT_TRUE(clips->IsPlaying(name)) << order.Text();
        EXPECT_FLOAT_EQ(clips->State(name).speed, speed) << order.Text();
    }
    actor->Send(msg::Freeze);
    Wait(0.5f);
    EXPECT_FALSE(clips->IsPlaying());
    // It starts by name a run it does not have, which the engine reports.
    actor->Send(msg::StartNamedSequence);
    EXPECT_EQ(TakeErrors(msg::CommonClipB.Text()), 1);

    actor->Send(msg::WalkLeft);
    EXPECT_FLOAT_EQ(figure->LocalScale().x, -0.1054331f);
    const float before = actor->Position().x;
    Step(kStepsPerSecond);
    EXPECT_NEAR(actor->Position().x - before, -0.5f, 0.001f);
    EXPECT_TRUE(clips->IsPlaying(clip::ActorWalkClip));
    actor->Send(msg::SpawnFrontEffect);
    ASSERT_EQ(Live("FrontEffectPrefab").size(), 1u);
    // The effect is thrown 0.08 ahead as with the other walking actor, and negative here because
    // this one now faces left.
    EXPECT_NEAR(Live("FrontEffectPrefab")[0]->Position().x - actor->Position().x, -0.08f, 1e-4f);

    actor->Send(msg::BecomeUnit);
    EXPECT_FALSE(actor->IsActive());
    ASSERT_EQ(Pool(pool::UnitPool).Count(), 1);
    const Ref<Enemy> unit = Pool(pool::UnitPool).GetSpawned(0)->Get<Enemy>();
    EXPECT_EQ(unit->hp, 60);
    EXPECT_EQ(unit->maxHp, 60);
}

}  // namespace
TEST_F(SceneryTest, ASkyFlickerFlashesAfterThreeDarkSecondsThenAfterFourToSevenWholeOnes) {
    const Ref<Sprite> flash = Place("SkyFlicker")->Get<Sprite>();
    std::vector<float> darkSpells;
    float darkSince = Time::Now(), before = 0;
    // Forty seconds have to hold at least three dark spells: the opening three seconds and then
    // waits of up to seven seconds, each followed by a flicker.
    for (int step = 0; step < 60 * 40; ++step) {
        Step();
        const float alpha = flash->color.a;
        // Picks out the step at which the light comes on after darkness, so a flash that stays lit
        // for many steps is looked at once.
        if (alpha > 0 && before <= 0) {
            // Spells inside a flicker are shorter than its longest wait.
            if (Time::Now() - darkSince > 1) {
                darkSpells.push_back(Time::Now() - darkSince);
                EXPECT_TRUE(AudioController::IsPlaying(sound::FlickerSound));
            }
            EXPECT_TRUE(flash->IsEnabled());
            bool known = false;
            // The flash fades by 0.8 a second, as the next test measures, so a reading taken a
            // step late is still within 0.03 of the level it was lit to.
            for (float lit : {0.3f, 0.7f, 0.85f, 0.9f}) known |= Abs(alpha - lit) < 0.03f;
            EXPECT_TRUE(known) << alpha;
        }
        if (alpha <= 0 && before > 0) darkSince = Time::Now();
        // A flicker keeps it on through its waits.
        if (alpha <= 0 && Time::Now() - darkSince > 0.7f) {
            // The sprite is switched off between flickers. Darkness shorter than 0.7 s is left
            // out, since it may be a wait inside a flicker, during which the sprite stays on.
            EXPECT_FALSE(flash->IsEnabled());
        }
        before = alpha;
    }
    ASSERT_GE(darkSpells.size(), 3u);
    EXPECT_NEAR(darkSpells[0], 3, 0.05f);
    for (std::size_t i = 1; i < darkSpells.size(); ++i) {
        EXPECT_NEAR(darkSpells[i], std::round(darkSpells[i]), 0.05f) << i;
        EXPECT_TRUE(darkSpells[i] > 3.9f && darkSpells[i] < 7.1f) << darkSpells[i];
    }
}

// The strength is drawn at random, so the test reads the flash first and looks up which side
// lighting and fade must go with it.
TEST_F(SceneryTest, AFlashLightsTheLitPartsToMatchItsStrengthAndEachFadesAtItsOwnPace) {
    const Ref<GameObject> flicker = Place(
        "{extends: SkyFlicker, ColorFlickerEffect: {sideSprites: [SideA, SideB]},"
        " children: {SideA: {Sprite: {sprite: Glow}}, SideB: {Sprite: {sprite: Glow}}}}");
    const Ref<Sprite> flash = flicker->Get<Sprite>();
    const Ref<Sprite> sides[] = {flicker->FindChild(ObjectName::From("SideA"))->Get<Sprite>(),
                                 flicker->FindChild(ObjectName::From("SideB"))->Get<Sprite>()};
    // The faintest flash lights the sides less and lets them fade more slowly.
    const struct {
        float flash, side, fade;
    } kStrengths[] = {{0.7f, 0.4f, 0.15f}, {0.85f, 0.46f, 0.16f}, {0.9f, 0.46f, 0.16f}};
    std::set<float> seen;
    // If the three strengths are equally likely, 24 flashes miss one of them in about 2 runs out
    // of 10,000.
    for (int flashes = 0; flashes < 24; ++flashes) {
        flicker->Send(msg::Flash);
        const float lit = flash->color.a;
        const auto strength =
            std::ranges::find_if(kStrengths, [&](const auto& s) { return Abs(s.flash - lit) < 1e-4f; });
        ASSERT_NE(strength, std::end(kStrengths)) << lit;
        // Stores the table's value and not the one read, so small rounding differences cannot make
        // one strength count as two.
        seen.insert(strength->flash);
        for (const Ref<Sprite>& side : sides) EXPECT_FLOAT_EQ(side->color.a, strength->side);
        Wait(0.5f);  // well before the flash is spent, so no flicker of its own starts
        // After half a second a side lit to 0.4 is down to 0.325 and one lit to 0.46 is down to
        // 0.38.
        for (const Ref<Sprite>& side : sides)
            EXPECT_NEAR(side->color.a, strength->side - 0.5f * strength->fade, 0.005f);
        EXPECT_NEAR(flash->color.a, lit - 0.5f * 0.8f, 0.02f);
    }
    EXPECT_EQ(seen.size(), std::size(kStrengths));
}

TEST_F(SceneryTest, ASkyFlickersStepsAnswerByName) {
    const Ref<GameObject> flicker = Place(
        "{extends: SkyFlicker, ColorFlickerEffect: {sideSprites: [Side]}, children: {Side: {Sprite: {sprite: Glow}}}}");
    const Ref<Sprite> flash = flicker->Get<Sprite>();
    const Ref<Sprite> side = flicker->FindChild(ObjectName::From("Side"))->Get<Sprite>();
    // The side lightings: the alpha they give and how fast it fades.
    const struct {
        Message order;
        float low, high, fade;
    } kLightings[] = {{msg::FlashSideSpritesA, 0.46f, 0.46f, 0.16f},
                      {msg::FlashSideSpritesB, 0.4f, 0.4f, 0.15f},
                      {msg::DimSideSprites, 0.3f, 0.35f, 0.5f}};
    // These orders touch the side sprites alone, so the main flash must stay at 0. The dim one
    // draws its alpha between 0.3 and 0.35 and fades fastest, losing 0.1 in the 0.2 s measured.
    for (const auto& lighting : kLightings) {
        flicker->Send(lighting.order);
        const float lit = side->color.a;
        EXPECT_TRUE(lit >= lighting.low - 1e-5f && lit <= lighting.high + 1e-5f) << lighting.order.Text() << lit;
        EXPECT_EQ(flash->color.a, 0) << lighting.order.Text();
        Wait(0.2f);
        EXPECT_NEAR(side->color.a, lit - 0.2f * lighting.fade, 0.005f) << lighting.order.Text();
    }

    flicker->Send(msg::SingleFlash);
    EXPECT_TRUE(flash->IsEnabled());
    // A single flash uses the two stronger levels and not 0.7, which is why the side below is
    // expected at 0.46.
    EXPECT_TRUE(Abs(flash->color.a - 0.85f) < 1e-5f || Abs(flash->color.a - 0.9f) < 1e-5f) << flash->color.a;
    EXPECT_FLOAT_EQ(side->color.a, 0.46f);
    Wait(0.5f);
    EXPECT_NEAR(side->color.a, 0.46f - 0.5f * 0.16f, 0.005f);
    while (flash->color.a > 0) Step();
    Step();

    // Each flicker: its dim steps, then the closing flash after the waits.
    const struct {
        Message order;
        int dims;
        float closing;
    } kFlickers[] = {{msg::FlickerOnce, 1, 0.6f}, {msg::FlickerTwice, 2, 0.75f}, {msg::FlickerThrice, 3, 0.8f}};
    for (const auto& flick : kFlickers) {
        const float from = Time::Now();
        flicker->Send(flick.order);
        int dims = 0;
        // -1 stands for no closing flash yet. If none comes within 1.2 s, it stays and fails the
        // time check after the loop.
        float closedAt = -1, before = 0;
        while (Time::Now() - from < 1.2f && closedAt < 0) {
            const float alpha = flash->color.a;
            // A dim step counts when the alpha has risen to 0.3. A brighter flash fading down past
            // 0.3 is falling and is not taken for one.
            if (alpha > before && Abs(alpha - 0.3f) < 1e-5f) ++dims;
            if (alpha > 0.5f) closedAt = Time::Now() - from;
            // The sprite has to stay on even while its alpha is at 0 between two steps of a
            // flicker.
            EXPECT_TRUE(flash->IsEnabled()) << flick.order.Text();
            before = alpha;
            Step();
        }
        EXPECT_EQ(dims, flick.dims) << flick.order.Text();
        EXPECT_NEAR(closedAt, flick.closing, 0.04f) << flick.order.Text();
        while (flash->color.a > 0) Step();
        Step();
    }
}

TEST_F(SceneryTest, ALitWindowDimsUndimsAndWhitens) {
    const Ref<GameObject> window = Place("LitWindow");
    const Ref<Sprite> pane = window->GetInChildren<Sprite>();
    // The second Dim is there so that ResetColor has a lowered alpha to undo; straight after Undim
    // it would pass without doing anything.
    for (const auto& [order, alpha] :
         {std::pair{msg::Dim, 0.7f}, {msg::Undim, 1.0f}, {msg::Dim, 0.7f}, {msg::ResetColor, 1.0f}}) {
        window->Send(order);
        EXPECT_FLOAT_EQ(pane->color.a, alpha) << order.Text();
    }
    EXPECT_EQ(pane->color, kWhite);
}

}  // namespace cinder
