#pragma once

#include "platform/sprites/sprite.h"

namespace cinder {

/// Sprays small sprites that live in world space and face the camera. It never draws on the game's random numbers.
class ParticleSystem final : public Renderer {
public:
    static void Describe(ScriptType<ParticleSystem>& type);
    void Draw(Painter& painter) override;

    /// Begins `duration` anew, with the burst.
    void Play();
    /// Live particles finish.
    void Stop() { playing = false; }
    /// Restarts and jumps ahead.
    void Simulate(float seconds);
    bool IsPlaying() const { return playing; }
    /// Whether this system or one below it still plays or shows particles.
    bool IsAlive() const;
    float StartLifetime() const { return life.y; }
    /// For particles emitted from now on: each lives between the two, in seconds.
    void SetLifetime(float shortest, float longest) { life = {shortest, longest}; }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    SpriteName GetSprite() const { return sprite; }

    bool emitting = true;  ///< Switches the stream of a playing system.
    float emissionRate = 30, startSize = 0.04f, duration = 0.3f;

private:
    struct Particle {
        Vector3 origin;
        Vector2 offset, velocity;
        float age, life, size, angle, spin;
    };

    void Advance(float seconds);
    void Emit();
    float Between(float low, float high);

    SpriteName sprite = sprite::Glow;
    int burst = 0;
    bool loop = false, autoplay = false;
    Vector2 life{0.3f, 0.5f}, speed{0.2f, 0.5f};
    float direction = 90, spread = 360, radius = 0, gravity = 0, spin = 0;
    std::vector<float> scale{1, 0.3f}, alpha{1, 0};

    std::vector<Particle> particles;
    bool playing = false;
    float time = 0, owed = 0;
    std::uint32_t noise = 0;
};

}  // namespace cinder
