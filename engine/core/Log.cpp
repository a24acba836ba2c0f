#include "engine/core/Log.h"

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace ash::log {
namespace {

// Masks secrets in the formatted text before handing it to the real sink, so no sink ever sees them.
class MaskingSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit MaskingSink(spdlog::sink_ptr inner) : _inner(std::move(inner)) {}

    void AddSecret(std::string value) {
        std::lock_guard lock(mutex_);
        if (std::find(_secrets.begin(), _secrets.end(), value) == _secrets.end()) _secrets.push_back(std::move(value));
    }
    void ClearSecrets() {
        std::lock_guard lock(mutex_);
        _secrets.clear();
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        std::string text(msg.payload.data(), msg.payload.size());
        for (const auto& secret : _secrets) {
            for (size_t pos = text.find(secret); pos != std::string::npos; pos = text.find(secret, pos + 3))
                text.replace(pos, secret.size(), "***");
        }
        spdlog::details::log_msg masked(msg.time, msg.source, msg.logger_name, msg.level, text);
        _inner->log(masked);
    }
    void flush_() override { _inner->flush(); }

private:
    spdlog::sink_ptr _inner;
    std::vector<std::string> _secrets;
};

struct Registry {
    std::mutex mutex;
    std::shared_ptr<MaskingSink> sink;
    std::map<std::string, std::shared_ptr<spdlog::logger>, std::less<>> loggers;
    std::map<std::string, bool, std::less<>> enabled;
    spdlog::level::level_enum level = spdlog::level::info;

    Registry() {
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        console->set_pattern("[%H:%M:%S.%e] [%n] %^%l%$: %v");
        sink = std::make_shared<MaskingSink>(console);
    }
};

Registry& registry() {
    static Registry r;
    return r;
}

spdlog::level::level_enum effectiveLevel(const Registry& r, std::string_view category) {
    auto it = r.enabled.find(category);
    bool on = it == r.enabled.end() || it->second;
    return on ? r.level : spdlog::level::off;
}

}  // namespace

std::shared_ptr<spdlog::logger> Get(std::string_view category) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.loggers.find(category);
    if (it != r.loggers.end()) return it->second;
    auto logger = std::make_shared<spdlog::logger>(std::string(category), r.sink);
    logger->set_level(effectiveLevel(r, category));
    r.loggers.emplace(std::string(category), logger);
    return logger;
}

void SetEnabled(std::string_view category, bool enabled) {
    auto logger = Get(category);
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.enabled[std::string(category)] = enabled;
    logger->set_level(effectiveLevel(r, category));
}

bool IsEnabled(std::string_view category) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.enabled.find(category);
    return it == r.enabled.end() || it->second;
}

void AddSecret(std::string value) {
    if (value.size() < 4) return;
    registry().sink->AddSecret(std::move(value));
}

void ClearSecrets() { registry().sink->ClearSecrets(); }

void SetLevel(spdlog::level::level_enum level) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.level = level;
    for (auto& [name, logger] : r.loggers) logger->set_level(effectiveLevel(r, name));
}

}  // namespace ash::log
