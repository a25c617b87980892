/*
 * Runs a ride stage that ends in a boss: a fixed wave schedule, the boss's timed arrival, and two
 * repeating spawns that messages switch on. The stage moves on through the messages bound in
 * Describe: IntroRoutine starts the inherited schedule, StartBoss starts the arrival, and the
 * linked unit's fall starts the outro. Update carries what runs frame by frame, namely the intro
 * slider, the road tiles and the two timed runs, and the routines and cues set the state it reads.
 */
#include "game/directors/prelude.h"
#include "game/directors/ride_director.h"
#include "game/names/combat.h"
#include "game/names/messages.h"
#include "game/names/partners.h"
#include "game/names/units.h"
#include "platform/engine/animation.h"

namespace cinder {
namespace {

using enum RideWave;

constexpr StageFacts kFacts{
    .number = 42, .heroEntry = {-100, 100, -0.2959051f}, .savesProgress = false, .wake = kRideWakeFirst};
constexpr RideFacts kRide{.seat = {-0.728f, 0, 0.05882895f}, .tileSpacing = 5.35f, .wakeSeated = kRideWakeSeated};

constexpr RideStep kSchedule[] = {
    {None, 2},         {HazardRow, 2},        {VolleyA, 3},      {None, 5},        {GroupCAtA, 1.5f},
    {GroupDAtB, 3},    {GroundHazardRun, 22}, {RideDropFour, 2}, {RideDropTwo, 2}, {RideDropFour, 2},
    {GroupCAtA, 1.5f}, {GroupDAtB, 1.5f},     {GroupCAtA, 1.5f}, {GroupDAtB, 1},   {AlternatingWave, 13},
    {RideDropFour, 2}, {RideDropFour, 4},     {Boss, 0},
};
constexpr LaneUnit kAlternating[] = {
    LaneUnit::Far, LaneUnit::NearWithEffect, LaneUnit::Far, LaneUnit::Near, LaneUnit::Far, LaneUnit::NearWithEffect,
    LaneUnit::Far, LaneUnit::NearWithEffect, LaneUnit::Far, LaneUnit::Near, LaneUnit::Far, LaneUnit::NearWithEffect,
};
constexpr RideWaves kWaves{.schedule = kSchedule, .alternating = kAlternating, .groundHazardShift = 0};

constexpr float kSliderSpeed = 0.16f, kBossAhead = 2.1f, kArrivalRideSpeed = 0.15f;
constexpr float kBurstInterval = 0.3f, kShardInterval = 1.2f;
// The first spawn of a run needs no wait, so 15 units span about 14 × 0.3 = 4.2 s and 7 shards
// about 6 × 1.2 = 7.2 s.
constexpr int kBurstSize = 15, kShardRun = 7;
constexpr float kShardY = 0.2816886f, kShardZ = 0.7016935f;
constexpr Vector3 kShardTilt{35, 0, 0};

/// The crown's entrance, each sound with the wait that follows it.
struct Beat {
    SoundId sound;
    float wait;
};
// The waits add up to 13.06 s. With the 0.5 s lead in EntranceSoundRoutine the last sound starts
// at about 13.56 s, inside the 16 s that BossArrivalRoutine leaves for the entrance; longer waits
// here have to stay within that.
constexpr Beat kEntranceSounds[] = {
    {sound::EventSoundA, 1.34f},   {sound::ClosingSoundA, 0.68f}, {sound::ClosingSoundB, 0.24f},
    {sound::ClosingSoundB, 0.24f}, {sound::ClosingSoundB, 0.44f}, {sound::ClosingSoundA, 0.56f},
    {sound::EventSoundB, 1.6f},    {sound::EventSoundC, 2.16f},   {sound::ClosingSoundA, 0.64f},
    {sound::ClosingSoundB, 0.28f}, {sound::ClosingSoundB, 0.24f}, {sound::ClosingSoundB, 0.68f},
    {sound::EventSoundD, 1.12f},   {sound::ArrivalSoundA, 0.92f}, {sound::ArrivalSoundB, 1.28f},
    {sound::ArrivalSoundC, 0.64f}, {sound::ArrivalSoundD, 0},
};

/// A run of spawns, one each time its interval has passed, until its count is spent.
struct TimedRun {
    bool on = false;
    int count;
    float timer;  ///< Starts full, so that a run's first comes at once.

