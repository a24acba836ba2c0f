#include "game/publisher/sim/DesktopBrowser.h"

#include "engine/core/Log.h"
#include "engine/scene/Application.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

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
    // Run directly with an argument list, never through a shell, so the address cannot run commands. The
    // opener is started from a short-lived child and so belongs to no one: however long the browser it
    // starts runs, the game neither waits for it nor leaves a finished process behind.
    const pid_t child = fork();
    if (child < 0) {
        ASH_LOG_WARN("GameUtils", "[GameUtils] could not start the desktop opener for {}", url);
        return true;
    }
    if (child == 0) {
        setsid();
        if (fork() == 0) {
            execlp("xdg-open", "xdg-open", url.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASH_LOG_INFO("GameUtils", "[GameUtils] opened {}", url);
    return true;
}

}  // namespace Kestrune::GameUtils
