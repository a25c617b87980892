#pragma once

#include <functional>

#include "platform/engine/script.h"

namespace cinder {

class Camera;
class MiniGameController;

enum class PointerEventKind { Down, Move, Up, Hold };

/// A rectangle around its object. When its owner polls it, it reports the first touch if that lies inside.
class PointerInputHelper final : public Script {
public:
    static void Describe(ScriptType<PointerInputHelper>& type);

    void Poll() const;

    /// Gets the touch as `worldCamera` sees it.
    std::function<void(PointerEventKind, Vector3)> callback;

private:
    bool HitTest(Vector3 pixel) const;

    Ref<Camera> hitCamera, worldCamera;
    float width = 0, height = 0;
};

/// The mini-game's controls: a tap attacks toward the finger, and a held press walks there. The keys play as a finger
/// does: an arrow tapped swings that way and held walks there; J, E or Enter swings the way the fighter faces.
class MiniGameInput final : public Script {
public:
    static void Describe(ScriptType<MiniGameInput>& type);

    void Tick();
    void HideLink();

private:
    void Start();
    void OnGamePointer(PointerEventKind kind, Vector3 point);
    void Steer(Vector3 point);
    void Release(Vector3 point);
    float HeldTime() const;
    void ReadKeys();
    /// Where the keys point: ahead of the fighter along the arrows, else the way it faces.
    Vector3 KeyPoint(Vector2 arrows) const;

    Ref<MiniGameController> game;
    Ref<PointerInputHelper> gameArea, linkButton;
    float tapRadius = 0, tapTime = 0;
    float stopRadius = 0, moveRadius = 0;  ///< From the fighter to the finger.

    bool pointerDown = false;
    float downTime = 0;
    Vector3 downPosition;
    bool arrowsHeld = false;  ///< The arrows are a finger that is down.
};

}  // namespace cinder
