#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/UIText.h"
#include "game/publisher/BaseManager.h"

#include <string>

namespace Kestrune::GameUtils {

/// Translates the label on its node: the label's authored text is the translation key, and the label is
/// refreshed whenever the language changes.
class I18nElement : public BaseManager {
    ASH_COMPONENT(I18nElement)

    /// The translation key (the label's text when the element was created).
    const std::string& Key() const { return _key; }
    /// Changes the key and shows its translation.
    void SetKey(const std::string& key);
    void UpdateText();

protected:
    void OnCreate() override;
    void OnDestroyNotQuitting() override;

private:
    std::string _key;
    ash::Ref<ash::UIText> _text;
};

}  // namespace Kestrune::GameUtils
