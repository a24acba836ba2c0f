#pragma once
#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace ash {

/// Identifies one subscription; 0 is none.
using EventToken = uint64_t;

/// A multicast event: listeners run synchronously, in subscription order. Safe against changes while raising:
/// a listener removed during a raise is not called afterwards in that raise; one added during a raise is first
/// called by the next raise. A listener subscribed with an owner is skipped (and dropped) once its owner died.
/// Copying an event gives an empty one: listeners belong to the instance they subscribed to.
template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    EventToken Subscribe(std::function<void(Args...)> fn) { return Add(Handle{}, std::move(fn)); }
    /// The listener lives as long as `owner`; it is never called after the owner is destroyed.
    EventToken Subscribe(const Object* owner, std::function<void(Args...)> fn) {
        return Add(owner ? owner->GetHandle() : Handle{}, std::move(fn));
    }
    template <class C>
    EventToken Subscribe(C* owner, void (C::*method)(Args...)) {
        return Subscribe(owner, [owner, method](Args... args) { (owner->*method)(args...); });
    }

    void Unsubscribe(EventToken token) {
        for (auto* list : {&_listeners, &_pending})
            for (auto& l : *list)
                if (l.token == token) l.removed = true;
        Compact();
    }
    /// Removes every listener subscribed with this owner.
    void UnsubscribeOwner(const Object* owner) {
        if (!owner) return;
        for (auto* list : {&_listeners, &_pending})
            for (auto& l : *list)
                if (l.owned && l.owner == owner->GetHandle()) l.removed = true;
        Compact();
    }
    void Clear() {
        for (auto* list : {&_listeners, &_pending})
            for (auto& l : *list) l.removed = true;
        Compact();
    }

    void Raise(Args... args) {
        ++_raising;
        for (size_t i = 0; i < _listeners.size(); ++i) {
            Listener& l = _listeners[i];
            if (l.removed) continue;
            if (l.owned && !Object::Resolve(l.owner)) {
                l.removed = true;
                continue;
            }
            l.fn(args...);
        }
        --_raising;
        Compact();
    }
    void operator()(Args... args) { Raise(args...); }

    size_t ListenerCount() const {
        size_t n = 0;
        for (auto* list : {&_listeners, &_pending})
            for (auto& l : *list)
                if (!l.removed && (!l.owned || Object::Resolve(l.owner))) ++n;
        return n;
    }

private:
    struct Listener {
        EventToken token;
        Handle owner;
        bool owned;
        bool removed;
        std::function<void(Args...)> fn;
    };

    EventToken Add(Handle owner, std::function<void(Args...)> fn) {
        const EventToken token = ++_nextToken;
        // While raising, the live list must not reallocate under the running listener.
        auto& list = _raising ? _pending : _listeners;
        list.push_back(Listener{token, owner, !owner.IsNull(), false, std::move(fn)});
        return token;
    }

    void Compact() {
        if (_raising) return;
        std::erase_if(_listeners, [](const Listener& l) { return l.removed; });
        for (auto& l : _pending)
            if (!l.removed) _listeners.push_back(std::move(l));
        _pending.clear();
    }

    std::vector<Listener> _listeners;
    std::vector<Listener> _pending;
    EventToken _nextToken = 0;
    int _raising = 0;
};

}  // namespace ash
