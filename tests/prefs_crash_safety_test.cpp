// A writer killed with SIGKILL at random moments must never lose a write it was told had been
// committed, and must never leave a file that the next run would take for a corrupt one.
#include <bit>
#include <chrono>
#include <map>
#include <optional>
#include <random>
#include <thread>
#include <variant>

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/prefs/PreferenceStore.h"
#include "prefs_dir_support.h"

namespace rs {
namespace {

using Stored = std::variant<std::monostate, std::int32_t, float, std::string>;

constexpr int kKeys = 48;

std::string KeyOf(std::int64_t i) { return "Key" + std::to_string(i % kKeys); }

// The value write number `i` of `round` stores; the key's index picks its type.
Stored ValueOf(int round, std::int64_t i) {
    const auto n = static_cast<std::int32_t>(round * 1000003 + i);
    switch (i % kKeys % 3) {
        case 0: return n;
        case 1: return std::bit_cast<float>(static_cast<std::uint32_t>(n) * 2654435761u | 1u);
        default: {
            // Now and then a value long enough to need overflow pages.
            const std::size_t pad = i % 50 == 0 ? 6000 : static_cast<std::size_t>(i % 200);
            return "r" + std::to_string(round) + "-" + std::to_string(i) + std::string(pad, 'x');
        }
    }
}

Stored Read(PreferenceStore& store, const std::string& key) {
    switch (store.TypeOf(key)) {
        case PrefType::Int: return store.GetInt(key);
        case PrefType::Float: return store.GetFloat(key);
        case PrefType::String: return store.GetString(key);
        case PrefType::None: break;
    }
    return std::monostate{};
}

bool SameValue(const Stored& a, const Stored& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

[[noreturn]] void RunWriter(const std::filesystem::path& file, int round, int ackFd) {
    PreferenceStore store;
    if (store.Open(file) == StoreOpenResult::InMemory) _exit(3);
    for (std::int64_t i = 0; i < 10'000'000; ++i) {
        const Stored v = ValueOf(round, i);
        bool ok = false;
        if (auto* n = std::get_if<std::int32_t>(&v)) ok = store.SetInt(KeyOf(i), *n);
        else if (auto* f = std::get_if<float>(&v)) ok = store.SetFloat(KeyOf(i), *f);
        else ok = store.SetString(KeyOf(i), std::get<std::string>(v));
        if (!ok) _exit(4);
        // Acknowledged: from here on the write must survive.
        if (write(ackFd, &i, sizeof i) != sizeof i) _exit(5);
        if (i % 97 == 96) store.Flush();
    }
    _exit(0);
}

// Opens read-write, as any reopening does: a writer killed mid-transaction leaves a hot WAL
// that only a writable connection may roll back, and a read-only one cannot even open it.
std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

TEST(PrefsCrashSafety, AcknowledgedWritesSurviveSigkill) {
    test::TestDir dir;
    const auto file = dir / "prefs.sqlite";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // Mostly mid-write kills, some during start-up and the first writes.
    std::uniform_int_distribution<int> killAfterUs(0, 25000);

    std::map<std::string, Stored> expected;
    std::int64_t totalAcked = 0;
    constexpr int kRounds = 60;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunWriter(file, round, fds[1]);
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

        // Acknowledgements still in the pipe were sent before the kill.
        std::int64_t next = 0, i = 0;
        while (read(fds[0], &i, sizeof i) == sizeof i) {
            ASSERT_EQ(i, next);
            ++next;
        }
        close(fds[0]);
        totalAcked += next;
        for (std::int64_t k = 0; k < next; ++k) expected[KeyOf(k)] = ValueOf(round, k);

        // A writer killed before it created the file leaves nothing to check.
        if (std::filesystem::exists(file)) {
            ASSERT_EQ(IntegrityCheck(file), "ok");
        }
        PreferenceStore store;
        const StoreOpenResult opened = store.Open(file);
        ASSERT_TRUE(opened == StoreOpenResult::Existing || opened == StoreOpenResult::Fresh)
            << StoreOpenResultName(opened);
        // The write in flight when the kill came may or may not have landed.
        const std::string inFlight = KeyOf(next);
        for (int k = 0; k < kKeys; ++k) {
            const std::string key = "Key" + std::to_string(k);
            const Stored actual = Read(store, key);
            const Stored& want = expected.count(key) ? expected[key] : Stored{};
            if (key == inFlight && SameValue(actual, ValueOf(round, next))) {
                expected[key] = actual;
                continue;
            }
            EXPECT_TRUE(SameValue(actual, want)) << key;
        }
        if (HasFailure()) return;
    }
    EXPECT_GT(totalAcked, kRounds) << "the kills came before the writer got going; the test proved nothing";
    std::cout << "[          ] " << kRounds << " kills, " << totalAcked << " acknowledged writes\n";
}

}  // namespace
}  // namespace rs
