/*
 * Connects the generic JSON field reader to authored files: references go to a sink to be resolved
 * later, assets are loaded on the spot, and errors pass straight to the diagnostics.
 */
#include "engine/resources/detail/FileFields.h"

namespace ash::detail {

void FileHooks::ReadRef(Handle& slot, std::string id, const FieldType& type, json::ReadContext& context) {
    if (!_deferRef) {
        context.Fail("references to scene objects are not allowed here");
        return;
    }
    _deferRef(slot, std::move(id), type, context.Path());
}

void FileHooks::ReadAsset(void* address, const FieldType& type, std::string path, json::ReadContext& context) {
    AssetOutcome outcome = _loadAsset(type.assetType, path);
    // A failure is reported without returning, so the setter below still runs, with a null asset.
    if (!outcome.asset) context.Fail(std::move(outcome.error));
    // The path is kept even when loading failed, so saving the file again does not lose it.
    type.setAsset(address, std::move(path), std::move(outcome.asset));
}

void FileHooks::WriteRef(json::JsonWriter& writer, Handle handle) {
    if (_writeRef) {
        _writeRef(writer, handle);
    } else {
        writer.Null();
    }
}

// The options hold a pointer to `hooks` and a callback that refers to `diagnostics`, so both must
// outlive every context made from them.
json::ReadContext::Options FileReadOptions(Diagnostics& diagnostics, FileHooks& hooks, std::string path) {
    json::ReadContext::Options options;
    options.reportUnknownFields = true;
    options.hooks = &hooks;
    options.path = std::move(path);
    options.onError = [&diagnostics](const std::string& at, const std::string& message) {
        diagnostics.Error(at, message);
    };
    return options;
}

}  // namespace ash::detail
