#pragma once

#include <algorithm>
#include <vector>

#include "game/input/key_focus.h"
#include "game/names/keys.h"
#include "platform/sprites/ui_item.h"

namespace cinder {

/// Works a scene with the keys alone, through its key focus.
template <class Fixture>
class ByKeys : public Fixture {
protected:
    static Ref<KeyFocus> Focus() {
        const std::vector<Ref<KeyFocus>> all = FindAll<KeyFocus>();
        return all.empty() ? Ref<KeyFocus>{} : all.front();
    }
    static Ref<GameObject> Focused() {
        const Ref<KeyFocus> focus = Focus();
        return focus && focus->Shown() && focus->Current() ? focus->Current()->Object() : Ref<GameObject>{};
    }

    /// An arrow or W A S D, down for a step and up for one.
    void Arrow(Vector2 way) {
        this->Feed().SetAxis(key::HorizontalAxis, way.x);
        this->Feed().SetAxis(key::VerticalAxis, way.y);
        this->Step();
        this->Feed().SetAxis(key::HorizontalAxis, 0);
        this->Feed().SetAxis(key::VerticalAxis, 0);
        this->Step();
    }

    /// A first key, which shows the focus and moves nothing.
    void ShowFocus() {
        if (!Focused()) Arrow({0, 1});
    }

    /// Moves the focus onto the target with the arrows: each press goes the way the target lies, the longer way
    /// first, then the shorter, then the others; never straight back the way it came while another way moves it.
    /// Says whether it got there.
    [[nodiscard]] bool Reach(Ref<GameObject> target) {
        constexpr int kMostPresses = 40;
        Vector2 last;
        for (int press = 0; press < kMostPresses;) {
            const Ref<GameObject> from = Focused();
            if (from == target) return true;
            // The first key only shows the focus.
            if (!from) {
                Arrow({0, 1});
                ++press;
                continue;
            }
            const Vector2 gap = this->PixelOf(target) - this->PixelOf(from);
            const Vector2 across{Sign(gap.x), 0}, up{0, Sign(gap.y)};
            const bool acrossFirst = Abs(gap.x) > Abs(gap.y);
            std::vector<Vector2> ways{acrossFirst ? across : up, acrossFirst ? up : across, acrossFirst ? -up : -across,
                                      acrossFirst ? -across : -up};
            std::ranges::stable_partition(ways, [&last](Vector2 way) { return way != -last; });
            bool moved = false;
            for (const Vector2 way : ways) {
                Arrow(way);
                ++press;
                if ((moved = Focused() != from)) {
                    last = way;
                    break;
                }
            }
            if (!moved) return false;
        }
        return Focused() == target;
    }

    /// Reaches the target and presses Enter on it.
    [[nodiscard]] bool Choose(Ref<GameObject> target) {
        if (!Reach(target)) return false;
        this->Press(key::SelectKey);
        return true;
    }
};

}  // namespace cinder
