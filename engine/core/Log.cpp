/*
 * Filters, masks, bounds and delivers log messages. Every public call works on one registry of
 * settings, secrets, loggers and sinks, guarded by a single non-recursive mutex. A formatted call
 * goes through detail::Format, where string values are masked, escaped and cut one by one, and
 * then through Write, which checks the filter, masks and cuts the whole message and passes it to
 * the console and the sinks. Formatting has to finish before Write takes the mutex, because the
 * value formatter locks it too.
 */
#include "engine/core/Log.h"

#include <fmt/format.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace ash::log {
namespace {

constexpr std::string_view kMask = "***";

// Everything the mutex protects. The methods don't lock, since std::mutex can't be taken twice by
// one thread; the free functions below lock before calling them.
struct Registry {
    std::mutex mutex;
    spdlog::sink_ptr console;
    std::map<std::string, std::shared_ptr<spdlog::logger>, std::less<>> loggers;
    std::map<std::string, bool, std::less<>> enabled;
    std::vector<std::string> secrets;
    std::vector<Sink*> sinks;
    Level level = Level::Info;

    Registry() {
        console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        console->set_pattern("[%H:%M:%S.%e] [%n] %^%l%$: %v");
    }

    // Callers hold the mutex.
    spdlog::logger& Console(std::string_view category) {
        // Loggers are made on a category's first written message and kept, all sharing the one
        // console sink.
        auto it = loggers.find(category);
        if (it == loggers.end()) {
            auto logger = std::make_shared<spdlog::logger>(std::string(category), console);
            logger->set_level(spdlog::level::trace);  // filtering is ours
            it = loggers.emplace(std::string(category), std::move(logger)).first;
        }
        return *it->second;
    }
    bool On(std::string_view category, Level at) const {
        // Off needs its own test because it is the highest level and would pass the comparison. As
        // a minimum, Off rejects everything: Error < Off.
        if (at == Level::Off || at < level) return false;
        auto it = enabled.find(category);
        // A category nobody has switched is on.
        return it == enabled.end() || it->second;
    }
    std::string Masked(std::string_view text) const {
        std::string out(text);
        for (const auto& secret : secrets) {
            // The search resumes after the inserted mask, so replacement text is never scanned
            // again. With secret "abcd", "xabcdabcd" becomes "x***abcd", the search continues at
            // 4, and the result is "x******".
            for (size_t pos = out.find(secret); pos != std::string::npos; pos = out.find(secret, pos + kMask.size()))
                out.replace(pos, secret.size(), kMask);
        }
        return out;
    }
};

// Built on first use, so logging also works from static initialisers of other files.
Registry& registry() {
    static Registry r;
    return r;
}

spdlog::level::level_enum toSpdlog(Level level) {
    switch (level) {
        case Level::Debug: return spdlog::level::debug;
        case Level::Info: return spdlog::level::info;
        case Level::Warn: return spdlog::level::warn;
        case Level::Error: return spdlog::level::err;
        case Level::Off: break;
    }
    return spdlog::level::off;
}

// Bytes of the UTF-8 sequence starting with `lead` (1 for stray continuation bytes, so they pass one by one).
size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xf0 && lead < 0xf8) return 4;
    // Bytes from 0xf8 up start no valid sequence and count as 1, like stray continuation bytes.
    if (lead >= 0xe0) return lead < 0xf0 ? 3 : 1;
    if (lead >= 0xc0) return 2;
    return 1;
}

