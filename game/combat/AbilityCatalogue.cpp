/*
 * Turns a JSON ability file into a checked, concrete ability behind the AnAbilitySO base. The
 * registered loader parses the file once just to read its "kind", looks that up in KINDS, and lets
 * the matching entry load the same asset as its concrete type. The result is then validated, and a
 * failure at any stage yields nullptr. KINDS is the single source for dispatch, for AbilityKinds()
 * and for the list shown in the unknown-kind error.
 */
#include "game/combat/AbilityCatalogue.h"

#include "engine/core/Log.h"
#include "engine/json/JsonDocument.h"
#include "engine/resources/Resources.h"
#include "game/combat/BeamAbilitySO.h"
#include "game/combat/DashAbility.h"
#include "game/combat/FlyAbilitySO.h"
#include "game/combat/GhostifyAbilitySO.h"
#include "game/combat/HealAbilitySO.h"
#include "game/combat/MeleeAttackSO.h"
#include "game/combat/ProjectileAbilitySO.h"
#include "game/combat/ShieldAbilitySO.h"
#include "game/combat/SpeedBuffAbilitySO.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace Kestrune {
namespace {

namespace fs = std::filesystem;

constexpr const char* LOG = "resources";

using Loader = std::shared_ptr<const AnAbilitySO> (*)(ash::Resources&, const std::string&);

// The implicit conversion to the base pointer gives every instantiation the same signature, so
// loaders for different types fit in one table of plain function pointers.
template <class T>
std::shared_ptr<const AnAbilitySO> LoadAs(ash::Resources& resources, const std::string& path) {
    return resources.Load<T>(path);
}

struct KindEntry {
    std::string_view kind;
    Loader load;
};

// A new ability type becomes loadable by adding a row here. Names are matched exactly, including
// case, and must stay distinct because the lookup does not stop at the first match.
constexpr KindEntry KINDS[] = {
    {"MeleeAttack", &LoadAs<MeleeAttackSO>},   {"Dash", &LoadAs<DashAbility>},
    {"Heal", &LoadAs<HealAbilitySO>},          {"Projectile", &LoadAs<ProjectileAbilitySO>},
    {"Beam", &LoadAs<BeamAbilitySO>},          {"Shield", &LoadAs<ShieldAbilitySO>},
    {"Fly", &LoadAs<FlyAbilitySO>},            {"Ghostify", &LoadAs<GhostifyAbilitySO>},
    {"SpeedBuff", &LoadAs<SpeedBuffAbilitySO>},
};

/// The kind named by the file, or empty after reporting why there is none.
std::string ReadKind(const fs::path& file, const std::string& display) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    ash::json::JsonDocument document;
    // Comments are accepted here, so an annotated ability file still gets as far as its kind
    // lookup.
    if (!document.Parse(text.str(), {.allowComments = true})) {
        ASH_LOG_ERROR(LOG, "{}: {}", display, document.Error());
        return {};
    }
    const ash::json::JsonValue root = document.Root();
    if (root.GetKind() != ash::json::JsonValue::Kind::Object) {
        ASH_LOG_ERROR(LOG, "{}: expected an object of ability fields", display);
        return {};
    }
    std::string kind;
    const ash::json::JsonValue value = root.Find("kind");
    // A missing field, a value that does not read as a string and an empty string all end in the
    // same report, which lets the caller treat an empty result as "already logged".
    if (!value || value.GetString(kind) != ash::json::ReadStatus::Ok || kind.empty()) {
        ASH_LOG_ERROR(LOG, "{}: kind: missing; the ability is left out", display);
        return {};
    }
    return kind;
}

std::string KnownKinds() {
    std::string all;
    // The separator goes before each name but the first, giving "MeleeAttack, Dash, Heal" and so
    // on.
    for (const KindEntry& entry : KINDS) all += (all.empty() ? "" : ", ") + std::string(entry.kind);
    return all;
}

}  // namespace

const std::vector<std::string_view>& AbilityKinds() {
    // Built once on the first call; the views stay valid because they point at the string literals
    // in KINDS.
    static const std::vector<std::string_view> kinds = [] {
        std::vector<std::string_view> out;
        for (const KindEntry& entry : KINDS) out.push_back(entry.kind);
        return out;
    }();
    return kinds;
}

void RegisterAbilityAssets(ash::Resources& resources) {
    // The lambda captures `resources` by reference and is kept by that same object, so it uses the
    // instance it was registered on.
    resources.RegisterLoader<AnAbilitySO>(
        {".json"}, [&resources](const fs::path& file) -> std::shared_ptr<const AnAbilitySO> {
            const fs::path relative = file.lexically_relative(resources.Root());
            const std::string display = relative.generic_string();
            // For a file at Abilities/Dash.json below the root, `display` is "Abilities/Dash.json"
            // for messages, while `path` is "Abilities/Dash", the extensionless name passed to
            // Load.
            const std::string path = fs::path(relative).replace_extension().generic_string();
            const std::string kind = ReadKind(file, display);
            if (kind.empty()) return nullptr;
            const KindEntry* entry = nullptr;
            for (const KindEntry& candidate : KINDS)
                if (candidate.kind == kind) entry = &candidate;
            if (!entry) {
                ASH_LOG_ERROR(LOG, "{}: kind: unknown ability kind '{}' (known: {}); the ability is left out", display,
                              kind, KnownKinds());
                return nullptr;
            }
            // Loads by the concrete type, not AnAbilitySO, which would ask for this same loader
            // again.
            std::shared_ptr<const AnAbilitySO> ability = entry->load(resources, path);
            if (!ability) return nullptr;
            bool sound = true;
            // The callback only clears the flag, so one pass can log several faulty fields before
            // the ability is rejected.
            ability->Validate([&](std::string_view field, std::string_view message) {
                ASH_LOG_ERROR(LOG, "{}: {}: {}; the ability is left out", display, field, message);
                sound = false;
            });
            return sound ? ability : nullptr;
        });
}

}  // namespace Kestrune
