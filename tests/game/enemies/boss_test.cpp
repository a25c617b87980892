#include "game/enemies/boss.h"
#include "game/enemies/boss_03.h"

#include <functional>
#include <map>
#include <set>

#include "game/combat/combat_test.h"
#include "game/enemies/enemy_test.h"
#include "game/hero/hero_controller.h"
#include "game/names/bosses.h"
#include "game/names/effects.h"
#include "game/names/hero_routines.h"
#include "game/names/scene_objects.h"
#include "game/stage/stage_result_panel.h"
#include "platform/audio/audio_controller.h"
#include "platform/audio/mixer.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"
#include "platform/engine/engine_state.h"
#include "platform/sprites/particle_system.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/ui_item.h"

namespace cinder {
namespace {

/// Writes down the defeat's cues as the director would hear them; the later bosses' lettered cues as digits.
class CueLog final : public Script {
public:
    static void Describe(ScriptType<CueLog>& type) {
        const std::pair<Message, char> cues[] = {
            {msg::BossDefeatMessageA, 'A'},     {msg::BossDefeatMessageB, 'B'},     {msg::BossDefeatMessageC, 'C'},
            {msg::BossDefeatMessageD, 'D'},     {msg::BossDefeatMessageE, 'E'},     {msg::BossDefeatMessageF, 'F'},
            {msg::BossDefeatMessageG, 'G'},     {msg::BossDefeatMessageH, 'H'},     {msg::BossVanishMessageA, 'a'},
            {msg::BossVanishMessageB, 'b'},     {msg::BossDefeatEndMessage, '.'},   {msg::ResultDoneMessage, '!'},
            {msg::BossDropMessage, 'd'},        {msg::Boss07DownMessage, 's'},      {msg::Boss07IdleEndMessage, 'i'},
            {msg::Boss07UnlockCueMessage, 'u'}, {msg::Boss07DefeatEndMessage, '.'}, {msg::Boss09FinalCueMessage, '.'},
            {msg::StageCueMessageA, '1'},       {msg::StageCueMessageB, '2'},       {msg::StageCueMessageC, '3'},
            {msg::StageCueMessageG, '7'},       {msg::StageCueMessageH, '8'}};
        for (const auto& cue : cues) type.On(cue.first, [letter = cue.second](CueLog& self) { self.heard += letter; });
    }

    std::string heard;
};

/// Counts the director's cues of the Sapper's fall.
class FallLog final : public Script {
public:
    static void Describe(ScriptType<FallLog>& type) {
        type.On(msg::Boss07DownMessage, [](FallLog& self) { self.heard += 'D'; });
        type.On(msg::Boss07IdleEndMessage, [](FallLog& self) { self.heard += 'I'; });
        type.On(msg::Boss07UnlockCueMessage, [](FallLog& self) { self.heard += 'U'; });
        type.On(msg::Boss07DefeatEndMessage, [](FallLog& self) { self.heard += '.'; });
    }

    std::string heard;
};

/// Counts the hits that its object was told were shown.
class ShownLog final : public Script {
public:
    static void Describe(ScriptType<ShownLog>& type) {
        type.On(msg::DamageShownMessage, [](ShownLog& self) { ++self.count; });
    }

    int count = 0;
};

/// Counts the defeat notices that its object heard.
class DefeatLog final : public Script {
public:
    static void Describe(ScriptType<DefeatLog>& type) {
        type.On(msg::DefeatedMessage, [](DefeatLog& self) { ++self.count; });
    }

    int count = 0;
};

class BossTest : public EnemyTest {
protected:
    /// The cask's stage holds the depths between which its fall leaves its marker, and the marker; it wakes only with
    /// the depths, and its defeat ends only with the marker. The drover throws his snares between the same depths.
    void MarkDepths(PrefabName prefab) {
        if (prefab != prefab::Boss02 && prefab != prefab::Boss06) return;
        if (prefab == prefab::Boss02 && !Find(kCaskDrop)) Make(Concat("{name: ", kCaskDrop, "}"));
        if (depthsMarked || Find(object::DepthMarkerA)) return;
        Make("{name: DepthMarkerA, position: [0, 0.1981766, -0.15]}");
        Make("{name: DepthMarkerB, position: [0, 0.1981766, -0.48]}");
        depthsMarked = true;
    }

    /// A boss as its scene holds it, with its bar, neither placed nor woken.
    Ref<Boss> MakeBoss(PrefabName prefab, std::string_view fields = {}) {
        MarkDepths(prefab);
        const bool dropsMarker = prefab == prefab::Boss02 && fields.find("defeatMarker") == std::string_view::npos;
        return Make(Concat("extends: ", prefab, "\n", prefab, ": {bar: {main: Main, delayed: Delayed}", fields,
                           dropsMarker ? Concat(", defeatMarker: ", kCaskDrop) : "", "}\n",
                           "children: {Bar: {extends: EnemyBar}}"))
            ->Get<Boss>();
    }

    /// Starts a boss in a scene whose `pool` is gone and hands it to `check`, then takes both away.
    void StartWithout(PoolName pool, PrefabName prefab, const std::function<void(Boss&)>& check) {
        Pool(pool).Object()->Destroy();
        Step();
        const Ref<Boss> placed = MakeBoss(prefab);
        Step();
        check(*placed);
        placed->Object()->Destroy();
        Step();
    }

    /// `fields` are more of the boss's own, as its scene would set them.
    void Place(PrefabName prefab, float x = 0.27f, std::string_view fields = {}) {
        Instantiate(PrefabName("ResultPanel"));
        boss = MakeBoss(prefab, fields);
        boss->SetPosition((hero->Position() + kRight * x).WithY(boss->Position().y));
        bones = boss->Model()->Get<BoneAnimation>();
        Wait(1);
        // One that hides itself at once is woken as its stage would.
        woken = !boss->Object()->IsActive();
        if (woken) boss->Object()->SetActive(true);
    }

    /// The times, from now, at which the count rose.
    std::vector<float> TimesOf(const std::function<int()>& count, float seconds) {
        std::vector<float> times;
        for (int step = 1, last = count(); step <= static_cast<int>(seconds * kStepsPerSecond); ++step) {
            health->FullHeal();
            Step();
            if (count() > last) times.push_back(static_cast<float>(step) / kStepsPerSecond);
            last = count();
        }
        return times;
    }

    /// The times, from now, at which an instance of that prefab came out, and where. `everyStep` hears the time after
    /// each step.
    std::vector<float> SpawnTimes(PrefabName prefab, float seconds, std::vector<Vector3>* places = nullptr,
                                  const std::function<void(float)>& everyStep = {}) {
        std::vector<float> times;
        std::map<const GameObject*, Vector3> live;
        for (int step = 1; step <= static_cast<int>(seconds * kStepsPerSecond); ++step) {
            health->FullHeal();
            Step();
            std::map<const GameObject*, Vector3> now;
            for (const GameObject* each : AllObjects()) {
                if (!each->IsActive() || !each->GetName().Text().starts_with(prefab.Text())) continue;
                now[each] = each->Position();
                // One that went back to its pool and came out again in a step has jumped.
                if (live.contains(each) && Distance(live[each], each->Position()) < 0.1f) continue;
                times.push_back(static_cast<float>(step) / kStepsPerSecond);
                if (places) places->push_back(each->Position());
            }
            live = std::move(now);
            if (everyStep) everyStep(static_cast<float>(step) / kStepsPerSecond);
        }
        return times;
    }

    /// The Sapper, out and fighting.
    void Fight(float x) {
        Place(prefab::Boss07, x);
        boss->Send(msg::BossReadyMessage);
    }

    static void ExpectTimes(const std::vector<float>& times, const std::vector<float>& wanted) {
        ASSERT_EQ(times.size(), wanted.size());
        // Every wait is rounded up to whole steps.
        for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], wanted[i], 0.03f + 0.025f * wanted[i]);
    }

    Ref<Boss> boss;
    Ref<BoneAnimation> bones;
    bool woken = false;
    bool depthsMarked = false;
    static constexpr ObjectName kCaskDrop{"CaskDrop"};
};

TEST_F(BossTest, TheBandmasterTheRamTheCaskAndTheDroverStopAsTheyStartWithoutThePoolsOfTheirEffects) {
    Instantiate(PrefabName("ResultPanel"));
    Pool(pool::EffectPool).Object()->Destroy();
    Pool(pool::UnitPool).Object()->Destroy();
    Step();
    for (const PrefabName prefab : {prefab::Boss09, prefab::Boss05, prefab::Boss02, prefab::Boss06}) {
        SCOPED_TRACE(prefab.Text());
        const Ref<Boss> placed = MakeBoss(prefab);
        Step();
        EXPECT_EQ(TakeErrors("in Start: there is no pool"), 1);
        EXPECT_EQ(placed->maxHp, 0) << "its hit points are taken after";
        placed->Object()->Destroy();
        Step();
    }
}

TEST_F(BossTest, TheDroverAndTheCaskStopAsTheyWakeWithoutAWallOrADepthMarkOfTheirArena) {
    Instantiate(PrefabName("ResultPanel"));
    MarkDepths(prefab::Boss02);
    const std::pair<PrefabName, ObjectName> rows[] = {
        {prefab::Boss06, object::LeftWallMarker}, {prefab::Boss06, object::RightWallMarker},
        {prefab::Boss02, object::LeftWallMarker}, {prefab::Boss02, object::RightWallMarker},
        {prefab::Boss02, object::DepthMarkerA},   {prefab::Boss02, object::DepthMarkerB}};
    for (const auto& [prefab, mark] : rows) {
        SCOPED_TRACE(Concat(prefab.Text(), " ", mark.Text()));
        const Ref<GameObject> marker = Require(mark);
        marker->SetName(ObjectName("Elsewhere"));
        const Ref<Boss> placed = MakeBoss(prefab);
        EXPECT_EQ(TakeErrors("in Awake"), 1) << "before it ever starts";
        marker->SetName(mark);
        placed->Object()->Destroy();
        Step();
    }
}

TEST_F(BossTest, WithoutAResultPanelTheBandmasterAndTheCaskStopAsTheyWakeButTheRamWakesAndStarts) {
    const std::pair<PrefabName, int> rows[] = {{prefab::Boss09, 1}, {prefab::Boss02, 1}, {prefab::Boss05, 0}};
    for (const auto& [prefab, errors] : rows) {
        SCOPED_TRACE(prefab.Text());
        const Ref<Boss> placed = MakeBoss(prefab);
        EXPECT_EQ(TakeErrors("in Awake"), errors);
        Step();
        EXPECT_EQ(TakeErrors(""), 0) << "nothing more fails as it starts";
        EXPECT_EQ(placed->maxHp, placed->hp);
        placed->Object()->Destroy();
        Step();
    }
}

TEST_F(BossTest, TheSapperStopsAsItStartsWithoutThePoolOfItsEffectsOrOfItsNumbers) {
    Instantiate(PrefabName("ResultPanel"));
    for (const PoolName pool : {pool::EffectPool, pool::StagePool}) {
        SCOPED_TRACE(pool.Text());
        StartWithout(pool, prefab::Boss07, [&](Boss& placed) {
            EXPECT_GE(TakeErrors(pool.Text()), 1);
            EXPECT_EQ(placed.maxHp, 0) << "its hit points are taken after";
        });
    }
}

TEST_F(BossTest, TheKeeperTheScrivenerAndTheDiverStopAsTheyStartWithoutThePoolOfTheirAttacksOrOfTheirNumbers) {
    for (const PrefabName prefab : {prefab::Boss04, prefab::Boss08, prefab::Boss01}) {
        // A fresh arena brings back the pools that the last boss went without.
        Load("Arena");
        Step();
        Instantiate(PrefabName("ResultPanel"));
        for (const PoolName pool : {pool::EffectPool, pool::StagePool}) {
            SCOPED_TRACE(Concat(prefab, " ", pool));
            StartWithout(pool, prefab, [&](Boss& placed) {
                EXPECT_EQ(TakeErrors(Concat("in Start: there is no pool '", pool, "'")), 1);
                EXPECT_EQ(placed.maxHp, 0) << "the hit points are taken after";
            });
        }
    }
}

// The Diver looks them up before it hides: a stage short of one shows it, stopped.
TEST_F(BossTest, TheSapperAndTheDiverStopAsTheyWakeWithoutEitherSoundControllerOrTheirStagesResultPanel) {
    Instantiate(PrefabName("ResultPanel"));
    for (const PrefabName kind : {prefab::Boss07, prefab::Boss01}) {
        for (const Tag missing : {tag::AudioControllerTag2, tag::AudioControllerTag, tag::ResultPanelTag}) {
            SCOPED_TRACE(Concat(kind, " ", missing));
            const Ref<GameObject> found = Require(missing);
            found->SetActive(false);
            const Ref<Boss> placed = MakeBoss(kind);
            EXPECT_EQ(TakeErrors(missing.Text()), 1);
            if (kind == prefab::Boss01) {
                EXPECT_TRUE(placed->FindChild(object::ModelChild)->Get<Renderer>()->IsEnabled());
            }
            placed->Object()->SetActive(false);
            placed->Object()->Destroy();
            found->SetActive(true);
            Step();
        }
    }
    const Ref<Boss> placed = MakeBoss(prefab::Boss01);
    EXPECT_EQ(TakeErrors(""), 0);
    EXPECT_FALSE(placed->Model()->Get<Renderer>()->IsEnabled());
}

