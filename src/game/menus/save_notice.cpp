#include "game/menus/save_notice.h"

#include "game/names/menus.h"
#include "kits/save/save_api.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/application.h"
#include "platform/engine/clock.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {

void SaveNotice::Describe(ScriptType<SaveNotice>& type) {
    type.Field("setAsideLine", &SaveNotice::setAsideLine);
    type.Field("unkeptLines", &SaveNotice::unkeptLines);
    type.Field("folderText", &SaveNotice::folderText);
    type.Field("goOnButton", &SaveNotice::goOnButton);
    type.Field("quitButton", &SaveNotice::quitButton);
    type.Field("playAnywayButton", &SaveNotice::playAnywayButton);
    type.On(msg::Awake, &SaveNotice::Awake);
    type.On(msg::CloseSaveNotice, &SaveNotice::Close);
    type.On(msg::QuitFromNotice, [](SaveNotice&) { Application::Quit(); });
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
    folderText->SetText(report.folder);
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

void RegisterSaveNotice(ScriptRegistry& registry) { registry.Add<SaveNotice>(); }

}  // namespace cinder
