#pragma once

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
/// buttons that a tap could press now, and Enter or E presses the one it is on as a tap would. It shows once a key
/// is used and hides at the next touch, so touch play never meets it. When its button goes away, it goes back to
/// the one it was on before, if that is there again, else to the first of `leads` on the screen, else to the button
/// nearest the middle. A tap-anywhere area takes it unseen; whatever `skip` holds (the fight's own controls) answers
/// its own keys. It fades as `cover`, the screen's fader, darkens the screen.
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
    /// Which way the arrows were pushed in this step, if they were.
    Vector2 Push();
    bool Reachable(const UiItem& item, Rect& area) const;
    bool Skipped(const UiItem& item) const;
    std::vector<Place> Places() const;
    /// `remember` keeps the button it leaves, to come back to. Says whether it went back to one.
    bool Choose(bool remember);
    void Move(Vector2 way);

    std::vector<Ref<GameObject>> skip;
    std::vector<ObjectName> leads;
    Ref<Renderer> cover;
    Ref<UiItem> current, pressed;
    std::vector<Ref<UiItem>> trail;  ///< Where it was before, latest last.
    Vector2 lastAxes;
    int unsettled = 0;  ///< Steps in which its own choice may still change.
    bool shown = false;
};

}  // namespace cinder
