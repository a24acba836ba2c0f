/*
 * Copies log messages of one category, or of every category, into a list that a test can search.
 * The object is itself the sink: it registers on construction, and since the log refers to it
 * until its destructor runs, copying is disabled. Receive appends under a mutex, and the readers
 * work on a snapshot copied under the same mutex, so two calls in a row can see different lists.
 */
#pragma once
// Records what is logged while it lives, for tests that check a failure was reported (and how).
#include "engine/core/Log.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ash::test {

class LogRecorder : public log::Sink {
public:
    struct Entry {
        std::string category;
        log::Level level;
        std::string message;
    };

    /// Records one category, or every category when `category` is empty.
    explicit LogRecorder(std::string category = {}) : _category(std::move(category)) { log::AddSink(*this); }
    // Runs before the members are destroyed, so the mutex and the list still exist while the sink
    // is being removed.
    ~LogRecorder() override { log::RemoveSink(*this); }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    void Receive(std::string_view category, log::Level level, std::string_view message) override {
        // Read without the lock: the category is set once in the constructor.
        if (!_category.empty() && category != _category) return;
        std::lock_guard lock(_mutex);
        _entries.push_back(Entry{std::string(category), level, std::string(message)});
    }

    std::vector<Entry> Entries() const {
        std::lock_guard lock(_mutex);
        return _entries;
    }
    /// The messages, in order.
    std::vector<std::string> Messages() const { return Where([](const Entry&) { return true; }); }
    std::vector<std::string> Lines() const { return Messages(); }
    std::vector<std::string> Errors() const {
        // Relies on the levels being ordered by severity; Error itself counts.
        return Where([](const Entry& e) { return e.level >= log::Level::Error; });
    }
    size_t Size() const { return Entries().size(); }
    /// Messages that contain `fragment`.
    size_t Count(std::string_view fragment) const {
        const std::vector<std::string> all = Messages();
        return size_t(std::count_if(all.begin(), all.end(), [&](const std::string& m) {
            return m.find(fragment) != std::string::npos;
        }));
    }
    bool Contains(std::string_view fragment) const { return Count(fragment) > 0; }
    bool AnyErrorContains(std::string_view fragment) const {
        const std::vector<std::string> errors = Errors();
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& e) { return e.find(fragment) != std::string::npos; });
    }
    /// Every message, one per line, for failure output.
    std::string Text() const {
        std::string all;
        for (const std::string& m : Messages()) all += m + "\n";
        return all;
    }
    void Clear() {
        std::lock_guard lock(_mutex);
        _entries.clear();
    }

private:
    template <class Predicate>
    std::vector<std::string> Where(Predicate keep) const {
        std::vector<std::string> out;
        // Walks a copy, so `keep` runs without the lock held and a predicate that logs cannot
        // deadlock.
        for (const Entry& e : Entries())
            if (keep(e)) out.push_back(e.message);
        return out;
    }

    std::string _category;
    // Mutable so that the const readers can lock it.
    mutable std::mutex _mutex;
    std::vector<Entry> _entries;
};

}  // namespace ash::test
