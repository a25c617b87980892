#include <array>
#include <vector>

#include "game/directors/chapter_end_director.h"
#include "game/directors/prelude.h"
#include "game/names/bosses.h"
#include "game/names/hero_cues.h"
#include "game/stage/stage_result_panel.h"
#include "platform/engine/animation.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/sprite.h"
#include "platform/tween/tween.h"

namespace cinder {
namespace {

constexpr ArenaLayouts kBandstand = WallsAround({0.3f, 1.7f}, {0.457f, 1.543f});
constexpr ArenaStage kStage{
    .facts = {.number = 32, .wake = kUsualWakeThenResultPanel},
    .opening = kBandstand,
    .cleared = kBandstand,
    .clearedFinal = kBandstand,
    .sections = {},
    .outroX = 2.179652f,
};

constexpr Vector3 kSecondStop{0.911f, kGroundY, -0.2959051f};
constexpr float kSecondLegX = 0.3f;
constexpr float kTabletTargetDepth = -0.074f, kTargetDepth = 0.03f;
constexpr Vector3 kPropOffset{0.1f, 0.15f, 0.07f};
constexpr Vector3 kEffectPoint{0.9976206f, 0.3887475f, -0.1994043f};
constexpr float kPropLife = 1, kEffectLife = 0.55f;
constexpr int kWhiteOut = 3, kFlicker = 4;
constexpr float kShakeSpeed = 0.9f;
constexpr float kDepartedScaleX = -0.0008843597f;
constexpr float kPoseStopAgain = 0.4f + 0.84f + 0.3f;

/// The five fades of the Bandmaster's entrance, by the callback each one steps.
constexpr std::array<Message, 5> kFades{msg::SetFadeAlphaA, msg::SetFadeAlphaB, msg::SetFadeAlphaC, msg::SetFadeAlphaD,
                                        msg::SetFadeAlphaE};

/// Stage 32: the bandstand at the top of the clockwork terraces, end of the eighth chapter. The town's great music
/// box winds itself up and the Bandmaster steps out of it; once he has fallen, his last drummer marches off alone.
class StageDirector32 final : public ChapterEndDirector {
public:
    StageDirector32() : ChapterEndDirector(kStage) {}

    static void Describe(ScriptType<StageDirector32>& type) {
        type.Include<ChapterEndDirector>();
        type.Field("cameraTargetC", &Self::cameraTargetC);
        type.Field("cameraTargetD", &Self::cameraTargetD);
        type.Field("boss", &Self::boss);
        type.Field("departingFigure", &Self::departingFigure);
        type.Field("departingClips", &Self::departingClips);
        type.Field("departSpeed", &Self::departSpeed);
        type.Field("fadeSprites", &Self::fadeSprites);
        type.Field("fadeTime", &Self::fadeTime);
        type.Field("fadeEase", &Self::fadeEase);
        type.Field("entranceObject", &Self::entranceObject);
        type.Field("entranceRenderer", &Self::entranceRenderer);
        type.Field("fightRenderers", &Self::fightRenderers);
        type.Field("entranceFigure", &Self::entranceFigure);
        type.Field("entranceAnimation", &Self::entranceAnimation);
        type.Field("cueFigure", &Self::cueFigure);
        type.Field("shakeAnimation", &Self::shakeAnimation);
        type.Field(
            "sectionActiveB", [](Self & self) -> auto& { return self.sections[kSectionB].active; });
        type.Field(
            "sectionSetupPendingB", [](Self & self) -> auto& { return self.sections[kSectionB].setupPending; });
        type.On(msg::Awake, &Self::Awake);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::StartCameraRelease, &Self::ReleaseRoutine);
        type.On(msg::Update, &Self::Update);
        type.On(msg::StartBossEntrance, &Self::BossEntranceRoutine);
        type.On(msg::StartFight, &Self::FightStartRoutine);
        type.On(msg::StartDeparture, &Self::DepartureRoutine);
        type.On(msg::StartExitOpening, &Self::ExitOpeningRoutine);
        type.On(msg::StartOutro, &Self::OutroRoutine);
        type.On(msg::PlayMusicTrackD, [](Self& self) { self.PlayMusic(sound::StageOpeningMusic); });
        // The exit opening reopens the arena itself; only the plain cue comes from outside.
        type.Forget(msg::SectionClearedFinal);
        type.On(msg::SectionCleared, [](Self& self) { self.SectionCleared(kStage.clearedFinal); });
        // The bandstand has no sections to run, but keeps the cue that stands the second one down.
        type.On(msg::ResetSectionFlags,
                [](Self& self) { self.sections[kSectionB].active = self.sections[kSectionB].setupPending = false; });
        for (size_t i = 0; i < kFades.size(); ++i)
            type.On(kFades[i], [i](Self& self, float alpha) { self.fadeSprites[i]->color.a = alpha; });
        // The Bandmaster's fall, in the order he tells of it: the save, the finish, his panel lifted as he is
        // stilled, his drummer's departure once he is gone, and the way on once the result has been counted.
        type.On(msg::BossDefeatMessageA, &Self::SaveProgress);
        type.On(msg::StageCueMessageG, &Self::FinishRoutine);
        for (Message lifted : {msg::StageCueMessageB, msg::HideTopPanel}) type.On(lifted, &Self::HideBossPanel);
        type.On(msg::Boss09FinalCueMessage, &Self::DepartureRoutine);
        type.On(msg::ResultDoneMessage, &Self::ExitOpeningRoutine);
    }

private:
    using Self = StageDirector32;

