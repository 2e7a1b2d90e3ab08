/*
 * Talks to a control session the way an outside script would: JSON commands go in one line at a
 * time, and the answers are compared with the state of the engine, the preferences and the log.
 * The fixture loads a small scene built for awkward lookups, with equal names, equal leaves at
 * different depths, an inactive object and one that survives scene loads. A component that counts
 * its own frames makes stepping visible in the preferences. Errors are ordinary answers with "ok"
 * false, so many tests send a bad line and then check that the session still works.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "engine_test_support.h"
#include "log_expectations_support.h"
#include "platform/automation/ControlSession.h"
#include "platform/automation/ObjectPath.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsService.h"

namespace game::ui {
// A component in a namespace: paths and answers use its bare name.
class Knob : public rs::Component {};
}  // namespace game::ui

namespace rs {
namespace {

using Json = ControlSession::Json;

// Counts its frames in the store, so stepping shows in a preference.
class FrameCounter : public Component {
public:
    // A missing key reads as 0, so the first frame stores 1 and the value equals the number of
    // frames stepped.
    void Update() override { PlayerPrefs::SetInt("Frames", PlayerPrefs::GetInt("Frames") + 1); }
    void OnApplicationQuit() override { PlayerPrefs::SetString("QuitSeen", "yes"); }
};

// Carries no behaviour; it is only a type for "@" path segments and for the click handler to look
// for.
class Clicker : public Component {};

// The position is relative to the parent, and without a parent the object becomes a scene root.
GameObject* Make(const std::string& name, GameObject* parent = nullptr, glm::vec3 at = {}) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().localPosition = at;
    return o;
}

void BuildStation(Scene&) {
    GameObject* canvas = Make("Canvas");
    GameObject* dialog = Make("NoCoinsDialog", canvas);
    Make("Title", dialog);
    Make("OkButton", dialog)->AddComponent<Clicker>();
    // Two roots share a name; only the second holds "Close".
    Make("Panel", nullptr, {1, 0, 0});
    Make("Close", Make("Panel", nullptr, {2, 0, 0}));
    // "Target" sits deeper under the roots before and after the one that holds it shallowest.
    Make("Target", Make("Deep", Make("A")), {9, 9, 9});
    // Its world position is (10, 0, 0) + (0, 5, 0) = (10, 5, 0), which tells it from the other two
    // targets and world from local coordinates.
    Make("Target", Make("B", nullptr, {10, 0, 0}), {0, 5, 0});
    Make("Target", Make("Y", Make("X", Make("C"))), {7, 7, 7});
    // Inactive on purpose: path lookups are expected to find it all the same.
    Make("Hidden")->SetActive(false);
    Make("Dial", nullptr, {0.1f, 0, 0})->AddComponent<game::ui::Knob>();
    Make("Counter")->AddComponent<FrameCounter>();
}


class ControlSessionTest : public testing::EngineTest {
protected:
    // The scene is loaded at once, without stepping a frame, so clock and frame counter start at
    // zero in each test. The survivor is made after the load and then moved out of the scene's
    // ownership.
    void SetUp() override {
        SceneManager::Register("ControlStation", BuildStation);
        ASSERT_TRUE(engine.scenes().LoadNow("ControlStation"));
        survivor = Make("GameManager");
        engine.scenes().DontDestroyOnLoad(*survivor);
    }
    // Sends one line and parses the answer. The protocol is one answer per line, so a newline
    // inside an answer would break a reader that splits on lines.
    Json Send(const std::string& line) {
        const std::string text = session.Handle(line);
        EXPECT_EQ(text.find('\n'), std::string::npos);
        return Json::parse(text);
    }

    ControlSession session{engine};
    GameObject* survivor = nullptr;
};

TEST_F(ControlSessionTest, AScriptedSessionDrivesTheGameAndSurvivesBadLines) {
    // The lines cover the loop's main cases: comment and blank line, good commands, broken JSON, a
    // failing lookup, and a command after quit that must not be read.
    std::istringstream script(R"(# a comment, then a blank line

{"cmd":"prefs_set","key":"TotalCoins","value":500,"type":"int"}
{"cmd":"step","frames":5}
{"cmd":"prefs_get","key":"Frames"}
{"cmd":"prefs_get","key":"TotalCoins","id":7}
{"cmd":"step", "frames":
{"cmd":"get","path":"Canvas/NoSuchThing","what":"active"}
{"cmd":"advance","seconds":0.5}
{"cmd":"quit"}
{"cmd":"step","frames":1}
)");
    std::ostringstream out;
    // The result counts the failed commands: the broken JSON line and the lookup of a path that
    // does not exist.
    EXPECT_EQ(RunControlLoop(session, script, out), 2);

    std::vector<Json> answers;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) answers.push_back(Json::parse(line));
    // Eight answers for nine command lines: the comment and the blank line get none, and the step
    // after quit is never run.
    ASSERT_EQ(answers.size(), 8u) << out.str();

    // This engine's store never opened a file, so the answer says the value is not saved.
    EXPECT_EQ(answers[0], Json::parse(R"({"ok":true,"key":"TotalCoins","type":"int","saved":false,)"
                                      R"("warning":"the store is not on disk: 'TotalCoins' is kept for this run only"})"));
    EXPECT_EQ(answers[1]["frames"], 5);
    EXPECT_NEAR(answers[1]["time"].get<double>(), 5.0 / 60.0, 1e-6);
    EXPECT_NEAR(answers[1]["realtime"].get<double>(), 5.0 / 60.0, 1e-6);
    EXPECT_EQ(answers[2], Json::parse(R"({"ok":true,"value":5,"type":"int"})"));
    // An "id" in the request comes back in the answer, so a caller can match the two.
    EXPECT_EQ(answers[3], Json::parse(R"({"ok":true,"value":500,"type":"int","id":7})"));
    EXPECT_EQ(answers[4]["ok"], false);
    EXPECT_TRUE(answers[4]["error"].get<std::string>().starts_with("malformed JSON")) << answers[4];
    EXPECT_EQ(answers[5], Json::parse(R"({"ok":false,"error":"no object at path 'Canvas/NoSuchThing'"})"));
    // Half a second at 60 frames a second is 30 frames.
    EXPECT_EQ(answers[6]["frames"], 30);
    EXPECT_EQ(answers[7]["ok"], true);

    // quit took the application's quit path and ended the session.
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(PlayerPrefs::GetString("QuitSeen"), "yes");
    // 5 stepped plus 30 advanced; the step after quit would have made it 36.
    EXPECT_EQ(PlayerPrefs::GetInt("Frames"), 35);
}

TEST_F(ControlSessionTest, FindAnswersWhatIsThere) {
    EXPECT_EQ(Send(R"({"cmd":"find","path":"Canvas/NoCoinsDialog/OkButton"})"),
              Json::parse(R"({"ok":true,"exists":true,"name":"OkButton","active":true,
                              "components":["Transform","Clicker"],"position":[0,0,0]})"));
    // The class lives in a namespace, but answers give its bare name.
    EXPECT_EQ(Send(R"({"cmd":"find","path":"//Dial"})")["components"], Json::parse(R"(["Transform","Knob"])"));
    // The stored value is the float 0.1, which widens to about 0.1000000015 as a double. Equality
    // with the parsed 0.1 holds only because the answer uses the short form.
    EXPECT_EQ(Send(R"({"cmd":"find","path":"//Dial"})")["position"], Json::parse("[0.1,0,0]"));
    EXPECT_EQ(Send(R"({"cmd":"find","path":"Hidden"})")["active"], false);
    // Without "//" a path starts at the scene roots, and this dialog is a child. For "find" a
    // missing object is a normal answer with "ok" true, whereas "get" reports it as an error.
    EXPECT_EQ(Send(R"({"cmd":"find","path":"NoCoinsDialog/Title"})"), Json::parse(R"({"ok":true,"exists":false})"));
}

TEST_F(ControlSessionTest, PathsFromRootsAnywhereAndByType) {
    struct Case {
        const char* path;
        const char* name;            // nullptr: no match
        glm::vec3 position{0.0f};
    };
    // Rows without a position expect the origin. Where several objects share a name, the position
    // shows which of them was returned.
    const Case cases[] = {
        {"Canvas/NoCoinsDialog/Title", "Title"},
        {"Panel/Close", "Close", {2, 0, 0}},          // the second "Panel" is tried too
        {"Panel", "Panel", {1, 0, 0}},                // the first of equals
        {"//Target", "Target", {10, 5, 0}},           // breadth-first: the shallow one wins
        {"A/Deep/Target", "Target", {9, 9, 9}},
        {"//@Clicker", "OkButton"},
        {"//NoCoinsDialog/@Clicker", "OkButton"},
        {"Canvas/@Clicker", nullptr},                 // a segment is one level, not a search
        {"//@Knob", "Dial", {0.1f, 0, 0}},
        {"//@game::ui::Knob", "Dial", {0.1f, 0, 0}},  // the qualified name works as well
        {"//GameManager", "GameManager"},             // objects that survive scene loads
        {"GameManager", "GameManager"},
        {"//Hidden", "Hidden"},
        {"//Nobody", nullptr},
        {"//@Nothing", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        GameObject* found = ObjectPath::Find(engine, c.path, &error);
        // Finding nothing is not an error: the message stays empty for well-formed paths, matched
        // or not, and is filled only for the malformed ones further down.
        EXPECT_EQ(error, "");
        if (!c.name) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->name, c.name);
        // World position, so the parents' offsets count: "//Target" must give (10, 5, 0), not the
        // local (0, 5, 0).
        const glm::vec3 p = found->transform().position();
        EXPECT_NEAR(glm::distance(p, c.position), 0.0f, 1e-5f);
    }
    // Each of these has an empty name somewhere: nothing at all, nothing after the search prefix,
    // a doubled slash, a trailing slash, or a third slash after the prefix.
    for (const char* bad : {"", "//", "Canvas//Title", "Canvas/", "///Title"}) {
        SCOPED_TRACE(bad);
        std::string error;
        EXPECT_EQ(ObjectPath::Find(engine, bad, &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(ControlSessionTest, BadRequestsGetAClearErrorAndTheSessionGoesOn) {
    struct Case {
        const char* line;
        const char* error;  // part of the answer's "error"
    };
    // The numeric rows sit beyond what the types hold: 3000000000 exceeds the largest 32-bit int,
    // 2147483647, and 1e39 exceeds the largest float, about 3.4e38. They must be refused, not cut
    // to fit.
    const Case cases[] = {
        {R"([1,2])", "a command is a JSON object"},
        {R"("step")", "a command is a JSON object"},
        {R"({"frames":1})", R"(no "cmd")"},
        {R"({"cmd":"fly"})", "unknown command 'fly'"},
        {R"({"cmd":"step","frames":-1})", "\"frames\" must be between"},
        {R"({"cmd":"step","frames":"ten"})", "\"frames\" must be a whole number"},
        {R"({"cmd":"step","frames":1.5})", "\"frames\" must be a whole number"},
        {R"({"cmd":"advance"})", "missing \"seconds\""},
        {R"({"cmd":"find"})", "missing \"path\""},
        {R"({"cmd":"find","path":"A//B"})", "empty segment"},
        {R"({"cmd":"get","path":"//Dial","what":"colour"})", "unknown \"what\" 'colour'"},
        {R"({"cmd":"get","path":"//Nobody","what":"active"})", "no object at path '//Nobody'"},
        {R"({"cmd":"prefs_get"})", "missing \"key\""},
        {R"({"cmd":"prefs_set","key":"XP","value":"ten","type":"int"})", "\"value\" must be a whole number"},
        {R"({"cmd":"prefs_set","key":"XP","value":3000000000,"type":"int"})", "does not fit a 32-bit int"},
        {R"({"cmd":"prefs_set","key":"XP","value":1e39,"type":"float"})", "does not fit a 32-bit float"},
        {R"({"cmd":"prefs_set","key":"XP","value":1,"type":"double"})", "\"type\" must be"},
        {R"({"cmd":"prefs_set","key":"XP","value":[1]})", "must be a number or a string"},
        {R"({"cmd":"time_scale","value":-1})", "\"value\" must be between 0 and 100"},
        {R"({"cmd":"log","since":"0"})", "\"since\" must be a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Json answer = Send(c.line);
        EXPECT_EQ(answer["ok"], false);
        // Reading with a default turns a missing "error" into empty text, so the check fails with
        // the answer printed and no exception ends the loop.
        EXPECT_NE(answer.value("error", "").find(c.error), std::string::npos) << answer;
    }
    // Several rows above tried to set this key. Its absence shows that a refused value is not
    // partly stored.
    EXPECT_FALSE(PrefsService::Of(engine).store.HasKey("XP"));
    // The session still answers after all the bad lines, and without "frames" a step is one frame.
    EXPECT_EQ(Send(R"({"cmd":"step"})")["frames"], 1);
}

TEST_F(ControlSessionTest, PrefsCommandsKeepTypesAndFloatsReadable) {
    EXPECT_EQ(Send(R"({"cmd":"prefs_set","key":"TotalFuel","value":0.1,"type":"float"})")["ok"], true);
    // Compares the raw text instead of going through Send(), because the digits and the order of
    // the fields matter here: the float must read 0.1, without the extra digits it has as a
    // double.
    EXPECT_EQ(session.Handle(R"({"cmd":"prefs_get","key":"TotalFuel"})"), R"({"ok":true,"value":0.1,"type":"float"})");
    EXPECT_EQ(PlayerPrefs::GetFloat("TotalFuel"), 0.1f);

    // Without "type" the JSON value decides.
    Send(R"({"cmd":"prefs_set","key":"XP","value":12})");
    // The value is a JSON string that happens to contain JSON. It is stored as plain text with the
    // escapes resolved, not parsed into an object.
    Send(R"({"cmd":"prefs_set","key":"GameData","value":"{\"Coins\":120}"})");
    EXPECT_EQ(PrefsService::Of(engine).store.TypeOf("XP"), PrefType::Int);
    EXPECT_EQ(PlayerPrefs::GetString("GameData"), R"({"Coins":120})");

    // A key that was never set answers null for both value and type, which keeps it apart from a
    // stored 0 or empty text.
    EXPECT_EQ(Send(R"({"cmd":"prefs_get","key":"Rated"})"), Json::parse(R"({"ok":true,"value":null,"type":null})"));
    EXPECT_EQ(Send(R"({"cmd":"prefs_delete","key":"XP"})")["existed"], true);
    // Deleting a missing key is not an error; "existed" tells the difference.
    EXPECT_EQ(Send(R"({"cmd":"prefs_delete","key":"XP"})")["existed"], false);
    EXPECT_EQ(Send(R"({"cmd":"prefs_delete","all":true})")["ok"], true);
    EXPECT_TRUE(PrefsService::Of(engine).store.Keys().empty());
}

TEST_F(ControlSessionTest, TimeScaleSceneAndLog) {
    rs::testing::ExpectLogLine("is dry");
    // Without "value" the command only reads the scale.
    EXPECT_EQ(Send(R"({"cmd":"time_scale"})")["value"], 1);
    EXPECT_EQ(Send(R"({"cmd":"time_scale","value":0.5})")["value"], 0.5);
    const Json stepped = Send(R"({"cmd":"step","frames":60})");
    // 60 frames are one real second; at a scale of 0.5 game time moves half as far.
    EXPECT_NEAR(stepped["time"].get<double>(), 0.5, 1e-4);
    EXPECT_NEAR(stepped["realtime"].get<double>(), 1.0, 1e-4);

    EXPECT_EQ(Send(R"({"cmd":"scene"})")["value"], Json::parse(R"(["ControlStation"])"));

    // Taken before the warning is logged, so it is the index that warning will get and older lines
    // stay out of the answer.
    const std::uint64_t since = Log::NextIndex();
    Log::Warning("pump {} is dry", 3);
    const Json log = Send(R"({"cmd":"log","since":)" + std::to_string(since) + "}");
    ASSERT_EQ(log["lines"].size(), 1u);
    EXPECT_EQ(log["lines"][0], Json::parse(R"({"index":)" + std::to_string(since) +
                                           R"(,"level":"warning","text":"pump 3 is dry"})"));
    // "since" is inclusive and "next" is one past the last line, so passing "next" as the
    // following "since" neither repeats nor skips a line.
    EXPECT_EQ(log["next"], since + 1);
}

TEST_F(ControlSessionTest, SubsystemsAddCommandsAndGetKinds) {
    // A handler returns only its own fields, and the session adds "ok". Object() resolves the
    // request's "path" and throws when nothing is there, so the handler needs no check for that.
    session.Register("click", [this](const Json& r) {
        GameObject& target = session.Object(r);
        // A ControlError reaches the caller with its text unchanged, while another exception is
        // prefixed with the command's name, as "explode" shows below.
        if (!target.GetComponent<Clicker>()) throw ControlError("click: '" + target.name + "' is not a button");
        return Json{{"clicked", target.name}};
    });
    // Adds a value for "what" in "get" requests. The session has already found the object, and the
    // result goes under "value".
    session.RegisterGet("name", [](GameObject& o, const Json&) { return Json(o.name); });

    EXPECT_EQ(Send(R"({"cmd":"click","path":"//@Clicker"})"), Json::parse(R"({"ok":true,"clicked":"OkButton"})"));
    EXPECT_EQ(Send(R"({"cmd":"click","path":"//Dial"})"), Json::parse(R"({"ok":false,"error":"click: 'Dial' is not a button"})"));
    EXPECT_EQ(Send(R"({"cmd":"click","path":"//Nobody"})")["error"], "no object at path '//Nobody'");
    EXPECT_EQ(Send(R"({"cmd":"get","path":"B/Target","what":"name"})")["value"], "Target");
    // The world position adds the parent's (10, 0, 0); the local one in the next check does not.
    EXPECT_EQ(Send(R"({"cmd":"get","path":"B/Target","what":"position"})")["value"], Json::parse("[10,5,0]"));
    EXPECT_EQ(Send(R"({"cmd":"get","path":"B/Target","what":"localPosition"})")["value"], Json::parse("[0,5,0]"));

    // A handler that throws something unexpected costs one answer, not the session.
    session.Register("explode", [](const Json&) -> Json { throw std::runtime_error("boom"); });
    EXPECT_EQ(Send(R"({"cmd":"explode"})"), Json::parse(R"({"ok":false,"error":"explode failed: boom"})"));

    const Json commands = Send(R"({"cmd":"commands"})");
    EXPECT_NE(std::find(commands["value"].begin(), commands["value"].end(), "click"), commands["value"].end());
}

TEST_F(ControlSessionTest, ExtensionsReachEverySessionMadeLater) {
    // The extension is not tied to a session: it is kept for the whole class and applied when a
    // session is constructed.
    ControlSession::AddExtension([](ControlSession& s) {
        s.Register("ping", [](const Json&) { return Json{{"value", "pong"}}; });
    });
    // Must be constructed after the extension is added. The fixture's own session already existed
    // by then, so it cannot be used to show this.
    ControlSession later(engine);
    EXPECT_EQ(later.Handle(R"({"cmd":"ping"})"), R"({"ok":true,"value":"pong"})");
}

}  // namespace
}  // namespace rs