    /// A run that is on keeps its timer.
    void Restart(int size) {
        // The count is replaced, not added to: a cue that comes with 4 of 15 spawns left makes it
        // 15 again, not 19.
        count = size;
        on = true;
    }
    /// Says whether one is due now.
    bool Tick(float interval) {
        timer += Time::Delta();
        if (timer < interval) return false;
        // A spent run goes off one interval after its last spawn. The timer is left full on this
        // path, which is what lets the next run begin at once; clearing it here would delay that
        // run by a whole interval.
        if (count <= 0) {
            on = false;
            return false;
        }
        --count;
        // Time beyond the interval is dropped, so a call gives one spawn at most: a frame of 1 s
        // against an interval of 0.3 s still gives one.
        timer = 0;
        return true;
    }
};

/// The closing stage: F flies the last of the sky road to the harbour mouth, where the tide crown rises out of the
/// sea; it calls up shoals and storms of shards against her until it falls.
class FinalStageDirector final : public RideStageDirector {
public:
    using Self = FinalStageDirector;

    FinalStageDirector() : RideStageDirector(kFacts, kRide, kWaves) {}

    static void Describe(ScriptType<Self>& type) {
        type.Include<RideStageDirector>();
        DescribeEventFlagCue(type);
        type.Field("bossTransform", &Self::bossTransform);
        type.Field("bossController", &Self::bossController);
        type.Field("bossFigure", &Self::bossFigure);
        type.Field("introSlider", &Self::introSlider);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        type.On(msg::StageClear, &Self::FinalClearRoutine);
        type.On(msg::StartOutro, &Self::OutroRoutine);
        type.On(msg::StartBossArrival, &Self::BossArrivalRoutine);
        for (const Message start : {msg::StartUnitBurst, msg::SpecialSignalA})
            type.On(start, [](Self& self) { self.unitBurst.Restart(kBurstSize); });
        for (const Message start : {msg::StartShards, msg::SpecialSignalB})
            type.On(start, [](Self& self) { self.shards.Restart(kShardRun); });
        // Goes through the message rather than calling OutroRoutine, so this path and a StartOutro
        // sent from elsewhere run the same binding.
        type.On(msg::LinkedUnitDownMessage, [](Self& self) { self.StartRoutine(msg::StartOutro); });
    }

private:
    Routine IntroRoutine() {
        ReadyPartner();
        FindSpawns({prefab::ShardPrefab});
        RequirePrefabs(pool::StagePool, {prefab::StageObjectName});
        if (stageState->deviceClass == DeviceClass::PhoneNotch) WidenWallsForNotch();
        partnerObject->Send(msg::PartnerReadyMessage);
        PlayMusic(sound::RideStageMusic, Restart::UnlessPlaying);
        PlayAmbience(sound::StageAmbience, Restart::UnlessPlaying);
        PlayUiClipB();
        co_yield Seconds{0.1f};
        TakeOverFromHero();
        partnerObject->Send(msg::PlayStartClips);
        // Update moves the slider while this is set. It stays set for 2.2 s, so at 0.16 a second
        // the slider travels about 0.35.
        introSliderOn = true;
        partnerObject->Send(msg::ResumeControl);
        co_yield Seconds{2};
        PlayUiClipA();
        co_yield Seconds{0.2f};
        introSliderOn = false;
        introSlider->Send(msg::IntroCueMessage);
        ShowControls();
        SendGroupCues();
        // Comes last, once the controls are shown, so that no wave is scheduled before the player
        // can act.
        StartRoutine(WaveScheduleRoutine());
    }

