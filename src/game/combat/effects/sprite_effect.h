#pragma once

#include "game/combat/common.h"
#include "platform/sprites/sprite.h"

namespace cinder {

/// An effect that is the one sprite on its own object.
class SpriteEffect : public Script {
public:
    static void Describe(ScriptType<SpriteEffect>& type) {
        DescribeBase(type);
        type.On(msg::SetAlpha, [](SpriteEffect& self, float alpha) { self.sprite->color.a = alpha; });
    }
    /// For an effect that takes no opacity from outside.
    template <class T>
    static void DescribeBase(ScriptType<T>& type) {
        type.On(msg::Awake, [](T& self) { self.sprite = self.template Get<Sprite>(); });
    }

protected:
    /// Fades for one step, and leaves once transparent.
    void FadeAway(float rate) const {
        if (FadeStep(*sprite, rate)) ReturnToPool(Object());
    }
    void Drift(Vector3 velocity) const { Translate(velocity * Time::Delta()); }

    Ref<Sprite> sprite;
};

}  // namespace cinder
