#pragma once
#include "engine/ui/Sprite.h"

#include <memory>
#include <set>
#include <utility>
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
    static constexpr const char* ENGLISH = "EN";

    using Strings = std::map<std::string, std::string>;

    /// The language's map, or nullptr.
    const Strings* GetStrings(const std::string& lang) const;
    /// The translation of `key` in `lang`. A key missing from a language's file is logged once and falls
    /// back to the English text, else to the key itself.
    std::string GetString(const std::string& key, const std::string& lang) const;
    /// The flag image "Sprites/I18n/<lang>.png" (drawn by tools/flaggen), or nullptr when there is none.
    std::shared_ptr<const ash::Sprite> GetSprite(const std::string& lang) const;
    static constexpr const char* SPRITES_FOLDER = "Sprites/I18n/";
    /// Language codes in the order of the loaded files.
    const std::vector<std::string>& Languages() const { return _order; }

protected:
    void OnCreate() override;

private:
    Strings Parse(const std::string& text, const std::string& file) const;

    std::map<std::string, Strings> i18ns;
    std::vector<std::string> _order;
    // Warned once each: a label asks for its text every time the language changes.
    mutable std::set<std::pair<std::string, std::string>> _warned;
    mutable std::map<std::string, std::shared_ptr<const ash::Sprite>> _sprites;
};

}  // namespace Kestrune::GameUtils
