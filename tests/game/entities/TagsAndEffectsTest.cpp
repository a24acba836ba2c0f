/*
 * Pins down what is shown on and around ghosts: their handles, flags, name tags and possession
 * effects. The handle test decodes each entry of the built-in list, sorts it by script and
 * compares the totals with fixed counts. The tag tests put flags into the world's multi and check
 * both the lookup and what spawned ghosts end up showing. The effect tests look at the nodes that
 * an effect leaves under the world's trash node.
 */
#include "tests/game/entities/EntityWorld.h"

#include "engine/ui/Sprite.h"
#include "game/publisher/VXDataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace Kestrune::test {
namespace {

/// Code points of a UTF-8 text.
std::u32string Decode(std::string_view text) {
    // The text must be well-formed UTF-8, because the lead byte alone decides how many bytes are
    // read for a code point.
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = text[i];
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // Strips the length bits from the lead byte: the mask is 0x1F for two bytes, 0x0F for
        // three and 0x07 for four. For the bytes D0 96 it leaves 0x10, and shifting in the low six
        // bits of 0x96 gives 0x416.
        char32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += size_t(n);
    }
    return out;
}

std::string Script(const std::u32string& s) {
    auto any = [&](char32_t lo, char32_t hi) {
        return std::any_of(s.begin(), s.end(), [&](char32_t c) { return c >= lo && c <= hi; });
    };
    // One character in a range is enough, and the first range that matches wins. Kana is tried
    // before the ideographs because Japanese text mixes the two; the other way round, such a
    // handle would count as Chinese.
    if (any(0xAC00, 0xD7AF)) return "Hangul";
    if (any(0x3040, 0x30FF)) return "Japanese";
    if (any(0x4E00, 0x9FFF)) return "Chinese";
    if (any(0x0400, 0x04FF)) return "Cyrillic";
    if (any(0x0100, 0x017F)) return "Macron";
    // This also holds for an empty string, which the caller rules out beforehand.
    if (std::all_of(s.begin(), s.end(), [](char32_t c) { return c == '?'; })) return "Unknown";
    return "Latin";
}

TEST(Pseudos, TheHandleListHasItsComposition) {
    const auto& all = MultiplayerInfo::PSEUDOS;
    ASSERT_EQ(all.size(), 375u);
    std::map<std::string, int> scripts;
    int digits = 0, underscores = 0, lower = 0, spaces = 0, players = 0;
    size_t shortest = 99, longest = 0;
    std::map<std::string_view, int> seen;
    const std::regex player("Player[0-9]{3}");
    for (std::string_view p : all) {
        ASSERT_FALSE(p.empty());
        const std::u32string cps = Decode(p);
        ++scripts[Script(cps)];
        // Lengths are in code points, not bytes, so an ideograph that takes three bytes counts as
        // one.
        shortest = std::min(shortest, cps.size());
        longest = std::max(longest, cps.size());
        // Adds 0 or 1 per handle: the tallies count handles with the property, not characters.
        digits += std::any_of(p.begin(), p.end(), [](char c) { return c >= '0' && c <= '9'; });
        underscores += p.find('_') != std::string_view::npos;
        spaces += p.find(' ') != std::string_view::npos;
        // Reading p[0] relies on the emptiness check at the top of the loop.
        lower += p[0] >= 'a' && p[0] <= 'z';
        players += std::regex_match(std::string(p), player);
        ++seen[p];
        // Underscores are allowed only as part of the Xx_ and _xX frame, at both ends together.
        if (p.find('_') != std::string_view::npos) {
            EXPECT_TRUE(p.starts_with("Xx_") && p.ends_with("_xX")) << p;
        }
    }
    // The seven script counts add up to the 375 entries, so a handle that changes script upsets
    // two of them.
    EXPECT_EQ(scripts["Latin"], 356);
    EXPECT_EQ(scripts["Chinese"], 8);
    EXPECT_EQ(scripts["Japanese"], 1);
    EXPECT_EQ(scripts["Cyrillic"], 5);
    EXPECT_EQ(scripts["Hangul"], 3);
    EXPECT_EQ(scripts["Macron"], 1);
    EXPECT_EQ(scripts["Unknown"], 1);
    EXPECT_EQ(seen["?????"], 1);
    EXPECT_EQ(digits, 88);
    EXPECT_EQ(underscores, 2);
    EXPECT_EQ(lower, 25);
    EXPECT_EQ(spaces, 2);
    EXPECT_EQ(players, 19);
    // With one pair among the 19 Player entries, 18 of them are distinct, and the whole list has
    // 374 different handles.
    int repeated = 0;
    for (const auto& [handle, count] : seen)
        if (count > 1) {
            ++repeated;
            EXPECT_EQ(count, 2);
            EXPECT_TRUE(std::regex_match(std::string(handle), player)) << handle;
        }
    EXPECT_EQ(repeated, 1) << "one Player handle occurs twice";
    EXPECT_EQ(shortest, 2u);
    EXPECT_EQ(longest, 15u);
}

// The sprite carries the code as its name, which is how the tests tell one flag from another.
ash::Asset<ash::Sprite> Flag(const std::string& code) {
    auto sprite = ash::Sprite::Make(code, 4, 3);
    return ash::Asset<ash::Sprite>{code, sprite};
}

