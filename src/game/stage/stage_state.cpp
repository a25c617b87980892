/*
 * Holds what the scripts of a scene share: saved values, enemy groups, attack tokens, the combo,
 * specials and pop-ups. Setup loads the save before it sets up the helpers; SetupHud, run on
 * Start, looks up the hero and brings the screen to its opening state. Update then advances the
 * flash, tokens, side balance, combo text and shared timer. Much of the rest is reached by message
 * through the table in Describe, with timed work run as routines that can be stopped or restarted
 * by name. Kills and recruits lead to awards that the save marks as given.
 */
#include "game/stage/stage_state.h"

#include "game/names/names.h"
#include "game/stage/stage_interfaces.h"
#include "game/widgets/global_settings.h"
#include "kits/save/save_api.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/renderer.h"
#include "platform/tween/tween.h"

namespace cinder {
namespace {

constexpr int kWakesFirst = -100;

constexpr int kKillAward = 21, kKillsForAward = 300;
constexpr int kFirstRecruitAward = 27, kAllRecruitsAward = 28;
constexpr int kRecruits[] = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12};

constexpr int kFinisherUpgrade = 6, kCoinDropUpgrade = 9, kTickUpgrade = 13;
// Indexed by upgrade level, where 0 is also the default for a level never saved: the finisher
// already has 0.15 there, the coin drop nothing.
constexpr std::array kFinisherChances{0.15f, 0.20f, 0.25f, 0.30f};
constexpr std::array kCoinDropChances{0.f, 0.015f, 0.03f, 0.05f};
/// Each of these hero levels that has been reached adds one to the stage level.
constexpr int kToughenAtLevels[] = {10, 15, 20, 30};

constexpr int kPokeTries = 5;
constexpr int kLethalDamage = 999;
constexpr int kRareDropsPerStage = 2;
constexpr float kSlidePanelShownX = -21.16544f, kSlidePanelHiddenX = -5000;
constexpr float kMoverFadeTime = 3, kLeaveDelay = 0.4f;
constexpr float kCollectionDelay = 1, kCollectionDelayFast = 0.35f;

struct FigureClip {
    ClipName clip;
    float speed;  ///< 0 keeps the last.
};
// PlayFigureClip counts from 1. Number 4 keeps the speed that clip D last had, so after number 5
// it runs at 150.
constexpr std::array<FigureClip, 9> kFigureClips{{{clip::ScreenFlashClipA, 10},
                                                  {clip::ScreenFlashClipB, 0},
                                                  {clip::ScreenFlashClipC, 0},
                                                  {clip::ScreenFlashClipD, 0},
                                                  {clip::ScreenFlashClipD, 150},
                                                  {clip::ScreenFlashClipD, 30},
                                                  {clip::ScreenFlashClipD, 20},
                                                  {clip::ScreenFlashClipD, 8},
                                                  {clip::ScreenFlashClipA, 4}}};

float ChanceAt(const std::array<float, 4>& chances, int level) {
    // A level outside the table gives 0, not the nearest chance: both -1 and 4 do so.
    return level >= 0 && level < std::ssize(chances) ? chances[level] : 0;
}

bool Pick(const Slots& slots, int index) {
    // False means that the slot was empty and nothing was sent, which lets PassTokens hold the
    // token for another try.
    const Ref<GameObject> member = slots[index];
    if (!member) return false;
    member->Send(msg::PickedMessage);
    return true;
}

void DescribeFields(ScriptType<StageState>& type) {
    type.Field("stageLevel", &StageState::stageLevel);
    type.Field("layoutName", &StageState::layoutName);
    type.Field("hintsOn", &StageState::hintsOn);
    type.Field("showHeroShadow", &StageState::showHeroShadow);
    type.Field("heroExtraScript", &StageState::heroExtraScript);
    type.Field("grabOff", &StageState::grabOff);
    type.Field("altTargetA", &StageState::altTargetA);
    type.Field("altTargetB", &StageState::altTargetB);
    type.Field("costumeChoices", &StageState::costumeChoices);
    type.Field("bordersMain", &StageState::bordersMain);
    type.Field("bordersBack", &StageState::bordersBack);
    type.Field("borderLeft", &StageState::borderLeft);
    type.Field("borderRight", &StageState::borderRight);
    type.Field("obstacleA", &StageState::obstacleA);
    type.Field("obstacleB", &StageState::obstacleB);
    type.Field("moverSpeedFactor", &StageState::moverSpeedFactor);
    type.Field("upgradeProcLimit", &StageState::upgradeProcLimit);
    type.Field("heroHitEffectChance", &StageState::heroHitEffectChance);
    type.Field("sharedTimerLimit", &StageState::sharedTimerLimit);
}

void DescribePopups(ScriptType<StageState>& type) {
    constexpr auto popups = &StageState::popups;
    type.On(msg::ShowAward, &StageState::ShowAward);
    type.On(msg::AwardNoticeRoutine, popups, &StagePopups::AwardNoticeRoutine);
    type.On(msg::PopupRoutine, &StageState::PopupRoutine);
    // Both messages start the same routine with a one-second lead; the next pair does so with 0.35
    // seconds. The entry arrives as the message's argument.
    for (Message notice : {msg::CollectionPopupRoutine, msg::HintMessage})
        type.On(notice,
                [](StageState& self, int entry) { return self.popups.CollectionRoutine(entry, kCollectionDelay); });
    for (Message fast : {msg::CollectionPopupRoutineFast, msg::ValueSelectedMessage})
        type.On(fast,
                [](StageState& self, int entry) { return self.popups.CollectionRoutine(entry, kCollectionDelayFast); });
    type.On(msg::OpenTutorialPage, &StageState::OpenTutorialPage);
    type.On(msg::ShowFirstTutorialOnce, popups, &StagePopups::ShowFirstTutorialOnce);
    // The first two let the game run on and show the controls; the third removes the guide while
    // time stays stopped.
    type.On(msg::GuideDoneMessage, popups, &StagePopups::CloseTutorial);
    type.On(msg::GuideDoneMessage2, popups, &StagePopups::CloseTutorial);
    type.On(msg::GuideDoneMessage3, popups, &StagePopups::DismissTutorial);
    type.On(msg::OpenPopup, popups, &StagePopups::OpenPopup);
    type.On(msg::UsePopupCameras, popups, &StagePopups::UsePopupCameras);
    type.On(msg::EnableAllCameras, popups, &StagePopups::EnableAllCameras);
    type.On(msg::TogglePause, &StageState::TogglePause);

    // The defeat panel and its two ways out.
    type.On(msg::FlashDoneMessage, &StageState::ShowSlidePanel);
    type.On(msg::HideSlidePanel, &StageState::HideSlidePanel);
    type.On(msg::StageEventMessageA, [](StageState& self) { self.Send(msg::StageFail); });
    type.On(msg::StageEventMessageB, &StageState::SaveAndLeaveRoutine);
    type.On(msg::SaveAndLeaveRoutine, &StageState::SaveAndLeaveRoutine);
}

}  // namespace

