#include <algorithm>
#include <deque>
#include <optional>

#include "game/menus/map_buttons.h"
#include "game/menus/stage_select.h"
#include "game/names/hud.h"
#include "game/names/names.h"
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
constexpr float kStrokePixels = 25;
constexpr ObjectName kStartButton{"StartStage"};
/// Stages that follow one another straight away leave points unspent; this many are worth a trip to the menu.
constexpr int kPointsWorthAVisit = 6;
constexpr int kStepsBeforeLeaving = 400;  ///< By then the stage has handed over the controls.
constexpr ObjectName kLeaveButton{"Leave"};

Vector2 ScreenCentre() {
    return Vector2{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())} / 2;
}

/// One visit to the menu: stat points, an upgrade, and on to the furthest stage that is open.
class MenuVisit {
public:
    bool ErrandsDone() const { return errands.empty() && flow->mainMenuIdle; }

    void Act() {
        if (flow->busy || (!flow->mainMenuIdle && flow->IsOpen(MenuPanel::None))) return;
        if (!errands.empty())
            RunErrand();
        else if (flow->mainMenuIdle)
            ChooseChapter();
        else
            Hands::Tap(*Require(kStartButton));
    }

private:
    void RunErrand() {
        const ObjectName errand = errands.front();
        if (errand == kStrengthPlus) {
            const Ref<GameObject> plus = Require(++pointsSpent % 2 ? kStrengthPlus : kHealthPlus);
            if (plus->Get<Renderer>()->IsEnabled())
                Hands::Tap(*plus);
            else
                errands.pop_front();
        } else if (Hands::Tap(*Require(errand))) {
            errands.pop_front();
        }
    }

    void ChooseChapter() {
        int chapter = 0;
        for (const Ref<ChapterPage>& page : FindAll<ChapterPage>())
            if (page->Holds(flow->stageProgress)) chapter = page->chapter;
        const Ref<ChapterButton> button = ChapterButton::Find(chapter);
        if (!button || (strokePart == 0 && Hands::Tap(*button->Object()))) return;
        // Out of sight: flick the map towards it.
        const Vector2 away = Camera::Main()->WorldToScreenPoint(button->Position()).XY() - ScreenCentre();
        kStroke[strokePart](ScreenCentre() - away.Normalized() * (kStrokePixels * static_cast<float>(strokePart)));
        strokePart = (strokePart + 1) % std::size(kStroke);
    }

    Ref<ScreenFlowController> flow = ScreenFlowController::Find();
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
    void Act(int stepsInStage) {
        if (stepsInStage < kStepsBeforeLeaving || SaveApi::LoadOr(save::statPoints, 0) < kPointsWorthAVisit) return;
        if (!paused) {
            Hands::Press(key::PauseKey);
            paused = true;
        } else if (const Ref<GameObject> leave = Find(kLeaveButton); leave && Hands::Tap(*leave)) {
            return;
        } else if (const Ref<GameObject> quit = FindWithTag(tag::PauseMenuTag)) {
            Hands::Tap(*quit);
        }
    }

private:
    bool paused = false;
};

}  // namespace

Outcome PlayCampaign(Playthrough& game, int lastStage, Player player) {
    game.Load(scene::TitleScene);
    Bot bot(player.novice);
    std::optional<MenuVisit> visit;
    StageLeaving leaving;
    SceneName lastScene;
    int sceneStart = 0;
    const Outcome outcome = PlayUntil(game, bot, player.mostDeaths, [&] {
        const SceneName scene = Scenes::Current();
        if (scene != scene::MenuScene) visit.reset();
        if (scene != lastScene) lastScene = scene, sceneStart = game.Steps(), leaving = {};
        if (game.Steps() % kStepsPerTap != 0 && scene != scene::LoadingScene) return false;
        const bool farEnough = SaveApi::LoadOr(save::stageProgress, 0) > lastStage;
        if (scene == scene::TitleScene) Hands::Tap(ScreenCentre());
        if (scene == scene::MenuScene) {
            if (!visit) visit.emplace();
            if (farEnough && visit->ErrandsDone()) return true;
            visit->Act();
        } else if (IsStage(scene)) {
            leaving.Act(game.Steps() - sceneStart);
        }
        // A last stage that leads to the menu ends the run only after the errands there.
        return farEnough && scene == scene::LoadingScene &&
               SaveApi::LoadOr(save::nextSceneKey, "") != scene::MenuScene.Text();
    });
    game.Report("deaths", bot.Deaths());
    game.Report("level", SaveApi::LoadOr(save::heroLevel, 1));
    game.Report("strength", SaveApi::LoadOr(save::savedLevelA, 0));
    game.Report("ember_style", SaveApi::LoadOr(save::UpgradeLevel(13), 0));
    return outcome;
}

}  // namespace cinder
