#include <array>

#include "game/directors/chapter_end_director.h"
#include "game/directors/prelude.h"
#include "game/enemies/enemy.h"
#include "game/names/bosses.h"
#include "kits/save/save_api.h"
#include "kits/sequencer/cutscene_sequence.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

using End = ArenaSection::End;

constexpr ArenaSection kSections[] = {
    {object::SectionAnchorNameA, kUsualReach, {8, 3}, 0.25f, End::Cleared, sound::SectionStartSound},
    {object::SectionAnchorNameB, kUsualReach, {10, 4}, 0.25f, End::Cleared},
    {object::SectionAnchorNameC, kUsualReach, {30, 2, 3}, 0, End::Nothing},
};
constexpr Span kLimits{0.35f, 5.11f};
constexpr ArenaLayouts kWholeYard = WallsAround(kLimits, {0.507f, 4.953f});
// After the boss the 3:2 screen's right wall stands where the others' do.
constexpr ArenaLayouts kAfterBoss{{kLimits, {kWholeYard.phone3x2.walls.left, kWholeYard.phoneWide.walls.right}},
                                  kWholeYard.phoneWide,
                                  kWholeYard.phoneNotch,
                                  kWholeYard.tablet};
// The cask and the result panel first, then the hero's prefab and the rig with no spare markers and three sections.
constexpr auto kStage09Wake = Join(
    std::to_array<WakeLookup>({tag::BossTag, tag::AudioControllerTag, tag::ResultPanelTag, kHeroPrefab}), kControlsWake,
    kRigLimitsWake,
    std::to_array<WakeLookup>({object::SectionAnchorNameA, object::SectionAnchorNameB, object::SectionAnchorNameC}));
constexpr ArenaStage kStage{
    .facts = {.number = 9, .emptiesStagePool = false, .wake = kStage09Wake},
    .opening = kWholeYard,
    .cleared = kWholeYard,
    .clearedFinal = kWholeYard,
    .sections = kSections,
    .outroX = 5.6f,
    .holdsViewWhileFighting = false,
};

constexpr float kBossTriggerLead = 0.27f;
constexpr Vector3 kBossPlace{5.0524392f, kGroundY, -0.3264589f};
constexpr Vector3 kOverDoor{-0.151249f, 0.146823f, 0.0635786f};
constexpr Hint kHintA{41, kOverDoor, msg::SpawnParamMessageB, 2.9f};
constexpr Hint kHintB{42, kOverDoor, msg::SpawnParamMessageB, 2.4f};
constexpr int kEntranceStrike = 999;
constexpr TierUnlock kUnlock{.tier = 2, .notice = 4, .heroCue = msg::UnlockHeroMessage};

/// The three coopers the cask flattens as it bursts out of the cooperage.
struct EntranceSpawn {
    int door;
    bool common;  ///< `enemyPrefabA`, else `enemyPrefabB`.
    Message side;
};
constexpr std::array<EntranceSpawn, 3> kEntranceSpawns{{
    {0, false, msg::HitSideBMessage},
    {1, true, msg::HitSideAMessage},
    {2, false, msg::HitSideBMessage},
}};

/// Stage 9: the cooperage yard, end of the second chapter. Two fights, then the great cask bursts out through the
/// cooperage doors; its fall may leave the hoop that opens the second tier of specials.
class StageDirector09 final : public ChapterEndDirector {
public:
    StageDirector09() : ChapterEndDirector(kStage) { savesBossClear = true; }

