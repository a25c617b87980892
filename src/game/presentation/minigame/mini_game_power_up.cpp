/*
 * Offers one weapon at a time and hands its mode to the fighter who walks into it. SetMode dresses
 * and places the item, SetVisible shows it, and the trigger leads to Collect. The same entries
 * serve as the damage table for the fighter's blows through PowerFor, so they still matter once
 * the item is gone.
 */
#include "game/presentation/minigame/mini_game_power_up.h"

#include <algorithm>

#include "game/names/mini_game.h"
#include "game/presentation/minigame/mini_game_audio.h"
#include "game/presentation/minigame/mini_game_controller.h"
#include "game/presentation/minigame/mini_game_player.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/physics.h"
#include "platform/engine/script_type.h"

namespace cinder {

SpriteName WeaponOfMode(int mode) {
    return mode == kLightMode ? sprite::ModeTexture1 : mode == kHeavyMode ? sprite::ModeTexture2 : SpriteName();
}

void PowerUpEntry::Read(Reader& reader) {
    reader.Field("mode", mode);
    reader.Field("power", power);
    reader.Field("position", position);
}

void MiniGamePowerUp::Describe(ScriptType<MiniGamePowerUp>& type) {
    type.Field("game", &MiniGamePowerUp::game);
    type.Field("animator", &MiniGamePowerUp::animator);
    type.Field("entries", &MiniGamePowerUp::entries);
    type.On(msg::OnTriggerEnter, &MiniGamePowerUp::OnTriggerEnter);
}

void MiniGamePowerUp::SetMode(int offered) {
    mode = offered;
    if (const SpriteName look = WeaponOfMode(mode)) animator->SwapArt(object::HeldWeaponBone, look);
    // An unlisted mode lands at the parent's origin, as EntryFor gives a zero position.
    SetLocalPosition(EntryFor(mode).position);
}

// A fallen fighter must not get up to take it.
void MiniGamePowerUp::OnTriggerEnter(Ref<Collider> other) {
    if (other->Object() == game->player->Object() && !game->player->Is(MiniGamePlayer::State::Defeated)) Collect();
}

void MiniGamePowerUp::Collect() {
    game->player->EnterMode(mode);
    game->sounds->Play(sound::CollectSound);
    SetVisible(false);
}

PowerUpEntry MiniGamePowerUp::EntryFor(int wanted) const {
    const auto entry = std::ranges::find(entries, wanted, &PowerUpEntry::mode);
    // A copy is returned, so the fallback needs no entry to live in. Of two entries with one mode,
    // the first wins.
    return entry == entries.end() ? PowerUpEntry() : *entry;
}

}  // namespace cinder
