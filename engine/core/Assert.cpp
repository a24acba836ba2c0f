/*
 * Sends failed assertions through one replaceable function pointer, which starts out at a handler
 * that prints and aborts.
 */
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace ash {
namespace {

void defaultHandler(std::string_view expression, std::string_view file, int line) {
    // The lengths are passed because a string_view need not end in a null.
    std::fprintf(stderr, "assertion failed: %.*s at %.*s:%d\n", int(expression.size()), expression.data(),
                 int(file.size()), file.data(), line);
    std::abort();
}

AssertHandler g_handler = defaultHandler;

}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
    AssertHandler previous = g_handler;
    // Null restores the default, so AssertFailed can call g_handler unchecked.
    g_handler = handler ? handler : defaultHandler;
    return previous;
}

void AssertFailed(std::string_view expression, std::string_view file, int line) { g_handler(expression, file, line); }

}  // namespace ash
