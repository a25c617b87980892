#pragma once

// What the menu's flow needs of the panels that it opens.
namespace cinder {

/// A card of the upgrade shop or of the costume rack.
class MenuCard {
public:
    virtual void FadeIn() = 0;
    virtual void FadeOut() = 0;
    virtual void ResetFlashColor() = 0;

protected:
    ~MenuCard() = default;
};

/// A panel whose points can be bought back at a reset prompt.
class ResettablePanel {
public:
    virtual void ResetPoints() = 0;
    /// Takes back what is on disk, after a change that could not be saved.
    virtual void ReadSaved() = 0;

protected:
    ~ResettablePanel() = default;
};

/// A panel that keeps its changes to itself until it closes.
class ConfirmingPanel {
public:
    /// Saves what has changed and tidies up. Says whether anything had.
    virtual bool ConfirmOnClose() = 0;

protected:
    ~ConfirmingPanel() = default;
};

/// Follows a `PageSlider`, told of the page in the middle each time the strip comes to rest.
class PageListener {
public:
    /// Counted from 0, whatever the slider calls its first page.
    virtual void OnPageSettled(int page) = 0;

protected:
    ~PageListener() = default;
};

/// A line of the list of achievements.
class AwardEntry {
public:
    virtual int AwardId() const = 0;
    virtual void MarkEarned() = 0;

protected:
    ~AwardEntry() = default;
};

}  // namespace cinder
