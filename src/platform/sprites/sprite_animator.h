#pragma once

#include <utility>

#include "platform/sprites/sprite.h"

namespace cinder {

/// A flip-book. Each list is spread evenly over the clip's length.
struct SpriteClip {
    void Read(Reader& reader);

    ClipName name;
    float length = 0, fps = 30;
    bool loop = false;
    std::vector<SpriteName> frames;
    std::vector<float> scale, scaleX, scaleY, spin, alpha;
};

/// Plays flip-books on its object's `Sprite`. A finished clip leaves its last frame showing.
class SpriteAnimator final : public Script {
public:
    static void Describe(ScriptType<SpriteAnimator>& type);

    /// Does not rewind a clip that is playing. An unknown name logs an error.
    void Play(ClipName clip);
    void PlayFrom(ClipName clip, int frame);
    void Stop() { playing = false; }
    bool IsPlaying() const { return playing; }
    bool IsPlaying(ClipName clip) const { return playing && current->name == clip; }
    int CurrentFrame() const;

private:
    friend Sprite;

    struct Clips {
        void Read(Reader& reader);
        std::vector<SpriteClip> all;
    };

    void Animate();
    /// Moves the clock on, and shows its frame unless the sprite is hidden.
    void Show();
    /// Puts the frame of the clock's time on the sprite.
    void Sample();
    /// From the sprite: it is drawn or no longer drawn.
    void SetHidden(bool value) {
        hidden = value;
        if (!hidden) CatchUp();
    }
    void CatchUp() {
        if (std::exchange(behind, false)) Sample();
    }

    // What a step reads comes first, beside what the world reads of every script.
    const SpriteClip* current = nullptr;
    float time = 0, length = 0;  ///< `length` and `loop` are the current clip's.
    bool playing = false, loop = false;
    bool hidden = false;  ///< Told by the sprite, which tells only one animator.
    bool behind = false;  ///< A frame went unshown while hidden.
    Ref<Sprite> target;
    Clips clips;
    ClipName defaultClip;
};

}  // namespace cinder
