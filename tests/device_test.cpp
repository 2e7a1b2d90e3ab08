// Device services: which web addresses may reach the desktop's opener, the store and policy
// addresses, the device model, the settings file, and quitting.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine_test_support.h"
#include "log_expectations_support.h"
#include "platform/device/Device.h"
#include "platform/device/DeviceSettings.h"
#include "platform/device/UrlLauncher.h"
#include "platform/device/WebAddress.h"

namespace {

using rs::Device;
using rs::DeviceSettings;
using rs::LogCapture;
using rs::LogLevel;
using rs::WebAddress;
using rs::testing::EngineTest;

// Between them the addresses cover an upper-case scheme and host, a percent escape, a query with
// several values, a fragment and an explicit port.
TEST(WebAddress, AcceptsPlainHttpsPages) {
    for (const char* url : {
             "https://play.google.com/store/apps/details?id=com.roadsidestudio.roadside",
             "https://play.google.com/store/apps/developer?id=Roadside%20Studio&hl=en&gl=US",
             "HTTPS://Example.COM",
             "https://roadside-studio.example/privacy-policy.html#section-2",
             "https://example.com:8443/a/b?x=1+2,3:4@5~_.-",
         })
        EXPECT_TRUE(WebAddress::IsSafe(url)) << url;
}

// The list runs from foreign schemes and missing hosts through shell and markup characters to
// blanks and control characters, raw or escaped. Then come broken escapes, non-ASCII bytes, user
// names, numeric or single-label hosts, malformed labels, and ports outside 1 to 65535. An escape
// can be well formed and still be refused: %0a decodes to a line break.
TEST(WebAddress, RefusesOtherSchemesInjectionAndOddHosts) {
    const char* refused[] = {
        "",
        "http://example.com/",
        "javascript:alert(1)",
        "file:///etc/passwd",
        "intent://scan/#Intent;scheme=zxing;end",
        "--help",
        "https:example.com",
        "https:///path",
        "https://example.com/$(rm -rf ~)",
        "https://example.com/`id`",
        "https://example.com/a;ls",
        "https://example.com/a|sh",
        "https://example.com/a&&b'c'",
        "https://example.com/<script>",
        "https://example.com/a\\b",
        "https://example.com/\"quoted\"",
        "https://example.com/a b",
        "https://example.com/a\nb",
        "https://example.com/a\tb",
        "https://example.com/%0a",
        "https://example.com/%7f",
        "https://example.com/%zz",
        "https://example.com/%4",
        "https://example.com/caf\xc3\xa9",
        "https://user:pw@example.com/",
        "https://127.0.0.1/",
        "https://[::1]/",
        "https://localhost/",
        "https://-bad.example.com/",
        "https://bad-.example.com/",
        "https://exa_mple.com/",
        "https://example..com/",
        "https://example.com:0/",
        "https://example.com:65536/",
        "https://example.com:80a/",
    };
    for (const char* url : refused) {
        std::string reason;
        EXPECT_FALSE(WebAddress::IsSafe(url, &reason)) << url;
        // Each refusal must also explain itself, since OpenURL puts a reason in its log line.
        EXPECT_FALSE(reason.empty()) << url;
    }
    // Every character here is acceptable by itself, so the length of 20 + 2100 = 2120 is the sole
    // ground for refusal.
    EXPECT_FALSE(WebAddress::IsSafe("https://example.com/" + std::string(2100, 'a')));
    // The explicit length of 23 keeps the zero byte and the b after it. Built from the bare
    // literal, the string would end at the zero and become an ordinary address.
    EXPECT_FALSE(WebAddress::IsSafe(std::string("https://example.com/a\0b", 23)));
}

TEST(WebAddress, EncodesQueryValuesAndBuildsAddresses) {
    // A space becomes %20 rather than a plus sign, and the separators & = / ? are escaped so that
    // they stay part of the value.
    EXPECT_EQ(WebAddress::EncodeQueryValue("Roadside Studio & Co=1/2?"), "Roadside%20Studio%20%26%20Co%3D1%2F2%3F");
    EXPECT_EQ(WebAddress::EncodeQueryValue("a-b_c.d~e"), "a-b_c.d~e");
    // The base ends in a slash and the path begins with one, but the result holds a single slash.
    // Keys are encoded just like values.
    EXPECT_EQ(WebAddress::Build("https://x.example/", "/p", {{"k", "v w"}, {"a b", "c"}}), "https://x.example/p?k=v%20w&a%20b=c");
    // Control bytes become a visible backslash, an x and two upper-case hex digits: byte 10 turns
    // into \x0A.
    EXPECT_EQ(WebAddress::Printable("a\nb\x01"), "a\\x0Ab\\x01");
}

TEST_F(EngineTest, OpenUrlRecordsSafeAddressesAndRefusesTheRestWithALogLine) {
    rs::testing::ExpectLogLine("Refused to open the web address");
    // The last argument turns browser launching off, so OpenURL just records what it accepts.
    Device& device = Device::Install(engine, DeviceSettings{}, false);
    // An ASSERT, not an EXPECT: the test must stop here before any address could reach a real
    // opener.
    ASSERT_FALSE(device.launchesBrowser()) << "tests never start a browser";
    LogCapture log;
    EXPECT_TRUE(device.OpenURL("https://roadside-studio.example/privacy-policy.html"));
    EXPECT_FALSE(device.OpenURL("https://example.com/;xdg-open${IFS}evil"));
    EXPECT_FALSE(device.OpenURL("http://example.com/"));
    // Comparing the whole list shows that refused addresses leave no record.
    EXPECT_EQ(device.openedUrls(), std::vector<std::string>{"https://roadside-studio.example/privacy-policy.html"});
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "Refused to open the web address 'https://example.com/;xdg-open${IFS}evil'"), 1);
    // Two addresses were refused but only the http one for its scheme, so this reason appears
    // once.
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "only https addresses are opened"), 1);

    LogCapture controls;
    EXPECT_FALSE(device.OpenURL("https://example.com/\r\nFAKE LOG LINE"));
    // Guards the index below, and shows that the line break in the address did not produce a
    // second entry.
    ASSERT_EQ(controls.Lines().size(), 1u);
    EXPECT_EQ(controls.Lines()[0].text.find('\n'), std::string::npos) << "a refused address cannot forge log lines";
}

