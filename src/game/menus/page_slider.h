#pragma once

#include <optional>

#include "game/input/key_focus.h"
#include "game/menus/drag_follower.h"

namespace cinder {

class PageListener;

/// A strip of pages that follows the finger, coasts and settles on a page; its arrows turn one page at a time.
/// It moves its own object: left, or up, for the later pages.
class PageSlider final : public DragFollower {
public:
    static void Describe(ScriptType<PageSlider>& type);

    /// Travels there as if it had been dragged.
    void GoTo(int newPage);
    /// Stops the strip short of its last page, where a taller screen already shows the last rows before it.
    void StopShortAt(float place) { lastPlace = place; }
    int Page() const { return page; }

private:
    void Start();
    void Update();
    void OnDragStart(const DragRecord& drag) override;
    void OnDrag(const DragRecord& drag) override;
    void OnDragEnd(const DragRecord&) override { dragging = false; }
    void Turn(int by);
    void Coast(float restSpeed);
    void Settle();
    float PlaceOf(int somePage) const { return static_cast<float>(vertical ? somePage : -somePage) * pageSize; }
    int LastPage() const { return firstPage + pages - 1; }
    float LastPlace() const { return lastPlace ? *lastPlace : PlaceOf(LastPage()); }
    float Min() const { return vertical ? PlaceOf(firstPage) : LastPlace(); }
    float Max() const { return vertical ? LastPlace() : PlaceOf(firstPage); }
    /// Its own units in a world unit: pixels, or whatever its parent is measured in.
    float UnitsPerWorldUnit() const;

    MenuPanel panel = MenuPanel::None;
    bool vertical = false;
    float pageSize = 1, snapRate = 10;
    int firstPage = 0, pages = 1, page = 0, pagesPerTurn = 1;
    Ref<GameObject> handle, previousArrow, nextArrow;
    Ref<PageListener> listener;

    std::optional<float> lastPlace;

    float position = 0;
    float velocity = 0;  ///< Per step.
    bool dragging = false;
    float lastDragPlace = 0;   ///< Where it was in the last step that it was held.
    bool pageChanged = false;  ///< Grabbed since the last page was reported.
};

/// A strip's arrow, which the arrow key its own `way` presses while the focus is on it: a held arrow runs through the
/// pages.
class PageArrow final : public Script, public Focusable {
public:
    static void Describe(ScriptType<PageArrow>& type);
    bool TakesFocus() const override { return true; }
    bool TakesArrow(Vector2 arrow) const override { return arrow == way; }

private:
    Vector2 way;
};

}  // namespace cinder
