/*
 * Runs one ride stage from its scripted opening to its ending. Constant tables give the base
 * director the stage's facts and wave schedule, and a script class adds what is particular to this
 * scene. Waking prepares the flashes and hides the end object; the intro then holds the partner on
 * an animated anchor, hands over control and starts the wave schedule as a run of its own. The
 * per-frame update works beside these routines and shares a flag with the intro that decides what
 * moves the partner. The linked unit's fall starts the ending, which finishes by starting the
 * clear.
 */
#include "game/directors/prelude.h"
#include "game/directors/ride_director.h"
#include "game/hero/partners/partner_f.h"
#include "game/names/combat.h"
#include "game/names/messages.h"
#include "game/names/partners.h"
#include "game/names/units.h"
#include "platform/engine/animation.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/sprite_animator.h"

namespace cinder {
namespace {

using enum RideWave;

// The base director keeps a reference to these facts, not a copy, so they must outlive it;
// constants at namespace scope do. A hero is still made for this stage, but at x -100 and y 100
// instead of at the default entry on the ground.
constexpr StageFacts kFacts{.number = 41, .heroEntry = {-100, 100, -0.2959051f}, .wake = kRideWakeFirst};
constexpr RideFacts kRide{.seat = {-0.1211589f, 0, 0.05882895f}, .tileSpacing = 5.06f, .wakeSeated = kRideWakeSeated};

constexpr RideStep kSchedule[] = {
    {None, 2},
    {VolleyA, 4},
    {VolleyB, 5},
    {GroupCAtA, 2},
    {GroupDAtB, 2},
    {GroupCAtA, 2},
    {GroupDAtB, 2},
    {RideDropFour, 2},
    {RideDropTwo, 2},
    {RideDropFour, 2},
    {GroupCAtA, 2},
    {GroupDAtB, 2},
    {GroupCAtA, 2},
    {GroupDAtB, 2},
    {MixedWave, 17.5f},
    {RideDropFour, 3},
    {RideDropFour, 2},
    {HazardRow, 2},
    {VolleyA, 3},
    {VolleyB, 5},
    {GroupCAtA, 3},
    {GroupDAtB, 7},
    {GroundHazardRun, 25},
    {RideDropFour, 2},
    {RideDropTwo, 2},
    {RideDropFour, 2},
    {GroupCAtA, 2},
    {GroupDAtB, 2},
    {GroupCAtA, 2},
    {GroupDAtB, 2},
    {AlternatingWave, 17.5f},
    {RideDropFour, 3},
    {RideDropFour, 4},
    {Boss, 0},
};
constexpr LaneUnit kAlternating[] = {
    LaneUnit::Far, LaneUnit::NearWithEffect, LaneUnit::Far, LaneUnit::NearWithEffect,
    LaneUnit::Far, LaneUnit::NearWithEffect, LaneUnit::Far, LaneUnit::NearWithEffect,
    LaneUnit::Far, LaneUnit::NearWithEffect, LaneUnit::Far, LaneUnit::NearWithEffect,
};
constexpr RideWaves kWaves{.schedule = kSchedule, .alternating = kAlternating, .groundHazardShift = 0.157f};

constexpr Vector3 kNotchCameraTarget{-0.466f, -0.143606f, -0.2851226f};
constexpr float kFlashLife = 1.8f, kFirstDecorationWait = 15, kDecorationAhead = 1.5f, kDecorationGap = 1.2f;
constexpr float kEndObjectAhead = 2.1f, kEndingRideSpeed = 0.35f;
constexpr Vector3 kEndingSeat{0.4497938f, 0, -0.1398995f};

/// Stage 41: F flies the sky road in the hero's place, through the ink's units, volleys and hazards to the ink heart
/// at its end; its fall brings the ending.
class StageDirector41 final : public RideStageDirector {
public:
    using Self = StageDirector41;

    StageDirector41() : RideStageDirector(kFacts, kRide, kWaves) {}

