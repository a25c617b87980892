/*
 * Emits, moves and draws small sprites, each kept as the point where it was born and a flat offset
 * from there. Play starts a run, and Advance carries it on, called by the Animate message or in a
 * loop by Simulate. Draw only reads the particles. Once the system has stopped and is empty it
 * rests, and Play wakes it.
 */
#include "platform/sprites/particle_system.h"

#include <algorithm>

#include "platform/engine/prelude.h"
#include "platform/sprites/art.h"
#include "platform/sprites/draw_list.h"

namespace cinder {
namespace {

// Limits the live particles and also the emissions owed, so that one long step cannot pile up
// endless work.
constexpr std::size_t kMostParticles = 500;

// Searches the whole tree below the object, so a parent without a system counts as alive while one
// of its descendants has a live one.
bool AnyAlive(const GameObject& object) {
    const Ref<ParticleSystem> system = object.Get<ParticleSystem>();
    return (system && (system->IsPlaying() || system->ParticleCount() > 0)) ||
           std::ranges::any_of(object.Children(), [](const GameObject* child) { return AnyAlive(*child); });
}

}  // namespace

void ParticleSystem::Describe(ScriptType<ParticleSystem>& type) {
    type.Include<Renderer>();
    type.Property(
        "sprite", [](ParticleSystem& self) { return self.sprite; },
        [](ParticleSystem& self, SpriteName name) { Shared<Art>().Check(self.sprite = name); });
    type.Field("rate", &ParticleSystem::emissionRate);
    type.Field("emitting", &ParticleSystem::emitting);
    type.Field("burst", &ParticleSystem::burst);
    type.Field("duration", &ParticleSystem::duration);
    type.Field("loop", &ParticleSystem::loop);
    type.Field("autoplay", &ParticleSystem::autoplay);
    type.Field("life", &ParticleSystem::life);
    type.Field("size", &ParticleSystem::startSize);
    type.Field("speed", &ParticleSystem::speed);
    type.Field("direction", &ParticleSystem::direction);
    type.Field("spread", &ParticleSystem::spread);
    type.Field("radius", &ParticleSystem::radius);
    type.Field("gravity", &ParticleSystem::gravity);
    type.Field("spin", &ParticleSystem::spin);
    type.Field("scale", &ParticleSystem::scale);
    type.Field("alpha", &ParticleSystem::alpha);
    type.On(msg::OnEnable, [](ParticleSystem& self) {
        self.Show();
        if (self.autoplay) self.Play();
    });
    type.On(msg::OnDisable, [](ParticleSystem& self) {
        self.Hide();
        self.Stop();
        self.particles.clear();
    });
    type.On(msg::Animate, [](ParticleSystem& self) { self.Advance(Time::Delta()); });
}

// Particles of an earlier run live on. The burst replaces what was owed, and comes out at the next
// Advance.
void ParticleSystem::Play() {
    Wake();
    playing = true;
    time = 0;
    owed = static_cast<float>(burst);
}

void ParticleSystem::Simulate(float seconds) {
    particles.clear();
    Play();
    // Goes in steps of at most kStepSeconds, as one big step would move particles too coarsely. A
    // time of 2.5 steps makes two full steps and a half one.
    for (; seconds > 0; seconds -= kStepSeconds) Advance(Min(seconds, kStepSeconds));
}

bool ParticleSystem::IsAlive() const { return AnyAlive(*Object()); }

void ParticleSystem::Advance(float seconds) {
    for (Particle& particle : particles) {
        particle.age += seconds;
        particle.velocity.y -= gravity * seconds;
        particle.offset += particle.velocity * seconds;
    }
    // Done before emitting, so that the dead make room under the limit.
    std::erase_if(particles, [](const Particle& particle) { return particle.age >= particle.life; });
    if (playing) {
        // The fraction is carried over: at a rate of 30 and steps of 0.02 seconds, 0.6 is owed,
        // then 1.2, which emits one and leaves 0.2.
        if (emitting) owed = Min(owed + emissionRate * seconds, static_cast<float>(kMostParticles));
        // The debt falls even when there is no room, so such emissions are dropped, not put off.
        for (; owed >= 1; --owed)
            if (particles.size() < kMostParticles) Emit();
        time += seconds;
        playing = loop || time < duration;
    }
    // Nothing to move and nothing to come until it is played again.
    if (!playing && particles.empty()) Rest();
}

void ParticleSystem::Emit() {
    const auto toward = [](float degrees) {
        return Vector2{std::cos(degrees * kRadiansPerDegree), std::sin(degrees * kRadiansPerDegree)};
    };
    const Vector2 around = toward(Between(0, 360));
    // The square root spreads births evenly over the disc; without it they would crowd around the
    // centre.
    const Vector2 offset = around * (radius * std::sqrt(Between(0, 1)));
    // The spread is the full angle: direction 90 with spread 60 gives 60 to 120 degrees.
    Vector2 velocity = toward(direction + Between(-spread, spread) / 2);
    velocity = velocity * Between(speed.x, speed.y);
    velocity.x *= Sign(Object()->WorldScale().x);
    particles.push_back({Position(), offset, velocity, 0, Between(life.x, life.y), startSize * Between(0.75f, 1.25f),
                         spin != 0 ? Between(0, 360) : 0, Between(-spin, spin)});
}

// Seeds itself from the object's id on first use, so an object with the same id repeats its
// pattern. Every call moves the sequence on, so adding or reordering calls in Emit changes all
// later particles. The 24 bits kept fit a float exactly and hold the factor below 1.
float ParticleSystem::Between(float low, float high) {
    if (noise == 0) noise = static_cast<std::uint32_t>(Object()->Id()) * 2654435761u;
    noise = noise * 1664525u + 1013904223u;
    return Lerp(low, high, static_cast<float>(noise >> 8) / (1 << 24));
}

void ParticleSystem::Draw(Painter& painter) {
    const Drawing* art = particles.empty() ? nullptr : Shared<Art>().Find(sprite);
    if (!art) return;
    // Project already gives screen positions, so the object's own transform must be cleared or it
    // would be applied on top of them.
    painter.toScreen = {};
    // A particle's size is the world length of the drawing's longer side. At 100 pixels per unit,
    // a size of 0.04 and a drawing 200 by 100 give k = 0.02 at scale 1, so it shows 4 pixels wide.
    const float perSize = painter.pixelsPerUnit / Max(art->bounds.width, art->bounds.height);
    for (const Particle& particle : particles) {
        const float t = particle.age / particle.life, k = particle.size * perSize * SampleEvenly(scale, t, 1);
        const Vector2 at =
            painter.Project(particle.origin) + Vector2{particle.offset.x, -particle.offset.y} * painter.pixelsPerUnit;
        painter.Add(art->picture,
                    Affine::Move(at.x, at.y) * Affine::Turn(particle.angle + particle.spin * particle.age) *
                        Affine::Scale(k, k),
                    color.WithAlpha(color.a * SampleEvenly(alpha, t, 1)));
    }
}

}  // namespace cinder
