#pragma once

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
    struct Clips {
        void Read(Reader& reader);
        std::vector<SpriteClip> all;
    };

    void Animate();
    void Show();

    Clips clips;
    ClipName defaultClip;
    Ref<Sprite> target;
    const SpriteClip* current = nullptr;
    float time = 0;
    bool playing = false;
};

}  // namespace cinder
