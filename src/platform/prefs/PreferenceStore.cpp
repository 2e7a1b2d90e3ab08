#include "platform/prefs/PreferenceStore.h"

#include <bit>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>

#include <sqlite3.h>

#include "platform/engine/Log.h"

namespace rs {
namespace {

// Marks the file as ours, so a stranger's SQLite database is never mistaken for a store.
constexpr int kApplicationId = 0x52534450;  // "RSDP"
constexpr int kSchemaVersion = 1;

constexpr const char* kCreateSchema =
    "CREATE TABLE prefs("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL CHECK(type BETWEEN 1 AND 3),"
    " value NOT NULL"  // no affinity: ints and float bit patterns stay INTEGER, strings TEXT
    ") WITHOUT ROWID";

constexpr const char* kStatementSql[] = {
    "SELECT type, value FROM prefs WHERE key = ?1",
    ("INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
     " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"),
    "SELECT type FROM prefs WHERE key = ?1",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
    "SELECT key FROM prefs ORDER BY key",
};

bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

void ResetStatement(sqlite3_stmt* stmt) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

// Resets a cached statement when the call that used it returns.
struct StatementReset {
    sqlite3_stmt* stmt;
    ~StatementReset() { ResetStatement(stmt); }
};

void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    // The text is only read until the statement is reset, before `key` goes away.
    // A default-constructed view has no data(), which SQLite would bind as NULL, not "".
    sqlite3_bind_text(stmt, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

const char* const kSideFiles[] = {"-wal", "-shm", "-journal"};

std::filesystem::path WithSuffix(const std::filesystem::path& p, const char* suffix) {
    return std::filesystem::path(p.string() + suffix);
}

bool AnyExists(const std::filesystem::path& p) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(p, ec))) return true;
    for (const char* side : kSideFiles)
        if (std::filesystem::exists(std::filesystem::symlink_status(WithSuffix(p, side), ec))) return true;
    return false;
}

// Renames the file and its side files to `<file>.corrupt-YYYYMMDD-HHMMSS[-N]`. The side files
// must go too: a stale WAL left beside a fresh database would be replayed into it.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& why) {
    const std::string base = file.string() + ".corrupt-" + Timestamp();
    std::filesystem::path dest = base;
    for (int n = 2; AnyExists(dest); ++n) dest = base + "-" + std::to_string(n);

    std::error_code ec;
    std::filesystem::rename(file, dest, ec);
    if (ec) {
        why = "cannot rename it to " + dest.string() + ": " + ec.message();
        return std::nullopt;
    }
    for (const char* side : kSideFiles) {
        const auto from = WithSuffix(file, side);
        if (!std::filesystem::exists(std::filesystem::symlink_status(from, ec))) continue;
        std::filesystem::rename(from, WithSuffix(dest, side), ec);
        if (ec) {
            why = "moved it to " + dest.string() + " but cannot move " + from.string() + ": " + ec.message();
            return std::nullopt;
        }
    }
    return dest;
}

