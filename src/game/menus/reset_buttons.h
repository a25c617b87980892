#pragma once

#include "game/menus/menu_control.h"

namespace cinder {

class TextMesh;

/// A button that belongs to the shop and to the hero's status alike.
class ResetControl : public MenuControl {
protected:
    bool IsLive() const override;
    /// Asks nothing and costs nothing.
    void ResetWithoutPrompt();
};

/// Accepts a reset prompt, for a price in coins.
class SavedValueButton final : public ResetControl {
public:
    static void Describe(ScriptType<SavedValueButton>& type);
    /// Shows the purse, and whether it covers the price.
    void Refresh();

private:
    bool IsLive() const override { return balance >= cost && ResetControl::IsLive(); }
    void Act() override;

    Ref<TextMesh> balanceLabel;
    int cost = 0, balance = 0;
};

void RegisterResetButtons(ScriptRegistry& registry);

}  // namespace cinder