TEST_F(BossTest, TheSapperSetsItsGlowToTheHerosSideAsItStarts) {
    Instantiate(PrefabName("ResultPanel"));
    boss = Make(Concat("extends: ", prefab::Boss07, "\n", prefab::Boss07, ": {bar: {main: Main, delayed: Delayed}}\n",
                       "children: {Bar: {extends: EnemyBar}}"))
               ->Get<Boss>();
    boss->SetPosition(hero->Position() + kLeft * 0.3f);
    const Ref<GameObject> glow = boss->FindChild(ObjectName("Furnace"));
    glow->SetLocalX(-0.05f);
    Step();
    EXPECT_FLOAT_EQ(glow->LocalPosition().x, -0.0931159f);
}

// Told to, it turns to the hero even in the middle of an attack, which holds its own turn back.
TEST_F(BossTest, TheSapperToldToFaceTheHeroTurnsEvenWhileBusy) {
    Fight(0.3f);
    hero->SetLayer(layer::kDead);  // so that it starts no attack of its own
    Step();
    const float facing = boss->Facing();
    bones->Play(clip::Boss07ClipSlam);
    bones->State(clip::Boss07ClipSlam).speed = 0;
    Step();
    hero->SetPosition(boss->Position() - kRight * (0.3f * facing));
    Step(2);
    ASSERT_EQ(boss->Facing(), facing) << "busy, it keeps its way";
    boss->Send(msg::FaceHeroAlways);
    EXPECT_EQ(boss->Facing(), -facing);
}

TEST_F(BossTest, OnlyBlowsCanBeCriticalAndOnlyTheRestMakeItFlinch) {
    Place(prefab::Boss04);
    stage->critChance = 2;
    const std::pair<Message, int> hits[] = {
        {msg::DamageMessage, 14}, {msg::DamageMessageB, 14},    {msg::DamageMessageC, 14},   {msg::DamageMessageD, 14},
        {msg::DamageMessageE, 7}, {msg::BurstDamageMessage, 7}, {msg::AreaDamageMessage, 7}, {msg::StunHitMessage, 7},
        {msg::TakeTickDamage, 7}, {msg::HitCountMessage, 0}};
    for (const auto& [message, loss] : hits) {
        SCOPED_TRACE(message.Text());
        const int before = boss->hp;
        bones->StopAll();
        boss->Send(message, 7);
        EXPECT_EQ(before - boss->hp, loss);
        EXPECT_EQ(bones->IsPlaying(clip::BossClipHurt), loss == 7);
    }
}

TEST_F(BossTest, OnlyBossesWhoseBlowsSparkThrowHitSparks) {
    for (const auto& [prefab, sparks] :
         {std::pair{prefab::Boss01, false}, {prefab::Boss03, false}, {prefab::Boss04, true}}) {
        SCOPED_TRACE(prefab.Text());
        Place(prefab, 0.5f);
        int thrown = 0;
        for (const float critChance : {0.f, 2.f}) {
            stage->critChance = critChance;
            for (int blow = 0; blow < 10; ++blow) {
                boss->Send(msg::DamageMessage, 1);
                thrown += LiveCount(prefab::HitSparkPrefab);
                Step(30);
            }
        }
        EXPECT_EQ(thrown > 0, sparks);
        boss->Object()->Destroy();
        Step();
    }
}

TEST_F(BossTest, TheToadsAndTheBandmastersShockSmokeRisesFromFartherBehindThemThanTheKeepers) {
    for (const auto& [prefab, depth] :
         {std::pair{prefab::Boss03, 0.2f}, {prefab::Boss09, 0.2f}, {prefab::Boss04, 0.1f}}) {
        SCOPED_TRACE(prefab.Text());
        Place(prefab, 0.5f);
        // The keeper's statuses run only while it fights.
        boss->Send(msg::BeginBattle);
        boss->Send(msg::RelayStrikeMessage, 1.f);
        std::vector<Vector3> places;
        SpawnTimes(prefab::StatusEffectPrefabB, 0.5f, &places);
        ASSERT_FALSE(places.empty());
        for (const Vector3& place : places) EXPECT_NEAR(place.z - boss->Position().z, depth, 1e-4f);
        boss->Object()->Destroy();
        Step();
    }
}

TEST_F(BossTest, OnlyBossesWhoseUncriticalBlowsSoundCryOutUnderABurst) {
    for (const auto& [prefab, sounds] :
         {std::pair{prefab::Boss01, false}, {prefab::Boss09, false}, {prefab::Boss04, true}}) {
        SCOPED_TRACE(prefab.Text());
        Place(prefab, 0.5f);
        AudioController::Stop(sound::EnemySoundHitC);
        boss->Send(msg::BurstDamageMessage, 1);
        EXPECT_EQ(AudioController::IsPlaying(sound::EnemySoundHitC), sounds);
        boss->Object()->Destroy();
        Step();
    }
}

TEST_F(BossTest, TheDiverNeverFlinches) {
    Place(prefab::Boss01);
    // Side blows, and blows that cannot be critical, cost it hit points and nothing else.
    boss->Send(msg::HitSideAMessage);
    for (const Message message : {msg::BurstDamageMessage, msg::DamageMessageE}) boss->Send(message, 7);
    EXPECT_EQ(boss->hp, boss->maxHp - 14);
    EXPECT_FALSE(bones->IsPlaying(clip::BossClipHurt));
}

TEST_F(BossTest, EveryBlowOnTheDiverCountsInTheComboAndOnlyTheOnesThatMayBeCriticalSound) {
    Place(prefab::Boss01);
    stage->critChance = 0;
    const std::pair<Message, bool> blows[] = {
        {msg::DamageMessage, true},     {msg::DamageMessageB, true},  {msg::DamageMessageC, true},
        {msg::DamageMessageD, true},    {msg::DamageMessageE, false}, {msg::BurstDamageMessage, false},
        {msg::ThrowGrabMessage, false}, {msg::StunHitMessage, false}, {msg::TakeTickDamage, false}};
    for (const auto& [blow, sounds] : blows) {
        SCOPED_TRACE(blow.Text());
        Wait(0.5f);
        AudioController::Stop(sound::EnemySoundHitA);
        const int combo = stage->combo.comboCount;
        boss->Send(blow, 1);
        EXPECT_EQ(stage->combo.comboCount, combo + 1);
        EXPECT_EQ(AudioController::IsPlaying(sound::EnemySoundHitA), sounds);
        // Its hit flares are rings, not rays.
        EXPECT_GT(LiveCount(prefab::HitEffectPrefabC), 0);
    }
}

TEST_F(BossTest, OnlyTheDiversKillingBlowGoesUnannouncedAndUnshaken) {
    UseScripts<DefeatLog>();
    const auto shakes = FindWithTag<Animation>(tag::ShakeRigTag);
    for (const auto& [prefab, announced] :
         {std::pair{prefab::Boss01, false}, {prefab::Boss03, true}, {prefab::Boss06, true}}) {
        SCOPED_TRACE(prefab.Text());
        Place(prefab, 0.5f);
        const Ref<DefeatLog> log = boss->Object()->Add<DefeatLog>();
        shakes->StopAll();
        boss->hp = 1;
        // Before the next step starts the defeat, with its own blasts.
        boss->Send(msg::DamageMessageE, 10);
        EXPECT_TRUE(boss->IsKnockedDown());
        EXPECT_EQ(log->count, announced ? 1 : 0);
        EXPECT_EQ(shakes->IsPlaying(clip::CameraShakeSmall), announced);
        boss->Object()->Destroy();
        Step();
    }
}

TEST_F(BossTest, ACriticalHitIsShownToTheModelSoTheBossDoesNotFlashButTheDiverShowsEveryHitToBoth) {
    UseScripts<ShownLog>();
    // Root and model, after a plain hit and then a critical one.
    const struct {
        PrefabName prefab;
        std::pair<int, int> plain, critical;
    } cases[] = {{prefab::Boss04, {1, 0}, {1, 1}}, {prefab::Boss08, {1, 0}, {1, 1}}, {prefab::Boss01, {1, 1}, {2, 2}}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.prefab.Text());
        Place(each.prefab);
        const Ref<ShownLog> root = boss->Object()->Add<ShownLog>(), model = boss->Model()->Add<ShownLog>();
        stage->critChance = 0;
        boss->Send(msg::DamageMessage, 1);
        EXPECT_EQ(std::pair(root->count, model->count), each.plain);
        stage->critChance = 2;
        boss->Send(msg::DamageMessage, 1);
        EXPECT_EQ(std::pair(root->count, model->count), each.critical);
    }
}

TEST_F(BossTest, TheDelayedBarWaitsForTheLastHit) {
    Place(prefab::Boss04);
    const auto delayed = boss->Object()->FindDescendant(ObjectName("Delayed"))->Get<UiProgressBar>();
    for (int hit = 0; hit < 2; ++hit) {
        boss->Send(msg::DamageMessage, boss->maxHp / 4);
        Wait(0.3f);
        EXPECT_EQ(delayed->GetValue(), 1);
    }
    Wait(2);
    EXPECT_NEAR(delayed->GetValue(), 0.5f, 0.01f);
}

TEST_F(BossTest, BurningNeverKillsAndTheScrivenerDoesNotBurn) {
    stage->tickLevel = 3;
    stage->tickDamage = 20;
    for (const auto& [prefab, left] : {std::pair{prefab::Boss04, 5}, {prefab::Boss08, 32}}) {
        Place(prefab, 2);
        boss->hp = 32;
        boss->Send(msg::BeginBattle);
        boss->Send(msg::SpecialHitMessage, 4.f);
        Wait(4);
        EXPECT_EQ(boss->hp, left);
    }
}

// With room for one flame at a time, the cask and the drover wait anew after each flame they could not light, so
// they burn unlit for a while in each round.
TEST_F(BossTest, ABurningCaskOrDroverThatCannotLightAFlameWaitsANewWhileBeforeTheNext) {
    Pool(pool::StagePool).CreatePrefabPool({.prefab = prefab::StatusEffectPrefabA, .limit = 1});
    for (const PrefabName prefab : {prefab::Boss02, prefab::Boss06}) {
        SCOPED_TRACE(prefab.Text());
        Place(prefab, 2);
        boss->hp = 9999;
        boss->Send(msg::BeginBattle);
        boss->Send(msg::SpecialHitMessage, 5.f);
        int unlit = 0;
        for (int step = 0; step < 4 * kStepsPerSecond; ++step) {
            Step();
            unlit += LiveCount(prefab::StatusEffectPrefabA) == 0;
        }
        EXPECT_GE(unlit, 36);
        Wait(6);
    }
}

TEST_F(BossTest, TheDefeatRunsOnceWhateverLandsAfterIt) {
    UseScripts<CueLog>();
    const Ref<CueLog> log = stage->Object()->Add<CueLog>();
    const std::tuple<PrefabName, int, bool, std::string> rows[] = {
        {prefab::Boss01, 33, false, "ABCDEFG!"},   {prefab::Boss04, 36, true, "ABCDEFGH!"},
        {prefab::Boss04, 36, false, "ABCDEFGH!"},  {prefab::Boss08, 40, false, "ABCDEGaFb."},
        {prefab::Boss06, 38, false, "ABCDEFGH"},   {prefab::Boss02, 34, false, "ABCDEFGd."},
        {prefab::Boss07, 39, false, "AsBDCFiEu."}, {prefab::Boss09, 41, false, "A7B18283."}};
    for (const auto& [prefab, award, assisted, cues] : rows) {
        Place(prefab);
        log->heard.clear();
        // A revive is no item: only an item forfeits the award.
        stage->itemUsed = assisted;
        stage->reviveUsed = true;
        boss->hp = 3;
        for (int hit = 0; hit < 5; ++hit) {
            boss->Send(msg::DamageMessage, 10);
            Wait(0.5f);
        }
        EXPECT_EQ(boss->hp, -7);
        EXPECT_EQ(hero->Layer(), layer::kDead);
        Wait(20);
        EXPECT_EQ(log->heard, cues);
        EXPECT_EQ(StageState::HasAward(award), !assisted);
    }
}

