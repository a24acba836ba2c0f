/*
 * Calls a function on components in order while letting that function add or remove components.
 * Outside a pass, changes go straight into the sorted _entries; during one, indices must stay
 * valid, so Run applies the changes once its loop is over. Entries are raw pointers, so a
 * component must be removed before it is destroyed.
 */
#pragma once
// The components of one per-frame handler, kept sorted by (execution order, sequence). Safe against changes
// while running: removals leave a hole, additions wait until the pass ends.
#include "engine/scene/Component.h"

#include <algorithm>
#include <vector>

namespace ash {

class TickList {
public:
    void Add(Component& c, int order) {
        Entry e{order, c.Sequence(), &c};
        if (_running) {
            _pending.push_back(e);
        } else {
            Insert(e);
        }
    }

    // The binary search needs the same order value that was given to Add; with another one the
    // entry is not found and stays listed.
    void Remove(Component& c, int order) {
        Entry key{order, c.Sequence(), &c};
        auto it = std::lower_bound(_entries.begin(), _entries.end(), key, Less);
        if (it != _entries.end() && it->component == &c) {
            if (_running) {
                it->component = nullptr;
                _holes = true;
            } else {
                _entries.erase(it);
            }
            return;
        }
        // A component added and removed within one pass is still only here.
        std::erase_if(_pending, [&](const Entry& p) { return p.component == &c; });
    }

    template <class F>
    void Run(F&& f) {
        _running = true;
        // Testing the pointer just before the call skips components removed earlier in this same
        // pass.
        for (size_t i = 0; i < _entries.size(); ++i)
            if (Component* c = _entries[i].component) f(*c);
        _running = false;
        if (_holes) {
            std::erase_if(_entries, [](const Entry& e) { return e.component == nullptr; });
            _holes = false;
        }
        for (auto& e : _pending) Insert(e);
        _pending.clear();
    }

    size_t Size() const { return _entries.size() + _pending.size(); }

private:
    struct Entry {
        int order;
        uint64_t sequence;
        Component* component;
    };
    static bool Less(const Entry& a, const Entry& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    }
    void Insert(const Entry& e) { _entries.insert(std::upper_bound(_entries.begin(), _entries.end(), e, Less), e); }

    std::vector<Entry> _entries;
    std::vector<Entry> _pending;
    bool _running = false;
    bool _holes = false;
};

}  // namespace ash
