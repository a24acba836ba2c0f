#pragma once
namespace ash {

class ComponentRegistry;
class Resources;

/// Lets template files name AudioSource and AudioListener.
void RegisterAudioTypes(ComponentRegistry& registry);

/// The "AudioClip" loader for .wav and .ogg files. Does nothing when the type already has a loader.
void RegisterAudioAssets(Resources& resources);

}  // namespace ash
