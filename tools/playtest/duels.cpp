#include <algorithm>

#include "game/combat/combat_hero.h"
#include "game/enemies/boss.h"
#include "game/enemies/boss_03.h"
#include "game/enemies/enemy_fighter_c.h"
#include "game/enemies/enemy_unit_07.h"
#include "game/enemies/great_unit.h"
#include "game/enemies/hit_relay.h"
#include "game/enemies/marked_fighter.h"
#include "game/enemies/pooled_enemy.h"
#include "game/hero/hero_controller.h"
#include "game/hero/partners/partner_f.h"
#include "game/hero/player_health.h"
#include "game/names/beacon.h"
#include "game/names/bosses.h"
#include "game/names/combat.h"
#include "game/names/enemies.h"
#include "game/names/hud.h"
#include "game/names/menus.h"
#include "game/names/partners.h"
#include "game/names/units.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_state.h"
#include "platform/audio/audio_controller.h"
#include "platform/content/catalog.h"
#include "platform/engine/camera.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/renderer.h"
#include "playtest/bot.h"
#include "playtest/commands.h"
#include "playtest/hands.h"

namespace cinder {
namespace {

constexpr SceneName kArena{"Arena"}, kSkiffArena{"SkiffArena"}, kPorterArena{"PorterArena"};
constexpr PrefabName kRideUnits[] = {prefab::EnemyUnit03, prefab::EnemyUnit04, prefab::EnemyUnit05,
                                     prefab::EnemyUnit06};
/// These stand in the lane, and the skiff rides into them.
constexpr PrefabName kLaneHazards[] = {prefab::EnemyUnit04, prefab::EnemyUnit06};
constexpr PrefabName kResultPanel{"ResultPanel"};
constexpr int kLives = 3, kFighterStage = 10, kDiverStage = 5, kToadStage = 13, kKeeperStage = 14, kRamStage = 17,
              kLaterBossStage = 28, kBandmasterStage = 32;
constexpr int kPatience = 120 * kStepsPerSecond;
constexpr float kLane = -0.3f, kPorterSpeed = 0.3f;

/// Why a duel was lost.
struct Fault {
    Outcome outcome;
    std::string why;
};

void Expect(bool condition, std::string_view otherwise) {
    if (!condition) throw Fault{Outcome::Failed, std::string(otherwise)};
}

/// The arena, with the trial that fits each kind of opponent. A trial that goes wrong throws its `Fault`.
class Duel {
public:
    Duel(Playthrough& game, PrefabName kind, Player player) : game(game), kind(kind), player(player) {
        bot.walksOn = false;
    }

    void Play() {
        Enter(kFighterStage);
        MarkBossDepths();
        const Ref<GameObject> sample = Instantiate(kind);
        sample->SetActive(false);
        const bool rides = std::ranges::count(kRideUnits, kind) > 0;
        if (rides || sample->Get<GreatUnit>()) return FlyAgainst(rides);
        if (sample->Get<HealthOwner>()) return FightFixedBoss();
        if (sample->Get<Boss>()) return FightBoss();
        if (sample->Get<EnemyUnit07>()) return FightBeacon();
        if (sample->Get<HitRelay>()) return BreakRelay();
        if (sample->GetByClassName("SpriteBoss") || sample->GetByClassName("SpriteBossB")) return BreakEngine();
        if (sample->Get<PooledEnemy>()) return FightThreeLives();
        if (kind == prefab::EnemyUnit11) return FightBellWalker();
        if (kind == prefab::EnemyUnit10) return WatchPorters();
        if (kind == prefab::SpritePartAttacker) return StandInTheStampede();
        if (sample->Get<Character>()) return WatchAlly();
        if (sample->GetInChildren<Character>()) return FightCalledUnit();
        WatchHelper();
    }

private:
    void Enter(int stageReached) {
        WriteSave(stageReached, player);
        game.Load(kArena);
        Instantiate(kResultPanel);
        game.Step();
        stage = StageState::Find();
        hero = Require(tag::PlayerTag);
    }

