#pragma once
// What reading JSON text into a value found: nothing wrong, some fields rejected, or nothing read at all.
#include <cstddef>
#include <string>
#include <vector>

namespace ash::json {

/// One rejected value. `path` names it from the root ("monsters[2].level", "stats[\"hp\"]"); it is empty
/// for the text as a whole.
struct FieldError {
    std::string path;
    std::string message;
};

struct [[nodiscard]] Result {
    enum class Status {
        Ok,       ///< Every value present in the text was read.
        Partial,  ///< The text was read; the values listed in `errors` were rejected and kept their defaults.
        Failed,   ///< Malformed text or a root of the wrong kind: the output was left untouched.
    };

    Status status = Status::Ok;
    /// The first errors found, in text order (at most kMaxKeptErrors); `errorCount` counts all of them.
    std::vector<FieldError> errors;
    std::size_t errorCount = 0;

    static constexpr std::size_t kMaxKeptErrors = 32;

    bool Ok() const { return status == Status::Ok; }
    explicit operator bool() const { return Ok(); }

    /// "path: message" lines joined by "; ", with a count of the errors not kept; empty when Ok.
    std::string Message() const;
};

}  // namespace ash::json
