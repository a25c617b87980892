/*
 * Throws random touches, key presses and stick moves at the game, one act before each step. They
 * follow from the seed in the settings, so a run can be repeated. No outcome is judged here: the
 * errors the engine gathers decide the run.
 */
#include "game/names/keys.h"
#include "platform/engine/input.h"
#include "platform/engine/random.h"
#include "playtest/commands.h"

namespace cinder {

void PlayLikeAMonkey(Playthrough& game, SceneName scene, int steps) {
    constexpr Key kKeys[] = {key::AttackKey,     key::AttackKey, key::UpAttackKey, key::DownAttackKey,
                             key::DashButtonKey, key::SkillKey,  key::ActionKeyC,  key::SpecialKey,
                             key::SwitchKey,     key::ItemKey,   key::TapKey};
    constexpr int kFingers = 3, kStepsAway = 600;

    RandomGenerator random(Settings().seed ^ 0x6d6f6e6b6579);
    InputFeed& feed = Shared<InputFeed>();
    game.Load(scene);
    for (int step = 0, away = 0; step < steps; ++step) {
        const Vector2 pixel{random.Range(0.f, static_cast<float>(Screen::Width())),
                            random.Range(0.f, static_cast<float>(Screen::Height()))};
        const int finger = random.Range(0, kFingers);
        const Key key = kKeys[random.Range(0, static_cast<int>(std::size(kKeys)))];
        // Fingers 0 to 2 may stay down for many steps, so the quick tap has number 3 to itself and
        // lifts none of them. Two cases let a key go and one presses it, so keys don't pile up.
        switch (random.Range(0, 8)) {
            case 0: feed.TouchDown(finger, pixel); break;
            case 1: feed.TouchMove(finger, pixel); break;
            case 2: feed.TouchUp(finger, pixel); break;
            case 3:
                feed.TouchDown(kFingers, pixel);
                feed.TouchUp(kFingers, pixel);
                break;
            case 4: feed.SetKey(key, true); break;
            case 5:
            case 6: feed.SetKey(key, false); break;
            default:
                feed.SetAxis(finger ? key::HorizontalAxis : key::VerticalAxis, static_cast<float>(random.Range(-1, 2)));
        }
        game.Step();
        // Wandering off is allowed, but the scene under test gets most of the time.
        away = Scenes::Current() == scene ? 0 : away + 1;
        // Goes back after 601 steps in a row elsewhere, but not in the middle of a load.
        if (away > kStepsAway && !Scenes::IsLoading()) game.Load(scene);
    }
}

}  // namespace cinder