    void FightThreeLives() {
        for (int life = 1; life <= kLives; ++life) {
            // The mire hand only drifts about where it rises: it rises right beside the hero, in his lane. The
            // signalman never leaves its lane but by blinking, and blinks only from a hero who comes near. The
            // blink-cutter never walks either, and blinks to the back of a hero who is near.
            const bool rises = kind == prefab::EnemyUnitG, stands = kind == prefab::EnemyFighterR;
            const bool blinks = kind == prefab::EnemyUnit12;
            // The last blow's follow-through still carries the hero: the next one is placed where he comes to rest.
            StandUntil([this] { return !hero->Get<HeroController>()->anyClipFlag; }, "the hero never comes to rest");
            const float heroZ = hero->Position().z;
            const Vector3 place = rises    ? Beside(0.15f).WithZ(heroZ)
                                  : stands ? Beside(0.6f).WithZ(heroZ)
                                  : blinks ? Beside(0.45f).WithZ(heroZ)
                                           : Beside(0.5f);
            const Ref<GameObject> rival = Pool(pool::UnitPool).Spawn(kind, place);
            // A kind that another enemy releases comes without stats, and wakes only when it is hit.
            if (rival->Get<EnemyFighterC>() && rival->Send(msg::ApplyStageStats)) rival->Send(msg::DamageMessage, 1);
            // In its second life, one that can be finished offers it at the first chance.
            const bool finishes = life == 2 && rival->Get<MarkedFighter>();
            if (finishes) stage->upgradeBonusA = 1;
            if (rises)
                GetHurtBeside(rival);
            else
                GetHurt();
            // The blink-cutter's blot takes its last blow, and its count: both must be gone.
            FightUntil(
                [rival, blinks] { return !rival->IsActive() && (!blinks || Pool(pool::UnitPool).Count() == 0); });
            if (finishes) Expect(std::ranges::count(stage->sharedFlags, true) > 0, "the hero never finished it");
            ExpectNobodyLeft(life);
        }
    }

    /// The cask's stage marks the depths between which its fall leaves its hoop, and it wakes only with them; the
    /// drover's marks the depths between which he throws his snares. The arenas have none.
    void MarkBossDepths() const {
        float back = 0, front = 0;
        if (kind == prefab::Boss02)
            back = -0.15f, front = -0.48f;
        else if (kind == prefab::Boss06)
            back = -0.17f, front = -0.45f;
        else
            return;
        for (const auto& [marker, z] : {std::pair{object::DepthMarkerA, back}, {object::DepthMarkerB, front}})
            GameObject::Create(marker.Text())->SetPosition({0, kGroundY, z});
    }

    /// The cask as its stage holds it, with the spot where its fall leaves its hoop: its defeat ends only once that
    /// is placed.
    static PrefabName CaskWithItsDrop() {
        GameObject::Create("CaskDrop");
        Catalog::Of("prefabs").AddText("DuelCask: {extends: Boss02, Boss02: {defeatMarker: CaskDrop}}", "duel", true);
        return PrefabName("DuelCask");
    }