TEST_F(BossTest, TheirStagesResultIsMarkedAsABosssDefeat) {
    for (const auto& [prefab, mode] : {std::pair{prefab::Boss04, 3}, {prefab::Boss08, 3}, {prefab::Boss01, 3}}) {
        Place(prefab);
        const Ref<StageResultPanel> panel = FindWithTag<StageResultPanel>(tag::ResultPanelTag);
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->resultMode, 0);
        boss->hp = 3;
        boss->Send(msg::DamageMessage, 10);
        Wait(1);
        EXPECT_EQ(panel->resultMode, mode) << prefab.Text();
        panel->Object()->Destroy();
        boss->Object()->Destroy();
        Step();
    }
}

TEST_F(BossTest, TheDroverNeverFlinches) {
    Place(prefab::Boss06, 0.5f);
    // Side blows, and blows that cannot be critical, cost him hit points and nothing else.
    boss->Send(msg::HitSideAMessage);
    for (const Message message : {msg::BurstDamageMessage, msg::DamageMessageE}) boss->Send(message, 7);
    EXPECT_EQ(boss->hp, boss->maxHp - 14);
    EXPECT_FALSE(bones->IsPlaying(clip::BossClipHurt));
}

TEST_F(BossTest, TheDroverFallsOnTheBeatsOfHisCollapse) {
    UseScripts<CueLog>();
    const Ref<CueLog> log = stage->Object()->Add<CueLog>();
    Place(prefab::Boss06, 0.5f);
    boss->Send(msg::BeginBattle);
    boss->hp = 1;
    boss->Send(msg::DamageMessage, 10);
    std::map<char, float> heardAt;
    for (int step = 1; step <= 10 * kStepsPerSecond; ++step) {
        Step();
        for (const char cue : log->heard) heardAt.try_emplace(cue, static_cast<float>(step) / kStepsPerSecond);
    }
    // Seventeen shudders; then the collapse, three aftershocks and two seconds more.
    ExpectTimes({heardAt['F'] - heardAt['E'], heardAt['H'] - heardAt['F']}, {3.7f, 2.6f});
}

TEST_F(BossTest, TheDroversCollapseShakesWithoutTheBlastSoundThatOtherBossesMake) {
    for (const auto& [prefab, sounds] : {std::pair{prefab::Boss06, false}, {prefab::Boss04, true}}) {
        SCOPED_TRACE(prefab.Text());
        Place(prefab, 0.5f);
        boss->Send(msg::BeginBattle);
        boss->hp = 1;
        boss->Send(msg::DamageMessage, 10);
        bool heard = false;
        for (int step = 1; step <= 7 * kStepsPerSecond; ++step) {
            Step();
            heard = heard || AudioController::IsPlaying(sound::BlastSound);
        }
        EXPECT_EQ(heard, sounds);
        boss->Object()->Destroy();
        Step();
    }
}

// Seventeen shudders and the collapse with its three blasts, then the director's last two cues a second apart; the
// award comes a second and a half in.
TEST_F(BossTest, TheDiverFallsOnTheBeatsOfItsDefeat) {
    UseScripts<CueLog>();
    const Ref<CueLog> log = stage->Object()->Add<CueLog>();
    Place(prefab::Boss01, 0.5f);
    boss->Send(msg::AppearRoutine);
    Wait(2);
    boss->hp = 1;
    boss->Send(msg::DamageMessage, 10);
    std::map<char, float> heardAt;
    float awardAt = 0;
    for (int step = 1; step <= 7 * kStepsPerSecond; ++step) {
        Step();
        const float now = static_cast<float>(step) / kStepsPerSecond;
        for (const char cue : log->heard) heardAt.try_emplace(cue, now);
        if (awardAt == 0 && StageState::HasAward(33)) awardAt = now;
    }
    ExpectTimes({heardAt['F'] - heardAt['E'], heardAt['G'] - heardAt['F'], awardAt - heardAt['E']}, {4.3f, 1, 1.5f});
}

// Its fall sounds as every boss's does, then with its own cry and crash.
TEST_F(BossTest, TheDiverSoundsItsDefeatInTurn) {
    Place(prefab::Boss01, 0.5f);
    boss->Send(msg::AppearRoutine);
    Wait(2);
    boss->hp = 1;
    boss->Send(msg::DamageMessage, 10);
    Step(2);
    const SoundId inTurn[] = {sound::BossSoundDefeat, sound::Boss01SoundVoice, sound::Boss01SoundDefeat};
    std::vector<std::string_view> heard;
    for (const Voice& voice : Shared<Mixer>().Voices())
        if (std::ranges::count(inTurn, voice.sound->id) != 0) heard.push_back(voice.sound->id.Text());
    EXPECT_EQ(heard, (std::vector<std::string_view>{inTurn[0].Text(), inTurn[1].Text(), inTurn[2].Text()}));
}

TEST_F(BossTest, ABossBeatenDuringItsEntranceNeverFights) {
    for (const auto& [prefab, entrance] :
         {std::pair{prefab::Boss04, msg::AppearRoutine}, {prefab::Boss08, msg::BossReadyMessage}}) {
        Place(prefab);
        boss->Send(entrance);
        boss->Send(msg::DamageMessage, 99999);
        Wait(5);
        EXPECT_FALSE(boss->IsFighting());
        EXPECT_EQ(boss->Layer(), layer::kDead);
    }
}

TEST_F(BossTest, TheDiverBeatenDuringItsEntranceNeverFights) {
    Place(prefab::Boss01);
    boss->Send(msg::AppearRoutine);
    boss->Send(msg::DamageMessage, 99999);
    Wait(3);
    EXPECT_FALSE(boss->IsFighting());
    EXPECT_EQ(boss->Layer(), layer::kDead);
}

// Until it appears it keeps the way its prefab set it; then it turns to the hero.
TEST_F(BossTest, TheDiverTurnsToTheHeroOnlyOnceItHasAppeared) {
    for (const float side : {1.f, -1.f}) {
        SCOPED_TRACE(side);
        Place(prefab::Boss01, 0.5f * side);
        EXPECT_GT(boss->Facing(), 0) << "as its prefab has it";
        boss->Send(msg::AppearRoutine);
        Step();
        EXPECT_EQ(boss->Facing(), -side);
        boss->Object()->Destroy();
        Step();
    }
    // Edge-on, it turns neither way.
    Place(prefab::Boss01, -0.5f);
    boss->Model()->SetScaleX(0);
    boss->Send(msg::AppearRoutine);
    Step(3);
    EXPECT_EQ(boss->Model()->LocalScale().x, 0);
}

// Backing off from a hero too close, with him then level with it, it goes on the way its lunge slid it.
TEST_F(BossTest, TheDiverLevelWithTheHeroAfterItsLungeGoesOnTheWayItSlid) {
    Place(prefab::Boss01, 0.15f);
    boss->Send(msg::AppearRoutine);
    const auto holdHeroLevel = [&] { hero->SetPosition(hero->Position().WithX(boss->Position().x - 0.05f)); };
    Step();
    ASSERT_LT(boss->Facing(), 0);
    float x = boss->Position().x;
    for (int step = 0; step < 10; ++step) {
        holdHeroLevel();
        Step();
    }
    ASSERT_GT(boss->Position().x, x) << "it backs off";
    boss->Send(msg::Boss01LungeRoutine);
    ASSERT_TRUE(WaitUntil(
        [&] {
            holdHeroLevel();
            return !bones->IsPlaying(clip::Boss01ClipLunge);
        },
        2));
    x = boss->Position().x;
    for (int step = 0; step < 10; ++step) {
        holdHeroLevel();
        Step();
    }
    // The slide's last step may have been none at all: then it stands.
    EXPECT_LE(boss->Position().x, x);
    EXPECT_LT(boss->Facing(), 0) << "nor does it turn";
}

TEST_F(BossTest, TheDiverAndTheScrivenerHideTillTheyAppearWhileTheDroverWaitsInSightAndHerHaloGlowsFromTheStart) {
    Instantiate(PrefabName("ResultPanel"));
    const struct {
        PrefabName prefab;
        Message entrance;
        bool inSight;
        ObjectName glow;  ///< A child that shows from the start, if any.
    } cases[] = {{prefab::Boss01, msg::AppearRoutine, false, {}},
                 {prefab::Boss06, msg::AppearRoutine, true, {}},
                 {prefab::Boss08, msg::BossReadyMessage, false, ObjectName("Halo")}};
    for (const auto& [prefab, entrance, inSight, glow] : cases) {
        SCOPED_TRACE(prefab.Text());
        const Ref<Boss> placed = MakeBoss(prefab);
        Wait(1);
        EXPECT_EQ(placed->Model()->Get<Renderer>()->IsEnabled(), inSight);
        if (glow) {
            EXPECT_TRUE(placed->Object()->FindChild(glow)->Get<Renderer>()->IsEnabled()) << "before";
        }
        EXPECT_FALSE(placed->IsFighting());
        placed->Send(entrance);
        Wait(0.2f);
        EXPECT_TRUE(placed->Model()->Get<Renderer>()->IsEnabled());
        if (glow) {
            EXPECT_TRUE(placed->Object()->FindChild(glow)->Get<Renderer>()->IsEnabled()) << "after";
        }
        placed->Object()->Destroy();
        Step();
    }
}

TEST_F(BossTest, TheDiverKeepsItsDistanceAndItsLungeStopsWithTime) {
    Place(prefab::Boss01, 0.6f);
    boss->Send(msg::AppearRoutine);
    Wait(2.5f);
    const float gap = Abs(boss->Position().x - hero->Position().x);
    EXPECT_GE(gap, 0.24f);
    EXPECT_LE(gap, 0.36f);
    boss->Send(msg::Boss01LungeRoutine);
    Wait(0.75f);
    const float x = boss->Position().x;
    Time::SetScale(0);
    Step(20);
    EXPECT_EQ(boss->Position().x, x);
    Time::SetScale(1);
    Step(5);
    EXPECT_LT(Abs(boss->Position().x - hero->Position().x), Abs(x - hero->Position().x));
}

TEST_F(BossTest, TheDiverDrawsItsValvesNextWaitEachTimeItRunsOutAndPuffsOnceAsItsSceneAsks) {
    Place(prefab::Boss01, 0.3f, ", puffPoint: WavePoint, puffPending: true");
    Pool(pool::StagePool).DespawnAll();
    boss->Send(msg::AppearRoutine);
    ASSERT_TRUE(WaitUntil([&] { return boss->IsFighting(); }, 5));
    // Every 0.1 to 0.15 s one step draws once more than the others.
    std::map<int, int> stepsWith;
    int puffs = 0;
    for (int step = 0; step < kStepsPerSecond; ++step) {
        const std::uint64_t before = State().random.State();
        Step();
        ++stepsWith[DrawsSince(before)];
        puffs = Max(puffs, LiveCount(prefab::StatusEffectPrefabB));
    }
    // The first also draws the puff's size and side.
    const int usual = stepsWith.begin()->first;
    ASSERT_EQ(stepsWith.size(), 3u) << testing::PrintToString(stepsWith);
    EXPECT_EQ(stepsWith[usual + 3], 1);
    EXPECT_GE(stepsWith[usual + 1] + 1, 6);
    EXPECT_LE(stepsWith[usual + 1] + 1, 10);
    EXPECT_EQ(puffs, 1);
}

TEST_F(BossTest, TheDiversStampSendsThreeMinesTowardsTheHero) {
    Place(prefab::Boss01, 0.5f);
    boss->Send(msg::AppearRoutine);
    Wait(1);
    // Each mine hops off at a depth of its own: from here on the dice are always the same ones.
    State().random = RandomGenerator(1);
    boss->Send(msg::Boss01WaveRoutine);
    Wait(0.8f);
    EXPECT_EQ(LiveCount(prefab::Boss01PrefabWavePiece), 3);
    health->FullHeal();
    EXPECT_TRUE(WaitUntil([&] { return health->health < health->maxHealth; }, 3));
}

TEST_F(BossTest, TheKeepersAttacksKeepTheirTimes) {
    Place(prefab::Boss04, 1.9f);
    boss->Send(msg::Boss04VolleyRoutine);
    int seen = 0, live = 0;
    const auto shots = [&] {
        seen += Max(0, LiveCount(prefab::Boss04PrefabShot) - live);
        live = LiveCount(prefab::Boss04PrefabShot);
        return seen;
    };
    ExpectTimes(TimesOf(shots, 10), {1.7f, 2.43f, 3.03f, 3.63f, 4.23f, 4.83f, 5.43f, 6.03f});
    boss->Send(msg::Boss04FrenzyRoutine);
    ExpectTimes(TimesOf([&] { return bones->IsPlaying(clip::Boss04ClipSlam); }, 21),
                {2.3f, 5.54f, 8.78f, 12.02f, 15.26f});
}

