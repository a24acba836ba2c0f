#pragma once
// Field values to and from JSON through the type-erased field tables, shared by templates and data assets.
#include "engine/core/Handle.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/detail/Diagnostics.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ash::detail {

/// What loading an asset a file refers to gave: the asset, or why there is none.
struct AssetOutcome {
    std::shared_ptr<const void> asset;
    std::string error;
};

struct FieldReader {
    Diagnostics& diagnostics;
    const ComponentRegistry& registry;
    std::function<AssetOutcome(std::string_view assetType, std::string_view path)> loadAsset;
    /// Takes a {"ref": id} to resolve once every id of the file is known. Empty where references to scene
    /// objects make no sense (data assets).
    std::function<void(Handle& slot, std::string id, const FieldType& type, std::string pointer)> deferRef;

    /// Reads `value` into the field at `address`. On a mismatch the error is reported and the target keeps
    /// what it held; containers read what they can.
    void Read(const FieldType& type, void* address, const nlohmann::ordered_json& value, const std::string& pointer);
    /// Reads an object of field values; unknown names are reported, absent ones keep their defaults.
    void ReadFields(const std::vector<FieldInfo>& fields, void* owner, const nlohmann::ordered_json& object,
                    const std::string& pointer);
};

struct FieldWriter {
    const ComponentRegistry& registry;
    /// The JSON of a reference: {"ref": id} or null.
    std::function<nlohmann::ordered_json(Handle)> writeRef;

    nlohmann::ordered_json Write(const FieldType& type, const void* address);
    nlohmann::ordered_json WriteFields(const std::vector<FieldInfo>& fields, const void* owner);
};

/// Reads [x, y, z] into `out`; false with a message when it is anything else.
bool ReadVec3(const nlohmann::ordered_json& value, float* out, std::string& error);
/// A rotation written as [x, y, z] Euler degrees or an [x, y, z, w] quaternion (normalised).
bool ReadRotation(const nlohmann::ordered_json& value, glm::quat& out, std::string& error);
/// The JSON kind of a value, for messages ("string", "array").
std::string_view KindName(const nlohmann::ordered_json& value);
/// A float as the shortest decimal that reads back as the same float (0.1f is written 0.1).
nlohmann::ordered_json FloatJson(float value);

}  // namespace ash::detail
