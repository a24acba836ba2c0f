// The committed sounds: valid, audible, short, and what the generator's recipes make today.
#include "engine/audio/AudioClip.h"
#include "tools/sfxgen/Recipes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace ash {
namespace {

namespace fs = std::filesystem;

const fs::path kSounds = fs::path(ASH_TEST_RESOURCES) / "Sounds";
// Loudness is a fraction of full scale, so 0.02 is a root mean square of about 655 in 16-bit
// steps. It catches files that are valid but as good as silent.
constexpr double kMinRms = 0.02;
constexpr double kMaxEffectSeconds = 1.5;

// Root mean square scaled so that full scale is 1: samples all at 16384 give 0.5. Summing in
// double keeps the squares of a long clip from overflowing, and an empty span gives 0 instead of
// dividing by zero.
double Rms(std::span<const int16_t> samples) {
    double sum = 0;
    for (int16_t s : samples) sum += double(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / double(samples.size())) / 32768.0;
}

// Ties a directory of sounds to the recipes that make them and to the limits its files must meet.
// The span only views the recipes, so their storage must outlive this table.
struct Folder {
    const char* name;
    std::span<const sfx::Recipe> recipes;
    int rate;
    double maxSeconds;
};

const Folder kFolders[] = {
    {"Effects", sfx::EffectRecipes(), sfx::kEffectRate, kMaxEffectSeconds},
    {"Musics", sfx::MusicRecipes(), sfx::kMusicRate, 12.0},
};

TEST(SoundResources, EveryFileIsAValidAudibleShortClip) {
    for (const Folder& folder : kFolders) {
        SCOPED_TRACE(folder.name);
        size_t files = 0;
        for (const auto& entry : fs::directory_iterator(kSounds / folder.name)) {
            if (entry.path().extension() != ".wav") continue;
            SCOPED_TRACE(entry.path().filename().string());
            ++files;
            const auto clip = AudioClip::Load(entry.path());
            ASSERT_NE(clip, nullptr);
            EXPECT_EQ(clip->Channels(), 1);
            EXPECT_EQ(clip->SampleRate(), folder.rate);
            EXPECT_GT(clip->Length(), 0.0);
            EXPECT_LE(clip->Length(), folder.maxSeconds);
            EXPECT_GT(Rms(clip->Samples()), kMinRms);
        }
        // An equal count catches a recipe whose file is absent as well as a leftover file that no
        // recipe makes.
        EXPECT_EQ(files, folder.recipes.size());
    }
}

// Fails when a recipe changed (or was added) without re-running sfxgen, or when synthesis stopped being
// deterministic. One step of difference is allowed for floating-point rounding across builds.
TEST(SoundResources, CommittedFilesMatchTheRecipes) {
    for (const Folder& folder : kFolders) {
        for (const sfx::Recipe& recipe : folder.recipes) {
            SCOPED_TRACE(std::string(recipe.name));
            const auto clip = AudioClip::Load(kSounds / folder.name / (std::string(recipe.name) + ".wav"));
            ASSERT_NE(clip, nullptr) << "run: sfxgen resources";
            const std::vector<int16_t> fresh = sfx::ToPcm16(recipe.make(folder.rate));
            // Must stop the test on a mismatch, because the loop below indexes the clip by the
            // length of the fresh samples.
            ASSERT_EQ(clip->Samples().size(), fresh.size());
            int worst = 0;
            for (size_t i = 0; i < fresh.size(); ++i) worst = std::max(worst, std::abs(clip->Samples()[i] - fresh[i]));
            EXPECT_LE(worst, 1);
        }
    }
}

TEST(SoundResources, MusicLoopsWithoutAClick) {
    for (const sfx::Recipe& recipe : sfx::MusicRecipes()) {
        SCOPED_TRACE(std::string(recipe.name));
        const sfx::Signal s = recipe.make(sfx::kMusicRate);
        ASSERT_GT(s.size(), 2u);
        float largestStep = 0.f;
        for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
        EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);
    }
}

}  // namespace
}  // namespace ash
