/*
 * Filters the authored skins into a list that is never empty and keeps the file's order. Each skin
 * passes the checks for id, price and part in turn, and the first failure reports it and drops it.
 */
#include "game/progression/SkinCatalogue.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <set>

namespace Kestrune {
namespace {

// True for an empty string as well, so the caller tests for emptiness separately.
bool IsKeyText(const std::string& id) {
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

}  // namespace

std::vector<SkinCatalogue::Skin> CheckSkins(const SkinCatalogue& catalogue, std::string_view file) {
    std::vector<SkinCatalogue::Skin> out;
    std::set<std::string> ids;
    for (size_t i = 0; i < catalogue.skins.size(); ++i) {
        // A copy, so that filling in a missing name leaves the catalogue untouched.
        SkinCatalogue::Skin skin = catalogue.skins[i];
        auto refuse = [&](std::string_view field, const std::string& why) {
            ASH_LOG_ERROR("progression", "{}: skins[{}].{}: {}; the skin is left out", file, i, field, why);
        };
        if (skin.id.empty()) {
            refuse("id", "empty");
            continue;
        }
        if (!IsKeyText(skin.id) || skin.id.size() > 32) {
            refuse("id", "'" + skin.id + "' is not up to 32 letters, digits and '_'");
            continue;
        }
        // The id is taken from this point on: a later skin with the same id is refused even if
        // this one then fails on its price or part.
        if (!ids.insert(skin.id).second) {
            refuse("id", "'" + skin.id + "' is used by an earlier skin");
            continue;
        }
        if (skin.price < 0) {
            refuse("price", std::to_string(skin.price) + " is below 0");
            continue;
        }
        if (std::find(SkinCatalogue::PARTS.begin(), SkinCatalogue::PARTS.end(), skin.part) ==
            SkinCatalogue::PARTS.end()) {
            refuse("part", "'" + skin.part + "' is none of None, Hat, Crown, Horns, Halo, Bow, Antenna");
            continue;
        }
        if (skin.name.empty()) skin.name = skin.id;
        out.push_back(std::move(skin));
    }
    if (out.empty()) {
        ASH_LOG_ERROR("progression", "{}: skins: no skin can be offered; the ghost wears its plain look", file);
        // The remaining fields keep the defaults of Skin, including no head part.
        out.push_back({"Classic", "Classic", 0});
    }
    // The first skin is everybody's, so it costs nothing whatever the file says.
    out.front().price = 0;
    return out;
}

}  // namespace Kestrune