void StageState::Describe(ScriptType<StageState>& type) {
    // Setup fills values that other scripts read from here, so this one asks to wake ahead of
    // them.
    type.Order(kWakesFirst);
    DescribeFields(type);
    type.Field("unknownDeviceChoice", &StageState::unknownDeviceChoice);
    type.Field("raiseLevelByHero", &StageState::raiseLevelByHero);

    type.On(msg::Awake, &StageState::Setup);
    type.On(msg::Start, &StageState::SetupHud);
    type.On(msg::Update, &StageState::Update);
    type.On(msg::OnDestroy, &StageState::SaveKills);

    type.On(msg::KillCountMessage, &StageState::RequestPick);
    type.On(msg::KillCountMessageC, &StageState::RequestExtraPick);
    // The window routine runs under this message's name, which is what PassTokens stops once a
    // fighter has been picked and what RestartPickWindow starts anew.
    type.On(msg::DelayRoutineA, &StageState::pick, &AttackToken::WindowRoutine);
    type.On(msg::DelayRoutineB, &StageState::extraPick, &AttackToken::WindowRoutine);
    type.On(msg::RestartPickWindow, [](StageState& self) { self.RestartRoutine(msg::DelayRoutineA); });
    type.On(msg::RestartExtraPickWindow, [](StageState& self) { self.RestartRoutine(msg::DelayRoutineB); });
    type.On(msg::BroadcastToEnemies, &StageState::BroadcastToEnemies);
    type.On(msg::SignalAllFighters, &StageState::SignalAllFighters);
    type.On(msg::BroadcastRoutineA, [](StageState& self) { return self.BroadcastRoutine(EnemyGroupId::A); });
    type.On(msg::BroadcastRoutineB, [](StageState& self) { return self.BroadcastRoutine(EnemyGroupId::B); });

    type.On(msg::ComboRoutine, &StageState::combo, &ComboCounter::ComboRoutine);
    type.On(msg::ComboTimeoutRoutine, &StageState::combo, &ComboCounter::ComboTimeoutRoutine);
    type.On(msg::ResultRoutine, &StageState::combo, &ComboCounter::ResultRoutine);

    DescribePopups(type);
    type.On(msg::PlayFigureClip, &StageState::PlayFigureClip);
    type.On(msg::ClearBordersMain, [](StageState& self) { self.bordersMain = false; });
    type.On(msg::SetBordersMain, [](StageState& self) { self.bordersMain = true; });
    type.On(msg::FadeMoverSpeed, &StageState::FadeMoverSpeed);
    type.On(msg::SetMoverSpeed, [](StageState& self, float factor) { self.moverSpeedFactor = factor; });
    type.On(msg::ClearPrefs, [](StageState&) { Preferences::DeleteAll(); });
}

