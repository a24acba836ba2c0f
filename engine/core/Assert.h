#pragma once
// Programmer mistakes stop the program loudly; the handler is pluggable so tests can observe them.
#include <string_view>

namespace ash {

using AssertHandler = void (*)(std::string_view expression, std::string_view file, int line);

/// Replaces the handler called on a failed ASH_ASSERT; the default logs and aborts. Returns the previous one.
AssertHandler SetAssertHandler(AssertHandler handler);
void AssertFailed(std::string_view expression, std::string_view file, int line);

}  // namespace ash

#define ASH_ASSERT(cond) ((cond) ? (void)0 : ::ash::AssertFailed(#cond, __FILE__, __LINE__))
