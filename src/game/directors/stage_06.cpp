/*
 * Takes the hero from the Warden's grip through a chase on partnerD to the end of the chapter. Tap
 * messages make the Warden stagger until BossDefeat starts PhaseTwoRoutine, which swaps the hero
 * for partnerD and switches on the attacks, then the waves. From there Update drives the chase,
 * with wavesDone as its clock: WaveRoutine raises it, and the lane, the attacks and the gas
 * compare it with limits read through Describe. At waveLimit the end segment is placed, and when
 * partnerD comes near finishMarker, AwardRoutine plays the finale and clears the stage.
 */
#include <utility>

#include "game/directors/chapter_end_director.h"
#include "game/directors/prelude.h"
#include "game/hero/partners/partner_d.h"
#include "game/input/tap_handler.h"
#include "game/names/bosses.h"
#include "game/names/combat.h"
#include "game/names/hud.h"
#include "game/names/partners.h"
#include "kits/save/save_api.h"
#include "platform/engine/animation.h"
#include "platform/engine/camera.h"
#include "platform/sprites/sprite.h"
#include "platform/tween/tween.h"

namespace cinder {
namespace {

// The hero's four prefabs after the audio, the carrier and the main camera after the controls; no spare markers.
constexpr auto kStage06Wake =
    Join(std::to_array<WakeLookup>({tag::AudioControllerTag, kHeroPrefab, prefab::Stage06CompanionPrefab,
                                    prefab::HeroFigurePrefab, prefab::PartnerDPrefab, tag::CameraTag,
                                    tag::HudControlsTag, tag::AltTargetTag, tag::UiAnimationTag, tag::MainCameraTag}),
         kRigLimitsWake);
constexpr ArenaStage kStage{
    .facts = {.number = 6,
              .heroEntry = {-0.6370365f, kGroundY, -0.4897295f},
              .emptiesStagePool = false,
              .wake = kStage06Wake},
    .opening = WallsAround({0.3235168f, 4.597131f}, {0.3235168f, 4.597131f}),
    .cleared = WallsAround({0.3235168f, 4.597131f}, {0.3235168f, 4.597131f}),
    .clearedFinal = WallsAround({0.3235168f, 4.597131f}, {0.3235168f, 4.597131f}),
    .sections = {},
    .outroX = 4.829045f,
};

// The walls' x values are given as they would stand under a parent 13.5 to the right.
constexpr float kWallParentX = 13.5f;
constexpr Span kLaneLimits{0.3235168f, 4.597131f}, kNarrowLaneWalls{-13.55533f, -8.496803f},
    kLaneWalls{-13.63833f, -8.413803f};
constexpr float kNotchRunRightWall = 0.387f;

constexpr Vector3 kHeldPlace{0.2867362f, kGroundY, -0.4897295f};
constexpr Vector3 kReturnPlace{0.6f, kGroundY, -0.6150351f};
constexpr Vector3 kReturnWalkTo{1.211738f, kGroundY, -0.4897295f};
constexpr Vector3 kOutroWalkTo{10, kGroundY, -0.2668747f};
constexpr Vector3 kCompanionPlace{1.444692f, 0.162429f, -0.5442423f};
constexpr Vector3 kHeroFigurePark{-10, 0, 0}, kHeroFigureDropped{-100, 0, 0};
constexpr Vector3 kCourierFigurePlace{-18.99109f, 0.1937155f, -0.3022245f};
constexpr Vector3 kHitEffectOffset{0, 0.2f, -0.03f};
constexpr Vector3 kTilted{35, 0, 0}, kFlat{90, 0, 0};

constexpr float kSegmentGap = 2.727107f, kLeapAhead = 0.7f, kFinaleReach = 0.15f;
// The sign covers about 3.06 units at 0.9 a second, so one pass takes about 3.4 seconds.
constexpr float kSignStart = 0.5348547f, kSignEnd = -2.5208f, kSignSpeed = 0.9f;
constexpr float kShotAhead = 0.6f, kNearLane = -0.238f, kMiddleLane = -0.437f, kFarLane = -0.638f;
constexpr float kMarkerY = 0.198278f;
constexpr float kPhoneFov = 1.2f, kTabletFov = 1.5f, kFovGrowth = 0.1f;
constexpr float kFinalePhoneFov = 1, kFinaleTabletFov = 1.33f, kFinaleCameraX = -19, kFinaleNotchCameraX = -18.81f;
constexpr int kAward = 1;
// The camera's scripted moves: a hard tremor and a short jolt.
constexpr int kTremor = 5, kJolt = 4;

/// The ten pieces of the Warden's broken grip, in the order they fly.
struct DebrisPiece {
    int style;  ///< Which of the five looks.
    float tilt;
};
constexpr DebrisPiece kDebris[] = {{1, -332.5f}, {2, 17.5f},   {3, -203.6f}, {4, -355.6f}, {5, -134.4f},
                                   {1, -1.7f},   {2, -159.1f}, {3, 277.53f}, {4, -202.9f}, {5, -19.29f}};

// The first three stand for fixed depths; AnyLane makes SpawnShot draw a depth between the near
// and the far lane.
enum class Lane { Near, Middle, Far, AnyLane };
using enum Lane;
constexpr Lane kPatternA[] = {Near, Middle, Far, Middle, Near, Middle, Far};
constexpr Lane kPatternB[] = {Far, Middle, Near, Middle, Far, Middle, Near};

/// Stage 6: the gasworks lane by night, end of the first chapter. The Gas Warden seizes the hero, who breaks free
/// blow by blow; then D carries the hero away on her goat, through the Warden's cinders, gliders and gas.
class StageDirector06 final : public ChapterEndDirector {
public:
    StageDirector06() : ChapterEndDirector(kStage) {}

