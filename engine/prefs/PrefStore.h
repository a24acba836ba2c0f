#pragma once
// The device's key-value preference store: 32-bit integers, floats and strings by key, kept in one
// database file. Writes are buffered in memory (reads see them at once) and become durable together at
// Save(), so a crash at any moment leaves the state of the last Save and never a broken file.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace ash {

struct PrefStoreOptions {
    /// How long to wait for another process that holds the file (ms) before running in memory only.
    int busyTimeoutMs = 2000;
    /// Name of a registered SQLite VFS to reach the file through instead of the default one (tests
    /// put a failing disk under the store this way). Empty: the default.
    std::string vfs;
};

class PrefStore {
public:
    enum class OpenState {
        Opened,      ///< The file was opened (or created) and its values loaded.
        Recovered,   ///< The library found the file corrupt or not a database (or it is not a store of
                     ///< this game): it was moved aside and a fresh store started.
        MemoryOnly,  ///< The file could not be opened for writing (full disk, I/O error, unwritable
                     ///< folder, held by another program). It is never moved aside or changed; its values
                     ///< were read when possible, and then each Save() tries to open it again and, once
                     ///< that works, writes the changes (the state becomes Opened). When it could not even
                     ///< be read, nothing is ever written to it and the run's changes are lost at exit.
        InUse,       ///< Another instance of the game holds the store's lock ("<file>.lock"): the values
                     ///< saved so far were read, Save() always fails and the file is never written.
    };

    /// Opens or creates the store at `path`, creating missing folders. Never fails: see State().
    /// A corrupt file is kept beside the original as "<name>.corrupt-<unix time>" and logged ("prefs").
    /// The store holds an exclusive lock on "<path>.lock" while it lives. Triggers and views in the file
    /// never run.
    explicit PrefStore(std::filesystem::path path, const PrefStoreOptions& options = {});
    static PrefStore Open(std::filesystem::path path, const PrefStoreOptions& options = {}) {
        return PrefStore(std::move(path), options);
    }
    /// Saves pending writes (see Save) and closes the file. A moved-from store may only be destroyed
    /// or assigned to.
    ~PrefStore();
    PrefStore(PrefStore&&) noexcept;
    PrefStore& operator=(PrefStore&&) noexcept;
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    OpenState State() const;
    const std::filesystem::path& Path() const;
    /// Where the unusable file was moved when State() is Recovered; empty otherwise.
    const std::filesystem::path& MovedAsidePath() const;

    /// A key holds one value of one type; the last Set of any type wins. A getter of another type than
    /// the stored one returns `defaultValue`, as for an absent key.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    /// Removes every key.
    void DeleteAll();

    /// Writes every change since the last successful Save in one transaction, synced to the device.
    /// Returns true when they are durable (or there was nothing to write); on false the changes stay
    /// pending for the next attempt and the reason is logged once, until a Save succeeds again.
    bool Save();
    bool HasUnsavedChanges() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace ash