    void FightBoss() {
        // The ram fights on its own one screen, whose places are fixed.
        const bool ram = kind == prefab::Boss05;
        Enter(kind == prefab::Boss01   ? kDiverStage
              : kind == prefab::Boss03 ? kToadStage
              : kind == prefab::Boss04 ? kKeeperStage
              : ram                    ? kRamStage
              : kind == prefab::Boss09 ? kBandmasterStage
                                       : kLaterBossStage);
        // Wide enough for a boss that comes and goes at fixed places; the cask's rolls must carry it out of sight.
        const bool rolls = kind == prefab::Boss02;
        Require(object::LeftWallMarker)->SetX(ram ? -0.15f : rolls ? 1.6f : 1.45f);
        Require(object::RightWallMarker)->SetX(ram ? 1.05f : rolls ? 3.4f : 3.55f);
        MarkBossDepths();
        CameraController::Find()->leftLimit.x = ram ? 0.28f : CameraController::Find()->leftLimit.x;
        CameraController::Find()->rightLimit.x = ram ? 0.64f : 3;
        hero->SetX(ram ? 0.44f : 2);
        const Ref<Boss> boss = Instantiate(kind == prefab::Boss02 ? CaskWithItsDrop() : kind)->Get<Boss>();
        if (!ram) boss->SetPosition({2.4f, boss->Position().y, kLane});
        Pass(1);
        // One that hid itself waits for the stage to wake it and give the word; the ram's stage has it stamp as
        // it comes in, and drop into the fight three seconds later.
        if (ram) {
            boss->SendRequired(msg::ShockwaveRoutine);
            Pass(3);
            boss->SendRequired(msg::EntranceRoutine);
        } else if (!boss->Object()->IsActive()) {
            boss->Object()->SetActive(true);
            boss->SendRequired(msg::BeginBattle);
        } else if (!boss->Send(msg::BossReadyMessage)) {
            boss->SendRequired(msg::AppearRoutine);
        }
        // The Bandmaster only shows himself: as his stage does, the duel has him strike his pose and then fight.
        if (kind == prefab::Boss09) {
            Pass(0.5f);
            boss->SendRequired(msg::Boss09SprayPose);
            Pass(2.3f);
            boss->SendRequired(msg::BeginBattle);
        }
        GetHurt();
        // The toad falls only once the hero has struck down the tadpoles of one of its bursts, and its minions.
        const Ref<Boss03> toad = boss.As<Boss03>();
        FightUntil(
            [this, boss, toad] { return toad ? toad->IsFinished() && stage->groupB.aliveCount == 0 : !boss->alive; });
        Pass(8);
        // The Bandmaster's drummers outlive him, and the hero stands still once he is down: they are struck down here.
        const bool summons = toad || kind == prefab::Boss09;
        if (summons) {
            const Slots& drummers = stage->groupB.slots;
            for (int slot = 0; slot < drummers.Size(); ++slot)
                if (drummers[slot]) drummers[slot]->Send(msg::DamageMessage, 9999);
            StandUntil([this] { return stage->groupB.aliveCount == 0; }, "its minions never fall");
        }
        // The Diver's suit stays where it fell; the ram is taken off its ground.
        const bool lies = kind == prefab::Boss01;
        const bool gone = !boss->Model()->Get<Renderer>()->IsEnabled() ||
                          boss->Position().x > Require(object::RightWallMarker)->Position().x + 0.5f;
        Expect(boss->Layer() == layer::kDead && !boss->IsFighting() && (lies || gone), "it is still there");
        Expect(Pool(pool::EffectPool).Count() == 0, "its effects are still there");
        // The minions count as the hero's kills.
        ExpectNobodyLeft(summons ? Kills() : 0);
    }

    /// Its arms are fought one by one, in a yard as wide as its stage's, and the lamp stays.
    void FightBeacon() {
        Enter(kLaterBossStage);
        Require(object::LeftWallMarker)->SetX(0.05f);
        Require(object::RightWallMarker)->SetX(1.72f);
        CameraController::Find()->leftLimit.x = 0.5f;
        CameraController::Find()->rightLimit.x = 1.27f;
        const Ref<EnemyUnit07> beacon = Instantiate(kind)->Get<EnemyUnit07>();
        std::vector<Ref<EnemyUnit08>> arms;
        for (GameObject* each : AllObjects())
            if (const Ref<EnemyUnit08> arm = each->Get<EnemyUnit08>()) arms.push_back(arm);
        Expect(arms.size() == 4, "it has not four arms");
        Pass(1);
        beacon->SendRequired(msg::DeploySequence);
        Pass(2.5f);
        beacon->SendRequired(msg::StartBodyLoop);
        beacon->SendRequired(msg::ActivateParts);
        hero->SetPosition(arms.front()->Position());
        GetHurt();
        const auto wrecked = [arms] { return std::ranges::all_of(arms, &EnemyUnit08::IsWrecked); };
        FightUntil(wrecked);
        Expect(beacon->hp <= 0, "its bar is not empty");
        beacon->SendRequired(msg::StopBeam);
        beacon->SendRequired(msg::ResetBeam);
        Pass(3.5f);
        // A wreck smokes for good, but no mark may stay.
        Expect(std::ranges::none_of(AllObjects(),
                                    [](const GameObject* each) {
                                        return each->IsActive() &&
                                               each->GetName().Text().starts_with(prefab::BeaconWarningMarker.Text());
                                    }),
               "its marks are still there");
        Expect(!AudioController::IsPlaying(sound::BeaconSoundBeamLoop), "its beam still hums");
        ExpectNobodyLeft(0);
    }

