#pragma once

#include <limits>
#include <vector>

#include "platform/engine/script.h"

namespace cinder {

class Renderer;
class UiItem;

/// What the key focus asks of a button that it may land on.
class Focusable {
public:
    /// Whether a press would do anything now.
    virtual bool TakesFocus() const = 0;
    /// Whether an arrow that way presses it, as a strip's arrow turns the strip, rather than moving the focus on.
    virtual bool TakesArrow(Vector2 /*way*/) const { return false; }
    /// Where an arrow that way goes from here, where the button knows better than the rule of the nearest one that
    /// lies that way: itself to stay. Empty leaves it to the rule.
    virtual Ref<UiItem> Toward(Vector2 /*way*/) const { return {}; }

protected:
    ~Focusable() = default;
};

/// A camera that brings into view what the focus moves to, so that the focus may go to what lies beyond the screen.
class FocusFollower {
public:
    virtual void Follow(Vector3 position) = 0;

protected:
    ~FocusFollower() = default;
};

/// The one key focus of a scene, shared by all its windows and panels: the arrows (and W A S D) move it between the
/// buttons that a tap could press now, and Enter or E presses the one it is on as a tap would. A held arrow repeats
/// as the desktop's keys do. It shows once a key is used and hides at the next touch, so touch play never meets it.
/// When its button goes away, it goes back to the one it was on before, if that is there again, else to the first of
/// `leads` on the screen, else to the first button in reading order; keys that come while no button can take it
/// wait for one. Each of `windows` keeps its own buttons together: an arrow leaves one only where nothing in it lies
/// that way, and comes into another where it last stood there. A tap-anywhere area takes it unseen; whatever `skip`
/// holds (the fight's own controls) answers its own keys. It fades as `cover`, the screen's fader, darkens the
/// screen.
class KeyFocus final : public Script {
public:
    static void Describe(ScriptType<KeyFocus>& type);
    /// The button the focus is on; empty while none can take it.
    Ref<UiItem> Current() const { return current; }
    bool Shown() const { return shown; }

private:
    struct Place {
        UiItem* item;
        Rect area;  ///< On the screen, from the lower left.
    };

    void Update();
    void Follow();
    void OnGUI() const;
    void FollowThePlayer();
    /// Which way the arrows were pushed in this step, or repeat while held, if they do.
    Vector2 Push();
    /// The keys that came while no button could take the focus, in turn.
    void Catch(Vector2 way);
    void Answer();
    void Press();
    bool Reachable(const UiItem& item, Rect& area) const;
    bool Skipped(const UiItem& item) const;
    /// It takes the focus but stands beyond the screen, on its way in.
    bool Coming(const UiItem& item) const;
    std::vector<Place> Places() const;
    /// `remember` keeps the button it leaves, to come back to. Says whether it went back to one.
    bool Choose(bool remember);
    void Move(Vector2 way);
    /// Of `windows`, the one that holds the item; -1 for none.
    int WindowOf(const UiItem& item) const;

    std::vector<Ref<GameObject>> skip;
    std::vector<ObjectName> leads;
    std::vector<Ref<GameObject>> windows;
    Ref<Renderer> cover;
    Ref<UiItem> current, pressed;
    std::vector<Ref<UiItem>> trail;         ///< Where it was before, latest last.
    std::vector<Ref<UiItem>> lastInWindow;  ///< Beside `windows`.
    /// A way, or no way for Enter; waiting keys are dropped once they are this old.
    struct Waiting {
        Vector2 way;
        float time;
    };
    std::vector<Waiting> waiting;
    Vector2 lastAxes, repeating;
    float nextRepeat = 0;
    float lostAt = -std::numeric_limits<float>::infinity();  ///< When a panel last took the focus from its button.
    int unsettled = 0;                                       ///< Steps in which its own choice may still change.
    bool shown = false;
};

}  // namespace cinder
