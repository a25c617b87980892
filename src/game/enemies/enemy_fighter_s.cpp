#include "game/combat/common.h"
#include "game/combat/effects.h"
#include "game/enemies/light_fighter.h"
#include "game/hero/hero_controller.h"
#include "game/names/effects.h"
#include "game/names/enemies.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_stat_table.h"
#include "game/stage/stage_state.h"
#include "platform/bones/bone_animation.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

constexpr LightTraits kTraits{
    .member =
        {
            // It has no part in the attack token: a pick that lands on it is its own to let pass, and it sends none
            // back.
            .group = EnemyGroupId::B,
            .dropsOnHits = false,
            .yieldsToken = false,
            .wanders = false,
            .keepsTargetOverLives = true,
            .takesPicks = false,
            .keepsLastStep = true,
            .look = {.numberHeight = 0.15f,
                     .tickNumberHeight = 0.15f,
                     .sparks = Sparks::Single,
                     .sparkAbove = 0.5f,
                     .status = {.flameLow = -0.1f, .flameHigh = -0.02f, .smokeHeight = 0}},
        },
    .hurtClips = 3,
    .attack = clip::FighterSClipSwipe,
    .woundedByHolds = false,
};
constexpr Approach kApproach{0.1f, 0.15f, 0.02f};
constexpr Strike kSwipe{.distance = 0.3f, .height = -0.1f, .announcesFirstHit = false, .countsHits = false};
/// The grab reaches from just behind it, the way of the target, so a hero pressed against it is caught too.
constexpr Strike kGrab{.distance = 0.3f, .behind = 0.05f, .height = -0.1f};
constexpr ClipName kBusyClips[] = {clip::FighterSClipSwipe,    clip::FighterSClipGrab,    clip::FighterSClipStaggerA,
                                   clip::FighterSClipStaggerB, clip::FighterSClipDefeatA, clip::FighterSClipDefeatB,
                                   clip::FighterSClipDefeatC,  clip::FighterSClipAppear};
constexpr ClipName kWalks[] = {clip::FighterSClipWalkA, clip::FighterSClipWalkB, clip::FighterSClipWalkC,
                               clip::FighterSClipWalkD};
constexpr ClipName kDefeats[] = {clip::FighterSClipDefeatA, clip::FighterSClipDefeatB, clip::FighterSClipDefeatC};
/// Its hit points are those of a later stage's row, by the stage's level: 1-9, 10-11, 12 and up.
constexpr int kRowOfLevel[] = {11, 12, 13};
constexpr float kGrabChance = 0.5f, kWindUp = 0.5f, kSpawnIn = 0.8f, kWalkPause = 1.11f;
constexpr float kCling = 0.0952137f, kClingDepth = -0.002346f;
constexpr float kDrift = 0.2f, kPushOffDrift = 0.6f, kPushOffTime = 0.1f;
constexpr float kExitReach = 0.11f;
constexpr float kDefeatHold = 2.0f, kSecondFlash = 0.17f;
constexpr int kLooksPerKind = 5;
/// How each of the ten drops that it bursts into falls, and which of the five looks of its kind it takes.
struct Drop {
    Message fall;
    int look;
};
constexpr Drop kDrops[] = {{msg::PickGravityLight, 1},  {msg::PickGravityLight, 1}, {msg::PickGravityLight, 2},
                           {msg::PickGravityMedium, 3}, {msg::PickGravityLight, 4}, {msg::PickGravityLight, 4},
                           {msg::PickGravityMedium, 4}, {msg::PickGravityHeavy, 5}, {msg::PickGravityMedium, 5},
                           {msg::PickGravityLight, 5}};

/// The ink drudge: a slow, hunched spirit that shuffles straight at the hero, swipes, or seizes him and clings to his
/// back, draining him until he shakes it off. One that dies lets him go; one that leaves leaves him to shake free.
class EnemyFighterS final : public LightFighter {
public:
    EnemyFighterS() : LightFighter(kTraits) {}

