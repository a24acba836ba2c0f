/*
 * Loads assets by type name and relative path, and shares each one through a cache for as long as
 * it is held there. Every load passes through State::Fetch, which normalises the path, finds the
 * loader, checks the cache and the stack of loads in progress, then finds the file and runs the
 * loader. Loaders may call back into Fetch for the assets they refer to, which is why that stack
 * exists. Fetch only returns its error text; the public load methods log and count it, while
 * AssetLoader hands it to the code that is reading the file. Loaders must be registered before the
 * first request for their type.
 */
#include "engine/resources/Resources.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/resources/detail/FileFields.h"
#include "engine/resources/detail/JsonFile.h"
#include "engine/resources/detail/TemplateIO.h"
#include "engine/scene/Node.h"

#include <fmt/format.h>

#include <fstream>
#include <map>
#include <unordered_map>

namespace ash {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kText = "Text";

// Assets that load assets (templates nesting templates, data assets naming others) recurse through the
// loader. Chains longer than this are refused, so a long chain of files cannot exhaust the stack.
constexpr size_t kMaxLoadNesting = 32;

// Holds raw pointers that the attaching constructor adds and the destructor removes. Being a local
// static, the table is built on first use, whatever the order of static initialisation elsewhere.
std::unordered_map<const Application*, Resources*>& attached() {
    static std::unordered_map<const Application*, Resources*> table;
    return table;
}

// Resource paths use '/' between folder names, are relative to the root and never leave it.
bool NormalizePath(std::string_view raw, bool allowEmpty, std::string& out, std::string& error) {
    out.clear();
    std::string segment;
    // Ends the current segment. Empty and "." segments vanish, so "/Maps//./Map3/" becomes
    // "Maps/Map3" and different spellings share one cache entry. A ".." is refused even where it
    // would stay inside the root, as in "a/../b".
    auto flush = [&]() -> bool {
        if (segment == "..") {
            error = fmt::format("invalid resource path '{}': '..' is not allowed", raw);
            return false;
        }
        if (!segment.empty() && segment != ".") {
            if (!out.empty()) out += '/';
            out += segment;
        }
        segment.clear();
        return true;
    };
    for (char c : raw) {
        if (c == '\0') {
            error = "invalid resource path: it contains a NUL character";
            return false;
        }
        // Backslashes count as separators on every platform, so a path means the same everywhere.
        if (c == '/' || c == '\\') {
            if (!flush()) return false;
        } else {
            segment += c;
        }
    }
    // The last segment has no separator after it, so it is flushed here.
    if (!flush()) return false;
    // Input such as "" or "./" reduces to nothing. That names the root folder, which is valid for
    // LoadAll but not for a single asset.
    if (out.empty() && !allowEmpty) {
        error = fmt::format("invalid resource path '{}'", raw);
        return false;
    }
    return true;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// How one asset type is read. The extensions are in order of preference. A null cppType means the
// loader was registered without a C++ type, so requests for it go unchecked.
struct Loader {
    std::vector<std::string> extensions;
    Resources::LoaderFn fn;
    const std::type_info* cppType = nullptr;
};

enum class Status { Ok, BadPath, NoLoader, NotFound, Cycle, TooDeep, Failed };

// On failure asset is null, and status and error say why.
struct Outcome {
    std::shared_ptr<const void> asset;
    Status status = Status::Ok;
    std::string error;
};

}  // namespace

// Everything the loaders share. The maps are ordered with transparent comparison, so a type can be
// looked up by string_view without building a string.
struct Resources::State {
    fs::path root;
    Application* app = nullptr;
    std::map<std::string, Loader, std::less<>> loaders;
    // Keyed by type name, then normalised path without extension. The type is part of the key
    // because one .json file can be loaded both as a template and as text.
    std::map<std::pair<std::string, std::string>, std::shared_ptr<const void>, std::less<>> cache;
    // Resources being loaded right now, outermost first: an asset reached again through its own fields or
    // nested templates is a cycle.
    std::vector<std::pair<std::string, std::string>> loading;
    size_t errors = 0;

