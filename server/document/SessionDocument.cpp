/*
 * Turns posted text into a SessionRecord: the nesting is measured on the raw bytes, the text is
 * parsed, and a Reader walks the tree from App to Session and on to attribution, events, levels
 * and ads. The reading steps share one DocumentError; the step that meets a fault fills it and
 * returns false, and its callers pass that false straight up, so the first fault is the one
 * reported. Some members are checked for type and then dropped because the record has no field for
 * them. The stored text is written last, from the tree, once the walk has succeeded.
 */
#include "server/document/SessionDocument.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <limits>

namespace Kestrune::Server {
namespace {

// Ordered, so the stored document keeps the game's member order.
using Json = nlohmann::ordered_json;

// The parser stores 3, -3 and 3.0 as three different number types. They share one phrase here
// because a sender reading the message sees just a number in each case.
const char* KindName(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "a number";
        default: return "an unsupported value";
    }
}

// Walks one document, remembering the path of the value being read for the error message.
class Reader {
public:
    // Both arguments are kept as references, so they must outlive the reader.
    Reader(const DocumentLimits& limits, DocumentError& error) : _limits(limits), _error(error) {}

    // The result is always false, which lets a caller record the fault and leave in one statement:
    // return Fail(...).
    bool Fail(const std::string& path, std::string message) {
        _error.path = path;
        _error.message = std::move(message);
        return false;
    }

    // For a number where text belongs, this gives "expected a string or null, found a number".
    bool Expect(const std::string& path, const Json& v, const char* expected) {
        return Fail(path, std::string("expected ") + expected + ", found " + KindName(v));
    }

    // Absent members keep `out`; null is accepted for strings because the game writes unset ones so.
    bool String(const Json& parent, const char* key, const std::string& path, std::string& out) {
        auto found = parent.find(key);
        if (found == parent.end() || found->is_null()) return true;
        if (!found->is_string()) return Expect(Join(path, key), *found, "a string or null");
        const auto& text = found->get_ref<const std::string&>();
        // The limit counts bytes after escapes are decoded, not characters: an "é" in UTF-8 uses
        // two of them.
        if (text.size() > _limits.maxStringLength)
            return Fail(Join(path, key), "string longer than " + std::to_string(_limits.maxStringLength) + " bytes");
        out = text;
        return true;
    }

