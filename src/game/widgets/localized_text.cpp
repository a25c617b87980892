/*
 * Puts text on meshes in the player's language, each script applying its language's font, position
 * and scale first, in its own `Start`. Captions carry their Spanish with them, while labels,
 * sayings and paged texts take theirs from tables through `GlobalSettings::FindText`. Where a
 * table has no such page, the text already there or chosen before stays. Paged texts share one
 * class and differ only by the `Member` they are registered with, which names the table and sets
 * the typing pace.
 */
#include "game/widgets/localized_text.h"

#include "game/names/widgets.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

using Member = LocalizedPagedText::Member;
constexpr float kQuick = 0.001f;
// Each `LocalizedPagedText` keeps a reference to its entry, so the entries must outlive the
// scripts. In Spanish a character takes `charDelay` times the factor times the waits: three times
// the English delay for stage titles, the same for stage details (2 x 0.5), half for hero status.
constexpr Member kNotices{"notices", kQuick, 2, 1}, kItemTitles{"item_titles", kQuick, 2, 1},
    kItemDetails{"item_details", kQuick, 2, 1}, kStageTitles{"stage_titles", 0, 1, 3},
    kStageDetails{"stage_details", 0, 2, 0.5f}, kUpgradeEffects{"upgrade_effects", 0, 1, 3},
    kHeroStatus{"hero_status", 0, 1, 0.5f, false}, kGuide{"guide", kQuick, 2, 1},
    kCostumeDetails{"costume_details", 0, 2, 1};

/// Where the UTF-8 character that starts at `start` ends.
std::size_t CharacterEnd(const std::string& text, std::size_t start) {
    // The first byte is taken unchecked, so the result is always past `start` and the typing loop
    // moves on even at a stray continuation byte. An "ñ", bytes C3 B1, at 0 ends at 2.
    std::size_t end = start + 1;
    while (end < text.size() && (text[end] & 0xC0) == 0x80) ++end;
    return end;
}

/// A fixed caption: the text mesh holds the English, and `es` the Spanish, unless that is the same.
class LocalizedCaption final : public LocalizedText {
public:
    static void Describe(ScriptType<LocalizedCaption>& type) {
        type.Include<LocalizedText>();
        type.Field("es", &LocalizedCaption::spanishText);
        // Early among the starts, so that a script that writes this text in its own Start has the last word.
        type.On(msg::Start, &LocalizedCaption::Start);
        type.Order(kBeforeOtherStarts);
    }

private:
    static constexpr int kBeforeOtherStarts = -100;

    void Start() {
        ApplyLanguage();
        // Without a Spanish text the mesh keeps its English, but the Spanish layout still applies.
        if (IsSpanish() && !spanishText.empty()) Mesh()->SetText(spanishText);
    }

    std::string spanishText;
};

/// Shows the label that `variant` chooses; any other variant keeps the scene's text.
class LocalizedLabelA final : public LocalizedText {
public:
    static void Describe(ScriptType<LocalizedLabelA>& type) {
        type.Include<LocalizedText>();
        type.Field("variant", &LocalizedLabelA::variant);
        type.On(msg::Start, &LocalizedLabelA::Start);
        type.On(msg::RefreshLabel, &LocalizedLabelA::Refresh);
    }

private:
    void Start() {
        ApplyLanguage();
        Refresh();
    }
    // Reads `variant` anew, so a changed value shows at the next `RefreshLabel`.
    void Refresh() {
        if (const std::string* text = GlobalSettings::FindText("labels", variant)) Mesh()->SetText(*text);
    }

    int variant = 0;
};

/// Shows one of the sixty sayings, at random.
class LocalizedLabelB final : public LocalizedText {
public:
    static void Describe(ScriptType<LocalizedLabelB>& type) {
        type.Include<LocalizedText>();
        type.On(msg::Start, &LocalizedLabelB::Start);
        type.On(msg::ShowText, &LocalizedLabelB::ShowText);
        type.On(msg::ShowRandomText, &LocalizedLabelB::ShowRandomText);
    }

private:
    static constexpr int kSayings = 60;

    void Start() {
        ApplyLanguage();
        if (IsSpanish()) Mesh()->anchor = TextAnchor::MiddleCenter;
        ShowRandomText();
    }
    void ShowRandomText() { ShowText(Random::Range(1, kSayings + 1)); }
    /// A number with no saying keeps the one chosen before, and shows it again.
    void ShowText(int number) {
        // Number 61 counts as 60, so both show the same saying.
        const int page = number == kSayings + 1 ? kSayings : number;
        if (const std::string* text = GlobalSettings::FindText("sayings", page)) currentText = *text;
        Mesh()->SetText(currentText);
    }