    static void Describe(ScriptType<StageDirector06>& type) {
        using Self = StageDirector06;
        type.Include<ChapterEndDirector>();
        DescribeCutsceneCues(type);
        type.Field("waveLimit", &Self::waveLimit);
        type.Field("flashFromWave", &Self::flashFromWave);
        type.Field("fastMarkerAfterWave", &Self::fastMarkerAfterWave);
        type.Field("segmentA", &Self::segmentA);
        type.Field("segmentB", &Self::segmentB);
        type.Field("endSegment", &Self::endSegment);
        type.Field("partnerDParent", &Self::partnerDParent);
        type.Field("signBoard", &Self::signBoard);
        type.Field("finishMarker", &Self::finishMarker);
        type.Field("sectionIndex", &Self::sectionIndex);
        type.Field("sectionMarkerA", &Self::sectionMarkerA);
        type.Field("sectionMarkerB", &Self::sectionMarkerB);
        type.Field("cameraTargetC", &Self::cameraTargetC);
        type.Field("cameraTargetD", &Self::cameraTargetD);
        type.Field("readySwitch", &Self::readySwitch);
        type.Field("outroArmed", &Self::outroArmed);
        type.Field("propA", &Self::propA);
        type.Field("propB", &Self::propB);
        type.Field("propC", &Self::propC);
        type.Field("propRun", &Self::propRun);
        type.Field("propRunFigure", &Self::propRunFigure);
        type.Field("popupFigure", &Self::popupFigure);
        type.Field("boss", &Self::boss);
        type.Field("bossB", &Self::bossB);
        type.Field("fadeSprite", &Self::fadeSprite);
        type.Field("debrisOrigin", &Self::debrisOrigin);
        type.Field("heroFigureHolder", &Self::heroFigureHolder);
        type.Field("phaseTwoSignal", &Self::phaseTwoSignal);
        type.Field("phaseTwoCueTarget", &Self::phaseTwoCueTarget);
        type.Field("introTargets", &Self::introTargets);
        type.Field("actionClip", &Self::actionClip);
        type.Field("obstaclePoints", &Self::obstaclePoints);
        type.Field("finaleHideA", &Self::finaleHideA);
        type.Field("finaleHideB", &Self::finaleHideB);
        type.Field("finaleObjectA", &Self::finaleObjectA);
        type.Field("finaleObjectB", &Self::finaleObjectB);
        type.Field("finaleObjectC", &Self::finaleObjectC);
        type.Field("finaleObjectD", &Self::finaleObjectD);
        type.Field("attackIntervalMin", &Self::attackIntervalMin);
        type.Field("attackIntervalMax", &Self::attackIntervalMax);
        type.Field("shotGap", &Self::shotGap);
        type.Field("flashSpriteA", &Self::flashSpriteA);
        type.Field("flashSpriteB", &Self::flashSpriteB);
        type.Field("flashAnimation", &Self::flashAnimation);
        type.Field("flashEase", &Self::flashEase);
        type.Field("flashInterval", &Self::flashInterval);
        type.Field("tapPrompt", &Self::tapPrompt);

        type.On(msg::Awake, &Self::Awake);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        // No enemy comes from the pools here, the Warden falls without a slow-motion finish, and the clear itself
        // saves the way on.
        for (Message none : {msg::SpawnA, msg::SpawnB, msg::SpawnC, msg::StartFinish, msg::SaveProgress,
                             msg::ActivateSectionC, msg::PlayUiClipA, msg::PlayUiClipB})
            type.Forget(none);
        type.On(msg::EmptyHook, [](Self&) {});
        // The lane opens by the one cue; nothing here sends the final one.
        type.Forget(msg::SectionClearedFinal);
        type.On(msg::SectionCleared, &Self::OpenLane);
        type.On(msg::SetSectionFlagA, [](Self& self) { self.sectionFlagA = true; });
        type.On(msg::SetSectionFlagB, [](Self& self) { self.sectionFlagB = true; });
        type.On(msg::PlacePlayer, &Self::HoldPlace);
        type.On(msg::StartOutro, &Self::OutroRoutine);
        type.On(msg::FollowTargetA, &Self::FollowTargetA);
        type.On(msg::FollowTargetB, &Self::FollowTargetB);
        type.On(msg::FollowTargetC, &Self::FollowTargetC);
        type.On(msg::StartCameraTargetD, &Self::CameraTargetRoutine);
        // These two lists are paired by index, so they must keep the same length and order.
        constexpr Message kHeroCues[] = {msg::HeroCueMessageA, msg::HeroCueMessageB, msg::HeroCueMessageC,
                                         msg::HeroCueMessageD, msg::HeroCueMessageE, msg::HeroCueMessageF,
                                         msg::HeroCueMessageG};
        constexpr Message kCueOperations[] = {msg::HeroCueA, msg::HeroCueB, msg::HeroCueC, msg::HeroCueD,
                                              msg::HeroCueE, msg::HeroCueF, msg::HeroCueG};
        // The cue is captured by value because the handler runs long after the loop variable is
        // gone.
        for (std::size_t i = 0; i < std::size(kHeroCues); ++i)
            type.On(kCueOperations[i], [cue = kHeroCues[i]](Self& self) {
                self.hero->Send(cue);
                if (cue == msg::HeroCueMessageE) AudioController::Play(sound::HeroCueSound);
            });
        type.On(msg::HeroCueH, [](Self& self) {
            AudioController::Play(sound::HitSound);
            AudioController::Play(sound::HitSoundC);
            self.hero->Send(msg::HeroCueMessageH);
        });
        type.On(msg::PlayCueSoundA, [](Self&) { AudioController::Play(sound::CueSoundA); });
        type.On(msg::PlayCueSoundB, [](Self&) { AudioController::Play(sound::CueSoundB); });
        type.On(msg::StartPopupFigure, &Self::PopupFigureRoutine);

        type.On(msg::StartFigureHold, &Self::FigureHoldRoutine);
        type.On(msg::StartBossReady, &Self::BossReadyRoutine);
        type.On(msg::ChooseBossClip, &Self::ChooseBossClip);
        type.On(msg::RememberBossClip, &Self::RememberBossClip);
        // The taps stand in for the scene's blows: each one staggers the Warden, the last one breaks its hold.
        type.On(msg::TapHitMessage, [](Self& self) {
            // The choice comes first: it compares its draw with the clip remembered from the last
            // blow, and only then is the new one stored. The other way round, the same stagger
            // could play twice running.
            self.ChooseBossClip();
            self.RememberBossClip();
        });
        for (Message react : {msg::BossReact, msg::TapProgressMessage}) type.On(react, &Self::BossReact);
        // Both messages can arrive in one play-through, and the defeatArmed flag in BossDefeat
        // lets just the first one count.
        for (Message defeat : {msg::BossDefeat, msg::TapCompleteMessage}) type.On(defeat, &Self::BossDefeat);
        type.On(msg::StartHeroReturn, &Self::HeroReturnRoutine);
        type.On(msg::ShowTapPromptMessage, [](Self& self) { self.tapPrompt->SetActiveRecursively(true); });
        type.On(msg::HideTapPromptMessage, [](Self& self) {
            self.tapPrompt->SetActiveRecursively(false);
            self.HideBossPanel();
        });

        // FlashTween names these two messages as its update targets, so the handlers take the
        // tween's current value as their argument.
        type.On(msg::SetFlashAlphaA, [](Self& self, float alpha) { self.flashSpriteA->color.a = alpha; });
        type.On(msg::SetFlashAlphaB, [](Self& self, float alpha) { self.flashSpriteB->color.a = alpha; });
        type.On(msg::HideFlash, &Self::HideFlash);
        for (Message pulse : {msg::PulseFlash, msg::BlastNoticeMessage}) type.On(pulse, &Self::PulseFlash);
        // D's fall at the edge is the stage's failure.
        type.On(msg::PlayerCharacterDownMessage, [](Self& self) { self.Object()->Send(msg::StageFail); });
    }

private:
    void FindBeforeHero() override {
        ChapterEndDirector::FindBeforeHero();
        // The Warden's figure is the scene's, not found by name, so it is checked after the walls, not before the
        // main camera: the rig is found before anything of the stage's own.
        mainCamera = Require(tag::MainCameraTag)->Get<Camera>();
        anchor = Require(tag::AltTargetTag);
        uiAnimation = Require(tag::UiAnimationTag)->Get<Animation>();
        bossAnimation = boss->GetInChildren<BoneAnimation>();
    }

