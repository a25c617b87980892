#include "game/combat/common.h"
#include "game/enemies/boss.h"
#include "game/names/bosses.h"
#include "game/names/enemies.h"
#include "game/names/hero_cues.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_state.h"
#include "platform/bones/bone_animation.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/sprite_animator.h"

namespace cinder {
namespace {

constexpr ClipName kBusyClips[] = {clip::Boss09ClipStrike,  clip::Boss09ClipWaveA,   clip::Boss09ClipWaveB,
                                   clip::Boss09ClipWindUp,  clip::Boss09ClipSprayA,  clip::Boss09ClipSprayB,
                                   clip::Boss09ClipVolleyA, clip::Boss09ClipVolleyB, clip::Boss09ClipRecover,
                                   clip::BossClipDefeatA,   clip::BossClipDefeatB,   clip::BossClipDefeatC};
// H comes again as he vanishes.
constexpr Message kBandmasterFallCues[] = {msg::BossDefeatMessageA, msg::StageCueMessageG, msg::BossDefeatMessageB,
                                           msg::StageCueMessageA, msg::HideControlsMessage};
constexpr Message kBandmasterStilledCues[] = {msg::StageCueMessageH, msg::StageCueMessageB};
// Its smoke rises from farther behind it than a fighter's, and a blow that cannot be critical makes no sound.
constexpr BossTraits kTraits{.number = 9,
                             .look = {.criticalLeaps = false,
                                      .criticalToModel = true,
                                      .status = {.flameSpread = 0.08f, .flameLow = -0.08f, .smokeDepth = 0.2f}},
                             .soundsOnBodyHits = true,
                             .plainHitsSound = false,
                             .busyClips = kBusyClips,
                             .fallCues = kBandmasterFallCues,
                             .stilledCues = kBandmasterStilledCues,
                             .blastSpread = 0.15f,
                             // It starts by its own turn, which leaves an edge-on body edge-on.
                             .turnsAtStart = false};
constexpr Message kAttacks[] = {msg::Boss09StrikeRoutine, msg::Boss09SprayAttack, msg::Boss09VolleyAttack,
                                msg::Boss09WaveStrikeA, msg::Boss09WaveStrikeB};

constexpr float kWalkSpeed = 0.13f;
constexpr float kCloseReach = 0.28f, kCloseDepth = 0.02f, kMiddleReach = 0.7f, kMiddleDepth = 0.06f;
constexpr float kStaleAfter = 2;
constexpr FloatRange kStrikeWait{1.5f, 2.5f};
/// From this far off, in x or in depth, it may vanish and come back beside the hero.
constexpr float kTeleportFromX = 0.2f, kTeleportFromZ = 0.1f, kTeleportAbove = 0.2f, kLandingGap = 0.24f;
constexpr Vector3 kPuffOffset{0, -0.0712f, -0.0715f};
constexpr float kPuffScale = 0.001f;
constexpr float kSpotLeft = -0.0367863f, kSpotRight = 0.0931159f, kAway = 100;
constexpr Strike kMace{.radius = 0.15f,
                       .distance = 0.6f,
                       .behind = 0.15f,
                       .height = 0,
                       .rise = 0.1f,
                       .heavy = true,
                       .announcesFirstHit = false};
constexpr int kSprayShots = 7, kVolleyStrikes = 4;
constexpr FloatRange kVolleyAside{-0.5f, 0.5f}, kVolleyDepth{-0.5194521f, -0.1666088f};
constexpr float kMarkHeight = 0.1849f, kMarkDepth = 0.0151912f, kMarkMirrorShift = 0.0225157f;
constexpr float kMarkerScale = 0.0009809104f;
/// Each piece of a volley strike's burst, by the look it takes and then the way it flies.
constexpr std::pair<Message, Message> kVolleyPieces[] = {{msg::PieceSetupMessageE, msg::PieceSetupMessageC},
                                                         {msg::PieceSetupMessageH, msg::PieceSetupMessageD},
                                                         {msg::PieceSetupMessageH, msg::PieceSetupMessageD},
                                                         {msg::PieceSetupMessageH, msg::PieceSetupMessageG}};
constexpr Vector3 kFinalPlace{1.276f, 0.3162432f, -0.2998f}, kHeroFinalPlace{0.911f, kGroundY, -0.2959051f};
constexpr float kFinalFollowSpeed = 20;
constexpr int kWhiteOut = 3;
constexpr Vector3 kShadowLift{0, 0.01f, 0};
constexpr float kShadowScale = 0.0017f;

/// The Bandmaster, a tin drum major as tall as a lamp post, from the same music box as the drummers. He clubs the
/// hero with his mace, sends a shock wave along the floor, rains brass on him, drums up his drummers around him,
/// and steps out of a puff of smoke right beside him.
class Boss09 final : public Boss {
public:
    Boss09() : Boss(kTraits) {}

