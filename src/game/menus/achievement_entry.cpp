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

/// How one part of an entry looks, earned and locked.
struct Look {
    float shade;
    Color icon;
    float titleAlpha, shadowAlpha, captionAlpha;
};
constexpr Look kEarned{0, kWhite, 1, 0.47f, 1}, kLocked{1, {1, 0.988f, 0.925f, 0.6f}, 0.5f, 0.235f, 0.5f};

/// One award in the list. It tells the menu, as it wakes, whether it is earned, and fades in and out with the list.
class AchievementEntry final : public Script, public AwardEntry {
public:
    static void Describe(ScriptType<AchievementEntry>& type) {
        type.Field("number", &AchievementEntry::number);
        type.Field("icon", &AchievementEntry::icon);
        type.Field("fadeRenderer", &AchievementEntry::fadeRenderer);
        type.Field("earnedMark", &AchievementEntry::earnedMark);
        type.Field("titleText", &AchievementEntry::titleText);
        type.Field("titleShadow", &AchievementEntry::titleShadow);
        type.Field("captionText", &AchievementEntry::captionText);
        type.On(msg::Awake, &AchievementEntry::CheckEarned);
        type.On(msg::Start, &AchievementEntry::ShowIcon);
        type.On(msg::Update, &AchievementEntry::FollowFade);
    }

    int AwardId() const override { return number; }
    void MarkEarned() override {
        Show(kEarned, true);
        flow->awards.earned.at(number) = true;
    }

private:
    void CheckEarned() {
        flow = ScreenFlowController::Find();
        if (SaveApi::LoadOr(save::AwardOnceKey(number), 0) != 0) {
            MarkEarned();
            if (number != MenuAwards::kLastAward) ++flow->awards.earnedCount;
        } else {
            Show(kLocked, false);
        }
        // The window is unseen until the list fades in.
        fadeRenderer->color = kWhite.WithAlpha(0);
    }

    void ShowIcon() {
        icon->SetSprite(sprite::Award.Numbered(number));
        ShowTitle();
    }

    void ShowTitle() {
        if (number < 1 || number > MenuAwards::kLastAward) return;
        for (const Ref<TextMesh>& text : {titleText, titleShadow})
            text->SetText(GlobalSettings::Text("award_titles", number));
        // The rows are one prefab, so each takes its line of detail from the table, as it does its title.
        captionText->SetText(GlobalSettings::Text("award_details", number));
    }

    void Show(const Look& look, bool earned) {
        fadeRenderer->shade = look.shade;
        if (earnedMark->IsEnabled() != earned) earnedMark->SetEnabled(earned);
        icon->color = look.icon;
        titleText->SetAlpha(look.titleAlpha);
        titleShadow->SetAlpha(look.shadowAlpha);
        captionText->SetAlpha(look.captionAlpha);
    }

    void FollowFade() {
        if (fadeAlpha == flow->backdropAlpha) return;
        fadeAlpha = flow->backdropAlpha;
        fadeRenderer->color = kWhite.WithAlpha(fadeAlpha);
    }

    int number = 0;
    float fadeAlpha = 0;
    Ref<Sprite> icon;
    Ref<Renderer> fadeRenderer, earnedMark;
    Ref<TextMesh> titleText, titleShadow, captionText;
    Ref<ScreenFlowController> flow;
};

}  // namespace

void RegisterAchievementEntry(ScriptRegistry& registry) { registry.Add<AchievementEntry>(); }

}  // namespace cinder
