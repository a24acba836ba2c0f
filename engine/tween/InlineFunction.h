#pragma once
// A move-only callable with inline storage. Callbacks of tweens and sequences live in pooled slots, and a
// std::function would go to the heap for any capture larger than two pointers; this keeps captures of up to
// kInlineSize bytes inside the slot, so creating and stepping tweens allocates nothing in steady state.
// Larger (or throwing-move) callables still work: they fall back to one heap block.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace ash {

template <class Signature, size_t kInlineSize = 48>
class InlineFunction;

template <class R, class... Args, size_t kInlineSize>
class InlineFunction<R(Args...), kInlineSize> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}

    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, InlineFunction> && std::is_invocable_r_v<R, F&, Args...>)
    InlineFunction(F&& fn) {  // NOLINT: implicit on purpose, so lambdas pass straight into setters
        using Fn = std::decay_t<F>;
        if constexpr (kFitsInline<Fn>) {
            ::new (static_cast<void*>(_storage)) Fn(std::forward<F>(fn));
            _ops = &InlineOps<Fn>::kOps;
        } else {
            *reinterpret_cast<Fn**>(_storage) = new Fn(std::forward<F>(fn));
            _ops = &HeapOps<Fn>::kOps;
        }
    }

    InlineFunction(InlineFunction&& other) noexcept { MoveFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return _ops != nullptr; }
    R operator()(Args... args) const { return _ops->invoke(const_cast<unsigned char*>(_storage), std::forward<Args>(args)...); }

    void Reset() {
        if (_ops) {
            _ops->destroy(_storage);
            _ops = nullptr;
        }
    }
    /// True when the callable lives in the inline buffer (diagnostics and tests).
    bool IsInline() const { return _ops && _ops->isInline; }

private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*move)(void* from, void* to);
        void (*destroy)(void*);
        bool isInline;
    };

    template <class Fn>
    static constexpr bool kFitsInline = sizeof(Fn) <= kInlineSize && alignof(Fn) <= alignof(std::max_align_t) &&
                                        std::is_nothrow_move_constructible_v<Fn>;

    template <class Fn>
    struct InlineOps {
        static R Invoke(void* p, Args&&... args) { return (*static_cast<Fn*>(p))(std::forward<Args>(args)...); }
        static void Move(void* from, void* to) {
            ::new (to) Fn(std::move(*static_cast<Fn*>(from)));
            static_cast<Fn*>(from)->~Fn();
        }
        static void Destroy(void* p) { static_cast<Fn*>(p)->~Fn(); }
        static constexpr Ops kOps{&Invoke, &Move, &Destroy, true};
    };
    template <class Fn>
    struct HeapOps {
        static Fn* Get(void* p) { return *static_cast<Fn**>(p); }
        static R Invoke(void* p, Args&&... args) { return (*Get(p))(std::forward<Args>(args)...); }
        static void Move(void* from, void* to) { *static_cast<Fn**>(to) = Get(from); }
        static void Destroy(void* p) { delete Get(p); }
        static constexpr Ops kOps{&Invoke, &Move, &Destroy, false};
    };

    void MoveFrom(InlineFunction& other) {
        if (!other._ops) return;
        other._ops->move(other._storage, _storage);
        _ops = other._ops;
        other._ops = nullptr;
    }

    alignas(std::max_align_t) unsigned char _storage[kInlineSize];
    const Ops* _ops = nullptr;
};

}  // namespace ash
