/*
 * Callers hand over a session and sleep while writer threads drain a shared queue, each committing
 * a batch in one transaction on its own connection, then waking the callers with their answers.
 * `_queueMutex` guards the queue and the stop flag; the database work itself runs outside it. Game
 * registration, settings and dashboard reads bypass the queue and share one further connection,
 * serialised by `_readerMutex`. Known game keys are mirrored in a set under `_gamesMutex`, filled
 * at opening and extended on registration. Opening must create the schema before loading the
 * games, and starts the writer threads last.
 */
#include "server/store/SessionStore.h"

#include "server/document/GameSettings.h"
#include "server/store/StatsQueries.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <map>

namespace Kestrune::Server {
namespace {

// Run in order at each opening, so every statement must do nothing when its object exists. The
// primary keys also carry the duplicate rule: the session insert relies on the conflict on
// `session_key`. Levels and ads repeat `game_key` and `received_at` so that statistics can filter
// them without joining `sessions`.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS sessions ("
    " session_key TEXT PRIMARY KEY, game_key TEXT NOT NULL, received_at BIGINT NOT NULL,"
    " device_key TEXT NOT NULL, game_version TEXT NOT NULL, ab_sample TEXT NOT NULL, is_first INTEGER NOT NULL,"
    " playtime_ms BIGINT NOT NULL, nb_start INTEGER NOT NULL, nb_win INTEGER NOT NULL, nb_lose INTEGER NOT NULL,"
    " time_ads INTEGER NOT NULL, time_no_ads INTEGER NOT NULL, fps INTEGER NOT NULL, fps_ads INTEGER NOT NULL,"
    " fps_no_ads INTEGER NOT NULL, ad_impressions INTEGER NOT NULL, ad_revenue DOUBLE PRECISION NOT NULL,"
    " level_count INTEGER NOT NULL, document TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS sessions_by_game ON sessions (game_key, received_at)",
    "CREATE TABLE IF NOT EXISTS session_levels ("
    " session_key TEXT NOT NULL, position INTEGER NOT NULL, game_key TEXT NOT NULL, received_at BIGINT NOT NULL,"
    " level INTEGER NOT NULL, status TEXT NOT NULL, playtime_ms BIGINT NOT NULL, score DOUBLE PRECISION NOT NULL,"
    " PRIMARY KEY (session_key, position))",
    "CREATE INDEX IF NOT EXISTS session_levels_by_game ON session_levels (game_key, level)",
    "CREATE TABLE IF NOT EXISTS session_ads ("
    " session_key TEXT NOT NULL, format TEXT NOT NULL, position INTEGER NOT NULL, game_key TEXT NOT NULL,"
    " received_at BIGINT NOT NULL, revenue DOUBLE PRECISION NOT NULL, country TEXT NOT NULL, network TEXT NOT NULL,"
    " ad_unit_id TEXT NOT NULL, placement TEXT NOT NULL, PRIMARY KEY (session_key, format, position))",
    "CREATE INDEX IF NOT EXISTS session_ads_by_game ON session_ads (game_key, received_at)",
    "CREATE TABLE IF NOT EXISTS games ("
    " game_key TEXT PRIMARY KEY, settings TEXT NOT NULL, created_at BIGINT NOT NULL, updated_at BIGINT NOT NULL)",
};

std::string Text(int64_t value) { return std::to_string(value); }
// Seventeen significant digits bring a double back to exactly the same value after the trip
// through text. The longest finite result, such as -1.7976931348623157e+308, has 24 characters and
// fits the buffer.
std::string Text(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

// "INSERT INTO table (columns) VALUES (?,..),(?,..)" for `rows` rows.
std::string MultiRowInsert(const char* head, size_t columns, size_t rows, const char* tail) {
    // With 3 columns and 2 rows this gives `VALUES (?,?,?),(?,?,?)`. The caller must supply
    // columns times rows parameters, row after row; `tail` takes a conflict clause or an empty
    // text.
    std::string row = "(";
    for (size_t c = 0; c < columns; ++c) row += c ? ",?" : "?";
    row += ")";
    std::string sql = head;
    sql += " VALUES ";
    for (size_t r = 0; r < rows; ++r) {
        if (r) sql += ',';
        sql += row;
    }
    sql += tail;
    return sql;
}

int64_t Now() { return int64_t(std::time(nullptr)); }

}  // namespace

// One waiting call of `Store`, living on that caller's stack. The queue and the batches hold bare
// pointers to it, which stay valid because the caller does not return before `done` is set. A
// writer fills `outcome` and `error` first and sets `done` under `_queueMutex`, which makes both
// visible to the caller.
struct SessionStore::Pending {
    const SessionRecord* record = nullptr;
    int64_t receivedAt = 0;
    StoreOutcome outcome = StoreOutcome::Failed;
    std::string error;
    bool done = false;
    std::condition_variable finished;
};

std::unique_ptr<SessionStore> SessionStore::Open(const StoreOptions& options, std::string& error) {
    std::unique_ptr<SessionStore> store(new SessionStore());
    store->_options = options;
    // A batch limit of 0 would let a writer wake, take nothing and pass on an empty batch, whose
    // first element `WriteBatch` may read.
    if (store->_options.maxBatch == 0) store->_options.maxBatch = 1;
    size_t writers = options.writers;
    if (writers == 0) writers = IsPostgresTarget(options.target) ? 4 : 1;
    // A failure here or below returns before any thread exists, so destroying the half-built store
    // has nothing to join.
    for (size_t i = 0; i < writers; ++i) {
        store->_writers.push_back(OpenDatabase(options.target, options.sqliteSync, error));
        if (!store->_writers.back()) return nullptr;
    }
    if (!store->CreateSchema(error)) return nullptr;
    store->_reader = OpenDatabase(options.target, options.sqliteSync, error);
    if (!store->_reader || !store->LoadGames(error)) return nullptr;
    // Each thread keeps a raw pointer to the store and a reference to its own connection. The
    // vector of connections is complete by now, and the destructor joins the threads before the
    // members go away.
    for (auto& writer : store->_writers)
        store->_writerThreads.emplace_back([s = store.get(), db = writer.get()] { s->WriterLoop(*db); });
    return store;
}

SessionStore::~SessionStore() {
    {
        // The flag changes under the mutex so that a writer cannot test its wait condition, miss
        // the change and then sleep through the notification. Sessions already queued are still
        // written, since a writer leaves its loop only on an empty queue.
        std::lock_guard lock(_queueMutex);
        _stopping = true;
    }
    _queueChanged.notify_all();
    for (std::thread& writer : _writerThreads) writer.join();
}

const char* SessionStore::Backend() const { return _writers.front()->Backend(); }

bool SessionStore::CreateSchema(std::string& error) {
    for (const char* statement : kSchema) {
        SqlResult r = _writers.front()->Run(statement);
        if (!r.ok) {
            error = "cannot create the schema: " + r.error;
            return false;
        }
    }
    return true;
}

void SessionStore::ReviveReader() {
    // Reads and the settings' single statements run outside transactions, so a probe and a fresh
    // connection are always safe here.
    if (!_reader->Run("SELECT 1").ok) _reader->EnsureConnected();
}

// Needs the `games` table, so it runs after `CreateSchema`. It takes no `_readerMutex` because
// `Open` has not yet handed the store to anyone.
bool SessionStore::LoadGames(std::string& error) {
    SqlResult r = _reader->Run("SELECT game_key FROM games");
    if (!r.ok) {
        error = "cannot read the games: " + r.error;
        return false;
    }
    std::unique_lock lock(_gamesMutex);
    for (const SqlRow& row : r.rows) _games.insert(row[0].value_or(""));
    return true;
}

StoreOutcome SessionStore::Store(const SessionRecord& record, int64_t receivedAt, std::string& error) {
    Pending pending;
    pending.record = &record;
    pending.receivedAt = receivedAt;
    std::unique_lock lock(_queueMutex);
    // Once stopping, the writers may already have left, and a newly queued session could wait for
    // ever.
    if (_stopping) {
        error = "the store is shutting down";
        return StoreOutcome::Failed;
    }
    _queue.push_back(&pending);
    _queueChanged.notify_all();
    // The wait releases the mutex so that writers can reach the queue. Testing `done` covers
    // spurious wake-ups as well as an answer that comes before the wait begins.
    pending.finished.wait(lock, [&] { return pending.done; });
    error = pending.error;
    return pending.outcome;
}

void SessionStore::WriterLoop(Database& db) {
    std::vector<Pending*> batch;
    for (;;) {
        {
            std::unique_lock lock(_queueMutex);
            _queueChanged.wait(lock, [&] { return _stopping || !_queue.empty(); });
            if (_queue.empty()) return;  // stopping, and every waiter has had its answer
            // Sessions that arrive during a commit pile up and form the next batch. With a limit
            // of 256 and 300 waiting, one pass takes 256 and leaves 44 for another idle writer or
            // the next round.
            while (!_queue.empty() && batch.size() < _options.maxBatch) {
                batch.push_back(_queue.front());
                _queue.pop_front();
            }
        }
        WriteBatch(db, batch);
        {
            // The notification is sent with the mutex held: a woken caller cannot leave `wait` and
            // destroy its condition variable until this block ends. After that the pointers in
            // `batch` may dangle, so they are dropped unread.
            std::lock_guard lock(_queueMutex);
            for (Pending* p : batch) {
                p->done = true;
                p->finished.notify_all();
            }
        }
        batch.clear();
    }
}

// On success `WriteInTransaction` has set each outcome itself. A batch of one is not retried,
// since its failure is already its own answer; `WriterLoop` never passes an empty batch.
void SessionStore::WriteBatch(Database& db, std::vector<Pending*>& batch) {
    std::string error;
    if (WriteInTransaction(db, batch, error)) return;
    // One bad session must not fail the others of its batch: retry each alone.
    if (batch.size() > 1) {
        for (Pending* p : batch) {
            std::vector<Pending*> single{p};
            std::string singleError;
            if (!WriteInTransaction(db, single, singleError)) {
                p->outcome = StoreOutcome::Failed;
                p->error = singleError;
            }
        }
        return;
    }
    batch[0]->outcome = StoreOutcome::Failed;
    batch[0]->error = error;
}

bool SessionStore::WriteInTransaction(Database& db, std::vector<Pending*>& batch, std::string& error) {
    // The error text is copied before the rollback runs. The rollback is needed even after a
    // failed statement: the connection is reused, and the next `BEGIN` must not meet a transaction
    // still open.
    auto fail = [&](const SqlResult& r) {
        error = r.error;
        db.Run("ROLLBACK");
        return false;
    };
    // The first post of a key in the batch is the candidate; later ones are duplicates of it.
    std::map<std::string, Pending*> candidates;
    std::vector<Pending*> ordered;
    for (Pending* p : batch) {
        // `emplace` succeeds for the first holder of a key only. Marking a repeat before the
        // commit is harmless: a batch with a repeat has at least two entries, so on failure
        // `WriteBatch` retries each alone and overwrites the mark.
        if (candidates.emplace(p->record->sessionKey, p).second) {
            ordered.push_back(p);
        } else {
            p->outcome = StoreOutcome::Duplicate;
        }
    }
    // Writers that meet on the same keys take them in the same order, so they wait for each other
    // instead of deadlocking.
    std::sort(ordered.begin(), ordered.end(),
              [](const Pending* a, const Pending* b) { return a->record->sessionKey < b->record->sessionKey; });
    db.EnsureConnected();
    SqlResult begin = db.Run("BEGIN");
    if (!begin.ok) {
        // A connection lost while idle shows only on its next use: nothing ran yet, so try a new one.
        db.EnsureConnected();
        begin = db.Run("BEGIN");
    }
    if (!begin.ok) {
        error = begin.error;
        return false;
    }
    // Keys the database reports as new. `RETURNING` yields no row for a key that hit the conflict
    // clause, so an absent key was stored earlier or by another writer.
    std::set<std::string> inserted;
    // Caps a full statement at 100 times 20, or 2000, parameters; 250 sessions go out as 100, 100
    // and 50. The column count, the column list in the statement and the value list below must
    // change together.
    constexpr size_t kSessionColumns = 20, kSessionsPerInsert = 100;
    for (size_t start = 0; start < ordered.size(); start += kSessionsPerInsert) {
        const size_t count = std::min(kSessionsPerInsert, ordered.size() - start);
        std::vector<SqlValue> params;
        params.reserve(count * kSessionColumns);
        for (size_t i = start; i < start + count; ++i) {
            const SessionRecord& s = *ordered[i]->record;
            double revenue = 0.0;
            for (const AdRecord& ad : s.ads) revenue += ad.revenue;
            // The order of these values is the order of the columns, and nothing but position ties
            // them together. The ad count and revenue are computed here from the ad records, so
            // the session row agrees with its child rows.
            for (std::string value : {s.sessionKey, s.gameKey, Text(ordered[i]->receivedAt), s.deviceKey, s.gameVersion,
                                      s.abSample, Text(int64_t(s.isFirst)), Text(int64_t(s.playtimeMs)),
                                      Text(int64_t(s.nbStart)), Text(int64_t(s.nbWin)), Text(int64_t(s.nbLose)),
                                      Text(int64_t(s.timeAds)), Text(int64_t(s.timeNoAds)), Text(int64_t(s.fps)),
                                      Text(int64_t(s.fpsAds)), Text(int64_t(s.fpsNoAds)), Text(int64_t(s.ads.size())),
                                      Text(revenue), Text(int64_t(s.levels.size())), s.document})
                params.emplace_back(std::move(value));
        }
        SqlResult r = db.Run(
            MultiRowInsert("INSERT INTO sessions (session_key, game_key, received_at, device_key, game_version,"
                           " ab_sample, is_first, playtime_ms, nb_start, nb_win, nb_lose, time_ads, time_no_ads, fps,"
                           " fps_ads, fps_no_ads, ad_impressions, ad_revenue, level_count, document)",
                           kSessionColumns, count, " ON CONFLICT (session_key) DO NOTHING RETURNING session_key"),
            params);
        if (!r.ok) return fail(r);
        for (const SqlRow& row : r.rows) inserted.insert(row[0].value_or(""));
    }

    // Child rows only for the sessions this batch really added.
    struct Rows {
        const char* head;
        size_t columns;
        std::vector<SqlValue> params;
        size_t count = 0;
    };
    Rows levels{"INSERT INTO session_levels (session_key, position, game_key, received_at, level, status,"
                " playtime_ms, score)",
                8};
    Rows ads{"INSERT INTO session_ads (session_key, format, position, game_key, received_at, revenue, country,"
             " network, ad_unit_id, placement)",
             10};
    constexpr size_t kRowsPerInsert = 400;
    auto flush = [&](Rows& rows) {
        // An empty buffer reports success without touching the database, since an insert with no
        // rows is not valid SQL. That lets the final flushes run unconditionally, for instance
        // when exactly 400 rows have just gone out.
        if (rows.count == 0) return SqlResult{};
        SqlResult r = db.Run(MultiRowInsert(rows.head, rows.columns, rows.count, ""), rows.params);
        rows.params.clear();
        rows.count = 0;
        return r;
    };
    for (Pending* p : ordered) {
        const SessionRecord& s = *p->record;
        // A stored session already has its level and ad rows. Writing them again would violate
        // their primary keys and roll back the whole batch.
        if (!inserted.count(s.sessionKey)) continue;
        for (size_t i = 0; i < s.levels.size(); ++i) {
            const LevelRecord& l = s.levels[i];
            for (std::string value : {s.sessionKey, Text(int64_t(i)), s.gameKey, Text(p->receivedAt), Text(int64_t(l.level)),
                                      l.status, Text(int64_t(l.playtimeMs)), Text(l.score)})
                levels.params.emplace_back(std::move(value));
            if (++levels.count == kRowsPerInsert)
                if (SqlResult r = flush(levels); !r.ok) return fail(r);
        }
        // Positions count separately within each format, matching the primary key of
        // `session_ads`. Ads of formats A, B, A get positions 0, 0 and 1.
        std::map<AdFormat, int64_t> positions;
        for (const AdRecord& a : s.ads) {
            for (std::string value : {s.sessionKey, std::string(AdFormatName(a.format)), Text(positions[a.format]++),
                                      s.gameKey, Text(p->receivedAt), Text(a.revenue), a.countryCode, a.networkName,
                                      a.adUnitId, a.placement})
                ads.params.emplace_back(std::move(value));
            if (++ads.count == kRowsPerInsert)
                if (SqlResult r = flush(ads); !r.ok) return fail(r);
        }
    }
    if (SqlResult r = flush(levels); !r.ok) return fail(r);
    if (SqlResult r = flush(ads); !r.ok) return fail(r);
    SqlResult commit = db.Run("COMMIT");
    if (!commit.ok) return fail(commit);
    // Outcomes are given only after the commit, so no caller hears "stored" for rows that could
    // still roll back. Repeats within the batch are not in `ordered` and keep the mark set
    // earlier.
    for (Pending* p : ordered)
        p->outcome = inserted.count(p->record->sessionKey) ? StoreOutcome::Stored : StoreOutcome::Duplicate;
    return true;
}

bool SessionStore::IsKnownGame(const std::string& gameKey) const {
    std::shared_lock lock(_gamesMutex);
    return _games.count(gameKey) != 0;
}

bool SessionStore::RegisterGame(const std::string& gameKey, std::string& error) {
    // Keys appear in addresses and file names: keep them to characters that need no escaping.
    const bool plain = std::all_of(gameKey.begin(), gameKey.end(), [](unsigned char c) {
        // The parameter is an `unsigned char` because `isalnum` is undefined for negative values,
        // which a plain `char` can hold for bytes above 127.
        return std::isalnum(c) || c == '-' || c == '_' || c == '.';
    });
    if (gameKey.empty() || gameKey.size() > 128 || !plain) {
        error = "a game key has 1 to 128 letters, digits, '-', '_' or '.'";
        return false;
    }
    std::lock_guard lock(_readerMutex);
    ReviveReader();
    const int64_t now = Now();
    // A game already present keeps its settings and its creation time, so registering twice is
    // harmless and still succeeds.
    SqlResult r = _reader->Run(
        "INSERT INTO games (game_key, settings, created_at, updated_at) VALUES (?, ?, ?, ?)"
        " ON CONFLICT (game_key) DO NOTHING",
        {gameKey, DefaultGameSettings(gameKey), Text(now), Text(now)});
    if (!r.ok) {
        error = r.error;
        return false;
    }
    // The set changes only after the database accepted the key. Locks are taken in the order
    // `_readerMutex`, then `_gamesMutex`; `IsKnownGame` needs just the second and never waits for
    // a query.
    std::unique_lock games(_gamesMutex);
    _games.insert(gameKey);
    return true;
}

std::optional<std::string> SessionStore::GameSettings(const std::string& gameKey) {
    std::lock_guard lock(_readerMutex);
    ReviveReader();
    SqlResult r = _reader->Run("SELECT settings FROM games WHERE game_key = ?", {gameKey});
    // A failed query and an unknown game both give no value, so the caller cannot tell them apart.
    if (!r.ok || r.rows.empty()) return std::nullopt;
    return r.rows[0][0];
}

bool SessionStore::PutGameSettings(const std::string& gameKey, const std::string& settings, std::string& error) {
    std::lock_guard lock(_readerMutex);
    ReviveReader();
    SqlResult r = _reader->Run("UPDATE games SET settings = ?, updated_at = ? WHERE game_key = ?",
                               {settings, Text(Now()), gameKey});
    if (!r.ok) {
        error = r.error;
        return false;
    }
    // The count covers matched rows even if the new settings equal the old, so 0 means there is no
    // such game.
    if (r.changes == 0) {
        error = "unknown game key";
        return false;
    }
    return true;
}

std::vector<GameSummary> SessionStore::Games() {
    std::lock_guard lock(_readerMutex);
    ReviveReader();
    std::vector<GameSummary> games;
    // The left join keeps games without sessions. Counting `s.session_key` gives those 0, where
    // `COUNT(*)` would count their one joined row of nulls.
    SqlResult r = _reader->Run(
        "SELECT g.game_key, g.settings, COUNT(s.session_key), COALESCE(MAX(s.received_at), 0) FROM games g"
        " LEFT JOIN sessions s ON s.game_key = g.game_key GROUP BY g.game_key, g.settings ORDER BY g.game_key");
    for (const SqlRow& row : r.rows)
        games.push_back({row[0].value_or(""), GameNameOf(row[1].value_or("")), AsInt(row[2]), AsInt(row[3])});
    return games;
}

std::string SessionStore::Stats(const std::string& gameKey, int64_t since, int64_t bucketSeconds, std::string& error) {
    std::lock_guard lock(_readerMutex);
    ReviveReader();
    return QueryStats(*_reader, gameKey, since, bucketSeconds, error);
}

std::string SessionStore::Documents(const std::string& gameKey, int64_t limit, int64_t offset, std::string& error) {
    std::lock_guard lock(_readerMutex);
    ReviveReader();
    return QueryDocuments(*_reader, gameKey, limit, offset, error);
}

int64_t SessionStore::CountSessions(const std::string& gameKey) {
    std::lock_guard lock(_readerMutex);
    ReviveReader();
    SqlResult r = gameKey.empty() ? _reader->Run("SELECT COUNT(*) FROM sessions")
                                  : _reader->Run("SELECT COUNT(*) FROM sessions WHERE game_key = ?", {gameKey});
    return r.ok && !r.rows.empty() ? AsInt(r.rows[0][0]) : -1;
}

int64_t SessionStore::CountLevelRows() {
    std::lock_guard lock(_readerMutex);
    ReviveReader();
    SqlResult r = _reader->Run("SELECT COUNT(*) FROM session_levels");
    return r.ok && !r.rows.empty() ? AsInt(r.rows[0][0]) : -1;
}

}  // namespace Kestrune::Server