TEST_F(BossTest, TheKeeperUsesEveryAttackButNoneOnAHeroOutOfReach) {
    Place(prefab::Boss04, 0.6f);
    boss->Send(msg::BeginBattle);
    hero->SetLayer(layer::kLinkedHero);
    EXPECT_TRUE(WaitUntil([] { return AudioController::IsPlaying(sound::Boss04SoundStep); }, 2));
    EXPECT_FALSE(HeroGetsHurt(8));
    EXPECT_NEAR(boss->Position().x - hero->Position().x, 0.275f, 0.01f);
    hero->SetLayer(layer::kHero);
    for (const ClipName attack :
         {clip::Boss04ClipSweep, clip::Boss04ClipStomp, clip::Boss04ClipShot, clip::Boss04ClipSlam}) {
        SCOPED_TRACE(attack.Text());
        const auto lands = [&] {
            const bool hurt = health->health < health->maxHealth;
            health->health = health->maxHealth;
            return hurt && bones->IsPlaying(attack);
        };
        EXPECT_TRUE(WaitUntil(lands, 120));
    }
}

// His walk clips hold the marker at exactly 2 while a foot is planted; a scale only near 2 is no step.
TEST_F(BossTest, TheKeepersFootstepFallsOnAMarkerOfExactlyTwoAfterOneOfZero) {
    Place(prefab::Boss04, 1.9f);
    boss->Send(msg::BeginBattle);
    ASSERT_TRUE(WaitUntil([&] { return bones->IsPlaying(clip::BossClipWalk); }, 2));
    const Ref<GameObject> marker = boss->Model()->FindChild(ObjectName("StepMarkerChild"));
    const Ref<Animation> dust = boss->Object()->FindChild(ObjectName("StepDust"))->Get<Animation>();
    // The boss reads the marker in his update, before his clips pose it again.
    const auto holdMarker = [&](float scale, int steps) {
        for (int i = 0; i < steps; ++i) {
            marker->SetScaleX(scale);
            Step();
        }
    };
    const struct {
        float planted;
        bool steps;
    } cases[] = {{2, true}, {std::nextafter(2.f, 0.f), false}};
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.planted);
        holdMarker(1, kStepsPerSecond);
        ASSERT_FALSE(dust->IsPlaying(clip::Boss04ClipStep));
        holdMarker(0, 1);
        holdMarker(expected.planted, 2);
        EXPECT_EQ(dust->IsPlaying(clip::Boss04ClipStep), expected.steps);
    }
}

TEST_F(BossTest, TheDefeatStopsOnlyItsOwnWindingSound) {
    Place(prefab::Boss04, 1.9f);
    boss->Send(msg::Boss04VolleyRoutine);
    Wait(10);
    const AudioObject other = AudioController::Play(sound::Boss04SoundRecover);
    boss->Send(msg::DamageMessage, 99999);
    Wait(1);
    EXPECT_TRUE(other.IsPlaying());
}

TEST_F(BossTest, TheScrivenerStrikesSinksAndRisesElsewhere) {
    Place(prefab::Boss08);
    boss->Send(msg::BossReadyMessage);
    ASSERT_TRUE(WaitUntil(
        [&] { return bones->IsPlaying(clip::Boss08ClipAttackA) || bones->IsPlaying(clip::Boss08ClipAttackB); }, 5.7f));
    ExpectTimes(TimesOf([&] { return boss->Layer() == layer::kDead; }, 3.7f), {1.92f});
    EXPECT_GT(stage->hitsTaken, 0);
    EXPECT_EQ(boss->Layer(), layer::kDead);
    Wait(0.2f);
    EXPECT_EQ(boss->Layer(), layer::kTarget);
    EXPECT_GE(boss->Position().x, 1.68f);
    EXPECT_EQ(boss->Facing(), -1);

    // Her strikes outlive her.
    ASSERT_TRUE(WaitUntil([] { return LiveCount(prefab::Boss08PrefabWarp) > 0; }, 2));
    boss->Send(msg::DamageMessage, 99999);
    Wait(2.2f);
    EXPECT_GT(LiveCount(prefab::Boss08PrefabStrike), 0);
    Wait(4);
    EXPECT_EQ(LiveCount(prefab::Boss08PrefabStrike), 0);
    EXPECT_FALSE(AudioController::IsPlaying(sound::Boss08SoundPresence));
}

TEST_F(BossTest, TheScrivenerTooBusyToCastStillDrawsWhichCastItWouldHaveBeen) {
    HoldSideChecks();
    Place(prefab::Boss08);
    boss->Send(msg::BossReadyMessage);
    Wait(3.7f);
    // Held in her reappearing clip, she can start no cast; each time her wait runs out she still draws the cast she
    // would have cast and her next wait: two draws over what every other step draws.
    std::map<int, int> stepsWith;
    for (int step = 0; step < 4 * kStepsPerSecond; ++step) {
        if (!bones->IsPlaying(clip::Boss08ClipReappear)) bones->Play(clip::Boss08ClipReappear);
        const RandomGenerator before = State().random;
        Step();
        int draws = 0;
        for (RandomGenerator counted = before; counted.State() != State().random.State() && draws < 20; ++draws)
            counted.Next();
        ++stepsWith[draws];
    }
    const int usual = std::ranges::max_element(stepsWith, {}, [](const auto& each) { return each.second; })->first;
    ASSERT_EQ(stepsWith.size(), 2u) << testing::PrintToString(stepsWith);
    EXPECT_EQ(stepsWith.rbegin()->first, usual + 2);
}

TEST_F(BossTest, TheScrivenersCastSoundsTheFirstOnAFractionBelowAHalf) {
    Place(prefab::Boss08);
    boss->Send(msg::BossReadyMessage);
    const auto attacking = [&] {
        return bones->IsPlaying(clip::Boss08ClipAttackA) || bones->IsPlaying(clip::Boss08ClipAttackB);
    };
    const auto casting = [] {
        return AudioController::IsPlaying(sound::Boss08SoundCastA) ||
               AudioController::IsPlaying(sound::Boss08SoundCastB);
    };
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first);
        ASSERT_TRUE(WaitUntil(attacking, 6));
        // What every step draws comes before her cast's draw, in the step in which she casts.
        const RandomGenerator before = State().random;
        Step();
        int usual = 0;
        for (RandomGenerator counted = before; counted.State() != State().random.State() && usual < 20; ++usual)
            counted.Next();
        // A seed on which a fraction and a coin flip tell the two sounds apart the other way round.
        std::uint64_t seed = 1;
        for (;; ++seed) {
            RandomGenerator fraction(seed);
            for (int i = 0; i < usual; ++i) fraction.Next();
            RandomGenerator coin = fraction;
            if ((fraction.Value() < 0.5f) == first && (coin.Range(0, 2) == 0) != first) break;
        }
        for (int step = 0; step < kStepsPerSecond && !casting(); ++step) {
            State().random = RandomGenerator(seed);
            Step();
        }
        EXPECT_EQ(AudioController::IsPlaying(sound::Boss08SoundCastA), first);
        EXPECT_EQ(AudioController::IsPlaying(sound::Boss08SoundCastB), !first);
        ASSERT_TRUE(WaitUntil([&] { return !attacking(); }, 4));
        AudioController::Stop(sound::Boss08SoundCastA);
        AudioController::Stop(sound::Boss08SoundCastB);
    }
}

TEST_F(BossTest, TheScrivenersHumGoesOnWhenSheIsCalledInAgain) {
    Place(prefab::Boss08);
    const auto hums = [] {
        std::vector<const Voice*> found;
        for (const Voice& voice : Shared<Mixer>().Voices())
            if (!voice.over && !voice.IsStopping() && voice.sound->id == sound::Boss08SoundPresence)
                found.push_back(&voice);
        return found;
    };
    boss->Send(msg::BossReadyMessage);
    Wait(1);
    boss->Send(msg::BossReadyMessage);
    Step();
    ASSERT_EQ(hums().size(), 1u);
    EXPECT_GT(hums().front()->position, 0.9) << "the hum that began with her first call";
}

// The drover lets a leap finish where he fell, and it puts him back among the targets as it ends.
TEST_F(BossTest, KilledMidLeapOrChargeItFallsWhereItStands) {
    const struct {
        const char* during;
        PrefabName boss;
        Message attack;
        float after;
        bool rejoins = false;
    } cases[] = {{"the drover's leap wind-up", prefab::Boss06, msg::Boss06LeapRoutine, 0.3f, true},
                 {"the drover's leap", prefab::Boss06, msg::Boss06LeapRoutine, 1, true},
                 {"the drover's charge wind-up", prefab::Boss06, msg::Boss06ChargeRoutine, 1},
                 {"the drover's charge", prefab::Boss06, msg::Boss06ChargeRoutine, 3}};
    const Ref<HeroController> controller = hero->Get<HeroController>();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.during);
        Place(each.boss, 0.5f);
        boss->Send(msg::BeginBattle);
        boss->Send(each.attack);
        Wait(each.after);
        boss->Send(msg::DamageMessage, 99999);
        Step(2);
        const float x = boss->Position().x;
        const int hits = stage->hitsTaken;
        bool rejoined = false;
        for (int step = 0; step < 8 * kStepsPerSecond; ++step) {
            Step();
            rejoined |= boss->Layer() != layer::kDead;
        }
        EXPECT_EQ(rejoined, each.rejoins);
        EXPECT_NEAR(boss->Position().x, x, 0.01f);
        EXPECT_TRUE(controller->toggleFlag);
        EXPECT_EQ(stage->hitsTaken, hits);
        boss->Object()->Destroy();
        Step();
    }
}

TEST_F(BossTest, KilledMidSlamTheCaskStillLandsAndKilledMidRollItsTurnsRunOn) {
    const Ref<HeroController> controller = hero->Get<HeroController>();
    const float left = Require(object::LeftWallMarker)->Position().x;
    const float right = Require(object::RightWallMarker)->Position().x;
    const auto kill = [&](Message attack, float after) {
        Place(prefab::Boss02, 0.5f);
        boss->Send(msg::BeginBattle);
        boss->Send(attack);
        Wait(after);
        boss->Send(msg::DamageMessage, 99999);
        Step(2);
    };

    // In flight, it comes down where it stands, cracks the floor there and gives the hero his body back.
    kill(msg::Boss02SlamRoutine, 1);
    const float x = boss->Position().x;
    EXPECT_FALSE(controller->toggleFlag);
    EXPECT_EQ(LiveCount(prefab::LandingImpact), 0);
    ASSERT_TRUE(WaitUntil([&] { return LiveCount(prefab::LandingImpact) > 0; }, 1.5f));
    ASSERT_TRUE(WaitUntil([&] { return boss->Layer() == layer::kTarget; }, 1));
    EXPECT_NEAR(boss->Position().x, x, 0.01f);
    EXPECT_TRUE(controller->toggleFlag);
    // Its removal takes it out of the fight again.
    Wait(5);
    EXPECT_EQ(boss->Layer(), layer::kDead);
    boss->Object()->Destroy();
    Step();

    // Before its first turn, it stops where it rolled; after it, the turns still carry it past a wall.
    for (const float after : {3.f, 5.f}) {
        SCOPED_TRACE(after);
        kill(msg::Boss02RollRoutine, after);
        const float stopped = boss->Position().x;
        bool rejoined = false, turned = false;
        for (int step = 0; step < 3 * kStepsPerSecond; ++step) {
            Step();
            rejoined |= boss->Layer() != layer::kDead;
            const float now = boss->Position().x;
            turned |= Abs(now - (left - 0.2f)) < 0.01f || Abs(now - (right + 0.2f)) < 0.01f;
            if (!turned) {
                EXPECT_NEAR(now, stopped, 0.01f);
            }
        }
        EXPECT_FALSE(rejoined);
        EXPECT_EQ(turned, after > 4);
        EXPECT_FALSE(controller->toggleFlag);
        boss->Object()->Destroy();
        controller->toggleFlag = true;
        Step();
    }
}

TEST_F(BossTest, AChargeEndsOnItsFifthEntry) {
    const Ref<HeroController> controller = hero->Get<HeroController>();
    for (const auto& [kind, charge] :
         {std::pair{prefab::Boss06, msg::Boss06ChargeRoutine}, {prefab::Boss02, msg::Boss02RollRoutine}}) {
        SCOPED_TRACE(kind.Text());
        // As narrow as the stages they fight in, so that each pass carries them out of it.
        Require(object::LeftWallMarker)->SetX(hero->Position().x - 0.5f);
        Require(object::RightWallMarker)->SetX(hero->Position().x + 1.3f);
        Place(kind, 0.5f);
        boss->hp = 99999;
        boss->Send(msg::BeginBattle);
        boss->Send(charge);
        EXPECT_TRUE(WaitUntil([&] { return !controller->toggleFlag; }, 2));
        EXPECT_EQ(boss->Layer(), layer::kDead);
        // A first run and four passes of 2.3 seconds, then a third of the arena.
        EXPECT_FALSE(WaitUntil([&] { return controller->toggleFlag; }, 2.3f * 4.5f));
        EXPECT_TRUE(WaitUntil([&] { return controller->toggleFlag; }, 2.3f));
        EXPECT_EQ(boss->Layer(), layer::kTarget);
        boss->Object()->Destroy();
        Step();
    }
}