    /// A giant that keeps its place at the back of the arena, takes blows only in its parts, and summons group B.
    void FightFixedBoss() {
        Enter(kLaterBossStage);
        Require(object::LeftWallMarker)->SetX(1.45f);
        Require(object::RightWallMarker)->SetX(3.55f);
        CameraController::Find()->rightLimit.x = 3;
        hero->SetX(2);
        const Ref<GameObject> boss = Instantiate(kind);
        boss->SetX(2.5f);
        const Ref<Enemy> giant = boss->Get<Enemy>();
        Pass(1);
        boss->SendRequired(msg::StageButtonHighlightMessage);
        GetHurt();
        FightUntil([giant] { return !giant->alive; });
        Pass(8);
        // Its stage strikes down what it summoned, as the stage's directors do with a fallen boss's minions.
        stage->StartRoutine(stage->BroadcastRoutine(EnemyGroupId::B));
        StandUntil([this] { return stage->groupB.aliveCount == 0; }, "its minions live on");
        Pass(3);
        Expect(boss->Layer() == layer::kDead && !IsBetweenTheWalls(*boss), "it is still there");
        Expect(Pool(pool::EffectPool).Count() == 0, "its effects are still there");
        // Its minions count as the hero's kills.
        ExpectNobodyLeft(Kills());
    }

    static bool IsBetweenTheWalls(const GameObject& object) {
        return object.Position().x > Require(object::LeftWallMarker)->Position().x &&
               object.Position().x < Require(object::RightWallMarker)->Position().x;
    }

    void BreakRelay() {
        const Ref<GameObject> relay = Instantiate(kind, Beside(0.4f));
        // The bot breaks what stands in a closed arena.
        Require(object::LeftWallMarker)->SetX(hero->Position().x - 0.9f);
        Require(object::RightWallMarker)->SetX(hero->Position().x + 0.9f);
        FightUntil([relay] { return relay->Layer() == layer::kDead; });
        GetHurt();
        FightUntil([this] { return Kills() > 0; });
        ExpectNobodyLeft(1);
    }

    /// An engine of the quarry, put in reach and firing if it can, is beaten down to a wreck in a closed arena.
    void BreakEngine() {
        const Ref<GameObject> engine = Instantiate(kind, Beside(0.5f));
        engine->SetLayer(layer::kProp);
        engine->Send(msg::StartFiring);
        Require(object::LeftWallMarker)->SetX(hero->Position().x - 0.9f);
        Require(object::RightWallMarker)->SetX(hero->Position().x + 0.9f);
        FightUntil([engine] { return engine->Layer() == layer::kDead; });
    }

    /// It walks in from beyond the right wall and across; beaten, it lets out a fighter who is beaten in its turn.
    void FightBellWalker() {
        const float entry = Require(object::RightWallMarker)->Position().x + 0.34f;
        for (int life = 1; life <= kLives; ++life) {
            const Ref<GameObject> walker = Pool(pool::UnitPool).Spawn(kind, {entry, kGroundY, hero->Position().z});
            walker->Send(msg::FaceLeft);
            GetHurt();
            FightUntil([this, walker, life] { return !walker->IsActive() && Kills() == life; });
            ExpectNobodyLeft(life);
        }
    }

    /// Nothing can hurt a runner: set going, with another look in each life, it tramples the hero who stands in its
    /// way and goes back to its pool past the stage's bound.
    void StandInTheStampede() {
        const Vector3 left = Require(object::LeftWallMarker)->Position();
        const Vector3 right = Require(object::RightWallMarker)->Position();
        GameObject::Create(object::LeftBoundMarker.Text())->SetPosition(left);
        GameObject::Create(object::RightBoundMarker.Text())->SetPosition(right);
        for (int life = 1; life <= kLives; ++life) {
            const Vector3 start{right.x, kGroundY + 0.045f, hero->Position().z};
            const Ref<GameObject> runner = Pool(pool::EffectPool).Spawn(kind, start);
            runner->Send(msg::SetLook.Numbered(life * 4, 2));
            // The run puts the runner back to rest, so its set-up, which sets it bobbing and stepping, comes after.
            runner->Send(msg::RunLeftRoutine);
            runner->Send(msg::RunLeft);
            GetHurt();
            StandUntil([runner] { return !runner->IsActive(); }, "it never leaves");
            Pass(1);
            Expect(Pool(pool::EffectPool).Count() == 0, "it left something in the effect pool");
            ExpectNobodyLeft(0);
        }
    }