Ref<StageState> StageState::Find() { return Require(tag::StageStateTag)->Get<StageState>(); }

void StageState::Setup() {
    deviceClass = ClassifyDevice(Device::Generation(), unknownDeviceChoice);
    LoadSavedValues();

    figure = Require(tag::FigureTag);
    combo.Setup();
    specials.Setup();
    popups.Setup();
    slidePanel = Require(tag::SlidePanelTag);
    sceneExitObject = Require(tag::SceneExitTag);

    // Needs soundSetting, so it follows LoadSavedValues. The flag is true for any setting but 1,
    // and an audio object that the scene lacks is passed over.
    for (Tag effects : {tag::AudioControllerTag, tag::AudioControllerTag2, tag::ExtraAudioTag})
        if (const auto audio = FindWithTag<AudioController>(effects)) audio->SetVolumeFlag(soundSetting != 1);
}

void StageState::LoadSavedValues() {
    // A key that was never saved gives the default: no kills, hero 0, unlock tier 1, upgrades at
    // level 0, music and sound at 1.
    totalKills = SaveApi::LoadOr(save::killTotal, 0);
    killsLoaded = true;
    killAwardFlag = HasAward(kKillAward);
    heroIndex = SaveApi::LoadOr(save::selectedHero, 0);
    unlockTier = SaveApi::LoadOr(save::unlockTier, 1);
    upgradeLevelA = SaveApi::LoadOr(save::UpgradeLevel(kFinisherUpgrade), 0);
    upgradeBonusA = ChanceAt(kFinisherChances, upgradeLevelA);
    upgradeLevelB = SaveApi::LoadOr(save::UpgradeLevel(kCoinDropUpgrade), 0);
    upgradeBonusB = ChanceAt(kCoinDropChances, upgradeLevelB);
    tickLevel = SaveApi::LoadOr(save::UpgradeLevel(kTickUpgrade), 0);
    musicSetting = SaveApi::LoadOr(save::musicEnabled, 1);
    soundSetting = SaveApi::LoadOr(save::soundEnabled, 1);
}