    static void Describe(ScriptType<Boss09>& type) {
        using Self = Boss09;
        type.Include<Boss>();
        type.Field(
            "moveSpeed", [](Self & self) -> auto& { return self.pace.speed; });
        type.Field(
            "verticalDrift", [](Self & self) -> auto& { return self.pace.drift; });
        type.Field(
            "strikeInterval", [](Self & self) -> auto& { return self.strike.interval; });
        type.Field(
            "waveInterval", [](Self & self) -> auto& { return self.wave.interval; });
        type.Field(
            "sprayInterval", [](Self & self) -> auto& { return self.spray.interval; });
        type.Field(
            "volleyInterval", [](Self & self) -> auto& { return self.volley.interval; });
        type.Field("facingPart", &Self::facingPart);
        type.On(msg::Awake, [](Self& self) {
            self.Awake();
            // A stage without its result panel stops him here, as he wakes, and not only as he falls.
            Require(tag::ResultPanelTag);
        });
        type.On(msg::Start, [](Self& self) {
            self.hero = Require(tag::PlayerTag);
            self.RequirePrefabs();
            self.Start();
            self.FaceHero();
        });
        // The busy test and the statuses run while it waits, too.
        type.On(msg::Update, [](Self& self) {
            self.Update();
            self.RefreshBusy();
            self.UpdateStatus();
            // His shadow follows him while he fights; from his fall on it stays where he fell.
            if (self.shadow && !self.DefeatStarted()) self.shadow->SetPosition(self.Position() + kShadowLift);
        });
        type.On(msg::AppearRoutine, &Self::AppearRoutine);
        type.On(msg::Boss09SprayPose, [](Self& self) { return self.CastRoutine(Cast::Pose); });
        type.On(msg::Boss09StrikeRoutine, &Self::StrikeRoutine);
        type.On(msg::Boss09WaveStrikeA, [](Self& self) { return self.WaveStrike(clip::Boss09ClipWaveA); });
        type.On(msg::Boss09WaveStrikeB, [](Self& self) { return self.WaveStrike(clip::Boss09ClipWaveB); });
        type.On(msg::Boss09SprayAttack, [](Self& self) { return self.CastRoutine(Cast::Spray); });
        type.On(msg::Boss09VolleyAttack, [](Self& self) { return self.CastRoutine(Cast::Volley); });
        type.On(msg::Boss09TeleportRoutine, &Self::TeleportRoutine);
    }

private:
    enum class Cast { Pose, Spray, Volley };

    void Act() override {
        if (!busy) AnimateWalk(kWalkSpeed);
        FaceHero();
        if (!busy) Approach();
        RunTimers();
    }

    /// Its spotlight keeps in front of it.
    void FaceHero() {
        if (busy) return;
        const float side = ToHero().x;
        TurnFromAway();
        const float spot = facingPart->LocalPosition().x;
        if (side < 0 && spot > 0) facingPart->SetLocalX(kSpotLeft);
        if (side > 0 && spot < 0) facingPart->SetLocalX(kSpotRight);
    }

    /// It keeps beside the hero; each attack waits for him to come within its reach.
    void Approach() {
        AimBesideHero();
        const Vector3 gap = ToHero();
        const float dx = Abs(gap.x), dz = Abs(gap.z);
        if (gap.x != 0 && hero->Layer() == layer::kHero) {
            if (dx <= kCloseReach && dz < kCloseDepth) {
                if (strike.ready) StartAttack(msg::Boss09StrikeRoutine);
                if (wave.ready) StartWaveStrike();
            }
            if (dx <= kMiddleReach && dz < kMiddleDepth) {
                if (wave.ready) StartWaveStrike();
                if (spray.ready) StartAttack(msg::Boss09SprayAttack);
            }
            if (volley.ready) StartAttack(msg::Boss09VolleyAttack);
        }
        Step(false);
    }

    bool MayAttack() const { return !busy && !attacking; }

