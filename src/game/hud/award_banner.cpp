/*
 * Shows an award banner in two independent steps: starting plays its clip and sound, and a message
 * with the award's number fills in the medal and the title. The number picks both the sprite and
 * the text, so the two match as long as both are numbered alike.
 */
#include "game/names/battle.h"
#include "game/names/names.h"
#include "game/widgets/global_settings.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/sprite.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

/// The banner that announces an award: its medal and its title.
class NumberSpriteLabel final : public Script {
public:
    static void Describe(ScriptType<NumberSpriteLabel>& type) {
        type.Field("awardIcon", &NumberSpriteLabel::awardIcon);
        type.Field("awardTitle", &NumberSpriteLabel::awardTitle);
        type.Field("bannerAnimation", &NumberSpriteLabel::bannerAnimation);
        type.On(msg::Start, &NumberSpriteLabel::PlayAppear);
        type.On(msg::AwardIdMessage, &NumberSpriteLabel::Show);
    }

private:
    void PlayAppear() {
        bannerAnimation->Play(clip::AwardBannerClip);
        AudioController::Play(sound::AwardBannerSound);
    }

    void Show(int award) {
        awardIcon->SetSprite(sprite::Award.Numbered(award));
        // An award without a text leaves the title as it was, although the medal has already
        // changed.
        if (const std::string* title = GlobalSettings::FindText("award_titles", award)) awardTitle->SetText(*title);
    }

    Ref<Sprite> awardIcon;
    Ref<TextMesh> awardTitle;
    Ref<Animation> bannerAnimation;
};

}  // namespace

void RegisterAwardBanner(ScriptRegistry& registry) { registry.Add<NumberSpriteLabel>(); }

}  // namespace cinder