    static void Describe(ScriptType<EnemyFighterS>& type) {
        using Self = EnemyFighterS;
        type.Include<LightFighter>();
        type.Field("rootMotion", &Self::rootMotion);
        type.Field("voiceTimer", &Self::voiceTimer);
        type.Field("latchHitInterval", &Self::latchHitInterval);
        type.Field("exitAtMarker", &Self::exitAtMarker);
        type.Field("defeatVariant", &Self::defeatVariant);
        type.On(msg::Start, [](Self& self) {
            self.Start();
            // The first grab of a stage is allowed at once.
            self.stage->sharedTimerRunning = true;
            self.stage->sharedTimer = Max(self.stage->sharedTimer, self.stage->sharedTimerLimit);
        });
        type.On(msg::SpawnedMessage, &Self::Activate);
        type.On(msg::DespawnedMessage, [](Self& self) { self.ReportKill(); });
        type.On(msg::Update, &Self::Update);
        type.On(msg::AfterUpdate, &Self::DecideAction);
        type.On(msg::EnemyAttackRoutine, &Self::AttackRoutine);
        type.On(msg::FighterSGrabRoutine, &Self::GrabRoutine);
        type.On(msg::FighterSWalkPauseRoutine, &Self::WalkPauseRoutine);
        type.On(msg::HoldStartMessage, &Self::LatchOn);
        type.On(msg::HeroEscapeMessage, &Self::LatchOff);
        // Drawn off by an ally, it keeps its place among the fighters.
        type.On(msg::SetTargetMessage, [](Self& self, Ref<GameObject> ally) { self.SetTarget(ally); });
        type.On(msg::HideBar, [](Self& self) { self.bar.Hide(); });
        type.On(msg::RelayDamageC, [](Self& self, int amount) { self.StartRoutine(msg::DamageMessageC, amount); });
        type.On(msg::EnableExit, [](Self& self) {
            self.exitAtMarker = true;
            self.FindExit();
        });
    }

private:
    /// What it leaves, shows and bursts into; nothing of the item or unit pools, which it never takes from.
    void RequireOwnPrefabs() const override {
        for (const PrefabName each :
             {prefab::PickupPrefabA, prefab::PickupPrefabB, prefab::PickupPrefabC, prefab::DefeatBurstPrefab,
              prefab::DamageNumberPrefab, prefab::HitEffectPrefabA, prefab::HitEffectPrefabB, prefab::HitSparkPrefab,
              prefab::StatusEffectPrefabA, prefab::StatusEffectPrefabB})
            RequirePrefab(pool::StagePool, each);
        RequirePrefab(pool::EffectPool, DropsPrefab());
        RequirePrefab(pool::StagePool, prefab::FlashEffectPrefab);
    }

    void Activate() {
        // A plainly wrong result otherwise: a life that ended clinging would start the next one biting the hero
        // from wherever it comes in.
        latched = false;
        FindExit();
        ResetLife();
        SetLayer(layer::kDead);
        JoinGroup();
        attackPower = Random::Range(3, 6);
        const int level = stage->stageLevel;
        if (StageStatTable::Find(level))
            hp = maxHp = StageStatTable::Find(kRowOfLevel[level <= 9 ? 0 : level <= 11 ? 1 : 2])->hitPoints;
        moveSpeed = Random::Range(0.05f, 0.075f);
        walking = defeated = false;
        drift = kDrift;
        TurnToTarget();
        walk = PickOne(kWalks);
        bones->Play(clip::FighterSClipAppear);
        StartRoutine(SpawnInRoutine());
        AudioController::Play(sound::FighterSSoundAppear);
        AudioController::Play(sound::FighterSSoundVoice);
    }

    Routine SpawnInRoutine() {
        co_yield Seconds{kSpawnIn};
        SetLayer(layer::kTarget);
        walking = true;
        bones->CrossFade(walk, 0.2f);
    }

    void FindExit() {
        if (exitAtMarker && !exit) exit = Find(object::ExitMarker);
    }

    /// Its turn to the target, which its clips hold back only where it walks; level with it or edge-on, it stays so.
    void TurnToTarget() {
        if (const float side = target->Position().x - Position().x; side != 0 && model->LocalScale().x != 0) Face(side);
    }

    void Update() {
        bar.Update(hp, maxHp);
        if (clipBusy && rootMotion) Translate(kRight * (drift * Facing() * rootMotion->LocalScale().x * Time::Delta()));
        UpdateStatus();
        clipBusy = bones->IsPlayingAny(kBusyClips);
    }

