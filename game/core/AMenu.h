#pragma once
#include "game/base/VXBehaviour.h"

namespace Kestrune {

/// Base of every menu: a screen the game shows and hides as its state changes. Displaying activates the
/// menu's object and hiding deactivates it; concrete menus add their own work in OnDisplay/OnHide.
class AMenu : public VXBehaviour {
public:
    void Display();
    void Hide();
    bool IsDisplayed() const;

protected:
    virtual void OnDisplay() {}
    virtual void OnHide() {}
};

/// A menu with nothing of its own: enough for the game loop to show and hide screens before the
/// user-interface layer supplies the real home, in-play, lose, win and monster menus.
class SimpleMenu final : public AMenu {
    ASH_COMPONENT(SimpleMenu)
};

/// Implemented by the home menu: the bonus offer shown with it on every home state.
class IHomeMenu {
public:
    virtual ~IHomeMenu() = default;
    virtual void DisplayBonusMenu() = 0;
};

/// Implemented by the in-play menu: its monster panel is reset whenever a new level is built.
class IInPlayMenu {
public:
    virtual ~IInPlayMenu() = default;
    virtual void ResetMonsterPanel() = 0;
};

}  // namespace Kestrune
