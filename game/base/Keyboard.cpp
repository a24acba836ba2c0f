/*
 * Gives each request its own TextKeyboard, so a caller still holding an earlier one keeps it.
 */
#include "game/base/Keyboard.h"

namespace Kestrune {

std::shared_ptr<ash::TextKeyboard> HeadlessKeyboard::Open(const KeyboardRequest& request) {
    _current = std::make_shared<ash::TextKeyboard>();
    _current->Open(request);
    ++_openCount;
    return _current;
}

}  // namespace Kestrune