    void Awake() {
        ChapterEndDirector::Awake();
        resultPanel = Require(tag::ResultPanelTag)->Get<StageResultPanel>();
    }

    Routine IntroRoutine() {
        RequirePrefabs(pool::StagePool, {prefab::StageObjectName});
        RequirePrefabs(pool::EffectPool, {prefab::PoolEffectNameA});
        OpenArena();
        const Vector3 target = cameraTargetC->Position();
        cameraTargetC->SetPosition(
            {target.x, target.y, stageState->deviceClass == DeviceClass::Tablet ? kTabletTargetDepth : kTargetDepth});
        AudioController::StopMusicNow();
        PlayAmbience(sound::BattleAmbience);
        cameraController->follow = false;
        PlayUiClipB();
        // The drummer is one figure: hidden whole until he marches off.
        departingFigure->SetActiveRecursively(false);
        co_yield Seconds{0.4f};
        PlacePlayer();
        hero->Send(msg::IntroWalkMessage);
        player->ResetGauge();
        co_yield Seconds{1};
        hero->Send(msg::IntroWalkEndMessage);
        cameraController->follow = true;
        co_yield Seconds{1};
        Follow(cameraTargetA);
        co_yield Seconds{1};
        hero->SetX(kSecondLegX);
        co_yield Seconds{0.7f};
        hero->Send(msg::WalkToMessage, kSecondStop);
        hero->Send(msg::FaceOnArrivalMessage, false);
        co_yield Seconds{1.8f};
        Follow(cameraTargetB);
        co_yield Seconds{1.5f};
        StartRoutine(msg::StartBossEntrance);
        co_yield kNextFrame;
    }

    /// The entrance's camera moves keep the camera following, unlike the template's.
    void Follow(Ref<GameObject> target, bool clamped = false) const {
        FollowTarget(target, kTargetFollowSpeed);
        cameraController->follow = true;
        cameraController->clampToLimits = clamped;
    }

    /// Unlike the template's, the bandstand's release also turns the camera's following back on.
    Routine ReleaseRoutine() const {
        cameraController->follow = true;
        return CameraReleaseRoutine();
    }

    void Update() {
        WidenCamera();
        if (departing) {
            const Vector3 at = departingFigure->Position();
            departingFigure->SetPosition({at.x + Time::Delta() * departSpeed, at.y, at.z});
        }
        WatchExit(stage.outroX);
    }

    void Fade(int which, float from, float to) const {
        Tween::TweenValue(Object(), from, to, kFades[which], {.time = fadeTime, .ease = fadeEase});
    }

    Routine BossEntranceRoutine() {
        Tween::StopTweens(Object());
        Fade(0, 1, 0);
        Fade(1, 0, 1);
        co_yield Seconds{0.2f};
        Fade(2, 1, 0);
        Fade(3, 0, 1);
        co_yield Seconds{2};
        Fade(4, 0, 1);
        co_yield Seconds{1};
        // The banner is the second fade's sprite, and its clip is looked for only as it is let down.
        fadeSprites[1]->Get<Animation>()->Play(clip::EntranceBannerClip);
        AudioController::Play(sound::IntroSoundA);
        co_yield Seconds{1.6f};
        StartRoutine(ReleaseRoutine());
        co_yield Seconds{0.2f};
        const Ref<GameObject> prop =
            Pool(pool::StagePool).Spawn(prefab::StageObjectName, hero->Position() + kPropOffset);
        if (prop) {
            const Vector3 scale = prop->LocalScale();
            prop->SetLocalScale({1, scale.y, scale.z});
            Pool(pool::StagePool).DespawnAfter(prop, kPropLife);
        }
        co_yield Seconds{0.6f};
        hero->Send(msg::HeroIntroActionMessageA);
        co_yield Seconds{0.4f};
        const Ref<GameObject> effect = Pool(pool::EffectPool).Spawn(prefab::PoolEffectNameA, kEffectPoint);
        if (effect) Pool(pool::EffectPool).DespawnAfter(effect, kEffectLife);
        AudioController::Play(sound::IntroSoundB);
        co_yield Seconds{0.7f};
        stageState->PlayFigureClip(kWhiteOut);
        AudioController::Play(sound::IntroSoundC);
        co_yield Seconds{0.7f};
        Follow(cameraTargetB);
        co_yield Seconds{1};
        hero->Send(msg::HeroIntroActionMessageB);
        fadeSprites[1]->color.a = fadeSprites[4]->color.a = 0;
        entranceRenderer->SetEnabled(true);
        entranceFigure->Play(clip::EntranceFigureClipA);
        Rumble();
        co_yield Seconds{3.2f};
        entranceFigure->Stop(clip::EntranceFigureClipA);
        entranceFigure->Play(clip::EntranceFigureClipB);
        Rumble();
        co_yield Seconds{2.905f};
        shakeAnimation->State(clip::CameraShakeClipF).speed = kShakeSpeed;
        shakeAnimation->Play(clip::CameraShakeClipF);
        AudioController::Play(sound::EntranceSoundE);
        co_yield Seconds{1.275f};
        AudioController::Play(sound::IntroSoundC);
        AudioController::Play(sound::EntranceSoundF);
        stageState->PlayFigureClip(kWhiteOut);
        entranceObject->Destroy();
        entranceFigure->Object()->Destroy();
        // The Bandmaster's own sequences run on him, and must be answered; nothing here stops the director's runs.
        boss->SendRequired(msg::AppearRoutine);
        for (const Ref<Renderer>& renderer : fightRenderers) renderer->SetEnabled(true);
        PlayMusic(sound::BossMusic);
        co_yield Seconds{0.5f};
        shakeAnimation->Stop(clip::CameraShakeClipF);
        shakeAnimation->Play(clip::CameraShakeClipG);
        co_yield Seconds{3};
        Follow(cameraTargetC);
        co_yield Seconds{1};
        entranceAnimation->Play(clip::EntranceAnimClip);
        cueFigure->Play(clip::CueClip);
        AudioController::Play(sound::CueClip);
        co_yield Seconds{3.3f};
        AudioController::Play(sound::CueClip);
        co_yield Seconds{0.91f};
        entranceAnimation->Object()->Destroy();
        Follow(cameraTargetD, true);
        co_yield Seconds{0.5f};
        StartRoutine(msg::StartFight);
    }