    void Awake() {
        ArenaDirector::Awake();
        // The companion, the hero figure and the courier figure each come in numbered versions,
        // and the same index picks all three so that they match the hero in play.
        const int heroIndex = stageState->heroIndex;
        Instantiate(prefab::Stage06CompanionPrefab.Numbered(heroIndex), kCompanionPlace);
        heroFigure =
            Instantiate(prefab::HeroFigurePrefab.Numbered(heroIndex), kHeroFigurePark, Quaternion::Euler(kTilted));
        heroFigureAnimation = heroFigure->Get<BoneAnimation>();
        courierFigure =
            Instantiate(prefab::PartnerDPrefab.Numbered(heroIndex), kCourierFigurePlace, Quaternion::Euler(kTilted));
        courierFigureAnimation = courierFigure->FindChild(object::ModelChild)->Get<BoneAnimation>();
        courierFigure->SetParent(partnerDParent);
    }

    Routine IntroRoutine() {
        // The second Warden object stays off until PhaseTwoRoutine changes it for the first.
        bossB->SetActiveRecursively(false);
        RequirePrefabs(pool::EffectPool,
                       {prefab::Stage06DebrisPrefab, prefab::Stage06ShotPrefabA, prefab::Stage06ShotPrefabB,
                        prefab::Stage06MarkerPrefab, prefab::Stage06ObstaclePrefab});
        signSprite = signBoard->FindChild(object::GuideTargetNameC)->Get<Sprite>();
        partnerD = Require(tag::PartnerDTag);
        // The component is fetched here while partnerD is still active. AwardRoutine reads its
        // unhurt flag at the very end.
        courier = partnerD->Get<PartnerControllerD>();
        partnerD->SetActiveRecursively(false);
        propC->FindChild(object::PropFigureChild)->Get<BoneAnimation>()->Play(clip::PropFigureClip);
        // The clip is registered under the name that ReturnHero plays later, so this has to run
        // before the hold is broken.
        hero->Add<Animation>()->AddClip(actionClip, clip::FigureReleaseClipA);
        RequirePrefabs(pool::EffectPool, {prefab::Stage06HitEffectPrefab});
        if (stageState->deviceClass == DeviceClass::PhoneNotch) {
            cameraController->SetLookAhead(0.18f);
            constexpr Vector3 kNotchPoints[] = {
                {0.396f, 0.69f, -0.663f}, {0.396f, 0.69f, -0.863f}, {0.396f, 0.69f, -1.063f}};
            // The index runs over both lists, so the scene may give no more than three obstacle
            // points.
            for (std::size_t i = 0; i < obstaclePoints.size(); ++i)
                obstaclePoints[i]->SetLocalPosition(kNotchPoints[i]);
        }
        PlayMusic(sound::Stage06Music);
        PlayAmbience(sound::BattleAmbience);
        PlayUiClipB();
        // The runner waits out of the way at local x -5 until PropRunRoutine brings it to 0.
        propRun->Object()->SetLocalX(-5);
        // The cut-scene walks the hero up to the Warden, which seizes it.
        PlayCutscene();
        co_yield Seconds{0.5f};
        for (const Ref<GameObject>& target : introTargets) target->Send(msg::IntroCueMessage);
        // The courier figure is frozen in its pose and left active for one more frame before it is
        // hidden. AwardRoutine shows it again for the ride out.
        courierFigureAnimation->State(clip::PartnerDFrozenClip).speed = 0;
        co_yield kNextFrame;
        courierFigure->SetActiveRecursively(false);
    }

    void Update() {
        ZoomOut();
        // The two tests split the chase: the stretches take turns until the last wave is over,
        // then the end segment is placed. Setting segmentsActive to false is what stops the second
        // step from repeating.
        if (wavesDone < waveLimit) Leapfrog();
        if (wavesDone >= waveLimit && segmentsActive) PlaceEndSegment();
        // The finish is tested only after the end segment has its place. The test also holds when
        // partnerD is already past the marker, so a long frame cannot miss it, and finaleArmed
        // keeps it to one start.
        if (!segmentsActive && finaleArmed && finishMarker->Position().x - partnerD->Position().x <= kFinaleReach) {
            StartRoutine(AwardRoutine());
            finaleArmed = false;
        }
        // The sign comes to rest just past kSignEnd and waits there until WaveRoutine puts it back
        // at kSignStart.
        if (signBoard->LocalPosition().x >= kSignEnd) signBoard->Translate(kLeft * kSignSpeed * Time::Delta());
        if (wavesOn) TimeWaves();
        if (attacksOn) UpdateAttacks();
        UpdateFlash();
        CheckSections();
        // The flag comes from the scene data and is lowered here, so the outro starts once
        // although the hero stays past the mark.
        if (outroArmed && HeroX() >= stage.outroX) {
            StartRoutine(msg::StartOutro);
            outroArmed = false;
        }
    }