    static void Describe(ScriptType<Self>& type) {
        type.Include<RideStageDirector>();
        DescribeEventFlagCue(type);
        type.Field("sceneAnimationA", &Self::sceneAnimationA);
        type.Field("sceneAnimationB", &Self::sceneAnimationB);
        type.Field("sceneAnimationC", &Self::sceneAnimationC);
        type.Field("partnerAnchor", &Self::partnerAnchor);
        type.Field("introObjectA", &Self::introObjectA);
        type.Field("introObjectB", &Self::introObjectB);
        type.Field("flashAnimatorA", &Self::flashAnimatorA);
        type.Field("flashAnimatorB", &Self::flashAnimatorB);
        type.Field("bossObject", &Self::bossObject);
        type.Field("endObject", &Self::endObject);
        type.Field("decorationA", &Self::decorationA);
        type.Field("decorationB", &Self::decorationB);
        type.On(msg::Awake, &Self::Awake);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        type.On(msg::StartEnding, &Self::EndingRoutine);
        // The fall is turned into the StartEnding cue, so a scene that sends that cue and a unit
        // that falls both lead to the same EndingRoutine.
        type.On(msg::LinkedUnitDownMessage, [](Self& self) { self.StartRoutine(msg::StartEnding); });
    }

private:
    // The renderers are looked up here so that a flash object without one stops the stage as it
    // wakes, not 0.7 s into the intro when the first flash is due.
    void Awake() {
        RideDirector::Awake();
        flashRendererA = RendererOf(*flashAnimatorA);
        flashRendererB = RendererOf(*flashAnimatorB);
        endObject->SetActiveRecursively(false);
    }

    static Ref<Renderer> RendererOf(const SpriteAnimator& flash) {
        const Ref<Renderer> renderer = flash.Object()->Get<Renderer>();
        if (!renderer) throw Error(Concat("'", flash.Object()->GetName().Text(), "' has no renderer"));
        return renderer;
    }

    // The waits add up to a fixed timeline: flash A at 0.7 s, flash B at 1.3 s, the partner's
    // start clips at 5.3 s, control and the wave schedule at 7 s, and the second intro object
    // hidden at 19 s. Changing one wait moves all that follows it.
    Routine IntroRoutine() {
        ReadyPartner();
        FindSpawns();
        RequirePrefabs(pool::StagePool, {prefab::StageObjectName});
        if (stageState->deviceClass == DeviceClass::PhoneNotch) {
            WidenWallsForNotch();
            cameraTargetA->SetLocalPosition(kNotchCameraTarget);
        }
        partnerObject->Send(msg::PartnerReadyMessage);
        PlayMusic(sound::RideStageMusic);
        PlayAmbience(sound::StageAmbience);
        sceneAnimationA->Play(clip::Stage41ClipA);
        // From here Update copies the anchor's position to the partner each frame. The flag must
        // drop again as control returns, or the copy would overwrite the partner's own movement.
        partnerFollowsAnchor = true;
        sceneAnimationB->Play(clip::Stage41ClipB);
        sceneAnimationC->Play(clip::Stage41ClipC);
        PlayUiClipB();
        co_yield Seconds{0.1f};
        TakeOverFromHero();
        co_yield Seconds{0.6f};
        StartRoutine(FlashRoutine(flashAnimatorA, flashRendererA));
        AudioController::Play(sound::Stage41IntroSoundA);
        co_yield Seconds{0.6f};
        StartRoutine(FlashRoutine(flashAnimatorB, flashRendererB));
        AudioController::Play(sound::Stage41IntroSoundB);
        AudioController::Play(sound::IntroSoundC);
        co_yield Seconds{4};
        introObjectA->SetActiveRecursively(false);
        partnerObject->Send(msg::PlayStartClips);
        AudioController::Play(sound::PartnerStartSound);
        co_yield Seconds{1.5f};
        PlayUiClipA();
        co_yield Seconds{0.2f};
        partnerObject->Send(msg::ResumeControl);
        ShowControls();
        partnerFollowsAnchor = false;
        SendGroupCues();
        // Started as a separate run rather than waited for, so the intro can go on to hide its
        // last object while the waves are under way.
        StartRoutine(WaveScheduleRoutine());
        co_yield Seconds{12};
        introObjectB->SetActiveRecursively(false);
    }

