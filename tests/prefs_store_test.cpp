/*
 * Exercises the SQLite-backed preference store from ordinary use to damaged files. Tests open a
 * store in a temporary directory, write typed values, then read them back through the same store
 * or a second one, since reopening is what shows that data reached the file. For the failure cases
 * the file is altered with raw bytes or raw SQL between opens, and the result of Open, the log and
 * the surviving files are compared. Stores are often held in an inner block because closing them
 * settles the journal before the next step touches the file.
 */
#include <bit>
#include <fstream>

#include <unistd.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <set>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "log_expectations_support.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "prefs_dir_support.h"

namespace rs {
namespace {

using test::ReadFile;
using test::TestDir;
using test::WriteFile;

// Runs SQL on the file behind the store's back, as a tool or a damaged disk would.
void RawExec(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // sqlite3_open creates a missing file, which lets the same helper build foreign databases from
    // nothing. A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    // The message is allocated by SQLite and has to go back through its own free function; a null
    // pointer is accepted.
    sqlite3_free(err);
    sqlite3_close(db);
}

std::string RandomBytes(std::size_t n, unsigned seed) {
    // The same seed gives the same bytes, so a test can regenerate the content later instead of
    // keeping a copy.
    std::mt19937 rng(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

class PrefsTest : public ::testing::Test {
protected:
    TestDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in declaration
    // order.
    std::filesystem::path file = dir / "prefs.sqlite";
};

// One key with its expected value. The type decides which of i, f and s counts; the factories
// leave the other two at their defaults.
struct Value {
    const char* key;
    PrefType type;
    std::int32_t i = 0;
    float f = 0.0f;
    std::string s;

    static Value Int(const char* k, std::int32_t v) { return {k, PrefType::Int, v, 0.0f, {}}; }
    static Value Float(const char* k, float v) { return {k, PrefType::Float, 0, v, {}}; }
    static Value String(const char* k, std::string v) { return {k, PrefType::String, 0, 0.0f, std::move(v)}; }
};

std::vector<Value> Values() {
    using L = std::numeric_limits<float>;
    // Picked for the edges of each type: the int limits, floats that == cannot judge (negative
    // zero equals zero, a NaN equals nothing), a string with a zero byte inside and one of 200000
    // characters. Keys must stay distinct, because the round-trip test compares the number of
    // stored keys with the length of this list.
    return {
        Value::Int("TotalCoins", 500),
        Value::Int("IntMin", std::numeric_limits<std::int32_t>::min()),
        Value::Int("IntMax", std::numeric_limits<std::int32_t>::max()),
        Value::Float("TotalFuel", 30.0f),
        Value::Float("NegativeZero", -0.0f),
        Value::Float("Denormal", L::denorm_min()),
        Value::Float("Infinity", -L::infinity()),
        Value::Float("SignallingNaN", std::bit_cast<float>(0x7f800123u)),
        Value::Float("Tenth", 0.1f),
        Value::String("Empty", ""),
        Value::String("sounds_settings_key", "True"),
        Value::String("Unicode", "Tankstelle \xc3\xbc \xe2\x82\xac"),
        Value::String("EmbeddedNul", std::string("a\0b", 3)),
        Value::String("GameData", R"({"levelCompletedMode1":0,"PlayerSelected":2,"Coins":120,"name":null})"),
        Value::String("Long", std::string(200000, 'x')),
        Value::Int("", 0),  // the empty key is a key like any other
        Value::Int("key with spaces/and'quotes\"", -7),
    };
}

void Set(PreferenceStore& store, const Value& v) {
    switch (v.type) {
        case PrefType::Int: ASSERT_TRUE(store.SetInt(v.key, v.i)); break;
        case PrefType::Float: ASSERT_TRUE(store.SetFloat(v.key, v.f)); break;
        case PrefType::String: ASSERT_TRUE(store.SetString(v.key, v.s)); break;
        case PrefType::None: break;
    }
}

void ExpectStored(PreferenceStore& store, const Value& v) {
    // The defaults passed to the getters (12345, 9.0 and \"default\") occur nowhere in the list,
    // so a getter that fell back to its default would show up as a mismatch.
    SCOPED_TRACE(v.key);
    EXPECT_TRUE(store.HasKey(v.key));
    EXPECT_EQ(store.TypeOf(v.key), v.type);
    switch (v.type) {
        case PrefType::Int: EXPECT_EQ(store.GetInt(v.key, 12345), v.i); break;
        case PrefType::Float:
            // Compared as bit patterns, so the sign of zero and the payload of a NaN must survive
            // as well.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(v.key, 9.0f)), std::bit_cast<std::uint32_t>(v.f));
            break;
        case PrefType::String: EXPECT_EQ(store.GetString(v.key, "default"), v.s); break;
        case PrefType::None: break;
    }
}

TEST_F(PrefsTest, ValuesRoundTripExactlyAndSurviveReopening) {
    // Opened before the first store and read at the very end, so it shows that neither writing nor
    // reopening logs a warning or an error.
    LogCapture log;
    {
        PreferenceStore store;
        EXPECT_EQ(store.Open(file), StoreOpenResult::Fresh);
        EXPECT_FALSE(store.inMemory());
        for (const Value& v : Values()) Set(store, v);
        // A second pass after the writes are complete: a later set that disturbed an earlier key
        // would be caught here, before the file is reopened.
        for (const Value& v : Values()) ExpectStored(store, v);
    }
    PreferenceStore store;
    // The first store has been closed by the end of its block, so these values can only come from
    // the file.
    EXPECT_EQ(store.Open(file), StoreOpenResult::Existing);
    for (const Value& v : Values()) ExpectStored(store, v);
    EXPECT_EQ(store.Keys().size(), Values().size());
    EXPECT_EQ(log.CountLevel(LogLevel::Warning) + log.CountLevel(LogLevel::Error), 0);
}

TEST_F(PrefsTest, AbsentKeysGiveZeroOrTheReadersDefault) {
    PreferenceStore store;
    ASSERT_EQ(store.Open(file), StoreOpenResult::Fresh);
    // Starts after Open, so that only what the reads log is judged.
    LogCapture log;
    EXPECT_EQ(store.GetInt("XP"), 0);
    EXPECT_EQ(store.GetInt("XP", 500), 500);
    EXPECT_EQ(store.GetFloat("TotalFuel"), 0.0f);
    EXPECT_EQ(store.GetFloat("TotalFuel", 30.0f), 30.0f);
    EXPECT_EQ(store.GetString("GameData"), "");
    EXPECT_EQ(store.GetString("sounds_settings_key", "True"), "True");
    EXPECT_FALSE(store.HasKey("XP"));
    EXPECT_EQ(store.TypeOf("XP"), PrefType::None);
    EXPECT_TRUE(log.Empty()) << "an absent key is normal, not worth a line";
}

TEST_F(PrefsTest, KeysAreCaseSensitiveAndListedInOrder) {
    PreferenceStore store;
    store.Open(file);
    store.SetInt("Counter", 1);
    store.SetInt("counter", 2);
    store.SetInt("0Car0", 1);
    EXPECT_EQ(store.GetInt("Counter"), 1);
    EXPECT_EQ(store.GetInt("counter"), 2);
    // The order is by byte value: '0' is 0x30, 'C' is 0x43 and 'c' is 0x63.
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"0Car0", "Counter", "counter"}));
}

TEST_F(PrefsTest, ReadingWithAnotherTypeWarnsAndGivesTheDefault) {
    rs::testing::ExpectLogLine("holds a float but was read as a int; returning the");
    rs::testing::ExpectLogLine("holds a float but was read as a string; returning the");
    rs::testing::ExpectLogLine("holds a string but was read as a float; returning the");
    PreferenceStore store;
    store.Open(file);
    store.SetFloat("TotalFuel", 42.5f);

    LogCapture log;
    // The two mismatched reads of one key each log a line, so the once-only rule separates the
    // requested types and does not silence the whole key after the first warning.
    EXPECT_EQ(store.GetInt("TotalFuel", -1), -1);
    EXPECT_EQ(store.GetString("TotalFuel", "none"), "none");
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "Preferences: 'TotalFuel' holds a float but was read as a int; returning the reader's default"),
              1);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "'TotalFuel' holds a float but was read as a string"), 1);
    EXPECT_EQ(store.GetFloat("TotalFuel"), 42.5f) << "the stored value is untouched";

    // A component polling the key every frame gets one line, until the key is written again.
    for (int i = 0; i < 10; ++i) store.GetInt("TotalFuel");
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 2);
    // Writing the key, even with its old type, arms the warning again, which takes the count from
    // 2 to 3.
    store.SetFloat("TotalFuel", 1.0f);
    store.GetInt("TotalFuel");
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 3);

    // Writing with another type replaces the value and its type.
    store.SetString("TotalFuel", "30");
    EXPECT_EQ(store.TypeOf("TotalFuel"), PrefType::String);
    EXPECT_EQ(store.GetString("TotalFuel"), "30");
    // No conversion takes place: the text \"30\" does not read as the number 30, and the caller's
    // 7 comes back.
    EXPECT_EQ(store.GetFloat("TotalFuel", 7.0f), 7.0f);
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAll) {
    PreferenceStore store;
    store.Open(file);
    store.SetInt("FirstTime", 1);
    store.SetString("GameData", "{}");
    store.SetFloat("TotalFuel", 30.0f);

    EXPECT_TRUE(store.DeleteKey("FirstTime"));
    EXPECT_FALSE(store.HasKey("FirstTime"));
    EXPECT_EQ(store.GetInt("FirstTime", 9), 9);
    // Deleting a key that is not there counts as success, so callers need not ask HasKey first.
    EXPECT_TRUE(store.DeleteKey("NeverWritten"));
    EXPECT_TRUE(store.HasKey("GameData"));

    EXPECT_TRUE(store.DeleteAll());
    EXPECT_TRUE(store.Keys().empty());
    // Opened while the first store is still open: the deletion must already be visible to another
    // connection, without a flush or a close.
    PreferenceStore reopened;
    reopened.Open(file);
    EXPECT_TRUE(reopened.Keys().empty());
}