    /// The view widens slowly as the run begins, up to a limit for the screen's shape.
    void ZoomOut() {
        if (!fovZoom) return;
        const DeviceClass device = stageState->deviceClass;
        const bool phone =
            device == DeviceClass::PhoneWide || device == DeviceClass::PhoneNotch || device == DeviceClass::Phone3x2;
        if (!phone && device != DeviceClass::Tablet) return;
        const float limit = phone ? kPhoneFov : kTabletFov;
        // Growth is 0.1 a second, so going from 1 to the phone limit of 1.2 takes two seconds. A
        // view already at or over its limit is left as it is, never narrowed.
        if (mainCamera->fieldOfView < limit) {
            mainCamera->fieldOfView += Time::Delta() * kFovGrowth;
            if (mainCamera->fieldOfView >= limit) fovZoom = false;
        }
    }

    /// The two stretches of lane take turns to lie ahead of D.
    void Leapfrog() const {
        // A stretch moves on once the anchor is 0.7 past the other one. With A at 0 and B at
        // 2.727, an anchor beyond 3.427 sends A to 5.454, and one beyond 6.154 then sends B to
        // 8.181. Repeating the test on later frames sets the same place again, so it does no harm.
        if (anchor->Position().x > segmentB->Position().x + kLeapAhead)
            segmentA->SetX(segmentB->Position().x + kSegmentGap);
        if (anchor->Position().x > segmentA->Position().x + kLeapAhead)
            segmentB->SetX(segmentA->Position().x + kSegmentGap);
    }

    /// After the last wave the lane's end follows whichever stretch lies ahead.
    void PlaceEndSegment() {
        const float a = segmentA->Position().x, b = segmentB->Position().x;
        // With both stretches at the same x neither lies ahead, so the choice waits for a later
        // frame.
        if (a == b) return;
        // The end takes the place the next stretch would have had: with the two at 5.454 and 8.181
        // it goes to 10.908.
        endSegment->SetX(Max(a, b) + kSegmentGap);
        segmentsActive = false;
        StartRoutine(PhaseTwoEndRoutine());
    }

    void TimeWaves() {
        waveTimer += Time::Delta();
        if (waveTimer >= waveInterval) {
            waveTimer = 0;
            StartRoutine(WaveRoutine());
            // The whole-number draw gives 3 or 4 seconds if its upper end is left out. Both are
            // longer than the 1.2 + 1.5 = 2.7 seconds a wave lasts, so a wave is normally counted
            // before the next one starts. A shorter interval would let extra waves begin before
            // the limit is seen.
            waveInterval = static_cast<float>(Random::Range(3, 5));
        }
        // The wave just started counts only once it is over.
        if (wavesDone >= waveLimit) wavesOn = false;
        // The shots end two waves early: with a waveLimit of 10, no new attack starts once 8 waves
        // are done. A volley already under way still finishes.
        if (wavesDone >= waveLimit - 2) attacksOn = false;
        // Clearing wavesOn just above makes this the last call, so the gas has to be faded out
        // here or it would stay on.
        if (wavesDone >= waveLimit && flashOn) FlashOut();
    }

    void CheckSections() {
        // Once either flag is up, no further marker is tested, whether the flag came from here or
        // from a message.
        if (sectionFlagA || sectionFlagB) return;
        if (sectionIndex == 1 && sectionEnabledA && HeroX() >= sectionMarkerA->Position().x) sectionFlagA = true;
        if (sectionIndex == 2 && sectionEnabledB && HeroX() >= sectionMarkerB->Position().x) sectionFlagB = true;
    }

    /// Opens the lane wide: a notched screen keeps the walls and the view as they are.
    void OpenLane() const {
        goSignA->Send(msg::GoSignMessage);
        const DeviceClass device = stageState->deviceClass;
        // Just these three classes get the wider limits and walls. The sign before this and the
        // count reset after it apply to every class.
        if (device == DeviceClass::Phone3x2 || device == DeviceClass::Tablet || device == DeviceClass::PhoneWide) {
            cameraController->leftLimit.x = kLaneLimits.left;
            cameraController->rightLimit.x = kLaneLimits.right;
            const Span walls = device == DeviceClass::Phone3x2 ? kNarrowLaneWalls : kLaneWalls;
            arena.leftWall->SetX(walls.left + kWallParentX);
            arena.rightWall->SetX(walls.right + kWallParentX);
        }
        // Both counters restart together, so kills from before the lane opened do not count
        // against later spawns.
        Enemies().spawnedCount = Enemies().killedCount = 0;
    }

    void HoldPlace() const {
        hero->Send(msg::WalkToMessage, kHeldPlace);
        hero->Send(msg::FaceOnArrivalMessage, false);
    }

    Routine OutroRoutine() {
        HideControlsRequired();
        hero->Send(msg::LockInputMessage);
        // The goal at x 10 lies far beyond outroX, so the hero can still be walking when the stage
        // is cleared a second later.
        hero->Send(msg::WalkToMessage, kOutroWalkTo);
        co_yield Seconds{1};
        StartRoutine(msg::StageClear);
    }

    void AttachPartnerD() const {
        // As a child of the anchor, partnerD is carried along the lane. Gliders and markers are
        // put under the same anchor, so they keep pace with her.
        partnerD->SetParent(anchor);
        for (Message cue : {msg::CameraCueMessageA, msg::CameraCueMessageB, msg::CameraCueMessageC})
            cameraController->Object()->Send(cue);
        anchor->Send(msg::AnchorCueMessage);
        if (stageState->deviceClass == DeviceClass::PhoneNotch)
            arena.rightWall->SetX(kNotchRunRightWall + kWallParentX);
    }

    void FollowTargetA() const {
        FollowTarget(cameraTargetA, 1.f);
        if (stageState->deviceClass == DeviceClass::PhoneNotch) cameraController->SetLookAhead(0.09f);
    }
    void FollowTargetB() const { FollowTarget(cameraTargetB, 2.f); }
    void FollowTargetC() const { FollowTarget(cameraTargetC, 3.f); }

    Routine CameraTargetRoutine() const {
        // Clamping is switched off first, so the camera can go to its target even if that lies
        // outside the limits.
        cameraController->clampToLimits = false;
        cameraController->followSpeed = 5;
        cameraController->target = cameraTargetD;
        co_yield Seconds{0.6f};
        AudioController::Play(sound::CameraTargetSound);
    }

    Routine PopupFigureRoutine() const {
        popupFigure->Object()->SetActiveRecursively(true);
        popupFigure->Play(clip::PopupFigureClip);
        co_yield Seconds{3};
        popupFigure->Object()->SetActiveRecursively(false);
    }

