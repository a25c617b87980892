#pragma once

#include <array>
#include <initializer_list>
#include <span>

#include "game/directors/boss_finish.h"
#include "game/directors/scrolling_tiles.h"
#include "game/directors/stage_director.h"

namespace cinder {

class PartnerControllerF;

/// What a ride's wake looks for first, before F's cast and the hero are made.
inline constexpr WakeLookup kRideWakeFirst[] = {tag::AudioControllerTag, kHeroPrefab};
/// And once F is seated: the camera, the options, the controls, the HUD's clips and the rig's ten markers, though the
/// ride moves only its walls.
inline constexpr auto kRideWakeSeated =
    Join(std::to_array<WakeLookup>({tag::CameraTag, tag::OptionsPanelTag, tag::HudControlsTag, tag::UiAnimationTag}),
         kRigWake);

/// Where F sits on the ride, and how far apart its background tiles stand.
struct RideFacts {
    Vector3 seat;
    float tileSpacing;
    /// Looked for once F is seated, so that a scene short of one stops there.
    std::span<const WakeLookup> wakeSeated{};
};

/// The sky road's scenes: the hero is made and hidden, and F, made for him, flies in his place on a ride that the
/// scene moves, while two background tiles leapfrog ahead of it.
class RideDirector : public StageDirector {
public:
    static void Describe(ScriptType<RideDirector>& type);

protected:
    static constexpr Vector3 kOutOfView{-100, 100, -0.2959051f};

    RideDirector(const StageFacts& facts, const RideFacts& ride) : StageDirector(facts), rideFacts(ride) {}

    /// Makes the hero out of view and F in his place, seated on the ride.
    void Awake();
    /// F waits to be let go; the options panel is hers.
    void ReadyPartner() const;
    /// A notched screen shows more on either side.
    void WidenWallsForNotch() const;
    /// The camera takes the ride, the hero leaves the scene, the actor is cued, the attack button is F's and the
    /// ride sets off.
    void TakeOverFromHero() const;
    void CueRide() const;
    void CueRideB() const;
    void SendGroupCues() const;
    void LeapfrogTiles() const;
    /// The last chapter's clear: its flag the first time only, then the next scene, whatever the progress.
    Routine FinalClearRoutine();
    static void SaveFinalClear(SceneName next);

    /// The camera's look at F on her ride, followed at speed 4 wherever a scene hands the camera to it.
    void FollowRideTarget() const { FollowTarget(cameraTargetA, 4); }

    Ref<GameObject> ride, partnerObject, eventActor, cameraTargetA;
    Ref<PartnerControllerF> partner;

private:
    const RideFacts& rideFacts;
    ScrollingTiles backgroundTiles;  ///< B first: the leapfrog tests B before A.
    std::array<Ref<GameObject>, 5> groupCueTargets;
};

/// What a ride stage's schedule starts at each step.
enum class RideWave {
    None,
    RideDropFour,
    RideDropTwo,
    GroupCAtA,
    GroupDAtB,
    GroundHazardRun,
    VolleyA,
    VolleyB,
    MixedWave,
    AlternatingWave,
    HazardRow,
    Boss,
};

struct RideStep {
    RideWave wave;
    float wait;
};

/// The four ways a lane unit comes: near or far lane, with or without its splash.
enum class LaneUnit { Near, Far, NearWithEffect, FarWithEffect };

/// What differs between the two stages that fight on the ride.
struct RideWaves {
    std::span<const RideStep> schedule;
    std::span<const LaneUnit> alternating;
    float groundHazardShift;  ///< Of a ground hazard, past the first spawn point.
};

/// Stage 41 and the closing stage: F flies against a fixed schedule of units, volleys and hazards that ends with the
/// boss; its last blow brings the slow-motion finish.
class RideStageDirector : public RideDirector {
public:
    static void Describe(ScriptType<RideStageDirector>& type);

protected:
    RideStageDirector(const StageFacts& facts, const RideFacts& ride, const RideWaves& waves)
        : RideDirector(facts, ride), waves(waves) {}

    /// The prefabs the schedule spawns, and `more` of the effects, found as the intro begins: a scene short of one
    /// stops there rather than at the step that first needs it.
    static void FindSpawns(std::initializer_list<PrefabName> more = {});
    Routine WaveScheduleRoutine();
    /// The schedule's last step.
    virtual void StartBoss() = 0;
    void PlaceBossPanel() const;
    /// Lights the go signs and opens the walls as far as `rightTarget`.
    void OpenWayOn(float rightTarget);

    void SpawnLaneUnit(LaneUnit kind);
    void SpawnGroupUnit(PrefabName prefab, bool atB);
    void SpawnGroundHazard();
    void SpawnVolleyShot(bool atB) const;
    void SpawnLaneEffect();
    void SpawnRowPiece() const;
    void SpawnHazardRow();
    Routine RideDropRoutine(std::span<const float> depths);
    Routine GroupRoutine(PrefabName prefab, bool atB);
    Routine GroundHazardRunRoutine();
    Routine VolleyRoutine(bool atB) const;
    Routine MixedWaveRoutine();
    Routine AlternatingWaveRoutine();
    Routine LaneRoutine(std::span<const LaneUnit> order, float gap);

    Ref<GameObject> spawnPointA, spawnPointB, bossPanel;
    Ref<GameObject> lastRideUnit, lastLaneUnit, lastGroupUnitC, lastGroupUnitD, lastGroundHazard, lastLaneEffect;
    std::array<Ref<GameObject>, 7> rowPieces;

private:
    void StartWave(RideWave wave);
    Ref<GameObject>& LastOf(PrefabName prefab);

    const RideWaves& waves;
    BossFinish finish;
};

}  // namespace cinder