    static void Describe(ScriptType<StageDirector09>& type) {
        using Self = StageDirector09;
        type.Include<ChapterEndDirector>();
        DescribeEventFlagCue(type);
        type.Field("enemyPrefabC", &Self::enemyPrefabC);
        type.Field("boss", &Self::boss);
        type.Field("entranceObjects", &Self::entranceObjects);
        type.Field("entrancePoints", &Self::entrancePoints);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        for (Message spawn : {msg::SpawnA, msg::SpawnB}) type.On(spawn, &Self::SpawnA);
        type.On(msg::SpawnC, &Self::SpawnC);
        type.On(msg::StartMusic, [](Self& self) { return self.ThemeThenMusicRoutine(sound::StageMusicA); });
        type.On(msg::FollowBoss, [](Self& self) {
            self.cameraController->target = self.boss;
            self.cameraController->clampToLimits = true;
            self.cameraController->lookAheadOn = false;
        });
        // The cask's fall, in the order it tells of it.
        type.On(msg::BossDefeatMessageA, &Self::SaveProgress);
        for (Message end : {msg::EndSectionB, msg::BossDefeatMessageB}) type.On(end, &Self::EndBossSection);
        type.On(msg::BossDefeatMessageC, &Self::FinishRoutine);
        type.On(msg::BossDefeatMessageD, &Self::PlayUiClipB);
        type.On(msg::BossDefeatMessageF, &Self::HideBossPanel);
        for (Message arm : {msg::ArmUnlock, msg::BossDropMessage})
            type.On(arm, [](Self& self) { self.unlockArmed = true; });
        for (Message approach : {msg::ApproachUnlock, msg::BossDefeatEndMessage})
            type.On(approach, [](Self& self) { self.ApproachUnlock(kUnlock); });
        type.On(msg::WalkArrivedMessage, &Self::UnlockTierRoutine);
        // The HUD's camera comes with every battle rig, so the zoom finds it as it needs it, not as the yard wakes.
        for (Message zoom : {msg::StartZoom, msg::ResultDoneMessage})
            type.On(zoom, [](Self& self) { return self.AftermathRoutine({.hudNeedsZoom = true}); });
        // The yard's folk zoom the view in as they come out, and back.
        type.On(msg::SetZoomA, &Self::SetZoomA);
        type.On(msg::SetZoomB, &Self::SetZoomB);
    }

private:
    Routine IntroRoutine() {
        bossAnchor = Require(object::SectionAnchorNameC);
        RequirePrefabs(pool::UnitPool, {enemyPrefabA, enemyPrefabB, enemyPrefabC});
        RequirePrefabs(pool::StagePool, {prefab::HintPrefab});
        OpenArena();
        PlayMusic(sound::StageMusicA);
        PlayAmbience(sound::BattleAmbience, Restart::UnlessPlaying);
        cameraController->follow = false;
        co_yield WalkInRoutine();
        cameraController->follow = true;
    }

    void Update() {
        WidenCamera();
        RunSection(kSectionA);
        if (Idle()) Trigger(kSectionB);
        RunSection(kSectionB);
        if (Idle() && sections[kSectionC].setupPending && HeroX() >= bossAnchor->Position().x - kBossTriggerLead) {
            sections[kSectionC].active = true;
            StartRoutine(BossEntranceRoutine());
        }
        // The boss fight closes its walls at once, but its spawn clock runs only while minions come.
        if (sections[kSectionC].active && sections[kSectionC].setupPending) {
            arena.StopWidening();
            CloseWalls(kSectionC);
        }
        if (sections[kSectionC].active && minionSpawnsOn) RunSection(kSectionC);
        WatchExit(stage.outroX);
    }

    bool Idle() const {
        return !sections[kSectionA].active && !sections[kSectionB].active && !sections[kSectionC].active;
    }

    void SpawnFor(const ArenaSection& plan) override {
        if (&plan == &kSections[kSectionC]) return SpawnC();
        SpawnA();
    }

    /// A quarter the stocky cooper, a quarter the common one, the rest the rare.
    void SpawnA() const {
        const float draw = Random::Value();
        const PrefabName enemy = draw < 0.25f                   ? enemyPrefabC
                                 : draw >= 0.5f && draw < 0.75f ? enemyPrefabA
                                                                : enemyPrefabB;
        arena.SpawnAtFarWall(enemy, HeroX(), middleX);
    }

    void SpawnC() const {
        const GameObject& wall = HeroX() > middleX ? *arena.leftWall : *arena.rightWall;
        arena.SpawnAt(enemyPrefabC, wall);
    }

    void SectionCleared(const ArenaLayouts& layouts) override {
        ShowWayOn(goSignA);
        arena.Open(layouts);
    }

    void EndBossSection() {
        minionSpawnsOn = false;
        sections[kSectionC].active = false;
    }

