#include <algorithm>
#include <iostream>
#include <map>
#include <set>

#include "game/menus/campaign_progress.h"
#include "platform/content/catalog.h"
#include "support/game_test.h"

namespace cinder {
namespace {

using Routes = std::map<std::string, std::set<std::string>>;

/// Scenes for trying things out: only `--scene` reaches them.
constexpr std::string_view kTryOutFiles[] = {"demos.yaml",       "arena.yaml",     "porter_arena.yaml",
                                             "skiff_arena.yaml", "mini_game.yaml", "save_examples.yaml"};
/// The passage between scenes: every way on goes through it, so the routes below leave it out.
constexpr std::string_view kLoading = "LoadingScene";
/// Ways on that the code fixes rather than the scene: the title's two and stage 29's way back for an early hero.
/// (Every stage also has the pause panel's way home, and a failure that plays it again.)
const std::pair<std::string_view, std::string_view> kFixedInCode[] = {
    {"TitleScene", "1"}, {"TitleScene", "MenuScene"}, {"29", "MenuScene"}};

/// Every `nextScene` and `chapterEndScenes` that a scene's objects hold.
void CollectWaysOn(const Node& node, std::set<std::string>& into) {
    if (node.key == "nextScene" && node.IsScalar()) into.insert(node.Text());
    if (node.key == "chapterEndScenes")
        for (const Node& item : node.List()) into.insert(item.Text());
    if (node.IsMap() || node.IsList())
        for (const Node& child : node.items) CollectWaysOn(child, into);
}

bool IsNumber(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

class RoutesTest : public GameTest {
protected:
    RoutesTest() {
        Catalog& scenes = Catalog::Of("scenes");
        std::set<std::string> tryOuts;
        for (const std::string_view file : kTryOutFiles)
            for (const std::string& name : scenes.Names(file)) tryOuts.insert(name);
        for (const std::string& name : scenes.Names())
            if (!tryOuts.contains(name) && name != kLoading) CollectWaysOn(scenes.Get(name), out[name]);
        for (const auto& [from, to] : kFixedInCode) out[std::string(from)].insert(std::string(to));
        // The menu leads to every stage on a page that some chapter end shows (the first is always shown).
        std::set<int> shown{1};
        for (const Campaign::ChapterEnd& end : Campaign::ChapterEnds())
            shown.insert(end.opens.begin(), end.opens.end());
        const Node& pages = Catalog::Of("prefabs").Get("StageSelectPanel").At("children").At("Content").At("children");
        for (const Node& page : pages.Map()) {
            const Node* fields = page.Find("ChapterPage");
            if (!fields || !fields->Find("chapter") || !shown.contains(fields->At("chapter").Int())) continue;
            const std::vector<Node>& range = fields->At("stages").List();
            for (int stage = range.at(0).Int(); stage <= range.at(1).Int(); ++stage)
                if (Campaign::StageExists(stage)) out["MenuScene"].insert(Concat(stage));
        }
        for (const auto& [from, targets] : out)
            for (const std::string& to : targets) in[to].insert(from);
    }

    static std::string List(const std::set<std::string>& names) {
        std::string text;
        for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
        return text.empty() ? "(none)" : text;
    }

    Routes out, in;
};

TEST_F(RoutesTest, EverySceneHasAWayInFromTheTitleAndAWayOnToAnExistingScene) {
    std::set<std::string> reached{"TitleScene"};
    for (std::vector<std::string> next{"TitleScene"}; !next.empty();) {
        const std::string scene = next.back();
        next.pop_back();
        for (const std::string& to : out[scene])
            if (reached.insert(to).second) next.push_back(to);
    }
    for (const auto& [scene, targets] : out) {
        std::cout << scene << ": in from " << List(in[scene]) << "; on to " << List(targets) << '\n';
        EXPECT_TRUE(reached.contains(scene)) << scene << " has no way in from the title";
        EXPECT_FALSE(targets.empty()) << scene << " leads nowhere";
        for (const std::string& to : targets)
            EXPECT_TRUE(Scenes::Exists(SceneName::From(to))) << scene << " leads to " << to << ", which does not exist";
    }
}

TEST_F(RoutesTest, EachSceneLeadsWhereTheCampaignGoesOn) {
    const auto leads = [&](std::string_view scene) { return out[std::string(scene)]; };
    const auto exists = [](std::string_view scene) { return Scenes::Exists(SceneName::From(scene)); };
    const bool extras = exists("ExtraA") && exists("ExtraB");
    const std::set<std::string> menu{"MenuScene"},
        chapterEnd = extras ? std::set<std::string>{"ExtraA", "ExtraB"} : menu;
    for (int stage = 1; stage <= 41; ++stage) {
        const std::string scene = Concat(stage);
        if (!exists(scene)) continue;
        const bool endsChapter =
            std::ranges::any_of(Campaign::ChapterEnds(), [&](const auto& end) { return end.stage == stage; });
        std::set<std::string> expected = endsChapter                 ? chapterEnd
                                         : exists(Concat(stage + 1)) ? std::set{Concat(stage + 1)}
                                                                     : menu;
        if (stage == 29) expected.insert("MenuScene");
        EXPECT_EQ(leads(scene), expected) << "stage " << stage;
    }
    // The ending, the bonus stages and the side stages.
    const std::pair<std::string_view, std::string_view> kAfter[] = {
        {"42", "Ending"},      {"Ending", "MenuScene"}, {"ExtraA", "MenuScene"}, {"ExtraB", "MenuScene"},
        {"1001", "MenuScene"}, {"1002", "MenuScene"},   {"1003", "MenuScene"}};
    // A scene whose next is still to come leads to the map meanwhile.
    for (const auto& [scene, next] : kAfter)
        EXPECT_TRUE(!exists(scene) || leads(scene) == std::set{std::string(exists(next) ? next : "MenuScene")})
            << scene << ": " << List(leads(scene));
    // Every numbered scene, stage or side stage, is on a page of the menu.
    for (const auto& [scene, from] : in) EXPECT_TRUE(!IsNumber(scene) || from.contains("MenuScene")) << scene;
}

}  // namespace
}  // namespace cinder