    const Loader* FindLoader(std::string_view type) const {
        auto it = loaders.find(type);
        return it == loaders.end() ? nullptr : &it->second;
    }

    // The first extension with an existing file wins. The extension is appended to the key rather
    // than replacing one, so "v1.2" looks for "v1.2.json". File system errors count as no match
    // instead of throwing.
    std::optional<fs::path> FindFile(const Loader& loader, const std::string& key) const {
        for (auto& ext : loader.extensions) {
            fs::path file = root / (key + ext);
            std::error_code ec;
            if (fs::is_regular_file(file, ec)) return file;
        }
        return std::nullopt;
    }

    /// "Maps/Map3.json" for a file under the root.
    std::string DisplayName(const fs::path& file) const {
        // lexically_relative gives an empty path when the two cannot be related, and then the full
        // path is shown.
        fs::path relative = file.lexically_relative(root);
        return (relative.empty() ? file : relative).generic_string();
    }

    void Error(std::string_view message) {
        ++errors;
        ASH_LOG_ERROR("resources", "{}", message);
    }

    // Runs the checks from cheapest to dearest and reports the first that fails. Failures are not
    // cached, so a later request tries again and picks up a file that has since been added or
    // corrected.
    Outcome Fetch(std::string_view type, std::string_view rawPath, const std::type_info* cppType) {
        Outcome out;
        std::string key;
        if (!NormalizePath(rawPath, false, key, out.error)) {
            out.status = Status::BadPath;
            return out;
        }
        const Loader* loader = FindLoader(type);
        if (!loader) {
            out.status = Status::NoLoader;
            out.error = fmt::format("'{}': no loader is registered for the asset type '{}'", key, type);
            return out;
        }
        // Asking for one C++ type and getting another would be a bad cast: a programmer mistake.
        ASH_ASSERT(!cppType || !loader->cppType || *cppType == *loader->cppType);
        auto cacheKey = std::pair<std::string, std::string>(std::string(type), key);
        // A cached asset returns before the cycle and depth checks, since it needs no further
        // loading.
        if (auto it = cache.find(cacheKey); it != cache.end()) {
            out.asset = it->second;
            return out;
        }
        // With x, a and b in progress, a request for a starts the chain at a and reports "a -> b
        // -> a", leaving out x, which is not part of the loop. The type is compared too, so the
        // same path under another type is no cycle.
        for (size_t i = 0; i < loading.size(); ++i) {
            if (loading[i] != cacheKey) continue;
            std::string chain;
            for (size_t j = i; j < loading.size(); ++j) chain += loading[j].second + " -> ";
            out.status = Status::Cycle;
            out.error = fmt::format("asset cycle: {}{}; the reference is left empty", chain, key);
            return out;
        }
        // At this point the new asset is not on the stack yet, so 32 loads may be in progress and
        // the 33rd is refused.
        if (loading.size() >= kMaxLoadNesting) {
            out.status = Status::TooDeep;
            out.error = fmt::format("'{}': assets nest more than {} deep ({} -> ... -> {}); the reference is left empty",
                                    key, kMaxLoadNesting, loading.front().second, loading.back().second);
            return out;
        }
        std::optional<fs::path> file = FindFile(*loader, key);
        if (!file) {
            std::string tried;
            for (auto& ext : loader->extensions) tried += (tried.empty() ? "" : ", ") + key + ext;
            out.status = Status::NotFound;
            out.error = fmt::format("'{}' not found ({} {} looked for {} under {})", key, type,
                                    loader->extensions.size() == 1 ? "file" : "files", tried, root.string());
            return out;
        }
        loading.push_back(cacheKey);
        // Pops on every way out, including the early return for a failed load. Nested fetches pop
        // their own entries first, so the last one is this asset's. It refers to the vector
        // itself, which stays valid when nested pushes reallocate.
        struct Pop {
            std::vector<std::pair<std::string, std::string>>& stack;
            ~Pop() { stack.pop_back(); }
        } pop{loading};
        // An exception stops here and becomes an error text, so one failing nested asset does not
        // unwind the loaders around it.
        try {
            out.asset = loader->fn(*file);
        } catch (const std::exception& e) {
            out.error = fmt::format("{}: the {} loader failed: {}", DisplayName(*file), type, e.what());
        } catch (...) {
            out.error = fmt::format("{}: the {} loader failed", DisplayName(*file), type);
        }
        if (!out.asset) {
            out.status = Status::Failed;
            // Reached without a text when the loader returned null instead of throwing.
            if (out.error.empty()) out.error = fmt::format("'{}' could not be loaded as {}", key, type);
            return out;
        }
        // Stored only once complete, so a request made during loading meets the cycle check and
        // never a half-built asset.
        cache.emplace(std::move(cacheKey), out.asset);
        return out;
    }
};

Resources::Resources() : Resources(Settings{}) {}

Resources::Resources(Application& app) : Resources(app, Settings{}) {}

// Registers the two built-in loaders. Both lambdas capture this, so the object must stay at its
// address for as long as they can run.
Resources::Resources(Settings settings) : _state(std::make_unique<State>()) {
    _state->root = std::move(settings.root);

    RegisterLoader<Template>({".json"}, [this](const fs::path& file) -> std::shared_ptr<const Template> {
        detail::Diagnostics diagnostics(_state->DisplayName(file), _state->errors);
        json::JsonDocument document;
        if (!detail::ParseJsonFile(file, document, diagnostics)) return nullptr;
        std::string path = diagnostics.File();
        // Cuts the extension from the display name: "Maps/Map3.json" becomes "Maps/Map3", the same
        // form as the cache key.
        path.resize(path.size() - file.extension().string().size());
        std::unique_ptr<Node> root =
            detail::ReadTemplate(document.Root(), file.stem().string(), diagnostics, _components, AssetLoader());
        if (!root) return nullptr;
        return std::make_shared<const Template>(std::move(path), std::move(root));
    });

    RegisterLoader(std::string(kText), {".txt", ".json"}, [this](const fs::path& file) -> std::shared_ptr<const void> {
        std::string error;
        std::optional<std::string> text = detail::ReadFile(file, error);
        if (!text) {
            _state->Error(fmt::format("{}: {}", _state->DisplayName(file), error));
            return nullptr;
        }
        // Drops a UTF-8 byte order mark, so the text starts with its first real character.
        if (text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
        return std::make_shared<const std::string>(std::move(*text));
    });
    // The untyped RegisterLoader stores no C++ type. Setting it here lets Fetch check the type
    // that LoadText asks for.
    _state->loaders[std::string(kText)].cppType = &typeid(std::string);
}

Resources::Resources(Application& app, Settings settings) : Resources(std::move(settings)) {
    // Checked before the table entry is written, because the assignment below would silently
    // replace an earlier owner.
    ASH_ASSERT(!Of(app));  // one loader per application
    attached()[&app] = this;
    _state->app = &app;
}

// Detaches first, so Of already returns nullptr while cached assets are being destroyed.
Resources::~Resources() {
    if (_state->app) attached().erase(_state->app);
    // Assets may hold other cached assets: drop the cache before the loaders that might be needed to free them.
    _state->cache.clear();
}

Resources* Resources::Of(const Application& app) {
    auto it = attached().find(&app);
    return it == attached().end() ? nullptr : it->second;
}

fs::path Resources::DefaultRoot() {
#ifdef ASH_DEFAULT_RESOURCES_ROOT
    return ASH_DEFAULT_RESOURCES_ROOT;
#else
    return "resources";
#endif
}

const fs::path& Resources::Root() const { return _state->root; }

void Resources::RegisterLoader(std::string assetType, std::vector<std::string> extensions, LoaderFn fn) {
    AddLoader(std::move(assetType), std::move(extensions), std::move(fn), nullptr);
}

// Both kinds of registration end here. The duplicate check matters because emplace keeps an
// existing entry and would drop the new loader without a sign.
void Resources::AddLoader(std::string assetType, std::vector<std::string> extensions, LoaderFn fn,
                          const std::type_info* cppType) {
    ASH_ASSERT(!assetType.empty() && !extensions.empty() && fn);
    ASH_ASSERT(!HasLoader(assetType));  // one loader per asset type
    // Accepts "json" as well as ".json". FindFile joins key and extension directly, so the dot has
    // to be there.
    for (auto& ext : extensions) {
        if (!ext.starts_with('.')) ext.insert(ext.begin(), '.');
    }
    _state->loaders.emplace(std::move(assetType), Loader{std::move(extensions), std::move(fn), cppType});
}

bool Resources::HasLoader(std::string_view assetType) const { return _state->FindLoader(assetType) != nullptr; }

std::shared_ptr<const void> Resources::Load(std::string_view assetType, std::string_view path) {
    return LoadTyped(assetType, path, nullptr);
}

// Logs and counts a failure once, at the outermost request, and returns null.
std::shared_ptr<const void> Resources::LoadTyped(std::string_view assetType, std::string_view path,
                                                 const std::type_info* cppType) {
    Outcome o = _state->Fetch(assetType, path, cppType);
    if (!o.asset) _state->Error(o.error);
    return o.asset;
}

// Looks for the file without loading it and logs nothing; a bad path or unknown type is simply
// false. The cache is not asked, so an asset still cached after its file was deleted gives false.
bool Resources::Exists(std::string_view assetType, std::string_view path) const {
    std::string key;
    std::string error;
    const Loader* loader = _state->FindLoader(assetType);
    if (!loader || !NormalizePath(path, false, key, error)) return false;
    return _state->FindFile(*loader, key).has_value();
}

std::vector<Named<void>> Resources::LoadAll(std::string_view assetType, std::string_view folder) {
    return LoadAllTyped(assetType, folder, nullptr);
}

// Loads the files directly inside one folder, without descending into subfolders. A bad path or
// missing loader counts as an error, but a folder that cannot be opened only gives a warning and
// an empty result.
std::vector<Named<void>> Resources::LoadAllTyped(std::string_view assetType, std::string_view folder,
                                                 const std::type_info* cppType) {
    std::vector<Named<void>> out;
    std::string key;
    std::string error;
    if (!NormalizePath(folder, true, key, error)) {
        _state->Error(error);
        return out;
    }
    const Loader* loader = _state->FindLoader(assetType);
    if (!loader) {
        _state->Error(fmt::format("'{}': no loader is registered for the asset type '{}'", key, assetType));
        return out;
    }
    const fs::path dir = _state->root / key;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) {
        ASH_LOG_WARN("resources", "'{}': folder not found under {}; no {} loaded", key, _state->root.string(),
                     assetType);
        return out;
    }
    // One entry per name: a file with several matching extensions loads as the loader prefers (as Load does).
    std::map<std::string, bool> names;
    // The error_code form of increment does not throw. If listing fails part-way, the names
    // gathered so far are still loaded.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const std::string file = it->path().filename().string();
        if (file.starts_with('.')) continue;
        // For text, "notes.txt" and "notes.json" both give the name "notes", which is loaded once,
        // from the .txt file.
        for (auto& ext : loader->extensions) {
            if (file.size() > ext.size() && EndsWith(file, ext)) {
                names.emplace(file.substr(0, file.size() - ext.size()), true);
                break;
            }
        }
    }
    // Loading starts after the listing is finished. The map is sorted, so results come in name
    // order whatever order the file system lists them in.
    for (auto& [name, unused] : names) {
        std::string path = key.empty() ? name : key + "/" + name;
        Outcome o = _state->Fetch(assetType, path, cppType);
        if (!o.asset) {
            _state->Error(o.error);
            // One broken file is reported and skipped; the others still load.
            continue;
        }
        out.push_back({name, std::move(path), std::move(o.asset)});
    }
    return out;
}

