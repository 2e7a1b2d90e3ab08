#pragma once
// The control protocol: one JSON command per line in, one JSON object per line out, each with
// "ok". Time moves only when a command says so. A malformed or unknown command, or one whose
// handler fails, answers {"ok":false,"error":...} and the session goes on. A request's "id",
// when present, is copied into its answer. Numeric arguments have ranges (below) so that no
// command can hang the game; lines are capped as ControlLine.h says.
//
// The runtime's own commands are built in (step, advance, scene, find, get, prefs_get,
// prefs_set, prefs_delete, time_scale, log, commands, quit); subsystems add theirs with
// Register / RegisterGet, either on a session or, for every session, through AddExtension
// called at start-up (as InstallPlatformCommands does).
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "platform/automation/ControlError.h"

namespace rs {

class ControlLineReader;
class Engine;
class GameObject;

class ControlSession {
public:
    // Ordered, so answers read with "ok" first and fields in the order handlers add them.
    using Json = nlohmann::ordered_json;
    // Returns the answer's fields ("ok":true is added); throws ControlError to fail.
    using Handler = std::function<Json(const Json& request)>;
    // Returns the value of one `get` kind for the object at the request's "path".
    using GetHandler = std::function<Json(GameObject& object, const Json& request)>;

    // A simulated hour at 60 frames a second, per command.
    static constexpr long long kMaxFrames = 216000;
    static constexpr double kMaxAdvanceSeconds = 3600.0;
    static constexpr double kMinDt = 0.001, kMaxDt = 0.25;
    static constexpr double kMaxTimeScale = 100.0;

    explicit ControlSession(Engine& engine);

    // One request line in, one answer line out (no newline).
    std::string Handle(const std::string& line);
    // The same, as JSON values.
    Json Answer(const std::string& line);
    Json Execute(const Json& request);

    // A later registration of the same name replaces the earlier one.
    void Register(const std::string& name, Handler handler);
    void RegisterGet(const std::string& what, GetHandler handler);

    // Added to every session constructed after the call (platform and game subsystems).
    static void AddExtension(std::function<void(ControlSession&)> install);

    Engine& engine() { return engine_; }
    // True once `quit` ran or the game left through its own quit path.
    bool finished() const;

    // Helpers for handlers. Each throws ControlError with a message naming the field.
    GameObject& Object(const Json& request);  // the object at "path"; an error when none
    static const Json& Field(const Json& request, const char* name);  // required
    static std::string StringField(const Json& request, const char* name);
    static double NumberField(const Json& request, const char* name, std::optional<double> def = std::nullopt);
    static long long IntField(const Json& request, const char* name, std::optional<long long> def = std::nullopt);
    // The same, refusing values outside [lo, hi] with the range in the message.
    static double NumberIn(const Json& request, const char* name, double lo, double hi, std::optional<double> def = std::nullopt);
    static long long IntIn(const Json& request, const char* name, long long lo, long long hi, std::optional<long long> def = std::nullopt);
    static bool BoolField(const Json& request, const char* name, std::optional<bool> def = std::nullopt);
    // Floats as the shortest decimals that read back the same (0.1f answers 0.1); NaN and
    // infinities, which JSON lacks, as null.
    static Json Float(float value);
    static Json Vec3(const glm::vec3& v);

private:
    void RegisterBuiltIns();
    Json Step(const Json& request);
    Json Advance(const Json& request);
    Json Find(const Json& request);
    Json Get(const Json& request);
    Json PrefsGet(const Json& request);
    Json PrefsSet(const Json& request);
    Json PrefsDelete(const Json& request);
    Json TimeScale(const Json& request);
    Json LogLines(const Json& request);
    Json Clock();

    Engine& engine_;
    std::map<std::string, Handler> commands_;
    std::map<std::string, GetHandler> gets_;
    bool quit_ = false;
};

// Reads commands from `in` until end of input or `quit`, writing one answer line per command
// to `out` and flushing it. Blank lines and lines starting with '#' (comments in script files)
// get no answer. Returns the number of commands that answered "ok": false.
// The loop also ends, between frames of a long command, once the engine is interrupted.
int RunControlLoop(Engine& engine, std::istream& in, std::ostream& out);
int RunControlLoop(ControlSession& session, std::istream& in, std::ostream& out);
int RunControlLoop(Engine& engine, ControlLineReader& in, std::ostream& out);
int RunControlLoop(ControlSession& session, ControlLineReader& in, std::ostream& out);

}  // namespace rs
