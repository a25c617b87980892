#pragma once

#include <span>

#include "game/menus/menu_control.h"

namespace cinder {

class Sprite;
class TextMesh;

/// A button of the main menu.
class MapControl : public MenuControl {
public:
    void CancelPress();

protected:
    MapControl() : MenuControl(FlowLookUp::AsItStarts) {}

    // Not started yet, it has no flow and takes no touch (a touch can come in its first frame).
    bool IsLive() const override { return controller && controller->mainMenuIdle; }
    void OnPress() override;
    void OnClick() override;

private:
    bool pressed = false;
};

/// A chapter's lantern on the map. It burns brighter once `markKey` has been saved; a trial has no such key.
class ChapterButton final : public MapControl {
public:
    static void Describe(ScriptType<ChapterButton>& type);
    /// Empty if the map has no such chapter.
    static Ref<ChapterButton> Find(int chapter);
    /// The same among `buttons`, for a caller that looks up many.
    static Ref<ChapterButton> Find(int chapter, std::span<const Ref<ChapterButton>> buttons);
    /// Not hidden until its chapter is celebrated.
    bool Shown() const { return shown; }

    int chapter = 0;

private:
    void Start();
    void Update();
    bool IsLive() const override { return shown && MapControl::IsLive(); }
    void Act() override;
    void Hide();
    void Show();

    std::string markKey;
    Ref<Sprite> lantern, halo;
    Ref<TextMesh> number, title;
    std::vector<Ref<Renderer>> faces;
    bool shown = true, fading = false;
};

void RegisterMapButtons(ScriptRegistry& registry);

}  // namespace cinder
