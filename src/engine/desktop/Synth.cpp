/*
 * Computes mono sounds from formulas alone. Synth::Make hashes the clip's name, then hands a new
 * SynthSound either to Music, which lays notes into a sixteen-second loop, or to Effect, which
 * fills 0.05 to 3 seconds according to the recipe's kind. Tones are mixed by Pluck, which adds to
 * what the buffer holds, so the buffer must be sized and zeroed first. No state outlives a call,
 * so the same name, length and recipe give the same samples.
 */
#include "engine/desktop/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// FNV-1a, wrapping modulo 2^32; changing it changes the notes, keys and noise derived from clip
// names.
uint32_t Hash(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

float Note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

// A plucked tone: quick attack, exponential decay, a little second harmonic.
void Pluck(std::vector<float>& out, size_t at, float freq, float seconds, float amp, float decay) {
    size_t n = static_cast<size_t>(seconds * Synth::kRate);
    // Stops at the buffer's end, so a late note is cut short and one starting past the end adds
    // nothing.
    for (size_t i = 0; i < n && at + i < out.size(); ++i) {
        float t = static_cast<float>(i) / Synth::kRate;
        // The attack reaches full level after 5 ms (0.005 * 200 = 1), which avoids a click at the
        // start.
        float env = std::min(1.0f, t * 200.0f) * std::exp(-t * decay);
        float v = std::sin(kTwoPi * freq * t) + 0.3f * std::sin(2 * kTwoPi * freq * t);
        out[at + i] += amp * env * v;
    }
}

struct Noise {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly and map to -1 up to just under 1.
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

void Music(SynthSound& s, int key, int pattern) {
    // Eight bars of four beats at 120 per minute, over I-V-vi-IV.
    const float beat = 0.5f;
    const int progression[4][3] = {{0, 4, 7}, {7, 11, 14}, {9, 12, 16}, {5, 9, 12}};
    // Brings a negative pattern into 0..2 too (-1 becomes 2), since it helps index the chord
    // below.
    pattern = ((pattern % 3) + 3) % 3;
    s.samples.assign(static_cast<size_t>(8 * 4 * beat * Synth::kRate), 0.0f);
    s.repeats = true;
    for (int bar = 0; bar < 8; ++bar) {
        const int* chord = progression[bar % 4];
        size_t barStart = static_cast<size_t>(bar * 4 * beat * Synth::kRate);
        Pluck(s.samples, barStart, Note(key + chord[0] - 12), 4 * beat, 0.10f, 1.2f);
        for (int step = 0; step < 8; ++step) {
            int tone = chord[(step + pattern) % 3] + (step >= 4 ? 12 : 0);
            // Notes start every quarter second and last half a second, so two overlap; with the
            // bass the peak stays below 0.29 and needs no clamp.
            Pluck(s.samples, barStart + static_cast<size_t>(step * beat * 0.5f * Synth::kRate),
                  Note(key + tone), beat, 0.06f, 5.0f);
        }
    }
}

float Frequency(float semitonesFromA4) {
    return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f);
}

void Effect(SynthSound& s, const SoundRecipe& r, float length, uint32_t h) {
    const float dur = std::clamp(length, 0.05f, 3.0f);
    const size_t n = static_cast<size_t>(dur * Synth::kRate);
    s.samples.assign(n, 0.0f);
    Noise noise{h | 1u};
    auto t = [](size_t i) { return static_cast<float>(i) / Synth::kRate; };
    switch (r.kind) {
        case SoundRecipe::Kind::Pluck: {
            const float freq = r.hz > 0 ? r.hz : Frequency(r.notes.empty() ? 0.0f : r.notes[0]);
            const float seconds = r.seconds > 0 ? std::min(dur, r.seconds) : dur;
            Pluck(s.samples, 0, freq, seconds, r.amp, r.decay);
            break;
        }
        case SoundRecipe::Kind::Notes:
            // The gap is a fraction of the duration: with gap 0.25 and 2 seconds, the third note
            // starts at 1 second.
            for (size_t k = 0; k < r.notes.size(); ++k)
                Pluck(s.samples, static_cast<size_t>(static_cast<float>(k) * r.gap * dur * Synth::kRate),
                      Frequency(r.notes[k]), dur / 2, r.amp, r.decay);
            break;
        case SoundRecipe::Kind::Sweep: {
            float phase = 0;
            for (size_t i = 0; i < n; ++i) {
                float f = r.from + (r.to - r.from) * t(i) / dur;
                // Summing the phase keeps the wave continuous while the frequency moves.
                phase += kTwoPi * f / Synth::kRate;
                float env = std::min(1.0f, t(i) * 10.0f) * (1.0f - t(i) / dur);
                s.samples[i] =
                    0.12f * env * (std::sin(phase) * (0.7f + 0.3f * std::sin(kTwoPi * 30.0f * t(i))));
            }
            break;
        }
        case SoundRecipe::Kind::Whoosh: {
            float low = 0;
            for (size_t i = 0; i < n; ++i) {
                // A one-pole low-pass: each sample moves 15 % of the way to the new noise value,
                // dulling the hiss.
                low += (noise.Next() - low) * 0.15f;
                float x = t(i) / dur;
                s.samples[i] = 0.5f * low * std::sin(x * 3.14159f);
            }
            break;
        }
        case SoundRecipe::Kind::Thud:
            for (size_t i = 0; i < n; ++i) {
                float env = std::exp(-t(i) * 9.0f);
                // The frequency term is itself multiplied by time, so the pitch heard falls by 80
                // Hz a second, from 90 to 50 Hz after half a second.
                s.samples[i] = env * (0.35f * noise.Next() * std::exp(-t(i) * 20.0f) +
                                      0.5f * std::sin(kTwoPi * (90.0f - 40.0f * t(i)) * t(i)));
            }
            break;
        default:
            Pluck(s.samples, 0, Note(static_cast<int>(h % 12)), dur, 0.25f, 5.0f);
            break;
    }
    // Overlapping notes or a large recipe amplitude can exceed full scale.
    for (float& v : s.samples) v = std::clamp(v, -1.0f, 1.0f);
}

}  // namespace

bool Synth::IsMusic(float length, const SoundRecipe& recipe) {
    return recipe.kind == SoundRecipe::Kind::Music ||
           (recipe.kind == SoundRecipe::Kind::Default && length >= 8.0f);
}

std::shared_ptr<const SynthSound> Synth::Make(const std::string& clipName, float length,
                                              const SoundRecipe& recipe) {
    auto s = std::make_shared<SynthSound>();
    s->rate = kRate;
    const uint32_t h = Hash(clipName);
    // An explicit music recipe sets its own key; a long default clip gets a key of -9 to -3
    // semitones from its hash, cast to int before subtracting so that it can go negative.
    if (recipe.kind == SoundRecipe::Kind::Music)
        Music(*s, static_cast<int>(std::lround(recipe.key)), recipe.pattern);
    else if (IsMusic(length, recipe))
        Music(*s, static_cast<int>(h % 7) - 9, static_cast<int>((h >> 4) % 3));
    else
        Effect(*s, recipe, length, h);
    return s;
}

}  // namespace engine
