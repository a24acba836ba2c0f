#pragma once
#include "game/base/AResourcesManager.h"

#include <map>
#include <string>
#include <vector>

namespace Kestrune::GameUtils {

/// The translation files: every text resource of "I18n" (named by its language code) as a map of key to
/// text, completed by "I18nBase/<code>" for the keys the game's file lacks.
class I18nResourcesManager : public AResourcesManager {
    ASH_COMPONENT(I18nResourcesManager)

    static constexpr int kExecutionOrder = -15;
    static constexpr const char* FOLDER = "I18n";
    static constexpr const char* BASE_FOLDER = "I18nBase/";

    using Strings = std::map<std::string, std::string>;

    /// The language's map, or nullptr.
    const Strings* GetStrings(const std::string& lang) const;
    /// The translation of `key` in `lang`; `key` itself when there is none (logged when the map is not empty).
    std::string GetString(const std::string& key, const std::string& lang) const;
    /// Language codes in the order of the loaded files.
    const std::vector<std::string>& Languages() const { return _order; }

protected:
    void OnCreate() override;

private:
    Strings Parse(const std::string& text, const std::string& file) const;

    std::map<std::string, Strings> i18ns;
    std::vector<std::string> _order;
};

}  // namespace Kestrune::GameUtils