    std::string currentText;
};

}  // namespace

void LocalizedText::Layout::Read(Reader& reader) {
    // Only a pointer to the node is kept, and `ApplyLanguage` reads it later, so the node must
    // still exist then.
    font = reader.Take("font");
    if (Vector3 value; reader.Field("position", value)) position = value;
    if (Vector3 value; reader.Field("scale", value)) scale = value;
}

void LocalizedText::Describe(ScriptType<LocalizedText>& type) {
    type.Field("english", &LocalizedText::english);
    type.Field("spanish", &LocalizedText::spanish);
}

Ref<TextMesh> LocalizedText::Mesh() const { return Get<TextMesh>(); }

void LocalizedText::ApplyLanguage(bool mayMove) {
    const Layout& layout = IsSpanish() ? spanish : english;
    // A language given no font keeps the mesh's own: each of our fonts carries both languages.
    if (layout.font) Reader(*layout.font).Into(Mesh()->font);
    // `mayMove` holds back the position alone; font and scale apply regardless.
    if (layout.position && mayMove) SetLocalPosition(*layout.position);
    if (layout.scale) SetLocalScale(*layout.scale);
}

void LocalizedPagedText::Describe(ScriptType<LocalizedPagedText>& type) {
    type.Include<LocalizedText>();
    type.Field("charDelay", &LocalizedPagedText::charDelay);
    type.On(msg::Start, &LocalizedPagedText::Start);
    type.On(msg::ShowPage, &LocalizedPagedText::ShowPage);
}

void LocalizedPagedText::Start() {
    ApplyLanguage(member.mayMove);
    // Scales the delay in place, so this must run just once: a stage title's delay of 0.05 becomes
    // 0.15, and a second run would make it 0.45.
    if (IsSpanish()) charDelay *= member.spanishFactor;
}

// Runs as a coroutine that pauses after each character. Two runs side by side would both write
// `shownText` and mix their pages, which is why `Restart` stops the current one first.
Routine LocalizedPagedText::ShowPage(int key) {
    shownKey = key;
    shownText.clear();
    if (const std::string* found = GlobalSettings::FindText(member.table, key)) pageText = *found;
    // The loop works on its own copy, because another call may replace `pageText` during a wait
    // and `start` and `end` would then point into a different text.
    const std::string page = pageText;
    const int waits = IsSpanish() ? member.spanishWaits : 1;
    for (std::size_t start = 0, end = 0; start < page.size(); start = end) {
        end = CharacterEnd(page, start);
        shownText.append(page, start, end - start);
        Mesh()->SetText(shownText);
        // Scaling the delay by the game's time scale makes it 0 seconds at a pause, so typing does
        // not wait on a stopped clock. In Spanish, notices wait twice for 0.001 seconds after each
        // character.
        for (int i = 0; i < waits; ++i) co_yield Seconds{charDelay * Time::Scale()};
    }
}

void RegisterLocalizedTexts(ScriptRegistry& registry) {
    registry.Add<LocalizedCaption, LocalizedLabelA, LocalizedLabelB>();
    registry.AddAs<LocalizedCaption>("LanguageTextLayout");
    registry.AddAs<LocalizedCaption>("LanguageTextLayoutB");
    registry.Add<LocalizedPagedText, kNotices>("LocalizedPagedTextA");
    registry.Add<LocalizedPagedText, kItemTitles>("LocalizedPagedTextB");
    registry.Add<LocalizedPagedText, kItemDetails>("LocalizedPagedTextC");
    registry.Add<LocalizedPagedText, kStageTitles>("LocalizedPagedTextD");
    registry.Add<LocalizedPagedText, kStageDetails>("LocalizedPagedTextE");
    // F and G share one entry, so a change to `kUpgradeEffects` alters both.
    registry.Add<LocalizedPagedText, kUpgradeEffects>("LocalizedPagedTextF");
    registry.Add<LocalizedPagedText, kUpgradeEffects>("LocalizedPagedTextG");
    registry.Add<LocalizedPagedText, kHeroStatus>("LocalizedPagedTextH");
    registry.Add<LocalizedPagedText, kGuide>("LocalizedPagedTextI");
    registry.Add<LocalizedPagedText, kCostumeDetails>("LocalizedPagedTextJ");
}

}  // namespace cinder
