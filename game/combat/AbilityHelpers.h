#pragma once
#include "engine/resources/Template.h"
#include "engine/scene/TypeInfo.h"

#include <functional>
#include <string>

namespace ash {
class Node;
}

namespace Kestrune {

class Monster;

/// Steps the ability assets share.
namespace AbilitySteps {

/// Plays a use sound of `caster` through the game's sound settings; nothing for an empty name.
void PlaySound(const Monster& caster, const std::string& sound);
/// The node that holds the level's short-lived objects of `caster`'s game, or nullptr.
ash::Node* LevelContainer(const Monster& caster);
/// Sets an animation trigger on the caster's animator; false without one.
bool SetTrigger(Monster& caster, const std::string& trigger);
/// Makes `listener` the only one of the caster's key-frame event. Without a key-frame relay on the animator
/// node the listener runs at once, so a body without authored key frames still acts.
void OnKeyFrame(Monster& caster, std::function<void()> listener);

}  // namespace AbilitySteps
}  // namespace Kestrune
