/*
 * Keeps one label translated: it remembers the label's first text as a key, registers with the
 * language manager for refreshes, and rewrites the label from that key each time.
 */
#include "game/publisher/I18nElement.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "game/publisher/I18nManager.h"
#include "game/publisher/VXManager.h"

namespace Kestrune::GameUtils {
namespace {

I18nManager* Languages(const BaseManager& from) {
    VXManager* root = from.VXMANAGER().Get();
    return root ? root->i18nManager().Get() : nullptr;
}

}  // namespace

void I18nElement::OnCreate() {
    _text = GetNode().GetComponent<ash::UIText>();
    if (_text == nullptr) {
        ASH_LOG_ERROR("GameUtils", "Text component not found for translation (on '{}')", GetNode().Name());
        return;
    }
    // Must come before UpdateText, which overwrites the label; later refreshes start from this key
    // and not from the last translation.
    _key = _text->text;
    UpdateText();
    if (I18nManager* i18n = Languages(*this)) i18n->AddElement(this);
}

void I18nElement::OnDestroyNotQuitting() {
    if (I18nManager* i18n = Languages(*this)) i18n->DelElement(this);
}

void I18nElement::SetKey(const std::string& key) {
    _key = key;
    UpdateText();
}

void I18nElement::UpdateText() {
    ash::UIText* text = _text.Get();
    if (!text) return;
    const I18nManager* i18n = Languages(*this);
    text->text = i18n ? i18n->GetString(_key) : _key;
}

}  // namespace Kestrune::GameUtils