    /// The Warden's hand closes round the hero and lifts it.
    Routine FigureHoldRoutine() {
        if (stageState->deviceClass == DeviceClass::PhoneNotch) cameraController->SetLookAhead(0.21f);
        boss->SetActiveRecursively(true);
        bossAnimation->Play(clip::BossFigureHoldClip);
        co_yield Seconds{0.65f};
        cameraController->PlayCameraMove(kTremor);
        AudioController::Play(sound::CueSoundA);
        EffectPool().DespawnAfter(
            EffectPool().Spawn(prefab::Stage06HitEffectPrefab, hero->Position() + kHitEffectOffset), 0.5333334f);
        hero->Send(msg::EntranceMessage);
        // The real hero is hidden and a separate figure takes its place in the hand, from here
        // until BossDefeat or HeroReturnRoutine brings the hero back.
        player->modelVisible = false;
        SetHeroShown(false);
        // The parent is set first, because the position and angles that follow are measured from
        // the holder.
        heroFigure->SetParent(heroFigureHolder);
        heroFigure->SetLocalPosition({-195.1f, 80.1f, 25.8f});
        heroFigure->SetLocalEulerAngles({35, 0, 5});
        co_yield Seconds{1.78f};
        heroFigureAnimation->Stop(clip::FigureClipA);
        heroFigureAnimation->Play(clip::FigureClipB);
        heroFigure->SetLocalPosition({-275.2f, -76.4f, 30.8f});
        heroFigure->SetLocalEulerAngles({35, 0, -3});
        AudioController::Play(sound::FigureHoldSoundA);
        co_yield Seconds{3.37f};
        AudioController::Play(sound::FigureHoldSoundB);
        co_yield Seconds{0.74f};
        AudioController::Play(sound::FigureHoldSoundC);
        // Detached before it is moved, since the drop position is given in world space. The whole
        // hold lasts 0.65 + 1.78 + 3.37 + 0.74 = 6.54 seconds.
        heroFigure->SetParent({});
        heroFigure->SetPosition(kHeroFigureDropped);
    }

    Routine BossReadyRoutine() {
        bossAnimation->StopAll();
        bossAnimation->Play(clip::BossClipRoar);
        AudioController::Play(sound::BossReadySoundA);
        co_yield Seconds{0.5f};
        cameraController->PlayCameraMove(kTremor);
        stageState->PlayFigureClip(4);
        PlayBossClip(1);
        AudioController::Play(sound::BossReadySoundB);
        co_yield Seconds{0.7f};
        ShowBossPanel();
        // Taps are armed last, 1.2 seconds in, when the roar is over and the panel is showing.
        readySwitch->armed = true;
    }

    /// The gasworks' own panel comes and goes with its object; only a tablet moves it.
    void ShowBossPanel() const override {
        bossPanel->SetActiveRecursively(true);
        if (stageState->deviceClass != DeviceClass::Tablet) return;
        bossPanel->SetLocalPosition({0.306f, -0.221f, 31.258f});
        bossPanel->SetLocalScale(kOne * 0.0006f);
    }
    void HideBossPanel() const override { bossPanel->SetActiveRecursively(false); }

    // The number counts from 1 to 4 and picks a clip by number - 1; any other value would read
    // outside the table.
    void PlayBossClip(int number) const {
        static constexpr ClipName kClips[] = {clip::BossClipA, clip::BossClipB, clip::BossClipC, clip::BossClipD};
        bossAnimation->StopAll();
        bossAnimation->Play(kClips[number - 1]);
    }

    /// A blow lands: the Warden staggers one of four ways, never the one the scene last asked it to remember.
    void ChooseBossClip() {
        cameraController->PlayCameraMove(kTremor);
        AudioController::Play(sound::BossChoiceSound);
        stageState->PlayFigureClip(4);
        bossClipChoice = Random::Range(1, 5);
        // A repeat moves on to the next clip and wraps from the last to the first: with 2
        // remembered, a draw of 2 becomes 3, and with 4 remembered, a draw of 4 becomes 1. The
        // shift makes that next clip twice as likely as the other two.
        if (bossClipChoice == previousBossClip) bossClipChoice = bossClipChoice % 4 + 1;
        PlayBossClip(bossClipChoice);
    }

    // Separate from ChooseBossClip because the scene has a message for each; the tap handler calls
    // both.
    void RememberBossClip() { previousBossClip = bossClipChoice; }

    void BossReact() const {
        bossAnimation->StopAll();
        cameraController->PlayCameraMove(kTremor);
        stageState->PlayFigureClip(4);
        bossAnimation->Play(clip::BossClipHurt);
    }

    // Breaks the hold: the fall is played, the camera goes to its second target, the hero is put
    // back and PhaseTwoRoutine takes over.
    void BossDefeat() {
        // A second call would put the hero back in view during partner D's run and start a second loop sound
        // that the finale never stops: a plainly wrong result.
        if (!std::exchange(defeatArmed, false)) return;
        bossAnimation->StopAll();
        cameraController->PlayCameraMove(kTremor);
        stageState->PlayFigureClip(4);
        bossAnimation->Play(clip::BossClipDefeatA);
        for (SoundId sound :
             {sound::BossDefeatSoundA, sound::BossDefeatSoundB, sound::BossDefeatSoundC, sound::ImpactSound})
            AudioController::Play(sound);
        FollowTargetB();
        ReturnHero();
        StartRoutine(PhaseTwoRoutine());
    }

    void ReturnHero() const {
        // The hero is moved before it is shown, so it does not appear for a moment at its old
        // place.
        hero->SetPosition(kReturnPlace);
        SetHeroShown(true);
        hero->Send(msg::IntroWalkMessage);
        hero->Get<Animation>()->Play(clip::FigureReleaseClipA);
        fadeSprite->color.a = 1;
        SpawnDebris();
    }

    void SpawnDebris() const {
        for (const DebrisPiece& piece : kDebris) {
            const Vector3 scatter{Random::Range(-0.01f, 0.01f), Random::Range(-0.01f, 0.07f),
                                  Random::Range(-0.06f, 0.01f)};
            // One prefab serves for all the pieces: the numbered message picks the look and the
            // tilt is sent apart from it. The scatter is drawn anew for each piece, while look and
            // tilt are fixed by the table.
            const Ref<GameObject> spawned =
                EffectPool().Spawn(prefab::Stage06DebrisPrefab, debrisOrigin->Position() + scatter);
            spawned->Send(msg::ShowFrame.Numbered(piece.style));
            spawned->Send(msg::SetTilt, piece.tilt);
        }
    }