TEST_F(PrefsTest, FlushCheckpointsTheJournalIntoTheDatabase) {
    PreferenceStore store;
    store.Open(file);
    for (int i = 0; i < 100; ++i) store.SetInt("QuantityOf" + std::to_string(i), i);
    // The sizes are read with the store still open, because SQLite removes the -wal file when the
    // last connection closes cleanly.
    ASSERT_GT(std::filesystem::file_size(dir / "prefs.sqlite-wal"), 0u);
    EXPECT_TRUE(store.Flush());
    // Zero length shows that the journal was truncated, not merely copied into the database and
    // left for reuse.
    EXPECT_EQ(std::filesystem::file_size(dir / "prefs.sqlite-wal"), 0u);
    EXPECT_EQ(store.GetInt("QuantityOf99"), 99);
}

// A long session never waits for a checkpoint in a set, yet the journal stays bounded: a
// worker writes it back once it passes its size, and nothing written is lost doing so.
TEST_F(PrefsTest, ALongSessionKeepsTheJournalBoundedAndEveryValue) {
    // A quarter more than the hard limit in 4096-byte pages; a limit of 1000 pages, for example,
    // would allow 5,120,000 bytes instead of 4,096,000. Some room is needed because each journal
    // frame adds a 24-byte header to its page.
    const std::uintmax_t walLimit = 5u * PreferenceStore::kHardCheckpointPages * 4096u / 4u;
    std::uintmax_t largestWal = 0;
    {
        PreferenceStore store;
        store.Open(file);
        const std::string payload(3000, 'p');  // a page of journal or more per set
        // 6000 sets over 300 slots write each slot 20 times. The last pass covers i = 5700 to
        // 5999, so slot s ends with the suffix 5700 + s, which is what the reopened store is asked
        // for.
        for (int i = 0; i < 6000; ++i) {
            ASSERT_TRUE(store.SetString("Slot" + std::to_string(i % 300), payload + std::to_string(i)));
            // Sampled every 500 sets, twelve times in all, and while the store is open, as closing
            // it would take the journal away.
            if (i % 500 == 499) largestWal = std::max(largestWal, std::filesystem::file_size(dir / "prefs.sqlite-wal"));
        }
        // Without this the size bound could be met by checkpoints run inside the sets, which is
        // not what the test is about.
        EXPECT_GT(store.backgroundCheckpoints(), 0);
    }
    EXPECT_LT(largestWal, walLimit);
    PreferenceStore reopened;
    reopened.Open(file);
    for (int slot = 0; slot < 300; ++slot)
        EXPECT_EQ(reopened.GetString("Slot" + std::to_string(slot)), std::string(3000, 'p') + std::to_string(5700 + slot));
}

