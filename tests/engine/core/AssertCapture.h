#pragma once
// Observes failed assertions instead of aborting, for tests of programmer-mistake paths.
#include "engine/core/Assert.h"

#include <string>
#include <vector>

namespace ash::test {

/// While alive, failed ASH_ASSERTs (and other AssertFailed reports) are recorded and execution continues.
class AssertCapture {
public:
    AssertCapture() : _previous(SetAssertHandler(&Record)) { Failures().clear(); }
    ~AssertCapture() { SetAssertHandler(_previous); }
    AssertCapture(const AssertCapture&) = delete;
    AssertCapture& operator=(const AssertCapture&) = delete;

    /// The expressions (or messages) of the failures seen so far.
    static std::vector<std::string>& Failures() {
        static std::vector<std::string> failures;
        return failures;
    }

    static void Record(std::string_view expression, std::string_view, int) { Failures().emplace_back(expression); }

private:
    AssertHandler _previous;
};

}  // namespace ash::test
