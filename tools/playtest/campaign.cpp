#include "game/names/names.h"
#include "kits/save/save_api.h"
#include "platform/engine/prelude.h"
#include "playtest/bot.h"
#include "playtest/commands.h"
#include "playtest/hands.h"

namespace cinder {

Outcome PlayCampaign(Playthrough& game, int lastStage) {
    game.Load(scene::TitleScene);
    Bot bot;
    const Outcome outcome = PlayUntil(game, bot, [&] {
        if (Scenes::Current() == scene::TitleScene && game.Steps() % 30 == 0) Hands::Tap(Vector2{500, 120});
        return Scenes::Current() == scene::LoadingScene && SaveApi::LoadOr(save::stageProgress, 0) > lastStage;
    });
    game.Report("deaths", bot.Deaths());
    return outcome;
}

}  // namespace cinder
