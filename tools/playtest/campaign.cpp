#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "game/menus/campaign_progress.h"
#include "game/menus/map_buttons.h"
#include "game/menus/page_slider.h"
#include "game/menus/stage_select.h"
#include "game/names/hud.h"
#include "game/names/menus.h"
#include "game/names/names.h"
#include "game/names/skills.h"
#include "kits/save/save_api.h"
#include "platform/engine/camera.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/renderer.h"
#include "playtest/bot.h"
#include "playtest/commands.h"
#include "playtest/hands.h"

namespace cinder {
namespace {

constexpr int kStepsPerTap = 20;
constexpr ObjectName kStrengthPlus{"Strength/Plus"}, kHealthPlus{"Health/Plus"};
/// What the bot taps on every visit, in order. At `kStrengthPlus` it stays until its points are spent.
constexpr ObjectName kErrands[] = {ObjectName{"HeroButton"},           kStrengthPlus,
                                   ObjectName{"HeroStatus/Back"},      ObjectName{"ShopButton"},
                                   ObjectName{"Upgrades/Body/Button"}, ObjectName{"Upgrades/Back"}};
constexpr void (*kStroke[])(Vector2) = {Hands::PutDown, Hands::Slide, Hands::Slide, Hands::Lift};
constexpr float kStrokePixels = 25, kCentralPart = 0.6f;
/// By keys, once a run: Right held from the buy button runs through the upgrades' strip, a card every tenth of a
/// second after the first pause.
constexpr ObjectName kUpgradeStrip{"Upgrades/Body/Strip"};
constexpr int kStripHoldSteps = 60, kLeastCardsRunThrough = 3;
constexpr ObjectName kStartButton{"StartStage"};
/// Stages that follow one another straight away leave points unspent; this many are worth a trip to the menu.
constexpr int kPointsWorthAVisit = 6;
constexpr int kStepsBeforeLeaving = 400;  ///< By then the stage has handed over the controls.
constexpr ObjectName kLeaveButton{"Leave"};
constexpr ObjectName kStageSelectBack{"StageSelect/Back"}, kGoOnButton{"GoOn"}, kPlayAnywayButton{"PlayAnyway"};
constexpr int kSidePages[] = {1001, 1002, 1003, 1004};
constexpr SceneName kEventScene{"Ending"};
constexpr int kStepsAtTheEnd = 180;  ///< Back on the map after the ending, long enough for the last award.
constexpr int kStepsPerMinute = 3600;

Vector2 ScreenCentre() {
    return Vector2{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())} / 2;
}

/// One visit to the menu: stat points, an upgrade, each side page not yet seen, and on to the furthest stage open.
class MenuVisit {
public:
    MenuVisit(std::set<int>& sidePagesSeen, std::optional<int>& cardsRunThrough)
        : sidePagesSeen(sidePagesSeen), cardsRunThrough(cardsRunThrough) {
        if (Hands::KeysOnly() && !cardsRunThrough)
            errands.insert(std::ranges::find(errands, ObjectName{"Upgrades/Back"}), kUpgradeStrip);
    }

    bool ErrandsDone() const { return errands.empty() && flow->mainMenuIdle; }
    /// The stage that the map offers next, if its scene does not exist yet.
    std::optional<int> MissingStage() const {
        if (Campaign::StageExists(flow->stageProgress)) return {};
        return flow->stageProgress;
    }

    void Act() {
        if (flow->busy || (!flow->mainMenuIdle && flow->IsOpen(MenuPanel::None))) return;
        if (!errands.empty())
            RunErrand();
        else if (flow->mainMenuIdle)
            ChooseChapter();
        else if (!flow->IsOpen(MenuPanel::StageSelect))
            CloseStrayPanel();
        else if (const Ref<GameObject> start = Require(kStartButton); !sidePage || Playable(*sidePage))
            Hands::Tap(*start);
        else
            Hands::Tap(*Require(kStageSelectBack));
    }

private:
    void RunErrand() {
        const ObjectName errand = errands.front();
        if (errand == kStrengthPlus) {
            const Ref<GameObject> plus = Require(pointsSpent % 2 == 0 ? kStrengthPlus : kHealthPlus);
            // By keys, a point is spent only once the focus is there.
            if (!plus->Get<Renderer>()->IsEnabled())
                errands.pop_front();
            else if (Hands::Tap(*plus) || !Hands::KeysOnly())
                ++pointsSpent;
        } else if (errand == kUpgradeStrip) {
            RunThroughTheStrip();
        } else if (Hands::Tap(*Require(errand))) {
            errands.pop_front();
        }
    }

    void RunThroughTheStrip() {
        const Ref<PageSlider> strip = Require(kUpgradeStrip)->Get<PageSlider>();
        if (!stripStart) {
            stripStart = strip->Page();
            Hands::HoldArrow({1, 0}, kStripHoldSteps);
            return;
        }
        // Called every few steps: once the arrow is up, the strip must have turned a card at a time.
        if (++stripChecks * kStepsPerTap <= kStripHoldSteps) return;
        cardsRunThrough = strip->Page() - *stripStart;
        if (*cardsRunThrough < kLeastCardsRunThrough)
            Log::Error("a held Right ran through ", *cardsRunThrough, " upgrades, not ", kLeastCardsRunThrough,
                       " or more");
        errands.pop_front();
    }

