/*
 * Drives one boss by messages on a stepped clock, then checks where it stands, which clips and
 * sounds play, which layer it is on and what it spawns. A script on the stage object turns the
 * cues into letters and times, so a whole sequence can be compared with one string. The fixture
 * puts a new ram in place and empties that log before each test, and some tests do so again
 * between rows. An attack started through the fixture's helper waits for the entrance first, so
 * the landing's letter is already in the log when it begins.
 */
#include <algorithm>
#include <set>

#include "game/enemies/boss.h"
#include "game/enemies/enemy_test.h"
#include "game/names/bosses.h"
#include "game/names/effects.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"

// The Bellows Ram, Boss05: it fights at fixed places of its one-screen ground.
namespace cinder {
namespace {

/// Writes down the cues of the ram's stage, with the time each came.
class RamCues final : public Script {
public:
    // The letter is copied into each handler because the table is gone once Describe returns. A
    // log of "ij" thus reads as an impact followed by its end.
    static void Describe(ScriptType<RamCues>& type) {
        const std::pair<Message, char> cues[] = {
            {msg::BossDefeatMessageA, 'A'},     {msg::HideControlsMessage, 'h'}, {msg::StageCueMessageA, '1'},
            {msg::StageCueMessageB, '2'},       {msg::StageCueMessageC, '3'},    {msg::StageCueMessageF, '6'},
            {msg::Boss05DefeatCueMessage, '5'}, {msg::DefeatEndCueMessage, '.'}, {msg::EmitStartCueMessage, 's'},
            {msg::EmitEndCueMessage, 'e'},      {msg::ImpactCueMessage, 'i'},    {msg::ImpactEndCueMessage, 'j'}};
        for (const auto& cue : cues)
            type.On(cue.first, [letter = cue.second](RamCues& self) {
                self.heard += letter;
                self.times.push_back(Time::Now());
            });
    }

    // Both grow by one entry per cue, so times[7] is when heard[7] came. Whoever empties one must
    // empty the other, as Respawn does.
    std::string heard;
    std::vector<float> times;
};

class RamTest : public EnemyTest {
protected:
    // The log script has to be on the stage before Respawn, which empties it through `cues`.
    void SetUp() override {
        EnemyTest::SetUp();
        UseScripts<RamCues>();
        cues = stage->Object()->Add<RamCues>();
        Instantiate(PrefabName("ResultPanel"));
        Respawn();
    }

    /// A fresh ram, as its scene would hold it.
    void Respawn() {
        // The earlier ram is not destroyed here; only the pointers move on to the new one.
        boss = Make(
                   "extends: Boss05\nBoss05: {bar: {main: Main, delayed: Delayed}}\n"
                   "children: {Bar: {extends: EnemyBar}}")
                   ->Get<Boss>();
        // Fetched anew, since the clips checked later belong to this ram's model. The log is
        // emptied before the step, so a cue from the ram's very first step would be kept.
        bones = boss->Model()->Get<BoneAnimation>();
        cues->heard.clear();
        cues->times.clear();
        Step();
    }

    /// How many instances of the prefab came out in so many steps, and when.
    int Spawned(PrefabName prefab, int steps, std::vector<float>* times = nullptr) {
        // Holds the instances seen in the step before. One counts when it is active now and was
        // not then, so a pooled instance that leaves and returns later counts again. The set
        // starts empty, so whatever is already out when the call begins counts at step 1.
        std::set<const GameObject*> live;
        int count = 0;
        for (int step = 1; step <= steps; ++step) {
            Step();
            std::set<const GameObject*> now;
            for (const GameObject* each : AllObjects())
                if (each->IsActive() && each->GetName().Text().starts_with(prefab.Text())) now.insert(each);
            for (const GameObject* each : now) {
                if (live.contains(each)) continue;
                ++count;
                if (times) times->push_back(static_cast<float>(step) / kStepsPerSecond);
            }
            live = std::move(now);
        }
        return count;
    }

    /// It drops in, and fights from the next step on.
    void Enter() {
        // A failed assertion leaves only this helper, not the test that called it, so Attack would
        // still send its routine.
        boss->Send(msg::EntranceRoutine);
        ASSERT_TRUE(WaitUntil([&] { return boss->IsFighting(); }, 1.3f));
    }

    /// Starts one attack by name, as its decision step would, and keeps it from choosing another.
    void Attack(Message routine) {
        Enter();
        boss->Send(routine);
    }