// A file: URI for `p`; '?', '#' and '%' would otherwise end or escape the path.
std::string FileUri(const std::filesystem::path& p) {
    std::string out = "file:";
    for (const char c : p.string()) {
        if (c == '?' || c == '#' || c == '%') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

const char* PrefTypeName(PrefType type) {
    switch (type) {
        case PrefType::None: return "none";
        case PrefType::Int: return "int";
        case PrefType::Float: return "float";
        case PrefType::String: return "string";
    }
    return "none";
}

const char* StoreOpenResultName(StoreOpenResult result) {
    switch (result) {
        case StoreOpenResult::Existing: return "existing";
        case StoreOpenResult::Fresh: return "fresh";
        case StoreOpenResult::Recovered: return "recovered";
        case StoreOpenResult::ReadOnly: return "read-only";
        case StoreOpenResult::InMemory: return "in-memory";
    }
    return "in-memory";
}

PreferenceStore::PreferenceStore() { OpenInMemory(); }

PreferenceStore::~PreferenceStore() { CloseDb(); }

void PreferenceStore::CloseDb() {
    StopCheckpointer();
    for (sqlite3_stmt*& stmt : stmts_) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    // The last connection to close checkpoints, with its sync, and removes the WAL.
    if (db_ && wal_) Exec("PRAGMA synchronous = NORMAL");
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    wal_ = false;
    path_.clear();
    warned_.clear();
}

void PreferenceStore::OpenInMemory() {
    CloseDb();
    inMemory_ = true;
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        !Exec(kCreateSchema) || !PrepareStatements()) {
        // Only an out-of-memory process gets here; every call then returns its default.
        Log::Error("Preferences: cannot create even an in-memory store: {}", db_ ? sqlite3_errmsg(db_) : "out of memory");
        CloseDb();
    }
}

StoreOpenResult PreferenceStore::Open(const std::filesystem::path& path) {
    CloseDb();
    movedAside_.clear();
    problem_.clear();

    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        problem_ = "cannot create " + path.parent_path().string() + ": " + ec.message();
        Log::Error("Preferences: cannot create the directory {} ({}); progress will not be saved this run",
                   path.parent_path().string(), ec.message());
        OpenInMemory();
        return StoreOpenResult::InMemory;
    }

    bool created = false;
    std::string why;
    OpenStep step = TryOpen(path, created, why);
    if (step == OpenStep::Ok) return created ? StoreOpenResult::Fresh : StoreOpenResult::Existing;

    if (step == OpenStep::Corrupt) {
        CloseDb();
        std::string moveProblem;
        if (auto dest = MoveAside(path, moveProblem)) {
            movedAside_ = *dest;
            Log::Error("Preferences: {} is not a valid preference store ({}); moved it to {} and starting with empty preferences",
                       path.string(), why, dest->string());
            step = TryOpen(path, created, why);
            if (step == OpenStep::Ok) return StoreOpenResult::Recovered;
        } else {
            why += "; " + moveProblem;
        }
    }
    if (step == OpenStep::Unusable && std::filesystem::is_regular_file(path, ec)) {
        // Readable but not writable (a read-only folder or file): show the saved game.
        const std::string writeProblem = why;
        if (OpenReadOnly(path) == StoreOpenResult::ReadOnly) {
            problem_ = path.string() + " cannot be written (" + writeProblem + ")";
            return StoreOpenResult::ReadOnly;
        }
    }
    problem_ = "cannot use " + path.string() + ": " + why;
    Log::Error("Preferences: cannot use {} ({}); progress will not be saved this run", path.string(), why);
    OpenInMemory();
    return StoreOpenResult::InMemory;
}

StoreOpenResult PreferenceStore::OpenReadOnly(const std::filesystem::path& path) {
    CloseDb();
    movedAside_.clear();
    problem_ = path.string() + " is opened read-only";
    // A read-only WAL store needs its -shm file; when that cannot be made, read the file as
    // it stands (immutable), which is what the last clean close left.
    sqlite3* source = nullptr;
    std::string why;
    bool copied = false;
    for (const std::string& uri : {FileUri(path) + "?mode=ro", FileUri(path) + "?immutable=1"}) {
        if (sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            std::string appId;
            if (sqlite3_prepare_v2(source, "PRAGMA application_id", -1, &stmt, nullptr) == SQLITE_OK &&
                sqlite3_step(stmt) == SQLITE_ROW)
                appId = std::to_string(sqlite3_column_int(stmt, 0));
            else
                why = sqlite3_errmsg(source);
            sqlite3_finalize(stmt);
            if (appId == std::to_string(kApplicationId)) {
                OpenInMemory();
                if (db_) {
                    sqlite3_backup* backup = sqlite3_backup_init(db_, "main", source, "main");
                    copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
                    if (sqlite3_backup_finish(backup) != SQLITE_OK) copied = false;
                    if (!copied) why = sqlite3_errmsg(db_);
                }
            } else if (!appId.empty()) {
                why = "not a preference store";
            }
        } else {
            why = source ? sqlite3_errmsg(source) : "cannot open";
        }
        sqlite3_close_v2(source);
        source = nullptr;
        if (copied) break;
    }
    if (copied) {
        // The backup replaced the statements' schema: prepare them again.
        for (sqlite3_stmt*& stmt : stmts_) {
            sqlite3_finalize(stmt);
            stmt = nullptr;
        }
        copied = PrepareStatements();
    }
    if (!copied) {
        problem_ = "cannot read " + path.string() + ": " + why;
        Log::Error("Preferences: cannot read {} ({}); progress will not be saved this run", path.string(), why);
        OpenInMemory();
        return StoreOpenResult::InMemory;
    }
    Log::Warning("Preferences: {} cannot be written; the saved game is shown, but changes will not be kept", path.string());
    return StoreOpenResult::ReadOnly;
}