    /// A tap meant for a lantern behind the dock opens one of its panels.
    void CloseStrayPanel() const {
        constexpr std::pair<MenuPanel, ObjectName> kBacks[] = {
            {MenuPanel::HeroStatus, ObjectName{"HeroStatus/Back"}},
            {MenuPanel::Shop, ObjectName{"Upgrades/Back"}},
            {MenuPanel::Costumes, ObjectName{"Costumes/Back"}},
            {MenuPanel::Achievements, ObjectName{"Achievements/Back"}},
            {MenuPanel::Options, ObjectName{"Options/Back"}}};
        for (const auto& [panel, back] : kBacks)
            if (flow->IsOpen(panel)) Hands::Tap(*Require(back));
    }

    /// A side page whose stage the bot has not played this run; the last side page only looks in.
    static bool Playable(int page) { return page != kSidePages[3] && Campaign::StageExists(page); }

    void ChooseChapter() {
        int chapter = 0;
        for (const Ref<ChapterPage>& page : FindAll<ChapterPage>())
            if (page->Holds(flow->stageProgress) && page->chapter < kSidePages[0]) chapter = page->chapter;
        sidePage.reset();
        for (const int page : kSidePages) {
            const Ref<ChapterButton> button = ChapterButton::Find(page);
            if (button && button->Shown() && !sidePagesSeen.contains(page)) {
                sidePage = chapter = page;
                break;
            }
        }
        const Ref<ChapterButton> button = ChapterButton::Find(chapter);
        if (!button) return;
        // Near the middle, clear of the dock and the hint.
        const Vector2 away = Camera::Main()->WorldToScreenPoint(button->Position()).XY() - ScreenCentre();
        const bool central =
            std::abs(away.x) < ScreenCentre().x * kCentralPart && std::abs(away.y) < ScreenCentre().y * kCentralPart;
        // The keys move the focus, and the map follows it.
        if (Hands::KeysOnly()) {
            if (Hands::Tap(*button->Object()) && sidePage) sidePagesSeen.insert(*sidePage);
            return;
        }
        if (strokePart == 0 && central && Hands::Tap(*button->Object())) {
            if (sidePage) sidePagesSeen.insert(*sidePage);
            return;
        }
        // Out of the middle: flick the map towards it.
        kStroke[strokePart](ScreenCentre() - away.Normalized() * (kStrokePixels * static_cast<float>(strokePart)));
        strokePart = (strokePart + 1) % std::size(kStroke);
    }

