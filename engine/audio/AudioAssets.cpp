/*
 * Connects audio to the engine's registries: the two components by type, and clips through a
 * loader that forwards the path to AudioClip::Load.
 */
#include "engine/audio/AudioAssets.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/resources/Resources.h"

namespace ash {

void RegisterAudioTypes(ComponentRegistry& registry) {
    registry.Register<AudioSource>();
    registry.Register<AudioListener>();
}

void RegisterAudioAssets(Resources& resources) {
    if (resources.HasLoader(AudioClip::kAssetType)) return;
    // A failed load comes out of this loader as nullptr.
    resources.RegisterLoader<AudioClip>({".wav", ".ogg"},
                                        [](const std::filesystem::path& file) { return AudioClip::Load(file); });
}

}  // namespace ash
