#pragma once
// What authored files (templates, data assets) add to the field reader: enum values by name, assets
// loaded by path, references to the file's own objects, and every error logged with the file and path.
#include "engine/json/FieldJson.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/detail/Diagnostics.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ash::detail {

/// What loading an asset a file refers to gave: the asset, or why there is none.
struct AssetOutcome {
    std::shared_ptr<const void> asset;
    std::string error;
};

using AssetLoader = std::function<AssetOutcome(std::string_view assetType, std::string_view path)>;

class FileHooks final : public json::FieldHooks {
public:
    /// Takes a {"ref": id} to resolve once every id of the file is known; `path` locates it for errors.
    using RefSink = std::function<void(Handle& slot, std::string id, const FieldType& type, std::string path)>;
    /// The form of a reference in a written file.
    using RefWriter = std::function<void(json::JsonWriter& writer, Handle handle)>;

    /// Without a sink, references to scene objects are refused (data assets hold none).
    FileHooks(const ComponentRegistry& registry, AssetLoader loadAsset, RefSink deferRef = {},
              RefWriter writeRef = {})
        : _registry(registry),
          _loadAsset(std::move(loadAsset)),
          _deferRef(std::move(deferRef)),
          _writeRef(std::move(writeRef)) {}

    const EnumNames* NamesOf(const FieldType& enumType) const override { return _registry.FindEnum(enumType); }
    void ReadRef(Handle& slot, std::string id, const FieldType& type, json::ReadContext& context) override;
    void ReadAsset(void* address, const FieldType& type, std::string path, json::ReadContext& context) override;
    void WriteRef(json::JsonWriter& writer, Handle handle) override;

private:
    const ComponentRegistry& _registry;
    AssetLoader _loadAsset;
    RefSink _deferRef;
    RefWriter _writeRef;
};

/// Reading fields of one file at `path` inside it: unknown field names reported, every error logged
/// through `diagnostics` as it is found.
json::ReadContext::Options FileReadOptions(Diagnostics& diagnostics, FileHooks& hooks, std::string path = {});

}  // namespace ash::detail
