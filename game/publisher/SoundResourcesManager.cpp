#include "game/publisher/SoundResourcesManager.h"

#include "engine/audio/AudioAssets.h"

namespace Kestrune::GameUtils {

void SoundResourcesManager::OnCreate() {
    AResourcesManager::OnCreate();
    // Hosts that did not set up audio assets (tools, tests) still get the clip loader.
    if (ash::Resources* resources = GetResources()) ash::RegisterAudioAssets(*resources);
    effects = LoadDictionary<ash::AudioClip>(EFFECTS_FOLDER);
    musics = LoadDictionary<ash::AudioClip>(MUSICS_FOLDER);
}

}  // namespace Kestrune::GameUtils
