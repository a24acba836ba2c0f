/*
 * Chooses the language, looks up strings and refreshes the registered labels. The chosen code
 * lives in the data manager, not here, and the strings come from the resources manager. Labels add
 * themselves to a list, and SwitchLanguage stores the new code, walks that list and then raises
 * onChange.
 */
#include "game/publisher/I18nManager.h"

#include "engine/scene/Node.h"
#include "game/base/GamePlatform.h"
#include "game/publisher/I18nElement.h"
#include "game/publisher/I18nResourcesManager.h"
#include "game/publisher/VXDataManager.h"
#include "game/publisher/VXManager.h"

#include <algorithm>
#include <map>

namespace Kestrune::GameUtils {
namespace {

VXDataManager* Store(const BaseManager& manager) {
    VXManager* root = manager.VXMANAGER().Get();
    return root ? root->dataManager().Get() : nullptr;
}

}  // namespace

void I18nManager::OnCreate() {
    VXManager* root = OwningRoot();
    if (!root) return;
    root->SetI18nManager(this);
    if (i18NResourcesManager == nullptr) i18NResourcesManager = GetNode().FindInSubtree<I18nResourcesManager>(true);
    // Needs the data manager to be on the root already; otherwise no language is stored at this
    // point.
    InitLanguage();
}

// Several system languages share one code, so "Ukrainian" gives RU and "Catalan" gives ES. A name
// not listed gives the fallback.
std::string I18nManager::LanguageCode(const std::string& systemLanguage) {
    static const std::map<std::string, std::string> kCodes = {
        {"Afrikaans", "AF"}, {"Arabic", "AR"}, {"Basque", "ES"}, {"Catalan", "ES"}, {"Spanish", "ES"},
        {"Belarusian", "RU"}, {"Russian", "RU"}, {"Ukrainian", "RU"}, {"Bulgarian", "BG"}, {"Chinese", "ZH"},
        {"ChineseSimplified", "ZH"}, {"ChineseTraditional", "ZH"}, {"Czech", "CS"}, {"Danish", "DA"},
        {"Dutch", "NL"}, {"English", "EN"}, {"Estonian", "ET"}, {"Faroese", "FO"}, {"Finnish", "FI"},
        {"French", "FR"}, {"German", "DE"}, {"Greek", "EL"}, {"Hebrew", "IW"}, {"Hungarian", "HU"},
        {"Icelandic", "IS"}, {"Indonesian", "IN"}, {"Italian", "IT"}, {"Japanese", "JA"}, {"Korean", "KO"},
        {"Latvian", "LV"}, {"Lithuanian", "LT"}, {"Norwegian", "NO"}, {"Polish", "PL"}, {"Portuguese", "PT"},
        {"Romanian", "RO"}, {"SerboCroatian", "SH"}, {"Slovak", "SK"}, {"Slovenian", "SL"}, {"Swedish", "SV"},
        {"Thai", "TH"}, {"Turkish", "TR"}, {"Vietnamese", "VI"}};
    auto it = kCodes.find(systemLanguage);
    return it == kCodes.end() ? FALLBACK_LANGUAGE : it->second;
}

void I18nManager::InitLanguage() {
    VXDataManager* data = Store(*this);
    // A language stored earlier wins over the system's.
    if (!data || data->HasLanguage()) return;
    data->SetLanguage(LanguageCode(Platform().App().systemLanguage));
}

// Returns the stored code only if strings exist for it, so callers get the fallback for a language
// without strings.
std::string I18nManager::GetLanguage() const {
    const VXDataManager* data = Store(*this);
    const std::string stored = data ? data->GetLanguage() : FALLBACK_LANGUAGE;
    const I18nResourcesManager* files = i18NResourcesManager.Get();
    return files && files->GetStrings(stored) ? stored : FALLBACK_LANGUAGE;
}

// Stores the code only; visible labels change through SwitchLanguage.
void I18nManager::SetLanguage(const std::string& lang) {
    if (VXDataManager* data = Store(*this)) data->SetLanguage(lang);
}

void I18nManager::NextLanguages() {
    const I18nResourcesManager* files = i18NResourcesManager.Get();
    if (!files || files->Languages().empty()) return;
    const auto& languages = files->Languages();
    auto it = std::find(languages.begin(), languages.end(), GetLanguage());
    // Wraps round: with EN, FR and DE, FR leads to DE and DE to EN. A current language missing
    // from the list leads to the first.
    const std::string next = (it == languages.end() || it + 1 == languages.end()) ? languages.front() : *(it + 1);
    SwitchLanguage(next);
}

void I18nManager::SwitchLanguage(const std::string& lang) {
    // Stored first, because each label reads the language back from the store when it updates.
    // onChange comes last so that listeners, such as the consent panel, find the labels already
    // translated.
    SetLanguage(lang);
    // Copied: a label refreshed here may create or destroy other labels.
    const std::vector<ash::Ref<I18nElement>> elements = _elements;
    for (const ash::Ref<I18nElement>& element : elements)
        if (I18nElement* e = element.Get()) e->UpdateText();
    onChange.Raise();
}

void I18nManager::AddElement(I18nElement* element) {
    // Elements destroyed without calling DelElement are cleared out here, which keeps the list
    // from growing with dead entries.
    std::erase_if(_elements, [](const ash::Ref<I18nElement>& e) { return e == nullptr; });
    _elements.emplace_back(element);
}

void I18nManager::DelElement(I18nElement* element) {
    std::erase_if(_elements, [element](const ash::Ref<I18nElement>& e) { return e == nullptr || e.Get() == element; });
}

std::shared_ptr<const ash::Sprite> I18nManager::GetCurrentStrite() const {
    const I18nResourcesManager* files = i18NResourcesManager.Get();
    return files ? files->GetSprite(GetLanguage()) : nullptr;
}

// Each language's strings hold its own display name under a fixed key; without it the bare code is
// shown.
std::string I18nManager::GetLanguageName() const {
    const I18nResourcesManager* files = i18NResourcesManager.Get();
    const std::string lang = GetLanguage();
    const I18nResourcesManager::Strings* strings = files ? files->GetStrings(lang) : nullptr;
    if (!strings) return lang;
    auto it = strings->find(LANGUAGE_NAME_KEY);
    return it == strings->end() ? lang : it->second;
}

// Without the resources manager the key itself is returned, so a label still shows its authored
// text.
std::string I18nManager::GetString(const std::string& key) const {
    if (key.empty()) return key;
    const I18nResourcesManager* files = i18NResourcesManager.Get();
    const VXDataManager* data = Store(*this);
    return files ? files->GetString(key, data ? data->GetLanguage() : FALLBACK_LANGUAGE) : key;
}

}  // namespace Kestrune::GameUtils
