#include "game/directors/chapter_end_director.h"
#include "game/directors/prelude.h"
#include "game/hero/partners/partner_d.h"
#include "game/hero/player_health.h"
#include "game/input/tap_handler.h"
#include "game/names/bosses.h"
#include "game/names/combat.h"
#include "game/names/hud.h"
#include "game/names/partners.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

constexpr ArenaStage kStage{
    .facts = {.number = 6, .heroEntry = {-0.6370365f, kGroundY, -0.4897295f}, .emptiesStagePool = false},
    .opening = WallsAround({0.3235168f, 4.597131f}, {0.3235168f, 4.597131f}),
    .cleared = WallsAround({0.3235168f, 4.597131f}, {0.3235168f, 4.597131f}),
    .clearedFinal = WallsAround({0.3235168f, 4.597131f}, {0.3235168f, 4.597131f}),
    .sections = {},
    .outroX = 100,
};

constexpr Span kLaneLimits{0.3235168f, 4.597131f}, kNarrowLaneWalls{-0.05533f, 5.003197f},
    kLaneWalls{-0.13833f, 5.086197f};
constexpr Vector3 kHeldPlace{0.2867362f, kGroundY, -0.4897295f};
constexpr Vector3 kReturnPlace{0.6f, kGroundY, -0.6150351f};
constexpr float kSegmentGap = 2.727107f, kLeapAhead = 0.7f, kFinaleReach = 0.15f;
constexpr float kSignStart = 0.5348547f, kSignEnd = -2.5208f, kSignSpeed = 0.9f;
constexpr int kAward = 1;
constexpr int kTremor = 5, kJolt = 4;  ///< The camera's scripted moves that shake it hard and lightly.

/// Stage 6: the tunnel under the gasworks, end of the first chapter. The Gas Warden seizes the hero, who breaks
/// free blow by blow; then D carries the wounded hero away on her goat through the Warden's traps.
class StageDirector06 final : public ChapterEndDirector {
public:
    StageDirector06() : ChapterEndDirector(kStage) {}

    static void Describe(ScriptType<StageDirector06>& type) {
        using Self = StageDirector06;
        type.Include<ChapterEndDirector>();
        type.Field("boss", &Self::boss);
        type.Field("readySwitch", &Self::readySwitch);
        type.Field("segmentA", &Self::segmentA);
        type.Field("segmentB", &Self::segmentB);
        type.Field("endSegment", &Self::endSegment);
        type.Field("finishMarker", &Self::finishMarker);
        type.Field("signBoard", &Self::signBoard);
        type.Field("obstaclePoints", &Self::obstaclePoints);
        type.Field("waveLimit", &Self::waveLimit);
        type.Field("moverSpeed", &Self::moverSpeed);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        // No enemy comes from the pools here, and the Warden falls without a slow-motion finish.
        for (Message none : {msg::SpawnA, msg::SpawnB, msg::SpawnC, msg::StartFinish}) type.On(none, [](Self&) {});
        for (Message cleared : {msg::SectionCleared, msg::SectionClearedFinal}) type.On(cleared, &Self::OpenLane);
        type.On(msg::PlacePlayer, &Self::HoldPlace);
        type.On(msg::StartFigureHold, &Self::FigureHoldRoutine);
        type.On(msg::StartBossReady, &Self::BossReadyRoutine);
        type.On(msg::ChooseBossClip, &Self::ChooseBossClip);
        type.On(msg::RememberBossClip, &Self::RememberBossClip);
        type.On(msg::TapHitMessage, [](Self& self) {
            self.ChooseBossClip();
            self.RememberBossClip();
        });
        for (Message react : {msg::BossReact, msg::TapProgressMessage}) type.On(react, &Self::BossReact);
        for (Message defeat : {msg::BossDefeat, msg::TapCompleteMessage}) type.On(defeat, &Self::BossDefeat);
        type.Field("tapPrompt", &Self::tapPrompt);
        type.On(msg::ShowTapPromptMessage, [](Self& self) { self.tapPrompt->SetActiveRecursively(true); });
        type.On(msg::HideTapPromptMessage, [](Self& self) { self.tapPrompt->SetActiveRecursively(false); });
        // D's fall at the edge is the stage's failure.
        type.On(msg::PlayerCharacterDownMessage, [](Self& self) { self.Object()->Send(msg::StageFail); });
    }

private:
    Routine IntroRoutine() {
        anchor = Require(tag::AltTargetTag);
        partnerD = Require(tag::PartnerDTag);
        courier = partnerD->Get<PartnerControllerD>();
        partnerD->SetActiveRecursively(false);
        boss->SetActiveRecursively(false);
        bossAnimation = boss->GetInChildren<BoneAnimation>();
        PlayMusic(sound::StageMusicA);
        PlayAmbience(sound::BattleAmbience);
        HideControls();
        PlayUiClipB();
        cameraController->follow = false;
        hero->Send(msg::LockInputMessage);
        // The cut-scene walks the hero up to the Warden, which seizes it.
        PlayCutscene();
        co_yield Seconds{0.5f};
    }

