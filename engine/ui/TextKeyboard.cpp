/*
 * Keeps the text of one entry session: Open seeds it from the request, Type and Backspace edit it
 * by whole code points, and Close records the outcome. Edits are ignored unless the keyboard is
 * open, but the text stays readable after closing.
 */
#include "engine/ui/TextKeyboard.h"

namespace ash {
namespace {

size_t codePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

void TextKeyboard::Open(const KeyboardRequest& request) {
    _request = request;
    _text = request.text;
    _status = KeyboardStatus::Visible;
    _open = true;
}

void TextKeyboard::Type(const std::string& utf8) {
    if (!Active()) return;
    for (size_t i = 0; i < utf8.size();) {
        // Whole code points only, so a limit never splits a character.
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte's high bits give the sequence length: 0xC3 >> 5 is 6, so two bytes are
        // taken.
        const size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        if (_request.characterLimit > 0 && codePoints(_text) >= size_t(_request.characterLimit)) return;
        if (!_request.multiline && utf8[i] == '\n') {
            ++i;
            continue;
        }
        _text.append(utf8, i, len);
        i += len;
    }
}

void TextKeyboard::Backspace() {
    if (!Active() || _text.empty()) return;
    size_t end = _text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(_text[end]) & 0xC0) == 0x80) --end;
    _text.erase(end);
}

void TextKeyboard::Close(KeyboardStatus status) {
    // The first outcome stands: Cancel after Confirm leaves the status at Done.
    if (!_open) return;
    _status = status;
    _open = false;
}

}  // namespace ash
