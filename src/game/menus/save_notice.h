#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/script.h"

namespace cinder {

class TextMesh;

/// Tells the player, once a launch, what the check of the save folder found: files set aside, or a folder that cannot
/// be written, with the choice to play anyway. The title waits while it is open.
class SaveNotice final : public Script {
public:
    static void Describe(ScriptType<SaveNotice>& type);

    /// True while open, and in the step that closed it, so that the press that answers it starts nothing else.
    bool Holds() const;

private:
    void Awake();
    void Close();

    Ref<GameObject> setAsideLine, unkeptLines, goOnButton, quitButton, playAnywayButton;
    Ref<TextMesh> folderText, unkeptWords, reasonWords;
    float apart = 0;  ///< How far the set-aside line and the unkept lines each move from the middle when both show.
    bool open = false;
    std::int64_t closedAt = -1;
};

/// A text of `texts/saving.yaml` with the cause of the disk's refusal, an `errno`, in the player's words in place of
/// its `{}`.
std::string SaveRefusalText(int page, int error);

}  // namespace cinder
