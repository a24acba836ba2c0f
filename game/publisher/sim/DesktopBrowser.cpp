#include "game/publisher/sim/DesktopBrowser.h"

#include "engine/core/Log.h"
#include "engine/scene/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

extern char** environ;

namespace Kestrune::GameUtils {

bool IsWebAddress(const std::string& url) {
    const bool scheme = url.starts_with("https://") || url.starts_with("http://");
    const size_t host = url.find("://") + 3;
    const bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
    return scheme && clean && url.size() > host;
}

bool OpenWebAddress(const ash::Application& app, const std::string& url) {
    if (!IsWebAddress(url)) {
        ASH_LOG_ERROR("GameUtils", "[GameUtils] refused to open '{}': not an http(s) address", url);
        return false;
    }
    if (!app.IsRendering()) {
        ASH_LOG_INFO("GameUtils", "[GameUtils] would open {} (headless: no browser)", url);
        return true;
    }
    // Spawned directly with an argument list, never through a shell, so the address cannot run commands.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        ASH_LOG_WARN("GameUtils", "[GameUtils] no desktop opener for {}", url);
        return true;
    }
    // The opener hands the address over and exits at once; reaping it keeps no zombie behind.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
    ASH_LOG_INFO("GameUtils", "[GameUtils] opened {}", url);
    return true;
}

}  // namespace Kestrune::GameUtils
