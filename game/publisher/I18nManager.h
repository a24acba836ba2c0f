#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/publisher/BaseManager.h"
#include "game/publisher/I18nResourcesManager.h"

#include <string>

namespace Kestrune::GameUtils {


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
    /// The translation of `key` in the stored language; `key` itself when there is none or it is empty.
    std::string GetString(const std::string& key) const;
    /// On the first run only: stores the code of the device's language.
    void InitLanguage();
    /// The code of a language by its English name ("Catalan" gives "ES"); "EN" for unknown or empty names.
    static std::string LanguageCode(const std::string& systemLanguage);

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, i18NResourcesManager);
    }

protected:
    void OnCreate() override;
};

}  // namespace Kestrune::GameUtils
