// The front end's words from data/frontend.json, and what a bad file leaves on screen.
#include <gtest/gtest.h>

#include "frontend/FrontendTexts.h"
#include "log_expectations_support.h"
#include "platform/engine/Log.h"

namespace {

TEST(FrontendTextsTest, TheShippedFileFillsEveryText) {
    // The capture is made before the load, so that it is there to count what the load writes.
    rs::LogCapture log;
    const FrontendTexts texts = FrontendTexts::Load();
    EXPECT_EQ(log.CountLevel(rs::LogLevel::Warning), 0);
    EXPECT_EQ(texts.Get("title"), "ROADSIDE");
    EXPECT_EQ(texts.Get("menu.play"), "PLAY");
    EXPECT_FALSE(texts.tips().empty());
}

TEST(FrontendTextsTest, BadFilesAndValuesFallBackToTheBuiltInTextsWithAWarning) {
    // The runner fails a test on warnings it did not announce, so the lines provoked below are
    // named here; the captures then check how many each input causes.
    rs::testing::ExpectLogLine("Front-end texts: frontend texts is not a JSON object; using the built-in texts");
    rs::testing::ExpectLogLine("in frontend texts is not a text; keeping");
    rs::testing::ExpectLogLine("in frontend texts is not a list of texts; keeping the built-in tips");
    rs::testing::ExpectLogLine("could not be read (no such file)");
    rs::testing::ExpectLogLine("Front-end texts: no text called");
    struct Case {
        const char* json;
        const char* key;
        const char* expected;
        int warnings;
    };
    // A value of the wrong type keeps the built-in text and warns once. A flat "menu" is passed
    // over with no warning, "GO" is a valid override, and bad tips leave the title alone.
    for (const Case& c : {Case{"{not json", "menu.play", "PLAY", 1},
                          Case{"[1, 2]", "menu.exit", "EXIT", 1},
                          Case{R"({"menu": {"play": 7}})", "menu.play", "PLAY", 1},
                          Case{R"({"menu": "flat"})", "menu.play", "PLAY", 0},
                          Case{R"({"menu": {"play": "GO"}})", "menu.play", "GO", 0},
                          Case{R"({"loading": {"tips": "one"}})", "title", "ROADSIDE", 1}}) {
        SCOPED_TRACE(c.json);
        // A new capture for each case keeps the counts apart.
        rs::LogCapture log;
        const FrontendTexts texts = FrontendTexts::FromJson(c.json);
        EXPECT_EQ(texts.Get(c.key), c.expected);
        EXPECT_EQ(log.CountLevel(rs::LogLevel::Warning), c.warnings);
    }
    rs::LogCapture missing;
    EXPECT_EQ(FrontendTexts::Load("/nonexistent/frontend.json").Get("exit.yes"), "EXIT");
    EXPECT_EQ(missing.CountLevel(rs::LogLevel::Warning), 1);
    // Asked after the count above, because this lookup logs a line of its own.
    EXPECT_EQ(FrontendTexts().Get("no.such.text"), "no.such.text") << "a missing key shows itself, not a blank";
}

}  // namespace