PreferenceStore::OpenStep PreferenceStore::TryOpen(const std::filesystem::path& path, bool& created, std::string& why) {
    CloseDb();
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return IsCorruption(rc) ? OpenStep::Corrupt : OpenStep::Unusable;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Until the file is known to be ours, closing must not checkpoint a WAL into it or delete
    // the WAL: both would destroy what a bad file is moved aside to keep.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        why = "the file is read-only";
        return OpenStep::Unusable;
    }
    sqlite3_busy_timeout(db_, 2000);

    const OpenStep step = CheckOrCreateSchema(created, why);
    if (step != OpenStep::Ok) return step;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (!PrepareStatements()) {
        why = sqlite3_errmsg(db_);
        return OpenStep::Unusable;
    }
    path_ = path;
    inMemory_ = false;
    if (wal_) StartCheckpointer();
    return OpenStep::Ok;
}

PreferenceStore::OpenStep PreferenceStore::CheckOrCreateSchema(bool& created, std::string& why) {
    // One row or one failure: a failure that says "not a database" or "malformed" means the
    // file is bad; anything else (locked, I/O, permissions) must not cost the player the file.
    auto query = [&](const char* sql, std::string& text) -> OpenStep {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(stmt, 0);
            text = t ? reinterpret_cast<const char*>(t) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            text.clear();
            rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK) why = sqlite3_errmsg(db_);
        sqlite3_finalize(stmt);
        if (rc == SQLITE_OK) return OpenStep::Ok;
        return IsCorruption(rc) ? OpenStep::Corrupt : OpenStep::Unusable;
    };

    std::string text;
    // quick_check rather than integrity_check: it reads every page but skips matching index
    // entries to rows, which our one WITHOUT ROWID table has none of.
    if (OpenStep s = query("PRAGMA quick_check", text); s != OpenStep::Ok) return s;
    if (text != "ok") {
        why = "quick_check: " + text;
        return OpenStep::Corrupt;
    }
    std::string appId, version, objects;
    if (OpenStep s = query("PRAGMA application_id", appId); s != OpenStep::Ok) return s;
    if (OpenStep s = query("PRAGMA user_version", version); s != OpenStep::Ok) return s;
    if (OpenStep s = query("SELECT count(*) FROM sqlite_schema", objects); s != OpenStep::Ok) return s;

    // Nothing is written before the file is known to be ours (or empty): a file moved aside
    // keeps the bytes it had.
    auto journal = [&]() -> OpenStep {
        std::string mode;
        if (OpenStep s = query("PRAGMA journal_mode = WAL", mode); s != OpenStep::Ok) return s;
        if (mode != "wal")
            Log::Warning("Preferences: the file system does not allow WAL journaling; using '{}' instead", mode);
        if (!Exec("PRAGMA synchronous = NORMAL")) {
            why = sqlite3_errmsg(db_);
            return OpenStep::Unusable;
        }
        if (mode == "wal") {
            // Sets never sync: in WAL mode even NORMAL syncs only in checkpoints, and in the
            // first set after the WAL starts over (its header), which is a set waiting on the
            // disk. Every checkpoint of this connection goes back to NORMAL (Checkpoint()), and
            // the worker's connection is NORMAL, so what reaches the database file is synced.
            Exec("PRAGMA synchronous = OFF");
            // Replaces the automatic checkpoint; a WAL reset back to this size is trimmed.
            sqlite3_wal_hook(db_, &PreferenceStore::OnWalCommit, this);
            Exec("PRAGMA journal_size_limit = 8388608");
            wal_ = true;
        }
        return OpenStep::Ok;
    };

    created = false;
    if (objects == "0" && appId == "0" && version == "0") {
        if (OpenStep s = journal(); s != OpenStep::Ok) return s;
        const std::string create = std::string("BEGIN; ") + kCreateSchema + "; PRAGMA application_id = " +
                                   std::to_string(kApplicationId) + "; PRAGMA user_version = " +
                                   std::to_string(kSchemaVersion) + "; COMMIT;";
        if (!Exec(create.c_str())) {
            why = std::string("cannot create the table: ") + sqlite3_errmsg(db_);
            return OpenStep::Unusable;
        }
        created = true;
        return OpenStep::Ok;
    }
    if (appId != std::to_string(kApplicationId)) {
        why = "a database of another application (application_id " + appId + ")";
        return OpenStep::Corrupt;
    }
    if (version != std::to_string(kSchemaVersion)) {
        why = "schema version " + version + ", expected " + std::to_string(kSchemaVersion);
        return OpenStep::Corrupt;
    }

    sqlite3_stmt* stmt = nullptr;
    std::string columns;
    if (sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
            columns += std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) + ",";
    sqlite3_finalize(stmt);
    if (columns != "key,type,value,") {
        why = "unexpected table layout (" + (columns.empty() ? std::string("no prefs table") : columns) + ")";
        return OpenStep::Corrupt;
    }
    return journal();
}