std::shared_ptr<const std::string> Resources::LoadText(std::string_view path) {
    // The cast is valid because the text loader always stores a std::string. A failed load stays
    // null through it.
    return std::static_pointer_cast<const std::string>(LoadTyped(kText, path, &typeid(std::string)));
}

// Drops entries that nobody but the cache holds, and returns how many. If A holds B and nothing
// else does, the first pass frees A, the second finds B down to one holder and frees it, and the
// third finds nothing and ends the loop, giving 2.
size_t Resources::ReleaseUnused() {
    size_t released = 0;
    for (bool again = true; again;) {
        again = false;
        // Freed after the pass: an asset's destructor may release the last hold on other cached entries.
        std::vector<std::shared_ptr<const void>> dying;
        for (auto it = _state->cache.begin(); it != _state->cache.end();) {
            if (it->second.use_count() == 1) {
                // Moved out before the erase, so erasing the entry does not run the asset's
                // destructor while the map is being walked.
                dying.push_back(std::move(it->second));
                it = _state->cache.erase(it);
                ++released;
                again = true;
            } else {
                ++it;
            }
        }
    }
    return released;
}

size_t Resources::CachedCount() const { return _state->cache.size(); }

size_t Resources::ErrorCount() const { return _state->errors; }

// The returned function captures this and must not outlive the object. It asks without a C++ type,
// so the caller has to know what the type name stands for.
detail::AssetLoader Resources::AssetLoader() {
    return [this](std::string_view type, std::string_view path) {
        Outcome o = _state->Fetch(type, path, nullptr);
        return detail::AssetOutcome{std::move(o.asset), std::move(o.error)};
    };
}