/// Writes down which way the trail of a charge runs: 'r' for right, 'l' for left.
class TrailLog final : public Script {
public:
    static void Describe(ScriptType<TrailLog>& type) {
        type.On(msg::RushFacingRightMessage, [](TrailLog& self) { self.heard += 'r'; });
        type.On(msg::RushFacingLeftMessage, [](TrailLog& self) { self.heard += 'l'; });
    }

    std::string heard;
};

// Edge-on (a zero x scale) the drover faces neither way: no wall turns him, he runs on the way he went with the trail
// of a right-facing run, and his landing cracks the floor as when he faces right.
TEST_F(BossTest, TheDroverEdgeOnTurnsAtNoWallAndChargesOnTheWayHeWent) {
    UseScripts<TrailLog>();
    Place(prefab::Boss06, -0.5f);
    boss->hp = 99999;
    const Ref<TrailLog> trail = boss->Object()->Add<TrailLog>();
    boss->Send(msg::BeginBattle);
    boss->Send(msg::Boss06ChargeRoutine);
    ASSERT_TRUE(WaitUntil([&] { return boss->Layer() == layer::kDead; }, 2));
    Step(3);
    boss->Model()->SetScaleX(0);
    trail->heard.clear();
    // Past the end of the first pass, where a facing boss is put beyond a wall.
    for (int step = 0; step < 3 * kStepsPerSecond; ++step) {
        const float x = boss->Position().x;
        Step();
        ASSERT_NEAR(boss->Position().x - x, 1.f / kStepsPerSecond, 0.002f) << "step " << step;
    }
    EXPECT_EQ(boss->Model()->LocalScale().x, 0);
    ASSERT_FALSE(trail->heard.empty());
    EXPECT_EQ(trail->heard.find('l'), std::string::npos);
    boss->Object()->Destroy();
    Step();

    // Level with the hero, his leap leaves him edge-on.
    Place(prefab::Boss06, 0);
    boss->Model()->SetScaleX(0);
    std::vector<Vector3> cracks;
    boss->Send(msg::Boss06LeapRoutine);
    SpawnTimes(prefab::LandingImpact, 2.3f, &cracks);
    ASSERT_EQ(cracks.size(), 2u);
    for (const Vector3& crack : cracks) EXPECT_NEAR(crack.x - boss->Position().x, -0.026f, 1e-4f);
}

TEST_F(BossTest, TheDroverKicksUpDustAsHeLeapsAndLands) {
    Place(prefab::Boss06, 0.5f);
    boss->hp = 99999;
    const Ref<ParticleSystem> dust = boss->Object()->FindChild(ObjectName("Dust"))->Get<ParticleSystem>();
    boss->Send(msg::BeginBattle);
    boss->Send(msg::Boss06LeapRoutine);
    // Off the ground at 0.75 s into the leap, down again at 1.9 s.
    EXPECT_TRUE(WaitUntil([&] { return dust->IsPlaying(); }, 1));
    EXPECT_TRUE(WaitUntil([&] { return !dust->IsPlaying(); }, 1));
    EXPECT_TRUE(WaitUntil([&] { return dust->IsPlaying(); }, 1.5f));
    EXPECT_GE(dust->startSize, 0.04f);
    EXPECT_LE(dust->startSize, 0.05f);
}

TEST_F(BossTest, TheDroversStageCanPlayHisEntranceAndLiftHisShadow) {
    Place(prefab::Boss06, 0.5f);
    boss->Send(msg::EntranceMessage);
    const Ref<Renderer> shadow = boss->Object()->FindChild(ObjectName("Shadow"))->Get<Renderer>();
    ASSERT_TRUE(shadow->IsEnabled());
    boss->Send(msg::PartsActionA);
    EXPECT_FALSE(shadow->IsEnabled());
    boss->Send(msg::PlayEntranceClipA);
    Step();
    EXPECT_TRUE(bones->IsPlaying(clip::Boss06ClipEntranceA));
    boss->Send(msg::PlayEntranceClipB);
    Step();
    EXPECT_TRUE(bones->IsPlaying(clip::Boss06ClipEntranceB));
    EXPECT_FALSE(bones->IsPlaying(clip::Boss06ClipEntranceA));
    boss->Send(msg::PartsActionB);
    EXPECT_TRUE(shadow->IsEnabled());
    boss->Send(msg::PlayBossIdleClip);
    Step();
    EXPECT_TRUE(bones->IsPlaying(clip::BossClipIdle));
    // None of it starts the fight; his entrance does, when it ends.
    EXPECT_FALSE(boss->IsFighting());
    EXPECT_TRUE(WaitUntil([&] { return boss->IsFighting(); }, 4.6f));
}

// With room for one snare at a time he throws the one he can and goes on with his barrage.
TEST_F(BossTest, TheDroverThrowsOnWhenTheEffectPoolHasNoSnareToSpare) {
    Pool(pool::EffectPool).CreatePrefabPool({.prefab = prefab::Boss06PrefabMarker, .limit = 1});
    Place(prefab::Boss06, 0.5f);
    boss->Send(msg::Boss06MarkerRoutine);
    Wait(3);
    EXPECT_TRUE(bones->IsPlaying(clip::BossClipIdle)) << "the barrage ran to its end";
}

// A stage without its depth marks is set up wrong: his barrage stops at its first snare, with the error.
TEST_F(BossTest, WithoutTheDepthMarksTheDroversBarrageStopsAtItsFirstSnare) {
    depthsMarked = true;
    Place(prefab::Boss06, 0.5f);
    boss->Send(msg::Boss06MarkerRoutine);
    Wait(3);
    EXPECT_EQ(TakeErrors("empty reference"), 1);
    EXPECT_EQ(LiveCount(prefab::Boss06PrefabMarker), 0);
    EXPECT_FALSE(bones->IsPlaying(clip::BossClipIdle)) << "the barrage never came to its end";
}

// His leap lands and puts him back among the living after he fell; his collapse takes him off that layer again.
TEST_F(BossTest, TheDroverFelledMidLeapLiesHiddenOffTheLivingLayerAfterHisCollapse) {
    Place(prefab::Boss06, 0.5f);
    boss->Send(msg::BeginBattle);
    boss->Send(msg::Boss06LeapRoutine);
    Wait(1);
    boss->hp = 0;
    ASSERT_TRUE(WaitUntil([&] { return boss->Layer() == layer::kTarget; }, 2)) << "the leap settles";
    Wait(3);
    EXPECT_FALSE(boss->Model()->Get<Renderer>()->IsEnabled()) << "collapsed";
    EXPECT_EQ(boss->Layer(), layer::kDead);
}

// He stands where he is until a leap or a charge has moved him; from then on he walks up to the hero.
TEST_F(BossTest, TheDroverStandsUntilHisFirstLeapAndThenWalksUp) {
    Place(prefab::Boss06, 1.2f);
    boss->hp = 99999;
    boss->Send(msg::BeginBattle);
    const float start = boss->Position().x;
    Wait(1);
    EXPECT_NEAR(boss->Position().x, start, 0.01f);
    EXPECT_FALSE(bones->IsPlaying(clip::BossClipWalk));
    boss->Send(msg::Boss06LeapRoutine);
    EXPECT_TRUE(WaitUntil([&] { return bones->IsPlaying(clip::BossClipWalk); }, 4));
}

TEST_F(BossTest, TheCaskHidesUntilWokenAndThenStaysAwake) {
    Place(prefab::Boss02);
    EXPECT_TRUE(woken);
    Wait(1);
    EXPECT_TRUE(boss->Object()->IsActive());
    EXPECT_TRUE(boss->Model()->Get<Renderer>()->IsEnabled());
}

TEST_F(BossTest, TheCaskWalksUpOnAudibleSteps) {
    Place(prefab::Boss02, 1.2f);
    boss->hp = 99999;
    boss->Send(msg::BeginBattle);
    const float start = boss->Position().x;
    EXPECT_TRUE(WaitUntil([] { return AudioController::IsPlaying(sound::Boss02SoundStep); }, 2));
    Wait(1);
    EXPECT_LT(boss->Position().x, start - 0.1f);
}

TEST_F(BossTest, TheRollingCaskOnlyRingsUnderBlowsOnItsBack) {
    Place(prefab::Boss02, 0.5f);
    boss->hp = 99999;
    boss->Send(msg::BeginBattle);
    boss->Send(msg::Boss02RollRoutine);
    Wait(2.5f);
    boss->Send(msg::DamageMessageB, 10);
    EXPECT_EQ(boss->hp, 99999);
    boss->Send(msg::DamageMessage, 10);
    EXPECT_EQ(boss->hp, 99989);
}

TEST_F(BossTest, ACaskRollingEdgeOnRollsOnItsWayAndMakesNoTurn) {
    Place(prefab::Boss02, 0.5f);
    boss->hp = 99999;
    boss->Send(msg::BeginBattle);
    boss->Send(msg::Boss02RollRoutine);
    Wait(2.5f);
    // Rolling right, away from the side that an edge-on figure counts as its facing.
    const Ref<GameObject> model = boss->Model();
    model->SetScaleX(Abs(model->LocalScale().x));
    Step();
    model->SetScaleX(0);
    const float x = boss->Position().x;
    Wait(1);
    EXPECT_NEAR(boss->Position().x - x, 1, 0.05f);  // a unit a second
    Wait(1);                                        // past its first turn
    EXPECT_EQ(model->LocalScale().x, 0);
}

TEST_F(BossTest, ACaskLandingEdgeOnCracksTheFloorToItsLeft) {
    Place(prefab::Boss02, 0.8f);
    boss->hp = 99999;
    hero->SetLayer(layer::kDead);
    boss->Send(msg::Boss02SlamRoutine);
    Wait(0.7f);  // past its take-off, which turns it to the hero
    boss->Model()->SetScaleX(0);
    ASSERT_TRUE(WaitUntil([] { return LiveCount(prefab::LandingImpact) > 0; }, 2));
    const float x = boss->Position().x;
    int cracks = 0;
    for (const GameObject* each : AllObjects()) {
        if (each->IsActive() && each->GetName().Text().starts_with(prefab::LandingImpact.Text())) {
            EXPECT_NEAR(each->Position().x, x - 0.026f, 1e-4f);
            ++cracks;
        }
    }
    EXPECT_EQ(cracks, 1);
}

TEST_F(BossTest, ALeapCutsShortOnlyATintOfAStatus) {
    // Unburnt, the cask's last blow still flashes on it as it takes off.
    Place(prefab::Boss02, 0.8f);
    boss->hp = 99999;
    boss->Send(msg::Boss02SlamRoutine);
    Wait(0.64f);
    boss->Send(msg::DamageMessageD, 1);
    Wait(0.06f);
    const Color shown = boss->Model()->Get<Renderer>()->color;
    EXPECT_NE(shown.g, kGrey.g);

    // Burning, it puts the fire out as it leaps.
    Wait(3);
    boss->Send(msg::SpecialHitMessage, 9.f);
    boss->Send(msg::Boss02SlamRoutine);
    Wait(1.5f);
    EXPECT_EQ(boss->Model()->Get<Renderer>()->color.g, kGrey.g);
    EXPECT_EQ(LiveCount(prefab::StatusEffectPrefabA), 0);
}

TEST_F(BossTest, TheCaskTheSapperAndTheBandmasterWalkingEdgeOnNeitherTurnNorChangeTheWayOfTheirWalk) {
    for (const PrefabName kind : {prefab::Boss02, prefab::Boss07, prefab::Boss09}) {
        SCOPED_TRACE(kind.Text());
        Place(kind, 1.2f);
        boss->hp = 99999;
        if (kind == prefab::Boss09) boss->Send(msg::AppearRoutine);
        boss->Send(kind == prefab::Boss07 ? msg::BossReadyMessage : msg::BeginBattle);
        Wait(0.2f);
        const Ref<GameObject> model = boss->Model();
        model->SetScaleX(0);
        bones->State(clip::BossClipWalk).speed = 0.5f;
        Wait(0.2f);
        EXPECT_EQ(model->LocalScale().x, 0);
        EXPECT_EQ(bones->State(clip::BossClipWalk).speed, 0.5f);
        // The Sapper may stand to shell him from there.
        if (kind != prefab::Boss07) {
            EXPECT_LT(boss->Position().x, hero->Position().x + 1.2f) << "it still walks up";
        }
        boss->Object()->Destroy();
        Step();
    }
}

TEST_F(BossTest, TheBandmasterTheSapperAndTheCaskPlacedEdgeOnStayEdgeOnAsTheyStart) {
    Instantiate(PrefabName("ResultPanel"));
    MarkDepths(prefab::Boss02);
    for (const PrefabName kind : {prefab::Boss02, prefab::Boss09, prefab::Boss07}) {
        SCOPED_TRACE(kind.Text());
        const Ref<Boss> placed = Make(Concat("extends: ", kind, "\n", kind, ": {bar: {main: Main, delayed: Delayed}}\n",
                                             "children: {Bar: {extends: EnemyBar}, ModelChild: {scale: [0, 1, 1]}}"))
                                     ->Get<Boss>();
        placed->SetPosition((hero->Position() + kRight * 0.5f).WithY(placed->Position().y));
        Wait(1);
        EXPECT_EQ(placed->Model()->LocalScale().x, 0);
        placed->Object()->Destroy();
        Step();
    }
}

