#pragma once
// A tree of mixer groups, each with a volume in decibels exposed under a parameter name
// (what the scene's switches set: "UII", "SFX", "BGM"). A source routed to a group plays at
// its own volume times the linear gains of the group and every group above it; a source
// routed nowhere (empty group name) bypasses the mixer entirely, Master included.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace rs {

class AudioMixer {
public:
    static constexpr float kSilenceDb = -80.0f;  // at or below this a group is silent
    static constexpr float kMaxDb = 20.0f;

    // Only the "Master" group, at 0 dB, exposed as "Master".
    AudioMixer();
    // The game's mixer: Master with "UII" (interface), "SFX" (scene effects) and "BGM"
    // (music) under it, each exposed under its own name, at the -3 dB of a switch that is on.
    static AudioMixer CreateGameMixer();

    // Adds a group under `parent`, its volume exposed as `parameter` (the group's name when
    // empty). False, with a warning, for a duplicate group or parameter or a missing parent.
    bool AddGroup(const std::string& name, const std::string& parent = "Master", const std::string& parameter = "",
                  float volumeDb = 0.0f);
    bool HasGroup(std::string_view name) const;

    // Sets an exposed parameter, clamped to [-80, +20] dB. False, with a warning, for an
    // unknown parameter or a value that is not a number (the volume is then unchanged).
    bool SetFloat(std::string_view parameter, float dB);
    // The parameter's current value in decibels; false (and `out` untouched) when unknown.
    bool GetFloat(std::string_view parameter, float& out) const;

    // Linear gain of a group including its ancestors; 1 for "" (not routed). An unknown group
    // plays as not routed, with one warning per name.
    float GroupGain(std::string_view group) const;
    // Bumped on every change, so sources can skip recomputing gains when nothing moved.
    std::uint64_t revision() const { return revision_; }

    static float DbToGain(float dB);
    static float GainToDb(float gain);

private:
    struct Group {
        std::string name, parent, parameter;
        float volumeDb = 0;
    };
    const Group* Find(std::string_view name) const;
    Group* FindParameter(std::string_view parameter);

    std::vector<Group> groups_;
    std::uint64_t revision_ = 0;
    mutable std::set<std::string, std::less<>> warnedGroups_;
};

}  // namespace rs