// Files that are not a store of ours, each written by `make` at the store's path.
struct BadFile {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*make)(const std::filesystem::path& file);
};

// The cases fail at different depths: some are no database at all, some are sound databases with
// the wrong id, version or columns, and two are real stores with damaged content. Each one has to
// end in the same recovery.
const BadFile kBadFiles[] = {
    {"random bytes with random side files",
     [](const std::filesystem::path& f) {
         WriteFile(f, RandomBytes(8192, 1));
         WriteFile(f.string() + "-wal", RandomBytes(4096, 2));
         WriteFile(f.string() + "-shm", RandomBytes(32768, 3));
     }},
    {"a short text file", [](const std::filesystem::path& f) { WriteFile(f, "TotalCoins=500\n"); }},
    {"another application's database",
     [](const std::filesystem::path& f) { RawExec(f, "CREATE TABLE t(a); INSERT INTO t VALUES(1);"); }},
    {"our id with a newer schema",
     [](const std::filesystem::path& f) {
         PreferenceStore store;
         store.Open(f);
         store.SetInt("XP", 5);
         store.Flush();
         // Runs as a second connection while the store is open. Only the schema version changes,
         // so the id and the table still look right.
         RawExec(f, "PRAGMA user_version = 2;");
     }},
    {"our id and version but another table layout",
     [](const std::filesystem::path& f) {
         // The id and version match, which leaves the column layout as the only ground for
         // refusal: two columns, where the rows inserted in the tampering test have three.
         RawExec(f, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value); PRAGMA application_id = 1381188688;"
                    "PRAGMA user_version = 1;");
     }},
    {"a store cut short",
     [](const std::filesystem::path& f) {
         {
             PreferenceStore store;
             store.Open(f);
             for (int i = 0; i < 2000; ++i) store.SetString("Key" + std::to_string(i), std::string(100, 'v'));
         }
         // The store had to be closed first so that its rows are in the main file and not in the
         // journal. Halving the file keeps the header, which still promises more pages than
         // remain.
         std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
     }},
    {"a store with a page overwritten",
     [](const std::filesystem::path& f) {
         {
             PreferenceStore store;
             store.Open(f);
             for (int i = 0; i < 2000; ++i) store.SetString("Key" + std::to_string(i), std::string(100, 'v'));
         }
         std::string bytes = ReadFile(f);
         const std::string noise = RandomBytes(4096, 4);
         // Overwrites bytes 20480 to 24575, the sixth 4096-byte block, and keeps the file size.
         // The start of the file is intact, so it still opens as a database and the damage lies
         // deeper. 2000 values of 100 bytes make the file long enough to have that block.
         bytes.replace(4096 * 5, noise.size(), noise);
         WriteFile(f, bytes);
     }},
};

