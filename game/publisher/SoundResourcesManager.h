#pragma once
#include "engine/audio/AudioClip.h"
#include "game/base/AResourcesManager.h"

#include <map>
#include <memory>
#include <string>

namespace Kestrune::GameUtils {

/// The sound library: every clip of "Sounds/Effects" and "Sounds/Musics", by resource name, loaded when
/// the component is created.
class SoundResourcesManager : public AResourcesManager {
    ASH_COMPONENT(SoundResourcesManager)

    static constexpr int kExecutionOrder = -15;
    static constexpr const char* EFFECTS_FOLDER = "Sounds/Effects";
    static constexpr const char* MUSICS_FOLDER = "Sounds/Musics";

    std::map<std::string, std::shared_ptr<const ash::AudioClip>> effects;
    std::map<std::string, std::shared_ptr<const ash::AudioClip>> musics;

protected:
    void OnCreate() override;
};

}  // namespace Kestrune::GameUtils
