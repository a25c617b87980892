/*
 * Registers the mini-game's scripts, from the controller and the fighter to the gauges and sounds,
 * with the engine's registry in one call.
 */
#include "game/presentation/minigame/bone_popup.h"
#include "game/presentation/minigame/mini_game_audio.h"
#include "game/presentation/minigame/mini_game_controller.h"
#include "game/presentation/minigame/mini_game_enemy.h"
#include "game/presentation/minigame/mini_game_hud.h"
#include "game/presentation/minigame/mini_game_input.h"
#include "game/presentation/minigame/mini_game_player.h"
#include "game/presentation/minigame/mini_game_power_up.h"
#include "game/presentation/minigame/mini_game_spawner.h"
#include "platform/engine/script_type.h"

namespace cinder {

void RegisterMiniGameScripts(ScriptRegistry& registry) {
    // The classes are template arguments, so a new script needs both its header above and a place
    // in one of these lists.
    registry.Add<MiniGameController, PointerInputHelper, MiniGameInput, MiniGamePlayer, MiniGamePowerUp>();
    registry.Add<MiniGameEnemy, MiniGameEnemySpawner, MiniGameArena>();
    registry.Add<MiniGameHud, BoneGauge, BonePanel, BonePopup, BoneNumberDisplay, BonePopupPool>();
    registry.Add<MiniGameMusic, SoundBank>();
}

}  // namespace cinder