TEST_F(PrefsTest, BadFilesAreMovedAsideAndTheStoreStartsFresh) {
    rs::testing::ExpectLogLine("is not a valid preference store (file is not a database); moved it to");
    rs::testing::ExpectLogLine("is not a valid preference store (a database of another application (application_id");
    rs::testing::ExpectLogLine("is not a valid preference store (schema version");
    rs::testing::ExpectLogLine("is not a valid preference store (unexpected table layout (key,value,)); moved it to");
    rs::testing::ExpectLogLine("is not a valid preference store (database disk image is malformed); moved it to");
    rs::testing::ExpectLogLine("is not a valid preference store (quick_check: *** in database main ***");
    for (const BadFile& bad : kBadFiles) {
        SCOPED_TRACE(bad.name);
        // A directory per case keeps the side files and moved copies of one case out of the next.
        TestDir caseDir;
        const auto path = caseDir / "prefs.sqlite";
        bad.make(path);
        // The -shm file is only an index that SQLite rebuilds from the WAL: it moves along,
        // but its bytes may change.
        std::map<std::string, std::string> before;
        // Taken before Open touches anything. Files that do not exist are left out, so the
        // comparison further down only asks for those that were there.
        for (const char* suffix : {"", "-wal"})
            if (std::filesystem::exists(path.string() + suffix)) before[suffix] = ReadFile(path.string() + suffix);

        LogCapture log;
        PreferenceStore store;
        ASSERT_EQ(store.Open(path), StoreOpenResult::Recovered);
        const auto aside = store.movedAsideTo();
        // The copy stays in the same directory, next to the new store.
        EXPECT_EQ(aside.parent_path(), caseDir.path());
        EXPECT_TRUE(aside.filename().string().starts_with("prefs.sqlite.corrupt-")) << aside;
        // Side files take the new base name plus their old suffix, so the moved set still belongs
        // together. Comparing inside EXPECT_TRUE keeps binary content out of a failure message.
        for (const auto& [suffix, bytes] : before)
            EXPECT_TRUE(ReadFile(aside.string() + suffix) == bytes) << "moved intact: '" << suffix << "'";
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
        EXPECT_EQ(log.CountContaining(LogLevel::Error, "moved it to " + aside.string()), 1);

        EXPECT_TRUE(store.Keys().empty());
        EXPECT_TRUE(store.SetInt("TotalCoins", 500));
        PreferenceStore reopened;
        // Existing, not Recovered: the replacement is a valid store and is not moved aside in its
        // turn.
        EXPECT_EQ(reopened.Open(path), StoreOpenResult::Existing);
        EXPECT_EQ(reopened.GetInt("TotalCoins"), 500);
    }
}

