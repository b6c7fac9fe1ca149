#pragma once
// A fault hook for the store tests: an SQLite VFS that stands between the store and the disk
// and fails chosen calls the way the machine would (a full disk, a refused permission), for
// the cases a test cannot make for real (root ignores permissions; mounting a small full
// disk needs root). While a ScopedFaultVfs lives it is SQLite's default VFS, so the store
// code under test runs unchanged; everything not failed goes to the real file system.
#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace storetest {

struct StoreFaults {
    // xOpen of a file whose name ends with this fails with SQLITE_CANTOPEN and openErrno.
    std::string failOpenOf;
    int openErrno = EACCES;
    // Every write (and growth of the shared-memory index) fails as on a full disk.
    bool diskFull = false;
};

class ScopedFaultVfs {
public:
    explicit ScopedFaultVfs(const StoreFaults& faults) {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "tansy-fault";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        vfs_.xGetLastError = &LastError;
        faults_ = faults;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~ScopedFaultVfs() { sqlite3_vfs_unregister(&vfs_); }
    ScopedFaultVfs(const ScopedFaultVfs&) = delete;
    ScopedFaultVfs& operator=(const ScopedFaultVfs&) = delete;

    // Lets the cause go away mid-test (space freed, permission given back).
    void Set(const StoreFaults& faults) { faults_ = faults; }
    int failures() const { return failures_; }

private:
    struct File {
        sqlite3_file base;
        ScopedFaultVfs* owner;
        sqlite3_file* real;  // follows this struct in the same allocation
    };

    static ScopedFaultVfs& Of(sqlite3_vfs* v) { return *static_cast<ScopedFaultVfs*>(v->pAppData); }
    static File& F(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }
    static sqlite3_file* R(sqlite3_file* f) { return F(f).real; }

    int Fail(int rc, int err) {
        ++failures_;
        lastErrno_ = err;
        errno = err;
        return rc;
    }

    static int Open(sqlite3_vfs* v, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        ScopedFaultVfs& self = Of(v);
        File& f = F(file);
        f.base.pMethods = nullptr;
        const std::string n = name ? name : "";
        const std::string& suffix = self.faults_.failOpenOf;
        if (!suffix.empty() && n.size() >= suffix.size() &&
            n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
            return self.Fail(SQLITE_CANTOPEN, self.faults_.openErrno);
        f.owner = &self;
        f.real = reinterpret_cast<sqlite3_file*>(&f + 1);
        const int rc = self.real_->xOpen(self.real_, name, f.real, flags, outFlags);
        if (f.real->pMethods == nullptr) return rc;
        static const sqlite3_io_methods methods = MakeMethods();
        f.base.pMethods = &methods;
        return rc;
    }

    static int LastError(sqlite3_vfs* v, int n, char* out) {
        ScopedFaultVfs& self = Of(v);
        if (self.lastErrno_ != 0) {
            const int e = self.lastErrno_;
            self.lastErrno_ = 0;
            return e;
        }
        return self.real_->xGetLastError ? self.real_->xGetLastError(self.real_, n, out) : 0;
    }

    static sqlite3_io_methods MakeMethods() {
        sqlite3_io_methods m{};
        m.iVersion = 3;
        m.xClose = [](sqlite3_file* f) {
            const int rc = R(f)->pMethods->xClose(R(f));
            f->pMethods = nullptr;
            return rc;
        };
        m.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return R(f)->pMethods->xRead(R(f), p, n, o); };
        m.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
            if (F(f).owner->faults_.diskFull) return F(f).owner->Fail(SQLITE_FULL, ENOSPC);
            return R(f)->pMethods->xWrite(R(f), p, n, o);
        };
        m.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) { return R(f)->pMethods->xTruncate(R(f), s); };
        m.xSync = [](sqlite3_file* f, int fl) { return R(f)->pMethods->xSync(R(f), fl); };
        m.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return R(f)->pMethods->xFileSize(R(f), s); };
        m.xLock = [](sqlite3_file* f, int l) { return R(f)->pMethods->xLock(R(f), l); };
        m.xUnlock = [](sqlite3_file* f, int l) { return R(f)->pMethods->xUnlock(R(f), l); };
        m.xCheckReservedLock = [](sqlite3_file* f, int* o) { return R(f)->pMethods->xCheckReservedLock(R(f), o); };
        m.xFileControl = [](sqlite3_file* f, int op, void* a) { return R(f)->pMethods->xFileControl(R(f), op, a); };
        m.xSectorSize = [](sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); };
        m.xDeviceCharacteristics = [](sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); };
        m.xShmMap = [](sqlite3_file* f, int pg, int sz, int extend, void volatile** p) {
            // A new index page needs room on the disk, as a real full disk shows at open.
            if (extend && F(f).owner->faults_.diskFull) return F(f).owner->Fail(SQLITE_IOERR_SHMSIZE, ENOSPC);
            return R(f)->pMethods->xShmMap(R(f), pg, sz, extend, p);
        };
        m.xShmLock = [](sqlite3_file* f, int o, int n, int fl) { return R(f)->pMethods->xShmLock(R(f), o, n, fl); };
        m.xShmBarrier = [](sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); };
        m.xShmUnmap = [](sqlite3_file* f, int d) { return R(f)->pMethods->xShmUnmap(R(f), d); };
        m.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
            return R(f)->pMethods->xFetch(R(f), o, n, p);
        };
        m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return R(f)->pMethods->xUnfetch(R(f), o, p); };
        return m;
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    StoreFaults faults_;
    int failures_ = 0;
    int lastErrno_ = 0;
};

}  // namespace storetest