    void DecideAction() {
        if (latched) {
            Cling();
        } else {
            if (walking && targetStatus) CloseIn();
            if (!clipBusy) {
                bones->CrossFade(walking ? walk : clip::EnemyClipIdle, 0.2f);
                TurnToTarget();
            }
        }
        // Without a marker in the scene there is nowhere to leave by. Its voice still has this step.
        if (exitAtMarker && exit && Position().x <= exit->Position().x + kExitReach) Leave();
        if (hp >= 1 && Elapsed(voiceTimer, voiceInterval)) {
            AudioController::Play(sound::FighterSSoundVoice);
            voiceInterval = static_cast<float>(Random::Range(4, 10));
        }
    }

    // Attacks.

    void CloseIn() override {
        if (AimApproach(kApproach) && !clipBusy && alive) {
            const bool grabs = Random::Value() >= kGrabChance && stage->sharedTimer >= stage->sharedTimerLimit;
            StartRoutine(grabs ? msg::FighterSGrabRoutine : msg::EnemyAttackRoutine);
        }
        Walk();
    }

    Routine AttackRoutine() {
        walking = false;
        bones->CrossFade(clip::FighterSClipSwipe, 0.2f);
        co_yield Seconds{kWindUp};
        AudioController::Play(sound::FighterSSoundStrike);
        Sweep(kSwipe, Facing());
        walking = true;
    }

    Routine GrabRoutine() {
        walking = false;
        bones->CrossFade(clip::FighterSClipSwipe, 0.2f);
        co_yield Seconds{kWindUp};
        AudioController::Play(sound::FighterSSoundStrike);
        const float side = Position().x >= target->Position().x ? -1.f : 1.f;
        const Vector3 origin = Position() + Vector3{-kGrab.behind * side, kGrab.height, 0};
        for (const RaycastHit& hit :
             Physics::SphereCastAll(origin, kGrab.radius, kRight * side, kGrab.distance, attackMask)) {
            if (hit.collider->Layer() == layer::kHero) hit.collider->Send(msg::GrabHeroMessage, Object());
        }
        walking = true;
    }

    // Clinging.

    void LatchOn() {
        StopRoutine(msg::EnemyAttackRoutine);
        StopRoutine(msg::FighterSGrabRoutine);
        bones->Stop(clip::FighterSClipSwipe);  // it has no run to stop
        bones->Play(clip::FighterSClipGrab);
        latched = true;
        const Vector3 at = target->Position();
        SetPosition({Position().x <= at.x ? at.x - kCling : at.x + kCling, at.y, at.z + kClingDepth});
        TurnToTarget();
    }

    void Cling() {
        if (!Elapsed(latchTimer, latchHitInterval)) return;
        // Each bite lands on the side he faces; edge-on counts as facing left.
        const int bite = static_cast<int>(static_cast<float>(attackPower) * 0.5f);
        if (hero->FacesRight())
            hero->TakeHitFromRight(bite);
        else
            hero->TakeHitFromLeft(bite);
        RandomCameraShake(*camera);
    }

    void LatchOff() {
        if (hp <= 0) return;
        latched = false;
        StopRoutine(msg::EnemyAttackRoutine);
        StopRoutine(msg::FighterSGrabRoutine);
        bones->Stop(clip::FighterSClipGrab);
        TurnToTarget();
        bones->Play(Random::Range(1, 3) == 1 ? clip::FighterSClipStaggerA : clip::FighterSClipStaggerB);
        walking = true;
        StartRoutine(PushOffRoutine());
        AudioController::Play(sound::FighterSSoundStrike);
    }

    Routine PushOffRoutine() {
        drift = kPushOffDrift;
        co_yield Seconds{kPushOffTime};
        drift = kDrift;
    }

    /// Its defeat sets a hero it clings to free.
    void LetGo() {
        // His escape runs as the drudge's own: it leaves the stage seconds after he has risen.
        if (latched && hero) StartRoutine(hero->BreakFree());
        latched = false;
    }

    void Leave() { Pool(pool::UnitPool).Despawn(*this); }

    // Hits and its end.

    void Reel() override {
        if (clipBusy || Random::Value() <= 0.3f) return;
        // A second pause starts afresh, or the first one's end would cut it short.
        RestartRoutine(msg::FighterSWalkPauseRoutine);
        const ClipName stagger = Random::Value() > 0.7f ? clip::FighterSClipStaggerA : clip::FighterSClipStaggerB;
        bones->State(stagger).speed = Random::Range(0.85f, 1.15f);
        bones->CrossFade(stagger, 0.2f);
        TurnToTarget();
    }

