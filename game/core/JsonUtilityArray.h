#pragma once
#include "game/base/JsonRecords.h"

#include <string>
#include <string_view>
#include <vector>

namespace Kestrune {

/// Bare JSON arrays of records to and from text.
struct JsonUtilityArray {
    /// The elements of the array text `str`; empty when the text is not an array of T (or has anything
    /// after the array).
    template <class T>
    static std::vector<T> FromJson(std::string_view str) {
        std::vector<T> data;
        const ash::json::Result result = ash::json::FromJson(str, data);
        if (result.status == ash::json::Result::Status::Failed) return {};
        return data;
    }

    /// The bare array text of `data` ("[]" when empty).
    template <class T>
    static std::string ToJson(const std::vector<T>& data) {
        return ash::json::ToJson(data);
    }
};

}  // namespace Kestrune
