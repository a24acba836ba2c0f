/*
 * Updates a game's JSON asset from the settings record that a server returns for its key.
 * ImportConfig splits the asset into comment header and JSON, requests the record, copies chosen
 * fields over, writes the asset back and then writes the platform files. The asset, the address
 * and the answer are checked before the first write, so a failed request leaves the files as they
 * were. A platform file that cannot be written is reported after the asset has already been
 * replaced.
 */
#include "tools/configimport/ConfigImport.h"

#include "engine/net/PercentEncoding.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Kestrune::Tools {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

constexpr const char* kEmptyKeyMessage = "Please enter Game Vx Id.";
constexpr const char* kFailedMessage = "Impossible to import config. Check your Game Vx Id or your connection.";

// Pairs one of the fixed messages above with a detail that names the actual cause.
ImportResult Fail(const char* message, std::string detail) { return {false, message, std::move(detail)}; }

// The asset's leading comment lines (kept verbatim) and its JSON body.
bool SplitAsset(const std::string& text, std::string& header, std::string& body) {
    // Blank lines and lines starting with // after any indent belong to the header; the first
    // other line starts the body. A comment line, an empty line and then "{" give a header of two
    // lines and a body from the brace on. Comments further down stay in the body, where the JSON
    // parser refuses them.
    size_t at = 0;
    while (at < text.size()) {
        size_t lineEnd = text.find('\n', at);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        const std::string_view line(text.data() + at, lineEnd - at);
        const size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string_view::npos && line.substr(first, 2) != "//") break;
        at = lineEnd + 1;
    }
    // If the last line has no line break, at ends one past the text, hence the min here and the
    // comparison below.
    header = text.substr(0, std::min(at, text.size()));
    body = at < text.size() ? text.substr(at) : "";
    return true;
}

// Follows the keys down through nested objects. A missing key, a step that is not an object and a
// value that is not a string all give "", so callers need no checks of their own.
std::string Text(const Json& node, std::initializer_list<const char*> path) {
    const Json* at = &node;
    for (const char* key : path) {
        if (!at->is_object() || !at->contains(key)) return "";
        at = &(*at)[key];
    }
    return at->is_string() ? at->get<std::string>() : "";
}

// Walks like Text, but returns the fallback, so that an absent flag can be told from one set to
// false.
bool Flag(const Json& node, std::initializer_list<const char*> path, bool fallback) {
    const Json* at = &node;
    for (const char* key : path) {
        if (!at->is_object() || !at->contains(key)) return fallback;
        at = &(*at)[key];
    }
    return at->is_boolean() ? at->get<bool>() : fallback;
}