    /// It waits unseen until the scene calls it in beside the hero, and tells the stage once it is gone for good.
    void FightCalledUnit() {
        const Ref<GameObject> rig = Instantiate(kind, hero->Position().WithZ(0));
        const Ref<Character> unit = rig->GetInChildren<Character>();
        Pass(1);
        rig->Broadcast(msg::Enter);
        GetHurt();
        FightUntil([unit] { return unit->HitPoints() <= 0; });
        StandUntil([this] { return UnitsDefeated() > 0; }, "it never tells the stage it is gone");
        Pass(3);
        Expect(UnitsDefeated() == 1, Concat("the stage heard of ", UnitsDefeated(), " defeats, not one"));
        Expect(Pool(pool::EffectPool).Count() == 0, "its effects are still there");
        ExpectNobodyLeft(0);
    }

    /// As the arena's director counted them.
    int UnitsDefeated() const {
        return stage->Object()->GetByClassName("PracticeDirector")->GetField("unitsDefeated").As<int>();
    }

    /// He beats a fighter while the hero looks on, then runs off.
    void WatchAlly() {
        for (int life = 1; life <= kLives; ++life) {
            SpawnWeakFighter();
            const Ref<GameObject> ally = Pool(pool::UnitPool).Spawn(kind, Beside(0.25f));
            StandUntil([this, life] { return Kills() == life; }, "it never beats the fighter");
            StandUntil([ally] { return !ally->IsActive(); }, "it never leaves");
            ExpectNobodyLeft(life);
        }
    }

    /// The run stage's porters: each walks left into the strike points, is knocked flying and leaves the scene. In
    /// the second life A's lamp is out, and B takes it.
    void WatchPorters() {
        WriteSave(kFighterStage, player);
        game.Load(kPorterArena);
        game.Step();
        stage = StageState::Find();
        hero = Require(tag::PlayerTag);
        const Ref<Renderer> lamp = Require(object::Unit10StrikePointRenderer)->Get<Renderer>();
        const float pointA = Require(object::Unit10StrikePointA)->Position().x;
        const int stageObjects = Pool(pool::StagePool).Count();
        for (int life = 1; life <= kLives; ++life) {
            lamp->SetEnabled(life != 2);
            const Ref<GameObject> porter = Pool(pool::UnitPool).Spawn(kind, {pointA + 0.5f, kGroundY, kLane});
            porter->Send(msg::SetSpeed, kPorterSpeed);
            const float start = porter->Position().x;
            StandUntil([porter] { return porter->Layer() == layer::kDead; }, "it is never smashed");
            Expect(porter->Position().x < start, "it never walked");
            Expect(life == 2 ? porter->Position().x < pointA - 0.1f : porter->Position().x >= pointA - 0.1f,
                   "it was smashed in the wrong place");
            StandUntil([porter] { return !porter->IsActive(); }, "it never leaves");
        }
        Pass(1);
        Expect(Pool(pool::UnitPool).Count() == 0, "it left something in the unit pool");
        Expect(Pool(pool::StagePool).Count() == stageObjects, "its hit effects or its shadow are still there");
    }

    /// It has no hit points: it beats a fighter, and goes when it is told to.
    void WatchHelper() {
        // The stage that sends one in marks the two depths between which the firework maker strolls; the arena has
        // none.
        for (const auto& [marker, z] : {std::pair{object::DepthMarkerA, -0.17f}, {object::DepthMarkerB, -0.45f}})
            GameObject::Create(marker.Text())->SetPosition({0, kGroundY, z});
        SpawnWeakFighter();
        const Ref<GameObject> helper = Instantiate(kind, Beside(0.1f));
        StandUntil([this] { return Kills() == 1; }, "it never beats the fighter");
        helper->SendRequired(msg::MarkDefeated);
        StandUntil([helper] { return !helper; }, "it never leaves");
        Pass(2);
        ExpectNobodyLeft(1);
    }

    /// The effect pool's live instances, but for the steam that F's skiff puffs as long as she flies.
    static int EffectsBesidesSteam() {
        const SpawnPool& effects = Pool(pool::EffectPool);
        int count = 0;
        for (int i = 0; i < effects.Count(); ++i)
            count += !effects.GetSpawned(i)->GetName().Text().starts_with(prefab::PopPrefab.Text());
        return count;
    }