    // The scene's own way of bringing the hero back: it moves and starts the release while still
    // hidden, appears 0.1 seconds later and walks to its goal.
    Routine HeroReturnRoutine() const {
        hero->SetPosition(kReturnPlace);
        hero->Send(msg::IntroWalkMessage);
        player->speedScale = 4;
        hero->Send(msg::FigureReleaseClipA);
        co_yield Seconds{0.1f};
        SetHeroShown(true);
        hero->Send(msg::WalkToMessage, kReturnWalkTo);
    }

    // Only the renderer is switched, so a hidden hero can still be moved and sent messages.
    void SetHeroShown(bool shown) const { hero->GetInChildren<Renderer>()->SetEnabled(shown); }

    /// D rides in, takes the hero up behind her, and the run begins.
    Routine PhaseTwoRoutine() {
        // The waits add up to the timetable of the whole change: the strike starts at 3 seconds,
        // partnerD takes over at 6.7, the controls return at 7.2, the attacks begin at 9.2, the
        // waves are switched on at 11.2 and the runner sets off at 15.2. Changing one wait shifts
        // everything after it.
        for (const auto& [prop, clip] : {std::pair(propA, clip::PropClipA), {propB, clip::PropClipB}}) {
            prop->SetActiveRecursively(true);
            prop->Get<Animation>()->Play(clip);
        }
        co_yield Seconds{0.26f};
        AudioController::Play(sound::sfxAction);
        co_yield Seconds{0.32f};
        AudioController::Play(sound::sfxAction);
        co_yield Seconds{0.82f};
        hero->Send(msg::HeroCueMessageI);
        co_yield Seconds{0.5f};
        hero->Send(msg::HeroCueMessageJ);
        co_yield Seconds{0.6f};
        FollowTargetA();
        cameraController->followSpeed = 5;
        co_yield Seconds{0.5f};
        // Started beside this routine, so its own wait of 0.52 seconds does not delay the steps
        // below.
        StartRoutine(BossStrikeRoutine());
        co_yield Seconds{1.5f};
        FollowTargetB();
        cameraController->followSpeed = 5;
        AudioController::Play(sound::ImpactSound);
        co_yield Seconds{1.8f};
        uiAnimation->Play(clip::UiClipA);
        co_yield Seconds{0.4f};
        AudioController::Play(sound::ImpactSound);
        hero->Send(msg::EntranceMessage);
        // The hero is put far off the lane and made invisible but stays active, while partnerD
        // becomes the one the player steers.
        hero->SetX(-100);
        KeepHeroOffTheFloor(true);
        hero->FindChild(object::ModelChild)->Get<Renderer>()->SetEnabled(false);
        propB->SetActiveRecursively(false);
        propA->SetActiveRecursively(false);
        partnerD->SetActiveRecursively(true);
        // The handle is kept so that AwardRoutine can stop the loop.
        loopSound = AudioController::Play(sound::PhaseTwoLoopSound);
        phaseTwoCueTarget->Send(msg::PhaseTwoCueMessage);
        propC->SetActiveRecursively(false);
        AttachPartnerD();
        co_yield Seconds{0.1f};
        // Sent a tenth of a second after partnerD has been switched on and put under the anchor,
        // so she is in place when the request is handled.
        phaseTwoSignal->SendRequired(msg::FindReceiverA);
        co_yield Seconds{0.4f};
        ShowControls();
        boss->SetActiveRecursively(false);
        bossB->SetActiveRecursively(true);
        // The second Warden is switched on before it gets its two cues, since it has been inactive
        // from the intro on.
        bossB->Send(msg::BossBCueMessageA);
        bossB->Send(msg::BossBCueMessageB);
        // The gas starts from a known state, clear and switched off, so that FlashIn can fade it
        // up later.
        HideFlash();
        fovZoom = true;
        propRunFigure->Play(clip::PropRunFigureClip);
        co_yield Seconds{2};
        attacksOn = true;
        co_yield Seconds{2};
        wavesOn = true;
        co_yield Seconds{4};
        StartRoutine(PropRunRoutine());
    }

    Routine BossStrikeRoutine() const {
        bossAnimation->StopAll();
        bossAnimation->Play(clip::BossStrikeClip);
        co_yield Seconds{0.52f};
        // The jolt and the sound come 0.52 seconds into the strike clip, so a new clip needs a new
        // wait.
        cameraController->PlayCameraMove(kJolt);
        AudioController::Play(sound::StrikeSound);
    }

    /// Someone of the gasworks flees down the lane beside D.
    Routine PropRunRoutine() const {
        propRun->Object()->SetLocalX(0);
        propRunFigure->Play(clip::PropRunFigureClip);
        propRun->Play(clip::PropRunClip);
        co_yield Seconds{6};
        // The runner is destroyed, not hidden, so this routine can be used once per stage.
        propRun->Object()->Destroy();
    }

    /// The Warden hurls its cinders at the lanes ahead of D, now in one order, now in another.
    void UpdateAttacks() {
        attackTimer += Time::Delta();
        // The interval starts at 0, so the first attack comes on the first frame after attacksOn
        // is set. Later ones wait for a time drawn between the two limits.
        if (attackTimer < attackInterval) return;
        attackTimer = 0;
        attackInterval = Random::Range(attackIntervalMin, attackIntervalMax);
        const float pattern = Random::Value();
        // Each kind of attack has an equal chance of a quarter: a draw of 0.1 gives the first
        // pattern, 0.3 the second, 0.6 the bursts and 0.9 the scatter.
        StartRoutine(pattern < 0.25f   ? Volley(kPatternA)
                     : pattern < 0.5f  ? Volley(kPatternB)
                     : pattern < 0.75f ? BurstsRoutine()
                                       : ScatterRoutine());
    }

    // The routine keeps only a view of the lanes across its waits, so the list must outlive it;
    // the two patterns are constants and do. The first shot goes at once, so seven shots take six
    // gaps.
    Routine Volley(std::span<const Lane> lanes) const {
        for (std::size_t i = 0; i < lanes.size(); ++i) {
            if (i > 0) co_yield Seconds{shotGap};
            SpawnShot(lanes[i]);
        }
    }

