/*
 * Holds the mixer groups in a flat list and works out the linear gain a source gets from its
 * group. Groups name their parent as text, and GroupGain follows those names up to Master, whose
 * parent is empty. Volumes are stored in decibels within the silence and maximum limits, and
 * changes raise the revision number.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace rs {

// Pushed directly because AddGroup insists on a parent that already exists.
AudioMixer::AudioMixer() { groups_.push_back(Group{"Master", "", "Master", 0.0f}); }

AudioMixer AudioMixer::CreateGameMixer() {
    AudioMixer mixer;
    for (const char* name : {"UII", "SFX", "BGM"}) mixer.AddGroup(name, "Master", name, -3.0f);
    return mixer;
}

// The pointer is good until the next AddGroup, which may move the list.
const AudioMixer::Group* AudioMixer::Find(std::string_view name) const {
    for (const Group& g : groups_)
        if (g.name == name) return &g;
    return nullptr;
}

AudioMixer::Group* AudioMixer::FindParameter(std::string_view parameter) {
    for (Group& g : groups_)
        if (g.parameter == parameter) return &g;
    return nullptr;
}

bool AudioMixer::AddGroup(const std::string& name, const std::string& parent, const std::string& parameter, float volumeDb) {
    const std::string& param = parameter.empty() ? name : parameter;
    if (name.empty() || Find(name)) {
        Log::Warning("AudioMixer: cannot add group '{}': the name is empty or taken", name);
        return false;
    }
    if (!Find(parent)) {
        Log::Warning("AudioMixer: cannot add group '{}': no parent group '{}'", name, parent);
        return false;
    }
    if (FindParameter(param)) {
        Log::Warning("AudioMixer: cannot add group '{}': parameter '{}' is already exposed", name, param);
        return false;
    }
    // NaN becomes 0 dB before the clamp, which would otherwise pass it on into the gains.
    groups_.push_back(Group{name, parent, param, std::clamp(std::isnan(volumeDb) ? 0.0f : volumeDb, kSilenceDb, kMaxDb)});
    // A new group can change what is heard: a source already routed to this name played at gain 1
    // until now.
    ++revision_;
    return true;
}

bool AudioMixer::HasGroup(std::string_view name) const { return Find(name) != nullptr; }

bool AudioMixer::SetFloat(std::string_view parameter, float dB) {
    Group* g = FindParameter(parameter);
    if (!g) {
        Log::Warning("AudioMixer: no exposed parameter '{}'", parameter);
        return false;
    }
    if (std::isnan(dB)) {
        Log::Warning("AudioMixer: parameter '{}' set to a value that is not a number; kept at {} dB", parameter, g->volumeDb);
        return false;
    }
    g->volumeDb = std::clamp(dB, kSilenceDb, kMaxDb);
    ++revision_;
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& out) const {
    for (const Group& g : groups_) {
        if (g.parameter == parameter) {
            out = g.volumeDb;
            return true;
        }
    }
    return false;
}

float AudioMixer::GroupGain(std::string_view group) const {
    if (group.empty()) return 1.0f;
    const Group* g = Find(group);
    if (!g) {
        // insert reports true just the first time a name goes in, which limits the warning to one
        // per name.
        if (warnedGroups_.insert(std::string(group)).second)
            Log::Warning("AudioMixer: no group '{}'; its sources play unmixed", group);
        return 1.0f;
    }
    float gain = 1.0f;
    // Groups are only ever added under an existing parent, so the chain ends at Master.
    while (g) {
        // A group at -3 dB under Master at -6 dB gives about 0.708 * 0.501 = 0.355, the same as -9
        // dB. One silent ancestor makes the product 0.
        gain *= DbToGain(g->volumeDb);
        g = g->parent.empty() ? nullptr : Find(g->parent);
    }
    return gain;
}

float AudioMixer::DbToGain(float dB) {
    // The floor maps to exactly 0, where the formula would still give 0.0001 at -80 dB.
    if (std::isnan(dB) || dB <= kSilenceDb) return 0.0f;
    return std::pow(10.0f, std::min(dB, kMaxDb) / 20.0f);
}

float AudioMixer::GainToDb(float gain) {
    // Zero, negative and NaN gains all fail this test, so log10 never sees them. A gain of 0.5
    // comes out near -6 dB.
    if (!(gain > 0.0f)) return kSilenceDb;
    return std::clamp(20.0f * std::log10(gain), kSilenceDb, kMaxDb);
}

}  // namespace rs
