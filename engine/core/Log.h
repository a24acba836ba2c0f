#pragma once
// Categorised logging on spdlog. Each category ("scene", "physics", "[GameUtils][CONFIG]"...) is a
// named logger that can be switched off; values registered as secret are masked in every message.
#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <string_view>

namespace ash::log {

/// The logger of a category, created on first use (enabled, level info). Never null.
/// Cheap to call; hold the result in a static in hot code.
std::shared_ptr<spdlog::logger> Get(std::string_view category);

/// Switches a category on or off; a category that does not exist yet is created in that state.
void SetEnabled(std::string_view category, bool enabled);
bool IsEnabled(std::string_view category);

/// Registers a value that must never appear in logs: every later message has it replaced by "***".
/// Values shorter than 4 characters are ignored (they would mask ordinary words).
void AddSecret(std::string value);
void ClearSecrets();

/// Sets the level of every category, present and future (for tests: spdlog::level::off).
void SetLevel(spdlog::level::level_enum level);

}  // namespace ash::log

#define ASH_LOG_INFO(cat, ...) ::ash::log::Get(cat)->info(__VA_ARGS__)
#define ASH_LOG_WARN(cat, ...) ::ash::log::Get(cat)->warn(__VA_ARGS__)
#define ASH_LOG_ERROR(cat, ...) ::ash::log::Get(cat)->error(__VA_ARGS__)
#define ASH_LOG_DEBUG(cat, ...) ::ash::log::Get(cat)->debug(__VA_ARGS__)