// Standing by the hero, it leaps on to him; level with him as it gets up, it walks on the way it flew.
TEST_F(BossTest, ACaskLevelWithTheHeroAfterItsLeapWalksOnTheWayItFlew) {
    Place(prefab::Boss02, 0.2f);
    boss->hp = 99999;
    hero->SetLayer(layer::kDead);  // untouched by its landing, he stays where it comes down
    boss->Send(msg::BeginBattle);
    Step();
    boss->Send(msg::Boss02SlamRoutine);
    Step();
    // Its timer starts the leap after its gait is chosen, which then does not fade the leap out.
    bones->Play(clip::Boss02ClipSlam);
    ASSERT_TRUE(WaitUntil([&] { return !bones->IsPlaying(clip::Boss02ClipSlam); }, 3));
    const float landed = boss->Position().x;
    for (int step = 0; step < kStepsPerSecond / 4; ++step) {
        hero->SetPosition(hero->Position().WithX(boss->Position().x));
        Step();
    }
    EXPECT_TRUE(bones->IsPlaying(clip::BossClipWalk));
    EXPECT_LT(boss->Position().x, landed - 0.02f);
}

TEST_F(BossTest, TheCasksPunchSendsAWaveAlongTheFloorThatDiesOut) {
    // Beyond the reach of the fist itself.
    Place(prefab::Boss02, 0.8f);
    boss->hp = 99999;
    boss->Send(msg::BeginBattle);
    boss->Send(msg::Boss02PunchRoutine);
    EXPECT_FALSE(HeroGetsHurt(1.1f));
    EXPECT_TRUE(HeroGetsHurt(1));
    EXPECT_GT(LiveCount(prefab::Boss02PrefabShockwave), 0);
    Wait(1);
    EXPECT_EQ(LiveCount(prefab::Boss02PrefabShockwave), 0);
}

TEST_F(BossTest, TheCasksStageMayHideItsShadowPuffItsDustAndHaveItStaggerAtEveryBlow) {
    for (const bool staggers : {false, true}) {
        SCOPED_TRACE(staggers);
        Place(prefab::Boss02, 0.8f, staggers ? ", altHurt: true" : "");
        boss->hp = 99999;
        bones->StopAll();
        boss->Send(msg::DamageMessage, 5);
        EXPECT_EQ(bones->IsPlaying(clip::BossClipHurt), staggers);
        boss->Object()->Destroy();
        Step();
    }
    Place(prefab::Boss02, 0.8f);
    const Ref<Renderer> shadow = boss->Object()->FindChild(ObjectName("Shadow"))->Get<Renderer>();
    boss->Send(msg::CompanionCallA);
    EXPECT_FALSE(shadow->IsEnabled());
    boss->Send(msg::CompanionCallB);
    EXPECT_TRUE(shadow->IsEnabled());
    // Dust alone, without the flinch of a blow from the side.
    const Ref<ParticleSystem> dust = boss->Object()->FindChild(ObjectName("Dust"))->Get<ParticleSystem>();
    bones->StopAll();
    boss->Send(msg::Boss02PuffDust);
    EXPECT_TRUE(dust->IsPlaying());
    EXPECT_FALSE(bones->IsPlaying(clip::BossClipHurt));
    boss->Send(msg::HitSideAMessage);
    EXPECT_TRUE(bones->IsPlaying(clip::BossClipHurt));
}

TEST_F(BossTest, TheCaskVanishesInASmokeSetToATenthOfItsSizeOnTheFloorWhereItStood) {
    UseScripts<CueLog>();
    const Ref<CueLog> log = stage->Object()->Add<CueLog>();
    Place(prefab::Boss02);
    stage->unlockTier = 2;
    boss->Send(msg::DamageMessage, 99999);
    ASSERT_TRUE(WaitUntil([&] { return log->heard.find('G') != std::string::npos; }, 8));
    const Vector3 feet = boss->Position() + kBack * 0.02f;
    std::vector<const GameObject*> puffs;
    for (const GameObject* each : AllObjects())
        if (each->IsActive() && Distance(each->Position(), feet) < 0.001f &&
            each->GetName().Text().starts_with(prefab::Boss02PrefabSmoke.Text()))
            puffs.push_back(each);
    ASSERT_EQ(puffs.size(), 1U);
    EXPECT_EQ(puffs[0]->LocalScale(), kOne * 0.1f);
    EXPECT_EQ(LiveCount(prefab::BreakEffectPrefab), 0);
    // The fighters' smoke that the pool hands out next keeps its own size.
    Wait(1.1f);
    EXPECT_EQ(Pool(pool::StagePool).Spawn(prefab::DefeatBurstPrefab, feet)->LocalScale(), kOne);
}

TEST_F(BossTest, TheCaskLeavesItsDropOnlyBeforeTheSecondTier) {
    UseScripts<CueLog>();
    const Ref<CueLog> log = stage->Object()->Add<CueLog>();
    for (const auto& [tier, cues, ending] : {std::tuple{1, "ABCDEFGd.", 8.2f}, {2, "ABCDEFG.", 7.2f}}) {
        Place(prefab::Boss02);
        log->heard.clear();
        stage->unlockTier = tier;
        boss->Send(msg::DamageMessage, 99999);
        const std::vector<float> ends = TimesOf([&] { return int(log->heard.ends_with('.')); }, 10);
        EXPECT_EQ(log->heard, cues);
        ExpectTimes(ends, {ending});
        boss->Object()->Destroy();
        Step();
    }
}

// Its lamp swings over to the hero's side only from the other side: one already on his side, or at its middle, stays.
TEST_F(BossTest, TheCasksLampMovesOnlyFromTheSideAwayFromTheHero) {
    Place(prefab::Boss02, 0.5f);
    boss->Send(msg::BeginBattle);
    const Ref<GameObject> lamp = boss->FindChild(ObjectName("Lamplight"));
    for (const auto& [from, to] : {std::pair{0.05f, -0.1145959f}, {-0.05f, -0.05f}, {0.f, 0.f}}) {
        SCOPED_TRACE(from);
        lamp->SetLocalX(from);
        Step();
        EXPECT_FLOAT_EQ(lamp->LocalPosition().x, to);
    }
}

// Before the second tier, a stage that has lost the cask's marker hears its drop but never the end of its defeat.
TEST_F(BossTest, TheCasksDefeatStopsAtItsDropWithoutAMarkerToPlace) {
    UseScripts<CueLog>();
    const Ref<CueLog> log = stage->Object()->Add<CueLog>();
    for (const auto& [tier, cues, errors] : {std::tuple{1, "ABCDEFGd", 1}, {2, "ABCDEFG.", 0}}) {
        SCOPED_TRACE(tier);
        Place(prefab::Boss02);
        Require(kCaskDrop)->Destroy();
        log->heard.clear();
        stage->unlockTier = tier;
        boss->Send(msg::DamageMessage, 99999);
        Wait(10);
        EXPECT_EQ(log->heard, cues);
        EXPECT_EQ(TakeErrors("used an empty reference"), errors);
        boss->Object()->Destroy();
        Step();
    }
}

TEST_F(BossTest, TheCasksHoopLandsInsideTheDepthMarksAndItsRemovalDoesNotShakeTheView) {
    UseScripts<CueLog>();
    const Ref<CueLog> log = stage->Object()->Add<CueLog>();
    const auto shakes = FindWithTag<Animation>(tag::ShakeRigTag);
    // The back mark stands behind the front one, as on the moor road.
    Make("{name: DepthMarkerA, position: [0, 0.1981766, -0.17]}");
    Make("{name: DepthMarkerB, position: [0, 0.1981766, -0.45]}");
    const Ref<GameObject> hoop = Make("{name: Hoop}");
    for (const auto& [fell, lands] : {std::pair{-0.1f, -0.18f}, {-0.5f, -0.44f}, {-0.3f, -0.3f}}) {
        SCOPED_TRACE(fell);
        Place(prefab::Boss02, 0.27f, ", defeatMarker: Hoop");
        log->heard.clear();
        stage->unlockTier = 1;
        boss->Object()->SetPosition(boss->Position().WithZ(fell));
        boss->Send(msg::DamageMessage, 99999);
        ASSERT_TRUE(WaitUntil([&] { return log->heard.find('G') != std::string::npos; }, 8));
        EXPECT_FALSE(shakes->IsPlaying(clip::CameraShakeSmall));
        ASSERT_TRUE(WaitUntil([&] { return log->heard.ends_with('.'); }, 3));
        EXPECT_NEAR(hoop->Position().z, lands, 1e-4f);
        boss->Object()->Destroy();
        Step();
    }
}

}  // namespace
}  // namespace cinder

