#include "game/publisher/SoundResourcesManager.h"

namespace Kestrune::GameUtils {

void SoundResourcesManager::OnCreate() {
    AResourcesManager::OnCreate();
    if (ash::Resources* resources = GetResources(); resources && !resources->HasLoader(ash::AudioClip::kAssetType)) {
        resources->RegisterLoader<ash::AudioClip>(
            {".wav", ".ogg"}, [](const std::filesystem::path& file) { return ash::AudioClip::Load(file); });
    }
    effects = LoadDictionary<ash::AudioClip>(EFFECTS_FOLDER);
    musics = LoadDictionary<ash::AudioClip>(MUSICS_FOLDER);
}

}  // namespace Kestrune::GameUtils
