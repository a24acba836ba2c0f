#pragma once
#include "game/base/VXBehaviour.h"

namespace Kestrune {

/// Base of every menu: a screen the game shows and hides as its state changes. Displaying activates the
/// menu's object and hiding deactivates it; concrete menus add their own work in OnDisplay (after the
/// object is active), OnHide (while it still is) and OnHidden (once it is not).
class AMenu : public VXBehaviour {
public:
    void Display();
    void Hide();
    bool IsDisplayed() const;

protected:
    virtual void OnDisplay() {}
    virtual void OnHide() {}
    virtual void OnHidden() {}
};

/// A menu with nothing of its own: enough for the game loop to show and hide screens before the
/// user-interface layer supplies the real home, in-play, lose, win and monster menus.
class SimpleMenu final : public AMenu {
    ASH_COMPONENT(SimpleMenu)
};

/// Implemented by the home menu: the bonus offer shown with it on every home state, the buttons that offer
/// covers, and the experience cue of the win screen.
class IHomeMenu {
public:
    virtual ~IHomeMenu() = default;
    virtual void DisplayBonusMenu() = 0;
    /// The bonus offer opened: the play and monster-menu buttons step aside.
    virtual void HideMainButtons() = 0;
    /// A bonus was taken: play comes back (the offer may stay open for the other bonus).
    virtual void ShowPlayButton() = 0;
    /// The bonus offer closed: play comes back, and the monster-menu button from level 2 on.
    virtual void ShowMainButtons() = 0;
    /// Whether the won level's experience panel will start the win screen's unlock preview itself.
    virtual void SetShowXP(bool value) = 0;
};

/// Implemented by the in-play menu: its monster panel is reset whenever a new level is built.
class IInPlayMenu {
public:
    virtual ~IInPlayMenu() = default;
    virtual void ResetMonsterPanel() = 0;
};

/// Implemented by the win screen: the experience panel that a won level opens and the unlock preview toward
/// the next monster, started by the home menu on a win unless the experience panel starts it when it closes.
class IWinMenu {
public:
    virtual ~IWinMenu() = default;
    /// Opens the experience panel of the selected monster for `duration` seconds, counting from `lastXP`;
    /// the next button stays hidden until it closes. Asked during the win notification: the panel opens
    /// when the screen shows.
    virtual void OpenExperiencePanel(float lastXP, float duration) = 0;
    /// Runs the unlock preview once for this showing of the screen (later requests are ignored, so the bar
    /// never runs twice); asked before the screen shows, it runs when the screen shows.
    virtual void ShowPrevision() = 0;
    /// Brings the next button back once the experience panel closed.
    virtual void ShowNextBt() = 0;
};

}  // namespace Kestrune
