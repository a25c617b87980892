#pragma once

#include "platform/engine/script.h"

namespace cinder {

class Reader;
class UiProgressBar;

/// A bar with a second one behind it that slides down after each hit, to just under it, and never rises. Without
/// `main` it does nothing.
class HealthBar {
public:
    void Read(Reader& reader);

    /// Full and folded away.
    void Reset();
    /// Folds the panel away at once, and lets the delayed bar go.
    void Hide();
    /// Folds the panel away at once; a held delayed bar stays held for its moment.
    void Shut();
    /// Lets the panel fold away at its own pace.
    void Fold();
    /// Opens the panel for a while, and holds the delayed bar for a moment.
    void NoteHit();
    /// The panel folds away once the last hit has shown for a while, the killing blow as any other.
    void Update(int hp, int maxHp);
    /// Moves the delayed bar at once.
    void SetDelayed(float value);
    /// Turns the panel to the side its owner faces, 1 or -1.
    void Mirror(float side);

    Ref<UiProgressBar> main, delayed;
    float openScale = 0.873f, foldSpeed = 8;  ///< The panel's height when open, and how fast it opens and folds.
    bool clampsAtOnce = false;  ///< Its panel stops at its end in the step it gets there, rather than the step after.

private:
    /// What a step's update depends on.
    struct Inputs {
        int hp, maxHp;
        float dt;
        bool open, held;
        bool operator==(const Inputs&) const = default;
    };
    /// Whether it left the bars and the panel as they were.
    bool Apply(const Inputs& in);

    Ref<GameObject> panel;  ///< Folds open and shut. A boss's bar has none.
    float shownLeft = 0, holdLeft = 0;
    /// The last update changed nothing, so the same inputs again would change nothing: the bar's objects go unread.
    bool settled = false;
    Inputs last{};
};

}  // namespace cinder