bool PreferenceStore::PrepareStatements() {
    for (int i = 0; i < kStmtCount; ++i)
        if (sqlite3_prepare_v3(db_, kStatementSql[i], -1, SQLITE_PREPARE_PERSISTENT, &stmts_[i], nullptr) != SQLITE_OK)
            return false;
    return true;
}

bool PreferenceStore::Exec(const char* sql) {
    return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void PreferenceStore::ReportFailure(const char* what, std::string_view key) {
    Log::Error("Preferences: {} '{}' failed: {}", what, key, db_ ? sqlite3_errmsg(db_) : "no store");
}

void PreferenceStore::WarnMismatch(std::string_view key, PrefType stored, PrefType wanted) {
    if (!warned_.emplace(std::string(key), wanted).second) return;
    Log::Warning("Preferences: '{}' holds a {} but was read as a {}; returning the reader's default", key,
                 PrefTypeName(stored), PrefTypeName(wanted));
}

void PreferenceStore::ForgetWarnings(std::string_view key) {
    if (warned_.empty()) return;
    const std::string k(key);
    for (PrefType t : {PrefType::Int, PrefType::Float, PrefType::String}) warned_.erase({k, t});
}

sqlite3_stmt* PreferenceStore::Find(std::string_view key, PrefType wanted) {
    sqlite3_stmt* stmt = stmts_[kGet];
    if (!stmt) return nullptr;
    BindKey(stmt, key);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const auto stored = static_cast<PrefType>(sqlite3_column_int(stmt, 0));
        const int storage = sqlite3_column_type(stmt, 1);
        const bool storageOk = wanted == PrefType::String ? storage == SQLITE_TEXT : storage == SQLITE_INTEGER;
        if (stored == wanted && storageOk) return stmt;
        if (stored != wanted)
            WarnMismatch(key, stored, wanted);
        else if (warned_.emplace(std::string(key), wanted).second)
            Log::Warning("Preferences: '{}' holds a damaged {} value; returning the reader's default", key,
                         PrefTypeName(wanted));
    } else if (rc != SQLITE_DONE) {
        ReportFailure("reading", key);
    }
    ResetStatement(stmt);
    return nullptr;
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t def) {
    sqlite3_stmt* stmt = Find(key, PrefType::Int);
    if (!stmt) return def;
    StatementReset reset{stmt};
    const std::int64_t v = sqlite3_column_int64(stmt, 1);
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
        Log::Warning("Preferences: '{}' holds {}, outside the int range; returning the reader's default", key, v);
        return def;
    }
    return static_cast<std::int32_t>(v);
}

