// Writes every sound effect and music track of the game as 16-bit mono WAV files:
//   sfxgen <resources dir>   ->  <dir>/Sounds/Effects/<Name>.wav, <dir>/Sounds/Musics/<Name>.wav
#include "engine/audio/WavWriter.h"
#include "tools/sfxgen/Recipes.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// Renders, converts and writes one recipe before starting the next, so memory holds one sound's
// samples at a time. The first failure ends the run and leaves the files already written in place.
bool WriteAll(std::span<const sfx::Recipe> recipes, int rate, const std::filesystem::path& folder) {
    std::error_code error;
    // A folder that already exists is not an error, so the tool can be rerun; this overload
    // reports failure through `error` instead of throwing.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "sfxgen: cannot create %s: %s\n", folder.string().c_str(), error.message().c_str());
        return false;
    }
    for (const sfx::Recipe& recipe : recipes) {
        const auto pcm = sfx::ToPcm16(recipe.make(rate));
        const auto path = folder / (std::string(recipe.name) + ".wav");
        if (!ash::WriteWavFile(path, pcm, rate, 1)) return false;
        // With one channel, samples / rate is the length: 66150 samples at 44100 Hz print 1.50 s.
        std::printf("%s  %.2f s\n", path.string().c_str(), double(pcm.size()) / rate);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sfxgen <resources dir>\n");
        return 2;
    }
    const std::filesystem::path sounds = std::filesystem::path(argv[1]) / "Sounds";
    // If the effects fail, && skips the music.
    const bool ok = WriteAll(sfx::EffectRecipes(), sfx::kEffectRate, sounds / "Effects") &&
                    WriteAll(sfx::MusicRecipes(), sfx::kMusicRate, sounds / "Musics");
    return ok ? 0 : 1;
}
