#pragma once
// The menus' sound effects, through the publisher's sound manager (silent when the player switched effects
// off, or without a publisher root).
namespace Kestrune {

class VXBehaviour;

/// A button of a menu was pressed.
void PlayClick(const VXBehaviour& from);
/// A monster evolved in the monster menu.
void PlayEvolved(const VXBehaviour& from);

}  // namespace Kestrune