// Appends `text` to `out` until `out` would pass `limit`, escaping control characters when `escape` is set;
// returns how many bytes of `text` did not fit. Never cuts a character or an escape in two.
size_t appendBounded(std::string& out, std::string_view text, size_t limit, bool escape) {
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        size_t consumed = 1;
        // Declared outside the branch because `piece` may point into it until it is appended
        // below.
        char escaped[8] = {};
        std::string_view piece;
        if (escape && (byte < 0x20 || byte == 0x7f)) {
            switch (byte) {
                case '\n': piece = "\\n"; break;
                case '\r': piece = "\\r"; break;
                case '\t': piece = "\\t"; break;
                default:
                    piece = std::string_view(escaped, fmt::format_to_n(escaped, sizeof escaped, "\\x{:02x}", byte).size);
            }
        } else {
            // A sequence cut short by the end of the text is taken as the bytes that remain.
            consumed = std::min(sequenceLength(byte), text.size() - i);
            piece = text.substr(i, consumed);
        }
        // The limit covers what `out` already holds and counts escaped length. With 1022 of 1024
        // bytes used, a newline (2 bytes escaped) still fits but 0x1b, written as \x1b (4 bytes),
        // stops the loop.
        if (out.size() + piece.size() > limit) break;
        out += piece;
        i += consumed;
    }
    return text.size() - i;
}

// The note is added on top of the limit, so a cut text ends slightly longer than it. The count is
// in bytes of the masked text before escaping.
void noteCut(std::string& out, size_t cut) {
    if (cut > 0) fmt::format_to(std::back_inserter(out), "...({} more bytes)", cut);
}

}  // namespace

void SetEnabled(std::string_view category, bool enabled) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.enabled[std::string(category)] = enabled;
}

bool IsEnabled(std::string_view category) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.enabled.find(category);
    return it == r.enabled.end() || it->second;
}

bool WouldWrite(std::string_view category, Level level) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.On(category, level);
}

void SetLevel(Level level) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.level = level;
}

void AddSecret(std::string value) {
    // The minimum length also keeps the empty string out, which Masked would find at every
    // position without ever finishing.
    if (value.size() < 4) return;
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    if (std::find(r.secrets.begin(), r.secrets.end(), value) == r.secrets.end()) r.secrets.push_back(std::move(value));
}

void ClearSecrets() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.secrets.clear();
}

std::string Mask(std::string_view text) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.Masked(text);
}

void Write(std::string_view category, Level level, std::string_view message) {
    auto& r = registry();
    std::vector<Sink*> sinks;
    std::string text;
    {
        std::lock_guard lock(r.mutex);
        // Checked again even after detail::Log has asked, since Write can be called directly and
        // the settings may change in between.
        if (!r.On(category, level)) return;
        // Masked before it is cut, so a secret is never left half visible at the end.
        const std::string masked = r.Masked(message);
        // Not escaped here: values were escaped during formatting, and line breaks in the message
        // itself are kept.
        noteCut(text, appendBounded(text, masked, kMaxMessageBytes, false));
        r.Console(category).log(toSpdlog(level), text);
        // Copied so that Receive runs without the mutex; a sink may then call back into this API
        // without deadlocking.
        sinks = r.sinks;
    }
    for (Sink* sink : sinks) sink->Receive(category, level, text);
}

void AddSink(Sink& sink) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    if (std::find(r.sinks.begin(), r.sinks.end(), &sink) == r.sinks.end()) r.sinks.push_back(&sink);
}

void RemoveSink(Sink& sink) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.sinks.erase(std::remove(r.sinks.begin(), r.sinks.end(), &sink), r.sinks.end());
}

namespace detail {

void Format(std::string_view category, Level level, fmt::string_view format, fmt::format_args args) {
    fmt::memory_buffer buffer;
    fmt::vformat_to(std::back_inserter(buffer), format, args);
    Write(category, level, std::string_view(buffer.data(), buffer.size()));
}

}  // namespace detail
}  // namespace ash::log

// Runs for each string value while the message is being formatted. Masking also has to precede
// escaping, because a secret containing a control character would no longer match once escaped.
fmt::format_context::iterator fmt::formatter<ash::log::detail::Value>::format(const ash::log::detail::Value& value,
                                                                             fmt::format_context& ctx) const {
    // A secret inside a long value is masked before the value is cut, so no part of it survives the cut.
    const std::string masked = ash::log::Mask(value.text);
    std::string bounded;
    ash::log::noteCut(bounded, ash::log::appendBounded(bounded, masked, ash::log::kMaxValueBytes, true));
    // The base formatter applies any width or alignment from the format string to the bounded
    // text.
    return fmt::formatter<fmt::string_view>::format(fmt::string_view(bounded), ctx);
}