    void RequirePrefabs() const {
        RequireHitAndBlastPrefabs();
        for (const PrefabName each : {prefab::StatusEffectPrefabA, prefab::StatusEffectPrefabB})
            RequirePrefab(pool::StagePool, each);
        for (const PrefabName each : {prefab::Boss09PrefabWave, prefab::Boss09PrefabSprayShot,
                                      prefab::Boss09PrefabVolleyMarker, prefab::Boss09PrefabVolleyPiece})
            RequirePrefab(pool::EffectPool, each);
        RequirePrefab(pool::UnitPool, prefab::EnemyFighterO);
        RequirePrefab(pool::EffectPool, prefab::Boss09PrefabTeleport);
        RequirePrefab(pool::StagePool, prefab::Boss09PrefabShadow);
    }

    void StartAttack(Message attack) {
        if (MayAttack()) StartRoutine(attack);
    }

    void StartWaveStrike() {
        if (MayAttack()) StartRoutine(Random::Value() > 0.5f ? msg::Boss09WaveStrikeB : msg::Boss09WaveStrikeA);
    }

    void RunTimers() {
        const float dt = Time::Delta();
        // A wave strike that waits holds no clock back.
        if (!strike.ready && !spray.ready && !volley.ready && !busy)
            for (Readiness* attack : {&strike, &wave, &spray}) attack->timer += dt;
        // The drummers come only while all but one of the last have gone.
        if (stage->groupB.aliveCount <= 1) {
            volley.timer += dt;
            if (!busy && volley.Ripen()) volley.interval = static_cast<float>(Random::Range(5, 10));
        }
        // Only an attack that starts resets the wait, so once it has run out the next trigger goes stale at once.
        if (strike.ready || wave.ready || spray.ready || volley.ready) {
            readyAge += dt;
            if (readyAge >= kStaleAfter)
                for (Readiness* attack : {&strike, &wave, &spray, &volley})
                    if (attack->ready) attack->Clear();
        }
        if (busy) return;
        if (strike.Ripen()) {
            strike.interval = kStrikeWait.Draw();
            MaybeTeleport();
        }
        if (wave.Ripen()) {
            wave.interval = static_cast<float>(Random::Range(2, 4));
            MaybeTeleport();
        }
        if (spray.Ripen()) spray.interval = static_cast<float>(Random::Range(14, 18));
    }

    void MaybeTeleport() {
        const Vector3 gap = ToHero();
        if ((Abs(gap.x) > kTeleportFromX || Abs(gap.z) > kTeleportFromZ) && Random::Value() > kTeleportAbove)
            StartRoutine(msg::Boss09TeleportRoutine);
    }

    void BeginAttack(Readiness& trigger, ClipName clip) {
        attacking = true;
        trigger.Clear();
        readyAge = 0;
        bones->Play(clip, PlayMode::StopAll);
    }

    void ShowBody(bool shown) const { model->Get<Renderer>()->SetEnabled(shown); }

    /// It raises the mace and brings it down in front of it.
    Routine StrikeRoutine() {
        BeginAttack(strike, clip::Boss09ClipStrike);
        co_yield Seconds{0.47f};
        AudioController::Play(sound::Boss09VoiceB);
        camera->ShakeClipB();
        Strike blow = kMace;
        blow.damageFrom = attackPower - 3;
        blow.damageTo = attackPower + 1;
        Sweep(blow, Facing());
        co_yield Seconds{0.69f};
        attacking = false;
    }

    /// The mace strikes the floor, and a wave runs along it the way he faces. It clears the melee trigger, not its
    /// own.
    Routine WaveStrike(ClipName windUp) {
        BeginAttack(strike, windUp);
        co_yield Seconds{0.47f};
        AudioController::Play(Random::Value() >= 0.5f ? sound::Boss09VoiceA : sound::Boss09VoiceB);
        AudioController::Play(sound::Boss09SoundWave);
        camera->ShakeClipB();
        // Told its way, the wave mirrors itself; edge-on, it runs right. With none to spare the strike still ends, or
        // he would never attack again.
        if (const auto wave = Pool(pool::EffectPool).Spawn(prefab::Boss09PrefabWave, Position()))
            wave->Send(Heading() < 0 ? msg::GoLeftMessage : msg::GoRightMessage);
        co_yield Seconds{2.6f};
        attacking = false;
    }

