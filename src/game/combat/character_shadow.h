#pragma once

#include "game/names/ground.h"
#include "game/stage/stage_interfaces.h"
#include "platform/engine/script.h"

namespace cinder {

NAMES(prefab, GroundShadow);
// A scene or an animation event drives a shadow by these names.
NAMES(msg, ShowShadow, ShowShadowOn, ShadowRendererOff, ShadowRendererOn, HideShadow, DespawnShadow,
      ShowShadowIfAllowed, ShowSecondShadow, HideSecondShadow, ReleaseShadow);

/// Keeps a flat shadow from the stage's pool under a character.
class CharacterShadow : public Script {
public:
    static void Describe(ScriptType<CharacterShadow>& type);

    /// Spawns a fresh shadow, lit.
    void SpawnShadow();
    /// Also lets `ShowShadow` of an enemy's shadow spawn again.
    void HideShadow();
    void SetShadowVisible(bool visible);

    float groundHeight = kGroundY;
    float shadowAngle = 0;  ///< The turn about its own axis, in degrees.

protected:
    /// Lies on the ground, `base + grounded` wide under a standing character and `base` under one 0.3 up.
    void FollowOnGround(float base, float grounded);
    void Resize(float x, float y);
    /// Spawns a fresh shadow under the character, lit as the pool left it.
    void Spawn();

    Ref<GameObject> shadow;
    bool shadowOn = false;  ///< Set by `ShowShadowOn`: `ShowShadow` spawns no other until the shadow is hidden.

private:
    EulerTurn lying;
};

/// An enemy's shadow. It comes and goes with the enemy's pooled life.
class CharacterShadowA final : public CharacterShadow {
public:
    static void Describe(ScriptType<CharacterShadowA>& type);

    /// The first three follow the ground; `Level` and `Fixed` keep the height at which they were spawned.
    enum class Size { Normal, Large, Huge, Level, Fixed };

    /// Unless `ShowShadowOn` holds one, a fresh lit shadow on the ground.
    void ShowShadow();
    /// A fresh shadow on the ground, lit as the pool left it, that `ShowShadow` then leaves alone.
    void ShowShadowOn();

private:
    void PlaceOnGround();
    void Update();

    Size size = Size::Normal;
    Vector2 fixedScale{1, 1};
    float fixedDepth = 0;
};
constexpr const char* EnumNames(CharacterShadowA::Size) { return "normal large huge level fixed"; }

/// The hero's shadow, where the stage allows one, and a second for a skill's wider shape.
class CharacterShadowB final : public CharacterShadow {
public:
    static void Describe(ScriptType<CharacterShadowB>& type);

    void ShowShadowIfAllowed();
    void ShowSecondShadow();
    void HideSecondShadow();

private:
    void Update();
    Vector3 SecondPlace() const;

    Ref<GameObject> secondShadow;
    Ref<StageHero> hero;  ///< None on a stand-in that only looks like the hero.
    bool aboard = false;
};

}  // namespace cinder