void StageState::SetupHud() {
    if (GlobalSettings::staticFlag) Instantiate(prefab::CommonOverlayPrefab);
    if (const Ref<GameObject> notice = FindWithTag(tag::DeviceNoticeTag))
        notice->Send(deviceClass == DeviceClass::PhoneNotch ? msg::NotchedLayoutMessage : msg::StandardLayoutMessage);
    hero = Require(tag::PlayerTag);
    RefreshSpecialAvailability();
    combo.HideTexts();
    HideSlidePanel();
    popups.ResetCameras();
    collectedCount = CountRecruits();

    if (!raiseLevelByHero) return;
    // From the save, as the hero's counter read it when it woke.
    const int heroLevel = SaveApi::LoadOr(save::heroLevel, 1);
    // Each comparison adds 1 or 0, so hero level 22 adds three: for 10, 15 and 20.
    for (int level : kToughenAtLevels) stageLevel += heroLevel >= level;
}

void StageState::Update() {
    specials.FadeFlash();
    PassTokens();
    sideBalance.Update();
    combo.BlinkPopText();
    if (rarePickupCount >= kRareDropsPerStage) rareDropOpen = false;
    if (sharedTimerRunning) sharedTimer += Time::Delta();
}

void StageState::PassTokens() {
    // A request turns into an active token, and assigning a fresh one puts its other members back
    // to their defaults. Counts below 0 in both groups hold the request back.
    if (pick.requested && (groupA.aliveCount >= 0 || groupB.aliveCount >= 0)) pick = {.active = true};
    if (pick.active) {
        const int slot = Random::Range(0, kFrontSlots);
        // One slot number is tried in both groups, and the loop goes on after a hit, so a member
        // of A and one of B can be picked in the same frame. If both slots are empty, the token
        // stays active and the next frame draws again.
        for (const EnemyGroup* group : {&groupA, &groupB}) {
            if (!Pick(group->slots, slot)) continue;
            pick.active = false;
            StopRoutine(msg::DelayRoutineA);
        }
    }

    if (extraPick.requested && groupC.aliveCount >= 0) extraPick = {.active = true};
    // Pick sends a message, so it must come second: the && keeps it from running while no token is
    // active.
    if (extraPick.active && Pick(groupC.slots, Random::Range(0, kFrontSlots))) {
        extraPick.active = false;
        StopRoutine(msg::DelayRoutineB);
    }

    // An empty group keeps asking, so that its next member is picked as soon as it registers.
    if (groupA.aliveCount == 0 && groupB.aliveCount == 0) RequestPick();
    if (groupC.aliveCount == 0) RequestExtraPick();
}

void StageState::SaveKills() {
    // A stage whose set-up could not read the saved total would write 0 over it and lose every kill counted.
    if (killsLoaded) SaveApi::Save(save::killTotal, totalKills);
}

void StageState::CountKill(EnemyGroupId group) {
    ++Group(group).killedCount;
    // The total goes up before either test, so kills after the award still count. Kill 299 returns
    // here; kill 300 goes on.
    if (++totalKills < kKillsForAward || killAwardFlag) return;
    killAwardFlag = true;
    // Written together with the award instead of waiting for OnDestroy.
    SaveKills();
    AwardOnce(kKillAward);
}

void StageState::BroadcastToEnemies() { groupA.slots.Send(msg::EnemyBroadcastMessage); }

// Like the broadcast above, this reaches the slots of group A alone.
void StageState::SignalAllFighters() { groupA.slots.Send(msg::FightersSignalMessage); }

void StageState::PokeRandomEnemy() {
    if (groupA.aliveCount <= 0) return;
    // A draw may fall on an empty slot, so up to five are made and the first occupied one gets the
    // message. If all five miss, nobody does.
    for (int attempt = 0; attempt < kPokeTries; ++attempt) {
        if (const Ref<GameObject> member = groupA.slots[Random::Range(0, kFrontSlots)]) {
            member->Send(msg::HeroHitMessage);
            return;
        }
    }
}

