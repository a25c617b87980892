/*
 * Turns the command line into one run of the game without a window, and its result into an exit
 * code. CLI11 fills the locals of `main` while it parses, and exactly one subcommand decides what
 * is done with them. A campaign that starts at a later stage gets its save written first; then
 * `Playthrough` launches the game, the chosen command drives it, and `Finish` prints the JSON
 * line. Killing the campaign goes another way and returns before a game is launched here.
 */
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <map>
#include <optional>

#include "host/arguments.h"
#include "host/canvas.h"
#include "kits/save/save_store.h"
#include "platform/engine/error.h"
#include "platform/engine/files.h"
#include "playtest/commands.h"
#include "playtest/hands.h"
#include "playtest/pictures.h"

using namespace cinder;

namespace {

constexpr double kLongestShotWait = 3600;

/// The special stages are numbered from 1001, off the road.
/// The numbered stages up to the last, 41; the closing stage after it saves no progress.
bool IsCampaignStage(const std::string& text) {
    // The tests run from left to right, so `stoi` sees just one or two digits and can neither
    // throw nor overflow. The empty test is needed because `all_of` holds for an empty text. "7"
    // and "41" pass; "42" and "1001" do not, and `main` takes them as scene names.
    return !text.empty() && text.size() < 3 && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; }) &&
           std::stoi(text) <= 41;
}

/// Decimal digits that fit the type, and nothing else: the option parser would take -1, or a number too large for
/// it, as the largest there is.
template <class T>
std::optional<T> Whole(const std::string& text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // `from_chars` stops at the first character it can't use, so "12x" leaves `end` at the x and
    // the last test refuses it. The minus is tested by itself because a signed type would take it.
    if (text.empty() || text[0] == '-' || error != std::errc() || end != text.data() + text.size()) return {};
    return value;
}

