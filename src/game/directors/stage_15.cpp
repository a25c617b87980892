#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "game/directors/prelude.h"
#include "game/directors/scrolling_tiles.h"
#include "game/directors/stage_director.h"
#include "game/hero/player_health.h"
#include "game/names/combat.h"
#include "game/names/hud.h"
#include "game/names/partners.h"
#include "game/names/stage_props.h"
#include "game/widgets/hud_interfaces.h"
#include "kits/save/save_api.h"
#include "platform/engine/animation.h"

namespace cinder {
namespace {

// No markers: the run has no arena. What it does not find stays empty and fails where it is first used.
// The shared clear and loss mark the stage ended, where this run's set no mark: nothing reads it.
constexpr StageFacts kFacts{.number = 15,
                            .heroEntry = {-100, kGroundY, -0.2959051f},
                            .emptiesStagePool = false,
                            .hasArena = false,
                            .leavesMissingEmpty = true};

constexpr float kTileWidth = 3.736741f, kAnchorFollowSpeed = 30, kNotchShift = 0.1f;
constexpr int kLaneQuota = 22, kRowQuota = 15, kAward = 4, kWreckedLayer = 14, kRigLayer = 10;
constexpr float kRowABelow = -0.2242429f, kRowCAbove = -0.3628643f;
constexpr Vector3 kHazardOffset{0.3f, 0, 0};

/// Where the rig's bubbles stand: over it, or beside it to the right or left.
constexpr Hint kCentreHint{0, {-0.006392f, 0.1852649f, 0.0805692f}, msg::SpawnParamMessageB};
constexpr Hint kRightHint{0, {0.193308f, 0.1852649f, 0.0805692f}, msg::SpawnParamMessageC, 3.5f};
constexpr Hint kLeftHint{0, {-0.058392f, 0.1852649f, 0.0805692f}, msg::SpawnParamMessageD, 3.5f};
constexpr Hint Numbered(Hint place, int number, float lifetime = 3.5f) {
    return {number, place.position, place.style, lifetime};
}
constexpr Hint kHint55 = Numbered(kCentreHint, 55, 3), kHint62 = Numbered(kCentreHint, 62, 4),
               kHint106 = Numbered(kCentreHint, 106, 1.9f);
constexpr Hint kHint56 = Numbered(kLeftHint, 56), kHint57 = Numbered(kLeftHint, 57), kHint58 = Numbered(kLeftHint, 58),
               kHint59 = Numbered(kRightHint, 59), kHint60 = Numbered(kRightHint, 60),
               kHint61 = Numbered(kLeftHint, 61), kHint102 = Numbered(kRightHint, 102),
               kHint103 = Numbered(kRightHint, 103), kHint104 = Numbered(kLeftHint, 104),
               kHint105 = Numbered(kRightHint, 105);

/// A count in a wave that brings a bubble after a moment.
struct HintAt {
    int cycle, count;
    const Hint& hint;
};
constexpr HintAt kLaneHints[] = {
    {0, 1, kHint56}, {0, 4, kHint57}, {0, 12, kHint58}, {1, 3, kHint61}, {1, 10, kHint104}};
constexpr HintAt kRowHints[] = {{1, 5, kHint102}, {1, 10, kHint103}, {2, 7, kHint105}};

constexpr Message kLaneMessages[] = {msg::LaneMessageA, msg::LaneMessageB, msg::LaneMessageC};

/// One of the three depth rows that a row attack sweeps; `randomOffset` is its warning's when the attack was sent
/// there because the rig's own row was busy.
struct Row {
    Vector3 warningOffset, randomOffset;
};
constexpr Row kRows[] = {{{0, 0, 0.03f}, {0, 0, 0.03f}}, {{0, 0, 0.06f}, {0, 0, 0.06f}}, {{0, 0, 0.03f}, {}}};

/// Which row a depth is in; both edges of the middle row belong to it.
int RowAt(float z) { return z > kRowABelow ? 0 : z < kRowCAbove ? 2 : 1; }

/// Stage 15: the hero rides the gun cart along the shore. Waves of lane runners, each striking the cart when the
/// stage commands it, take turns with waves of shots sent down the rows; the cart never stops, the ground scrolls
/// past it.
class StageDirector15 final : public StageDirector {
public:
    using Self = StageDirector15;

