#include "server/document/GameSettings.h"

#include "server/document/SessionDocument.h"

#include <nlohmann/json.hpp>

namespace Kestrune::Server {
namespace {

using Json = nlohmann::ordered_json;

Json AdUnits() { return Json{{"interstitial", ""}, {"rewarded", ""}, {"banner", ""}}; }
Json BiddingIds() { return Json{{"app_id", ""}, {"interstitial", ""}, {"rewarded", ""}, {"banner", ""}}; }

// The full record with its defaults; its shape is also the schema edits are checked against.
Json Template(const std::string& gameKey) {
    Json infos;
    infos["key"] = gameKey;
    infos["isKestrune"] = true;
    for (const char* key : {"name", "android_key", "ios_bundle_id", "ios_key", "social_app_id",
                            "social_client_token", "ad_network_android_app_id", "ad_network_ios_app_id", "platform_services_ios",
                            "platform_services_android"})
        infos[key] = "";
    infos["mediation"] = Json{{"adunits", Json{{"ios", AdUnits()}, {"android", AdUnits()}}}};
    infos["mmps"] = Json{{"secondary", Json{{"active", false}, {"app_token", ""}}}, {"attribution", Json{{"active", false}}}};
    infos["aps_ios"] = BiddingIds();
    infos["aps_android"] = BiddingIds();
    return infos;
}

// Secrets stay on the server: the game takes them from its build environment.
constexpr const char* kSecretKeys[] = {"social_client_token"};

// Copies `edit` over `shape`, refusing keys the shape does not have and values of another kind.
bool Merge(Json& shape, const Json& edit, const std::string& path, std::string& error) {
    if (!edit.is_object()) {
        error = (path.empty() ? std::string("settings") : path) + ": expected an object";
        return false;
    }
    for (const auto& [key, value] : edit.items()) {
        const std::string where = path.empty() ? key : path + "." + key;
        auto slot = shape.find(key);
        if (slot == shape.end()) {
            error = where.substr(0, 128) + ": unknown setting";
            return false;
        }
        if (slot->is_object()) {
            if (!Merge(*slot, value, where, error)) return false;
        } else if (slot->is_boolean()) {
            if (!value.is_boolean()) {
                error = where + ": expected true or false";
                return false;
            }
            *slot = value;
        } else {
            if (!value.is_string()) {
                error = where + ": expected a string";
                return false;
            }
            // The platform configuration files are whole documents; other values are ids and names.
            const size_t limit = key.rfind("platform_services_", 0) == 0 ? 256 * 1024 : 1024;
            if (value.get_ref<const std::string&>().size() > limit) {
                error = where + ": longer than " + std::to_string(limit) + " bytes";
                return false;
            }
            *slot = value;
        }
    }
    return true;
}

}  // namespace

std::string DefaultGameSettings(const std::string& gameKey) { return Template(gameKey).dump(); }

bool NormaliseGameSettings(std::string_view text, const std::string& gameKey, std::string& normalised,
                           std::string& error) {
    if (NestingDepth(text, 8) > 8) {
        error = "settings nested too deeply";
        return false;
    }
    Json edit = Json::parse(text.begin(), text.end(), nullptr, false);
    if (edit.is_discarded()) {
        error = "settings are not valid JSON";
        return false;
    }
    // The dashboard may send either the bare record or the answer form {"data": {...}}.
    if (edit.is_object() && edit.size() == 1 && edit.contains("data")) edit = edit["data"];
    Json record = Template(gameKey);
    if (!Merge(record, edit, "", error)) return false;
    record["key"] = gameKey;
    normalised = record.dump();
    return true;
}

std::string GameSettingsAnswer(const std::string& settings) {
    Json record = Json::parse(settings, nullptr, false);
    if (!record.is_object()) record = Json::object();
    for (const char* key : kSecretKeys)
        if (record.contains(key)) record[key] = "";
    return Json{{"data", record}}.dump();
}

}  // namespace Kestrune::Server
