/*
 * Parses JSON text, reads its root into the caller's value through ReadValue, and joins the errors
 * of a Result into one line.
 */
#include "engine/json/Json.h"

namespace ash::json {

std::string Result::Message() const {
    std::string text;
    for (const auto& error : errors) {
        if (!text.empty()) text += "; ";
        if (!error.path.empty()) text += error.path + ": ";
        text += error.message;
    }
    // With 40 errors counted and 32 kept, this appends "; and 8 more".
    if (errorCount > errors.size()) text += "; and " + std::to_string(errorCount - errors.size()) + " more";
    return text;
}

Result FromJson(std::string_view text, const FieldType& type, void* out) {
    JsonDocument document;
    // Returning before ReadValue runs is what leaves `out` untouched on malformed text.
    if (!document.Parse(text)) {
        Result result;
        result.status = Result::Status::Failed;
        result.errors.push_back({"", document.Error()});
        result.errorCount = 1;
        return result;
    }
    ReadContext context;
    const bool rootRead = ReadValue(context, type, out, document.Root());
    return context.Finish(rootRead);
}

}  // namespace ash::json
