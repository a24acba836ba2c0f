#pragma once
#include <string>

namespace ash {
class Application;
}

namespace Kestrune::GameUtils {

/// Whether `url` is an http or https address without spaces or control characters.
bool IsWebAddress(const std::string& url);

/// Opens a web address in the desktop's browser (its opener, `xdg-open`) when `app` runs in a window;
/// headless, only logs it. Anything that is not a web address is refused with an error log. Returns
/// whether the address was accepted.
bool OpenWebAddress(const ash::Application& app, const std::string& url);

}  // namespace Kestrune::GameUtils