    void Update() {
        if (introSliderOn) introSlider->Translate(kRight * (Time::Delta() * kSliderSpeed));
        LeapfrogTiles();
        // A run that is off is not ticked, so its timer stands still between runs instead of
        // growing.
        if (unitBurst.on && unitBurst.Tick(kBurstInterval)) {
            if (Random::Value() >= 0.5f)
                SpawnRandomSideUnit(prefab::GroupUnitPrefabD);
            else
                SpawnRandomSideUnit(prefab::GroupUnitPrefabC);
        }
        if (shards.on && shards.Tick(kShardInterval)) SpawnShard();
    }

    void SpawnRandomSideUnit(PrefabName prefab) {
        // A reference to the slot itself, so the assignment below records the new unit under its
        // own kind and leaves the other kind's last unit alone.
        Ref<GameObject>& last = prefab == prefab::GroupUnitPrefabC ? lastGroupUnitC : lastGroupUnitD;
        const Vector3 point = spawnPointA->Position();
        last = Pool(pool::UnitPool).Spawn(prefab, point.WithZ(Random::Range(-0.32f, -0.15f)));
        last->Send(msg::RideCueMessageB);
        last->Send(Random::Value() > 0.5f ? msg::FromPointBMessage : msg::FromPointAMessage);
        // Drawn anew for each unit: 0.95 sends the tail message, 0.9 does not, so about one unit
        // in ten gets it.
        if (Random::Value() > 0.9f) last->Send(msg::GroupTailMessage);
    }

    void SpawnShard() const {
        // The spread is uneven about the ride: with the ride at x = 10, a shard appears between
        // 9.51 and 10.164.
        const Vector3 at{ride->Position().x + Random::Range(-0.49f, 0.164f), kShardY, kShardZ};
        Pool(pool::EffectPool).SpawnUnder(prefab::ShardPrefab, at, Quaternion::Euler(kShardTilt), ride);
    }

    void StartBoss() override { StartRoutine(msg::StartBossArrival); }

    Routine BossArrivalRoutine() {
        HideControlsRequired();
        PlayUiClipB();
        if (stageState->musicSetting == 1) AudioController::StopMusic(1);
        co_yield Seconds{0.8f};
        PlayMusic(sound::PreBossMusic);
        // Read once, at this moment: with the ride at x = 50 the crown is put at 52.1, and this
        // routine does not move it again.
        bossTransform->SetX(ride->Position().x + kBossAhead);
        bossFigure->Play(clip::BossEntranceClip);
        FollowRideTarget();
        stageState->moverSpeedFactor = 0;
        // Runs beside this routine, so that the sounds play during the 16 s wait below instead of
        // adding to it.
        StartRoutine(EntranceSoundRoutine());
        co_yield Seconds{16};
        cameraController->Send(msg::CameraCueMessageD);
        // Ends the standstill set before the entrance; nothing else in this routine raises the
        // factor from 0.
        stageState->moverSpeedFactor = kArrivalRideSpeed;
        PlaceBossPanel();
        PlayUiClipA();
        PlayMusic(sound::BossMusic);
        co_yield Seconds{0.3f};
        bossFigure->Stop(clip::BossEntranceClip);
        bossFigure->Play(clip::DefaultFigureClip);
        ShowControlsRequired();
        co_yield Seconds{2.5f};
        // The crown's own entrance: a boss that cannot make it would leave the stage waiting for ever.
        bossController->SendRequired(msg::AppearRoutine);
    }

    static Routine EntranceSoundRoutine() {
        co_yield Seconds{0.5f};
        for (const Beat& beat : kEntranceSounds) {
            AudioController::Play(beat.sound);
            if (beat.wait > 0) co_yield Seconds{beat.wait};
        }
    }

    Ref<GameObject> bossTransform, bossController, introSlider;
    Ref<Animation> bossFigure;
    bool introSliderOn = false;
    TimedRun unitBurst{.count = 20, .timer = kBurstInterval}, shards{.count = 7, .timer = kShardInterval};
};

}  // namespace

void RegisterClosingStage(ScriptRegistry& registry) { registry.Add<FinalStageDirector>(); }

}  // namespace cinder
