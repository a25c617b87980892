#include "game/menus/save_notice.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "game/names/keys.h"
#include "game/names/menus.h"
#include "game/widgets/global_settings.h"
#include "kits/save/save_api.h"
#include "kits/sequencer/cutscene_sequence.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/application.h"
#include "platform/engine/clock.h"
#include "platform/engine/input.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

constexpr int kInUsePage = 9, kUnkeptPage = 3, kUnwritablePage = 10, kKeptAgainPage = 11, kUnreadablePage = 12;
constexpr int kShownSteps = 7 * 60, kLeastShownSteps = 3 * 60;

std::string RefusalCause(int error) {
    const auto text = [](int page) { return GlobalSettings::Text("saving", page); };
    switch (error) {
        case ENOSPC:
        case EDQUOT: return text(4);
        case EIO: return text(5);
        case EROFS: return text(6);
        case EACCES:
        case EPERM: return text(7);
        case 0: return text(8);
        default: {
            std::string cause = std::strerror(error);
            if (!cause.empty()) cause[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(cause[0])));
            return cause;
        }
    }
}

/// Tells the player once, for a few seconds over the scene, that the disk refuses saves and the game keeps them in
/// memory meanwhile, once no cut-scene plays. Told again in the next scene if this one ended before it could be read.
class UnkeptProgressNotice final : public Script {
public:
    static void Describe(ScriptType<UnkeptProgressNotice>& type) {
        type.Field("pill", &UnkeptProgressNotice::pill);
        type.Field("words", &UnkeptProgressNotice::words);
        type.Field("folder", &UnkeptProgressNotice::folder);
        type.On(msg::Awake, [](UnkeptProgressNotice& self) { self.pill->SetActive(false); });
        type.On(msg::Update, &UnkeptProgressNotice::Step);
        type.On(msg::OnDestroy, &UnkeptProgressNotice::Leave);
    }

private:
    void Step() {
        SaveApi::SaveFolderReport& report = SaveApi::SaveFolderState();
        const bool refused = !report.refused.empty() && !report.refusalTold;
        // Good news takes the place of a refusal that has been read, rather than wait for it to go.
        const bool free = !pill->IsActiveSelf() ||
                          (report.keptAgain && !keptAgainShown && Time::StepCount() - shownAt >= kLeastShownSteps);
        if ((refused || report.keptAgain) && free && !CutScenePlays()) {
            // A refusal is told once a spell, and so is the disk taking saves again after it.
            if (refused)
                report.refusalTold = true;
            else
                report.keptAgain = false;
            words->SetText(SaveRefusalText(refused ? kUnkeptPage : kKeptAgainPage, report.refusedError));
            folder->SetText(report.folder);
            pill->SetActive(true);
            shownAt = Time::StepCount();
            keptAgainShown = !refused;
        } else if (shownAt >= 0 && Time::StepCount() - shownAt > kShownSteps) {
            pill->SetActive(false);
        }
    }
    /// A cut-scene's speech stands where the notice would.
    static bool CutScenePlays() {
        return std::ranges::any_of(FindAll<CutsceneSequence>(), [](const auto& cut) { return cut->IsPlaying(); });
    }
    void Leave() {
        if (shownAt < 0 || Time::StepCount() - shownAt >= kLeastShownSteps) return;
        SaveApi::SaveFolderReport& report = SaveApi::SaveFolderState();
        if (keptAgainShown)
            report.keptAgain = report.refused.empty();
        else
            report.refusalTold = false;
    }

    Ref<GameObject> pill;
    Ref<TextMesh> words, folder;
    std::int64_t shownAt = -1;
    bool keptAgainShown = false;
};

}  // namespace

std::string SaveRefusalText(int page, int error) {
    std::string text = GlobalSettings::Text("saving", page);
    if (const std::size_t at = text.find("{}"); at != std::string::npos) text.replace(at, 2, RefusalCause(error));
    return text;
}

void SaveNotice::Describe(ScriptType<SaveNotice>& type) {
    type.Field("setAsideLine", &SaveNotice::setAsideLine);
    type.Field("unkeptLines", &SaveNotice::unkeptLines);
    type.Field("folderText", &SaveNotice::folderText);
    type.Field("unkeptWords", &SaveNotice::unkeptWords);
    type.Field("reasonWords", &SaveNotice::reasonWords);
    type.Field("goOnButton", &SaveNotice::goOnButton);
    type.Field("quitButton", &SaveNotice::quitButton);
    type.Field("playAnywayButton", &SaveNotice::playAnywayButton);
    type.Field("apart", &SaveNotice::apart);
    type.On(msg::Awake, &SaveNotice::Awake);
    type.On(msg::CloseSaveNotice, &SaveNotice::Close);
    type.On(msg::QuitFromNotice, [](SaveNotice&) { Application::Quit(); });
    // Esc goes on, as Go on and Play anyway do: quitting takes a choice of its own.
    type.On(msg::Update, [](SaveNotice& self) {
        if (Input::GetKeyDown(key::PauseKey)) self.Close();
    });
}

void SaveNotice::Awake() {
    SaveApi::SaveFolderReport& report = SaveApi::SaveFolderState();
    const bool unkept = !report.unwritable.empty();
    open = !report.told && (unkept || report.setAside > 0);
    report.told = true;
    Object()->SetActive(open);
    if (!open) return;
    setAsideLine->SetActive(report.setAside > 0);
    unkeptLines->SetActive(unkept);
    if (report.setAside > 0 && unkept) {  // Both share the panel, one above the other.
        setAsideLine->SetLocalY(setAsideLine->LocalPosition().y + apart);
        unkeptLines->SetLocalY(unkeptLines->LocalPosition().y - apart);
    }
    folderText->SetText(report.folder);
    // A copy that meets another, or a disk that refuses, says why; other folders are told by the plain words.
    const bool reason = report.inUse || report.unwritableError != 0;
    unkeptWords->Object()->SetActive(!reason);
    reasonWords->Object()->SetActive(reason);
    reasonWords->SetText(report.inUse ? GlobalSettings::Text("saving", kInUsePage)
                                      : SaveRefusalText(report.unreadable > 0 ? kUnreadablePage : kUnwritablePage,
                                                        report.unwritableError));
    goOnButton->SetActive(!unkept);
    quitButton->SetActive(unkept);
    playAnywayButton->SetActive(unkept);
}

void SaveNotice::Close() {
    if (!open) return;
    open = false;
    closedAt = Time::StepCount();
    AudioController::Play(sound::ConfirmSound);
    Object()->SetActive(false);
}

bool SaveNotice::Holds() const { return open || closedAt == Time::StepCount(); }

void RegisterSaveNotice(ScriptRegistry& registry) { registry.Add<SaveNotice, UnkeptProgressNotice>(); }

}  // namespace cinder