    /// Opens the lane wide: a notched screen keeps the walls and the view as they are.
    void OpenLane() {
        goSignA->Send(msg::GoSignMessage);
        if (stageState->deviceClass != DeviceClass::PhoneNotch) {
            const bool narrow = stageState->deviceClass == DeviceClass::Phone3x2;
            cameraController->leftLimit.x = kLaneLimits.left;
            cameraController->rightLimit.x = kLaneLimits.right;
            const Span walls = narrow ? kNarrowLaneWalls : kLaneWalls;
            for (const auto& [wall, x] :
                 {std::pair(object::LeftWallMarker, walls.left), {object::RightWallMarker, walls.right}})
                Require(wall)->SetPosition(Require(wall)->Position().WithX(x));
        }
        Enemies().spawnedCount = Enemies().killedCount = 0;
    }

    void HoldPlace() const {
        hero->Send(msg::WalkToMessage, kHeldPlace);
        hero->Send(msg::FaceOnArrivalMessage, false);
    }

    /// The Warden's hand closes round the hero and lifts it.
    Routine FigureHoldRoutine() {
        boss->SetActiveRecursively(true);
        bossAnimation->Play(clip::BossFigureHoldClip);
        co_yield Seconds{0.65f};
        cameraController->PlayCameraMove(kTremor);
        AudioController::Play(sound::HitSound);
        hero->Send(msg::EntranceMessage);
        SetHeroShown(false);
        co_yield Seconds{1.78f};
        AudioController::Play(sound::BossEntranceSoundA);
        co_yield Seconds{3.37f};
        AudioController::Play(sound::BossEntranceSoundB);
        co_yield Seconds{0.74f};
        AudioController::Play(sound::BossEntranceSoundC);
    }

    Routine BossReadyRoutine() {
        bossAnimation->StopAll();
        bossAnimation->Play(clip::BossClipRoar);
        AudioController::Play(sound::BossEntranceSoundD);
        co_yield Seconds{0.5f};
        cameraController->PlayCameraMove(kTremor);
        stageState->PlayFigureClip(4);
        bossAnimation->Play(clip::BossClipA);
        AudioController::Play(sound::BossEntranceSoundE);
        co_yield Seconds{0.7f};
        ShowBossPanel();
        readySwitch->armed = true;
    }

    /// A blow lands: the Warden staggers one of four ways, never the one it showed last.
    void ChooseBossClip() {
        cameraController->PlayCameraMove(kTremor);
        AudioController::Play(sound::HitSound);
        stageState->PlayFigureClip(4);
        bossClipChoice = Random::Range(1, 5);
        if (bossClipChoice == previousBossClip) bossClipChoice = bossClipChoice % 4 + 1;
        static constexpr ClipName kClips[] = {clip::BossClipA, clip::BossClipB, clip::BossClipC, clip::BossClipD};
        bossAnimation->Play(kClips[bossClipChoice - 1]);
    }

    /// The clip just chosen is the one the next choice avoids.
    void RememberBossClip() { previousBossClip = bossClipChoice; }

    void BossReact() const {
        bossAnimation->StopAll();
        cameraController->PlayCameraMove(kTremor);
        stageState->PlayFigureClip(4);
        bossAnimation->Play(clip::BossClipHurt);
    }

    void BossDefeat() {
        if (!defeatArmed) return;
        defeatArmed = false;
        HideBossPanel();
        bossAnimation->StopAll();
        cameraController->PlayCameraMove(kTremor);
        stageState->PlayFigureClip(4);
        bossAnimation->Play(clip::BossClipDefeatA);
        for (SoundId sound : {sound::BossSoundDefeat, sound::Boss01SoundWave, sound::ImpactSound})
            AudioController::Play(sound);
        hero->SetPosition(kReturnPlace);
        SetHeroShown(true);
        hero->Send(msg::IntroWalkMessage);
        StartRoutine(PhaseTwoRoutine());
    }

    void SetHeroShown(bool shown) const { hero->GetInChildren<Renderer>()->SetEnabled(shown); }