namespace cinder {
namespace {

class ToadTest : public BossTest {
protected:
    Ref<Boss03> Toad() { return boss.As<Boss03>(); }
    int LiveTadpoles() const { return LiveCount(prefab::EnemyFighterE); }
    void StrikeDownTadpoles(int count) {
        int struck = 0;
        for (const Ref<PooledEnemy>& tadpole : FindAll<PooledEnemy>())
            if (struck < count && tadpole->Object()->GetName().Text().starts_with(prefab::EnemyFighterE.Text()) &&
                tadpole->Layer() == layer::kTarget && tadpole->alive) {
                tadpole->Send(msg::DamageMessage, 999);
                ++struck;
            }
    }
};

TEST_F(ToadTest, WithoutItsTadpolesPoolTheToadStopsAsItStartsBeforeItsWaveSetsItsHitPoints) {
    Pool(pool::UnitPool).Object()->Destroy();
    Step();
    Place(prefab::Boss03, 0.5f, ", hp: 1");
    EXPECT_EQ(TakeErrors("in Start: there is no pool"), 1);
    EXPECT_EQ(boss->hp, 1) << "its first wave's hit points are taken after";
}

// A plain hit counts in the combo, shows its number, jolts the toad and rings once; it is never critical.
TEST_F(ToadTest, APlainHitShowsItsNumberJoltsTheToadAndRingsOnce) {
    Place(prefab::Boss03, 0.5f);
    boss->Send(msg::AppearRoutine);
    Wait(1.5f);
    stage->critChance = 1;
    boss->hp = 50;
    const int combo = stage->combo.comboCount;
    boss->Send(msg::Boss03PlainHit, 7);
    EXPECT_EQ(boss->hp, 43);
    EXPECT_EQ(stage->combo.comboCount, combo + 1);
    EXPECT_TRUE(bones->IsPlaying(clip::BossClipHurt));
    EXPECT_TRUE(AudioController::IsPlaying(sound::EnemySoundHitC));
    EXPECT_FALSE(AudioController::IsPlaying(sound::EnemySoundHitA));
    // The blow that empties it tells it so, once.
    boss->Send(msg::Boss03PlainHit, 43);
    EXPECT_FALSE(boss->alive);
}

TEST_F(ToadTest, GoingDownEndsItsStatusButLeavesItsTint) {
    Place(prefab::Boss03, 0.5f);
    boss->Send(msg::AppearRoutine);
    Wait(1.5f);
    const Color& shown = boss->Object()->FindChild(object::ModelChild)->Get<Renderer>()->color;
    boss->Send(msg::RelayStrikeMessage, 30.f);
    boss->hp = 1;
    boss->Send(msg::DamageMessage, 10);
    Step(2);
    EXPECT_EQ(boss->Layer(), layer::kDead);
    // The next flash ends on the status colour: the tint stayed.
    boss->Send(msg::FlashA);
    Wait(0.5f);
    EXPECT_NE(shown, kGrey);
}

TEST_F(ToadTest, ItsScatterFlashIsATinyGlowGoneWithinSevenTenths) {
    Place(prefab::Boss03, 0.5f);
    boss->Send(msg::AppearRoutine);
    Wait(1.5f);
    const auto tinyGlows = [] {
        int count = 0;
        for (const GameObject* each : AllObjects())
            count += each->IsActive() && each->GetName().Text().starts_with(prefab::GroundFxPrefab.Text()) &&
                     Abs(each->LocalScale().x - 0.002f) < 1e-6f && Abs(each->LocalScale().z - 0.002f) < 1e-6f;
        return count;
    };
    boss->hp = 1;
    boss->Send(msg::DamageMessage, 10);
    Step(2);
    EXPECT_EQ(tinyGlows(), 1);
    Wait(0.75f);
    EXPECT_EQ(tinyGlows(), 0);
}

TEST_F(ToadTest, ABurnRunsItsCourseWhileTheToadIsOutOfTheFight) {
    Place(prefab::Boss03, 0.5f);
    stage->tickLevel = 3;
    stage->tickDamage = 20;
    // Still hidden, before its entrance.
    boss->Send(msg::SpecialHitMessage, 2.5f);
    Wait(2.6f);
    EXPECT_EQ(boss->maxHp - boss->hp, 40);
    Wait(2);
    EXPECT_EQ(boss->maxHp - boss->hp, 40);
}

TEST_F(ToadTest, BeatenDownItBurstsAndRisesWithFewerTadpolesUnlessAllFall) {
    Place(prefab::Boss03, 0.5f);
    boss->Send(msg::AppearRoutine);
    Wait(1.5f);
    boss->hp = 1;
    boss->Send(msg::DamageMessage, 10);
    Wait(1.5f);
    EXPECT_EQ(LiveTadpoles(), 4);
    EXPECT_EQ(boss->Layer(), layer::kDead);
    StrikeDownTadpoles(1);
    Wait(7);
    // One of four fell: it rises with three.
    EXPECT_EQ(boss->Layer(), layer::kTarget);
    EXPECT_EQ(LiveTadpoles(), 0);
    EXPECT_EQ(boss->hp, 260);
    boss->hp = 1;
    boss->Send(msg::DamageMessage, 10);
    Wait(1.5f);
    EXPECT_EQ(LiveTadpoles(), 3);
    StrikeDownTadpoles(3);
    Wait(1);
    EXPECT_TRUE(Toad()->IsFinished());
    Wait(8);
    EXPECT_EQ(boss->Layer(), layer::kDead);
    // It rose once, so there is no award.
    EXPECT_FALSE(StageState::HasAward(35));
}

TEST_F(ToadTest, ItsScatterLooksForEachPointAsItGoesAndStopsShortAtAMissingOne) {
    Place(prefab::Boss03, 0.5f);
    boss->Send(msg::AppearRoutine);
    Wait(1.5f);
    // A wave of four scatters to 4A to 4D; the third is gone by the time the toad goes down.
    boss->Object()->FindChild(object::ScatterPoint4C)->SetName(object::ScatterPoint3C);
    boss->hp = 1;
    boss->Send(msg::DamageMessage, 10);
    Step(2);
    EXPECT_EQ(TakeErrors("in a routine: used an empty reference"), 1);
    EXPECT_EQ(LiveTadpoles(), 2);
}

TEST_F(ToadTest, AWaveMarkerTheSceneLeavesOutStopsTheScatterBeforeAnyTadpole) {
    Place(prefab::Boss03, 0.5f, ", waveMarkers: [WaveMarker6, WaveMarker5]");
    boss->Send(msg::AppearRoutine);
    Wait(1.5f);
    const Vector3 where = boss->Position();
    boss->hp = 1;
    boss->Send(msg::DamageMessage, 10);
    Wait(1.5f);
    EXPECT_EQ(TakeErrors("in a routine: used an empty reference"), 1);
    EXPECT_EQ(LiveTadpoles(), 0);
    EXPECT_EQ(boss->Position(), where) << "it stays where it went down";
}

TEST_F(ToadTest, AWaveTheScenesTableLeavesOutHasNoHitPoints) {
    Place(prefab::Boss03, 0.5f, ", waveHpTable: [420, 380]");
    EXPECT_EQ(std::pair(boss->hp, boss->maxHp), std::pair(0, 0));
}

// A first wave of a size the table has no row for gives it no hit points at all, whatever its own field says.
TEST_F(ToadTest, AFirstWaveOutsideTheTableGivesItNoHitPoints) {
    Place(prefab::Boss03, 0.5f, ", hp: 300, waveSizeStart: 7");
    EXPECT_EQ(boss->hp, 0);
}

TEST_F(ToadTest, ABlowsNumberStandsAtItsSpotTurnedWithTheFigureAndItsFlashesAtTheSpotAsItIs) {
    Place(prefab::Boss03, 0.5f);
    const Quaternion turn = Quaternion::Euler(35, 0, 40);
    boss->Model()->SetRotation(turn);
    const Vector3 feet = boss->Position();
    const auto newest = [](PrefabName prefab, const std::set<const GameObject*>& before) -> const GameObject* {
        for (const GameObject* each : AllObjects())
            if (each->IsActive() && each->GetName().Text().starts_with(prefab.Text()) && !before.contains(each))
                return each;
        return nullptr;
    };
    for (const float critChance : {0.f, 2.f}) {
        SCOPED_TRACE(critChance);
        stage->critChance = critChance;
        std::set<const GameObject*> before;
        for (const GameObject* each : AllObjects())
            if (each->IsActive()) before.insert(each);
        // After the critical roll, the spot to either side.
        RandomGenerator ahead = State().random;
        static_cast<void>(ahead.Value());
        const float r = ahead.Range(-0.1f, 0.1f);
        boss->Send(msg::DamageMessage, 1);
        const GameObject* number = newest(prefab::DamageNumberPrefab, before);
        const GameObject* flash = newest(prefab::HitEffectPrefabA, before);
        ASSERT_TRUE(number && flash);
        EXPECT_LT(Distance(number->Position(), feet + turn * Vector3{r, 0.2f, -0.01f}), 1e-5f);
        EXPECT_LT(Distance(flash->Position(), feet + Vector3{r, 0.1f, 0}), 1e-5f);
        Wait(3);
    }
}

TEST_F(ToadTest, LevelWithTheHeroItKeepsTheHeadingOfItsLastStepLiftIncluded) {
    Place(prefab::Boss03, 0, ", chaseLift: 0.5");
    boss->Send(msg::BeginBattle);
    const float from = boss->Position().y;
    Wait(1);
    // Its first step only lifts it; every later one heads straight up at full speed, plus the lift.
    EXPECT_NEAR(boss->Position().y - from, 1.5f, 0.05f);
    EXPECT_EQ(boss->Position().x, hero->Position().x);
}

TEST_F(BossTest, TheSappersSlamSendsARowOfBlastsAwayFromItInTheWayItFaces) {
    for (const float side : {1.f, -1.f}) {
        SCOPED_TRACE(side);
        Place(prefab::Boss07, -0.3f * side);
        boss->Send(msg::Boss07SlamRoutine);
        std::vector<Vector3> places;
        ExpectTimes(SpawnTimes(prefab::Boss07PrefabBlast, 2.2f, &places), {0.91f, 1.06f, 1.21f, 1.36f, 1.51f});
        for (std::size_t i = 0; i < places.size(); ++i)
            EXPECT_NEAR(places[i].x - boss->Position().x, side * (0.18f + 0.1f * static_cast<float>(i)), 0.001f);
        EXPECT_FALSE(bones->IsPlaying(clip::Boss07ClipSlam));
        boss->Object()->Destroy();
        Step();
    }
}

TEST_F(BossTest, TheSappersVolleysKeepTheirCountsAndTimes) {
    Place(prefab::Boss07, 0.6f);
    boss->Send(msg::Boss07BarrageRoutine);
    std::vector<float> shots;
    for (int shot = 0; shot < 11; ++shot) shots.push_back(0.93f + 0.1f * static_cast<float>(shot));
    ExpectTimes(SpawnTimes(prefab::Boss07PrefabShot, 2.6f), shots);

    // Ten rockets climb from the mortars, then ten fall where the hero stands, under a ring.
    boss->Send(msg::Boss07VolleyRoutine);
    std::vector<Vector3> rockets;
    const std::vector<float> times = SpawnTimes(prefab::Boss07PrefabRocket, 6.2f, &rockets);
    ASSERT_EQ(times.size(), 20u);
    EXPECT_NEAR(times.front(), 0.89f, 0.03f);
    // 0.22 s rounds up to 14 steps.
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_NEAR(times[i] - times[i - 1], i == 10 ? 1 : 14.f / kStepsPerSecond, 0.001f) << i;
    EXPECT_GT(rockets[0].y, kGroundY + 0.1f);
    EXPECT_NEAR(rockets[19].x, hero->Position().x, 0.001f);
    EXPECT_NEAR(rockets[19].y, 1, 0.001f);
}

TEST_F(BossTest, TheSappersRocketsBurstWhereTheyComeDownButHurtNobody) {
    Place(prefab::Boss07, 0.6f);
    boss->Send(msg::Boss07VolleyRoutine);
    int bursts = 0;
    for (int step = 0; step < 7 * kStepsPerSecond; ++step) {
        Step();
        bursts += LiveCount(prefab::ExplosionPrefab) > 0;
    }
    EXPECT_GT(bursts, 0) << "those that fell on the hero burst at his feet";
    EXPECT_EQ(health->health, health->maxHealth);
}

TEST_F(BossTest, TheSapperBurrowsOutOfReachAndBurstsUpUnderTheHero) {
    // On its second step every attack is ready, and the burrow starts at any distance.
    Fight(0.7f);
    boss->hp = 99999;
    Step(2);
    // Out of the way of its rockets.
    hero->SetLayer(layer::kLinkedHero);
    Wait(0.5f);
    EXPECT_EQ(boss->Layer(), layer::kDead);
    // Edge-on underground, it comes up edge-on: it turns only from facing away.
    boss->Model()->SetScaleX(0);
    ASSERT_TRUE(WaitUntil([&] { return bones->IsPlaying(clip::Boss07ClipEmerge); }, 5.5f));
    EXPECT_LT(Abs(boss->Position().x - hero->Position().x), 0.02f);
    EXPECT_EQ(boss->Model()->LocalScale().x, 0);
    Wait(0.25f);
    EXPECT_EQ(boss->Layer(), layer::kTarget);
}

TEST_F(BossTest, TheSapperUsesEveryAttackOnAHeroWhoStandsStill) {
    Fight(0.6f);
    boss->hp = 99999;
    for (const ClipName attack : {clip::Boss07ClipSlam, clip::Boss07ClipBarrage, clip::Boss07ClipEmerge}) {
        SCOPED_TRACE(attack.Text());
        const auto lands = [&] {
            const bool hurt = health->health < health->maxHealth;
            health->health = health->maxHealth;
            return hurt && bones->IsPlaying(attack);
        };
        EXPECT_TRUE(WaitUntil(lands, 60));
    }
}

TEST_F(BossTest, TheSapperAttacksNoHeroOffHisLayerButStompsAlongBesideHim) {
    // It takes its walking pace from its first burrow.
    Fight(0.6f);
    boss->hp = 99999;
    ASSERT_TRUE(WaitUntil([&] { return bones->IsPlaying(clip::Boss07ClipEmerge); }, 6));
    Wait(1);
    // A get-up would put him back within reach.
    const Ref<HeroController> controller = hero->Get<HeroController>();
    ASSERT_TRUE(WaitUntil([&] { return !controller->knockBackA && !controller->IsRunning(msg::HeroGetUpRoutine); }, 6));
    hero->SetLayer(layer::kLinkedHero);
    hero->SetPosition(boss->Position() + kRight);
    health->FullHeal();
    int stomps = 0, hurt = 0;
    for (int step = 0, was = 0; step < 12 * kStepsPerSecond; ++step, Step()) {
        const bool now = AudioController::IsPlaying(sound::Boss07SoundStomp);
        stomps += now && !was;
        was = now;
        hurt += health->health < health->maxHealth;
    }
    EXPECT_EQ(hurt, 0);
    EXPECT_GE(stomps, 5);
    EXPECT_NEAR(boss->Position().x - hero->Position().x, -0.27f, 0.01f);
}

// The stomp plays on the Animation its prefab gives it, its stage's camera rig: a shake that runs there, on a layer
// above, holds the view through it.
TEST_F(BossTest, EachStompOfTheSapperDipsTheViewUnlessAShakeHoldsIt) {
    Fight(0.6f);
    boss->hp = 99999;
    const Ref<GameObject> marker = boss->Model()->FindChild(ObjectName("StompMarker"));
    const Ref<GameObject> rig = Require(tag::ShakeRigTag);
    const Ref<Animation> view = rig->Get<Animation>();
    // The boss reads the bone in its update, before its clips pose it again. Gives the lowest the view went.
    const auto stomp = [&] {
        for (int i = 0; i < 20; ++i) {
            marker->SetLocalY(80);
            Step();
        }
        EXPECT_FALSE(view->IsPlaying(clip::Boss07ClipStomp));
        float lowest = 0;
        for (int i = 0; i < 8; ++i) {
            marker->SetLocalY(60);
            Step();
            lowest = std::min(lowest, rig->LocalPosition().y);
        }
        EXPECT_TRUE(view->IsPlaying(clip::Boss07ClipStomp));
        return lowest;
    };
    view->StopAll();
    EXPECT_LT(stomp(), -0.005f);
    view->Play(clip::CameraShakeStrong);
    EXPECT_GT(stomp(), -0.0045f) << "no deeper than the shake's own";
    EXPECT_TRUE(view->IsPlaying(clip::CameraShakeStrong));
}

// It reads the arena's sides only at its fall: a stage short of one still sees it wake, start and fight.
TEST_F(BossTest, TheSapperWakesAndFightsWithoutTheMarksOfItsArena) {
    for (const ObjectName mark :
         {object::LeftWallMarker, object::RightWallMarker, object::BackLimitMarker, object::FrontLimitMarker})
        Require(mark)->SetName(ObjectName("Elsewhere"));
    Fight(0.6f);
    Wait(1);
    EXPECT_EQ(TakeErrors(""), 0);
    EXPECT_TRUE(boss->IsFighting());
}

// A hero who gets up while the Sapper falls is put out of the fight again by every blast, the collapse's among them.
TEST_F(BossTest, EveryBlastOfTheSappersFallPutsAHeroWhoHasGotUpOutOfTheFight) {
    Fight(0.3f);
    boss->Send(msg::DamageMessage, 99999);
    const Ref<Renderer> body = boss->Model()->Get<Renderer>();
    int blasts = 0;
    bool collapsed = false;
    for (int step = 0, was = 0; step < 6 * kStepsPerSecond && !collapsed; ++step) {
        hero->SetLayer(layer::kHero);
        Step();
        const int now = LiveCount(prefab::ExplosionPrefab);
        collapsed = !body->IsEnabled();
        if (now > was || collapsed) {
            EXPECT_EQ(hero->Layer(), layer::kDead) << "at step " << step;
            ++blasts;
        }
        was = now;
    }
    EXPECT_TRUE(collapsed);
    EXPECT_GE(blasts, 17);
    // Each leaves its own burning ground, not the shared glow.
    EXPECT_GT(LiveCount(prefab::Boss07PrefabBlast), 0);
    EXPECT_EQ(LiveCount(prefab::GroundFxPrefab), 0);
}

// A shudder plays its clip as any clip is played: one still under way when it is drawn again runs on.
TEST_F(BossTest, TheSappersShuddersLetADefeatClipThatStillPlaysRunOn) {
    Fight(0.3f);
    constexpr ClipName kShudders[] = {clip::BossClipDefeatA, clip::BossClipDefeatB, clip::BossClipDefeatC};
    // Slowed, each outlasts the beat between two shudders.
    for (const ClipName shudder : kShudders) bones->State(shudder).speed = 0.25f;
    boss->Send(msg::DamageMessage, 99999);
    std::map<std::string_view, float> playing;
    int ranOn = 0;
    for (int step = 0; step < 4 * kStepsPerSecond; ++step) {
        Step();
        std::map<std::string_view, float> now;
        for (const ClipName shudder : kShudders) {
            if (!bones->IsPlaying(shudder)) continue;
            const float time = bones->State(shudder).time;
            if (const auto was = playing.find(shudder.Text()); was != playing.end()) {
                EXPECT_GE(time, was->second) << shudder.Text() << " at step " << step;
                ++ranOn;
            }
            now[shudder.Text()] = time;
        }
        playing = std::move(now);
    }
    EXPECT_GT(ranOn, 0);
}

TEST_F(BossTest, TheSappersFallMarksWhereItLiesInsideTheArenaUnlessEverythingIsUnlocked) {
    UseScripts<FallLog>();
    const Ref<FallLog> log = stage->Object()->Add<FallLog>();
    const float left = Require(object::LeftWallMarker)->Position().x;
    for (const int tier : {2, 3}) {
        SCOPED_TRACE(tier);
        log->heard.clear();
        stage->unlockTier = tier;
        Fight(0.3f);
        boss->Object()->SetX(left - 0.2f);
        const Ref<GameObject> spot = boss->Object()->FindChild(ObjectName("UnlockPoint"));
        spot->SetX(5);
        for (int hit = 0; hit < 3; ++hit) boss->Send(msg::DamageMessage, 99999);
        Wait(6);
        EXPECT_FALSE(boss->Model()->Get<Renderer>()->IsEnabled());
        Wait(3);
        EXPECT_EQ(log->heard, tier == 2 ? "DIU." : "DI.");
        EXPECT_NEAR(spot->Position().x, tier == 2 ? left + 0.01f : 5, 0.001f);
        boss->Object()->Destroy();
        Step();
    }
}

}  // namespace
}  // namespace cinder