    Routine BurstsRoutine() {
        for (int burst = 0; burst < 3; ++burst) {
            if (burst > 0) co_yield Seconds{shotGap};
            // Each burst is a routine of its own, so the bursts start exactly shotGap apart and
            // may overlap if that gap is shorter than a burst, 0.06 seconds.
            StartRoutine(ShotBurstRoutine());
        }
    }

    Routine ShotBurstRoutine() const {
        SpawnShot(Near);
        co_yield Seconds{0.03f};
        SpawnShot(Middle);
        co_yield Seconds{0.03f};
        SpawnShot(Far);
    }

    Routine ScatterRoutine() const {
        const float draw = Random::Value();
        // Half of the draws give three shots, a quarter give five and a quarter give four: 0.2
        // means five, 0.5 means three and 0.9 means four.
        const int shots = draw <= 0.25f ? 5 : draw <= 0.75f ? 3 : 4;
        for (int shot = 0; shot < shots; ++shot) {
            SpawnShot(AnyLane);
            co_yield Seconds{shotGap};
        }
    }

    void SpawnShot(Lane lane) const {
        const float z = lane == Near     ? kNearLane
                        : lane == Middle ? kMiddleLane
                        : lane == Far    ? kFarLane
                                         : Random::Range(kNearLane, kFarLane);
        const PrefabName shot = Random::Value() < 0.8f ? prefab::Stage06ShotPrefabA : prefab::Stage06ShotPrefabB;
        // The shot appears 0.6 ahead of the anchor as it stands now, so the shots of one volley
        // start further along the lane as partnerD moves on.
        EffectPool().Spawn(shot, {anchor->Position().x + kShotAhead, kGroundY, z});
    }

    /// Three gliders swoop at D, one in each lane, and a warning sign slides by.
    Routine WaveRoutine() {
        for (const Ref<GameObject>& point : obstaclePoints)
            EffectPool().SpawnUnder(prefab::Stage06ObstaclePrefab, point->Position(), Quaternion::Euler(kTilted),
                                    anchor);
        co_yield Seconds{1.2f};
        static constexpr SpriteName kSigns[] = {sprite::SignSpriteA, sprite::SignSpriteB, sprite::SignSpriteC};
        // The draw runs from 1 and is shifted down to index three signs. This relies on the
        // whole-number range leaving out its upper end, as a 4 would reach past the table.
        signSprite->SetSprite(kSigns[Random::Range(1, 4) - 1]);
        // Putting the sign back at its start is enough to launch it, as Update slides it whenever
        // it has not yet passed kSignEnd.
        signBoard->SetLocalX(kSignStart);
        co_yield Seconds{1.5f};
        // Counted at the end of the wave, 2.7 seconds after it began, so the limits in Update
        // refer to finished waves.
        ++wavesDone;
    }

    /// Gas fills the lane for a while, and rings mark where it will flare under D.
    void UpdateFlash() {
        // With a flashFromWave of 3 and a waveLimit of 10, the gas can come in while 3 to 7 waves
        // are done, and then stays until the limit. This runs from the first frame of the stage,
        // so a flashFromWave of 0 would bring the gas in before the chase.
        if (wavesDone >= flashFromWave && wavesDone < waveLimit - 2 && !flashOn) FlashIn();
        if (!flashOn) return;
        flashTimer += Time::Delta();
        if (flashTimer < flashInterval) return;
        flashTimer = 0;
        // Late in the chase the marks come faster and longer: 15 of them 0.7 apart fill 10.5
        // seconds, against 6 at 1.3 for 7.8 seconds.
        StartRoutine(wavesDone > fastMarkerAfterWave ? MarkerRoutine(15, 0.7f) : MarkerRoutine(6, 1.3f));
    }

    void FlashIn() {
        // The sprites are switched on before the fades start, because HideFlash has left them
        // inactive.
        for (const Ref<Sprite>& sprite : {flashSpriteA, flashSpriteB}) sprite->Object()->SetActiveRecursively(true);
        FlashTween(0, 1, 3, msg::SetFlashAlphaA);
        // The second sprite rests at 0.63, not 1, which leaves room for PulseFlash to jump to full
        // and sink back.
        FlashTween(0, 0.63f, 3, msg::SetFlashAlphaB);
        flashOn = true;
        AudioController::Play(sound::FlashSound);
    }

    void FlashOut() {
        // Lowered before the fade, so that a pulse during those 1.5 seconds is ignored and cannot
        // pull the second sprite up again. It also stops further marks.
        flashOn = false;
        // The first fade carries the message that hides both sprites; the second has the same
        // length, so neither is cut short in view.
        FlashTween(1, 0, 1.5f, msg::SetFlashAlphaA, msg::HideFlash);
        FlashTween(0.63f, 0, 1.5f, msg::SetFlashAlphaB);
    }

    void HideFlash() const {
        for (const Ref<Sprite>& sprite : {flashSpriteA, flashSpriteB}) {
            sprite->color.a = 0;
            sprite->Object()->SetActiveRecursively(false);
        }
    }

    /// A flare somewhere under the gas makes it throb.
    void PulseFlash() const {
        if (!flashOn) return;
        // Stopped first so that a pulse close on the last one plays the clip from its beginning.
        flashAnimation->Stop(clip::FlashPulseClip);
        flashAnimation->Play(clip::FlashPulseClip);
        FlashTween(1, 0.63f, 0.33f, msg::SetFlashAlphaB);
    }

    void FlashTween(float from, float to, float time, Message update, Message done = {}) const {
        // The tween reports to this director by message: the update message carries the value, and
        // an empty done message leaves the end without a handler.
        Tween::TweenValue(Object(), from, to, update, {.time = time, .ease = flashEase, .onComplete = done});
    }

    Routine MarkerRoutine(int passes, float wait) const {
        for (int pass = 0; pass < passes; ++pass) {
            // Once the gas is gone the remaining passes are skipped without a wait, so the routine
            // runs out at once. If the gas went and came back during one wait, it would simply
            // carry on.
            if (!flashOn) continue;
            SpawnMarker();
            co_yield Seconds{wait};
        }
    }

    void SpawnMarker() const {
        // The mark takes partnerD's x and z at this moment but a fixed height, so it lies flat on
        // the lane wherever she is.
        const Vector3 under = partnerD->Position();
        EffectPool().SpawnUnder(prefab::Stage06MarkerPrefab, {under.x, kMarkerY, under.z}, Quaternion::Euler(kFlat),
                                anchor);
    }