    /// D rides in, takes the hero up behind her, and the run begins.
    Routine PhaseTwoRoutine() {
        co_yield Seconds{0.26f};
        AudioController::Play(sound::sfxAction);
        co_yield Seconds{0.32f};
        AudioController::Play(sound::sfxAction);
        co_yield Seconds{0.82f + 0.5f + 0.6f + 0.5f};
        bossAnimation->Play(clip::BossClipRoar);
        co_yield Seconds{1.5f + 1.8f};
        AudioController::Play(sound::ImpactSound);
        PlayUiClipA();
        co_yield Seconds{0.4f};
        AudioController::Play(sound::ImpactSound);
        hero->Send(msg::EntranceMessage);
        hero->SetPosition(hero->Position().WithX(-100));
        SetHeroShown(false);
        // D and the hero share one health bar: on the run it is hers alone.
        hero->Get<PlayerHealth>()->SetEnabled(false);
        partnerD->SetActiveRecursively(true);
        partnerD->SetParent(anchor, false);
        partnerD->SetLocalPosition({});
        Require(tag::JumpButtonTag)->Send(msg::FindReceiverA);
        cameraController->target = anchor;
        cameraController->clampToLimits = false;
        cameraController->lookAheadOn = false;
        cameraController->follow = true;
        cameraController->followSpeed = 5;
        moving = true;
        co_yield Seconds{0.5f};
        ShowControls();
        boss->SetActiveRecursively(false);
        co_yield Seconds{4};
        wavesOn = true;
    }

    void Update() {
        if (moving) anchor->Translate(kRight * moverSpeed * Time::Delta(), Space::World);
        if (wavesDone < waveLimit) Leapfrog();
        if (wavesDone >= waveLimit && segmentsActive && segmentA->Position().x != segmentB->Position().x) {
            const float last = Max(segmentA->Position().x, segmentB->Position().x);
            endSegment->SetPosition(endSegment->Position().WithX(last + kSegmentGap));
            segmentsActive = false;
            StartRoutine(PhaseTwoEndRoutine());
        }
        if (!segmentsActive && finaleArmed && finishMarker->Position().x - partnerD->Position().x <= kFinaleReach) {
            finaleArmed = false;
            StartRoutine(AwardRoutine());
        }
        if (signBoard->LocalPosition().x >= kSignEnd) signBoard->Translate(kLeft * kSignSpeed * Time::Delta());
        if (!wavesOn) return;
        waveTimer += Time::Delta();
        if (waveTimer < waveInterval) return;
        waveTimer = 0;
        StartRoutine(WaveRoutine());
        waveInterval = static_cast<float>(Random::Range(3, 5));
        if (wavesDone >= waveLimit) wavesOn = false;
    }

    /// The two stretches of tunnel take turns to lie ahead of D.
    void Leapfrog() const {
        if (anchor->Position().x > segmentB->Position().x + kLeapAhead)
            segmentA->SetPosition(segmentA->Position().WithX(segmentB->Position().x + kSegmentGap));
        if (anchor->Position().x > segmentA->Position().x + kLeapAhead)
            segmentB->SetPosition(segmentB->Position().WithX(segmentA->Position().x + kSegmentGap));
    }

    /// Three gliders swoop at D, one in each lane, and the sign ahead slides by.
    Routine WaveRoutine() {
        for (const Ref<GameObject>& point : obstaclePoints) {
            const Ref<GameObject> glider = Pool(pool::EffectPool)
                                               .SpawnUnder(prefab::Stage06ObstaclePrefab, point->Position(),
                                                           Quaternion::Euler({35, 0, 0}), anchor);
            glider->Send(Random::Value() < 0.5f ? msg::PlayMoveClipA : msg::PlayMoveClipB);
        }
        co_yield Seconds{1.2f};
        signBoard->SetLocalPosition(signBoard->LocalPosition().WithX(kSignStart));
        co_yield Seconds{1.5f};
        ++wavesDone;
    }

    Routine PhaseTwoEndRoutine() const {
        partnerD->Send(msg::PartnerDEndMessage);
        co_yield Seconds{3};
        HideControls();
        co_yield Seconds{0.5f};
        partnerD->SetLocalPosition(partnerD->LocalPosition().WithX(-0.003173828f));
    }

    /// Out of the tunnel: the run is over, and the award goes to a courier who never took a knock.
    Routine AwardRoutine() {
        moving = false;
        co_yield Seconds{0.1f};
        cameraController->PlayCameraMove(kTremor);
        AudioController::Play(sound::ImpactSound);
        co_yield Seconds{1};
        stageState->PlayFigureClip(1);
        co_yield Seconds{0.5f};
        if (courier->unhurt) stageState->AwardOnce(kAward);
        co_yield Seconds{4};
        Object()->Send(msg::StageClear);
    }

    Ref<GameObject> boss, tapPrompt, anchor, partnerD, segmentA, segmentB, endSegment, finishMarker, signBoard;
    std::vector<Ref<GameObject>> obstaclePoints;
    Ref<TapHandler> readySwitch;
    Ref<BoneAnimation> bossAnimation;
    Ref<PartnerControllerD> courier;
    int waveLimit = 0, wavesDone = 0, bossClipChoice = 0, previousBossClip = 1;
    float moverSpeed = 0, waveTimer = 0, waveInterval = 4;
    bool moving = false, wavesOn = false, segmentsActive = true, finaleArmed = true, defeatArmed = true;
};

}  // namespace

void RegisterStage06(ScriptRegistry& registry) { registry.Add<StageDirector06>(); }

}  // namespace cinder