    StageDirector15() : StageDirector(kFacts) {}

    static void Describe(ScriptType<Self>& type) {
        type.Include<StageDirector>();
        type.Forget(msg::PlacePlayer);  // the cart carries the hero; nobody walks him to a start
        type.Field("rig", &Self::rig);
        type.Field("scrollAnchor", &Self::scrollAnchor);
        type.Field("stageAnimation", &Self::stageAnimation);
        type.Field(
            "backgroundTiles", [](Self & self) -> auto& { return self.backgroundTiles.tiles; });
        type.Field("scrollSpeed", &Self::scrollSpeed);
        type.Field("impactAnimation", &Self::impactAnimation);
        type.Field("notchShiftTarget", &Self::notchShiftTarget);
        type.Field("laneMarkers", &Self::laneMarkers);
        type.Field("rowMarkers", &Self::rowMarkers);
        type.Field("beginObjects", &Self::beginObjects);
        type.On(msg::Awake, &Self::Awake);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        type.On(msg::LateUpdate, &Self::ScrollBackground);
        for (int lane = 0; lane < 3; ++lane) {
            type.On(kReadyMessages[lane], [lane](Self& self) { self.lanes[lane].ready = true; });
            type.On(kClearedMessages[lane], [lane](Self& self) { self.ClearLane(lane); });
        }
        type.On(msg::ImpactMessage, &Self::Impact);
        type.On(msg::VehicleHitMessage, &Self::Impact);
        type.On(msg::ImpactReportMessage, &Self::Impact);
        type.On(msg::DisableCommands, [](Self& self) { self.commandsOn = false; });
        type.On(msg::NextSceneKeyMessage, [](Self& self) { self.StartRoutine(msg::StageClear); });
        type.On(msg::VehicleWreckedMessage, [](Self& self) { self.StartRoutine(msg::StageFail); });
        type.On(msg::PlayUiClipA, &Self::PlayUiClipA);
        type.On(msg::PlayUiClipB, &Self::PlayUiClipB);
        type.On(msg::ShowControlsMessage, &Self::ShowControls);
        type.On(msg::HideControlsMessage, &Self::HideControls);
    }

private:
    static constexpr Message kReadyMessages[] = {msg::ActorArrivedMessageA, msg::ActorArrivedMessageB,
                                                 msg::ActorArrivedMessageC};
    static constexpr Message kClearedMessages[] = {msg::ActorHitMessageA, msg::ActorHitMessageB, msg::ActorHitMessageC};

    struct Lane {
        Ref<GameObject> unit;  ///< Empty while the lane is free.
        bool ready = false;
    };

    void Awake() {
        StageDirector::Awake();
        // He stays where he is made, off the run: the run has no walls.
        KeepHeroOffTheFloor(true);
        // Empty without the button or its script: the intro then stops where it hands the button to the cart.
        actionButton = FindWithTag<AttackButton>(tag::ActionButtonTagA);
    }

    Routine IntroRoutine() {
        rigHealth = rig->Get<PlayerHealth>();
        FindPools({pool::UnitPool, pool::EffectPool, pool::StagePool});
        impactAnimation->State(clip::ImpactClip).layer = 3;
        impactAnimation->State(clip::ImpactClip).speed = 4;
        impactAnimation->State(clip::ImpactClip).additive = true;
        impactAnimation->State(clip::SceneryClip).speed = 1.4f;
        impactAnimation->Play(clip::SceneryClip);
        if (stageState->deviceClass == DeviceClass::PhoneNotch) {
            notchShiftTarget->SetLocalPosition(notchShiftTarget->LocalPosition() + kRight * kNotchShift);
            for (const Ref<GameObject>& marker : rowMarkers) marker->SetX(marker->Position().x + kNotchShift);
        }
        PlayMusic(sound::ConvoyClipC);
        PlayAmbience(sound::StageAmbience);
        hero->Send(msg::IntroHeroMessageC);
        PlayUiClipB();
        co_yield Seconds{0.2f};
        FollowTarget(scrollAnchor, kAnchorFollowSpeed);
        actionButton->FindPartnerG();
        co_yield Seconds{0.2f};
        ShowHint(kHint55.From(rig->Position()), rig);
        co_yield Seconds{1};
        stageAnimation->Play(clip::WaveClipA);
        ArmLaneWave();
        co_yield Seconds{2};
        hero->Send(msg::IntroWalkMessage);
        PlayUiClipA();
        cameraController->follow = true;
        co_yield Seconds{0.8f};
        ShowControls();
        commandsOn = true;
        for (const Ref<GameObject>& object : beginObjects) object->Send(msg::BeginMessage);
    }