    float X() const { return boss->Position().x; }
    bool FacesRight() const { return boss->Facing() > 0; }

    /// The cues heard since `from`, with the time of the first of them.
    std::string HeardSince(std::size_t from) const { return cues->heard.substr(from); }

    Ref<RamCues> cues;
    Ref<Boss> boss;
    Ref<BoneAnimation> bones;
};

TEST_F(RamTest, ItStampsInAsItsStageOpensAndDropsInToFight) {
    // The routine acts inside Send: place, clip and first letter are checked before a step has
    // passed. The stamp's end, j, follows within 0.75 s, with the ram still not in the fight.
    boss->Send(msg::ShockwaveRoutine);
    EXPECT_NEAR(X(), 1.152223f, 1e-5f);
    EXPECT_TRUE(bones->IsPlaying(clip::Boss05ClipStomp));
    EXPECT_EQ(cues->heard, "i");
    Wait(0.75f);
    EXPECT_EQ(cues->heard, "ij");
    EXPECT_FALSE(boss->IsFighting());

    Enter();
    EXPECT_NEAR(X(), 0.768f, 1e-5f);
    EXPECT_EQ(cues->heard, "iji");
    // Its first pick comes on its first step in the fight.
    Step();
    EXPECT_TRUE(bones->IsPlayingAny(std::array{clip::Boss05ClipJump, clip::Boss05ClipBackStep, clip::Boss05ClipEmit}));
}

TEST_F(RamTest, ItKeepsTheWayItsSceneFacedItUntilItFirstLands) {
    boss->Object()->Destroy();
    // Standing 0.4 to the hero's left, it would have to face right to look at him, so facing left
    // after the first step shows that its start did not turn it.
    const float x = hero->Position().x - 0.4f;
    boss = Make(Concat("extends: Boss05\nposition: [", x, ", 0.1981766, -0.3]\n",
                       "Boss05: {bar: {main: Main, delayed: Delayed}}\nchildren: {Bar: {extends: EnemyBar}}"))
               ->Get<Boss>();
    Step();
    EXPECT_EQ(boss->maxHp, boss->hp);
    EXPECT_FALSE(FacesRight()) << "it turned to the hero as it started";
    // Sent without an entrance, the attack brings it down within 1.05 s. The expected facing is
    // worked out from where it then stands: right when its x is no greater than the hero's.
    boss->Send(msg::Boss05TripleShot);
    Wait(1.05f);
    EXPECT_EQ(FacesRight(), X() <= hero->Position().x);
}

TEST_F(RamTest, ItFallsOnceAtTheBlowThatEmptiesItWithItsCuesOnTheirBeats) {
    // An item forfeits the award; the next fall, without one, gives it.
    const std::tuple<bool, bool> rows[] = {{true, false}, {false, true}};
    // The row without an award goes first, so that the award given in the other row cannot be what
    // the false check sees.
    for (const auto& [itemUsed, awarded] : rows) {
        stage->itemUsed = itemUsed;
        boss->hp = 3;
        const float start = Time::Now();
        // Ten from 3 hit points empties it, and seven letters come inside this Send. The e is
        // among them although no roar was running.
        boss->Send(msg::DamageMessage, 10);
        EXPECT_EQ(cues->heard, "Aeh1562");
        EXPECT_EQ(boss->Layer(), layer::kDead);
        EXPECT_TRUE(bones->IsPlaying(clip::Boss05ClipDefeat));
        // Every later blow, two in a step among them, starts nothing more.
        for (int blow = 0; blow < 4; ++blow) {
            boss->Send(msg::DamageMessage, 10);
            boss->Send(msg::DamageMessageB, 10);
            Wait(0.25f);
        }
        // The four blows took 4 x 0.25 = 1 s, so this reaches 9 s after the fall began, past the
        // last cue at 7.13 s.
        Wait(8);
        EXPECT_EQ(cues->heard, "Aeh15623.3");
        // Guards the indexing below. Entries 0 to 6 came at the blow; 7, 8 and 9 are the late 3,
        // the end and the second 3.
        ASSERT_EQ(cues->times.size(), 10u);
        EXPECT_NEAR(cues->times[7] - start, 3.7f, 0.05f);
        EXPECT_NEAR(cues->times[8] - start, 5.2f, 0.05f);
        EXPECT_NEAR(cues->times[9] - start, 7.13f, 0.05f);
        EXPECT_NEAR(X(), 2, 1e-5f);
        EXPECT_EQ(StageState::HasAward(37), awarded);
        Respawn();
    }
}

TEST_F(RamTest, ItsFallGivesEighteenBurstsAroundItsFigure) {
    boss->hp = 1;
    std::vector<float> times;
    // A burst is told apart by where it stands, so one that lasts several steps counts once. Two
    // at exactly the same spot would count as one too.
    std::vector<Vector3> places;
    const float start = Time::Now();
    boss->Send(msg::DamageMessage, 5);
    for (int step = 0; step < 4 * kStepsPerSecond; ++step) {
        Step();
        for (const GameObject* each : AllObjects())
            if (each->IsActive() && each->GetName().Text().starts_with(prefab::ExplosionPrefab.Text()) &&
                std::ranges::find(places, each->Position()) == places.end()) {
                places.push_back(each->Position());
                times.push_back(Time::Now() - start);
            }
    }
    ASSERT_EQ(times.size(), 18u);
    const Vector3 centre = boss->Model()->Position();
    // Heights run from -0.215 to 0.085 around the model's position: a spread of -0.2 to 0.1,
    // lowered by 0.015. The centre is read after the loop, so the check relies on the model not
    // having been moved away in those 4 s.
    for (const Vector3& place : places) {
        EXPECT_LE(Abs(place.x - centre.x), 0.2f);
        EXPECT_LE(place.y - centre.y, 0.1f - 0.015f + 1e-4f);
        EXPECT_GE(place.y - centre.y, -0.2f - 0.015f - 1e-4f);
    }
    EXPECT_NEAR(times.back(), 3.7f, 0.05f);
}

TEST_F(RamTest, ABlowThatEmptiesItWhileItStampsOrChargesWaitsForItsAttackToBringItDown) {
    struct Row {
        Message attack;
        float blowAt;      ///< While the stamp of its first landing, or its first charge, goes on.
        float collapseAt;  ///< The attack's next look at its hit points.
    };
    // Seconds after the attack is sent. The charge's next look, at 3.3 s, is the moment its second
    // crossing would begin.
    const Row rows[] = {{msg::Boss05TripleShot, 1.2f, 3}, {msg::Boss05ChargeRoutine, 2, 3.3f}};
    for (const Row& row : rows) {
        Respawn();
        Attack(row.attack);
        // Read after Attack, because the entrance takes time of its own.
        const float start = Time::Now();
        Wait(row.blowAt);
        ASSERT_TRUE(bones->IsPlayingAny(std::array{clip::Boss05ClipStomp, clip::Boss05ClipCharge}));
        boss->hp = 1;
        boss->Send(msg::DamageMessage, 10);
        // This blow finds it already empty and must not ask for a second fall; the count of A at
        // the end holds it to one.
        boss->Send(msg::DamageMessage, 10);
        EXPECT_EQ(cues->heard.find('A'), std::string::npos) << "it fell at the blow";
        ASSERT_TRUE(WaitUntil([&] { return cues->heard.find('A') != std::string::npos; }, 3));
        EXPECT_NEAR(Time::Now() - start, row.collapseAt, 0.05f);
        EXPECT_EQ(LiveCount(prefab::Boss05PrefabShot), 0) << "it fired instead of falling";
        // It drops in at one of its two spots and collapses as it lands.
        Wait(0.62f);
        EXPECT_TRUE(Abs(X() - 0.104f) < 1e-4f || Abs(X() - 0.768f) < 1e-4f);
        EXPECT_TRUE(bones->IsPlaying(clip::Boss05ClipCollapseLanding));
        Wait(0.4f);
        EXPECT_TRUE(bones->IsPlaying(clip::Boss05ClipDefeat));
        Wait(7.2f);
        EXPECT_NEAR(X(), 2, 1e-5f);
        EXPECT_EQ(std::ranges::count(cues->heard, 'A'), 1);
        EXPECT_EQ(std::ranges::count(cues->heard, '.'), 1);
    }
}

TEST_F(RamTest, ItsChargeCrossesItsGroundFourTimesAndDropsInAfter) {
    Enter();
    // Facing right, at 0.5.
    boss->SetPosition(boss->Position().WithX(0.5f));
    // The negative x scale makes it face right. By 3.2 s it has run for about 2.2 s at 1.1 a
    // second, from 0.5 less its backing off: at most about 2.92, checked loosely as over 2.6.
    boss->Model()->SetScaleX(-0.0007343279f);
    boss->Send(msg::Boss05ChargeRoutine);
    const float start = Time::Now();
    // The start of a crossing: seconds after the attack was sent, the x it starts from, and its
    // direction. The first crossing has no row, so three rows serve for four.
    struct Pass {
        float at, x;
        bool right;
    };
    // The first from where it backed off to; the rest from beyond the other edge.
    const Pass passes[] = {{3.3f, 1.78f, false}, {5.6f, -0.77f, true}, {7.9f, 1.78f, false}};
    Wait(3.2f);
    EXPECT_GT(X(), 2.6f) << "it charged right for 2.3 s";
    for (const Pass& pass : passes) {
        // The small allowance keeps rounding in the clock from costing an extra step. The Step
        // after it begins the crossing, so the expected place is one step's run, 1.1 /
        // kStepsPerSecond, from the start.
        ASSERT_TRUE(WaitUntil([&] { return Time::Now() - start >= pass.at - 0.001f; }, 10));
        Step();
        EXPECT_NEAR(X(), pass.x + (pass.right ? 1.f : -1.f) * 1.1f / kStepsPerSecond, 0.03f);
        EXPECT_EQ(FacesRight(), pass.right);
        EXPECT_TRUE(bones->IsPlaying(clip::Boss05ClipCharge));
    }
    ASSERT_TRUE(WaitUntil([&] { return bones->IsPlaying(clip::Boss05ClipLanding); }, 4));
    // The last crossing starts at 7.9 s and runs 3 s, and the drop takes 0.6 s more, so it lands
    // at 11.5 s.
    EXPECT_NEAR(Time::Now() - start, 7.9f + 3 + 0.6f, 0.05f);
    EXPECT_EQ(boss->Layer(), layer::kTarget);
}

TEST_F(RamTest, ItsChargeRunsAtItsSpeedAndRaisesDustEveryTwelfthOfASecond) {
    Attack(msg::Boss05ChargeRoutine);
    Wait(1.05f);
    ASSERT_TRUE(bones->IsPlaying(clip::Boss05ClipCharge));
    // It runs at 1.1 a second, and every 0.12 s it kicks up dust and sweeps ahead.
    const float from = X();
    // Spawned steps through the whole second itself, so the distance checked after it was run
    // during the count. Gaps of exactly 0.12 s would fit eight times (1 / 0.12 = 8.3), but the
    // timer is looked at once a step, so each gap rounds up to eight steps and seven clouds come.
    std::vector<float> dust;
    // Its timer reaches 0.12 on the eighth step.
    EXPECT_EQ(Spawned(prefab::Boss05PrefabChargeDust, kStepsPerSecond, &dust), 7);
    EXPECT_NEAR(Abs(X() - from), 1.1f, 0.02f);
    for (std::size_t i = 1; i < dust.size(); ++i) EXPECT_NEAR(dust[i] - dust[i - 1], 0.12f, 0.02f);
}

TEST_F(RamTest, ItsRoarPoursSparksFromTheNextStepAndItsSoundEndsByItself) {
    HoldSideChecks();
    Attack(msg::Boss05EmitRoutine);
    // Only the last letter is taken, because the entrance has left its own in the log. The letter
    // and the sound come inside Send; the sparks need the step that follows.
    EXPECT_EQ(HeardSince(cues->heard.size() - 1), "s");
    EXPECT_TRUE(AudioController::IsPlaying(sound::Boss05SoundEmit));
    Step();
    EXPECT_GE(LiveCount(prefab::Boss05PrefabEmit), 1);
    const float start = Time::Now();
    ASSERT_TRUE(WaitUntil([&] { return cues->heard.back() == 'e'; }, 3.2f));
    EXPECT_NEAR(Time::Now() - start, 3, 0.05f);
    // Both clips are expected at once: idle and stance play together after the roar.
    EXPECT_TRUE(bones->IsPlaying(clip::BossClipIdle));
    EXPECT_TRUE(bones->IsPlaying(clip::Boss05ClipStance));
    Wait(1);
    EXPECT_FALSE(AudioController::IsPlaying(sound::Boss05SoundEmit));
}

TEST_F(RamTest, ItsFallSilencesItsRoar) {
    Attack(msg::Boss05EmitRoutine);
    // A roar left alone lasts 3 s, so silence 1 s after its start is the work of the fall.
    Wait(0.5f);
    ASSERT_TRUE(AudioController::IsPlaying(sound::Boss05SoundEmit));
    boss->hp = 1;
    boss->Send(msg::DamageMessage, 5);
    Wait(0.5f);
    EXPECT_FALSE(AudioController::IsPlaying(sound::Boss05SoundEmit));
    EXPECT_FALSE(bones->IsPlaying(clip::Boss05ClipEmit));
}

TEST_F(RamTest, ItsStampHurtsAHeroBesideItAndItsCindersFallAroundHim) {
    Attack(msg::Boss05TripleShot);
    hero->SetPosition(boss->Position().WithX(X() - 0.15f));
    // Full health here means that a loss found after the landing was dealt since he was placed
    // beside it.
    health->FullHeal();
    Wait(1.05f);
    EXPECT_LT(health->health, health->maxHealth) << "the stamp missed him";
    Wait(2);
    std::vector<float> xs;
    for (const GameObject* each : AllObjects())
        if (each->IsActive() && each->GetName().Text().starts_with(prefab::Boss05PrefabShot.Text()))
            xs.push_back(each->Position().x);
    // The objects come in no promised order, so the places are sorted before the gaps are
    // measured. The middle cinder may lie up to 0.3 to either side of the hero.
    ASSERT_EQ(xs.size(), 3u);
    std::ranges::sort(xs);
    EXPECT_NEAR(xs[1] - xs[0], 0.1f, 1e-4f);
    EXPECT_NEAR(xs[2] - xs[1], 0.1f, 1e-4f);
    EXPECT_LE(Abs(xs[1] - hero->Position().x), 0.3f);
    // It comes down where the middle one fell.
    Wait(1);
    EXPECT_NEAR(X(), xs[1], 0.012f) << "it slides a little as it lands";
    EXPECT_TRUE(bones->IsPlaying(clip::Boss05ClipStomp));
}

TEST_F(RamTest, OnlyGroundBlowsAndThrownBodiesMayBeCriticalAndSound) {
    // At a chance of 1, a blow that may be critical is critical and counts double: 5 takes 10 from
    // 100. DamageMessageC still takes 5.
    stage->critChance = 1;
    const std::tuple<Message, int, bool> rows[] = {
        {msg::DamageMessage, 10, true}, {msg::DamageMessageD, 10, true}, {msg::DamageMessageC, 5, false}};
    for (const auto& [blow, lost, sounds] : rows) {
        Respawn();
        boss->hp = 100;
        boss->Send(blow, 5);
        EXPECT_EQ(boss->hp, 100 - lost) << blow.Text();
        EXPECT_EQ(AudioController::IsPlaying(sound::Boss05SoundHitImpact), sounds) << blow.Text();
        // Lets the sound run out, so that it cannot answer for the next row, above all the silent
        // one.
        Wait(1);
    }
}

TEST_F(RamTest, EachBlowLandsSomewhereOnItsFlankWithItsSparkBesideItsFlash) {
    // Finds a live instance that was not live before. The earlier set holds active objects only,
    // so a pooled one that was idle and is used again counts as new.
    const auto fresh = [](PrefabName prefab, const std::set<const GameObject*>& before) -> const GameObject* {
        for (const GameObject* each : AllObjects())
            if (each->IsActive() && each->GetName().Text().starts_with(prefab.Text()) && !before.contains(each))
                return each;
        return nullptr;
    };
    const auto live = [] {
        std::set<const GameObject*> now;
        for (const GameObject* each : AllObjects())
            if (each->IsActive()) now.insert(each);
        return now;
    };
    // Read once for all forty blows, so the checks rely on the ram holding its place meanwhile; it
    // has not been sent into the fight.
    const Vector3 feet = boss->Position();
    const Quaternion tilt = boss->Model()->Rotation();
    float lowest = 1, highest = -1;
    int sparks = 0;
    for (int blow = 0; blow < 40; ++blow) {
        const std::set<const GameObject*> before = live();
        // After the critical roll, its spot from right to left and from high to low.
        RandomGenerator ahead = State().random;
        // The generator was copied, so looking ahead takes nothing from the real one. These draws
        // must match the ram's own in number and order; one more roll before the spot would shift
        // both expected values.
        static_cast<void>(ahead.Value());
        const float x = ahead.Range(0.07f, -0.07f), y = ahead.Range(0.02f, -0.02f);
        boss->Send(msg::DamageMessage, 1);
        const GameObject* flash = fresh(prefab::HitEffectPrefabA, before);
        ASSERT_NE(flash, nullptr);
        const Vector3 rise = flash->Position() - feet - kUp * 0.1f;
        EXPECT_NEAR(rise.x, x, 1e-5f);
        EXPECT_NEAR(rise.y, y, 1e-5f);
        lowest = Min(lowest, rise.y);
        highest = Max(highest, rise.y);
        EXPECT_NEAR(rise.z, -0.263f, 1e-5f) << "in front of it";
        const GameObject* number = fresh(prefab::DamageNumberPrefab, before);
        ASSERT_NE(number, nullptr);
        // From 0.1 under the flash the number rises 0.2 along the model's own up direction. On an
        // upright model it stands 0.1 above the flash.
        EXPECT_LT(Distance(number->Position(), flash->Position() - kUp * 0.1f + tilt * Vector3{0, 0.2f, -0.01f}),
                  1e-5f);
        // A blow may bring no spark, so a missing one passes here, and the count after the loop
        // asks for at least one in forty.
        if (const GameObject* spark = fresh(prefab::HitSparkPrefab, before)) {
            ++sparks;
            EXPECT_NEAR(spark->Position().x, flash->Position().x, 1e-5f);
            EXPECT_NEAR(spark->Position().z, flash->Position().z + 0.0167f, 1e-5f);
            // Measured from 0.1 under the flash, so 0.038 to 0.12 means from 0.062 below the flash
            // to 0.02 above it.
            const float above = spark->Position().y - flash->Position().y + 0.1f;
            EXPECT_TRUE(above >= 0.038f - 1e-5f && above <= 0.12f + 1e-5f) << above;
        }
        Step();
    }
    EXPECT_GT(highest - lowest, 0.02f) << "some land higher on it than others";
    EXPECT_GT(sparks, 0);
}

TEST_F(RamTest, ACriticalBlowsLaterSparksGoToTheSpotOfTheBlowThatLandedSince) {
    const auto live = [] {
        std::set<const GameObject*> now;
        for (const GameObject* each : AllObjects())
            if (each->IsActive()) now.insert(each);
        return now;
    };
    const auto fresh = [&](PrefabName prefab, const std::set<const GameObject*>& before) {
        std::vector<const GameObject*> found;
        for (const GameObject* each : AllObjects())
            if (each->IsActive() && each->GetName().Text().starts_with(prefab.Text()) && !before.contains(each))
                found.push_back(each);
        return found;
    };
    // Enough for the 80 blows of forty tries, so none of them ends in a fall.
    boss->hp = 100000;
    bool burst = false;
    // Whether a critical blow bursts is left to chance, so it is tried until one leaves sparks to
    // look at.
    for (int tries = 0; tries < 40 && !burst; ++tries) {
        Wait(0.5f);
        stage->critChance = 1;
        std::set<const GameObject*> before = live();
        boss->Send(msg::DamageMessage, 1);
        const auto first = fresh(prefab::HitEffectPrefabA, before);
        Step(3);
        // The second blow must not be critical, or the sparks counted later could be its own.
        stage->critChance = 0;
        before = live();
        boss->Send(msg::DamageMessage, 1);
        const auto second = fresh(prefab::HitEffectPrefabA, before);
        ASSERT_EQ(first.size(), 1u);
        ASSERT_EQ(second.size(), 1u);
        const float firstX = first[0]->Position().x, secondX = second[0]->Position().x;
        // Two spots this close could not show which of them the sparks follow.
        if (Abs(firstX - secondX) < 1e-3f) continue;
        // The sparks of the first blow's burst still to come.
        before = live();
        // The set above was taken after the second blow, which leaves that blow's own spark out.
        // It is renewed after each step, so that a spark counts once.
        std::vector<float> later;
        for (int step = 0; step < 0.3f * kStepsPerSecond; ++step) {
            Step();
            for (const GameObject* spark : fresh(prefab::HitSparkPrefab, before)) later.push_back(spark->Position().x);
            before = live();
        }
        if (later.empty()) continue;
        burst = true;
        EXPECT_EQ(later.size(), 2u);
        for (const float x : later) EXPECT_NEAR(x, secondX, 1e-5f);
    }
    EXPECT_TRUE(burst) << "no critical blow burst into sparks";
}

TEST_F(RamTest, BodiesThrownAtItCountInTheCombo) {
    const int before = stage->combo.comboCount;
    boss->Send(msg::DamageMessageD, 1);
    EXPECT_EQ(stage->combo.comboCount - before, 1);
}

}  // namespace
}  // namespace cinder
