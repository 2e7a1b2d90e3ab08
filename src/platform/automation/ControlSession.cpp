/*
 * Runs commands against the engine, each a JSON object answered by a JSON object. The loop reads a
 * line, `Answer` parses it, and `Execute` looks up the handler by name and turns its result or its
 * exception into the answer. Handlers read their arguments through shared helpers that throw
 * `ControlError`, so a bad argument ends the command and not the session. The `get` command looks
 * up a second table, keyed by the kind of value asked for. Extensions fill the same two tables
 * while a session is being constructed, so they have to be added before that.
 */
#include "platform/automation/ControlSession.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <limits>
#include <ostream>
#include <vector>

#include <fmt/format.h>

#include "platform/automation/ControlLine.h"
#include "platform/automation/ObjectPath.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsService.h"

namespace rs {
namespace {

using Json = ControlSession::Json;

// The list is a local static, built on first use, so an extension can be added even from a static
// initialiser in another source file.
std::vector<std::function<void(ControlSession&)>>& Extensions() {
    static std::vector<std::function<void(ControlSession&)>> extensions;
    return extensions;
}

Json Failure(const std::string& error) { return Json{{"ok", false}, {"error", error}}; }

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

// Built-ins go in first, so an extension that registers the same name replaces the built-in. An
// extension that throws is logged and the next one still runs; whatever it had registered before
// the throw stays.
ControlSession::ControlSession(Engine& engine) : engine_(engine) {
    RegisterBuiltIns();
    for (const auto& install : Extensions()) {
        try {
            install(*this);
        } catch (const std::exception& e) {
            Log::Error("Control: installing a command extension failed: {}", e.what());
        }
    }
}

// Reaches only sessions constructed afterwards, since the list is read in the constructor.
void ControlSession::AddExtension(std::function<void(ControlSession&)> install) {
    Extensions().push_back(std::move(install));
}

void ControlSession::Register(const std::string& name, Handler handler) { commands_[name] = std::move(handler); }

void ControlSession::RegisterGet(const std::string& what, GetHandler handler) { gets_[what] = std::move(handler); }

// Either the `quit` command or a quit requested on the engine itself ends the session.
bool ControlSession::finished() const { return quit_ || engine_.quitRequested(); }

std::string ControlSession::Handle(const std::string& line) {
    // Texts from the game or the store may hold invalid UTF-8; replace it rather than throw.
    return Answer(line).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A line that fails to parse is answered without an "id", because there is no usable request to
// take it from.
Json ControlSession::Answer(const std::string& line) {
    ParsedControlLine parsed = ParseControlLine(line);
    if (!parsed.error.empty()) return Failure(parsed.error);
    return Execute(parsed.request);
}

Json ControlSession::Execute(const Json& request) {
    if (!request.is_object()) return Failure(R"(a command is a JSON object, e.g. {"cmd":"step","frames":1})");
    Json answer;
    const auto cmd = request.find("cmd");
    if (cmd == request.end() || !cmd->is_string()) {
        answer = Failure(R"(the command has no "cmd" string)");
    } else if (auto it = commands_.find(cmd->get<std::string>()); it == commands_.end()) {
        std::vector<std::string> names;
        for (const auto& [name, handler] : commands_) names.push_back(name);
        answer = Failure("unknown command '" + cmd->get<std::string>() + "' (commands: " + Join(names) + ")");
    } else {
        // `ControlError` has to be caught before `std::exception`, its base, which would otherwise
        // take it. Its text goes out unchanged, as it was written for the caller, while the other
        // failures get the command's name in front.
        try {
            Json fields = it->second(request);
            answer = Json{{"ok", true}};
            // The handler's fields are laid over "ok", so a field of that name would replace the
            // true. A result that is not an object adds nothing, leaving a bare {"ok":true}.
            if (fields.is_object())
                for (auto f = fields.begin(); f != fields.end(); ++f) answer[f.key()] = std::move(*f);
        } catch (const ControlError& e) {
            answer = Failure(e.what());
        } catch (const MissingReferenceError& e) {
            answer = Failure(it->first + ": a reference to a destroyed " + e.type() + " was used");
        } catch (const Json::exception& e) {
            answer = Failure(it->first + ": " + JsonErrorText(e));
        } catch (const std::exception& e) {
            answer = Failure(it->first + " failed: " + e.what());
        }
    }
    // Only scalars are echoed: a deeply nested id would cost the answer's writer its stack.
    if (const auto id = request.find("id"); id != request.end() && !id->is_structured()) answer["id"] = *id;
    return answer;
}

// --- argument helpers -----------------------------------------------------------------------

Json ControlSession::Float(float value) {
    // JSON has no NaN or infinity, so these go out as null.
    if (!std::isfinite(value)) return nullptr;
    // Widening a float directly would show its rounding: 0.1f becomes 0.10000000149011612. Writing
    // the shortest text that identifies the float and reading it back as a double gives 0.1
    // instead.
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    double d = value;
    std::from_chars(buf, end, d);
    return d;
}

Json ControlSession::Vec3(const glm::vec3& v) { return Json::array({Float(v.x), Float(v.y), Float(v.z)}); }

// A null value counts as missing. The result refers into `request`, so it must not outlive it.
const Json& ControlSession::Field(const Json& request, const char* name) {
    const auto it = request.find(name);
    if (it == request.end() || it->is_null()) throw ControlError(std::string("missing \"") + name + "\"");
    return *it;
}

std::string ControlSession::StringField(const Json& request, const char* name) {
    const Json& v = Field(request, name);
    if (!v.is_string()) throw ControlError(std::string("\"") + name + "\" must be a string");
    return v.get<std::string>();
}

// The default stands in for a field that is absent or null, never for one of the wrong type, which
// still throws. `contains` has to come first, because indexing a const JSON object with an absent
// key is undefined.
double ControlSession::NumberField(const Json& request, const char* name, std::optional<double> def) {
    if (def && (!request.contains(name) || request[name].is_null())) return *def;
    const Json& v = Field(request, name);
    if (!v.is_number()) throw ControlError(std::string("\"") + name + "\" must be a number");
    const double d = v.get<double>();
    if (!std::isfinite(d)) throw ControlError(std::string("\"") + name + "\" must be finite");
    return d;
}

long long ControlSession::IntField(const Json& request, const char* name, std::optional<long long> def) {
    if (def && (!request.contains(name) || request[name].is_null())) return *def;
    const Json& v = Field(request, name);
    if (v.is_number_integer()) {
        // A value above the signed maximum would turn negative in the conversion below, so it is
        // refused first.
        if (v.is_number_unsigned() && v.get<unsigned long long>() > std::numeric_limits<long long>::max())
            throw ControlError(std::string("\"") + name + "\" is too large");
        return v.get<long long>();
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // A whole number written as a float is accepted: 3.0 gives 3, while 3.5 falls through to
        // the error. The 9e18 bound lies under 2^63, about 9.22e18, so the cast cannot overflow.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e18) return static_cast<long long>(d);
    }
    throw ControlError(std::string("\"") + name + "\" must be a whole number");
}

// Both bounds are inclusive, and a default is held to them as well.
double ControlSession::NumberIn(const Json& request, const char* name, double lo, double hi, std::optional<double> def) {
    const double d = NumberField(request, name, def);
    if (d < lo || d > hi)
        throw ControlError(std::string("\"") + name + "\" must be between " + fmt::format("{}", lo) + " and " + fmt::format("{}", hi));
    return d;
}

long long ControlSession::IntIn(const Json& request, const char* name, long long lo, long long hi, std::optional<long long> def) {
    const long long v = IntField(request, name, def);
    if (v < lo || v > hi)
        throw ControlError(std::string("\"") + name + "\" must be between " + std::to_string(lo) + " and " + std::to_string(hi));
    return v;
}

bool ControlSession::BoolField(const Json& request, const char* name, std::optional<bool> def) {
    if (def && (!request.contains(name) || request[name].is_null())) return *def;
    const Json& v = Field(request, name);
    if (!v.is_boolean()) throw ControlError(std::string("\"") + name + "\" must be true or false");
    return v.get<bool>();
}

// For commands that cannot go on without the object: unlike `find`, they fail when nothing is at
// the path.
GameObject& ControlSession::Object(const Json& request) {
    const std::string path = StringField(request, "path");
    std::string error;
    GameObject* object = ObjectPath::Find(engine_, path, &error);
    // An explanation from the lookup is passed on in preference to the general message below.
    if (!error.empty()) throw ControlError(error);
    if (!object) throw ControlError("no object at path '" + path + "'");
    return *object;
}

// --- built-in commands ----------------------------------------------------------------------

void ControlSession::RegisterBuiltIns() {
    // The handlers capture `this`, so they are tied to this session object and must not be called
    // after it is gone.
    Register("step", [this](const Json& r) { return Step(r); });
    Register("advance", [this](const Json& r) { return Advance(r); });
    Register("scene", [this](const Json&) {
        Json names = Json::array();
        for (Scene* scene : engine_.scenes().openScenes()) names.push_back(scene->name());
        return Json{{"value", names}};
    });
    Register("find", [this](const Json& r) { return Find(r); });
    Register("get", [this](const Json& r) { return Get(r); });
    Register("prefs_get", [this](const Json& r) { return PrefsGet(r); });
    Register("prefs_set", [this](const Json& r) { return PrefsSet(r); });
    Register("prefs_delete", [this](const Json& r) { return PrefsDelete(r); });
    Register("time_scale", [this](const Json& r) { return TimeScale(r); });
    Register("log", [this](const Json& r) { return LogLines(r); });
    // The tables are read when the command runs, so the lists include whatever extensions have
    // registered.
    Register("commands", [this](const Json&) {
        Json names = Json::array(), gets = Json::array();
        for (const auto& [name, handler] : commands_) names.push_back(name);
        for (const auto& [what, handler] : gets_) gets.push_back(what);
        return Json{{"value", names}, {"get", gets}};
    });
    // The loop tests `finished` only before it reads the next line, so this command still gets its
    // answer written.
    Register("quit", [this](const Json&) {
        engine_.QuitNow();
        quit_ = true;
        return Clock();
    });

    RegisterGet("active", [](GameObject& o, const Json&) { return Json(o.activeInHierarchy()); });
    RegisterGet("activeSelf", [](GameObject& o, const Json&) { return Json(o.activeSelf()); });
    RegisterGet("position", [](GameObject& o, const Json&) { return Vec3(o.transform().position()); });
    RegisterGet("localPosition", [](GameObject& o, const Json&) { return Vec3(o.transform().localPosition); });
}

// Stepping commands add these fields after the frames have run, so the caller sees the time it has
// arrived at.
Json ControlSession::Clock() {
    const Time& t = engine_.time();
    return Json{{"time", t.time}, {"realtime", t.realtimeSinceStartup}};
}

Json ControlSession::Step(const Json& request) {
    if (!engine_.manualClock()) throw ControlError("step needs the simulated clock (run headless)");
    // Zero frames is allowed and just reports the clock; without the field, one frame runs.
    const long long frames = IntIn(request, "frames", 0, kMaxFrames, 1);
    const double dt = NumberIn(request, "dt", kMinDt, kMaxDt, 1.0 / 60.0);
    // The answer gives the change in the engine's frame counter, not the number that was asked
    // for.
    const long before = engine_.time().frameCount;
    engine_.StepFrames(static_cast<int>(frames), dt);
    Json answer{{"frames", engine_.time().frameCount - before}};
    answer.update(Clock());
    return answer;
}

Json ControlSession::Advance(const Json& request) {
    if (!engine_.manualClock()) throw ControlError("advance needs the simulated clock (run headless)");
    // There is no default here, so leaving out "seconds" is an error.
    const double seconds = NumberIn(request, "seconds", 0.0, kMaxAdvanceSeconds);
    const double dt = NumberIn(request, "dt", kMinDt, kMaxDt, 1.0 / 60.0);
    // Each argument can be within its own range and still ask for too much together, as a long
    // time at a tiny `dt` does. Part of a frame counts as a whole one: 1.01 s at 0.02 is 50.5
    // steps, taken as 51. The check comes before any frame runs, so a refused command leaves the
    // game where it was.
    if (std::ceil(seconds / dt) > static_cast<double>(kMaxFrames))
        throw ControlError("advance: " + fmt::format("{} s at \"dt\" {}", seconds, dt) + " is more than " +
                           std::to_string(kMaxFrames) + " frames");
    Json answer{{"frames", engine_.AdvanceSeconds(seconds, dt)}};
    answer.update(Clock());
    return answer;
}

Json ControlSession::Find(const Json& request) {
    const std::string path = StringField(request, "path");
    std::string error;
    GameObject* object = ObjectPath::Find(engine_, path, &error);
    if (!error.empty()) throw ControlError(error);
    // An absent object is a normal answer here, so a script can test for one without counting a
    // failure. Only a problem reported by the lookup itself is an error.
    if (!object) return Json{{"exists", false}};
    Json components = Json::array();
    for (const auto& c : object->components()) components.push_back(ObjectPath::ShortTypeName(*c));
    return Json{{"exists", true},
                {"name", object->name},
                {"active", object->activeInHierarchy()},
                {"components", components},
                {"position", Vec3(object->transform().position())}};
}

Json ControlSession::Get(const Json& request) {
    const std::string what = StringField(request, "what");
    const auto it = gets_.find(what);
    if (it == gets_.end()) {
        std::vector<std::string> kinds;
        for (const auto& [name, handler] : gets_) kinds.push_back(name);
        throw ControlError("get: unknown \"what\" '" + what + "' (kinds: " + Join(kinds) + ")");
    }
    // The kind is checked before the path, so a request with both wrong hears about the kind
    // first.
    GameObject& object = Object(request);
    // The getter also receives the request, so a kind can take further arguments of its own.
    return Json{{"value", it->second(object, request)}};
}

Json ControlSession::PrefsGet(const Json& request) {
    const std::string key = StringField(request, "key");
    PreferenceStore& store = PrefsService::Of(engine_).store;
    // The stored type picks the typed read and is reported beside the value. A key with no entry
    // is not an error: both fields come back null.
    switch (store.TypeOf(key)) {
        case PrefType::Int: return Json{{"value", store.GetInt(key)}, {"type", "int"}};
        case PrefType::Float: return Json{{"value", Float(store.GetFloat(key))}, {"type", "float"}};
        case PrefType::String: return Json{{"value", store.GetString(key)}, {"type", "string"}};
        case PrefType::None: break;
    }
    return Json{{"value", nullptr}, {"type", nullptr}};
}

Json ControlSession::PrefsSet(const Json& request) {
    const std::string key = StringField(request, "key");
    const Json& value = Field(request, "value");
    std::string type;
    // A given "type" decides; otherwise the JSON form does, so 3 is stored as an int, 3.0 as a
    // float and "3" as a string. With "type":"int", 3.0 is stored as the int 3.
    if (request.contains("type")) {
        type = StringField(request, "type");
    } else {
        // Integers are tested first, because `is_number` is true for them too.
        type = value.is_number_integer() ? "int" : value.is_number() ? "float" : value.is_string() ? "string" : "";
        if (type.empty()) throw ControlError("prefs_set: \"value\" must be a number or a string");
    }
    PreferenceStore& store = PrefsService::Of(engine_).store;
    bool stored = false;
    if (type == "int") {
        const long long v = IntField(request, "value");
        // The field is read as 64 bits and the store takes 32, so 2147483648 is refused instead of
        // wrapping to a negative number.
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            throw ControlError("prefs_set: " + std::to_string(v) + " does not fit a 32-bit int");
        stored = store.SetInt(key, static_cast<std::int32_t>(v));
    } else if (type == "float") {
        const double v = NumberField(request, "value");
        // Compared as a double before the cast, which is undefined for a value outside float
        // range, such as 1e39. Values in range are rounded to the nearest float without notice.
        if (std::fabs(v) > std::numeric_limits<float>::max())
            throw ControlError("prefs_set: " + std::to_string(v) + " does not fit a 32-bit float");
        stored = store.SetFloat(key, static_cast<float>(v));
    } else if (type == "string") {
        stored = store.SetString(key, StringField(request, "value"));
    } else {
        throw ControlError("prefs_set: \"type\" must be \"int\", \"float\" or \"string\", not '" + type + "'");
    }
    if (!stored) throw ControlError("prefs_set: the store did not take '" + key + "' (see the log)");
    // The game uses the value either way; "saved" tells whether it outlives this run.
    Json answer{{"key", key}, {"type", type}, {"saved", !store.inMemory()}};
    if (store.inMemory()) answer["warning"] = "the store is not on disk: '" + key + "' is kept for this run only";
    return answer;
}

Json ControlSession::PrefsDelete(const Json& request) {
    PreferenceStore& store = PrefsService::Of(engine_).store;
    // When "all" is true any "key" is ignored; otherwise "key" is required.
    if (BoolField(request, "all", false)) {
        if (!store.DeleteAll()) throw ControlError("prefs_delete: the store did not clear (see the log)");
        return Json::object();
    }
    const std::string key = StringField(request, "key");
    // Asked before the deletion, since afterwards the key is gone.
    const bool existed = store.HasKey(key);
    if (!store.DeleteKey(key)) throw ControlError("prefs_delete: the store did not delete '" + key + "' (see the log)");
    return Json{{"existed", existed}};
}

Json ControlSession::TimeScale(const Json& request) {
    Time& time = engine_.time();
    // Without "value" the command only reads. Either way the answer comes from the engine's own
    // field, so a set reports the value as stored, after its rounding to a float.
    if (request.contains("value")) {
        const double v = NumberIn(request, "value", 0.0, kMaxTimeScale);
        time.timeScale = static_cast<float>(v);
    }
    return Json{{"value", Float(time.timeScale)}};
}

Json ControlSession::LogLines(const Json& request) {
    const long long since = IntField(request, "since", 0);
    // A negative number would become a huge index in the unsigned cast below.
    if (since < 0) throw ControlError("log: \"since\" must not be negative");
    Json lines = Json::array();
    for (const LogLine& line : Log::Since(static_cast<std::uint64_t>(since)))
        lines.push_back(Json{{"index", line.index}, {"level", LogLevelName(line.level)}, {"text", line.text}});
    // A caller that polls the log passes "next" back as "since" in its following request.
    return Json{{"lines", lines}, {"next", Log::NextIndex()}};
}

// --- the loop -------------------------------------------------------------------------------

int RunControlLoop(ControlSession& session, ControlLineReader& in, std::ostream& out) {
    int failures = 0;
    std::string line;
    while (!session.finished()) {
        const LineStatus status = in.Next(line);
        if (status == LineStatus::End || status == LineStatus::Stopped) break;
        Json answer;
        // An overlong line has been dropped by the reader, so it is answered here as a failure and
        // the loop moves on.
        if (status == LineStatus::TooLong) {
            answer = Failure("the line is longer than " + std::to_string(ControlLimits::kMaxLineBytes) + " bytes");
        } else {
            const auto first = line.find_first_not_of(" \t");
            // Blank lines and lines starting with '#' get no answer, so a script may hold
            // comments, and a caller must not expect one answer for each line it sends.
            if (first == std::string::npos || line[first] == '#') continue;
            answer = session.Answer(line);
        }
        if (!answer.value("ok", false)) ++failures;
        // The compact form escapes line breaks inside strings, so each answer fills exactly one
        // line. The flush matters to a caller that waits for the answer before it sends more.
        out << answer.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n' << std::flush;
        // Tested after the write, so a command cut short by an interrupt is still answered.
        if (session.engine().interrupted()) break;
    }
    return failures;
}

// This form has no stop flag, so only the input or the session ends it.
int RunControlLoop(ControlSession& session, std::istream& in, std::ostream& out) {
    StreamLineReader reader(in);
    return RunControlLoop(session, reader, out);
}

// The session lives only as long as the loop, so its commands are the built-ins and the extensions
// added before this call.
int RunControlLoop(Engine& engine, std::istream& in, std::ostream& out) {
    ControlSession session(engine);
    return RunControlLoop(session, in, out);
}

int RunControlLoop(Engine& engine, ControlLineReader& in, std::ostream& out) {
    ControlSession session(engine);
    return RunControlLoop(session, in, out);
}

}  // namespace rs