Routine StageState::BroadcastRoutine(EnemyGroupId group) {
    const Slots& slots = Group(group).slots;
    for (int i = 0; i < slots.Size(); ++i) {
        const Ref<GameObject> member = slots[i];
        if (!member) continue;
        member->Send(msg::EnemyBroadcastMessage);
        member->Send(msg::RelayPreHitMessageA);
        member->Send(msg::RelayPreHitMessageB);
        co_yield kNextFrame;
        // The wait puts the pre-hit messages a frame ahead of the damage. The member may be gone
        // by then, so the slot is read again, and a newcomer in it takes the hit. Empty slots cost
        // no frame.
        if (slots[i]) slots[i]->Send(msg::DamageMessageB, kLethalDamage);
    }
}

bool StageState::HasAward(int award) { return SaveApi::LoadOr(save::AwardOnceKey(award), 0) == 1; }

void StageState::ShowAward(int award) { popups.ShowAward(award); }

void StageState::AwardOnce(int award) {
    if (HasAward(award)) return;
    // Saved before the banner appears, so leaving the stage while it shows does not bring the
    // award round again.
    SaveApi::Save(save::AwardOnceKey(award), 1);
    ShowAward(award);
}

int StageState::CountRecruits() {
    int count = 0;
    for (int recruit : kRecruits) count += SaveApi::LoadOr(save::HeroUnlockFlag(recruit), 0) != 0;
    return count;
}

void StageState::CheckCollection() {
    // Counts from the save again, because CollectionRoutine calls this after the notice that
    // stores the new entry.
    collectedCount = CountRecruits();
    if (collectedCount > 0) AwardOnce(kFirstRecruitAward);
    // The goal is the size of kRecruits, eleven entries with no number 3, so a recruit added there
    // raises it too.
    if (collectedCount == std::ssize(kRecruits)) AwardOnce(kAllRecruitsAward);
}

void StageState::TogglePause() {
    // Swaps 1 and 0. Any other scale, such as a slow motion of 0.5, is left as it is.
    if (Time::Scale() == 1 || Time::Scale() == 0) Time::SetScale(1 - Time::Scale());
}

void StageState::PlayFigureClip(int number) {
    // Numbers run from 1 to 9; any other throws std::out_of_range before the figure is touched.
    const FigureClip& flash = kFigureClips.at(number - 1);
    const Ref<BoneAnimation> animation = figure->Get<BoneAnimation>();
    figure->Get<Renderer>()->SetEnabled(true);
    animation->StopAll();
    // The speed is set on the clip's own state and stays there, which is how an entry of 0 reuses
    // it.
    if (flash.speed > 0) animation->State(flash.clip).speed = flash.speed;
    animation->Play(flash.clip);
}

void StageState::ShowSlidePanel() {
    slidePanel->SetLocalX(kSlidePanelShownX);
    slidePanel->GetInChildren<SlidePanelScript>()->Refresh();
}

void StageState::HideSlidePanel() { slidePanel->SetLocalX(kSlidePanelHiddenX); }

void StageState::FadeMoverSpeed() {
    // An earlier fade would go on sending SetMoverSpeed against the new one. A second call starts
    // from the factor reached so far and takes the full 3 seconds again.
    Tween::StopTweens(Object());
    Tween::TweenValue(Object(), moverSpeedFactor, 0.f, msg::SetMoverSpeed, {.time = kMoverFadeTime});
}

Routine StageState::SaveAndLeaveRoutine() {
    sceneExitObject->Send(msg::SceneExitMessage);
    // The scene loaded below is LoadingScene, while the menu is only named in the save as the next
    // scene, so the key has to be written before the load.
    SaveApi::Save(save::nextSceneKey, scene::MenuScene.Text());
    co_yield Seconds{kLeaveDelay};
    Scenes::Load(scene::LoadingScene);
}

}  // namespace cinder