/// `step:error:from[:once]`.
DiskFault ParseDiskFault(const std::string& text) {
    const std::map<std::string, DiskStep> steps = {
        {"write", DiskStep::Write}, {"fsync", DiskStep::Sync}, {"rename", DiskStep::Rename}};
    const std::map<std::string, int> errors = {{"ENOSPC", ENOSPC}, {"EIO", EIO}};
    std::vector<std::string> parts;
    // Splits at the colons: "write:ENOSPC:10" is cut from 0, 6 and 13 into three parts. At the
    // last part `find` gives npos, so the length reaches past the end, where `substr` stops, and
    // the loop ends.
    for (std::size_t start = 0, end = 0; end != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, (end = text.find(':', start)) - start));
    const std::optional<int> from = parts.size() >= 3 ? Whole<int>(parts[2]) : std::nullopt;
    if (parts.size() < 3 || parts.size() > 4 || !steps.contains(parts[0]) || !errors.contains(parts[1]) ||
        (parts.size() == 4 && parts[3] != "once") || !from || *from < 1)
        throw CLI::ValidationError("--disk-fault", "expected write|fsync|rename:ENOSPC|EIO:FROM[:once], not " + text);
    // The last field is true for a fault that goes on: write:ENOSPC:10 gives true, and a fourth
    // part, which can only be "once", gives false.
    return {steps.at(parts[0]), errors.at(parts[1]), *from, parts.size() == 3};
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Plays Cinderlane without a window. Ends with one line of JSON; fails on any error.");
    // Subcommands take over `fallthrough` from the app as they are added, so this has to come
    // before them. It lets the app's own options stand after the subcommand, as in `duel NAME
    // --seed 5`.
    app.require_subcommand(1)->fallthrough();

    EngineSettings settings;
    const std::map<std::string, ScreenShape> devices = {{"wide", ScreenShape::Wide},
                                                        {"3x2", ScreenShape::ThreeByTwo},
                                                        {"notch", ScreenShape::Notched},
                                                        {"tablet", ScreenShape::Tablet}};
    app.add_option_function<std::string>(
           "--seed",
           [&](const std::string& text) {
               const std::optional<std::uint64_t> seed = Whole<std::uint64_t>(text);
               if (!seed)
                   throw CLI::ValidationError("--seed",
                                              "expected a whole number from 0 to 18446744073709551615, not " + text);
               settings.seed = *seed;
           },
           "The same seed gives the same game")
        ->type_name("UINT");
    app.add_option("--device", settings.screen, "The screen's shape")->transform(CLI::CheckedTransformer(devices));
    app.add_option("--save-dir", settings.savePath, "Default: a fresh temporary folder")->check(InAnExistingFolder());
    app.add_option("--language", settings.language)->check(CLI::IsMember({"en", "es"}));
    std::string shotsFolder;
    app.add_option("--shots", shotsFolder, "Save a picture into this folder every few seconds")
        ->check(InAnExistingFolder());
    std::string lastShotPath;
    app.add_option("--last-shot", lastShotPath, "Save a picture of how the run ended")->check(InAnExistingFolder());
    std::string audioPath;
    app.add_option("--audio", audioPath, "Mix the run's sound into this WAV file")->check(InAnExistingFolder());
    std::optional<DiskFault> diskFault;
    app.add_option_function<std::string>(
           "--disk-fault", [&](const std::string& text) { diskFault = ParseDiskFault(text); },
           "After the launch, a step of writing a save fails, as on a full or failing disk: "
           "write|fsync|rename:ENOSPC|EIO:FROM[:once], e.g. write:ENOSPC:10 fails the tenth write and every later one")
        ->type_name("TEXT");

    std::string scene;
    int steps = 3600;
    CLI::App* content = app.add_subcommand("content", "Load every scene and prefab and check every name");
    CLI::App* monkey = app.add_subcommand("monkey", "Touch and press at random");
    monkey->add_option("scene", scene)->required();
    monkey->add_option("--steps", steps)->check(CLI::Range(1, INT_MAX));

    std::string subject, picturePath;
    std::vector<float> times{1};
    std::vector<std::string> clips, taps, sends;
    CLI::App* shot = app.add_subcommand("shot", "Save a picture of a scene or a prefab");
    // An option bound to a vector would go on taking the words after it, here the subject and the
    // picture. With one word allowed and a comma to split it, `--at 1,2.5 Menu out.png` gives two
    // times and leaves both names alone. The other lists below are bound the same way.
    shot->add_option("--at", times, "Seconds; several make one page")
        ->delimiter(',')
        ->allow_extra_args(false)
        ->check(CLI::Validator(
            [](const std::string& text) -> std::string {
                // A time past the hour would run for longer than anyone waits; NaN is no time at all.
                const double seconds = std::strtod(text.c_str(), nullptr);
                // An empty text tells CLI11 that the value is fine. A word that is no number reads
                // as 0 and gets through here, but the conversion to float that follows refuses it.
                return std::isfinite(seconds) && seconds >= 0 && seconds <= kLongestShotWait
                           ? ""
                           : "expected seconds from 0 to " + std::to_string(int(kLongestShotWait)) + ", not " + text;
            },
            "SECONDS"));
    shot->add_option("--tap", taps,
                     "Objects to tap, or keys to press (Left, Right, Up, Down, Enter, Esc), in turn afterwards; each "
                     "adds a picture")
        ->delimiter(',')
        ->allow_extra_args(false);
    shot->add_option("--send", sends,
                     "Messages for a prefab put in a scene, else for the scene's stage, after the first picture; "
                     "Name=12 sends 12")
        ->delimiter(',')
        ->allow_extra_args(false);
    bool wholeMap = false;
    shot->add_flag("--whole-map", wholeMap, "In the menu, all of the map at once");
    float steer = 0;
    shot->add_option("--steer", steer, "Hold the stick this way all along: -1 left, 1 right")->check(CLI::Range(-1, 1));
    CLI::App* sheet = app.add_subcommand("sheet", "Save a figure's clips, or the art whose name or file has this text");
    sheet->add_option("--clips", clips, "Only clips with one of these in their name")
        ->delimiter(',')
        ->allow_extra_args(false);
    for (CLI::App* command : {shot, sheet}) {
        command->add_option("subject", subject)->required();
        command->add_option("picture", picturePath, "The PNG file to write")->required()->check(InAnExistingFolder());
    }

    // Neither starting value lasts: as the options are added, `default_val` writes 3 into
    // `stageNumber`, which only `kills` uses, and 22 into `progress`.
    int stageNumber = 1, progress = 0;
    std::string stageName;
    Player player;
    CLI::App* stage = app.add_subcommand("stage", "Let the bot play one stage");
    stage->add_option("number", stageName, "A stage's number, or the name of a scene off the campaign's road")
        ->required();
    stage->add_option("--progress", progress, "Off the road: how far the save has come")
        ->default_val(22)
        ->check(CLI::Range(1, kLastCampaignStage));
    CampaignPlan plan;
    CLI::App* campaign = app.add_subcommand("campaign", "Let the bot play from the title, with no save");
    campaign->add_option("--to", plan.lastStage, "The last stage to clear; without it, on through the ending")
        ->check(CLI::Range(1, kLastCampaignStage));
    campaign->add_option("--from", plan.fromStage, "Start from the save a player could have at that stage")
        ->check(CLI::Range(1, kLastCampaignStage));
    campaign->add_flag("--damaged", plan.damaged, "Spoil some of that save's files first")->needs("--from");
    CLI::App* duel = app.add_subcommand("duel", "Let the bot fight one enemy");
    duel->add_option("prefab", subject)->required();
    for (CLI::App* command : {stage, duel, campaign}) {
        command->add_option("--hero", player.hero)->check(CLI::Range(0, 12));
        command->add_option("--level", player.level)->check(CLI::Range(1, 40));
        command
            ->add_option("--exp", player.exp,
                         "Experience inside that level; enough to leave it levels up as the stage starts")
            ->check(CLI::Range(0, INT_MAX));
    }
    for (CLI::App* command : {stage, campaign}) {
        command->add_flag("--novice", player.novice, "Play as a newcomer: late, and only walking and attacking");
        command->add_flag("--keys", player.keys,
                          "Play with the keys alone, the menus too, and lose the first fight on purpose");
        command->add_option("--most-deaths", player.mostDeaths, "Fail the run after more deaths than this")
            ->check(CLI::Range(0, INT_MAX));
    }
    int kills = 200;
    CLI::App* killing = app.add_subcommand("kills", "Kill the campaign while it saves, again and again, and check");
    killing->add_option("--count", kills, "How many kills")->check(CLI::Range(1, INT_MAX));
    killing->add_option("--to", stageNumber, "The last stage of the campaign")
        ->default_val(3)
        ->check(CLI::Range(1, kLastCampaignStage));
    CLI11_PARSE(app, argc, argv);
    // Leaves before a `Playthrough` exists: this command starts the program anew for each run and
    // launches engines of its own to check the folders. Of the settings it gets just the seed.
    if (*killing) return KillWhileSaving(kills, stageNumber, settings.seed);

    // Declared before `game` so that it is destroyed after it, and the engine never outlives the
    // folder it saves into.
    std::optional<TemporaryFolder> campaignFolder;
    if (*campaign && plan.fromStage > 0) {
        if (settings.savePath.empty()) settings.savePath = campaignFolder.emplace().Path();
        // The save has to be in the folder before `Playthrough` launches on it and checks the
        // saves. Setting `savePath` above makes both use the same folder.
        WriteCampaignSave(settings, plan, player);
    }
    Playthrough game(settings);
    Hands::UseKeysOnly(player.keys);
    InjectDiskFault(diskFault);
    // Stays empty for the commands that are not won or lost, such as `shot` and `monkey`; that
    // counts as success unless the engine has gathered errors.
    std::optional<Outcome> outcome;
    try {
        if (!audioPath.empty()) RecordAudio(game, audioPath);
        if (!shotsFolder.empty()) TakeShotsRegularly(game, shotsFolder);
        if (*shot) TakeShot(game, subject, times, taps, sends, wholeMap, steer, picturePath);
        if (*sheet) DrawSheet(subject, clips, picturePath);
        if (*content) CheckContent(game);
        if (*monkey) PlayLikeAMonkey(game, SceneName::From(scene), steps);
        if (*stage && IsCampaignStage(stageName)) outcome = PlayStage(game, std::stoi(stageName), player);
        if (*stage && !IsCampaignStage(stageName))
            outcome = PlayScene(game, SceneName::From(stageName), progress, player);
        if (*campaign) outcome = PlayCampaign(game, plan, player);
        if (*duel) outcome = PlayDuel(game, PrefabName::From(subject), player);
        // Taken before `Finish` quits the game. If the play throws, this is skipped and no picture
        // is written.
        if (!lastShotPath.empty()) SavePng(Canvas().Screenshot(), lastShotPath);
    } catch (const std::exception& error) {
        // The error ends the play but not the program, so that `Finish` still prints its line and
        // gives exit code 1.
        Log::Error(error.what());
        outcome = Outcome::Failed;
    }
    if (diskFault) {
        game.Report("saves_refused", SaveStore::Current().pending.refusals);
        game.Report("refusal_told", SaveApi::SaveFolderState().refusalTold);
        game.Report("saves_kept_in_memory", static_cast<int>(SaveStore::Current().pending.failed.size()));
    }
    // Indexed by the value of `Outcome`, so the words must keep the enum's order.
    constexpr const char* kResults[] = {"cleared", "failed", "stuck"};
    return game.Finish(outcome ? kResults[static_cast<int>(*outcome)] : "ok", !outcome || outcome == Outcome::Cleared);
}
