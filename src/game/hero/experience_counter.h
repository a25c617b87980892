#pragma once

#include <array>

#include "platform/engine/script.h"

namespace cinder {

class Sprite;
class StageState;
class TextMesh;

/// The hero's level and experience. Whoever earns experience adds it to both `exp` and `expTotal`.
class ExperienceCounter final : public Script {
public:
    static constexpr int kTopLevel = 40;

    static void Describe(ScriptType<ExperienceCounter>& type);
    /// The experience that it takes to leave a level.
    static int ExpToLeave(int level);

    void SaveExperience() const;
    /// For launch: a level that was set aside as damaged, or that no hero can have, is rebuilt from the experience
    /// where its two keys agree, else from the points. Whatever the level, every value that goes with it (the
    /// experience, the stat and upgrade levels, the free points) is then bounded by it, so that they add up.
    static void MendSavedLevel();
    /// The level-up's aura still shows.
    bool EffectRunning() const { return auraOn; }

    int exp = 0;  ///< Inside the current level.
    int expTotal = 0;
    int level = 1;
    int maxLevel = kTopLevel;

private:
    void Awake();
    void Start();
    void Update();
    void ShowExperience();
    void LevelUp();
    /// Saves and shows the award unless the scene began with it given.
    void Award(bool& given, int award);
    Routine LevelUpRoutine();
    void EmitAura();
    void EmitSparkle();

    float saveInterval = 5;
    float saveTimer = 0;
    Ref<Sprite> expBar;
    Ref<TextMesh> levelText;
    Ref<StageState> stageState;

    bool auraOn = false, sparkleOn = false;
    std::array<float, 5> auraTimers{};
    float sparkleTimer = 0;
    float auraValueA = 0, auraValueB = 0, auraValueC = 0;  ///< The opacities of new rays and glows.
    bool award31Given = false, award32Given = false;       ///< As saved when the scene began.
};

}  // namespace cinder
