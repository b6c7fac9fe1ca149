#pragma once
// The game's own sounds, rendered from short descriptions instead of shipped recordings.
//
// A sound is layers (one oscillator each: wave, pitch and slide, ADSR, filter and sweep,
// vibrato, tremolo, start and gain) and sequences (an instrument layer played through a list
// of notes at a tempo), summed, run through an optional feedback echo and normalised:
//
//   eng::SoundDesc d;
//   d.name = "door_thud";
//   eng::SynthLayer& l = d.layers.emplace_back();
//   l.wave = eng::Wave::Noise; l.duration = 0.4f; l.envelope = {0.002f, 0.1f, 0.3f, 0.2f};
//   l.filter = {eng::FilterType::LowPass, 900, 120};
//   auto clip = eng::Synth::Render(d);
//
// The same description is also JSON (field names as below, waves and filters by name):
//   { "name": "drone", "layers": [ { "wave": "saw", "frequency": 55, "duration": 8,
//       "filter": { "type": "lowpass", "cutoff": 400 } } ],
//     "sequences": [ { "tempo": 70, "pattern": "A2:2 C3 E3 | - G2:4",
//       "instrument": { "wave": "triangle" } } ], "echo": { "delay": 0.3 } }
//
// Rendering is deterministic: the same description and seed give the same samples.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/data/Json.h"

namespace eng {

enum class Wave { Sine = 0, Square = 1, Saw = 2, Triangle = 3, Noise = 4 };
enum class FilterType { None = 0, LowPass = 1, HighPass = 2, BandPass = 3 };

// Waves and filter types read from names ("saw", "lowpass") as well as numbers.
template <>
struct FieldCodec<Wave> {
    static Json Write(const Wave& v, SaveContext*);
    static void Read(Wave& v, const Json& in, LoadContext*, const std::string& path);
};
template <>
struct FieldCodec<FilterType> {
    static Json Write(const FilterType& v, SaveContext*);
    static void Read(FilterType& v, const Json& in, LoadContext*, const std::string& path);
};

struct Envelope {
    float attack = 0.005f;  // seconds to full level
    float decay = 0.05f;    // seconds from full level down to sustain
    float sustain = 0.8f;   // level held until the release, 0..1
    float release = 0.05f;  // seconds to silence, inside the sound's duration (at most half of it)
    static void Describe(TypeBuilder<Envelope>& t);
};

struct SynthFilter {
    FilterType type = FilterType::None;
    float cutoff = 1000;       // Hz at the start of the sound
    float cutoffEnd = 0;       // Hz at its end, swept exponentially; 0 keeps `cutoff`
    float resonance = 0.707f;  // Q; 0.707 is flat, higher rings
    static void Describe(TypeBuilder<SynthFilter>& t);
};

struct Lfo {
    float rate = 0;   // Hz
    float depth = 0;  // vibrato: semitones either way; tremolo: 0..1 of the level
    static void Describe(TypeBuilder<Lfo>& t);
};

struct SynthLayer {
    Wave wave = Wave::Sine;
    float frequency = 440;  // Hz (ignored by noise and by a sequence's instrument)
    float slide = 0;        // semitones the pitch moves, exponentially
    float slideTime = 0;    // seconds the slide takes; 0 spreads it over the whole duration
    float start = 0;        // seconds
    float duration = 1;     // seconds, release included
    float gain = 1;
    Envelope envelope;
    SynthFilter filter;
    Lfo vibrato;
    Lfo tremolo;
    static void Describe(TypeBuilder<SynthLayer>& t);
};

struct SynthNote {
    int midi = 60;  // 60 is middle C (C4); negative is a rest
    float beats = 1;
    float velocity = 1;
    static void Describe(TypeBuilder<SynthNote>& t);
};

struct SynthSequence {
    float tempo = 120;  // beats a minute
    float start = 0;    // seconds
    float gain = 1;
    int repeat = 1;
    SynthLayer instrument;  // each note sounds for its full length, release included
    std::vector<SynthNote> notes;
    // Notes after `notes`, as text: "C4 E4:0.5 G4:0.5 | - 67:2", a note name or MIDI number,
    // ":beats" (default 1), "-" or "." for a rest; "|" is ignored (bar lines).
    std::string pattern;
    static void Describe(TypeBuilder<SynthSequence>& t);
};

struct Echo {
    float delay = 0;        // seconds; 0 is off
    float feedback = 0.4f;  // 0..0.95 of each repeat fed back
    float mix = 0.35f;      // level of the echoes against the dry sound
    float damping = 0.3f;   // 0..1: how much darker each repeat gets
    static void Describe(TypeBuilder<Echo>& t);
};

struct SoundDesc {
    std::string name;
    int sampleRate = AudioClip::kDefaultSampleRate;
    uint32_t seed = 1;
    float duration = 0;  // seconds; 0 fits the content and the echo's tail
    std::vector<SynthLayer> layers;
    std::vector<SynthSequence> sequences;
    Echo echo;
    float normalize = 0.9f;  // peak the result is scaled to; 0 leaves the levels as summed
    static void Describe(TypeBuilder<SoundDesc>& t);
};

class Synth {
public:
    // Raised whenever a change alters the samples rendered from a description: clips cached
    // between runs are keyed by it along with their description.
    static constexpr uint32_t kRenderVersion = 1;

    static AudioClipPtr Render(const SoundDesc& desc);
    static std::vector<float> RenderSamples(const SoundDesc& desc);
    // Seconds the rendered clip lasts.
    static double Length(const SoundDesc& desc);
    // What Render will make, known without rendering: its sample count (mono) and its rate.
    static int64_t Frames(const SoundDesc& desc);
    static int SampleRate(const SoundDesc& desc);

    // A description from JSON; throws JsonError on malformed text or unknown fields.
    static SoundDesc Parse(const std::string& jsonText);
    // Parse and Render; null with an error line on bad text.
    static AudioClipPtr RenderJson(const std::string& jsonText);

    static double MidiToHz(double midi);
    // "C4" -> 60, "A4" -> 69, "C#3"/"Db3" -> 49, "72" -> 72; -1 when the text is no note.
    static int NoteNumber(const std::string& text);
    // Notes of a pattern (see SynthSequence::pattern); bad tokens are skipped with an error
    // line naming them.
    static std::vector<SynthNote> ParsePattern(const std::string& pattern);
};

}  // namespace eng
