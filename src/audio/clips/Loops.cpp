#include "audio/clips/Recipes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace GameRecipes {

using namespace rs::synth;

Stereo FuelFillingLoop() {
    const double loopSec = 3.0;
    const std::size_t loop = Frames(loopSec), fade = Frames(0.35);
    Stereo bed(loop + fade);
    Noise rng(23), rngR(24);
    // Liquid rushing through the nozzle: two partly independent band-passed noise streams.
    Svf rushL, rushR, bodyL, bodyR, hissL, hissR, toneL, toneR;
    toneL.Set(2500, 0.6f);
    toneR.Set(2500, 0.6f);
    bodyL.Set(1400, 1.0f);
    bodyR.Set(1500, 1.0f);
    hissL.Set(4500, 0.8f);
    hissR.Set(4500, 0.8f);
    for (std::size_t i = 0; i < bed.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        if ((i & 15u) == 0) {
            const float fc = 450.0f * (1.0f + 0.18f * std::sin(2.0f * kPi * 0.7f * t) + 0.08f * std::sin(2.0f * kPi * 2.3f * t));
            rushL.Set(fc, 0.7f);
            rushR.Set(fc * 1.07f, 0.7f);
        }
        const float a = rng.Next(), b = rngR.Next();
        const float inL = 0.75f * a + 0.25f * b, inR = 0.25f * a + 0.75f * b;
        const float flutter = 1.0f + 0.12f * std::sin(2.0f * kPi * 5.3f * t) + 0.06f * std::sin(2.0f * kPi * 8.9f * t);
        // The band tails of white noise stay bright; a gentle low-pass keeps the rush liquid.
        const float l = toneL.Run(rushL.Run(inL).band + 0.35f * bodyL.Run(inL).band).low + 0.08f * hissL.Run(inL).band;
        const float r = toneR.Run(rushR.Run(inR).band + 0.35f * bodyR.Run(inR).band).low + 0.08f * hissR.Run(inR).band;
        bed.l[i] += l * flutter;
        bed.r[i] += r * flutter;
    }
    // Gurgle: little rising sine chirps, the sound of air bubbles in the tank neck.
    Patch bubble{.attack = 0.002f, .sustain = 0, .release = 0.006f, .pitchDrop = -0.45f, .pitchTau = 0.012f};
    for (double t = 0; t < static_cast<double>(bed.size()) / kRate - 0.05;) {
        const float len = rng.Uniform(0.015f, 0.04f);
        bubble.decay = len / 2.5f;
        AddTone(bed, t, len, rng.Uniform(260.0f, 650.0f), rng.Uniform(0.08f, 0.3f), rng.Uniform(-0.4f, 0.4f), bubble);
        t += rng.Uniform(0.012f, 0.055f);
    }
    DcBlock(bed);
    CrossfadeLoop(bed, loop, fade);
    // The pump motor's hum: whole cycles per loop, so it is periodic on its own.
    for (std::size_t i = 0; i < loop; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float am = 1.0f + 0.15f * std::sin(2.0f * kPi * 2.0f * t);
        const float hum = Sine(100.0f * t) + 0.5f * Sine(200.0f * t) + 0.22f * Sine(300.0f * t);
        bed.l[i] += 0.05f * am * hum;
        bed.r[i] += 0.05f * am * hum;
    }
    return bed;
}