    // Accepts a whole number however it was written. The parser's three number types need separate
    // range checks, each made before the narrowing cast, and `out` is untouched on failure.
    bool Int32(const Json& v, const std::string& path, int32_t& out) {
        if (!v.is_number()) return Expect(path, v, "a 32-bit integer");
        if (v.is_number_unsigned()) {
            // Compared as 64-bit unsigned, so 2147483647 passes and 2147483648 is refused before
            // the cast could turn it negative.
            if (v.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max()))
                return Fail(path, "integer out of the 32-bit range");
            out = int32_t(v.get<uint64_t>());
            return true;
        }
        // This test is also true for unsigned values, so the unsigned branch has to come first.
        // Otherwise 18446744073709551615 would be read as int64_t -1 and pass the range check.
        if (v.is_number_integer()) {
            const int64_t i = v.get<int64_t>();
            if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
                return Fail(path, "integer out of the 32-bit range");
            out = int32_t(i);
            return true;
        }
        // Numbers written with a point or an exponent arrive here: 3.0 and 1e3 are taken as 3 and
        // 1000, while 2.5 is refused. Infinity equals its own trunc, hence the separate finite
        // test.
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::trunc(d) != d) return Fail(path, "expected a 32-bit integer, found a fraction");
        // Converting a double outside the target range is undefined behaviour, so the range is
        // tested first. A double holds both limits exactly, so the comparison is not blurred by
        // rounding.
        if (d < double(std::numeric_limits<int32_t>::min()) || d > double(std::numeric_limits<int32_t>::max()))
            return Fail(path, "integer out of the 32-bit range");
        out = int32_t(d);
        return true;
    }

    // An absent member keeps `out`, but unlike String a null is refused, because the value
    // overload accepts numbers alone.
    bool Int32(const Json& parent, const char* key, const std::string& path, int32_t& out) {
        auto found = parent.find(key);
        if (found == parent.end()) return true;
        return Int32(*found, Join(path, key), out);
    }

    // The game's floats: any finite number a 32-bit float holds.
    bool Float(const Json& parent, const char* key, const std::string& path, double& out) {
        auto found = parent.find(key);
        if (found == parent.end()) return true;
        if (!found->is_number()) return Expect(Join(path, key), *found, "a number");
        const double d = found->get<double>();
        // Only the magnitude is limited, not the precision: 1e39 is refused because a float ends
        // near 3.4e38, and an accepted value keeps its full double precision.
        if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
            return Fail(Join(path, key), "number out of range");
        out = d;
        return true;
    }

    // Pass a null `out` to check the type of a member whose value is not kept. A JSON null is
    // refused.
    bool Bool(const Json& parent, const char* key, const std::string& path, bool* out) {
        auto found = parent.find(key);
        if (found == parent.end()) return true;
        if (!found->is_boolean()) return Expect(Join(path, key), *found, "a boolean");
        if (out) *out = found->get<bool>();
        return true;
    }

    // Optional sub-record: absent or null is fine, anything else must be an object.
    const Json* Object(const Json& parent, const char* key, const std::string& path, bool& ok) {
        // A null result has two meanings, told apart by `ok`: true means there is nothing to read,
        // false means a fault is already recorded. Callers therefore return `ok` when they get no
        // pointer. The pointer leads into the parsed tree and lives no longer than it does.
        ok = true;
        auto found = parent.find(key);
        if (found == parent.end() || found->is_null()) return nullptr;
        if (!found->is_object()) ok = Expect(Join(path, key), *found, "an object or null");
        return ok ? &*found : nullptr;
    }

    const Json* List(const Json& parent, const char* key, const std::string& path, bool& ok) {
        ok = true;
        auto found = parent.find(key);
        if (found == parent.end() || found->is_null()) return nullptr;
        if (!found->is_array()) {
            ok = Expect(Join(path, key), *found, "an array or null");
            return nullptr;
        }
        // Tested before an entry is read, so an oversized list costs no walk. With the default
        // limit 4096 entries pass and 4097 do not.
        if (found->size() > _limits.maxListLength) {
            ok = Fail(Join(path, key), "more than " + std::to_string(_limits.maxListLength) + " entries");
            return nullptr;
        }
        return &*found;
    }

    // Top-level members have an empty parent path and get no leading dot: "" with "game_key" gives
    // "game_key", while "session.games[1]" with "level" gives "session.games[1].level".
    static std::string Join(const std::string& path, const char* key) {
        return path.empty() ? std::string(key) : path + "." + key;
    }
    static std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

    // Appends one LevelRecord per entry of "games", in document order. Entries before a faulty one
    // stay in `out`, which is why callers must not use it after a false.
    bool Levels(const Json& session, SessionRecord& out) {
        bool ok = true;
        const Json* games = List(session, "games", "session", ok);
        if (!games) return ok;
        for (size_t i = 0; i < games->size(); ++i) {
            const Json& g = (*games)[i];
            const std::string path = Index("session.games", i);
            if (!g.is_object()) return Expect(path, g, "an object");
            LevelRecord level;
            // Set before reading because String leaves its target alone for an absent or null
            // member: such a level counts as still open. An empty string is a present value and
            // fails the check below.
            level.status = "START";
            if (!Int32(g, "level", path, level.level) || !Float(g, "score", path, level.score) ||
                !String(g, "status", path, level.status) || !Int32(g, "playtime", path, level.playtimeMs))
                return false;
            // The comparison is case-sensitive, so "win" is refused. The message quotes at most 64
            // bytes of the text sent.
            if (level.status != "START" && level.status != "WIN" && level.status != "LOSE")
                return Fail(Join(path, "status"), "expected \"START\", \"WIN\" or \"LOSE\", found \"" +
                                                       level.status.substr(0, 64) + "\"");
            if (level.playtimeMs < 0) return Fail(Join(path, "playtime"), "negative playtime");
            out.levels.push_back(std::move(level));
        }
        return true;
    }

    // Runs once for each of the three ad lists and appends to the same `out.ads`, so the format
    // tag is what tells the entries apart afterwards.
    bool Ads(const Json& session, const char* key, AdFormat format, SessionRecord& out) {
        bool ok = true;
        const Json* ads = List(session, key, "session", ok);
        if (!ads) return ok;
        const std::string listPath = Join("session", key);
        for (size_t i = 0; i < ads->size(); ++i) {
            const Json& a = (*ads)[i];
            const std::string path = Index(listPath, i);
            if (!a.is_object()) return Expect(path, a, "an object");
            AdRecord ad;
            ad.format = format;
            std::string ignored;
            // The calls stop at the first failure, so with several bad members the one reported
            // follows this order, not the order in the document. The values read into `ignored`
            // are only checked for type and length.
            if (!Float(a, "revenue", path, ad.revenue) || !String(a, "country_code", path, ad.countryCode) ||
                !String(a, "network_name", path, ad.networkName) || !String(a, "ad_unit_id", path, ad.adUnitId) ||
                !String(a, "network_placement", path, ignored) || !String(a, "placement", path, ad.placement) ||
                !String(a, "creative_id", path, ignored))
                return false;
            if (ad.revenue < 0) return Fail(Join(path, "revenue"), "negative revenue");
            out.ads.push_back(std::move(ad));
        }
        return true;
    }

    // Copies nothing into the record: the block is checked so that a wrong type is refused, and
    // its values remain in the stored document. The strings may be null, the booleans may not.
    bool Attribution(const Json& session) {
        bool ok = true;
        const Json* t = Object(session, "attribution", "session", ok);
        if (!t) return ok;
        const std::string path = "session.attribution";
        std::string ignored;
        for (const char* key : {"advertising_id", "ad_network", "campaign_id", "campaign_name", "site_id", "referrer",
                                "deferred_deeplink_url"})
            if (!String(*t, key, path, ignored)) return false;
        for (const char* key : {"is_init", "clicked_link", "is_first_session"})
            if (!Bool(*t, key, path, nullptr)) return false;
        return true;
    }

    bool Events(const Json& session) {
        bool ok = true;
        const Json* events = Object(session, "events", "session", ok);
        if (!events) return ok;
        // The counters are members of an object, which List would refuse, so the list limit is
        // applied by hand.
        if (events->size() > _limits.maxListLength)
            return Fail("session.events", "more than " + std::to_string(_limits.maxListLength) + " counters");
        for (const auto& [name, count] : events->items()) {
            // The name is left out of the message, since its length is the very fault being
            // reported.
            if (name.size() > _limits.maxStringLength) return Fail("session.events", "counter name too long");
            int32_t value = 0;
            // The count is only checked to be a 32-bit integer. The path quotes up to 64 bytes of
            // the name, as in session.events["jump"].
            if (!Int32(count, "session.events[\"" + name.substr(0, 64) + "\"]", value)) return false;
        }
        return true;
    }

    bool Session(const Json& session, SessionRecord& out) {
        const std::string path = "session";
        if (!String(session, "key", path, out.sessionKey)) return false;
        // An absent key, a null and "" all leave the string empty, so this one test covers the
        // three. It comes before the format check to give them the clearer message.
        if (out.sessionKey.empty()) return Fail("session.key", "missing: every session needs its key");
        if (!IsSessionKey(out.sessionKey)) return Fail("session.key", "expected a 36-character UUID");
        std::string ignored;
        int32_t ignoredInt = 0;
        if (!Bool(session, "is_first", path, &out.isFirst) || !Bool(session, "is_consent_flow_shown", path, nullptr) ||
            !Int32(session, "consent_flow_status", path, ignoredInt) || !Int32(session, "nb_start", path, out.nbStart) ||
            !Int32(session, "nb_win", path, out.nbWin) || !Int32(session, "nb_lose", path, out.nbLose) ||
            !Int32(session, "playtime", path, out.playtimeMs) || !Int32(session, "time_load", path, ignoredInt) ||
            !Int32(session, "time_no_ads", path, out.timeNoAds) || !Int32(session, "time_ads", path, out.timeAds) ||
            !Int32(session, "fps", path, out.fps) || !Int32(session, "fps_no_ads", path, out.fpsNoAds) ||
            !Int32(session, "fps_ads", path, out.fpsAds))
            return false;
        for (const char* key : {"app_tracking_status", "push_notif_status", "bundleID", "mmp", "mediation", "installerName"})
            if (!String(session, key, path, ignored)) return false;
        // Int32 accepts negative numbers, so durations need this extra test once they have been
        // read.
        if (out.playtimeMs < 0) return Fail("session.playtime", "negative playtime");
        if (out.timeAds < 0 || out.timeNoAds < 0) return Fail("session.time_ads", "negative time");
        // The order of the calls fixes the order of `out.ads`: interstitial, then rewarded, then
        // banner, each in document order. A failure ends the chain.
        return Attribution(session) && Events(session) && Levels(session, out) &&
               Ads(session, "ads_interstitial", AdFormat::Interstitial, out) &&
               Ads(session, "ads_rewarded", AdFormat::Rewarded, out) && Ads(session, "ads_banner", AdFormat::Banner, out);
    }

    bool App(const Json& root, SessionRecord& out) {
        // Any JSON value can be the root, even 3 or []. Looking up a member in those finds
        // nothing, so without this test the sender would be told that the game key is missing.
        if (!root.is_object()) return Expect("", root, "a JSON object");
        std::string ignored;
        int32_t ignoredInt = 0;
        if (!String(root, "game_key", "", out.gameKey)) return false;
        // Only the presence of the key is settled here; whether the game is known is for the
        // caller to ask the store.
        if (out.gameKey.empty()) return Fail("game_key", "missing: the document must name its game");
        if (!String(root, "device_key", "", out.deviceKey) || !String(root, "game_version", "", out.gameVersion) ||
            !String(root, "game_ab_testing", "", out.abSample))
            return false;
        for (const char* key : {"device_advertising_id", "device_model", "device_os_version", "device_processor_type",
                                "sdk_version"})
            if (!String(root, key, "", ignored)) return false;
        for (const char* key : {"device_platform", "device_memory_size", "device_processor_count",
                                "device_processor_frequency"})
            if (!Int32(root, key, "", ignoredInt)) return false;
        // Looked up directly rather than through Object, because here an absent or null session is
        // a fault and not an optional part.
        auto session = root.find("session");
        if (session == root.end() || session->is_null())
            return Fail("session", "missing: the document carries no session");
        if (!session->is_object()) return Expect("session", *session, "an object");
        return Session(*session, out);
    }

