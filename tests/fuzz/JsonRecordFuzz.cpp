// JSON text read into records: the reader of stored records and data assets. A record read without
// errors must write back to text that reads to the same record.
#include "engine/json/Json.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Runs each input through the bare parser, then through FromJson into a Record, whose fields mix
// nested lists, maps, optionals, an enum and integers of several widths. Input that reads with
// errors ends there. The rest is written out, read into a second record and written again, and the
// two texts must match.
enum class Mode : int32_t { Off = 0, On = 1 };

struct Entry {
    int32_t id = 0;
    int32_t level = 0;
    bool isUnlocked = false;
    float xp = 0.f;
    ASH_RECORD(Entry, id, level, isUnlocked, xp)
};

struct Record {
    std::vector<Entry> monsters;
    std::map<std::string, int64_t> counters;
    std::map<std::string, std::vector<double>> series;
    std::optional<std::string> name;
    // An element is either empty or 0 to 255, so a number such as 256 does not fit.
    std::vector<std::optional<uint8_t>> small;
    Mode mode = Mode::Off;
    uint64_t big = 0;
    std::vector<std::vector<Entry>> nested;
    ASH_RECORD(Record, monsters, counters, series, name, small, mode, big, nested)
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ash::fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    ash::json::JsonDocument document;
    if (document.Parse(text)) (void)document.Root().Size();

    Record record;
    const ash::json::Result read = ash::json::FromJson(text, record);
    // The message is built although nobody reads it, so that the error path runs too.
    if (!read.Ok()) {
        (void)read.Message();
        return 0;
    }
    const std::string written = ash::json::ToJson(record);
    Record again;
    const ash::json::Result reread = ash::json::FromJson(written, again);
    // Comparing the texts needs no equality operator on the records.
    if (!reread.Ok() || ash::json::ToJson(again) != written) std::abort();
    return 0;
}
