#pragma once

#include <array>
#include <functional>
#include <optional>

#include "platform/sprites/affine.h"
#include "platform/sprites/sprite.h"

namespace cinder {

enum class UiEvent {
    Down,     ///< A touch begins on the item.
    Up,       ///< That touch ends or slides off.
    Click,    ///< It ends on the item.
    Release,  ///< It ends, wherever.
};

/// A touch area. A touch goes to one item only: the one in front.
class UiItem final : public Script {
public:
    static void Describe(ScriptType<UiItem>& type);

    /// The handler is called for as long as `listener` lives. Added twice, it runs twice.
    void AddHandler(UiEvent event, Ref<Script> listener, std::function<void()> handler);
    void RemoveHandlers(Ref<Script> listener);
    bool IsPressed() const { return finger.has_value(); }
    bool Covers(Vector2 screenPoint) const;
    /// Something listens to it: a handler or a message.
    bool Answers() const;
    /// The smallest upright box of screen pixels around it; empty while no camera shows it.
    Rect ScreenArea() const;
    /// The item that a touch at that point would go to.
    static UiItem* InFront(Vector2 screenPoint);
    /// A key standing in for a finger: down on the item, then up, with a click.
    void KeyDown() { Raise(UiEvent::Down); }
    void KeyUp();

    Vector2 size, offset;  ///< Without a size, the item is as large as the object's sprite or text.

private:
    struct Handler {
        UiEvent event;
        Ref<Script> listener;
        std::function<void()> call;
    };

    /// The item's own axes in screen pixels, and where its origin is shown.
    struct Placement {
        Affine axes;
        Vector2 origin;
    };
    std::optional<Placement> Placed() const;
    void ReadInput();
    void FollowFinger();
    void Raise(UiEvent event);
    Rect Area() const;

    std::vector<Handler> handlers;
    std::array<Message, 4> messages;  ///< By event.
    Ref<GameObject> target;
    std::optional<int> finger;
    bool slidOff = false;
};

/// Shows a value from 0 to 1 as the fill of a sprite.
class UiProgressBar final : public Script {
public:
    static void Describe(ScriptType<UiProgressBar>& type);

    float GetValue() const { return value; }
    /// Clamps.
    void SetValue(float newValue);

private:
    Ref<Sprite> bar;
    float value = 1;
    bool shown = false;  ///< The sprite has this value, so setting it again writes nothing.
};

}  // namespace cinder
