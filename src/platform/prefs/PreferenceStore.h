#pragma once
// The game's saved progress: one flat namespace of case-sensitive keys, each holding an int32,
// a float32 or a string, kept in an SQLite database (one row per key with its type).
//
// Durability: WAL journal, every set is its own autocommit statement, and a commit has reached
// the WAL file (the OS page cache) before the call returns, so it survives the process being
// killed at any moment (SIGKILL, the phone's task killer); only a power cut can lose the last
// few commits, and even then the database stays consistent. Sets never sync (FULL would add an
// fsync to every set, milliseconds on phone flash, on the main thread, for keys the game writes
// mid-play): the connection runs `synchronous = OFF` between checkpoints and NORMAL in them,
// which in WAL mode differs from NORMAL throughout only by the WAL header's sync when the WAL
// starts over. Flush() checkpoints, which syncs, so the explicit save points (SaveData, scene
// loads, pause, quit) are power-cut safe as well.
//
// SQLite's automatic checkpoint is off: it ran, with its sync, inside every 500-1000th set,
// which then took milliseconds. Instead, once the WAL passes kCheckpointPages pages a second
// connection on a worker thread runs a passive checkpoint (it never blocks a set, and a
// checkpoint never loses a commit), and the next set starts the WAL over, so a long session
// keeps the WAL near that size. Only a burst of sets faster than the worker can copy (a WAL
// four times that size) makes a set checkpoint, and so wait, itself. (A set that overlaps the
// worker's syncs can still wait in the file system's journal; a game's few sets a minute
// rarely do, a benchmark's thousands a second do.)
//
// A file that is not a store of ours (not SQLite, failing quick_check, another schema) is
// renamed aside with its -wal/-shm files and the store starts fresh; a store that can be read
// but not written (a read-only folder or file) is copied into memory, so the saved game shows
// and changes last this run only; a location that cannot be used at all gives an empty
// in-memory store so the game still runs. Main thread only.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace rs {

enum class PrefType { None = 0, Int = 1, Float = 2, String = 3 };
const char* PrefTypeName(PrefType type);

enum class StoreOpenResult {
    Existing,   // an existing store opened as it was
    Fresh,      // no store (or an empty file) there yet: created empty
    Recovered,  // the file there was not a valid store: moved aside, started empty
    ReadOnly,   // the store can be read but not written: its values, copied into memory
    InMemory,   // the location cannot be used: nothing will persist this run
};
const char* StoreOpenResultName(StoreOpenResult result);

class PreferenceStore {
public:
    // Starts as an empty in-memory store, so a store that was never opened still works.
    PreferenceStore();
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Opens (creating the parent directory and the file if needed) the store at `path`,
    // closing whatever was open before.
    StoreOpenResult Open(const std::filesystem::path& path);
    // Copies the store at `path` into memory without writing to it (ReadOnly), or gives an
    // empty in-memory store (InMemory) when it cannot be read as one of ours.
    StoreOpenResult OpenReadOnly(const std::filesystem::path& path);

    // Absent keys and keys written with another type give `def` (the latter with a warning).
    std::int32_t GetInt(std::string_view key, std::int32_t def = 0);
    float GetFloat(std::string_view key, float def = 0.0f);
    std::string GetString(std::string_view key, std::string_view def = {});

    // Each set is committed before it returns; false (and an error line) when it was not.
    bool SetInt(std::string_view key, std::int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key);
    PrefType TypeOf(std::string_view key);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    // Sorted by key; for tools and the control protocol.
    std::vector<std::string> Keys();

    // Checkpoints the WAL into the database file and syncs it.
    bool Flush();

    // WAL size at which the worker checkpoints (SQLite's own default for its automatic one).
    static constexpr int kCheckpointPages = 1000;
    // ... and at which a set checkpoints itself, should sets come faster than the worker copies.
    static constexpr int kHardCheckpointPages = 4 * kCheckpointPages;
    // Background checkpoints run so far; for tests and benchmarks.
    int backgroundCheckpoints() const;

    bool inMemory() const { return inMemory_; }
    // The file in use; empty for an in-memory store.
    const std::filesystem::path& path() const { return path_; }
    // Where the last Open moved a bad file (empty when it did not).
    const std::filesystem::path& movedAsideTo() const { return movedAside_; }
    // Why the last Open could not give a store that saves (empty when it could).
    const std::string& problem() const { return problem_; }

private:
    enum class OpenStep { Ok, Corrupt, Unusable };
    enum Stmt { kGet, kSet, kType, kDelete, kDeleteAll, kKeys, kStmtCount };

    OpenStep TryOpen(const std::filesystem::path& path, bool& created, std::string& why);
    OpenStep CheckOrCreateSchema(bool& created, std::string& why);
    void OpenInMemory();
    void CloseDb();
    bool PrepareStatements();
    bool Exec(const char* sql);
    bool Write(std::string_view key, PrefType type, std::int64_t intValue, std::string_view text);
    // Looks `key` up as `wanted`; on success the row's statement is left on the row.
    sqlite3_stmt* Find(std::string_view key, PrefType wanted);
    void WarnMismatch(std::string_view key, PrefType stored, PrefType wanted);
    void ForgetWarnings(std::string_view key);
    void ReportFailure(const char* what, std::string_view key);
    static int OnWalCommit(void* self, sqlite3* db, const char* name, int pages);
    void StartCheckpointer();
    void StopCheckpointer();
    void CheckpointerLoop(std::filesystem::path path);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmts_[kStmtCount] = {};
    std::filesystem::path path_;
    std::filesystem::path movedAside_;
    std::string problem_;
    bool inMemory_ = true;
    bool wal_ = false;  // in WAL mode, with the checkpointer running once opened
    // A checkpoint on this connection in `mode` (SQLITE_CHECKPOINT_*), synced; SQLite's result.
    int Checkpoint(int mode);
    // Mismatched reads already warned about (key, read type): one warning per written value,
    // not one per frame from a component that polls the key.
    std::set<std::pair<std::string, PrefType>> warned_;

    // The background checkpointer: asked by OnWalCommit, stopped when the store closes.
    std::thread checkpointer_;
    mutable std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool checkpointWanted_ = false;
    bool hardCheckpointDue_ = false;  // main thread only
    bool checkpointerStop_ = false;
    int checkpointsDone_ = 0;
};

}  // namespace rs
