#pragma once
// Categorised logging. Each category ("scene", "physics", "GameUtils"...) can be switched off. Every value
// formatted into a message is bounded in length and has its control characters escaped, so stored or
// downloaded text can neither flood the log nor forge lines in it; values registered as secret are masked
// in every message. The backend lives in Log.cpp: this header costs one fmt include.
#include <fmt/core.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace ash::log {

enum class Level { Debug, Info, Warn, Error, Off };

/// Longest value written into a message, in bytes; the rest is replaced by a note of how much was cut.
inline constexpr size_t kMaxValueBytes = 1024;
/// Longest message, in bytes, after formatting (and masking); the rest is replaced by the same note.
inline constexpr size_t kMaxMessageBytes = 4096;

/// Switches a category on or off; a category that does not exist yet is created in that state.
void SetEnabled(std::string_view category, bool enabled);
bool IsEnabled(std::string_view category);
/// Whether a message of `level` in `category` would be written (category on, level at or above the minimum).
bool WouldWrite(std::string_view category, Level level);

/// Sets the minimum level of every category, present and future (Level::Off silences everything).
void SetLevel(Level level);

/// Registers a value that must never appear in logs: every later message has it replaced by "***".
/// Values shorter than 4 characters are ignored (they would mask ordinary words).
void AddSecret(std::string value);
void ClearSecrets();
/// `text` with every registered secret replaced by "***": for what reaches the user by other ways than the
/// log (the standard-output narration of a headless run).
std::string Mask(std::string_view text);

/// Writes an already formatted message: bounded, masked, then handed to the console and every sink.
void Write(std::string_view category, Level level, std::string_view message);

/// Receives every message that is written (masked and bounded), from the thread that wrote it. For tests
/// and tools; the console is always written as well.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void Receive(std::string_view category, Level level, std::string_view message) = 0;
};
/// `sink` must stay alive until removed.
void AddSink(Sink& sink);
void RemoveSink(Sink& sink);

namespace detail {

/// A string value on its way into a message: bounded, escaped and masked when formatted.
struct Value {
    std::string_view text;
};

template <class T>
decltype(auto) Bounded(const T& value) {
    if constexpr (std::is_pointer_v<T> && std::is_convertible_v<T, std::string_view>) {
        return Value{value ? std::string_view(value) : std::string_view("(null)")};
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return Value{std::string_view(value)};
    } else {
        return (value);
    }
}

void Format(std::string_view category, Level level, fmt::string_view format, fmt::format_args args);

template <class... Args>
void Log(std::string_view category, Level level, fmt::string_view format, const Args&... args) {
    if (!WouldWrite(category, level)) return;
    Format(category, level, format, fmt::make_format_args(Bounded(args)...));
}

}  // namespace detail

/// Formats with fmt (the format is checked at compile time) and writes, when the category would write it.
template <class... Args>
void Debug(std::string_view category, fmt::format_string<Args...> format, Args&&... args) {
    detail::Log(category, Level::Debug, format, args...);
}
template <class... Args>
void Info(std::string_view category, fmt::format_string<Args...> format, Args&&... args) {
    detail::Log(category, Level::Info, format, args...);
}
template <class... Args>
void Warn(std::string_view category, fmt::format_string<Args...> format, Args&&... args) {
    detail::Log(category, Level::Warn, format, args...);
}
template <class... Args>
void Error(std::string_view category, fmt::format_string<Args...> format, Args&&... args) {
    detail::Log(category, Level::Error, format, args...);
}

}  // namespace ash::log

template <>
struct fmt::formatter<ash::log::detail::Value> : fmt::formatter<fmt::string_view> {
    fmt::format_context::iterator format(const ash::log::detail::Value& value, fmt::format_context& ctx) const;
};

#define ASH_LOG_INFO(cat, ...) ::ash::log::Info(cat, __VA_ARGS__)
#define ASH_LOG_WARN(cat, ...) ::ash::log::Warn(cat, __VA_ARGS__)
#define ASH_LOG_ERROR(cat, ...) ::ash::log::Error(cat, __VA_ARGS__)
#define ASH_LOG_DEBUG(cat, ...) ::ash::log::Debug(cat, __VA_ARGS__)
