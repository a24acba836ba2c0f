#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/publisher/BaseManager.h"
#include "engine/ui/Sprite.h"
#include "game/publisher/I18nResourcesManager.h"

#include <memory>

#include <string>
#include <vector>

namespace Kestrune::GameUtils {

class I18nElement;

/// The interface language: chosen from the device's language on the first run, stored, cycled by the
/// settings panel; texts are translated through the translation files.
class I18nManager : public BaseManager {
    ASH_COMPONENT(I18nManager)

    static constexpr int kExecutionOrder = -14;
    static constexpr const char* FALLBACK_LANGUAGE = "EN";

    ash::Ref<I18nResourcesManager> i18NResourcesManager;
    /// Raised after a language change.
    ash::Event<> onChange;

    /// The stored language when a translation file exists for it, else "EN".
    std::string GetLanguage() const;
    /// Stores `lang`; nothing else.
    void SetLanguage(const std::string& lang);
    /// Switches to the next language in file order (wrapping; an unknown current one gives the first).
    void NextLanguages();
    /// Stores `lang`, refreshes every registered label and raises onChange.
    void SwitchLanguage(const std::string& lang);
    /// The translation of `key` in the stored language; `key` itself when there is none or it is empty.
    std::string GetString(const std::string& key) const;
    /// On the first run only: stores the code of the device's language.
    void InitLanguage();
    /// The flag image of GetLanguage() ("Sprites/I18n/" + code), or nullptr when the resources have none.
    std::shared_ptr<const ash::Sprite> GetCurrentStrite() const;
    /// The current language's own name, as its translation file gives it under LANGUAGE_NAME_KEY.
    std::string GetLanguageName() const;
    static constexpr const char* LANGUAGE_NAME_KEY = "LanguageName";
    void AddElement(I18nElement* element);
    void DelElement(I18nElement* element);
    size_t ElementCount() const { return _elements.size(); }

    /// The code of a language by its English name ("Catalan" gives "ES"); "EN" for unknown or empty names.
    static std::string LanguageCode(const std::string& systemLanguage);

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, i18NResourcesManager);
    }

protected:
    void OnCreate() override;

private:
    std::vector<ash::Ref<I18nElement>> _elements;
};

}  // namespace Kestrune::GameUtils