    /// The gasworks gate is in sight: nothing pushes D any more, and she rides to the middle of the carrier.
    Routine PhaseTwoEndRoutine() const {
        partnerD->Send(msg::PartnerDEndMessage);
        co_yield Seconds{3};
        FollowTargetC();
        uiAnimation->Play(clip::UiClipB);
        controls->Send(msg::HideControlsMessage);
        co_yield Seconds{0.5f};
        // She is set near the anchor's middle in local x and z, while her height is left alone.
        // The controls go away half a second earlier, so the player is no longer steering.
        partnerD->SetLocalX(-0.003173828f);
        partnerD->SetLocalZ(0.01572275f);
    }

    /// Out through the gate, which the Warden crashes into behind them; the award goes to a courier who never
    /// took a knock.
    Routine AwardRoutine() {
        sceneExitTarget->Send(msg::FinaleExitMessageA);
        // The handle is tested first, since it holds a sound only after PhaseTwoRoutine has
        // started the loop.
        if (loopSound) loopSound.Stop();
        co_yield Seconds{0.1f};
        // This hides partnerD along with everything else under the anchor. The courier figure
        // takes over for the ride out.
        anchor->SetActiveRecursively(false);
        // Following is switched off before the camera is placed by hand; otherwise the controller
        // could move it back to its target.
        cameraController->follow = false;
        const DeviceClass device = stageState->deviceClass;
        if (device == DeviceClass::PhoneWide || device == DeviceClass::Phone3x2 || device == DeviceClass::PhoneNotch)
            mainCamera->fieldOfView = kFinalePhoneFov;
        // A device class that is neither a phone nor a tablet keeps the view it had.
        if (device == DeviceClass::Tablet) mainCamera->fieldOfView = kFinaleTabletFov;
        finaleHideA->SetActiveRecursively(false);
        cameraController->Object()->SetX(device == DeviceClass::PhoneNotch ? kFinaleNotchCameraX : kFinaleCameraX);
        co_yield Seconds{1};
        sceneExitTarget->Send(msg::FinaleExitMessageB);
        stageState->PlayFigureClip(1);
        courierFigure->SetActiveRecursively(true);
        courierFigure->Get<Animation>()->Play(clip::FinaleClipA);
        cameraController->PlayCameraMove(kTremor);
        AudioController::Play(sound::FinaleSoundA);
        co_yield Seconds{0.1f};
        finaleObjectA->SetActive(true);
        finaleObjectA->Get<Animation>()->Play(clip::FinaleClipB);
        AudioController::Play(sound::ImpactSound);
        co_yield Seconds{0.9f};
        stageState->PlayFigureClip(1);
        finaleHideB->SetActiveRecursively(false);
        finaleObjectB->SetActive(true);
        finaleObjectB->Get<Animation>()->Play(clip::FinaleClipC);
        finaleObjectD->SetActive(true);
        finaleObjectC->SetActive(true);
        finaleObjectC->Get<Animation>()->Play(clip::FinaleClipD);
        cameraController->PlayCameraMove(kJolt);
        for (SoundId sound : {sound::FinaleSoundB, sound::CueSoundB, sound::StrikeSound}) AudioController::Play(sound);
        co_yield Seconds{0.1f};
        finaleObjectB->SetActive(true);
        finaleObjectB->Get<Animation>()->Play(clip::FinaleClipC);
        co_yield Seconds{0.5f};
        // Decided 2.7 seconds into the finale and 4 seconds before the stage is cleared, so the
        // award is already given when the clear begins. The flag can still be read although
        // partnerD is hidden.
        if (courier->unhurt) stageState->AwardOnce(kAward);
        co_yield Seconds{4};
        StartRoutine(msg::StageClear);
    }

    static SpawnPool& EffectPool() { return Pool(pool::EffectPool); }

    int waveLimit = 0, flashFromWave = 0, fastMarkerAfterWave = 0, sectionIndex = 0;
    Ref<GameObject> segmentA, segmentB, endSegment, partnerDParent, signBoard, finishMarker;
    Ref<Sprite> signSprite;
    Ref<GameObject> partnerD;
    Ref<PartnerControllerD> courier;
    Ref<GameObject> sectionMarkerA, sectionMarkerB, cameraTargetC, cameraTargetD;
    Ref<TapHandler> readySwitch;
    Ref<Camera> mainCamera;
    Ref<GameObject> anchor;
    Ref<Animation> uiAnimation;
    Ref<GameObject> propA, propB, propC;
    Ref<Animation> propRun;
    Ref<BoneAnimation> propRunFigure, popupFigure;
    Ref<GameObject> boss, bossB, tapPrompt, debrisOrigin, heroFigureHolder, phaseTwoSignal, phaseTwoCueTarget;
    Ref<Sprite> fadeSprite;
    Ref<GameObject> heroFigure, courierFigure;  ///< The hero in the Warden's hand, and D's ride out of the gate.
    Ref<BoneAnimation> heroFigureAnimation, courierFigureAnimation, bossAnimation;
    std::vector<Ref<GameObject>> introTargets, obstaclePoints;
    ClipName actionClip;
    Ref<GameObject> finaleHideA, finaleHideB, finaleObjectA, finaleObjectB, finaleObjectC, finaleObjectD;
    AudioObject loopSound;
    // With 1 as the remembered clip, the first blow plays one of the other three.
    int bossClipChoice = 0, previousBossClip = 1, wavesDone = 0;
    // The first wave comes 4 seconds after wavesOn is set; later waits are drawn in TimeWaves.
    float waveTimer = 0, waveInterval = 4;
    float attackTimer = 0, attackInterval = 0, attackIntervalMin = 0, attackIntervalMax = 0, shotGap = 0;
    Ref<Sprite> flashSpriteA, flashSpriteB;
    Ref<Animation> flashAnimation;
    Ease flashEase = Ease::Linear;
    float flashTimer = 0, flashInterval = 0;
    // Three of these start raised and are lowered when their step has run: finaleArmed for the
    // finale, segmentsActive for the end segment and defeatArmed for the defeat. None of the three
    // is raised again.
    bool outroArmed = false, finaleArmed = true, segmentsActive = true, defeatArmed = true;
    bool sectionFlagA = false, sectionFlagB = false, sectionEnabledA = true, sectionEnabledB = true;
    bool fovZoom = false, wavesOn = false, attacksOn = false, flashOn = false;
};

}  // namespace

void RegisterStage06(ScriptRegistry& registry) { registry.Add<StageDirector06>(); }

}  // namespace cinder
