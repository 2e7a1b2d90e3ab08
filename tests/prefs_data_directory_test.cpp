/*
 * Checks how the data directory is chosen from an override, XDG_DATA_HOME and HOME, and that it is
 * created or its failure logged. The choice depends on process-wide environment variables, so they
 * are changed only through a scope guard that puts them back. Paths lie in a temporary directory,
 * which keeps the real home untouched.
 */
#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

#include "log_expectations_support.h"
#include "platform/engine/Log.h"
#include "platform/prefs/DataDirectory.h"
#include "prefs_dir_support.h"

namespace rs {
namespace {

// Sets (or, with nullopt, unsets) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string at once, because the pointer from getenv may become invalid as soon
        // as the variable is changed.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        // A variable that was unset before is unset again; setting it to an empty text would be a
        // different state.
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Kept as a bare pointer, so the name must outlive the guard; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PrefsDataDirectory, ResolvesOverrideThenXdgThenHome) {
    test::TestDir dir;
    const std::string home = (dir / "home").string();
    const std::string xdg = (dir / "xdg").string();
    struct Case {
        const char* name;
        std::optional<std::string> xdgDataHome;
        std::filesystem::path overridePath;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {"override wins", xdg, dir / "custom", dir / "custom"},
        {"override is made absolute", xdg, "rel/dir", std::filesystem::current_path() / "rel/dir"},
        {"XDG_DATA_HOME", xdg, {}, dir / "xdg" / "roadside"},
        {"relative XDG_DATA_HOME is ignored", std::string("relative/xdg"), {}, dir / "home/.local/share/roadside"},
        {"empty XDG_DATA_HOME is ignored", std::string(""), {}, dir / "home/.local/share/roadside"},
        {"no XDG_DATA_HOME", std::nullopt, {}, dir / "home/.local/share/roadside"},
    };
    // HOME holds for the whole table, while XDG_DATA_HOME is set and restored once per case.
    ScopedEnv homeEnv("HOME", home);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(DataDirectory::Resolve(c.overridePath), c.expected);
    }
}

TEST(PrefsDataDirectory, CreatesTheDirectoryAndItsSubdirectories) {
    test::TestDir dir;
    // Neither a nor b exists yet, so the missing parent has to be created too.
    DataDirectory data(dir / "a" / "b");
    EXPECT_TRUE(data.ok());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b"));
    EXPECT_EQ(data.StorePath(), dir / "a" / "b" / "prefs.sqlite");
    const auto shots = data.Subdir("screenshots");
    EXPECT_EQ(shots, dir / "a" / "b" / "screenshots");
    EXPECT_TRUE(std::filesystem::is_directory(shots));
}

TEST(PrefsDataDirectory, ADirectoryThatCannotBeCreatedIsReported) {
    rs::testing::ExpectLogLine("Cannot create the data directory");
    rs::testing::ExpectLogLine("Cannot create the directory");
    test::TestDir dir;
    // A regular file occupies the wanted path, so no directory can be made there or beneath it.
    test::WriteFile(dir / "blocker", "x");
    LogCapture log;
    DataDirectory data(dir / "blocker");
    EXPECT_FALSE(data.ok());
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "Cannot create the data directory " + (dir / "blocker").string()), 1);
    // Asking for a subdirectory after the failure tries again below the blocker and logs the
    // second error.
    data.Subdir("screenshots");
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
}

}  // namespace
}  // namespace rs