private:
    const DocumentLimits& _limits;
    DocumentError& _error;
};

}  // namespace

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::Banner: return "banner";
    }
    // Reached only by a value outside the enumerators, so that callers still get a valid string.
    return "interstitial";
}

// Counts brackets without matching their kinds, since the parser rejects bad pairs later:
// {"a":[1,{"b":2}]} gives 3.
size_t NestingDepth(std::string_view text, size_t limit) {
    size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // A backslash shields exactly the next character. In "a\"[" the inner quote therefore
            // does not end the string, and the bracket after it is not counted.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            // The limit is tested only when a new maximum is reached. With a limit of 2, "[[["
            // returns 3 at the third bracket and the rest is not scanned.
            if (++depth > deepest && (deepest = depth) > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) --depth;
    }
    return deepest;
}

bool IsSessionKey(std::string_view key) {
    if (key.size() != 36) return false;
    for (size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        // Hyphens at these places split the key into groups of 8, 4, 4, 4 and 12 digits, 36
        // characters in all.
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        // Hex digits of either case pass. The cast matters because isxdigit is undefined for
        // negative values, which bytes above 0x7f can be as plain char.
        if (hyphen ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

bool ReadSessionDocument(std::string_view body, const DocumentLimits& limits, SessionRecord& out,
                         DocumentError& error) {
    // Must come before the parse, so that deeply nested text never becomes a tree; dump() below
    // recurses once per level. With the default limit 16 levels pass and 17 do not.
    if (NestingDepth(body, limits.maxDepth) > limits.maxDepth) {
        error = {"", "nesting deeper than " + std::to_string(limits.maxDepth) + " levels"};
        return false;
    }
    Json root = Json::parse(body.begin(), body.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        // Say where: the parser's own message needs exceptions, so a second pass is worth it only here.
        try {
            Json again = Json::parse(body.begin(), body.end());
            (void)again;
            // Keeps `error` filled even if the second parse did not throw.
            error = {"", "not valid JSON"};
        } catch (const Json::exception& e) {
            std::string message = e.what();
            // Drops the library's leading tag, such as "[json.exception.parse_error.101] ", and
            // keeps the part that gives line and column.
            if (auto tag = message.find("] "); tag != std::string::npos) message.erase(0, tag + 2);
            error = {"", "not valid JSON: " + message};
        }
        return false;
    }
    // The lists are appended to and absent members are skipped, so a reused record would otherwise
    // keep levels, ads and values of an earlier document.
    out = SessionRecord{};
    Reader reader(limits, error);
    if (!reader.App(root, out)) return false;
    // Written from the tree, so members the reader never looked at are included and whitespace
    // between tokens is gone. A refused document does not get this far.
    out.document = root.dump(-1, ' ', false, Json::error_handler_t::replace);
    return true;
}

}  // namespace Kestrune::Server
