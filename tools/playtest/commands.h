#pragma once

#include "playtest/playthrough.h"

namespace cinder {

/// Builds every scene and prefab and checks that every declared name stands for something.
void CheckContent(Playthrough& game);

/// Touches and presses at random, about once a step.
void PlayLikeAMonkey(Playthrough& game, SceneName scene, int steps);

/// Writes all that is heard from now on into a WAV file as the run ends; a file it cannot write fails the run.
void RecordAudio(Playthrough& game, const std::string& path);

enum class Outcome { Cleared, Failed, Stuck };

class Bot;
/// Lets the bot play until it is done, has died too often or gets nowhere.
Outcome PlayUntil(Playthrough& game, Bot& bot, int mostDeaths, const std::function<bool()>& done);

/// Who the bot plays as, and how. At level 0, the level that a player would have reached by then.
struct Player {
    int hero = 0, level = 0;
    int exp = -1;  ///< Experience inside the level, which may be a level-up's worth; none saved below 0.
    bool novice = false;
    bool keys = false;   ///< Keys alone, losing the first fight on purpose.
    int mostDeaths = 8;  ///< More deaths fail the run.
};

/// Writes the save that a player could have by that stage, its points spent on strength and health.
void WriteSave(int stage, Player player);
/// Logs why the play ends that way.
Outcome Fail(Outcome outcome, std::string_view why);

/// The bot plays one stage, from a save that a player could have by then.
Outcome PlayStage(Playthrough& game, int stage, Player player);
/// The bot plays a scene off the campaign's road, from a save that has come `progress` far. A clear must keep the
/// progress and lead to the map; a loss, which leads to another scene, fails.
Outcome PlayScene(Playthrough& game, SceneName scene, int progress, Player player);
inline constexpr int kLastCampaignStage = 42;  ///< The closing stage; the event scene follows it.

struct CampaignPlan {
    int lastStage = 0;     ///< 0: on through the ending and back to the map.
    int fromStage = 0;     ///< Start from the save a player could have there, instead of none.
    bool damaged = false;  ///< With some of that save's files spoiled.
};
/// Writes the save a campaign starts from, before the game is launched on it.
void WriteCampaignSave(const EngineSettings& settings, const CampaignPlan& plan, Player player);
/// The bot starts at the title and plays until the stage is cleared, or to the end. A stage whose scene does not
/// exist yet ends the run there.
Outcome PlayCampaign(Playthrough& game, const CampaignPlan& plan, Player player);
/// Kills the campaign `kills` times while it plays and saves, and checks the save folder after each: no file set
/// aside, none left half-written, no progress lost, points that add up. Prints the figures; 0 if all held.
int KillWhileSaving(int kills, int lastStage, std::uint64_t seed);
/// The bot lets one enemy hurt it and then beats it, in three lives if it is pooled. An ally has to do the beating.
Outcome PlayDuel(Playthrough& game, PrefabName enemy, Player player);

}  // namespace cinder
