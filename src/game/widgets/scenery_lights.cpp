// Scenery whose opacity moves by itself.
#include "game/names/names.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

/// A foreground prop that turns see-through while the hero is behind it.
class DistanceTint final : public Script {
public:
    static void Describe(ScriptType<DistanceTint>& type) {
        type.On(msg::Start, [](DistanceTint& self) { self.hero = Require(tag::PlayerTag); });
        type.On(msg::Update, &DistanceTint::Update);
    }

private:
    // The reach is in world units to either side, and the rate is opacity per second: going from 1
    // to 0.3 takes about 0.23 seconds.
    static constexpr float kReach = 0.2f, kSeeThrough = 0.3f, kRate = 3;

    void Update() {
        const float x = Position().x, heroX = hero->Position().x;
        // Only x is compared, so the hero's height does not matter, and exactly 0.2 away no longer
        // counts as behind.
        const bool covering = heroX > x - kReach && heroX < x + kReach;
        if (covering && opacity > kSeeThrough) opacity -= kRate * Time::Delta();
        if (!covering && opacity < 1) opacity += kRate * Time::Delta();
        // Writes the whole colour each step, so a tint given to this renderer elsewhere does not
        // last.
        Get<Renderer>()->color = kWhite.WithAlpha(opacity);
    }

    Ref<GameObject> hero;
    // The prop starts invisible and fades in within about a third of a second while the hero is
    // not behind it.
    float opacity = 0;
};

/// A light that swings between two opacities, at a new rate after every turn.
class ColorFlicker final : public Script {
public:
    static void Describe(ScriptType<ColorFlicker>& type) {
        type.Field("active", &ColorFlicker::active);
        type.Field("target", &ColorFlicker::target);
        type.Field("minRate", &ColorFlicker::minRate);
        type.Field("maxRate", &ColorFlicker::maxRate);
        type.Field("lowAlpha", &ColorFlicker::lowAlpha);
        type.Field("highAlpha", &ColorFlicker::highAlpha);
        type.On(msg::Start, &ColorFlicker::Start);
        type.On(msg::Update, &ColorFlicker::Update);
    }

private:
    void Start() {
        if (!active) return;
        // The light may be switched off in the scene, and only an active flicker turns it on.
        target->Object()->SetActiveRecursively(true);
        rate = Random::Range(minRate, maxRate);
    }
    void Update() {
        if (!active) return;
        // A reference, so the step below changes the renderer's colour directly.
        float& alpha = target->color.a;
        if (alpha >= highAlpha) Head(false);
        if (alpha <= lowAlpha) Head(true);
        alpha += (rising ? rate : -rate) * Time::Delta();
    }
    void Head(bool up) {
        // A new rate is drawn only at a real turn. After a step past a limit, the opacity can stay
        // beyond it for several updates, each calling this again with the same direction, and the
        // rate must hold through them.
        if (rising != up) rate = Random::Range(minRate, maxRate);
        rising = up;
    }

    Ref<Renderer> target;
    float minRate = 0, maxRate = 0, lowAlpha = 0, highAlpha = 0, rate = 0;
    bool active = false, rising = false;
};

/// Lamps of three sprites each, which switch between a bright and a dim look every period.
class ColorCycler final : public Script {
public:
    static void Describe(ScriptType<ColorCycler>& type) {
        type.Field("active", &ColorCycler::active);
        type.Field("groups", &ColorCycler::groups);
        type.Field("sprites", &ColorCycler::sprites);
        type.Field("period", &ColorCycler::period);
        type.On(msg::Start, &ColorCycler::Start);
        type.On(msg::Update, &ColorCycler::Update);
    }

private:
    // Opacities by a sprite's place in its lamp, so `sprites` must list the lamps three by three.
    // Index 4 is the second sprite of the second lamp and gets 0.34 or 0.26.
    static constexpr float kBright[] = {0.41f, 0.34f, 0.06f}, kDim[] = {0.32f, 0.26f, 0.03f};

    void Start() {
        if (!active) return;
        for (const Ref<GameObject>& group : groups) group->SetActiveRecursively(true);
    }
    void Update() {
        // The sprites keep the scene's opacity until the first period is over, and then turn
        // bright first.
        if (!active || (timer += Time::Delta()) < period) return;
        // Drops the time beyond the period: with a period of 0.5 and steps of 0.04, the switch
        // comes every 0.52 seconds.
        timer = 0;
        bright = !bright;
        // Indexing the result of `bright ? kBright : kDim` reads garbage under GCC's sanitizers.
        for (std::size_t i = 0; i < sprites.size(); ++i) sprites[i]->color.a = bright ? kBright[i % 3] : kDim[i % 3];
    }

    std::vector<Ref<GameObject>> groups;
    std::vector<Ref<Renderer>> sprites;
    float period = 0, timer = 0;
    bool active = false, bright = false;
};

}  // namespace

void RegisterSceneryLights(ScriptRegistry& registry) { registry.Add<DistanceTint, ColorFlicker, ColorCycler>(); }

}  // namespace cinder