    Ref<ScreenFlowController> flow = ScreenFlowController::Find();
    std::set<int>& sidePagesSeen;
    std::optional<int>& cardsRunThrough;
    std::optional<int> sidePage, stripStart;
    int stripChecks = 0;
    std::deque<ObjectName> errands{std::begin(kErrands), std::end(kErrands)};
    int pointsSpent = 0;
    std::size_t strokePart = 0;
};

bool IsStage(SceneName scene) {
    const std::string_view text = scene.Text();
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

/// A stage begun with points to spend is left from the pause panel, as a player would, to spend them first.
class StageLeaving {
public:
    /// Points the map could not spend (every stat at its top) are no reason to go back.
    explicit StageLeaving(int unspendable = 0) : unspendable(unspendable) {}

    bool Left() const { return left; }

    void Act(int stepsInStage) {
        if (stepsInStage < kStepsBeforeLeaving ||
            SaveApi::LoadOr(save::statPoints, 0) - unspendable < kPointsWorthAVisit)
            return;
        if (!paused) {
            Hands::Press(key::PauseKey);
            paused = true;
        } else if (const Ref<GameObject> leave = Find(kLeaveButton); leave && Hands::Tap(*leave)) {
            left = true;
        } else if (const Ref<GameObject> quit = FindWithTag(tag::PauseMenuTag)) {
            Hands::Tap(*quit);
        }
    }

private:
    int unspendable = 0;
    bool paused = false, left = false;
};

int AwardsHeld() {
    int held = 0;
    for (int award = 1; award <= 45; ++award) held += SaveApi::LoadOr(save::AwardOnceKey(award), 0) == 1;
    return held;
}

/// Spoils some of a save as a crash or a bad disk might: a file of noise, one cut short, one left half-written.
void Damage(const std::string& folder) {
    namespace fs = std::filesystem;
    std::ofstream(fs::path(folder) / save::heroExp.Text(), std::ios::binary | std::ios::trunc) << "\x13noise\xff\x00";
    fs::resize_file(fs::path(folder) / save::selectedHero.Text(), 6);
    std::ofstream(fs::path(folder) / Concat(save::statPoints.Text(), ".writing"), std::ios::binary) << "~\x01";
}

}  // namespace

void WriteCampaignSave(const EngineSettings& settings, const CampaignPlan& plan, Player player) {
    {
        Playthrough writer(settings);
        WriteSave(plan.fromStage, player);
        writer.engine.Quit();
    }
    if (plan.damaged) Damage(settings.savePath);
}

Outcome PlayCampaign(Playthrough& game, const CampaignPlan& plan, Player player) {
    game.Load(scene::TitleScene);
    Bot bot(player.novice, player.keys);
    std::optional<MenuVisit> visit;
    std::set<int> sidePagesSeen;
    std::optional<int> cardsRunThrough;
    std::set<std::string> cleared;
    StageLeaving leaving;
    SceneName lastScene;
    int sceneStart = 0, stepsAtMenuAfterEnding = 0, pointsLeftOnTheMap = 0;
    bool endingSeen = false;
    std::optional<int> missing;
    const int lastStage = plan.lastStage > 0 ? plan.lastStage : kLastCampaignStage + 1;
    const Outcome outcome = PlayUntil(game, bot, player.mostDeaths, [&] {
        const SceneName scene = Scenes::Current();
        if (scene != scene::MenuScene) visit.reset();
        if (scene != lastScene) {
            // A scene left for the loading scene, not from the pause panel, was cleared.
            if (scene == scene::LoadingScene && lastScene != scene::TitleScene && lastScene != scene::MenuScene &&
                lastScene != SceneName() && !leaving.Left())
                cleared.insert(std::string(lastScene.Text()));
            endingSeen |= scene == kEventScene;
            if (lastScene == scene::MenuScene) pointsLeftOnTheMap = SaveApi::LoadOr(save::statPoints, 0);
            lastScene = scene, sceneStart = game.Steps(), leaving = StageLeaving(pointsLeftOnTheMap);
        }
        if (endingSeen && scene == scene::MenuScene) return ++stepsAtMenuAfterEnding > kStepsAtTheEnd;
        if (game.Steps() % kStepsPerTap != 0 && scene != scene::LoadingScene) return false;
        const bool farEnough = SaveApi::LoadOr(save::stageProgress, 0) > lastStage;
        if (scene == scene::TitleScene) {
            // A save set aside at launch, or a folder that cannot take saves, is told first, and answered.
            Ref<GameObject> goOn = Find(kGoOnButton);
            if (!goOn || !goOn->IsActive()) goOn = Find(kPlayAnywayButton);
            const bool told = goOn && goOn->IsActive();
            if (Hands::KeysOnly() && !told)
                Hands::Press(key::SelectKey);
            else if (Hands::KeysOnly())
                Hands::Tap(*goOn);
            else if (!told || !Hands::Tap(*goOn))
                Hands::Tap(ScreenCentre());
        }
        if (scene == scene::MenuScene) {
            if (!visit) visit.emplace(sidePagesSeen, cardsRunThrough);
            if (farEnough && visit->ErrandsDone()) return true;
            // The campaign goes as far as the scenes that exist.
            if (visit->ErrandsDone() && (missing = visit->MissingStage())) return true;
            // The closing stage is behind; with no event scene yet, it led here.
            if (visit->ErrandsDone() && SaveApi::Exists(save::firstClearFlagFinal) && !Scenes::Exists(kEventScene))
                return (missing = kLastCampaignStage + 1), true;
            visit->Act();
        } else if (IsStage(scene)) {
            leaving.Act(game.Steps() - sceneStart);
        }
        // A last stage that leads to the menu ends the run only after the errands there.
        return plan.lastStage > 0 && farEnough && scene == scene::LoadingScene &&
               SaveApi::LoadOr(save::nextSceneKey, "") != scene::MenuScene.Text();
    });
    if (missing)
        Log::Warning(*missing > kLastCampaignStage
                         ? Concat("The campaign stops before the event scene, which does not exist yet")
                         : Concat("The campaign stops at stage ", *missing, ", which does not exist yet"));
    game.Report("stages_cleared", static_cast<int>(cleared.size()));
    game.Report("awards", AwardsHeld());
    game.Report("deaths", bot.Deaths());
    for (const auto& [scene, deaths] : bot.DeathsByScene()) game.Report(Concat("deaths_in_", scene), deaths);
    game.Report("minutes_played", game.Steps() / kStepsPerMinute);
    game.Report("level", SaveApi::LoadOr(save::heroLevel, 1));
    game.Report("strength", SaveApi::LoadOr(save::savedLevelA, 0));
    game.Report("ember_style", SaveApi::LoadOr(save::UpgradeLevel(13), 0));
    if (missing) game.Report("stopped_at", *missing);
    if (cardsRunThrough) game.Report("cards_run_through", *cardsRunThrough);
    // The keys must have met the defeat panel too.
    if (player.keys && outcome == Outcome::Cleared && bot.Deaths() == 0)
        return Fail(Outcome::Failed, "the keys never lost a fight, so never met the defeat panel");
    return outcome;
}

}  // namespace cinder