Stereo WaterJetLoop() {
    const std::size_t loop = Frames(3.0), fade = Frames(0.35);
    Stereo bed(loop + fade);
    Noise rng(71), rngR(72);
    // High-pressure spray: broadband noise with the low end cut, a bright band for the
    // spray sheet, and partly independent channels for width.
    Svf hpL, hpR, lpL, lpR, bandL, bandR;
    hpL.Set(700, 0.6f);
    hpR.Set(700, 0.6f);
    lpL.Set(6000, 0.7f);
    lpR.Set(6000, 0.7f);
    bandL.Set(2600, 1.2f);
    bandR.Set(2900, 1.2f);
    for (std::size_t i = 0; i < bed.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float a = rng.Next(), b = rngR.Next();
        const float inL = 0.8f * a + 0.2f * b, inR = 0.2f * a + 0.8f * b;
        const float flutter = 1.0f + 0.08f * std::sin(2.0f * kPi * 11.0f * t) + 0.05f * std::sin(2.0f * kPi * 17.3f * t);
        const float l = lpL.Run(hpL.Run(inL).high).low + 0.6f * bandL.Run(inL).band;
        const float r = lpR.Run(hpR.Run(inR).high).low + 0.6f * bandR.Run(inR).band;
        bed.l[i] += l * flutter * 0.6f;
        bed.r[i] += r * flutter * 0.6f;
    }
    // Droplets spattering off the car body.
    const NoisePatch drop{.attack = 0.0005f, .decay = 0.004f, .length = 0.012f, .mode = NoiseFilter::High, .hz = 3500,
                          .q = 0.8f};
    for (double t = 0; t < static_cast<double>(bed.size()) / kRate - 0.02;) {
        AddNoise(bed, t, rng.Uniform(0.05f, 0.18f), rng.Uniform(-0.7f, 0.7f), drop, rng);
        t += rng.Uniform(0.005f, 0.028f);
    }
    DcBlock(bed);
    CrossfadeLoop(bed, loop, fade);
    // The pump's drone, built from whole-cycle harmonics so it loops exactly.
    for (std::size_t i = 0; i < loop; ++i) {
        const float t = static_cast<float>(i) / kRate;
        float drone = 0;
        for (int k = 1; k <= 8; ++k) drone += Sine(50.0f * static_cast<float>(k) * t) / (static_cast<float>(k) * (1.0f + 0.15f * static_cast<float>(k * k)));
        bed.l[i] += 0.07f * drone;
        bed.r[i] += 0.07f * drone;
    }
    return bed;
}

Stereo StationAmbienceLoop() {
    // A roadside in the open: a low wash of distant traffic with cars passing now and then,
    // birds in the hedges, and the pumps' transformer hum.
    const std::size_t loop = Frames(12.0), fade = Frames(1.0);
    Stereo bed(loop + fade);
    Noise rng(161), rngR(162);
    Svf washL, washR;
    washL.Set(260, 0.5f);
    washR.Set(300, 0.5f);
    for (std::size_t i = 0; i < bed.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float swell = 0.8f + 0.2f * std::sin(2.0f * kPi * 0.09f * t);
        bed.l[i] += washL.Run(rng.Next()).low * 0.5f * swell;
        bed.r[i] += washR.Run(rngR.Next()).low * 0.5f * swell;
    }
    // Cars passing on the road: a band of tyre noise that swells, falls in pitch and pans across.
    for (double start : {0.8, 5.2, 9.1}) {
        const NoisePatch pass{.attack = 1.2f, .decay = 0.9f, .length = 3.0f, .mode = NoiseFilter::Band, .hz = 900,
                              .q = 0.7f, .sweepTo = 380};
        const float pan = rng.Next() > 0 ? 0.5f : -0.5f;
        AddNoise(bed, start, 0.35f, pan, pass, rng);
    }
    // Birds: short chirps that rise or fall, in little phrases, left and right.
    Patch chirp{.attack = 0.004f, .decay = 0.03f, .sustain = 0, .release = 0.02f, .sineMix = 0.2f, .sineRatio = 2.0f};
    for (double phrase = 0.4; phrase < 11.0; phrase += rng.Uniform(1.2f, 2.6f)) {
        const float pan = rng.Uniform(-0.8f, 0.8f), base = rng.Uniform(2600.0f, 4200.0f);
        const int notes = 2 + static_cast<int>(rng.Uniform(0.0f, 3.99f));
        for (int k = 0; k < notes; ++k) {
            chirp.pitchDrop = rng.Uniform(-0.35f, 0.35f);
            chirp.pitchTau = 0.03f;
            AddTone(bed, phrase + 0.11 * k, 0.06, base * rng.Uniform(0.9f, 1.15f), rng.Uniform(0.05f, 0.12f), pan, chirp);
        }
    }
    DcBlock(bed);
    CrossfadeLoop(bed, loop, fade);
    // The hum, built from whole-cycle harmonics of 50 Hz so it loops exactly.
    for (std::size_t i = 0; i < loop; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float hum = Sine(50.0f * t) + 0.6f * Sine(100.0f * t) + 0.25f * Sine(150.0f * t);
        bed.l[i] += 0.03f * hum;
        bed.r[i] += 0.03f * hum;
    }
    return bed;
}

}  // namespace GameRecipes
