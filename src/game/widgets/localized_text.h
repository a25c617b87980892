#pragma once

#include <optional>
#include <string>

#include "game/widgets/global_settings.h"
#include "platform/engine/script.h"

namespace cinder {

class Reader;
class TextMesh;
struct Node;

NAMES(msg, ShowPage, ShowText);

/// A script beside a `TextMesh` that lays it out for the language: `english` and `spanish` may each give a `font`, a
/// `position` and a `scale`.
class LocalizedText : public Script {
public:
    static void Describe(ScriptType<LocalizedText>& type);

protected:
    void ApplyLanguage(bool mayMove = true);
    Ref<TextMesh> Mesh() const;
    bool IsSpanish() const { return language == Language::Spanish; }

private:
    struct Layout {
        void Read(Reader& reader);

        const Node* font = nullptr;
        std::optional<Vector3> position, scale;
    };

    Language language = GlobalSettings::CurrentLanguage();
    Layout english, spanish;
};

/// Types a page of its table one character at a time. Content names the members `LocalizedPagedTextA` to `J`.
class LocalizedPagedText final : public LocalizedText {
public:
    struct Member {
        const char* table;
        float charDelay;
        int spanishWaits;     ///< Waits after each character.
        float spanishFactor;  ///< On `charDelay`.
        bool mayMove = true;
    };

    explicit LocalizedPagedText(const Member& member) : member(member), charDelay(member.charDelay) {}
    static void Describe(ScriptType<LocalizedPagedText>& type);

    /// A key that names no page types the previous page again. Typing goes on while the game is paused.
    Routine ShowPage(int key);
    /// Stops the page being typed and starts this one.
    void Restart(int key) { RestartRoutine(msg::ShowPage, key); }

    int shownKey = 0;  ///< The page last started.

private:
    void Start();

    const Member& member;
    float charDelay;
    std::string pageText, shownText;
};

void RegisterLocalizedTexts(ScriptRegistry& registry);

}  // namespace cinder
