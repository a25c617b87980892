#pragma once

#include <array>

#include "game/names/battle.h"
#include "game/stage/combo_counter.h"
#include "game/stage/device_class.h"
#include "game/stage/enemy_groups.h"
#include "game/stage/special_selector.h"
#include "game/stage/stage_layout.h"
#include "game/stage/stage_popups.h"

namespace cinder {

/// What kind of stage a scene is, for the few layouts that care.
enum class LayoutName { Plain, FullBorder, VariantA, VariantB, VariantC, VariantD };
constexpr const char* EnumNames(LayoutName) { return "Plain FullBorder VariantA VariantB VariantC VariantD"; }

/// The hub of a battle scene, beside the director: settings, enemy counts, combo, awards and pop-ups.
class StageState final : public Script {
public:
    static void Describe(ScriptType<StageState>& type);
    /// The scene's stage state; throws if there is none.
    static Ref<StageState> Find();

    // Enemies.
    EnemyGroup& Group(EnemyGroupId id) {
        return id == EnemyGroupId::A ? groupA : id == EnemyGroupId::B ? groupB : groupC;
    }
    /// Raises the group's killed count and the all-time total. The member lowers the alive count itself.
    void CountKill(EnemyGroupId group = EnemyGroupId::A);
    void RequestPick() { pick.requested = true; }
    void RequestExtraPick() { extraPick.requested = true; }
    void BroadcastToEnemies();
    void SignalAllFighters();
    /// Tells one random member of group A that the hero was hit.
    void PokeRandomEnemy();
    /// Defeats a group's members, one a step.
    Routine BroadcastRoutine(EnemyGroupId group);

    // The combo.
    void AddComboHits(int hits = 1) { RestartRoutine(msg::ComboRoutine, hits); }
    /// Keeps the combo alive without counting a hit.
    void ExtendCombo() { RestartRoutine(msg::ComboTimeoutRoutine); }
    /// Rates the combo at once: the hero was hurt. Not restarted: a rating stopped mid-show would leave its count up.
    void EndCombo() { StartRoutine(msg::ResultRoutine); }

    // Awards.
    static bool HasAward(int award);
    /// Shows the banner, replacing one that is up.
    void ShowAward(int award);
    /// Saves and shows an award unless it has been earned before. Reads the save each time.
    void AwardOnce(int award);
    /// Counts the recruited heroes and gives their two awards.
    void CheckCollection();

    // Pop-ups. The routines wait, then stop time; whoever starts one owns it.
    /// Notices 1 to 3 are the level-ups, 4 and 6 present the second and third special.
    Routine PopupRoutine(int number) { return popups.NoticeRoutine(number); }
    /// Opens the guide at section 1 to 8.
    void OpenTutorialPage(int page) { popups.OpenTutorialPage(page); }
    void TogglePause();

    // The special move, 1 to 3.
    void SelectOption(int index) { specials.SelectOption(index); }
    void CycleSpecial() { specials.CycleSpecial(); }
    void RefreshSpecialAvailability() { specials.RefreshSpecialAvailability(); }

    /// Flashes the whole screen in one of nine ways: 1 and 9 are bright (speeds 10 and 4), 3 whites out,
    /// 4 is a glint at the speed last used, and 5 to 8 are that glint at speeds 150, 30, 20 and 8.
    void PlayFigureClip(int number);
    /// The defeat panel.
    void ShowSlidePanel();
    void HideSlidePanel();
    /// Brings `moverSpeedFactor` to 0 over three seconds.
    void FadeMoverSpeed();
    /// Fades out and returns to the menu.
    Routine SaveAndLeaveRoutine();

    // Set by the scene.
    int stageLevel = 1;  ///< The row of `StageStatTable`; raised at the start by the hero's level.
    LayoutName layoutName = LayoutName::Plain;
    bool hintsOn = false;  ///< Speech bubbles and markers are shown.
    bool showHeroShadow = true;
    bool heroExtraScript = false;                 ///< The hero gets its optional extra script.
    bool grabOff = false;                         ///< No enemy offers a finisher.
    bool altTargetA = false, altTargetB = false;  ///< Blasts aim at a stand-in instead of the hero.
    std::vector<int> costumeChoices;              ///< The blades that this stage's stands may offer.
    bool bordersMain = false, bordersBack = false, borderLeft = false, borderRight = false;
    bool obstacleA = false, obstacleB = false;
    float moverSpeedFactor = 0;  ///< Scales the motion of scrolling scenery.
    /// The hero levels that open the spin, the air attack and the special move.
    int unlockLevel1 = 3, unlockLevel2 = 5, unlockLevel3 = 7, unlockLevel4 = 8;

    // From the device and the save, from `Awake` on.
    DeviceClass deviceClass = DeviceClass::Unknown;
    int heroIndex = 0;
    int unlockTier = 1;                      ///< How many specials can be chosen.
    int musicSetting = 1, soundSetting = 1;  ///< 1 is on.
    int upgradeLevelA = 0;
    float upgradeBonusA = 0;  ///< The chance that a hit enemy offers a finisher.
    int upgradeLevelB = 0;
    float upgradeBonusB = 0;   ///< The chance that a hit knocks coins loose.
    int tickLevel = 0;         ///< Above 2, statuses deal `tickDamage` every second.
    int upgradeProcLimit = 2;  ///< How often one enemy may drop coins when hit; each copies it as it comes to life.
    int totalKills = 0;
    int collectedCount = 0;  ///< Recruited heroes, counted at the start and by each collection check.

    float heroHitEffectChance = 0.07f;  ///< Of the drop that some heroes cause.

    // From `Start` on.
    Ref<GameObject> hero;  ///< Told of the special chosen and of its lesson.

    // Kept by the hero.
    float critChance = 0;
    int tickDamage = 0;
    int hitsTaken = 0;
    bool itemUsed = false, healUsed = false, reviveUsed = false, heroHurtFlag = false;  ///< These forfeit awards.
    SpecialMove selectedSpecial = SpecialMove::None;

    // Kept by the director.
    bool introDone = false;  ///< The stage's long opening has played out.

    // Kept by enemies and pickups.
    EnemyGroup groupA{Slots(5)}, groupB{Slots(15)}, groupC{Slots(5)};
    Slots unitSlots{5};   ///< The allies that enemies may attack instead of the hero.
    int targetCount = 0;  ///< How many of them live.
    Slots damageNumbers{4};
    std::array<bool, 5> sharedFlags{};  ///< Entries 1 to 4: the finishers already shown.
    bool sharedTimerRunning = false;    ///< True while nobody holds the hero.
    float sharedTimer = 0;              ///< Seconds since the hero was last held.
    float sharedTimerLimit = 5;         ///< The grabbers wait this long between grabs.
    bool rareDropOpen = true;           ///< Closes once two rare items have been counted.
    int rarePickupCount = 0;

    SideBalance sideBalance;

    // Kept by the walkable areas.
    StageBounds bounds;

    ComboCounter combo{*this};
    StagePopups popups{*this};
    SpecialSelector specials{*this};

private:
    void Setup();
    void LoadSavedValues();
    void SetupHud();
    void Update();
    void PassTokens();
    void SaveKills();
    static int CountRecruits();

    int unknownDeviceChoice = 0;
    bool raiseLevelByHero = true;
    bool killsLoaded = false, killAwardFlag = false;
    AttackToken pick, extraPick;  ///< For groups A and B, and for group C.
    Ref<GameObject> figure, slidePanel, sceneExitObject;
};

}  // namespace cinder