TEST_F(PrefsTest, RepeatedRecoveriesNeverOverwriteAnEarlierCopy) {
    rs::testing::ExpectLogLine("is not a valid preference store (file is not a database); moved it to");
    std::set<std::filesystem::path> asides;
    for (unsigned round = 0; round < 3; ++round) {
        // The previous round's store is closed by now, so this replaces the good file that
        // recovery left at the path with new junk.
        WriteFile(file, RandomBytes(1000, round));
        PreferenceStore store;
        ASSERT_EQ(store.Open(file), StoreOpenResult::Recovered);
        asides.insert(store.movedAsideTo());
        EXPECT_TRUE(ReadFile(store.movedAsideTo()) == RandomBytes(1000, round));
    }
    // The three recoveries follow each other quickly, so the names must differ even when a clock
    // reading would not. A repeated name would leave fewer than three entries in the set.
    EXPECT_EQ(asides.size(), 3u);
}

TEST_F(PrefsTest, AnEmptyFileIsAFreshStoreNotACorruptOne) {
    // SQLite treats a zero-length file as an empty database, so there is nothing to rescue and no
    // copy is made.
    WriteFile(file, "");
    PreferenceStore store;
    EXPECT_EQ(store.Open(file), StoreOpenResult::Fresh);
    EXPECT_TRUE(store.movedAsideTo().empty());
}

TEST_F(PrefsTest, UnusableLocationsFallBackToMemoryAndLeaveFilesAlone) {
    rs::testing::ExpectLogLine("(Not a directory); progress will not be saved this run");
    rs::testing::ExpectLogLine("(unable to open database file); progress will not be saved this run");
    WriteFile(dir / "a-file", "not a directory");
    std::filesystem::create_directory(dir / "a-directory");
    struct Case {
        const char* name;
        std::filesystem::path path;
        const char* expected;
    };
    // One path runs through a regular file, so its parent directories cannot be created; the other
    // names a directory, which cannot be opened as a database.
    const Case cases[] = {
        {"parent is a file", dir / "a-file" / "roadside" / "prefs.sqlite", "cannot create the directory"},
        {"store path is a directory", dir / "a-directory", "cannot use"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        PreferenceStore store;
        EXPECT_EQ(store.Open(c.path), StoreOpenResult::InMemory);
        EXPECT_TRUE(store.inMemory());
        EXPECT_EQ(log.CountContaining(LogLevel::Error, c.expected), 1);
        EXPECT_EQ(log.CountContaining(LogLevel::Error, "progress will not be saved this run"), 1);
        // The game keeps running on the in-memory store.
        EXPECT_TRUE(store.SetInt("TotalCoins", 510));
        EXPECT_EQ(store.GetInt("TotalCoins"), 510);
        // Flush has no file to write to here, yet reports success, so callers need no special case
        // for the fallback.
        EXPECT_TRUE(store.Flush());
    }
    // Neither obstacle may be treated as a corrupt store: the file keeps its content and nothing
    // is put into the directory.
    EXPECT_EQ(ReadFile(dir / "a-file"), "not a directory");
    EXPECT_TRUE(std::filesystem::is_empty(dir / "a-directory"));
}

TEST_F(PrefsTest, TamperedRowsGiveTheDefaultWithAWarning) {
    rs::testing::ExpectLogLine("holds a damaged int value; returning the");
    rs::testing::ExpectLogLine("outside the int range; returning the");
    rs::testing::ExpectLogLine("holds a damaged float value; returning the");
    rs::testing::ExpectLogLine("holds a damaged string value; returning the");
    {
        PreferenceStore store;
        // Opening once and closing is enough to create the table that the inserts below rely on.
        store.Open(file);
    }
    // The columns are key, type and value, with type 1 for int, 2 for float and 3 for string.
    // 1099511627776 is 2 to the power 40 and does not fit 32 bits. For floats, both the integer -1
    // and the real number 1.5 count as damaged.
    RawExec(file,
            "INSERT INTO prefs VALUES('IntAsText', 1, 'abc');"
            "INSERT INTO prefs VALUES('IntTooBig', 1, 1099511627776);"
            "INSERT INTO prefs VALUES('FloatBitsNegative', 2, -1);"
            "INSERT INTO prefs VALUES('FloatAsReal', 2, 1.5);"
            "INSERT INTO prefs VALUES('StringAsInt', 3, 5);");
    PreferenceStore store;
    // Damaged values do not condemn the file: it opens as an ordinary store and each bad row is
    // dealt with when it is read.
    ASSERT_EQ(store.Open(file), StoreOpenResult::Existing);
    LogCapture log;
    EXPECT_EQ(store.GetInt("IntAsText", 3), 3);
    EXPECT_EQ(store.GetInt("IntTooBig", 3), 3);
    EXPECT_EQ(store.GetFloat("FloatBitsNegative", 3.0f), 3.0f);
    EXPECT_EQ(store.GetFloat("FloatAsReal", 3.0f), 3.0f);
    EXPECT_EQ(store.GetString("StringAsInt", "3"), "3");
    // One warning per bad row; the loop below matches the quoted key, so no row can stand in for
    // another.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 5);
    for (const char* key : {"IntAsText", "IntTooBig", "FloatBitsNegative", "FloatAsReal", "StringAsInt"})
        EXPECT_EQ(log.CountContaining(LogLevel::Warning, std::string("'") + key + "'"), 1) << key;
}

TEST(PrefsInMemory, AStoreThatWasNeverOpenedStillWorks) {
    PreferenceStore store;
    EXPECT_TRUE(store.inMemory());
    EXPECT_TRUE(store.SetString("GameData", "{}"));
    EXPECT_EQ(store.GetString("GameData"), "{}");
    // Nothing was opened, so this works on memory alone and still succeeds.
    EXPECT_TRUE(store.Flush());
}

}  // namespace
}  // namespace rs

