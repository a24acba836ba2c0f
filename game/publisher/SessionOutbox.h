#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct sqlite3;

namespace Kestrune::GameUtils {

/// Finished session documents waiting for the games server's acknowledgement, kept in a database file in
/// the game's data folder so that neither a failed send nor a killed process loses one. A document leaves
/// only when the server acknowledged it (or refused it for good); the server stores a session once per
/// key, so sending one again after a crash never counts it twice.
class SessionOutbox {
public:
    struct Entry {
        std::string key;
        std::string document;
        /// Server errors this document has met so far (kept across runs).
        int attempts = 0;
    };

    /// Opens or creates the file; an unreadable or corrupt file is moved aside (".corrupt-<unix time>") and
    /// a fresh one started; when no file can be written at all, the outbox lives in memory for the run.
    explicit SessionOutbox(const std::filesystem::path& file);
    /// An outbox in memory only.
    SessionOutbox();
    ~SessionOutbox();
    SessionOutbox(const SessionOutbox&) = delete;
    SessionOutbox& operator=(const SessionOutbox&) = delete;

    bool IsPersistent() const { return _persistent; }
    /// Documents kept at most: beyond, the oldest are dropped (logged) so that a game that can never reach
    /// its server does not fill the device.
    static constexpr int64_t MAX_ENTRIES = 1000;

    /// Durable when this returns true (the write is committed and synced).
    bool Add(const std::string& key, const std::string& document);
    void Remove(const std::string& key);
    /// Puts the document behind every other one, so that a document the server keeps failing on never
    /// holds the others back; `countAttempt` adds one to its attempts. Returns its attempts, or none when
    /// the key is not waiting (or the file cannot be written).
    std::optional<int> MoveBehind(const std::string& key, bool countAttempt);
    /// The oldest waiting document.
    std::optional<Entry> Oldest() const;
    size_t Size() const;

private:
    bool Open(const std::string& name);
    void Close();
    bool Exec(const char* sql) const;

    sqlite3* _db = nullptr;
    /// False once a look found the outbox empty and nothing was added since: the game asks for the oldest
    /// document every frame, and an empty outbox must not cost a query each time.
    mutable bool _mayHoldEntries = true;
    bool _persistent = false;
};

}  // namespace Kestrune::GameUtils
