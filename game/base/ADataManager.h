#pragma once
#include "game/base/JsonRecords.h"
#include "game/base/VXBehaviour.h"

#include <string>
#include <string_view>

namespace Kestrune {

/// The key scheme of the game's stores over the device preference store: every key is prefix + key text +
/// the decimal version ("LEVEL" with prefix "" and version 1 is stored as "LEVEL1"). Booleans are stored
/// as the integers 1 and 0, records as compact JSON text. Writes go to the store at once; nothing is cached.
class ADataManager : public VXBehaviour {
public:
    ADataManager(std::string prefix, int version) : _version(version), _prefix(std::move(prefix)) {}

    /// The stored key of a key text.
    std::string GetKey(std::string_view key) const;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    /// With `forceDeletion`, erases the whole preference store (every key of every scheme); otherwise
    /// does nothing.
    void DeleteAll(bool forceDeletion);
    /// Makes every write so far durable on the device now.
    void ForceSave();

    int GetInt(std::string_view key, int defaultValue) const;
    void SetInt(std::string_view key, int value);
    /// The stored integer when it lies in [min, max]; otherwise `defaultValue` (an out-of-range value is
    /// reported and replaced in the store).
    int GetIntInRange(std::string_view key, int defaultValue, int min, int max) const;
    /// Adds `delta`, held within [min, max] (never overflowing); returns the stored result.
    int AddInt(std::string_view key, int delta, int defaultValue, int min, int max);
    /// True exactly when the stored integer is 1.
    bool GetBool(std::string_view key, bool defaultValue) const;
    void SetBool(std::string_view key, bool value);
    float GetFloat(std::string_view key, float defaultValue) const;
    void SetFloat(std::string_view key, float value);
    std::string GetString(std::string_view key, std::string_view value) const;
    void SetString(std::string_view key, std::string_view value);

    /// The record stored under `key`, or parsed from `value` when the key is absent. Fields the text does
    /// not mention keep T's defaults. A stored text that does not parse, or holds values of the wrong kind,
    /// is reported once (naming the stored key) and replaced in the store by the record as read, so other
    /// keys are left alone and the next read is clean.
    template <class T>
    T GetObject(std::string_view key, std::string_view value) const {
        const std::string stored = GetString(key, value);
        T out{};
        const ash::json::Result result = ash::json::FromJson(stored, out);
        if (!result.Ok()) {
            ReportBadRecord(key, result);
            if (HasKey(key)) const_cast<ADataManager*>(this)->SetString(key, ash::json::ToJson(out));
        }
        return out;
    }
    template <class T>
    void SetObject(std::string_view key, const T& value) {
        SetString(key, ash::json::ToJson(value));
    }

private:
    void ReportBadRecord(std::string_view key, const ash::json::Result& result) const;

    int _version = 1;
    std::string _prefix;
};

}  // namespace Kestrune
