#pragma once
#include <string>

namespace ash {

enum class KeyboardStatus { Visible, Done, Canceled, LostFocus };

/// The layout a device shows (a hint: the desktop overlay types the same whatever the kind).
enum class KeyboardKind { Text, Ascii, Number, Phone, Email, Url, Name };

struct KeyboardRequest {
    std::string text;
    KeyboardKind kind = KeyboardKind::Text;
    bool autocorrection = false;
    bool multiline = false;
    bool secure = false;
    bool alert = false;
    std::string placeholder;
    int characterLimit = 0;  // 0: none
};

/// The on-screen text keyboard as the game sees it: a modal text field with confirm and cancel. The desktop
/// build shows it as an overlay fed by the physical keyboard; tests drive it directly.
class TextKeyboard {
public:
    /// Opens the keyboard (replacing any open one).
    void Open(const KeyboardRequest& request);
    bool Active() const { return _status == KeyboardStatus::Visible && _open; }
    KeyboardStatus Status() const { return _status; }
    const std::string& Text() const { return _text; }
    const KeyboardRequest& Request() const { return _request; }

    /// Typing: appends UTF-8 text, respecting the character limit (counted in code points).
    void Type(const std::string& utf8);
    void Backspace();
    void Confirm() { Close(KeyboardStatus::Done); }
    void Cancel() { Close(KeyboardStatus::Canceled); }
    void LoseFocus() { Close(KeyboardStatus::LostFocus); }

private:
    void Close(KeyboardStatus status);
    KeyboardRequest _request;
    std::string _text;
    KeyboardStatus _status = KeyboardStatus::Canceled;
    bool _open = false;
};

}  // namespace ash