    Routine BossEntranceRoutine() {
        HideControls();
        PlayUiClipB();
        FollowTarget(cameraTargetA, kTargetFollowSpeed);
        Replay(*cutscene);
        ShowDoorHint(kHintA);
        AudioController::Play(sound::BossEntranceSoundA);
        co_yield Seconds{1.3f};
        AudioController::Play(sound::BossEntranceSoundB);
        co_yield Seconds{1.7f};
        entranceObjects[1]->Send(msg::EntranceCueMessageA);
        AudioController::Play(sound::BossEntranceSoundC);
        if (stageState->musicSetting == 1) AudioController::StopMusic(3);
        co_yield Seconds{0.3f};
        ShowDoorHint(kHintB);
        co_yield Seconds{1.35f};
        cameraController->PlayCameraMove(1);
        AudioController::Play(sound::BossEntranceSoundD);
        co_yield Seconds{0.1f};
        AudioController::Play(sound::StageBurstSound);
        for (int door : {0, 2}) entranceObjects[door]->Send(msg::EntranceCueMessageB);
        co_yield Seconds{1.2f};
        entranceObjects[1]->Send(msg::HeroCueMessageB);
        co_yield Seconds{0.9f};
        boss->SetActiveRecursively(true);
        boss->Send(msg::PlayAppearClip);
        boss->Send(msg::IntroSoundA);
        boss->SetPosition(kBossPlace);
        AudioController::Play(sound::BossEntranceSoundE);
        co_yield Seconds{0.63f};
        PlayMusic(sound::BossMusic);
        AudioController::Play(sound::StageSoundB);
        AudioController::Play(sound::HeroCueSoundH);
        player->TryFlash();
        cameraController->PlayCameraMove(1);
        boss->Send(msg::BossCueMessageC);
        for (const EntranceSpawn& spawn : kEntranceSpawns) StartRoutine(EntranceSpawnRoutine(spawn));
        co_yield Seconds{1.6f};
        boss->Send(msg::PlayRoarClip);
        AudioController::Play(sound::BossEntranceSoundF);
        co_yield Seconds{0.69f};
        cameraController->PlayCameraMove(8);
        AudioController::Play(sound::BossEntranceSoundG);
        co_yield Seconds{1.2f};
        boss->Send(msg::BeginBattle);
        ShowBossPanel();
        StartRoutine(CameraReleaseRoutine());
        PlayUiClipA();
        ShowControls();
        minionSpawnsOn = true;
    }

    void ShowDoorHint(const Hint& hint) const {
        ShowHint(hint.From(entranceObjects[1]->Position()), entranceObjects[1]);
    }

    /// A cooper caught in the doorway as the cask bursts through: it is thrown out, already beaten.
    Routine EntranceSpawnRoutine(EntranceSpawn spawn) const {
        entranceObjects[spawn.door]->Send(msg::PhaseTwoCueMessage);
        const Ref<GameObject> cooper =
            Pool(pool::UnitPool)
                .Spawn(spawn.common ? enemyPrefabA : enemyPrefabB, entrancePoints[spawn.door]->Position());
        cooper->Get<Enemy>()->hp = 0;
        co_yield kNextFrame;
        cooper->Send(msg::RelayPreHitMessageA);
        cooper->Send(msg::RelayPreHitMessageB);
        cooper->Send(spawn.side);
        cooper->Send(msg::DamageMessageB, kEntranceStrike);
    }

    /// The first arrival is the walk-in's, and only hands over control; a later one, once the hoop has dropped,
    /// takes it up.
    Routine UnlockTierRoutine() {
        if (GiveControl() || !unlockArmed) co_return;
        co_yield TakeUpUnlockRoutine(kUnlock);
    }

    void OpenWayOn() override {
        sections[kSectionC].active = false;
        SectionCleared(kAfterBoss);
        exitArmed = true;
    }

    PrefabName enemyPrefabC;
    Ref<GameObject> boss, bossAnchor;
    std::array<Ref<GameObject>, 3> entranceObjects, entrancePoints;
    bool minionSpawnsOn = false;
};

}  // namespace

void RegisterStage09(ScriptRegistry& registry) { registry.Add<StageDirector09>(); }

}  // namespace cinder
