#pragma once
// Reading the session document the game posts at the end of every session. The document is the game's
// analytics record: device and game facts at the top, the session under "session", its levels under
// "session.games" and its ad revenue reports under "session.ads_interstitial", "ads_rewarded" and
// "ads_banner" (docs/server.md lists every key and its type). Members the server does not know are kept
// in the stored document and otherwise ignored, so a newer game can post to an older server.
#include "server/document/SessionRecord.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Kestrune::Server {

struct DocumentLimits {
    /// Arrays and objects nested deeper than this are refused before parsing (the document needs 4).
    size_t maxDepth = 16;
    /// Entries of one list ("games", each ad list) and members of "events".
    size_t maxListLength = 4096;
    size_t maxStringLength = 4096;
};

struct DocumentError {
    /// Where the fault is ("session.games[1].level"); empty for the text as a whole.
    std::string path;
    std::string message;
    std::string Text() const { return path.empty() ? message : path + ": " + message; }
};

/// Fills `out` from the posted text, or returns false with the first fault in `error` (and `out` is
/// then unspecified). Absent members take their zero values; present ones must have the game's types.
bool ReadSessionDocument(std::string_view body, const DocumentLimits& limits, SessionRecord& out,
                         DocumentError& error);

/// The deepest nesting of arrays and objects in `text`, counted outside strings; stops counting (and
/// returns a value above `limit`) as soon as `limit` is passed.
size_t NestingDepth(std::string_view text, size_t limit);

/// Whether `key` has the 36-character hyphenated form of the game's session keys.
bool IsSessionKey(std::string_view key);

}  // namespace Kestrune::Server
