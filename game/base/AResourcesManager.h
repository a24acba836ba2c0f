#pragma once
#include "engine/resources/Resources.h"
#include "game/base/JsonRecords.h"
#include "game/base/VXBehaviour.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Kestrune {

/// The common resource loader of the game and the publisher layer: single resources, numbered series,
/// whole folders by name and JSON text resources, over the application's resource loader, plus a
/// request to release what nothing uses any more (honoured once, at the next frame).
class AResourcesManager : public VXBehaviour {
public:
    /// Asks for the release of unreferenced resources at the next frame; repeated requests in one frame
    /// release once.
    void UnloadUnusedAssets() { _needUnload = true; }

    /// The resource of type T at `path`, or nullptr (the loader logs why).
    template <class T>
    std::shared_ptr<const T> Load(const std::string& path) const {
        ash::Resources* resources = GetResources();
        return resources ? resources->Load<T>(path) : nullptr;
    }

    /// `path` + 0-based index from `startIndex` on, stopping at the first index that has no resource.
    template <class T>
    std::vector<std::shared_ptr<const T>> LoadIterator(const std::string& path, int startIndex = 0) const {
        std::vector<std::shared_ptr<const T>> out;
        if (ash::Resources* resources = GetResources()) {
            for (int i = startIndex; resources->Exists<T>(path + std::to_string(i)); ++i) {
                auto asset = resources->Load<T>(path + std::to_string(i));
                if (!asset) break;
                out.push_back(std::move(asset));
            }
        }
        LogLoaded(path, out.size(), T::kAssetType);
        return out;
    }

    /// Every resource of type T in the folder `path`, by resource name.
    template <class T>
    std::map<std::string, std::shared_ptr<const T>> LoadDictionary(const std::string& path) const {
        std::map<std::string, std::shared_ptr<const T>> out;
        if (ash::Resources* resources = GetResources())
            for (auto& entry : resources->LoadAll<T>(path)) out[entry.name] = std::move(entry.asset);
        LogLoaded(path, out.size(), T::kAssetType);
        return out;
    }

    /// The text resource `file` read as JSON into a T; T's defaults when it is missing (logged) or for what
    /// it does not hold.
    template <class T>
    T LoadJson(const std::string& file) const {
        T out{};
        ash::Resources* resources = GetResources();
        std::shared_ptr<const std::string> text = resources ? resources->LoadText(file) : nullptr;
        if (!text) {
            LogJsonMissing(file);
            return out;
        }
        const ash::json::Result result = ash::json::FromJson(*text, out);
        if (!result.Ok()) LogJsonBad(file, result.Message());
        return out;
    }

    /// Writes "[GameUtils - Ressource Loader] " + message when the publisher configuration switches the
    /// resource-loading diagnostics on; otherwise nothing.
    void DebugLog(const std::string& message) const;

protected:
    void OnUpdate() override;
    ash::Resources* GetResources() const;

private:
    void LogLoaded(const std::string& path, size_t count, std::string_view typeName) const;
    static void LogJsonMissing(const std::string& file);
    static void LogJsonBad(const std::string& file, const std::string& message);

    bool _needUnload = false;
};

}  // namespace Kestrune