// Written next to the target and renamed over it, so a crash mid-write never leaves half a file.
bool WriteAtomically(const fs::path& path, const std::string& content, std::string& error) {
    // The temporary file lies in the same folder because a rename replaces a file in one step only
    // within one file system.
    const fs::path temporary = path.string() + ".import-tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << content;
        // Output is buffered, so an error such as a full disk may show only at the flush. The
        // enclosing block closes the file before the rename.
        if (!out.flush()) {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        error = "cannot replace " + path.string() + ": " + ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace

ImportResult ImportConfig(const ImportOptions& options) {
    // Binary mode keeps the line endings as they are, so the header can be written back unchanged.
    std::ifstream file(options.assetPath, std::ios::binary);
    if (!file) return Fail(kFailedMessage, "cannot read the asset " + options.assetPath);
    std::stringstream text;
    text << file.rdbuf();
    std::string header, body;
    SplitAsset(text.str(), header, body);
    // With exceptions off, broken JSON gives a discarded value, which is not an object either, so
    // one check covers both cases.
    Json asset = Json::parse(body, nullptr, false);
    if (!asset.is_object()) return Fail(kFailedMessage, "the asset " + options.assetPath + " is not a JSON object");

    const std::string gameKey = asset.value("gameVxId", std::string());
    if (gameKey.empty()) return Fail(kEmptyKeyMessage, "the asset has no gameVxId");

    // The production address, whatever the asset's development switch says.
    std::string base = options.baseUrl.empty() ? asset.value("serverUrlProd", std::string()) : options.baseUrl;
    if (base.empty()) return Fail(kFailedMessage, "no server address: pass one or set serverUrlProd");
    // The path is joined on directly, so the base address has to end in a slash. Key and bundle id
    // are encoded so that a slash in either cannot add a path segment.
    const std::string url = base + "6/games/setting/" + ash::PercentEncode(gameKey) + "/" +
                            ash::PercentEncode(options.bundleId);
    const size_t schemeEnd = url.find("://");
    // The search starts behind "://" so that its slashes are not taken for the path: with "http"
    // the mark is at 4 and the search begins at 7. The client gets the part before the path, and
    // the request gets the rest.
    const size_t pathStart = schemeEnd == std::string::npos ? std::string::npos : url.find('/', schemeEnd + 3);
    if (pathStart == std::string::npos) return Fail(kFailedMessage, "not an address: " + base);
    httplib::Client client(url.substr(0, pathStart));
    client.set_connection_timeout(options.timeoutSeconds, 0);
    client.set_read_timeout(options.timeoutSeconds, 0);
    httplib::Headers headers{{"Accept", "application/json"}};
    if (!options.operatorToken.empty()) headers.emplace("Authorization", "Bearer " + options.operatorToken);
    auto answer = client.Get(url.substr(pathStart), headers);
    // An empty result means that no answer arrived at all; an answer with another status than 200
    // is handled next.
    if (!answer) return Fail(kFailedMessage, "request to " + url + " failed: " + httplib::to_string(answer.error()));
    if (answer->status != 200)
        return Fail(kFailedMessage, "the server answered " + std::to_string(answer->status) + " to " + url);

    const Json data = Json::parse(answer->body, nullptr, false);
    const Json infos = data.is_object() && data.contains("data") ? data["data"] : Json();
    if (!infos.is_object()) return Fail(kFailedMessage, "the answer holds no settings record");
    // The name is the one field the answer must have. This check stands before the assignments
    // because a record without usable fields would otherwise blank the asset.
    if (Text(infos, {"name"}).empty()) return Fail(kFailedMessage, "the answer's settings have no name");

    // The ordered JSON type keeps existing members in place and adds new ones at the end; members
    // not assigned here stay untouched. A text field missing from the answer becomes "", so an old
    // value does not survive the import.
    asset["Name"] = Text(infos, {"name"});
    asset["SocialAppId"] = Text(infos, {"social_app_id"});
    // The client token is a secret: builds take it from their environment, never from the asset.
    asset["iosStoreId"] = Text(infos, {"ios_key"});
    // Unlike the text fields, this one keeps the asset's present value when the answer has no
    // boolean, and becomes true if the asset has none.
    asset["MmpAttribution"] = Flag(infos, {"mmps", "attribution", "active"}, asset.value("MmpAttribution", true));
    asset["AdNetworkAndroidAppId"] = Text(infos, {"ad_network_android_app_id"});
    asset["AdNetworkIosAppId"] = Text(infos, {"ad_network_ios_app_id"});
    asset["IosInterstitial"] = Text(infos, {"mediation", "adunits", "ios", "interstitial"});
    asset["IosRewarded"] = Text(infos, {"mediation", "adunits", "ios", "rewarded"});
    asset["IosBanner"] = Text(infos, {"mediation", "adunits", "ios", "banner"});
    asset["AndroidInterstitial"] = Text(infos, {"mediation", "adunits", "android", "interstitial"});
    asset["AndroidRewarded"] = Text(infos, {"mediation", "adunits", "android", "rewarded"});
    asset["AndroidBanner"] = Text(infos, {"mediation", "adunits", "android", "banner"});
    asset["HeaderBiddingIosAppID"] = Text(infos, {"aps_ios", "app_id"});
    asset["HeaderBiddingIosInterstitial"] = Text(infos, {"aps_ios", "interstitial"});
    asset["HeaderBiddingIosRewarded"] = Text(infos, {"aps_ios", "rewarded"});
    asset["HeaderBiddingIosBanner"] = Text(infos, {"aps_ios", "banner"});
    asset["HeaderBiddingAndroidAppID"] = Text(infos, {"aps_android", "app_id"});
    asset["HeaderBiddingAndroidInterstitial"] = Text(infos, {"aps_android", "interstitial"});
    asset["HeaderBiddingAndroidRewarded"] = Text(infos, {"aps_android", "rewarded"});
    asset["HeaderBiddingAndroidBanner"] = Text(infos, {"aps_android", "banner"});
    // An asset that still holds a token from before loses it with this import.
    if (asset.contains("SocialClientToken")) asset.erase("SocialClientToken");

    std::string error;
    if (!WriteAtomically(options.assetPath, header + asset.dump(1, ' ') + "\n", error))
        return Fail(kFailedMessage, error);

    // Each platform file is deleted and written anew, and only when the answer carries one.
    const fs::path folder = options.platformFilesDir.empty() ? fs::path(options.assetPath).parent_path() / "GameUtils"
                                                             : fs::path(options.platformFilesDir);
    for (auto [key, name] : {std::pair{"platform_services_android", kAndroidPlatformFile},
                             std::pair{"platform_services_ios", kIosPlatformFile}}) {
        const std::string content = Text(infos, {key});
        // Without content in the answer, a platform file already in the folder stays as it is.
        if (content.empty()) continue;
        std::error_code ec;
        // The error code is not looked at here: if the folder could not be made, the write below
        // fails and reports it.
        fs::create_directories(folder, ec);
        fs::remove(folder / name, ec);
        if (!WriteAtomically(folder / name, content, error)) return Fail(kFailedMessage, error);
    }
    return {true, "", "imported the settings of " + gameKey};
}

}  // namespace Kestrune::Tools