    void Update() {
        backgroundTiles.Leapfrog(scrollAnchor->Position().x, kTileWidth);
        const float delta = Time::Delta();
        if (laneSpawned < laneQuota && laneFree && Due(laneTimer, laneInterval, delta)) {
            SpawnLaneUnit();
            laneInterval = static_cast<float>(Random::Range(1, 3));
        }
        if (commandsOn && AnyLaneReady() && Due(commandTimer, commandInterval, delta)) {
            CommandLaneUnit();
            commandInterval = Random::Range(1.5f, 2.3f);
        }
        if (rowAttacks < rowQuota && Due(rowTimer, rowInterval, delta)) {
            StartRoutine(RowAttackRoutine());
            rowInterval = Random::Range(1.5f, 2.5f);
        }
        if (laneWaveOn && laneCleared >= laneQuota) StartRoutine(LaneWaveEndRoutine());
        if (rowWaveOn && rowAttacks >= rowQuota) StartRoutine(RowWaveEndRoutine());
    }

    /// Gathers frame time; says whether the interval has passed, and starts again if so.
    static bool Due(float& timer, float interval, float delta) {
        timer += delta;
        if (timer < interval) return false;
        timer = 0;
        return true;
    }

    void ScrollBackground() {
        backgroundTiles.Scroll(scrollSpeed);
        laneFree = !std::ranges::all_of(lanes, [](const Lane& lane) { return !!lane.unit; });
    }

    void ArmLaneWave() {
        laneWaveOn = true;
        laneQuota = kLaneQuota;
        laneSpawned = laneCleared = 0;
    }

    bool AnyLaneReady() const {
        return std::ranges::any_of(lanes, [](const Lane& lane) { return lane.ready; });
    }

    bool RigWrecked() const { return rigHealth->health < 1; }

    Routine LaneWaveEndRoutine() {
        if (RigWrecked()) co_return;
        rig->SetLayer(kWreckedLayer);
        commandsOn = laneWaveOn = false;
        co_yield Seconds{1};
        stageAnimation->Play(clip::WaveClipB);
        co_yield Seconds{2};
        rig->SetLayer(kRigLayer);
        rig->Send(msg::RowWaveMessage);
        rowWaveOn = true;
        rowQuota = kRowQuota;
        rowAttacks = 0;
        ++waveCycle;
        if (waveCycle == 1) StartRoutine(DelayedHint(kHint59));
        if (waveCycle == 2) StartRoutine(DelayedHint(kHint60));
    }

    Routine RowWaveEndRoutine() {
        if (RigWrecked()) co_return;
        rowWaveOn = false;
        co_yield Seconds{2.5f};
        if (waveCycle > 1) {
            ShowHint(kHint106.From(rig->Position()), rig);
            co_yield Seconds{1};
            StartRoutine(AwardRoutine());
            co_return;
        }
        stageAnimation->Play(clip::WaveClipC);
        rig->Send(msg::LaneWaveMessage);
        ArmLaneWave();
        co_yield Seconds{1};
        commandsOn = true;
    }

    Routine AwardRoutine() {
        PlayUiClipB();
        HideControls();
        stageAnimation->Play(clip::EndClip);
        co_yield Seconds{0.5f};
        if (rig->Get<Partner>()->untouched) stageState->AwardOnce(kAward);
        co_yield Seconds{0.5f};
        ShowHint(kHint62.From(rig->Position()), rig);
        rig->Send(msg::RigExitMessage);
    }

    void Impact() const {
        impactAnimation->Stop(clip::ImpactClip);
        impactAnimation->Play(clip::ImpactClip);
    }

