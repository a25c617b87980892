#include "game/menus/menu_interfaces.h"
#include "game/menus/screen_flow_controller.h"
#include "game/names/battle.h"
#include "game/names/save_keys.h"
#include "game/widgets/global_settings.h"
#include "kits/save/save_api.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/sprite.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

// An award not yet earned is a dark medal under a grey title, so that the earned ones stand out at a glance.
constexpr Color kLockedIcon{0.3f, 0.29f, 0.4f, 0.85f}, kLockedTitle{0.62f, 0.6f, 0.7f, 1};
constexpr float kLockedShade = 0.45f, kLockedTextAlpha = 0.6f;

/// One award in the list. It tells the menu, as it wakes, whether it is earned.
class AchievementEntry final : public Script, public AwardEntry {
public:
    static void Describe(ScriptType<AchievementEntry>& type) {
        type.Field("number", &AchievementEntry::number);
        type.Field("icon", &AchievementEntry::icon);
        type.Field("fadeRenderer", &AchievementEntry::fadeRenderer);
        type.Field("earnedMark", &AchievementEntry::earnedMark);
        type.Field("titleText", &AchievementEntry::titleText);
        type.Field("captionText", &AchievementEntry::captionText);
        type.On(msg::Awake, &AchievementEntry::Awake);
        type.On(msg::Update, &AchievementEntry::FollowFade);
    }

    int AwardId() const override { return number; }
    void MarkEarned() override {
        ShowLook(true);
        flow->awards.earned.at(number) = true;
    }

private:
    void Awake() {
        flow = ScreenFlowController::Find();
        icon->SetSprite(sprite::Award.Numbered(number));
        titleText->SetText(GlobalSettings::Text("award_titles", number));
        earnedTitle = titleText->color;
        // The rows are one prefab, so each takes its line of detail from the table, as it does its title.
        captionText->SetText(GlobalSettings::Text("award_details", number));
        if (SaveApi::LoadOr(save::AwardOnceKey(number), 0) == 0) return ShowLook(false);
        MarkEarned();
        if (number != MenuAwards::kLastAward) ++flow->awards.earnedCount;
    }

    void ShowLook(bool isEarned) {
        earned = isEarned;
        const float shade = earned ? 1 : kLockedShade;
        fadeRenderer->color = {shade, shade, shade, 1};
        earnedMark->SetEnabled(earned);
        icon->color = earned ? kWhite : kLockedIcon;
        titleText->color = earned ? earnedTitle : kLockedTitle;
        FollowFade();
    }

    // All of it fades: rows that were scrolled out of sight pass over the map as the list leaves.
    void FollowFade() {
        const float fade = flow->backdropAlpha;
        fadeRenderer->SetAlpha(fade);
        earnedMark->SetAlpha(fade);
        icon->SetAlpha(fade * (earned ? 1 : kLockedIcon.a));
        for (const Ref<TextMesh>& text : {titleText, captionText})
            text->SetAlpha(fade * (earned ? 1 : kLockedTextAlpha));
    }

    bool earned = false;
    int number = 0;
    Ref<Sprite> icon;
    Ref<Renderer> fadeRenderer, earnedMark;
    Ref<TextMesh> titleText, captionText;
    Color earnedTitle;
    Ref<ScreenFlowController> flow;
};

}  // namespace

void RegisterAchievementEntry(ScriptRegistry& registry) { registry.Add<AchievementEntry>(); }

}  // namespace cinder