    /// The wind-up, the two clips of the throw, the recovery. The pose only looks the part: it throws nothing.
    Routine CastRoutine(Cast cast) {
        const bool pose = cast == Cast::Pose, volleys = cast == Cast::Volley;
        const ClipName first = volleys ? clip::Boss09ClipVolleyA : clip::Boss09ClipSprayA;
        const ClipName second = volleys ? clip::Boss09ClipVolleyB : clip::Boss09ClipSprayB;
        if (pose)
            bones->Play(clip::Boss09ClipWindUp);
        else
            BeginAttack(volleys ? volley : spray, clip::Boss09ClipWindUp);
        co_yield Seconds{0.43f};
        bones->Stop(clip::Boss09ClipWindUp);
        bones->Play(first);
        if (!pose) {
            StartRoutine(volleys ? VolleyBurst() : SprayRoutine());
            AudioController::Play(Random::Value() >= 0.5f ? sound::Boss09VoiceA : sound::Boss09VoiceC);
            AudioController::Play(sound::Boss09SoundWhoosh);
        }
        co_yield Seconds{volleys ? 0.32f : 0.16f};
        bones->Stop(first);
        bones->Play(second);
        co_yield Seconds{pose ? 1.5f : 2};
        bones->Stop(second);
        bones->Play(clip::Boss09ClipRecover);
        co_yield Seconds{0.2f};
        bones->Play(clip::BossClipIdle);
        if (!pose) attacking = false;
    }

    /// Seven falls of brass, each where the hero stands as it comes. It outlasts the attack, and the boss.
    Routine SprayRoutine() const {
        co_yield Seconds{0.2f};
        for (int shot = 0; shot < kSprayShots; ++shot) {
            if (shot > 0) co_yield Seconds{0.5f};
            Pool(pool::EffectPool).Spawn(prefab::Boss09PrefabSprayShot, hero->Position().WithY(kGroundY), kLyingFlat);
        }
    }

    Routine VolleyBurst() {
        co_yield Seconds{0.2f};
        for (int strike = 0; strike < kVolleyStrikes; ++strike) {
            if (strike > 0) co_yield Seconds{0.15f};
            StartRoutine(VolleyRoutine());
        }
    }

    /// A drummer drops somewhere near the hero, in the open lane.
    Routine VolleyRoutine() const {
        const Vector3 landing{hero->Position().x + kVolleyAside.Draw(), kGroundY, kVolleyDepth.Draw()};
        const bool mirrored = Random::Range(1, 3) == 2;
        const Vector3 mark{mirrored ? landing.x - kMarkMirrorShift : landing.x, kMarkHeight, landing.z - kMarkDepth};
        // With no marker to spare, setting its scale would crash the strike, and no drummer would come.
        if (const auto marker = Pool(pool::EffectPool).Spawn(prefab::Boss09PrefabVolleyMarker, mark, kTilt))
            marker->SetScaleX(mirrored ? -kMarkerScale : kMarkerScale);
        for (const auto& [look, path] : kVolleyPieces) {
            const Ref<GameObject> piece = Pool(pool::EffectPool).Spawn(prefab::Boss09PrefabVolleyPiece, mark);
            piece->SendRequired(look);
            piece->SendRequired(path);
        }
        co_yield Seconds{0.15f};
        Pool(pool::UnitPool).Spawn(prefab::EnemyFighterO, landing);
    }

    /// Gone in a puff of smoke, and back at the hero's side.
    Routine TeleportRoutine() {
        SetLayer(layer::kDead);
        active = false;
        // His statuses end, but their tint stays on him till something else sets it.
        status.EndKeepingTint();
        Puff();
        if (Random::Value() >= 0.6f) AudioController::Play(sound::Boss09VoiceA);
        AudioController::Play(sound::Boss09SoundWhoosh);
        co_yield Seconds{0.06f};
        ShowBody(false);
        co_yield Seconds{0.4f};
        const float side = Random::Range(1, 3) == 1 ? 1.f : -1.f;
        SetPosition(Position().WithX(hero->Position().x + side * kLandingGap));
        SetPosition(Position().WithZ(hero->Position().z));
        Puff();
        AudioController::Play(sound::Boss09SoundWhoosh);
        co_yield Seconds{0.06f};
        ShowBody(true);
        co_yield Seconds{0.2f};
        active = true;
        SetLayer(layer::kTarget);
    }

