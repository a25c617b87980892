#pragma once

#include <array>

#include "platform/engine/script.h"

namespace cinder {

/// What the list of achievements has found earned, the one award that the menu gives, and the report of them all.
class MenuAwards {
public:
    static constexpr int kLastAward = 45;  ///< Given for all the others.

    /// Signs in, then reports what is earned.
    void SignIn(Ref<Script> host);
    void ShowServiceView() const;
    void CheckAward45(bool gameFinished);
    Routine Award45Routine(Ref<Script> host);
    Routine AwardNoticeRoutine(int id, bool tablet);

    /// The list's entries fill these as they wake. The count leaves the last award out.
    std::array<bool, kLastAward + 1> earned{};
    int earnedCount = 0;
    Ref<Script> bannerView;

private:
    void ReportAchievements(bool signedIn) const;

    bool award45Pending = false;
    Ref<GameObject> banner;
};

}  // namespace cinder
