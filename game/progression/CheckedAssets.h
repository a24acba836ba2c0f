#pragma once
// Authored data files are checked once per session: every screen that uses a file gets the same checked
// form, and a fault in it is reported once, not once per user.
#include "game/base/GameContext.h"

#include "engine/scene/TypeInfo.h"

#include <map>
#include <memory>
#include <string>

namespace Kestrune {

struct CheckedAssetCache {
    struct Entry {
        std::shared_ptr<const void> source;  // kept alive so that its address names no other file
        std::shared_ptr<const void> checked;
    };
    std::map<const void*, Entry> entries;
};

/// The checked form of `asset` (`check(asset, "<path>.json")`), made on the first request of the session
/// and shared afterwards. With no asset, `check` sees an empty T.
template <class Checked, class T, class Check>
std::shared_ptr<const Checked> CheckOnce(GameContext* context, const ash::Asset<T>& asset, Check&& check) {
    static const T empty{};
    const T& data = asset ? *asset.Get() : empty;
    const std::string file = asset.path.empty() ? std::string("(no file)") : asset.path + ".json";
    if (!context) return std::make_shared<const Checked>(check(data, file));
    auto& entries = context->Shared<CheckedAssetCache>().entries;
    const void* key = asset ? static_cast<const void*>(asset.Get()) : static_cast<const void*>(&empty);
    auto found = entries.find(key);
    if (found != entries.end()) return std::static_pointer_cast<const Checked>(found->second.checked);
    auto checked = std::make_shared<const Checked>(check(data, file));
    entries.emplace(key, CheckedAssetCache::Entry{asset.asset, checked});
    return checked;
}

}  // namespace Kestrune
