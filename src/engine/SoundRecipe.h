#pragma once
// The clip table, "<assetsPath>/Resources/audio.json": one row per clip path.
//
//   "music/bgm":  93.5
//   "sound/hit":  { "length": 0.4, "channels": 1, "frequency": 22050, "synth": {"kind": "thud"} }
//
// A bare number is the length in seconds; 2 channels and 44100 Hz unless given. A clip has no samples in
// this build: "synth" says how the desktop synthesiser makes its sound instead (at the row's length; music
// repeats its pattern to the end). Without "synth", a clip of 8 s or longer is music and a shorter one a
// plucked tone, their key and note picked by the clip's name so that clips differ.
//
// Recipes ("kind" and what it reads; notes are semitones from A4, 440 Hz):
//   {"kind": "music", "key": -5, "pattern": 1}
//       eight bars at 120 beats a minute over I-V-vi-IV, the root `key` semitones from A4, arpeggiated
//       starting on chord tone `pattern` (0 to 2).
//   {"kind": "pluck", "note": 3}   or   {"kind": "pluck", "hz": 1250, "seconds": 0.12, "decay": 40}
//       one plucked tone; "seconds" cuts it short, "decay" is how fast it fades (per second, default 4),
//       "amp" its loudness (default 0.35).
//   {"kind": "notes", "notes": [3, 7, 10, 15], "gap": 0.2, "decay": 3.5, "amp": 0.22}
//       plucked tones one after another, a `gap` (part of the clip's length) apart, each half the clip long:
//       rising for a success, falling for a failure.
//   {"kind": "sweep", "from": 160, "to": 380}
//       a tone gliding between the two frequencies with a slight tremble, fading out: a bow being drawn.
//   {"kind": "whoosh"}     a soft noise that swells and fades: something flying past.
//   {"kind": "thud"}       a noise burst over a low falling tone: something hitting home.
//
// Effects are at most 3 s long (silence after). A recipe that cannot be read logs an error naming the path
// and the clip keeps the default sound.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct SoundRecipe {
    enum class Kind { Default, Music, Pluck, Notes, Sweep, Whoosh, Thud };
    Kind kind = Kind::Default;
    std::vector<float> notes;    // pluck: one; notes: the sequence
    float hz = 0;                // pluck: a frequency instead of a note
    float key = 0;               // music
    int pattern = 0;             // music
    float from = 160, to = 380;  // sweep, Hz
    float seconds = 0;           // pluck: at most this long (0: the clip's length)
    float decay = 4.0f;
    float amp = 0.35f;
    float gap = 0.2f;  // notes

    // The recipe of a row's "synth" value; false, and a reason in `error`, when it cannot be read.
    static bool Parse(const nlohmann::ordered_json& synth, SoundRecipe& out, std::string& error);
};

}  // namespace engine
