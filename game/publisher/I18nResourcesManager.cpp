#include "game/publisher/I18nResourcesManager.h"

#include "engine/core/Log.h"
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
        if (auto base = resources->LoadText(BASE_FOLDER + file.name))
            for (auto& [key, value] : Parse(*base, BASE_FOLDER + file.name)) strings.try_emplace(key, value);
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
    if (!strings->empty()) {
        const VXManager* root = VXMANAGER().Get();
        const VXDataManager* data = root ? root->dataManager().Get() : nullptr;
        ASH_LOG_ERROR("GameUtils", "[VXManager.i18nManager] Couldn't find the {} translation for \"{}\"",
                      data ? data->GetLanguage() : lang, key);
    }
    return key;
}

}  // namespace Kestrune::GameUtils
