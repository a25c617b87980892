/*
 * Shows one of seven numbered notices and closes it when the player confirms. A message picks the
 * notice through `ShowNotice` or `ShowCollectible`, while `Update` moves `age` along a fixed
 * timeline: a burst, then the content, then the prompt. The two halves meet in `ShownNotice`,
 * which reads the current notice back from the objects that are active, so no number is stored for
 * it. `Confirm` uses that to close the popup, open a guide page where one is due and save a
 * collected hero.
 */
#include "game/hud/windows.h"
#include "game/names/hud.h"
#include "game/stage/stage_state.h"
#include "game/widgets/localized_text.h"
#include "kits/save/save_api.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

struct Notice {
    bool grand;     ///< Shown on the panel, without the decorations.
    int guidePage;  ///< Opened after it; 0 for none.
};
// Entry `number - 1` belongs to notice `number`, in the same order as the `notices` objects.
// Notice 4 is plain and opens page 4; notice 7, the collectible one, is grand and opens page 7.
constexpr std::array<Notice, 7> kNotices{
    {{false, 0}, {false, 0}, {false, 0}, {false, 4}, {true, 5}, {true, 6}, {true, 7}}};
constexpr int kCollectibleNotice = 7;

constexpr int kBurstCount = 40;
// The three times are compared with `age`, in seconds; the fade rate is alpha per second.
constexpr float kBurstAt = 0.15f, kRevealAt = 0.25f, kPromptAt = 1, kPromptFadeRate = 2;
constexpr float kContentAwayX = -20, kContentShownX = 0.01f;

/// Announces a new move, style or hero over the stopped game, until the player confirms. It runs on real time.
class NoticePopup final : public Script {
public:
    static void Describe(ScriptType<NoticePopup>& type) {
        type.Field("popupAnimation", &NoticePopup::popupAnimation);
        type.Field("contentAnimation", &NoticePopup::contentAnimation);
        type.Field("figureAnimator", &NoticePopup::figureAnimator);
        type.Field("fadeSprite", &NoticePopup::fadeSprite);
        type.Field("descriptionText", &NoticePopup::descriptionText);
        type.Field("notices", &NoticePopup::notices);
        type.Field("panelObject", &NoticePopup::panelObject);
        type.Field("decorRenderers", &NoticePopup::decorRenderers);
        type.Field("collectiblePicture", &NoticePopup::collectiblePicture);
        type.Field("fadeStarted", &NoticePopup::fadeStarted);
        type.On(msg::Awake, &NoticePopup::Awake);
        type.On(msg::Start, [](NoticePopup& self) {
            RequirePrefab(pool::StagePool, prefab::PopupBurstPrefab);
            self.popupAnimation->Replay(clip::PopupOpenClip);
        });
        type.On(msg::Update, &NoticePopup::Update);
        type.On(msg::InfoPageMessage, &NoticePopup::ShowNotice);
        type.On(msg::CollectibleMessage, &NoticePopup::ShowCollectible);
        type.On(msg::ConfirmNotice, &NoticePopup::Confirm);
    }

private:
    // Parks the content off to the side and clears the prompt, so neither shows before its moment
    // in `Update`.
    void Awake() {
        stageState = StageState::Find();
        contentAnimation->Object()->SetLocalX(kContentAwayX);
        fadeSprite->SetAlpha(0);
    }

    void Update() {
        // Real time is measured only while the game is slowed; at full speed the last step's length runs on.
        if (Time::Scale() < 1) frameTime = kStepSeconds;
        // Keeping the age from before the step lets each moment fire once, in the update that
        // crosses it: going from 0.14 to 0.16 spawns the burst, and the next update starts past
        // 0.15 and does not. A long step may cross both moments, and the burst then comes first.
        const float before = age;
        age += frameTime;
        if (before <= kBurstAt && age > kBurstAt) SpawnBurst();
        if (before <= kRevealAt && age > kRevealAt) Reveal();
        // `fadeStarted` is also a described field, so setting it from outside brings the prompt in
        // before `kPromptAt`.
        if (!fadeStarted && age < kPromptAt) return;
        fadeStarted = true;
        // Half a second takes it from clear to full. The last step may carry it slightly past 1,
        // after which it is left alone.
        if (fadeSprite->color.a < 1) fadeSprite->color.a += kPromptFadeRate * frameTime;
    }

