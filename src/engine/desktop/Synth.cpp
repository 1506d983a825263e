#include "engine/desktop/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;

std::string Lower(const std::string& s) {
    std::string out;
    for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool Has(const std::string& s, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (s.find(w) != std::string::npos) return true;
    return false;
}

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
    for (size_t i = 0; i < n && at + i < out.size(); ++i) {
        float t = static_cast<float>(i) / Synth::kRate;
        float env = std::min(1.0f, t * 200.0f) * std::exp(-t * decay);
        float v = std::sin(kTwoPi * freq * t) + 0.3f * std::sin(2 * kTwoPi * freq * t);
        out[at + i] += amp * env * v;
    }
}

struct Noise {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

void Music(SynthSound& s, uint32_t h) {
    // Eight bars of four beats at 120 per minute, over I-V-vi-IV in a key picked by the name.
    const float beat = 0.5f;
    const int key = static_cast<int>(h % 7) - 9;  // C .. F# below A4
    const int progression[4][3] = {{0, 4, 7}, {7, 11, 14}, {9, 12, 16}, {5, 9, 12}};
    s.samples.assign(static_cast<size_t>(8 * 4 * beat * Synth::kRate), 0.0f);
    s.repeats = true;
    for (int bar = 0; bar < 8; ++bar) {
        const int* chord = progression[bar % 4];
        size_t barStart = static_cast<size_t>(bar * 4 * beat * Synth::kRate);
        Pluck(s.samples, barStart, Note(key + chord[0] - 12), 4 * beat, 0.10f, 1.2f);
        for (int step = 0; step < 8; ++step) {
            int tone = chord[(step + (h >> 4) % 3) % 3] + (step >= 4 ? 12 : 0);
            Pluck(s.samples, barStart + static_cast<size_t>(step * beat * 0.5f * Synth::kRate),
                  Note(key + tone), beat, 0.06f, 5.0f);
        }
    }
}

void Effect(SynthSound& s, const std::string& name, float length, uint32_t h) {
    const float dur = std::clamp(length, 0.05f, 3.0f);
    const size_t n = static_cast<size_t>(dur * Synth::kRate);
    s.samples.assign(n, 0.0f);
    Noise noise{h | 1u};
    auto t = [](size_t i) { return static_cast<float>(i) / Synth::kRate; };
    bool digits =
        !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return std::isdigit(c); });
    if (digits) {
        Pluck(s.samples, 0, Note(3 + std::atoi(name.c_str()) % 24), dur, 0.35f, 4.0f);
    } else if (Has(name, {"tap", "click", "button", "switch", "btn"})) {
        Pluck(s.samples, 0, 1250.0f, std::min(dur, 0.12f), 0.35f, 40.0f);
    } else if (Has(name, {"pull", "draw", "lakai"})) {
        float phase = 0;
        for (size_t i = 0; i < n; ++i) {
            float f = 160.0f + 220.0f * t(i) / dur;
            phase += kTwoPi * f / Synth::kRate;
            float env = std::min(1.0f, t(i) * 10.0f) * (1.0f - t(i) / dur);
            s.samples[i] = 0.12f * env * (std::sin(phase) * (0.7f + 0.3f * std::sin(kTwoPi * 30.0f * t(i))));
        }
    } else if (Has(name, {"fly", "whoosh", "shoot"})) {
        float low = 0;
        for (size_t i = 0; i < n; ++i) {
            low += (noise.Next() - low) * 0.15f;
            float x = t(i) / dur;
            s.samples[i] = 0.5f * low * std::sin(x * 3.14159f);
        }
    } else if (Has(name, {"hit", "boom", "impact", "down", "out"})) {
        for (size_t i = 0; i < n; ++i) {
            float env = std::exp(-t(i) * 9.0f);
            s.samples[i] = env * (0.35f * noise.Next() * std::exp(-t(i) * 20.0f) +
                                  0.5f * std::sin(kTwoPi * (90.0f - 40.0f * t(i)) * t(i)));
        }
    } else if (Has(name, {"fail", "lose", "wrong", "miss"})) {
        const int tones[3] = {-2, -5, -9};
        for (int k = 0; k < 3; ++k)
            Pluck(s.samples, static_cast<size_t>(k * dur / 3 * Synth::kRate), Note(tones[k]), dur / 2, 0.25f,
                  3.0f);
    } else if (Has(name, {"success", "win", "get", "cup", "coin", "reward", "box", "wheel", "level"})) {
        const int tones[4] = {3, 7, 10, 15};
        for (int k = 0; k < 4; ++k)
            Pluck(s.samples, static_cast<size_t>(k * dur / 5 * Synth::kRate), Note(tones[k]), dur / 2, 0.22f,
                  3.5f);
    } else {
        Pluck(s.samples, 0, Note(static_cast<int>(h % 12)), dur, 0.25f, 5.0f);
    }
    for (float& v : s.samples) v = std::clamp(v, -1.0f, 1.0f);
}

}  // namespace

bool Synth::IsMusic(const std::string& clipName, float length) {
    std::string n = Lower(clipName);
    return length >= 8.0f || Has(n, {"bgm"}) || (n.size() >= 2 && n.rfind("bg", 0) == 0);
}

std::shared_ptr<const SynthSound> Synth::Make(const std::string& clipName, float length) {
    auto s = std::make_shared<SynthSound>();
    s->rate = kRate;
    uint32_t h = Hash(clipName);
    if (IsMusic(clipName, length))
        Music(*s, h);
    else
        Effect(*s, Lower(clipName), length, h);
    return s;
}

}  // namespace engine