namespace cinder {
namespace {

class BandmasterTest : public BossTest {
protected:
    /// Out, and fighting unless he is only to show his moves.
    void Fight(float x, bool fighting = true) {
        Place(prefab::Boss09, x);
        boss->Send(msg::AppearRoutine);
        if (fighting) boss->Send(msg::BeginBattle);
    }

    Ref<Renderer> Body() const { return boss->Model()->Get<Renderer>(); }

    static Ref<GameObject> LiveOne(PrefabName prefab) {
        for (GameObject* each : AllObjects())
            if (each->IsActive() && each->GetName().Text().starts_with(prefab.Text())) return each;
        return {};
    }
};

TEST_F(BandmasterTest, HisFallKeepsItsBeatsAndLeavesHimHiddenWhereHisStageWantsHim) {
    UseScripts<CueLog>();
    const Ref<CueLog> log = stage->Object()->Add<CueLog>();
    Fight(0.25f);
    boss->hp = 1;
    boss->Send(msg::DamageMessage, 10);
    std::map<std::size_t, float> heardAt;
    const std::vector<float> blasts = SpawnTimes(prefab::ExplosionPrefab, 5, nullptr, [&](float now) {
        for (std::size_t cue = 0; cue < log->heard.size(); ++cue) heardAt.try_emplace(cue, now);
    });
    ASSERT_EQ(log->heard, "A7B18283.");
    // Seventeen shudders in 3.7 s, the one in which he vanishes, and three more 0.2 s apart.
    EXPECT_EQ(blasts.size(), 21u);
    ExpectTimes({heardAt[8] - heardAt[0], blasts.back() - blasts.front()}, {3.7f, 4.3f});
    EXPECT_EQ(boss->Layer(), layer::kDead);
    EXPECT_FALSE(Body()->IsEnabled());
    EXPECT_EQ(boss->Position(), (Vector3{1.276f, 0.3162432f, -0.2998f}));
    EXPECT_LT(boss->Facing(), 0);
    EXPECT_EQ(hero->Position().x, 0.911f);
    EXPECT_EQ(hero->Position().z, -0.2959051f);
}

TEST_F(BandmasterTest, HisShadowComesDownAsHeAppearsAtTheTiltAndScaleOfHisEffectsAndLiesFlatUnderHim) {
    Fight(0.4f, false);
    Wait(0.3f);
    EXPECT_EQ(LiveCount(prefab::Boss09PrefabShadow), 0);
    Wait(0.2f);
    const Ref<GameObject> shadow = LiveOne(prefab::Boss09PrefabShadow);
    ASSERT_TRUE(shadow);
    EXPECT_NEAR(shadow->Rotation().EulerAngles().x, 35, 0.01f);
    EXPECT_EQ(shadow->LocalScale(), kOne * 0.0017f);
    EXPECT_NEAR(shadow->FindChild(ObjectName::From("Shade"))->Rotation().EulerAngles().x, 90, 0.01f);
    EXPECT_NEAR(shadow->Position().x, boss->Position().x, 1e-4f);
}

TEST_F(BandmasterTest, HisShadowFollowsHimWhileHeFightsAndStaysWhereHeFellAfterHeVanishes) {
    Fight(0.6f);
    Wait(2);
    const Ref<GameObject> shadow = LiveOne(prefab::Boss09PrefabShadow);
    ASSERT_TRUE(shadow);
    EXPECT_NEAR(shadow->Position().x, boss->Position().x, 1e-4f);
    const Vector3 fell = boss->Position();
    boss->hp = 1;
    boss->Send(msg::DamageMessage, 10);
    Wait(5);
    ASSERT_EQ(boss->Position(), (Vector3{1.276f, 0.3162432f, -0.2998f}));
    EXPECT_TRUE(shadow->IsActive());
    EXPECT_NEAR(shadow->Position().x, fell.x, 1e-4f);
    EXPECT_NEAR(shadow->Position().z, fell.z, 1e-4f);
}

TEST_F(BandmasterTest, HeVanishesToTheHerosSideAndHisStatusGoesButItsTintStays) {
    for (const float x : {0.6f, -0.6f}) {
        SCOPED_TRACE(x);
        Fight(x);
        boss->Send(msg::RelayStrikeMessage, 30.f);
        boss->Send(msg::Boss09TeleportRoutine);
        EXPECT_EQ(boss->Layer(), layer::kDead);
        Wait(0.2f);
        EXPECT_FALSE(Body()->IsEnabled());
        Wait(0.6f);
        EXPECT_TRUE(Body()->IsEnabled());
        EXPECT_EQ(boss->Layer(), layer::kTarget);
        EXPECT_NEAR(Abs(boss->Position().x - hero->Position().x), 0.24f, 0.02f);
        EXPECT_NEAR(boss->Position().z, hero->Position().z, 0.01f);
        // The next flash ends on the status colour: the teleport ended the burn but left its tint.
        boss->Send(msg::FlashA);
        Wait(0.5f);
        EXPECT_NE(boss->Model()->Get<Renderer>()->color, kGrey);
        boss->Object()->Destroy();
        Step();
    }
}

TEST_F(BandmasterTest, HisMaceFallsAfterItsWindUpForNineToTwelve) {
    Fight(0.2f, false);
    const Vector3 stand = hero->Position();
    std::set<int> losses;
    for (int blow = 0; blow < 12; ++blow) {
        // Back on his feet where he stood before the last blow threw him.
        Wait(3);
        hero->SetPosition(stand);
        health->FullHeal();
        boss->Send(msg::Boss09StrikeRoutine);
        Wait(0.4f);
        ASSERT_EQ(health->health, health->maxHealth);
        Wait(0.15f);
        losses.insert(health->maxHealth - health->health);
    }
    EXPECT_GE(*losses.begin(), 9);
    EXPECT_LE(*losses.rbegin(), 12);
    EXPECT_GT(losses.size(), 1u);
}

TEST_F(BandmasterTest, HisWaveRunsAlongTheFloorTheWayHeFacesAndRightWhileHeIsEdgeOn) {
    for (const auto& [at, side] : {std::pair{-0.25f, 1.f}, {0.25f, -1.f}, {0.25f, 0.f}}) {
        SCOPED_TRACE(side);
        Fight(at, false);
        if (side == 0) boss->Model()->SetScaleX(0);
        boss->Send(msg::Boss09WaveStrikeA);
        ASSERT_TRUE(WaitUntil([] { return LiveCount(prefab::Boss09PrefabWave) > 0; }, 0.6f));
        const Ref<GameObject> wave = LiveOne(prefab::Boss09PrefabWave);
        EXPECT_NEAR(wave->Position().x, boss->Position().x, 0.01f);
        const float from = wave->Position().x;
        Wait(0.5f);
        EXPECT_GT((wave->Position().x - from) * (side == 0 ? 1 : side), 0.3f);
        boss->Object()->Destroy();
        Wait(4);
    }
}

TEST_F(BandmasterTest, HisBrassFallsSevenTimesWhereTheHeroStandsLastWellAfterTheThrow) {
    Fight(0.5f, false);
    boss->Send(msg::Boss09SprayAttack);
    std::vector<Vector3> places;
    std::map<float, float> heroX;
    float recovered = 0;
    const std::vector<float> shots = SpawnTimes(prefab::Boss09PrefabSprayShot, 4, &places, [&](float now) {
        heroX[now] = hero->Position().x;
        if (bones->IsPlaying(clip::Boss09ClipRecover)) recovered = now;
    });
    ExpectTimes(shots, {0.63f, 1.13f, 1.63f, 2.13f, 2.63f, 3.13f, 3.63f});
    EXPECT_NEAR(shots.back() - recovered, 0.84f, 0.05f);
    // Each where he stood as it came, though its blasts throw him about.
    for (std::size_t shot = 0; shot < shots.size(); ++shot) EXPECT_NEAR(places[shot].x, heroX[shots[shot]], 0.01f);
}

TEST_F(BandmasterTest, HisDrumCallsFourDrummersIntoGroupBAndNoMoreWhileTwoStand) {
    Fight(0.25f);
    boss->Send(msg::Boss09VolleyAttack);
    std::vector<Vector3> places;
    ExpectTimes(SpawnTimes(prefab::EnemyFighterO, 1.5f, &places), {0.78f, 0.93f, 1.08f, 1.23f});
    EXPECT_EQ(stage->groupB.aliveCount, 4);
    for (const Vector3& place : places) {
        EXPECT_NEAR(place.x, hero->Position().x, 0.5f);
        EXPECT_GE(place.z, -0.5194521f);
        EXPECT_LE(place.z, -0.1666088f);
    }
    // However long he fights, the drum waits for the drummers to fall.
    for (int second = 0; second < 15; ++second) {
        health->FullHeal();
        Wait(1);
    }
    EXPECT_EQ(LiveCount(prefab::EnemyFighterO), 4);
}

}  // namespace
}  // namespace cinder