    /// The skiff's last stages: F flies in the hero's place, and her lamp-gun's darts are the only blows.
    void FlyAgainst(bool rides) {
        WriteSave(kFighterStage, player);
        game.Load(kSkiffArena);
        Pass(1);
        stage = StageState::Find();
        Require(tag::PlayerTag)->SetActive(false);
        skiff = Require(tag::PartnerFTag)->Get<PartnerControllerF>();
        // Her stages link the attack button to her.
        Require(tag::ActionButtonTagA)->Send(msg::FindPartnerF);
        if (rides) {
            const bool stands = std::ranges::count(kLaneHazards, kind) > 0;
            for (int life = 1; life <= kLives; ++life) {
                const Vector3 ahead = skiff->Position().WithY(kGroundY) + kRight * (stands ? 0.f : 0.5f);
                const Ref<GameObject> unit = Pool(pool::UnitPool).Spawn(kind, ahead);
                FlyUntilHurt();
                // No dart reaches the tendril: it stays until the ride leaves it behind.
                if (kind == prefab::EnemyUnit06)
                    RideOnUntil([unit] { return !unit->IsActive(); });
                else
                    FireUntil(unit, false, [unit] { return !unit->IsActive(); });
            }
        } else {
            const Ref<GreatUnit> giant = Instantiate(kind, skiff->Position() + kRight * 0.15f)->Get<GreatUnit>();
            // The view goes with her.
            CameraController::Find()->target = skiff->Object();
            game.Step();
            giant->SendRequired(msg::AppearRoutine);
            FlyUntilHurt();
            FireUntil(giant->Object(), true, [giant] { return !giant->active; });
            // The crown leaves the scene after its fall; the heart's shell stays, dark.
            Pass(kind == prefab::EnemyUnit02 ? 11 : 6);
            const bool gone = kind == prefab::EnemyUnit02
                                  ? !giant->Object()->IsActive()
                                  : !giant->Object()->FindChild(object::ModelChild)->Get<Renderer>()->IsEnabled();
            Expect(gone, "it is still there");
        }
        Pass(2);
        Expect(Pool(pool::UnitPool).Count() == 0, "it left something in the unit pool");
        // A broken saw's pieces bounce a while before they go; the skiff's own steam keeps coming.
        for (int step = 0; EffectsBesidesSteam() > 0; ++step) {
            Expect(step < kPatience, "its effects are still there");
            game.Step();
        }
    }

    /// The view moves on past what stands in the lane, as the ride would carry it.
    void RideOnUntil(const std::function<bool()>& done) {
        const Ref<GameObject> view = Require(tag::AltTargetTag);
        const float from = view->Position().x;
        for (int step = 0; !done(); ++step) {
            if (step > kPatience) throw Fault{Outcome::Stuck, "it is never left behind"};
            view->SetX(view->Position().x + Time::Delta());
            skiff->health->health = skiff->health->maxHealth;
            game.Step();
        }
        view->SetX(from);
    }

    /// She only hovers there, and is kept whole.
    void FlyUntilHurt() {
        const Ref<PlayerHealth> health = skiff->health;
        for (int step = 0; health->health == health->maxHealth; ++step) {
            if (step > kPatience) throw Fault{Outcome::Stuck, "it never hurts the skiff"};
            game.Step();
        }
        health->health = health->maxHealth;
    }

    /// With the attack button held, she keeps level with the target, and within her darts' reach of it; she slips out
    /// of the lane of the crown's ink as it comes. Nothing keeps her whole: a fight that brings her down is lost.
    void FireUntil(Ref<GameObject> target, bool giant, const std::function<bool()>& done) {
        constexpr float kLevel = 0.01f, kNear = 0.6f, kFar = 0.9f;
        // The crown takes 300 darts, and she stops landing them while its ink goes by.
        constexpr int kGiantPatience = 2 * kPatience;
        const Ref<GameObject> button = Require(tag::ActionButtonTagA);
        const Vector2 pixel = Camera::Showing(*button)->WorldToScreenPoint(button->Position()).XY();
        Hands::PutDown(pixel);
        for (int step = 0; !done(); ++step) {
            if (step > (giant ? kGiantPatience : kPatience)) throw Fault{Outcome::Stuck, "it never falls"};
            Expect(skiff->health->health >= 1, "it brought the skiff down");
            const Vector3 gap = target->Position() - skiff->Position();
            // Small units come at her: backing off from one would leave the ride's view behind.
            const bool backs = giant && gap.x < kNear;
            if (float away = 0; InkComing(away))
                Hands::Steer(0, away);
            else
                Hands::Steer(gap.x > kFar ? 1.f : backs ? -1.f : 0.f, Abs(gap.z) > kLevel ? Sign(gap.z) : 0.f);
            game.Step();
        }
        Hands::Steer(0, 0);
        Hands::Lift(pixel);
        // Her last darts fly on a while: they would meet the next one before it meets her.
        Pass(0.6f);
        Expect(skiff->health->health >= 1, "it brought the skiff down");
    }

