#pragma once

#include "game/menus/menu_control.h"

namespace cinder {

class Sprite;

/// One hero on the hero panel: a portrait to choose, or a silhouette until the hero is recruited.
class HeroSlotButton final : public MenuControl {
public:
    static void Describe(ScriptType<HeroSlotButton>& type);
    /// Recruited, and not yet looked at.
    bool IsNew() const { return isNew; }

    int hero = 0;

private:
    void Awake();
    void DebugKeys();
    bool IsLive() const override;
    void Act() override;
    /// A locked slot keeps its silhouette.
    void ShowPressed(bool down) override {
        if (selectable) MenuControl::ShowPressed(down);
    }

    Ref<Sprite> portrait;
    Ref<Renderer> lockRenderer;
    Ref<Animation> badge;
    bool selectable = false, isNew = false;
};

void RegisterHeroButtons(ScriptRegistry& registry);

}  // namespace cinder
