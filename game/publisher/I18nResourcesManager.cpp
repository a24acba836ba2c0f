#include "game/publisher/I18nResourcesManager.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/publisher/VXDataManager.h"
#include "game/publisher/VXManager.h"

#include <filesystem>

namespace Kestrune::GameUtils {

void I18nResourcesManager::OnCreate() {
    AResourcesManager::OnCreate();
    ash::Resources* resources = GetResources();
    // A game without translations is a normal set-up, not a fault to warn about.
    if (!resources || !std::filesystem::is_directory(resources->Root() / FOLDER)) return;
    for (const ash::Named<void>& file : resources->LoadAll("Text", FOLDER)) {
        const auto* text = static_cast<const std::string*>(file.asset.get());
        if (!text) continue;
        Strings strings = Parse(*text, file.path);
        // The base files are optional: most languages have none, which is not worth an error.
        const std::string basePath = BASE_FOLDER + file.name;
        if (resources->Exists("Text", basePath))
            if (auto base = resources->LoadText(basePath))
                for (auto& [key, value] : Parse(*base, basePath)) strings.try_emplace(key, value);
        if (!i18ns.contains(file.name)) _order.push_back(file.name);
        i18ns[file.name] = std::move(strings);
    }
}

I18nResourcesManager::Strings I18nResourcesManager::Parse(const std::string& text, const std::string& file) const {
    Strings strings;
    const ash::json::Result result = ash::json::FromJson(text, strings);
    if (!result.Ok())
        ASH_LOG_ERROR("GameUtils", "translation file '{}' could not be read fully: {}", file, result.Message());
    return strings;
}

const I18nResourcesManager::Strings* I18nResourcesManager::GetStrings(const std::string& lang) const {
    auto it = i18ns.find(lang);
    return it == i18ns.end() ? nullptr : &it->second;
}

std::string I18nResourcesManager::GetString(const std::string& key, const std::string& lang) const {
    const Strings* strings = GetStrings(lang);
    if (!strings) return key;
    if (auto it = strings->find(key); it != strings->end()) return it->second;
    if (strings->empty()) return key;
    if (_warned.emplace(lang, key).second) {
        const VXManager* root = VXMANAGER().Get();
        const VXDataManager* data = root ? root->dataManager().Get() : nullptr;
        ASH_LOG_ERROR("GameUtils", "[VXManager.i18nManager] Couldn't find the {} translation for \"{}\"",
                      data ? data->GetLanguage() : lang, key);
    }
    // English is the language every text is written in first: better than showing a bare key.
    if (const Strings* english = GetStrings(ENGLISH); english && english != strings)
        if (auto it = english->find(key); it != english->end()) return it->second;
    return key;
}

std::shared_ptr<const ash::Sprite> I18nResourcesManager::GetSprite(const std::string& lang) const {
    // Kept once read (or found missing): the language button asks again at every tap.
    if (auto it = _sprites.find(lang); it != _sprites.end()) return it->second;
    std::shared_ptr<const ash::Sprite> sprite;
    if (ash::Resources* resources = GetResources()) {
        const std::filesystem::path file = resources->Root() / (SPRITES_FOLDER + lang + ".png");
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error)) sprite = ash::Sprite::LoadFile(file.string());
    }
    _sprites.emplace(lang, sprite);
    return sprite;
}

}  // namespace Kestrune::GameUtils
