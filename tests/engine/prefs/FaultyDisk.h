#pragma once
// A disk that fails on demand: an SQLite VFS named "faulty" that forwards to the default one, except
// that reads, writes or syncs answer with the error set here. Tests hand its name to the store through
// PrefStoreOptions::vfs.
#include <sqlite3.h>

namespace ash::test {

struct FaultyDisk {
    static constexpr const char* kName = "faulty";

    /// SQLITE_OK: the operation goes through; anything else is answered instead of doing it.
    int readError = SQLITE_OK;
    int writeError = SQLITE_OK;  // also truncation and syncs: a full disk fails them as well
    int openReadWriteError = SQLITE_OK;  // opening the database file itself for writing

    static FaultyDisk& Instance() {
        static FaultyDisk disk;
        return disk;
    }
    void Heal() { readError = writeError = openReadWriteError = SQLITE_OK; }

    /// Registers the VFS once (not as the default).
    static void Register() {
        static bool done = [] {
            static sqlite3_vfs vfs = *sqlite3_vfs_find(nullptr);
            Real() = sqlite3_vfs_find(nullptr);
            vfs.zName = kName;
            vfs.szOsFile = int(sizeof(File)) + Real()->szOsFile;
            vfs.xOpen = Open;
            vfs.pAppData = nullptr;
            return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
        }();
        (void)done;
    }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;  // the default VFS's file, right after this header
    };

    static sqlite3_vfs*& Real() {
        static sqlite3_vfs* real = nullptr;
        return real;
    }
    static sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    static FaultyDisk& D() { return Instance(); }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* wrapped = reinterpret_cast<File*>(file);
        wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
        wrapped->base.pMethods = nullptr;
        if ((flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE) && D().openReadWriteError != SQLITE_OK) return D().openReadWriteError;
        int rc = Real()->xOpen(Real(), name, wrapped->real, flags, outFlags);
        if (rc == SQLITE_OK) wrapped->base.pMethods = &Methods();
        return rc;
    }

    static const sqlite3_io_methods& Methods() {
        static const sqlite3_io_methods methods = {
            3,
            [](sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); },
            [](sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
                if (D().readError != SQLITE_OK) return D().readError;
                return R(f)->pMethods->xRead(R(f), out, n, at);
            },
            [](sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
                if (D().writeError != SQLITE_OK) return D().writeError;
                return R(f)->pMethods->xWrite(R(f), in, n, at);
            },
            [](sqlite3_file* f, sqlite3_int64 size) {
                if (D().writeError != SQLITE_OK) return D().writeError;
                return R(f)->pMethods->xTruncate(R(f), size);
            },
            [](sqlite3_file* f, int flags) {
                if (D().writeError != SQLITE_OK) return D().writeError;
                return R(f)->pMethods->xSync(R(f), flags);
            },
            [](sqlite3_file* f, sqlite3_int64* size) { return R(f)->pMethods->xFileSize(R(f), size); },
            [](sqlite3_file* f, int level) { return R(f)->pMethods->xLock(R(f), level); },
            [](sqlite3_file* f, int level) { return R(f)->pMethods->xUnlock(R(f), level); },
            [](sqlite3_file* f, int* out) { return R(f)->pMethods->xCheckReservedLock(R(f), out); },
            [](sqlite3_file* f, int op, void* arg) { return R(f)->pMethods->xFileControl(R(f), op, arg); },
            [](sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); },
            [](sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); },
            [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                return R(f)->pMethods->xShmMap(R(f), page, size, extend, out);
            },
            [](sqlite3_file* f, int offset, int n, int flags) { return R(f)->pMethods->xShmLock(R(f), offset, n, flags); },
            [](sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); },
            [](sqlite3_file* f, int remove) { return R(f)->pMethods->xShmUnmap(R(f), remove); },
            // No memory-mapped pages: every read must pass through xRead to be failed.
            [](sqlite3_file*, sqlite3_int64, int, void** out) {
                *out = nullptr;
                return SQLITE_OK;
            },
            [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; },
        };
        return methods;
    }
};

}  // namespace ash::test