    void SpawnBurst() const {
        for (int i = 0; i < kBurstCount; ++i) Pool(pool::StagePool).Spawn(prefab::PopupBurstPrefab, Position());
    }

    void Reveal() {
        contentAnimation->Object()->SetLocalX(kContentShownX);
        PlayAfresh(*contentAnimation, clip::ContentRevealClip);
        figureAnimator->Play(clip::NoticeFigureClip);
        // The notice has to be active by now: with none active the text is left as it was, and
        // `Reveal` does not run again.
        if (const int shown = ShownNotice()) descriptionText->Restart(shown);
    }

    void ShowNotice(int number) {
        // `at` throws for a number outside 1 to 7, which also guards the unchecked `notices[number
        // - 1]` below.
        const bool grand = kNotices.at(number - 1).grand;
        // A grand notice and its panel wake only themselves: a part they keep hidden stays hidden.
        if (grand) {
            panelObject->SetActive(true);
            notices[number - 1]->SetActive(true);
        } else {
            panelObject->SetActiveRecursively(false);
            notices[number - 1]->SetActiveRecursively(true);
        }
        for (Ref<Renderer> decor : decorRenderers) decor->SetEnabled(!grand);
        AudioController::Play(grand ? sound::NoticeSoundB : sound::NoticeSoundA);
    }

    // The number picks the picture now and is kept for `Confirm`, which saves the unlock under it.
    void ShowCollectible(int number) {
        ShowNotice(kCollectibleNotice);
        collectibleNumber = number;
        collectiblePicture->SetSprite(sprite::HeroIcon.Numbered(number));
    }

    /// The lowest active notice, or 0.
    int ShownNotice() const {
        // `ShowNotice` does not switch off earlier notices, so several can be active; with 2 and 5
        // active, this gives 2.
        for (int number = 1; number <= std::ssize(notices); ++number)
            if (notices[number - 1]->IsActive()) return number;
        return 0;
    }

    void Confirm() {
        const int shown = ShownNotice();
        // With no notice active, the popup stays open and nothing is saved.
        if (shown == 0) return;
        const Notice& notice = kNotices[shown - 1];
        // Done before a guide page is opened, so the close cannot act on that page.
        stageState->popups.ClosePopup();

        const bool recruit = shown == kCollectibleNotice;
        // Only the collectible notice looks at this flag, and a flag never saved counts as 0. So
        // notice 7 opens page 7 until the flag is set, while notice 5 opens its page regardless.
        const bool explained = recruit && SaveApi::LoadOr(save::HintFlag(0), 0) != 0;
        if (notice.guidePage != 0 && !explained) {
            stageState->OpenTutorialPage(notice.guidePage);
            if (notice.grand) AudioController::Play(sound::NoticeSoundA);
        }
        // Saved whether or not a guide page was opened above.
        if (recruit) SaveApi::Save(save::HeroUnlockFlag(collectibleNumber), 1);
    }

    Ref<Animation> popupAnimation, contentAnimation;
    Ref<BoneAnimation> figureAnimator;
    Ref<Renderer> fadeSprite;  ///< The prompt to go on.
    Ref<Sprite> collectiblePicture;
    Ref<LocalizedPagedText> descriptionText;
    std::array<Ref<GameObject>, kNotices.size()> notices;
    Ref<GameObject> panelObject;
    std::vector<Ref<Renderer>> decorRenderers;
    Ref<StageState> stageState;
    float age = 0, frameTime = 0;
    bool fadeStarted = false;  ///< The confirm button's gate.
    int collectibleNumber = 0;
};

}  // namespace

void RegisterNoticePopup(ScriptRegistry& registry) { registry.Add<NoticePopup>(); }

}  // namespace cinder