    /// Without smoke to spare he still vanishes and comes back: stranded out of the fight, he could not be beaten.
    void Puff() const {
        if (const auto puff =
                Pool(pool::EffectPool).Spawn(prefab::Boss09PrefabTeleport, Position() + kPuffOffset, kTilt)) {
            puff->SetLocalScale(kOne * kPuffScale);
            puff->Send(msg::Boss09TeleportRoutine);
        }
    }

    /// Shows itself; `BeginBattle` sets it fighting.
    Routine AppearRoutine() {
        SetVisible(true);
        co_yield Seconds{0.4f};
        shadow = Pool(pool::StagePool).Spawn(prefab::Boss09PrefabShadow, Position() + kShadowLift, kTilt);
        if (shadow) shadow->SetLocalScale(kOne * kShadowScale);
    }

    void PlayHitSounds() override {
        AudioController::Play(Random::Value() < 0.7f ? sound::EnemySoundHitA : sound::EnemySoundHitB);
        if (Random::Value() >= 0.7f) AudioController::Play(sound::Boss09SoundCry);
        AudioController::Play(sound::EnemySoundHitC);
    }

    void DefeatShudder() override {
        bones->Play(PickDefeatClip());
        AudioController::Play(sound::Boss09SoundCry);
    }

    Routine DefeatRoutine() override {
        // Caught in a puff of smoke, it shows itself to fall.
        StopRoutine(msg::Boss09TeleportRoutine);
        ShowBody(true);
        attacking = false;
        StopRoutines(kAttacks);
        BeginDefeat();
        AudioController::Play(sound::Boss09VoiceA);
        co_yield ConvulseRoutine();

        for (const Message cue : {msg::StageCueMessageH, msg::StageCueMessageC}) stage->Send(cue);
        stage->PlayFigureClip(kWhiteOut);
        AudioController::Play(sound::Boss09SoundCollapse);
        DefeatBlast();
        SetLayer(layer::kDead);
        SetVisible(false);
        facingPart->SetPosition(kOne * kAway);
        camera->followSpeed = kFinalFollowSpeed;
        SetPosition(kFinalPlace);
        Face(-1);
        hero->SetPosition(kHeroFinalPlace);
        hero->Send(msg::FaceRightMessage);
        stage->Send(msg::Boss09FinalCueMessage);
        co_yield AftershockRoutine();
    }

    Ref<GameObject> facingPart;  ///< A spotlight on the floor.
    Ref<GameObject> shadow;
    Readiness strike{0}, wave{0}, spray{0}, volley{0};
    float readyAge = 0;  ///< How long the raised triggers have waited, all told; only an attack resets it.
    bool attacking = false;
};

/// A spark of the drum's blast where a drummer comes down: one message gives its look, the next its flight.
class Boss09VolleyPiece final : public Script {
public:
    static void Describe(ScriptType<Boss09VolleyPiece>& type) {
        using Self = Boss09VolleyPiece;
        type.Field("animator", &Self::animator);
        type.On(msg::SpawnedMessage, [](Self& self) { return ReturnAfter(kLife, self.Object()); });
        type.On(msg::Update, [](Self& self) { self.Translate(self.velocity * Time::Delta(), Space::World); });
        type.On(msg::PieceSetupMessageE, [](Self& self) { self.animator->Play(clip::Boss09ClipPieceFlash); });
        type.On(msg::PieceSetupMessageH, [](Self& self) { self.animator->Play(clip::Boss09ClipPieceSpark); });
        type.On(msg::PieceSetupMessageC, [](Self& self) { self.velocity = {}; });
        type.On(msg::PieceSetupMessageD, [](Self& self) {
            self.velocity = Vector3{RandomSign() * kSidewaysSpeed.Draw(), kRiseSpeed.Draw(), 0};
        });
        type.On(msg::PieceSetupMessageG, [](Self& self) { self.velocity = kUp * kUpSpeed; });
    }

private:
    static constexpr float kLife = 0.45f, kUpSpeed = 0.5f;
    static constexpr FloatRange kSidewaysSpeed{0.2f, 0.35f}, kRiseSpeed{0.1f, 0.25f};

    Ref<SpriteAnimator> animator;
    Vector3 velocity;
};

}  // namespace

void RegisterBoss09(ScriptRegistry& registry) { registry.Add<Boss09, Boss09VolleyPiece>(); }

}  // namespace cinder