    void Update() {
        LeapfrogTiles();
        if (partnerFollowsAnchor) partnerObject->SetPosition(partnerAnchor->Position());
        UpdateScenery();
    }

    /// Now and then the two airships are sent on ahead of the ride, either way round.
    void UpdateScenery() {
        // The timer runs from the first Update, intro included, so the first placement comes after
        // 15 s; later gaps are drawn anew each time.
        decorationTimer += Time::Delta();
        if (decorationTimer < decorationInterval) return;
        const float rideX = ride->Position().x;
        // With the ride at x 10, a draw of 3 puts A at 11.5 and B at 12.7; the default case swaps
        // them. Draws of 1 and 2 move one airship and leave the other where it was. Only x
        // changes, so height and depth stay as they were.
        switch (Random::Range(1, 5)) {
            case 1: decorationA->SetX(rideX + kDecorationAhead); break;
            case 2: decorationB->SetX(rideX + kDecorationAhead); break;
            case 3:
                decorationA->SetX(rideX + kDecorationAhead);
                decorationB->SetX(decorationA->Position().x + kDecorationGap);
                break;
            default:
                decorationB->SetX(rideX + kDecorationAhead);
                decorationA->SetX(decorationB->Position().x + kDecorationGap);
                break;
        }
        // Each airship draws its own facing, a scale of -1 mirroring it. Both draw again even when
        // just one was moved.
        for (const Ref<GameObject>& decoration : {decorationA, decorationB})
            decoration->SetScaleX(Random::Range(1, 3) == 1 ? 1.f : -1.f);
        decorationTimer = 0;
        decorationInterval = static_cast<float>(Random::Range(25, 40));
    }

    // Takes its references by value, so the coroutine holds its own copies across the wait. The
    // two flashes overlap: A lasts from 0.7 s to 2.5 s of the intro, B from 1.3 s to 3.1 s.
    static Routine FlashRoutine(Ref<SpriteAnimator> flash, Ref<Renderer> renderer) {
        flash->PlayFrom(clip::IntroFlashClip, 1);
        renderer->SetEnabled(true);
        co_yield Seconds{kFlashLife};
        flash->Object()->SetActiveRecursively(false);
    }

    void StartBoss() override {
        PlaceBossPanel();
        bossObject->Send(msg::BossStartMessage);
    }

    // Reaches StageClear 6.8 s after it starts: 1.5 s before the camera's change, 1 s before the
    // partner is reseated and the movers slowed, then 4.3 s of riding on.
    Routine EndingRoutine() {
        PlayUiClipB();
        HideControls();
        endObject->SetActiveRecursively(true);
        // Read once, not followed: with the ride at x 50 the object stands at 52.1 and stays there
        // as the ride moves on.
        endObject->SetX(ride->Position().x + kEndObjectAhead);
        co_yield Seconds{1.5f};
        FollowRideTarget();
        co_yield Seconds{1};
        partnerObject->Send(msg::SetBodyLocalPosition, kEndingSeat);
        stageState->moverSpeedFactor = kEndingRideSpeed;
        co_yield Seconds{4.3f};
        StartRoutine(msg::StageClear);
    }

    Ref<GameObject> partnerAnchor, introObjectA, introObjectB, bossObject, endObject;
    Ref<GameObject> decorationA, decorationB;
    Ref<Animation> sceneAnimationA, sceneAnimationB, sceneAnimationC;
    Ref<SpriteAnimator> flashAnimatorA, flashAnimatorB;
    Ref<Renderer> flashRendererA, flashRendererB;
    // Written by IntroRoutine and read by Update; false outside the intro, so the partner is then
    // free of the anchor.
    bool partnerFollowsAnchor = false;
    float decorationTimer = 0, decorationInterval = kFirstDecorationWait;
};

}  // namespace

// The class lives in an unnamed namespace, so code elsewhere reaches it through this registration
// and not by its type.
void RegisterStage41(ScriptRegistry& registry) { registry.Add<StageDirector41>(); }

}  // namespace cinder
