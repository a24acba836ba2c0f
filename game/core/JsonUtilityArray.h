#pragma once
#include "game/base/JsonRecords.h"

#include <string>
#include <string_view>
#include <vector>

namespace Kestrune {

/// Bridges bare JSON arrays through the record reader and writer, which take objects at the top level.
struct JsonUtilityArray {
    template <class T>
    struct ObjectJson {
        std::vector<T> data;
        ASH_RECORD(ObjectJson, data)
    };

    /// The elements of the array text `str`; empty when the text is not an array of T.
    template <class T>
    static std::vector<T> FromJson(std::string_view str) {
        ObjectJson<T> wrapper;
        const ash::json::Result result = ash::json::FromJson("{\"data\":" + std::string(str) + "}", wrapper);
        if (result.status == ash::json::Result::Status::Failed) return {};
        return std::move(wrapper.data);
    }

    /// The bare array text of `data` ("[]" when empty).
    template <class T>
    static std::string ToJson(const std::vector<T>& data) {
        const std::string text = ash::json::ToJson(ObjectJson<T>{data});
        static constexpr size_t kPrefix = sizeof("{\"data\":") - 1;
        return text.substr(kPrefix, text.size() - kPrefix - 1);
    }
};

}  // namespace Kestrune
