/*
 * Reports earned achievements to the platform's service and gives award 45 once the others are
 * earned. `earned` and `earnedCount` must be filled before the sign-in is answered and before
 * `CheckAward45` runs. That check sets the flag on which `Award45Routine` acts after a second's
 * wait, saving the award before it starts the notice.
 */
#include "game/menus/menu_awards.h"

#include "game/menus/menu_interfaces.h"
#include "game/names/battle.h"
#include "game/names/menus.h"
#include "kits/save/save_api.h"
#include "platform/engine/prelude.h"
#include "platform/services/social.h"

namespace cinder {
namespace {

constexpr std::string_view kAchievementIdPrefix = "cinderlane.award.";
constexpr Vector3 kBannerPosition{-0.095f, 10.204f, -3.349f};
constexpr float kTabletBannerScale = 0.7474f, kBannerTime = 5, kAwardDelay = 1;

}  // namespace

void MenuAwards::SignIn(Ref<Script> host) {
    Shared<Social>().Authenticate(host, [this](bool signedIn) { ReportAchievements(signedIn); });
}

void MenuAwards::ReportAchievements(bool signedIn) const {
    if (!signedIn || !Shared<Social>().IsAuthenticated()) return;
    // Awards are numbered from 1, so slot 0 of `earned` is skipped.
    for (int award = 1; award <= kLastAward; ++award)
        if (earned[award]) Shared<Social>().ReportProgress(Concat(kAchievementIdPrefix, award), 100);
}

void MenuAwards::ShowServiceView() const {
    if (Shared<Social>().IsAuthenticated()) Shared<Social>().ShowAchievements();
}

void MenuAwards::CheckAward45(bool gameFinished) {
    // The count needed is 44, and a saved 1 under the award's key rules out giving it again.
    award45Pending =
        gameFinished && SaveApi::LoadOr(save::AwardOnceKey(kLastAward), 0) != 1 && earnedCount >= kLastAward - 1;
}

Routine MenuAwards::Award45Routine(Ref<Script> host) {
    co_yield Seconds{kAwardDelay};
    if (!award45Pending) co_return;
    SaveApi::Save(save::AwardOnceKey(kLastAward), 1);
    // Restarting the notice cuts off a running one before its own clean-up, so that one's banner
    // is removed here.
    if (banner) banner->Destroy();
    host->RestartRoutine(msg::AwardNoticeRoutine, kLastAward);
    for (const Ref<AwardEntry>& entry : FindAll<AwardEntry>())
        if (entry->AwardId() == kLastAward) entry->MarkEarned();
    award45Pending = false;
}

Routine MenuAwards::AwardNoticeRoutine(int id, bool tablet) {
    bannerView->SetEnabled(true);
    banner = Instantiate(prefab::AwardBannerPrefab, kBannerPosition);
    banner->Send(msg::AwardIdMessage, id);
    banner->SetLocalScale(kOne * (tablet ? kTabletBannerScale : 1));
    co_yield Seconds{kBannerTime};
    bannerView->SetEnabled(false);
    if (banner) banner->Destroy();
}

}  // namespace cinder