    Routine WalkPauseRoutine() {
        walking = false;
        co_yield Seconds{kWalkPause};
        walking = true;
    }

    void PlayHitSounds() override { PlayHitTrio(sound::EnemySoundHitB, sound::FighterSSoundHurt, 0.85f); }

    void Fall() override {
        if (!alive) return;
        NotifyDefeat();
        walking = false;
        StartRoutine(DefeatRoutine());
    }

    Routine DefeatRoutine() {
        LetGo();
        StopRoutine(msg::EnemyAttackRoutine);
        StopRoutine(msg::FighterSGrabRoutine);
        SetLayer(layer::kDead);
        bones->StopAll();
        if (target && target->Position().x != Position().x) Face(target->Position().x - Position().x);
        bones->Play(PickOne(kDefeats));
        AudioController::Play(sound::EnemySoundScatter);
        if (Random::Value() > 0.7f) AudioController::Play(sound::EnemySoundDefeatB);
        Flash();
        BurstIntoDrops();
        co_yield Seconds{kSecondFlash};
        Flash();
        hero->CountBossKill();
        co_yield Seconds{kDefeatHold};
        co_yield BlinkRoutine();
    }

    /// Its side and lean are drawn before it is asked for, so a stage short of flashes draws as any other.
    void Flash() const {
        const float side = Random::Range(1, 3) == 1 ? 1.07f : -1.07f;
        const float lean = static_cast<float>(Random::Range(-20, 20));
        const Ref<GameObject> flash =
            SpawnFor(0.48f, pool::StagePool, prefab::FlashEffectPrefab, Position() + Vector3{0, 0.14f, -0.027f});
        if (!flash) return;
        flash->SetLocalScale({side, 1.07f, 1});
        // Each flash leans its own way in the picture.
        flash->GetInChildren<Sprite>()->Object()->SetLocalEulerAngles({35, 0, lean});
    }

    PrefabName DropsPrefab() const {
        return defeatVariant == 4 ? prefab::InkSpatterPrefabA : prefab::InkSpatterPrefabB;
    }

    /// Only the four kinds of drudge burst, each into drops of its own five looks.
    void BurstIntoDrops() const {
        if (defeatVariant < 1 || defeatVariant > 4) return;
        const int firstLook = defeatVariant == 4 ? 0 : (defeatVariant - 1) * kLooksPerKind;
        for (const Drop& drop : kDrops) {
            const Ref<GameObject> piece = Pool(pool::EffectPool).Spawn(DropsPrefab(), Position() + kUp * 0.15f);
            if (!piece) continue;
            piece->SendRequired(drop.fall);
            piece->SendRequired(msg::ShowFrame.Numbered(firstLook + drop.look));
        }
    }

    Routine BlinkRoutine() {
        co_yield BlinkFaster(model->Get<Renderer>());
        Vanish();
    }

    /// It leaves two coins, or one and a piece, or two and the rarer drop.
    void Vanish() override {
        const Vector3 place = VanishInSmoke();
        const int roll = Random::Range(0, 6);
        if (roll == 0) Pool(pool::StagePool).Spawn(prefab::PickupPrefabC, place);
        if (roll == 1) Pool(pool::StagePool).Spawn(prefab::PickupPrefabB, place);
        for (int i = roll == 1 ? 1 : 2; i > 0; --i)
            Pool(pool::StagePool).Spawn(prefab::PickupPrefabA, place + kUp * Random::Range(0.f, 0.15f));
    }

    Ref<GameObject> rootMotion, exit;
    ClipName walk = clip::FighterSClipWalkA;
    float latchHitInterval = 0.8f;
    int defeatVariant = 1;  ///< 1 to 4 burst into drops as they fall; any other does not.
    float latchTimer = 0;   ///< Runs only while it clings, and on into the next life.
    float voiceTimer = 0, voiceInterval = 0;
    float drift = kDrift;  ///< How far its clips carry it.
    bool exitAtMarker = false, walking = false, latched = false, defeated = false;
};

}  // namespace

void RegisterEnemyFighterS(ScriptRegistry& registry) { registry.Add<EnemyFighterS>(); }

}  // namespace cinder
