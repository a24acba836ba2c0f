#include "game/base/Keyboard.h"

namespace Kestrune {

void HeadlessKeyboard::Session::Confirm(std::string text) {
    if (_request.characterLimit > 0 && int(text.size()) > _request.characterLimit)
        text.resize(size_t(_request.characterLimit));
    _text = std::move(text);
    _status = KeyboardStatus::Done;
}

std::shared_ptr<IKeyboard> HeadlessKeyboard::Open(const KeyboardRequest& request) {
    _current = std::make_shared<Session>(request);
    ++_openCount;
    return _current;
}

}  // namespace Kestrune
