#pragma once
#include <memory>

namespace Kestrune::GameUtils {

/// A component's run-time resource (a connection, an open file): a copy of the component, as made from a
/// template, starts without one and opens its own.
template <class T>
class RunOnly : public std::unique_ptr<T> {
public:
    RunOnly() = default;
    RunOnly(const RunOnly&) : std::unique_ptr<T>() {}
    RunOnly& operator=(const RunOnly&) {
        this->reset();
        return *this;
    }
    RunOnly(RunOnly&&) noexcept = default;
    RunOnly& operator=(RunOnly&&) noexcept = default;
    RunOnly& operator=(std::unique_ptr<T> other) {
        std::unique_ptr<T>::operator=(std::move(other));
        return *this;
    }
};

}  // namespace Kestrune::GameUtils