TEST_F(EngineTest, StoreAndPolicyAddressesComeFromTheSettings) {
    DeviceSettings settings;
    settings.packageId = "com.roadsidestudio.roadside";
    settings.developerId = "Roadside Studio";
    Device& device = Device::Install(engine, settings, false);
    EXPECT_EQ(device.StoreListingUrl(), "https://play.google.com/store/apps/details?id=com.roadsidestudio.roadside");
    EXPECT_EQ(device.links().DeveloperPage(), "https://play.google.com/store/apps/developer?id=Roadside%20Studio&hl=en&gl=US");
    EXPECT_EQ(device.links().PrivacyPolicy(), settings.privacyPolicy);
    for (const std::string& url : {device.StoreListingUrl(), device.links().DeveloperPage(), device.links().PrivacyPolicy()})
        EXPECT_TRUE(WebAddress::IsSafe(url)) << url;

    settings.developerId = "R&D;$(x)";
    // Applies the changed settings to the device already installed, so the reference stays in use.
    device.Configure(settings, false);
    // With & as %26 and ; as %3B, the developer id cannot end its parameter early or start another
    // one.
    EXPECT_EQ(device.links().DeveloperPage(), "https://play.google.com/store/apps/developer?id=R%26D%3B%24%28x%29&hl=en&gl=US");
    EXPECT_TRUE(device.OpenURL(device.links().DeveloperPage())) << "encoded values are safe to open";
}

TEST_F(EngineTest, DeviceModelComesFromSettingsThenTheDmiFileThenTheFallback) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("roadside-dmi-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* fileText;  // nullptr: no file
        const char* setting;
        const char* expected;
    };
    // A model in the settings wins even when the file has one. File text is trimmed, and a blank
    // file, a missing file or the vendor's filler text leads to the fallback name.
    const Case cases[] = {
        {"  ThinkPad T14 Gen 3  \n", "", "ThinkPad T14 Gen 3"},
        {"To Be Filled By O.E.M.\n", "", "Linux Desktop"},
        {"\n", "", "Linux Desktop"},
        {nullptr, "", "Linux Desktop"},
        {"ThinkPad\n", "moto g(8)", "moto g(8)"},
    };
    for (const Case& c : cases) {
        DeviceSettings settings;
        settings.model = c.setting;
        settings.modelFile = (dir / "product_name").string();
        // Clears the previous case's file; without this the "no file" case would read the old
        // text.
        std::filesystem::remove(settings.modelFile);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the device is built.
        if (c.fileText) std::ofstream(settings.modelFile) << c.fileText;
        Device device(settings, false);
        EXPECT_EQ(device.deviceModel(), c.expected) << (c.fileText ? c.fileText : "(no file)");
    }
    std::filesystem::remove_all(dir);
}