TEST(Tags, ThePlayersFlagFollowsTheLanguageWithTheThirdAsFallback) {
    EntityWorld world;
    // Order matters: EN is third and so serves as the fallback.
    for (const char* code : {"DE", "FR", "EN", "ES"}) world.multi->_sprites.push_back(Flag(code));
    struct Case {
        const char* language;
        // The lower-case "fr" falls back to EN although FR is present, so the match is
        // case-sensitive.
        const char* flag;
    } cases[] = {{"FR", "FR"}, {"ES", "ES"}, {"XX", "EN"}, {"fr", "EN"}};
    for (const Case& c : cases) EXPECT_EQ(world.multi->FlagFor(c.language)->name, c.flag) << c.language;
    // Leaves DE and FR.
    world.multi->_sprites.resize(2);
    EXPECT_EQ(world.multi->FlagFor("XX")->name, "FR") << "fewer than three flags: the last";
    world.multi->_sprites.clear();
    EXPECT_EQ(world.multi->FlagFor("FR"), nullptr);
}

TEST(Tags, RivalsDrawTheirHandleAndFlagAndThePlayerIsYou) {
    EntityWorld world;
    for (const char* code : {"DE", "FR", "EN"}) world.multi->_sprites.push_back(Flag(code));
    world.BuildLevel();
    EnemyGhost& rival = world.SpawnRival({5.f, 1.f, 5.f});
    world.Frames(2);
    const std::string& handle = rival.MultiInfo().pseudo;
    // The test does not fix which handle a rival gets, so it only asks that the handle comes from
    // the list.
    EXPECT_NE(std::find(MultiplayerInfo::PSEUDOS.begin(), MultiplayerInfo::PSEUDOS.end(), handle),
              MultiplayerInfo::PSEUDOS.end());
    ASSERT_NE(rival.MultiInfo().flag, nullptr);
    EXPECT_TRUE(rival.playerMulti->IsShown());
    PlayerGhost* ghost = world.player->playerGhost();
    EXPECT_EQ(ghost->MultiInfo().pseudo, "You");
    EXPECT_EQ(ghost->MultiInfo().flag->name, "EN") << "no language stored: English, the third flag anyway";
    EXPECT_EQ(ghost->playerMulti->_pseudoText->text, "You");
}

TEST(Tags, ShowPopsFromNothingAndHideShrinksAway) {
    EntityWorld world;
    ash::Node* owner = world.scene.CreateNode("Owner");
    owner->SetActive(false);
    PlayerMulti* tag = AddTag(*owner);
    // Set before the owner wakes up, so that the tag finds 0.02 as its full size; the pop has to
    // end at this scale and not at 1.
    owner->Child(0)->Child(0)->SetLocalScale(glm::vec3(0.02f));
    owner->SetActive(true);
    ash::Node* panel = tag->Panel();
    EXPECT_FALSE(panel->ActiveSelf());
    tag->Show({nullptr, "Kestrel"});
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_FLOAT_EQ(panel->LocalScale().x, 0.f);
    world.Seconds(0.3f);
    EXPECT_FLOAT_EQ(panel->LocalScale().x, 0.02f);
    tag->Show({nullptr, "Other"});
    EXPECT_FLOAT_EQ(panel->LocalScale().x, 0.f) << "showing again restarts the pop";
    EXPECT_EQ(tag->_pseudoText->text, "Other");
    world.Seconds(0.3f);
    tag->Hide();
    world.Seconds(0.3f);
    // Hiding ends with the panel switched off, not merely shrunk to nothing.
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST(Effects, PossessionSwirlsTakeTheGhostsColourAndKeepTheirAlpha) {
    EntityWorld world;
    world.BuildLevel();
    world.Frames(2);
    ash::Node* fxPos = world.scene.CreateNode("FxPos");
    const AGhost* player = world.player->playerGhost();
    EnemyGhost& rival = world.SpawnRival({5.f, 1.f, 5.f});
    struct Case {
        const AGhost* owner;
        glm::vec3 rgb;
    } cases[] = {{player, {0.f, 1.f, 1.f}}, {&rival, {1.f, 0.f, 0.f}}, {nullptr, {1.f, 0.f, 0.f}}};
    for (const Case& c : cases) {
        // Effects from earlier cases may still be under the trash node, so the new pair is found
        // by counting from here: the swirl first, then the ring.
        const size_t before = world.trash->ChildCount();
        world.vfx->PlayPocessVFX(*fxPos, c.owner);
        ASSERT_EQ(world.trash->ChildCount(), before + 2);
        ash::Node* swirl = world.trash->Child(before);
        ash::Node* ring = world.trash->Child(before + 1);
        const glm::vec4 tint = swirl->GetComponent<ash::ParticleSystem>()->startColor.min;
        EXPECT_EQ(glm::vec3(tint), c.rgb);
        EXPECT_FLOAT_EQ(tint.a, 0.5f) << "half-transparent stays half-transparent";
        // The ring stays white: the owner's colour goes to the swirl alone.
        EXPECT_EQ(ring->GetComponent<ash::ParticleSystem>()->startColor.min, glm::vec4(1.f, 1.f, 1.f, 0.5f));
        EXPECT_FLOAT_EQ(swirl->LocalScale().x, 5.f);
        EXPECT_FLOAT_EQ(ring->LocalScale().x, 2.f);
    }
}

TEST(Effects, AMissingNameIsReportedOnceAndPlaysNothing) {
    EntityWorld world;
    LogCapture log("game");
    EXPECT_EQ(world.vfx->GetNPlayVfx("NoSuchEffect", {}, {1.f, 0.f, 0.f, 0.f}, 1.f), nullptr);
    // The same call again: it must also return null, but without a second report.
    EXPECT_EQ(world.vfx->GetNPlayVfx("NoSuchEffect", {}, {1.f, 0.f, 0.f, 0.f}, 1.f), nullptr);
    EXPECT_EQ(log.Count("NoSuchEffect"), 1u);
    EXPECT_EQ(world.trash->ChildCount(), 0u);
}

}  // namespace
}  // namespace Kestrune::test
