#pragma once
// The resource loader: files under one root folder, found by path without extension and by asset type,
// loaded once and shared through a cache.
//
//     ash::Resources resources(app);                       // one per application
//     resources.Components().Register<Health>();
//     auto level = resources.Load<ash::Template>("Maps/Map3");
//     if (level) app.GetScene().Instantiate(level->Root());
//
// Errors in files (missing, malformed, unknown names, wrong kinds) are logged under the "resources" category
// with the file and the position inside it; whatever can still be read is loaded. Nothing throws.
// Single-threaded, like the scene.
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Template.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace ash {

class Application;
class Node;
namespace detail {
struct AssetOutcome;
}

/// One resource found by LoadAll: its name (the file name without extension), its path and the asset.
template <class T>
struct Named {
    std::string name;
    std::string path;
    std::shared_ptr<const T> asset;
};

class Resources {
public:
    struct Settings {
        /// Folder that resource paths are relative to. Defaults to the repository's resources/ folder.
        std::filesystem::path root = DefaultRoot();
    };

    /// Builds the asset from the file found (its full path). Returns nullptr on failure, after logging why.
    using LoaderFn = std::function<std::shared_ptr<const void>(const std::filesystem::path& file)>;

    /// A loader of its own, not reachable from an application (tools, tests).
    Resources();
    explicit Resources(Settings settings);
    /// The application's loader, reachable through Of(app) until it is destroyed. Create it after the
    /// application and destroy it before; one per application.
    explicit Resources(Application& app);
    Resources(Application& app, Settings settings);
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    /// The loader attached to `app`, or nullptr. The only global of this layer: a table of attached loaders.
    static Resources* Of(const Application& app);
    static std::filesystem::path DefaultRoot();

    const std::filesystem::path& Root() const;
    /// The component types and enum names template files may use.
    ComponentRegistry& Components() { return _components; }
    const ComponentRegistry& Components() const { return _components; }

    // Loaders -----------------------------------------------------------------------------------------------
    /// Registers how to load `assetType` ("AudioClip") from files with these extensions (".wav"), tried in
    /// order. Each asset type has one loader. "Template" (.json) and "Text" (.txt, .json) are built in; data
    /// asset types register themselves on first Load<T>.
    void RegisterLoader(std::string assetType, std::vector<std::string> extensions, LoaderFn fn);
    /// The same for a C++ type T with T::kAssetType; Load<T> then checks it gets that type back.
    template <class T>
    void RegisterLoader(std::vector<std::string> extensions,
                        std::function<std::shared_ptr<const T>(const std::filesystem::path&)> fn) {
        AddLoader(std::string(T::kAssetType), std::move(extensions),
                  [fn = std::move(fn)](const std::filesystem::path& file) -> std::shared_ptr<const void> {
                      return fn(file);
                  },
                  &typeid(T));
    }
    bool HasLoader(std::string_view assetType) const;
    /// Registers the loader of a data asset type now. Load<T> does it on first use; a type that templates
    /// reference through Asset<T> fields must be registered before those templates load.
    template <class T>
        requires Reflectable<T>
    void RegisterDataAsset() {
        RegisterLoader<T>({".json"}, [this](const std::filesystem::path& file) -> std::shared_ptr<const T> {
            auto asset = std::make_shared<T>();
            if (!ReadDataAsset(RecordInfoOf<T>(), asset.get(), file)) return nullptr;
            return asset;
        });
    }

    // Loading -----------------------------------------------------------------------------------------------
    /// The resource of type T at `path` ("Maps/Map3", no extension), loaded on first use and then shared:
    /// the same path gives the same pointer while it is cached. nullptr (and a logged error) when it is
    /// missing or cannot be read. T is Template, a type with a registered loader, or a data asset: a
    /// Reflectable record with `static constexpr std::string_view kAssetType`, read from .json by its fields.
    template <class T>
    std::shared_ptr<const T> Load(std::string_view path) {
        EnsureLoader<T>();
        return std::static_pointer_cast<const T>(LoadTyped(T::kAssetType, path, &typeid(T)));
    }
    std::shared_ptr<const void> Load(std::string_view assetType, std::string_view path);

    /// Whether a file for `path` exists, without loading or logging: for probing numbered series.
    template <class T>
    bool Exists(std::string_view path) {
        EnsureLoader<T>();
        return Exists(T::kAssetType, path);
    }
    bool Exists(std::string_view assetType, std::string_view path) const;

    /// Every resource of type T directly in `folder` (not its subfolders), sorted by name (byte order).
    /// Files that fail to load are logged and left out; a missing folder gives an empty list.
    template <class T>
    std::vector<Named<T>> LoadAll(std::string_view folder) {
        EnsureLoader<T>();
        std::vector<Named<T>> out;
        for (auto& entry : LoadAllTyped(T::kAssetType, folder, &typeid(T)))
            out.push_back({std::move(entry.name), std::move(entry.path),
                           std::static_pointer_cast<const T>(std::move(entry.asset))});
        return out;
    }
    std::vector<Named<void>> LoadAll(std::string_view assetType, std::string_view folder);

    /// A text resource (.txt, else .json) as UTF-8 without a byte-order mark; nullptr when missing. Cached.
    std::shared_ptr<const std::string> LoadText(std::string_view path);

    // Cache -------------------------------------------------------------------------------------------------
    /// Drops cached resources that nothing outside the cache holds (repeating until none is left, so a
    /// template's assets go with it). Returns how many were dropped.
    size_t ReleaseUnused();
    size_t CachedCount() const;
    /// Errors this loader has logged so far (diagnostics; loaders of other facilities count their own).
    size_t ErrorCount() const;

    // Writing -----------------------------------------------------------------------------------------------
    /// Writes a node tree as the template file `path` (<root>/<path>.json), replacing it atomically, and
    /// drops a cached template of that path. References to objects outside the tree are written as none,
    /// nested templates as their contents. False (and a logged error) when the file cannot be written.
    bool SaveTemplate(const Node& root, std::string_view path);

private:
    struct State;

    template <class T>
    void EnsureLoader() {
        if constexpr (Reflectable<T>) {
            if (!HasLoader(T::kAssetType)) RegisterDataAsset<T>();
        }
    }
    void AddLoader(std::string assetType, std::vector<std::string> extensions, LoaderFn fn,
                   const std::type_info* cppType);
    std::shared_ptr<const void> LoadTyped(std::string_view assetType, std::string_view path,
                                          const std::type_info* cppType);
    std::vector<Named<void>> LoadAllTyped(std::string_view assetType, std::string_view folder,
                                          const std::type_info* cppType);
    bool ReadDataAsset(const RecordInfo& record, void* object, const std::filesystem::path& file);
    /// Loads the assets that a file being read names, through the cache.
    std::function<detail::AssetOutcome(std::string_view assetType, std::string_view path)> AssetLoader();

    ComponentRegistry _components;
    std::unique_ptr<State> _state;
};

}  // namespace ash