    /// Whether a ball of the crown's ink is about to pass her; `away` is the way out of its lane, 0 once she is out.
    bool InkComing(float& away) const {
        // It strikes within 0.145 of her lane and 0.2 of her middle.
        constexpr float kAhead = 0.4f, kBehind = 0.22f, kClear = 0.17f;
        SpawnPool& effects = Pool(pool::EffectPool);
        bool coming = false;
        for (int i = 0; i < effects.Count(); ++i) {
            const Ref<GameObject> ink = effects.GetSpawned(i);
            if (!ink->GetName().Text().starts_with(prefab::Unit02PrefabThrown.Text())) continue;
            const Vector3 offset = skiff->Position() - ink->Position();
            if (offset.x < -kAhead || offset.x > kBehind) continue;
            coming = true;
            if (Abs(offset.z) < kClear) away = offset.z >= 0 ? 1.f : -1.f;
        }
        return coming;
    }

    void SpawnWeakFighter() const {
        Pool(pool::UnitPool).Spawn(prefab::EnemyFighterB, Beside(0.5f))->Get<Enemy>()->hp = 15;
    }

    /// On the side that has more room.
    Vector3 Beside(float distance) const {
        return {hero->Position().x - Sign(hero->Position().x) * distance, kGroundY, kLane};
    }

    void Pass(float seconds) {
        for (int step = 0; step < static_cast<int>(seconds * kStepsPerSecond); ++step) game.Step();
    }

    /// The hero only stands there, and is kept alive.
    void StandUntil(const std::function<bool()>& done, std::string_view otherwise) {
        const Ref<PlayerHealth> health = hero->Get<PlayerHealth>();
        for (int step = 0; !done(); ++step) {
            if (step > kPatience) throw Fault{Outcome::Stuck, std::string(otherwise)};
            health->health = health->maxHealth;
            game.Step();
        }
    }

    void GetHurt() {
        StandUntil([this, hits = stage->hitsTaken] { return stage->hitsTaken > hits; }, "it never hurts the hero");
    }

    /// Back from the pool, the mire hand first heads for its last life's goal and drifts on from there: the hero
    /// keeps beside it, in its lane, until it rakes him.
    void GetHurtBeside(Ref<GameObject> rival) {
        StandUntil(
            [this, rival, hits = stage->hitsTaken] {
                hero->SetPosition((rival->Position() + kRight * 0.15f).WithY(hero->Position().y));
                return stage->hitsTaken > hits;
            },
            "it never hurts the hero");
    }

    void FightUntil(const std::function<bool()>& done) {
        // A retry loads the arena anew.
        const Outcome outcome = PlayUntil(game, bot, Player{}.mostDeaths, [&] { return !stage || done(); });
        if (outcome != Outcome::Cleared) throw Fault{outcome, "the bot gave up"};
        Expect(bool(stage), "the hero lost");
    }

    int Kills() const { return stage->groupA.killedCount + stage->groupB.killedCount + stage->groupC.killedCount; }

    void ExpectNobodyLeft(int kills) {
        Expect(Kills() == kills, Concat(Kills(), " kills were counted, not ", kills));
        Expect(stage->groupA.aliveCount == 0 && stage->groupB.aliveCount == 0 && stage->groupC.aliveCount == 0 &&
                   stage->targetCount == 0,
               "it is still counted alive");
        for (const Slots* slots : {&stage->groupA.slots, &stage->groupB.slots, &stage->groupC.slots, &stage->unitSlots})
            for (int slot = 0; slot < slots->Size(); ++slot) Expect(!(*slots)[slot], "it still holds a slot");
        // A head that came off may still be rolling.
        StandUntil([] { return Pool(pool::UnitPool).Count() == 0; }, "it left something in the unit pool");
    }

    Playthrough& game;
    PrefabName kind;
    Player player;
    Bot bot;
    Ref<StageState> stage;
    Ref<GameObject> hero;
    Ref<PartnerControllerF> skiff;
};

}  // namespace

Outcome PlayDuel(Playthrough& game, PrefabName enemy, Player player) {
    try {
        Duel(game, enemy, player).Play();
    } catch (const Fault& fault) {
        return Fail(fault.outcome, fault.why);
    }
    return Outcome::Cleared;
}

}  // namespace cinder