namespace {

TEST(PreferenceStoreReadOnly, ShowsTheSavedValuesAndNeverWritesTheFile) {
    rs::testing::ExpectLogLine("cannot be written; the saved game is shown, but changes will not be kept");
    rs::testing::ExpectLogLine("(file is not a database); progress will not be saved this run");
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("roadside-ro-" + std::to_string(::getpid()));
    // The directory is named after the process id, which the system may hand out again, so
    // leftovers are cleared first. Open then has to create the directory itself.
    std::filesystem::remove_all(dir);
    const auto file = dir / "prefs.sqlite";
    {
        rs::PreferenceStore store;
        ASSERT_EQ(store.Open(file), rs::StoreOpenResult::Fresh);
        store.SetInt("TotalCoins", 1234);
        store.SetString("GameData", R"({"Coins":120})");
    }
    // Read only after the store has closed, because closing can still write the journal back into
    // the file.
    const auto before = std::filesystem::last_write_time(file);
    {
        rs::PreferenceStore store;
        ASSERT_EQ(store.OpenReadOnly(file), rs::StoreOpenResult::ReadOnly);
        // ReadOnly still counts as in memory: the saved values can be read, but later sets change
        // only this run's copy.
        EXPECT_TRUE(store.inMemory());
        EXPECT_EQ(store.GetInt("TotalCoins"), 1234);
        EXPECT_EQ(store.GetString("GameData"), R"({"Coins":120})");
        EXPECT_TRUE(store.SetInt("TotalCoins", 1)) << "the game plays on in memory";
        EXPECT_EQ(store.GetInt("TotalCoins"), 1);
    }
    rs::PreferenceStore again;
    ASSERT_EQ(again.Open(file), rs::StoreOpenResult::Existing);
    // The value 1 set above is gone and the saved 1234 is back, so the change never reached the
    // file.
    EXPECT_EQ(again.GetInt("TotalCoins"), 1234);
    // The time still matches after an ordinary Open as well, so opening an existing store and
    // reading from it does not write to the file either.
    EXPECT_EQ(std::filesystem::last_write_time(file), before);
    // A file that is not a store of ours is not taken.
    std::ofstream(dir / "other") << "not a database";
    rs::PreferenceStore other;
    // The result is InMemory where Open would answer Recovered for a file like this one.
    EXPECT_EQ(other.OpenReadOnly(dir / "other"), rs::StoreOpenResult::InMemory);
    std::filesystem::remove_all(dir);
}

}  // namespace
