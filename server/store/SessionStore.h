#pragma once
// Where posted sessions and the operators' game settings live. One session is stored once per session
// key however often it is posted: a game that resends after a lost acknowledgement is told "duplicate"
// and nothing is counted twice. Writes from all request threads are committed together by one writer
// (group commit), so an acknowledgement always follows a durable commit and the disk is synced once per
// batch, not once per session. On PostgreSQL a few writers commit side by side.
#include "server/document/SessionRecord.h"
#include "server/store/Database.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

namespace Kestrune::Server {

struct StoreOptions {
    /// An SQLite file path or a "postgresql://" URI.
    std::string target = "kestrune-server.sqlite";
    /// SQLite only: "FULL" or "NORMAL" (see SqliteDatabase).
    std::string sqliteSync = "FULL";
    /// Sessions committed in one transaction at most.
    size_t maxBatch = 256;
    /// Writer connections, each committing its own batches; 0 picks one for SQLite (it has a single
    /// writer anyway) and four for PostgreSQL, whose commits can overlap.
    size_t writers = 0;
};

enum class StoreOutcome { Stored, Duplicate, Failed };

struct GameSummary {
    std::string gameKey;
    std::string name;
    int64_t sessions = 0;
    int64_t lastSessionAt = 0;
};

class SessionStore {
public:
    static std::unique_ptr<SessionStore> Open(const StoreOptions& options, std::string& error);
    ~SessionStore();
    SessionStore(const SessionStore&) = delete;
    SessionStore& operator=(const SessionStore&) = delete;

    /// Blocks until the session is committed (or found already stored). Thread-safe. `receivedAt` is in
    /// Unix seconds. On Failed, `error` says why and nothing of the session was kept.
    StoreOutcome Store(const SessionRecord& record, int64_t receivedAt, std::string& error);

    /// Known games accept posts and get settings answers. Thread-safe, answered from memory.
    bool IsKnownGame(const std::string& gameKey) const;
    /// Adds the game with default settings unless it is known; true when it is known afterwards.
    bool RegisterGame(const std::string& gameKey, std::string& error);
    std::optional<std::string> GameSettings(const std::string& gameKey);
    /// `settings` must be normalised already (NormaliseGameSettings).
    bool PutGameSettings(const std::string& gameKey, const std::string& settings, std::string& error);
    std::vector<GameSummary> Games();

    /// Every dashboard figure of one game since `since` (Unix seconds) as JSON; sessions are counted in
    /// buckets of `bucketSeconds`. Empty on a database failure, with `error` set.
    std::string Stats(const std::string& gameKey, int64_t since, int64_t bucketSeconds, std::string& error);
    /// Stored documents of one game, newest first, as a JSON array text.
    std::string Documents(const std::string& gameKey, int64_t limit, int64_t offset, std::string& error);
    /// Sessions stored for the game, or for every game when `gameKey` is empty; -1 on failure.
    int64_t CountSessions(const std::string& gameKey = "");
    /// Level rows stored in total (checks in tests and the load program that nothing doubled).
    int64_t CountLevelRows();

    const char* Backend() const;

private:
    struct Pending;
    SessionStore() = default;
    bool CreateSchema(std::string& error);
    /// Under _readerMutex: replaces the reader's connection if it was lost (a database restart).
    void ReviveReader();
    bool LoadGames(std::string& error);
    void WriterLoop(Database& db);
    void WriteBatch(Database& db, std::vector<Pending*>& batch);
    bool WriteInTransaction(Database& db, std::vector<Pending*>& batch, std::string& error);

    StoreOptions _options;
    std::vector<std::unique_ptr<Database>> _writers;
    std::unique_ptr<Database> _reader;
    std::mutex _readerMutex;

    std::mutex _queueMutex;
    std::condition_variable _queueChanged;
    std::deque<Pending*> _queue;
    bool _stopping = false;
    std::vector<std::thread> _writerThreads;

    mutable std::shared_mutex _gamesMutex;
    std::set<std::string> _games;
};

}  // namespace Kestrune::Server
