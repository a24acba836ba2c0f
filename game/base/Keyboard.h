#pragma once
// The on-screen text keyboard, as the game sees it. The user-interface layer implements the provider over
// its toolkit; HeadlessKeyboard stands in for it in headless runs and tests, where the test (or the demo
// script) confirms or cancels the input.
#include <memory>
#include <string>

namespace Kestrune {

enum class KeyboardKind { Text, Ascii, Number, Phone, Email, Url, Name };

/// What a caller asks the keyboard to show.
struct KeyboardRequest {
    std::string text;         ///< initial text
    KeyboardKind kind = KeyboardKind::Text;
    bool autocorrection = true;
    bool multiline = false;
    bool secure = false;      ///< masked input
    bool alert = false;
    std::string placeholder;
    int characterLimit = 0;   ///< 0: no limit
};

enum class KeyboardStatus { Visible, Done, Canceled, LostFocus };

/// One opened keyboard. Active while Status() is Visible.
class IKeyboard {
public:
    virtual ~IKeyboard() = default;
    virtual KeyboardStatus Status() const = 0;
    /// The text as typed so far (the confirmed text once Status() is Done).
    virtual std::string Text() const = 0;
    bool IsActive() const { return Status() == KeyboardStatus::Visible; }
};

class IKeyboardProvider {
public:
    virtual ~IKeyboardProvider() = default;
    /// Opens the keyboard; nullptr when the device has none to open. The caller shares ownership of the
    /// returned keyboard with the provider.
    virtual std::shared_ptr<IKeyboard> Open(const KeyboardRequest& request) = 0;
};

/// A keyboard with no screen: it opens, remembers the request and stays visible until Confirm or Cancel.
class HeadlessKeyboard final : public IKeyboardProvider {
public:
    class Session final : public IKeyboard {
    public:
        explicit Session(KeyboardRequest request) : _request(std::move(request)), _text(_request.text) {}
        KeyboardStatus Status() const override { return _status; }
        std::string Text() const override { return _text; }
        const KeyboardRequest& Request() const { return _request; }

        /// The user typed `text` (cut to the character limit) and confirmed.
        void Confirm(std::string text);
        void Cancel() { _status = KeyboardStatus::Canceled; }
        void LoseFocus() { _status = KeyboardStatus::LostFocus; }

    private:
        KeyboardRequest _request;
        std::string _text;
        KeyboardStatus _status = KeyboardStatus::Visible;
    };

    std::shared_ptr<IKeyboard> Open(const KeyboardRequest& request) override;
    /// The keyboard opened last, or nullptr.
    Session* Current() const { return _current.get(); }
    int OpenCount() const { return _openCount; }

private:
    std::shared_ptr<Session> _current;
    int _openCount = 0;
};

}  // namespace Kestrune