float PreferenceStore::GetFloat(std::string_view key, float def) {
    sqlite3_stmt* stmt = Find(key, PrefType::Float);
    if (!stmt) return def;
    StatementReset reset{stmt};
    const std::int64_t bits = sqlite3_column_int64(stmt, 1);
    if (bits < 0 || bits > std::numeric_limits<std::uint32_t>::max()) {
        Log::Warning("Preferences: '{}' holds a damaged float value; returning the reader's default", key);
        return def;
    }
    return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view def) {
    sqlite3_stmt* stmt = Find(key, PrefType::String);
    if (!stmt) return std::string(def);
    StatementReset reset{stmt};
    const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, 1));
    return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1)));
}

bool PreferenceStore::Write(std::string_view key, PrefType type, std::int64_t intValue, std::string_view text) {
    sqlite3_stmt* stmt = stmts_[kSet];
    if (!stmt) return false;
    StatementReset reset{stmt};
    BindKey(stmt, key);
    sqlite3_bind_int(stmt, 2, static_cast<int>(type));
    if (type == PrefType::String)
        sqlite3_bind_text(stmt, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    else
        sqlite3_bind_int64(stmt, 3, intValue);
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        ReportFailure("writing", key);
        return false;
    }
    ForgetWarnings(key);
    if (hardCheckpointDue_) {
        // Sets faster than the worker can keep up with (a burst of thousands): the worker has
        // copied nearly all of it, so this set pays for the rest and the sync, and the WAL
        // starts over at the next one.
        hardCheckpointDue_ = false;
        Checkpoint(SQLITE_CHECKPOINT_PASSIVE);
    }
    return true;
}

bool PreferenceStore::SetInt(std::string_view key, std::int32_t value) { return Write(key, PrefType::Int, value, {}); }

bool PreferenceStore::SetFloat(std::string_view key, float value) {
    // The bit pattern, not a REAL: a double round trip would quieten signalling NaNs.
    return Write(key, PrefType::Float, std::bit_cast<std::uint32_t>(value), {});
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    // An empty view may have a null data(); SQLite would store that as NULL, not as "".
    return Write(key, PrefType::String, 0, value.data() ? value : std::string_view(""));
}

PrefType PreferenceStore::TypeOf(std::string_view key) {
    sqlite3_stmt* stmt = stmts_[kType];
    if (!stmt) return PrefType::None;
    StatementReset reset{stmt};
    BindKey(stmt, key);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) return static_cast<PrefType>(sqlite3_column_int(stmt, 0));
    if (rc != SQLITE_DONE) ReportFailure("looking up", key);
    return PrefType::None;
}

bool PreferenceStore::HasKey(std::string_view key) { return TypeOf(key) != PrefType::None; }

bool PreferenceStore::DeleteKey(std::string_view key) {
    sqlite3_stmt* stmt = stmts_[kDelete];
    if (!stmt) return false;
    StatementReset reset{stmt};
    BindKey(stmt, key);
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        ReportFailure("deleting", key);
        return false;
    }
    ForgetWarnings(key);
    return true;
}