    /// Draws lanes until it finds the free one; each draw may sound the signal.
    void SpawnLaneUnit() {
        for (bool placed = false; !placed;) {
            const int lane = Random::Range(1, 4) - 1;
            Lane& slot = lanes[static_cast<std::size_t>(lane)];
            if (!slot.unit) {
                slot.unit = Pool(pool::UnitPool).Spawn(prefab::LaneUnitPrefab, laneMarkers[lane]->Position());
                slot.unit->Send(kLaneMessages[lane]);
                ++laneSpawned;
                placed = true;
            }
            if (Random::Value() >= 0.4f) AudioController::Play(sound::SignalSound);
        }
    }

    void ClearLane(int lane) {
        ++laneCleared;
        lanes[static_cast<std::size_t>(lane)] = {};
        CheckHints(kLaneHints, laneCleared);
    }

    void CheckHints(std::span<const HintAt> hints, int count) {
        for (const HintAt& at : hints)
            if (at.cycle == waveCycle && at.count == count) StartRoutine(DelayedHint(at.hint));
    }

    void CommandLaneUnit() const {
        std::vector<Ref<GameObject>> ready;
        for (const Lane& lane : lanes)
            if (lane.ready) ready.push_back(lane.unit);
        if (ready.empty()) return;
        ready[static_cast<std::size_t>(Random::Range(0, static_cast<int>(ready.size())))]->Send(
            msg::LaneCommandMessage);
        if (Random::Value() < 0.4f) return;
        AudioController::Play(Random::Value() <= 0.4f ? sound::SignalSoundB : sound::SignalSound);
    }

    Routine RowAttackRoutine() {
        const int row = RowAt(rig->Position().z);
        if (rowBusy[static_cast<std::size_t>(row)]) {
            StartRoutine(RandomRowAttackRoutine());
            co_return;
        }
        co_yield AttackRow(row, kRows[row].warningOffset);
    }

    Routine RandomRowAttackRoutine() {
        std::vector<int> candidates;
        for (int row = 0; row < 3; ++row)
            if (!rowBusy[static_cast<std::size_t>(row)]) candidates.push_back(row);
        if (candidates.empty()) candidates = {0, 1, 2};
        const int row = candidates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
        co_yield AttackRow(row, kRows[row].randomOffset);
    }

    /// Warns the row, then sends the shot down it.
    Routine AttackRow(int row, Vector3 warningOffset) {
        bool& busy = rowBusy[static_cast<std::size_t>(row)];
        busy = true;
        const Ref<GameObject> marker = rowMarkers[row];
        Pool(pool::EffectPool).Spawn(prefab::RowWarningPrefab, marker->Position() + warningOffset, kTilt);
        co_yield Seconds{2.1f};
        // From where the marker stands as the shot fires.
        Pool(pool::EffectPool).Spawn(prefab::RowHazardPrefab, marker->Position() + kHazardOffset, kTilt);
        ++rowAttacks;
        CheckHints(kRowHints, rowAttacks);
        co_yield Seconds{0.5f};
        busy = false;
    }

    /// Hints off when it is started: none. The flag is not looked at again after the wait.
    Routine DelayedHint(Hint hint) {
        if (!stageState->hintsOn) co_return;
        co_yield Seconds{Random::Range(0.5f, 1.5f)};
        PlaceHint(hint.From(rig->Position()), rig);
    }

    Ref<GameObject> rig, scrollAnchor, notchShiftTarget;
    Ref<AttackButton> actionButton;
    ScrollingTiles backgroundTiles;
    Ref<Animation> stageAnimation, impactAnimation;
    std::array<Ref<GameObject>, 3> laneMarkers, rowMarkers;
    std::array<Ref<GameObject>, 5> beginObjects;
    Ref<PlayerHealth> rigHealth;
    float scrollSpeed = 0;

    std::array<Lane, 3> lanes;
    std::array<bool, 3> rowBusy{};
    float laneTimer = 0, laneInterval = 1, commandTimer = 0, commandInterval = 1.5f, rowTimer = 0, rowInterval = 1.5f;
    int laneSpawned = 0, laneCleared = 0, laneQuota = 0, rowAttacks = 0, rowQuota = 0, waveCycle = 0;
    bool commandsOn = false, laneWaveOn = false, rowWaveOn = false, laneFree = false;
};

}  // namespace

void RegisterStage15(ScriptRegistry& registry) { registry.Add<StageDirector15>(); }

}  // namespace cinder
