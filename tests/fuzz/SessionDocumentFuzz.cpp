// The games server's write path: a posted body read as a session document, and as an operator's settings
// edit. A document once accepted must read back the same from the text the server stores.
#include "server/document/GameSettings.h"
#include "server/document/SessionDocument.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Kestrune::Server;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    SessionRecord record;
    DocumentError error;
    if (ReadSessionDocument(body, {}, record, error)) {
        SessionRecord again;
        if (!ReadSessionDocument(record.document, {}, again, error) || again.sessionKey != record.sessionKey ||
            again.levels.size() != record.levels.size() || again.ads.size() != record.ads.size() ||
            again.document != record.document)
            std::abort();
    }
    std::string normalised, settingsError;
    if (NormaliseGameSettings(body, "fuzz-game", normalised, settingsError)) {
        std::string twice;
        if (!NormaliseGameSettings(normalised, "fuzz-game", twice, settingsError) || twice != normalised) std::abort();
        (void)GameSettingsAnswer(normalised);
    }
    return 0;
}