bool PreferenceStore::DeleteAll() {
    sqlite3_stmt* stmt = stmts_[kDeleteAll];
    if (!stmt) return false;
    StatementReset reset{stmt};
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        ReportFailure("deleting", "*");
        return false;
    }
    warned_.clear();
    return true;
}

std::vector<std::string> PreferenceStore::Keys() {
    std::vector<std::string> keys;
    sqlite3_stmt* stmt = stmts_[kKeys];
    if (!stmt) return keys;
    StatementReset reset{stmt};
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
        keys.emplace_back(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    }
    if (rc != SQLITE_DONE) ReportFailure("listing", "*");
    return keys;
}

int PreferenceStore::OnWalCommit(void* self, sqlite3* db, const char* name, int pages) {
    auto* store = static_cast<PreferenceStore*>(self);
    (void)db;
    (void)name;
    if (pages >= kHardCheckpointPages) {
        store->hardCheckpointDue_ = true;  // run by the set once its statement is done
    } else if (pages >= kCheckpointPages) {
        std::lock_guard lock(store->checkpointMutex_);
        store->checkpointWanted_ = true;
        store->checkpointWake_.notify_one();
    }
    return SQLITE_OK;
}

void PreferenceStore::StartCheckpointer() {
    StopCheckpointer();
    checkpointerStop_ = false;
    checkpointWanted_ = false;
    checkpointer_ = std::thread([this, path = path_] { CheckpointerLoop(path); });
}

void PreferenceStore::StopCheckpointer() {
    if (!checkpointer_.joinable()) return;
    {
        std::lock_guard lock(checkpointMutex_);
        checkpointerStop_ = true;
    }
    checkpointWake_.notify_one();
    checkpointer_.join();
}

int PreferenceStore::backgroundCheckpoints() const {
    std::lock_guard lock(checkpointMutex_);
    return checkpointsDone_;
}

void PreferenceStore::CheckpointerLoop(std::filesystem::path path) {
    sqlite3* db = nullptr;
    for (;;) {
        {
            std::unique_lock lock(checkpointMutex_);
            checkpointWake_.wait(lock, [&] { return checkpointWanted_ || checkpointerStop_; });
            if (checkpointerStop_) break;
            checkpointWanted_ = false;
        }
        if (!db) {
            if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
                Log::Warning("Preferences: cannot open a checkpoint connection to {}: {}; the journal is "
                             "written back at the next save point instead",
                             path.string(), db ? sqlite3_errmsg(db) : "out of memory");
                sqlite3_close_v2(db);
                db = nullptr;
                break;
            }
            // Only the game's own connection ever removes the WAL; a first read makes this one
            // see the file as the WAL database it is.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            sqlite3_busy_timeout(db, 100);
            sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
        }
        // Passive: copies what no reader needs any more and never waits for the writer. The
        // WAL starts over only once all of it is copied, so under a stream of sets go on
        // copying what came in meanwhile until it is all in.
        for (int round = 0; round < 64; ++round) {
            int logged = 0, copied = 0;
            if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied) != SQLITE_OK ||
                copied >= logged)
                break;
        }
        std::lock_guard lock(checkpointMutex_);
        ++checkpointsDone_;
    }
    if (db) sqlite3_close_v2(db);
}

int PreferenceStore::Checkpoint(int mode) {
    if (wal_) Exec("PRAGMA synchronous = NORMAL");
    int walFrames = 0, checkpointed = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, mode, &walFrames, &checkpointed);
    if (wal_) Exec("PRAGMA synchronous = OFF");
    return rc;
}

bool PreferenceStore::Flush() {
    if (!db_ || inMemory_) return db_ != nullptr;
    const int rc = Checkpoint(SQLITE_CHECKPOINT_TRUNCATE);
    if (rc != SQLITE_OK) {
        Log::Warning("Preferences: flushing {} did not complete: {}", path_.string(), sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

}  // namespace rs