TEST_F(EngineTest, SettingsFileOverridesBuiltInsAndSurvivesBadInput) {
    rs::testing::ExpectLogLine("should be a whole number in range");
    rs::testing::ExpectLogLine("is not valid JSON");
    const auto path = std::filesystem::temp_directory_path() / ("roadside-device-" + std::to_string(::getpid()) + ".json");
    // One value has the wrong type among valid neighbours, which shows that a bad entry is dropped
    // by itself and not together with its section.
    std::ofstream(path) << R"({"app": {"packageId": "com.example.game", "platform": "IPhonePlayer"},
                              "device": {"networkReachable": false},
                              "display": {"vSyncCount": "two", "targetFrameRate": 30, "sleepTimeout": "never"},
                              "links": {"developerId": "Someone Else"}})";
    LogCapture log;
    DeviceSettings s = DeviceSettings::Load(path);
    EXPECT_EQ(s.packageId, "com.example.game");
    EXPECT_EQ(s.platform, rs::RuntimePlatform::IPhonePlayer);
    EXPECT_FALSE(s.networkReachable);
    EXPECT_EQ(s.vSyncCount, 1) << "a wrong type keeps the built-in value";
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "'display.vSyncCount'"), 1);
    // Comes after the bad entry in the same section and is still read.
    EXPECT_EQ(s.targetFrameRate, 30);
    EXPECT_EQ(s.sleepTimeout, rs::SleepTimeout::NeverSleep);
    EXPECT_EQ(s.developerId, "Someone Else");

    // Reopening the file truncates it, so nothing of the valid JSON remains.
    std::ofstream(path) << "{ not json";
    LogCapture broken;
    DeviceSettings fallback = DeviceSettings::Load(path);
    // Text that cannot be parsed yields the built-in settings, not those of the earlier load.
    EXPECT_EQ(fallback.packageId, DeviceSettings{}.packageId);
    EXPECT_EQ(broken.CountContaining(LogLevel::Warning, "is not valid JSON"), 1);
    std::filesystem::remove(path);

    // The file delivered with the game has to pass the same address rules as the samples above.
    DeviceSettings shipped = DeviceSettings::Load(DeviceSettings::DefaultPath());
    EXPECT_TRUE(WebAddress::IsSafe(Device(shipped).links().DeveloperPage()));
    EXPECT_TRUE(WebAddress::IsSafe(shipped.privacyPolicy));
}

TEST_F(EngineTest, DisplaySettersRefuseNonsenseAndQuitGoesThroughTheEngine) {
    rs::testing::ExpectLogLine("A vsync count of");
    rs::testing::ExpectLogLine("A target frame rate of");
    rs::testing::ExpectLogLine("A screen sleep timeout of");
    Device& device = Device::Install(engine, DeviceSettings{}, false);
    LogCapture log;
    device.SetVSyncCount(7);
    device.SetTargetFrameRate(0);
    device.SetSleepTimeout(0);
    // The refused calls change nothing: the values are still those of a default DeviceSettings,
    // and each call leaves one warning.
    EXPECT_EQ(device.vSyncCount(), 1);
    EXPECT_EQ(device.targetFrameRate(), -1);
    EXPECT_EQ(device.sleepTimeout(), rs::SleepTimeout::SystemSetting);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 3);

    // Quit merely files a request, so the rest of the current frame still runs.
    device.Quit();
    EXPECT_FALSE(engine.quitRequested()) << "at the end of the frame";
    engine.StepFrames(1);
    EXPECT_TRUE(engine.quitRequested());
}

TEST(UrlLauncher, SpawnsWithoutAShellAndReportsAMissingOpener) {
    rs::testing::ExpectLogLine("to open a web address: No such file or directory");
    // `true` stands in for the opener: whatever the argument holds, nothing interprets it.
    rs::UrlLauncher harmless("true");
    // A shell would run the $(touch ...) part and create the file; passed as a plain argument it
    // has no effect. The program `true` ignores its arguments and succeeds.
    EXPECT_TRUE(harmless.Launch("https://example.com/$(touch /tmp/roadside-never)"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/roadside-never"));

    LogCapture log;
    rs::UrlLauncher missing("roadside-no-such-opener");
    // A program that cannot be found has to be reported to the caller as a failure, not just in
    // the log.
    EXPECT_FALSE(missing.Launch("https://example.com/"));
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "Could not start 'roadside-no-such-opener'"), 1);
}

}  // namespace