// Fills an object the caller owns. When the file cannot be parsed or its root is not a JSON
// object, it returns false with the object untouched. After that it returns true whatever
// ReadFields reports about single fields.
bool Resources::ReadDataAsset(const RecordInfo& record, void* object, const fs::path& file) {
    detail::Diagnostics diagnostics(_state->DisplayName(file), _state->errors);
    json::JsonDocument document;
    if (!detail::ParseJsonFile(file, document, diagnostics)) return false;
    if (document.Root().GetKind() != json::JsonValue::Kind::Object) {
        diagnostics.Error({}, fmt::format("expected an object of {} fields, got {}", record.name,
                                          document.Root().KindName()));
        return false;
    }
    detail::FileHooks hooks(_components, AssetLoader());
    json::ReadContext context(detail::FileReadOptions(diagnostics, hooks));
    json::ReadFields(context, record.fields, object, document.Root());
    return true;
}

// Writes the node tree as a .json file under the root, creating folders as needed. Each failure is
// logged and counted, and gives false.
bool Resources::SaveTemplate(const Node& root, std::string_view path) {
    std::string key;
    std::string error;
    if (!NormalizePath(path, false, key, error)) {
        _state->Error(error);
        return false;
    }
    const fs::path file = _state->root / (key + ".json");
    const std::string display = key + ".json";
    const std::string text = detail::WriteTemplate(root, _components, display);
    std::error_code ec;
    // The result is not looked at here: if the folder is missing, opening the temporary file fails
    // and is reported below.
    fs::create_directories(file.parent_path(), ec);
    // Written next to the target, then renamed over it: a failure half-way never leaves a truncated file.
    const fs::path temporary = fs::path(file).concat(".tmp");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        // One test after the flush covers a failed open, write or flush, as the stream keeps its
        // failed state.
        if (!out) {
            _state->Error(fmt::format("{}: cannot be written under {}", display, _state->root.string()));
            out.close();
            fs::remove(temporary, ec);
            return false;
        }
    }
    fs::rename(temporary, file, ec);
    if (ec) {
        // The message is built before the remove, which overwrites ec.
        _state->Error(fmt::format("{}: cannot be written: {}", display, ec.message()));
        fs::remove(temporary, ec);
        return false;
    }
    // The next Load reads the new file. Code still holding the old template keeps it unchanged
    // through its shared pointer.
    _state->cache.erase(std::pair<std::string, std::string>(std::string(Template::kAssetType), key));
    return true;
}

}  // namespace ash