    /// The music box shudders: the camera shakes and the HUD's figure flickers.
    void Rumble() const {
        cameraController->Shake();
        stageState->PlayFigureClip(kFlicker);
        AudioController::Play(sound::IntroSoundD);
    }

    Routine FightStartRoutine() {
        boss->SendRequired(msg::Boss09SprayPose);
        co_yield Seconds{0.43f};
        shakeAnimation->Play(clip::CameraShakeClipG);
        AudioController::Play(sound::EffectSoundA);
        AudioController::Play(sound::FightStartSound);
        co_yield Seconds{1.67f};
        ShowBossPanel();
        StartRoutine(ReleaseRoutine());
        PlayUiClipA();
        co_yield Seconds{0.3f};
        hero->Send(msg::UnlockInputMessage);
        controls->Send(msg::ShowControlsMessage);
        boss->SendRequired(msg::BeginBattle);
        co_yield kNextFrame;
    }

    /// The Bandmaster's last drummer beats out a roll and marches off; the hero strikes his pose, and the result
    /// is counted up.
    Routine DepartureRoutine() {
        if (stageState->musicSetting == 1) AudioController::StopMusic(3);
        departingFigure->SetActiveRecursively(true);
        co_yield Seconds{1.5f};
        departingClips->Play(clip::FinishClipB);
        co_yield Seconds{2};
        departingClips->Play(clip::FinishClipC);
        AudioController::Play(sound::CountdownSoundB);
        co_yield Seconds{1};
        departingClips->Play(clip::FinishClipD);
        AudioController::Play(sound::CountdownSoundC);
        co_yield Seconds{1.2f};
        AudioController::Play(sound::DepartSound);
        departingClips->Play(clip::FinishClipE);
        const Vector3 scale = departingFigure->LocalScale();
        departingFigure->SetLocalScale({kDepartedScaleX, scale.y, scale.z});
        departing = true;
        co_yield Seconds{2};
        StartRoutine(ReleaseRoutine());
        co_yield Seconds{1};
        StartRoutine(player->VictoryPose());
        co_yield Seconds{1};
        departingClips->StopAll();
        departingFigure->SetActiveRecursively(false);
        departing = false;
        co_yield Seconds{0.5f};
        resultPanel->StartRoutine(msg::PlayResult);
    }

    /// The boss stages' way on, with the hero's pose stopped once more as the controls come back.
    Routine ExitOpeningRoutine() {
        StartRoutine(AftermathRoutine({.dropsHeld = false}));
        co_yield Seconds{kPoseStopAgain};
        player->StopSkillClipC();
    }

    Ref<GameObject> cameraTargetC, cameraTargetD, boss, departingFigure, entranceObject;
    Ref<Animation> departingClips, entranceFigure, entranceAnimation, cueFigure, shakeAnimation;
    std::vector<Ref<Sprite>> fadeSprites;
    std::vector<Ref<Renderer>> fightRenderers;
    Ref<Renderer> entranceRenderer;
    Ref<StageResultPanel> resultPanel;
    float departSpeed = 0, fadeTime = 0;
    Ease fadeEase = Ease::Linear;
    bool departing = false;
};

}  // namespace

void RegisterStage32(ScriptRegistry& registry) { registry.Add<StageDirector32>(); }

}  // namespace cinder
