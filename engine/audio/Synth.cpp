/*
 * Turns a sound description into samples, and reads such descriptions and note names from text.
 * MakePlan checks the numbers, then flattens layers and sequence notes into timed events and
 * settles the length; RenderEvent adds each event into one mono buffer, ApplyEcho runs over the
 * sum, and RenderSamples cleans and scales the result. Length and Frames work from the same plan
 * without rendering, so they agree with what is rendered. The only state kept between calls here
 * is the sine table, which is constant once built, and noise is seeded from the description, so
 * the same input gives the same samples.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"

namespace eng {

// ---------------------------------------------------------------- fields

void Envelope::Describe(TypeBuilder<Envelope>& t) {
    // The quoted names here and in the tables below are the keys a sound file uses. Parse reads
    // strictly, so a renamed key turns files with the old one into errors. Bounds::Layer spells
    // the layer names again for its messages, so change both together.
    t.Field("attack", &Envelope::attack)
        .Field("decay", &Envelope::decay)
        .Field("sustain", &Envelope::sustain)
        .Field("release", &Envelope::release);
}

void SynthFilter::Describe(TypeBuilder<SynthFilter>& t) {
    t.Field("type", &SynthFilter::type)
        .Field("cutoff", &SynthFilter::cutoff)
        .Field("cutoffEnd", &SynthFilter::cutoffEnd)
        .Field("resonance", &SynthFilter::resonance);
}

void Lfo::Describe(TypeBuilder<Lfo>& t) { t.Field("rate", &Lfo::rate).Field("depth", &Lfo::depth); }

void SynthLayer::Describe(TypeBuilder<SynthLayer>& t) {
    t.Field("wave", &SynthLayer::wave)
        .Field("frequency", &SynthLayer::frequency)
        .Field("slide", &SynthLayer::slide)
        .Field("slideTime", &SynthLayer::slideTime)
        .Field("start", &SynthLayer::start)
        .Field("duration", &SynthLayer::duration)
        .Field("gain", &SynthLayer::gain)
        .Field("envelope", &SynthLayer::envelope)
        .Field("filter", &SynthLayer::filter)
        .Field("vibrato", &SynthLayer::vibrato)
        .Field("tremolo", &SynthLayer::tremolo);
}

void SynthNote::Describe(TypeBuilder<SynthNote>& t) {
    t.Field("midi", &SynthNote::midi).Field("beats", &SynthNote::beats).Field("velocity", &SynthNote::velocity);
}

void SynthSequence::Describe(TypeBuilder<SynthSequence>& t) {
    t.Field("tempo", &SynthSequence::tempo)
        .Field("start", &SynthSequence::start)
        .Field("gain", &SynthSequence::gain)
        .Field("repeat", &SynthSequence::repeat)
        .Field("instrument", &SynthSequence::instrument)
        .Field("notes", &SynthSequence::notes)
        .Field("pattern", &SynthSequence::pattern);
}

void Echo::Describe(TypeBuilder<Echo>& t) {
    t.Field("delay", &Echo::delay)
        .Field("feedback", &Echo::feedback)
        .Field("mix", &Echo::mix)
        .Field("damping", &Echo::damping);
}

void SoundDesc::Describe(TypeBuilder<SoundDesc>& t) {
    t.Field("name", &SoundDesc::name)
        .Field("sampleRate", &SoundDesc::sampleRate)
        .Field("seed", &SoundDesc::seed)
        .Field("duration", &SoundDesc::duration)
        .Field("layers", &SoundDesc::layers)
        .Field("sequences", &SoundDesc::sequences)
        .Field("echo", &SoundDesc::echo)
        .Field("normalize", &SoundDesc::normalize);
}

namespace {

// Write indexes these tables by the enum's value and ReadNamedEnum casts the index back, so their
// order has to follow the enums. Names must be lower case, because the input is lowered before it
// is compared.
constexpr const char* kWaveNames[] = {"sine", "square", "saw", "triangle", "noise"};
constexpr const char* kFilterNames[] = {"none", "lowpass", "highpass", "bandpass"};

// Accepts either the index or the name in any case: 1 and "Square" both give the square wave. On
// anything else it throws and leaves v as it was.
template <typename E, size_t N>
void ReadNamedEnum(E& v, const Json& in, const char* const (&names)[N], const std::string& path) {
    if (in.is_number_integer()) {
        const long long i = in.get<long long>();
        if (i >= 0 && i < static_cast<long long>(N)) {
            v = static_cast<E>(i);
            return;
        }
    } else if (in.is_string()) {
        std::string s = in.get<std::string>();
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (size_t i = 0; i < N; ++i)
            if (s == names[i]) {
                v = static_cast<E>(i);
                return;
            }
    }
    // Reached by an integer outside the table, an unknown name and any other JSON type alike, so
    // all three get the same message listing the choices.
    std::string expected;
    for (size_t i = 0; i < N; ++i) expected += std::string(i ? ", " : "") + names[i];
    throw JsonError("field '" + path + "' should be one of " + expected + ", found " + in.dump());
}

}  // namespace

Json FieldCodec<Wave>::Write(const Wave& v, SaveContext*) { return kWaveNames[static_cast<int>(v)]; }
void FieldCodec<Wave>::Read(Wave& v, const Json& in, LoadContext*, const std::string& path) {
    ReadNamedEnum(v, in, kWaveNames, path);
}
Json FieldCodec<FilterType>::Write(const FilterType& v, SaveContext*) { return kFilterNames[static_cast<int>(v)]; }
void FieldCodec<FilterType>::Read(FilterType& v, const Json& in, LoadContext*, const std::string& path) {
    ReadNamedEnum(v, in, kFilterNames, path);
}

// ---------------------------------------------------------------- notes

double Synth::MidiToHz(double midi) { return 440.0 * std::exp2((midi - 69.0) / 12.0); }

// Gives a MIDI number 0 to 127, or -1 for text that is not a note. Octave 4 starts at 60: "C4" is
// (4 + 1) * 12 + 0 = 60, "A4" is 60 + 9 = 69, "Bb3" is 48 + 11 - 1 = 58.
int Synth::NoteNumber(const std::string& text) {
    if (text.empty()) return -1;
    if (std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        // Longer digit strings are refused before atoi, so the conversion cannot overflow.
        if (text.size() > 3) return -1;
        const int n = std::atoi(text.c_str());
        return n <= 127 ? n : -1;
    }
    // Semitones above C. The list starts at A because it is indexed by letter, while octaves start
    // at C, which is why A and B hold the highest values.
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int n = kSemitone[letter - 'A'];
    size_t i = 1;
    // At most one accidental is taken, just after the letter. In "bb4" the first b is the note and
    // the second the flat; in "C##4" the second # is left to the octave text and makes it invalid.
    if (i < text.size() && text[i] == '#')
        ++n, ++i;
    else if (i < text.size() && text[i] == 'b')
        --n, ++i;
    // A note must name its octave. Without this test strtol would read the empty rest as 0, and
    // "C" would pass for "C0".
    if (i >= text.size()) return -1;
    const std::string octave = text.substr(i);
    char* end = nullptr;
    const long o = std::strtol(octave.c_str(), &end, 10);
    if (*end != '\0' || o < -1 || o > 9) return -1;
    const int midi = static_cast<int>(o + 1) * 12 + n;
    // The letter and octave can be valid and the sum still out of range: "G9" is 127, the highest
    // accepted, while "A9" is 129 and "Cb-1" is -1.
    return midi >= 0 && midi <= 127 ? midi : -1;
}

// Reads tokens split by white space, each a note or rest with an optional length in beats, as in
// "C4:0.5 -:1 | G4". A bad token is dropped whole, taking no time, so the notes after it move
// earlier; the dropped tokens are logged together at the end.
std::vector<SynthNote> Synth::ParsePattern(const std::string& pattern) {
    std::vector<SynthNote> notes;
    std::vector<std::string> bad;
    std::istringstream in(pattern);
    std::string token;
    while (in >> token) {
        if (token == "|") continue;
        SynthNote note;
        std::string name = token;
        if (const size_t colon = token.find(':'); colon != std::string::npos) {
            name = token.substr(0, colon);
            const std::string beats = token.substr(colon + 1);
            char* end = nullptr;
            const double b = std::strtod(beats.c_str(), &end);
            // Written as !(b > 0) so that NaN, which strtod accepts, is refused along with zero
            // and negatives. "C4:" fails on its empty length, which strtod alone would read as 0.
            if (beats.empty() || *end != '\0' || !(b > 0) || b > 1000) {
                bad.push_back(token);
                continue;
            }
            note.beats = static_cast<float>(b);
        }
        if (name == "-" || name == "." || name == "r") {
            // Rests are stored as notes with a negative number. MakePlan makes no event for them
            // but still moves time on by their beats.
            note.midi = -1;
        } else {
            note.midi = NoteNumber(name);
            if (note.midi < 0) {
                bad.push_back(token);
                continue;
            }
        }
        notes.push_back(note);
    }
    if (!bad.empty()) {
        std::string list;
        for (const auto& b : bad) list += (list.empty() ? "'" : ", '") + b + "'";
        Log::Errorf("Synth pattern: skipped {}", list);
    }
    return notes;
}

// ---------------------------------------------------------------- rendering

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSineSize = 4096;
constexpr double kMaxSeconds = 600;  // a typo in a duration must not fill the memory
constexpr int kBlock = 32;           // samples between updates of the slow modulations

// Built on the first call; initialisation of a function's static is thread-safe, so clips may be
// rendered on several threads. The one extra entry repeats the start of the cycle, so SineAt can
// read table[i + 1] when i is 4095.
const float* SineTable() {
    static const std::vector<float> table = [] {
        std::vector<float> t(kSineSize + 1);
        for (int i = 0; i <= kSineSize; ++i) t[i] = static_cast<float>(std::sin(2 * kPi * i / kSineSize));
        return t;
    }();
    return table.data();
}

// phase in [0, 1)
inline float SineAt(const float* table, double phase) {
    // Phase 0.25 gives x = 1024 and the table's peak. A phase of 1 or more would read past the
    // end, so callers wrap theirs first.
    const double x = phase * kSineSize;
    const int i = static_cast<int>(x);
    const float f = static_cast<float>(x - i);
    return table[i] + (table[i + 1] - table[i]) * f;
}

inline double Wrap(double phase) { return phase - std::floor(phase); }

// Band-limited step correction, so square and saw do not alias into whistles at high notes.
inline double PolyBlep(double t, double dt) {
    // t is the phase and dt its advance per sample, so only the sample on either side of the wrap
    // is changed. The correction falls from 0 to -1 going back to the wrap from after it, and
    // rises from 0 to 1 coming up to it. With dt 0 neither branch is taken, so nothing is divided
    // by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// Scatters the bits so that neighbouring layers and notes get unrelated noise from one description
// seed. MakePlan passes 1 as `a` for layers and 2 upwards for sequences, which keeps their inputs
// apart.
uint32_t MixSeed(uint32_t seed, uint32_t a, uint32_t b) {
    uint64_t z = (static_cast<uint64_t>(seed) << 32) ^ (static_cast<uint64_t>(a) * 0x9E3779B97F4A7C15ull) ^ b;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    const uint32_t r = static_cast<uint32_t>(z);
    // Zero is replaced because the xorshift noise in RenderEvent would stay at zero for good.
    return r ? r : 0x6D2B79F5u;
}

// Zero-delay-feedback state-variable filter: stays stable while its cutoff moves.
struct Svf {
    // ic1 and ic2 are the filter's memory from sample to sample; the rest are coefficients. Set
    // changes only the coefficients, so a sweep can call it in the middle of a note without
    // resetting the sound.
    float ic1 = 0, ic2 = 0, a1 = 1, a2 = 0, a3 = 0, k = 1.414f;
    void Set(double cutoff, double q, int rate) {
        // The upper limit keeps the angle below a quarter turn, where tan goes to infinity: at
        // 44100 Hz the cutoff stops at 21609 Hz.
        const double fc = std::isfinite(cutoff) ? std::clamp(cutoff, 10.0, 0.49 * rate) : 1000.0;
        const double g = std::tan(kPi * fc / rate);
        const double kk = 1.0 / std::clamp(q, 0.1, 25.0);
        const double b1 = 1.0 / (1.0 + g * (g + kk));
        k = static_cast<float>(kk);
        a1 = static_cast<float>(b1);
        a2 = static_cast<float>(g * b1);
        a3 = static_cast<float>(g * g * b1);
    }
    float Process(float v0, FilterType type) {
        // v1 is the band-pass and v2 the low-pass output; the high-pass is what remains of the
        // input. All three come from the same state, so the memory is updated the same way
        // whatever type is asked for.
        const float v3 = v0 - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        switch (type) {
            case FilterType::LowPass:
                return v2;
            case FilterType::HighPass:
                return v0 - k * v1 - v2;
            case FilterType::BandPass:
                return k * v1;  // unity gain at the centre
            default:
                return v0;
        }
    }
};

// One sounding layer or note. `layer` points into the SoundDesc, at a layer or a sequence's
// instrument, so the description must outlive the plan and stay unchanged while it is used.
struct Event {
    const SynthLayer* layer;
    double frequency;
    double start;     // seconds
    double duration;  // seconds
    float gain;
    uint32_t seed;
};

struct Plan {
    std::vector<Event> events;
    std::vector<std::vector<SynthNote>> patterns;  // parsed once, kept for the events' lifetime
    // End of the last layer, note or rest in seconds, before any echo; `length` is the final clip
    // length after the echo tail or a set duration, and the cap.
    double contentEnd = 0;
    double length = 0;
    int rate = AudioClip::kDefaultSampleRate;
    bool silent = false;  // out of bounds: nothing is rendered, the echo included
};

// Seconds to add so the echo can die away. With delay 0.25 and feedback 0.5, log(0.01) / log(0.5)
// is 6.6, rounded up to 7 repeats, and the tail is 0.25 * 8 = 2 s. Without feedback there is a
// single repeat, so one delay is enough.
double EchoTail(const Echo& e) {
    if (!(e.delay > 0) || !(e.mix > 0)) return 0;
    const double fb = std::clamp(static_cast<double>(e.feedback), 0.0, 0.95);
    if (fb <= 0) return e.delay;
    const double repeats = std::ceil(std::log(0.01) / std::log(fb));  // down to -40 dB
    return std::min(e.delay * (repeats + 1), 10.0);
}

// Bounds far outside any sound we make, inside what the renderer's arithmetic can take: a
// number past them is a broken file, and the clip stays silent rather than crash or fill the
// memory.
constexpr double kMaxTime = kMaxSeconds;  // any start, duration or envelope stage, in seconds
constexpr int kMaxRepeat = 10000;
constexpr size_t kMaxNotes = 1000000;      // notes walked over all repeats of all sequences
constexpr size_t kMaxEvents = 200000;      // sounding notes and layers
constexpr double kMaxVoiceSeconds = 3600;  // summed length of every layer and note rendered

// Collects the first problem found; later checks leave it alone, so the message names one field
// even when several are wrong. An empty `problem` means that everything checked so far passed.
struct Bounds {
    std::string problem;
    void Check(const char* what, double v, double lo, double hi) {
        // The finite test comes first in the condition, and the whole is negated, so NaN and
        // infinity count as problems too.
        if (problem.empty() && !(std::isfinite(v) && v >= lo && v <= hi))
            problem = fmt::format("{} is {} (expected {} to {})", what, v, lo, hi);
    }
    void Layer(const std::string& at, const SynthLayer& l) {
        auto f = [&](const char* field, double v, double lo, double hi) {
            if (problem.empty()) Check((at + field).c_str(), v, lo, hi);
        };
        f("frequency", l.frequency, -1e5, 1e5);
        f("slide", l.slide, -240, 240);
        f("slideTime", l.slideTime, -kMaxTime, kMaxTime);
        f("start", l.start, -kMaxTime, kMaxTime);
        f("duration", l.duration, -kMaxTime, kMaxTime);
        f("gain", l.gain, -1000, 1000);
        f("envelope.attack", l.envelope.attack, -kMaxTime, kMaxTime);
        f("envelope.decay", l.envelope.decay, -kMaxTime, kMaxTime);
        f("envelope.sustain", l.envelope.sustain, -10, 10);
        f("envelope.release", l.envelope.release, -kMaxTime, kMaxTime);
        f("filter.cutoff", l.filter.cutoff, -1e6, 1e6);
        f("filter.cutoffEnd", l.filter.cutoffEnd, -1e6, 1e6);
        f("filter.resonance", l.filter.resonance, -1000, 1000);
        f("vibrato.rate", l.vibrato.rate, -1e4, 1e4);
        f("vibrato.depth", l.vibrato.depth, -100, 100);
        f("tremolo.rate", l.tremolo.rate, -1e4, 1e4);
        f("tremolo.depth", l.tremolo.depth, -100, 100);
    }
};

std::string OutOfBounds(const SoundDesc& d) {
    Bounds b;
    b.Check("duration", d.duration, -kMaxTime, 1e9);  // a long one is cut to the cap below
    b.Check("normalize", d.normalize, -100, 100);
    b.Check("echo.delay", d.echo.delay, -10, 10);
    b.Check("echo.feedback", d.echo.feedback, -10, 10);
    b.Check("echo.mix", d.echo.mix, -10, 10);
    b.Check("echo.damping", d.echo.damping, -10, 10);
    for (size_t i = 0; i < d.layers.size(); ++i) b.Layer(fmt::format("layers[{}].", i), d.layers[i]);
    size_t notes = 0;
    for (size_t i = 0; i < d.sequences.size() && b.problem.empty(); ++i) {
        const SynthSequence& q = d.sequences[i];
        const std::string at = fmt::format("sequences[{}].", i);
        b.Check((at + "tempo").c_str(), q.tempo, -1e5, 1e5);
        b.Check((at + "start").c_str(), q.start, -kMaxTime, kMaxTime);
        b.Check((at + "gain").c_str(), q.gain, -1000, 1000);
        b.Check((at + "repeat").c_str(), q.repeat, -kMaxRepeat, kMaxRepeat);
        b.Layer(at + "instrument.", q.instrument);
        for (size_t n = 0; n < q.notes.size(); ++n) {
            const std::string note = fmt::format("{}notes[{}].", at, n);
            // The low limit is wide because any negative number is a rest; only numbers above 127
            // are wrong.
            b.Check((note + "midi").c_str(), q.notes[n].midi, -1e9, 127);
            b.Check((note + "beats").c_str(), q.notes[n].beats, -1000, 1000);
            b.Check((note + "velocity").c_str(), q.notes[n].velocity, -1000, 1000);
        }
        // Counts only the notes written out, with a negative repeat counting as none. Patterns are
        // not parsed yet, so MakePlan tests each sequence again with its pattern's notes included.
        notes += q.notes.size() * static_cast<size_t>(std::max(0, q.repeat));
    }
    if (b.problem.empty() && notes > kMaxNotes)
        b.problem = fmt::format("its sequences play {} notes (at most {})", notes, kMaxNotes);
    return b.problem;
}

// With no events and length 0, Length and Frames give 0 and RenderSamples returns an empty buffer.
Plan Silent() {
    Plan p;
    p.silent = true;
    return p;
}

// Must do all checking and length decisions, as Length, Frames and RenderSamples each build their
// own plan and rely on getting the same answer. The bounds check runs first because the arithmetic
// after it assumes finite numbers of modest size.
Plan MakePlan(const SoundDesc& d) {
    Plan p;
    if (const std::string problem = OutOfBounds(d); !problem.empty()) {
        Log::Errorf("Sound '{}': {}; it stays silent", d.name, problem);
        return Silent();
    }
    p.rate = d.sampleRate;
    if (p.rate < 8000 || p.rate > 192000) {
        Log::Errorf("Sound '{}': sample rate {} is out of range; using {}", d.name, d.sampleRate,
                    AudioClip::kDefaultSampleRate);
        p.rate = AudioClip::kDefaultSampleRate;
    }
    for (size_t i = 0; i < d.layers.size(); ++i) {
        const SynthLayer& l = d.layers[i];
        // A skipped layer still uses up its index, so the noise seeds of the layers after it do
        // not change.
        if (!(l.duration > 0)) continue;
        const double start = std::max(0.0, static_cast<double>(l.start));
        p.events.push_back({&l, l.frequency, start, l.duration, l.gain, MixSeed(d.seed, 1, static_cast<uint32_t>(i))});
        p.contentEnd = std::max(p.contentEnd, start + l.duration);
    }
    p.patterns.resize(d.sequences.size());
    for (size_t s = 0; s < d.sequences.size(); ++s) {
        const SynthSequence& q = d.sequences[s];
        if (!(q.tempo > 0)) {
            Log::Errorf("Sound '{}': sequence {} has tempo {}; skipped", d.name, s, q.tempo);
            continue;
        }
        std::vector<SynthNote>& notes = p.patterns[s];
        notes = q.notes;
        // A sequence may have both: the written notes play first, then the pattern's, and a repeat
        // goes through the joined list.
        if (!q.pattern.empty()) {
            std::vector<SynthNote> more = Synth::ParsePattern(q.pattern);
            notes.insert(notes.end(), more.begin(), more.end());
        }
        if (notes.size() * static_cast<size_t>(std::max(0, q.repeat)) > kMaxNotes) {
            Log::Errorf("Sound '{}': sequence {} plays more than {} notes; it stays silent", d.name, s, kMaxNotes);
            return Silent();
        }
        // At tempo 120 a beat is 0.5 s, so a note of 0.5 beats lasts 0.25 s.
        const double secondsPerBeat = 60.0 / q.tempo;
        double t = std::max(0.0, static_cast<double>(q.start));
        uint32_t index = 0;
        for (int r = 0; r < q.repeat; ++r) {
            for (const SynthNote& n : notes) {
                const double len = std::max(0.f, n.beats) * secondsPerBeat;
                if (n.midi >= 0 && len > 0)
                    p.events.push_back({&q.instrument, Synth::MidiToHz(n.midi), t, len,
                                        q.gain * q.instrument.gain * n.velocity,
                                        MixSeed(d.seed, 2 + static_cast<uint32_t>(s), index)});
                // Rests count too, so turning a note into a rest keeps the other notes' noise. The
                // index runs on through repeats, which gives each repetition of a noise note a
                // different seed.
                ++index;
                t += len;
                // This leaves only the note loop; the same test after it ends the repeats.
                // Anything later would lie beyond the longest clip, so no events are made for it.
                if (t > kMaxSeconds) break;
            }
            if (t > kMaxSeconds) break;
        }
        p.contentEnd = std::max(p.contentEnd, t);
    }
    // Overlapping events each count in full, because rendering time follows their sum and not the
    // clip's length: 200 notes of 30 s at once are 6000 s, over the limit.
    double voiceSeconds = 0;
    for (const Event& e : p.events) voiceSeconds += e.duration;
    if (p.events.size() > kMaxEvents || voiceSeconds > kMaxVoiceSeconds) {
        Log::Errorf(
            "Sound '{}' has {} notes and layers lasting {:.0f} s in all (at most {} and {:.0f} s); it stays "
            "silent",
            d.name, p.events.size(), voiceSeconds, kMaxEvents, kMaxVoiceSeconds);
        return Silent();
    }
    // A set duration is taken as it is: it may cut notes and the echo tail short, or leave silence
    // at the end. Zero or less means as long as the content and its echo need.
    p.length = d.duration > 0 ? static_cast<double>(d.duration) : p.contentEnd + EchoTail(d.echo);
    if (p.length > kMaxSeconds) {
        Log::Errorf("Sound '{}' would last {:.0f} s; cut to {:.0f} s", d.name, p.length, kMaxSeconds);
        p.length = kMaxSeconds;
    }
    return p;
}

// Adds one oscillator note into out[0, total).
void RenderEvent(const Event& e, int rate, float* out, int64_t total) {
    const SynthLayer& L = *e.layer;
    const int64_t first = static_cast<int64_t>(std::llround(e.start * rate));
    const int64_t n = static_cast<int64_t>(std::llround(e.duration * rate));
    if (n <= 0 || first >= total) return;
    // `count` is what fits in the buffer, while n stays the note's full length. The envelope and
    // the filter sweep go by n, so a note cut off by the clip's end keeps its shape up to the cut.
    const int64_t count = std::min(n, total - first);
    float* dst = out + first;
    const float* sine = SineTable();

    // Envelope: the release ends the sound and takes at most half of it, so a short note
    // still rises before it falls.
    const Envelope& env = L.envelope;
    const double attack = std::max(0.f, env.attack) * rate;
    const double decay = std::max(0.f, env.decay) * rate;
    const double invAttack = attack > 0 ? 1.0 / attack : 0, invDecay = decay > 0 ? 1.0 / decay : 0;
    const double sustain = std::clamp(env.sustain, 0.f, 1.f);
    // For a note of 4410 samples, a release of 22050 is cut to 2205 and begins at sample 2205.
    const int64_t releaseLen =
        std::min<int64_t>(static_cast<int64_t>(std::llround(std::max(0.f, env.release) * rate)), n / 2);
    const int64_t gate = n - releaseLen;
    auto ads = [&](double i) -> float {
        if (i < attack) return static_cast<float>(i * invAttack);
        i -= attack;
        if (i < decay) return static_cast<float>(1.0 - (1.0 - sustain) * (i * invDecay));
        return static_cast<float>(sustain);
    };
    // The release falls from the level reached at the gate, not from the sustain level, so a note
    // released during its attack or decay does not jump.
    const float gateLevel = ads(static_cast<double>(gate));
    const float releaseStep = releaseLen > 0 ? gateLevel / static_cast<float>(releaseLen) : 0.f;

    // Pitch: exponential slide, then vibrato on top. Vibrato, tremolo and the cutoff sweep
    // are slow, so they are worked out once a block and the samples in between follow.
    const double invRate = 1.0 / rate;
    double freq = std::isfinite(e.frequency) ? std::max(0.0, e.frequency) : 0.0;
    const int64_t slideLen = L.slideTime > 0 ? static_cast<int64_t>(std::llround(L.slideTime * rate)) : n;
    // The pitch is multiplied by the same step each sample, so it moves evenly in semitones: a
    // slide of 12 over slideLen samples ends at exactly twice the frequency, -12 at half. With no
    // slideTime it takes the whole note.
    double slideStep = (L.slide != 0 && slideLen > 0) ? std::exp2(L.slide / 12.0 / slideLen) : 1.0;
    if (!std::isfinite(slideStep)) slideStep = 1.0;
    const bool vibrato = L.vibrato.depth != 0 && L.vibrato.rate > 0;
    const double vibInc = L.vibrato.rate * invRate * kBlock;
    // Depth is in semitones and exp2 wants octaves: 0.5 becomes 0.042, which moves the frequency
    // by about 3% either way.
    const float vibDepth = L.vibrato.depth / 12.f;
    const bool tremolo = L.tremolo.depth != 0 && L.tremolo.rate > 0;
    const double tremInc = L.tremolo.rate * invRate * kBlock;
    const float tremDepth = std::clamp(L.tremolo.depth, 0.f, 1.f);
    // Swings between 1 and 1 - depth, so tremolo only ever lowers the level: depth 0.5 gives 1 at
    // phase 0.25 and 0.5 at phase 0.75.
    auto tremAt = [&](double ph) { return 1.f - tremDepth * 0.5f * (1.f - SineAt(sine, ph)); };

    const FilterType ftype = L.filter.type;
    const bool filtered = ftype != FilterType::None;
    const bool sweep = filtered && L.filter.cutoffEnd > 0 && L.filter.cutoffEnd != L.filter.cutoff;
    // The floor of 10 Hz also keeps the division for sweepRatio away from zero.
    const double cutoff0 = std::max(10.f, L.filter.cutoff);
    const double sweepRatio = sweep ? static_cast<double>(L.filter.cutoffEnd) / cutoff0 : 1.0;
    Svf svf;
    if (filtered) svf.Set(cutoff0, L.filter.resonance, rate);

    uint32_t noise = e.seed;
    double phase = 0, vibPhase = 0, tremPhase = 0.25;  // tremolo starts at full level
    const float gain = e.gain;
    // One loop per wave, so the wave is not chosen again for every sample.
    auto run = [&](auto waveTag) {
        // The wave travels in the argument's type, so it is a compile-time constant and `if
        // constexpr` keeps a single branch in each copy of the loop.
        constexpr Wave kWave = decltype(waveTag)::value;
        for (int64_t b = 0; b < count; b += kBlock) {
            const int64_t blockEnd = std::min(count, b + kBlock);
            // The cutoff moves by equal ratios: from 8000 to 500 Hz, sweepRatio is 1/16 and
            // halfway through the note the cutoff is 2000 Hz.
            if (sweep)
                svf.Set(cutoff0 * std::pow(sweepRatio, static_cast<double>(b) / static_cast<double>(n)),
                        L.filter.resonance, rate);
            double vibMul = 1;
            if (vibrato) {
                vibMul = std::exp2(vibDepth * SineAt(sine, vibPhase));
                vibPhase = Wrap(vibPhase + vibInc);
            }
            float trem = 1, tremStep = 0;
            if (tremolo) {
                const double next = Wrap(tremPhase + tremInc);
                trem = tremAt(tremPhase);
                // Tremolo is ramped across the block towards the next block's level, as a step
                // every 32 samples could be heard. The vibrato factor is simply held for the
                // block.
                tremStep = (tremAt(next) - trem) / kBlock;
                tremPhase = next;
            }
            for (int64_t i = b; i < blockEnd; ++i) {
                // At most half a cycle per sample, the highest pitch the rate can carry. The limit
                // also lets the phase wrap with one subtraction below. Vibrato is applied here and
                // not to `freq`, so it does not build up in the slide.
                const double dt = std::clamp(freq * vibMul * invRate, 0.0, 0.5);
                if (i < slideLen) freq *= slideStep;
                float s;
                if constexpr (kWave == Wave::Sine) {
                    s = SineAt(sine, phase);
                } else if constexpr (kWave == Wave::Square) {
                    double v = phase < 0.5 ? 1.0 : -1.0;
                    // A square has two jumps a cycle: the rise at phase 0 and the fall at 0.5. The
                    // second correction looks at the phase half a cycle away and is subtracted
                    // because that jump goes down.
                    v += PolyBlep(phase, dt) - PolyBlep(phase < 0.5 ? phase + 0.5 : phase - 0.5, dt);
                    s = static_cast<float>(v);
                } else if constexpr (kWave == Wave::Saw) {
                    s = static_cast<float>(2.0 * phase - 1.0 - PolyBlep(phase, dt));
                } else if constexpr (kWave == Wave::Triangle) {
                    // Starts at 1, reaches -1 at phase 0.5 and comes back. It has corners but no
                    // jumps, so it goes without the step correction.
                    s = static_cast<float>(4.0 * std::fabs(phase - 0.5) - 1.0);
                } else {
                    noise ^= noise << 13;
                    noise ^= noise >> 17;
                    noise ^= noise << 5;
                    // The top 24 bits fit a float exactly, and the scaling maps them to -1 up to
                    // just below 1.
                    s = static_cast<float>(noise >> 8) * (2.f / 16777216.f) - 1.f;
                }
                phase += dt;
                if (phase >= 1) phase -= 1;
                // Filtered before the envelope is applied, so any ringing of the filter fades out
                // with the note.
                if (filtered) s = svf.Process(s, ftype);

                const float level =
                    i < gate ? ads(static_cast<double>(i)) : gateLevel - releaseStep * static_cast<float>(i - gate);
                dst[i] += s * level * trem * gain;
                trem += tremStep;
            }
        }
    };
    switch (L.wave) {
        case Wave::Sine:
            run(std::integral_constant<Wave, Wave::Sine>{});
            break;
        case Wave::Square:
            run(std::integral_constant<Wave, Wave::Square>{});
            break;
        case Wave::Saw:
            run(std::integral_constant<Wave, Wave::Saw>{});
            break;
        case Wave::Triangle:
            run(std::integral_constant<Wave, Wave::Triangle>{});
            break;
        default:
            run(std::integral_constant<Wave, Wave::Noise>{});
            break;
    }
}

// Works in place and does not lengthen the buffer; room for the repeats comes from EchoTail in the
// plan. With mix 0.4, feedback 0.5 and no damping, a single sample of 1 returns as 0.4, 0.2, 0.1,
// one delay apart.
void ApplyEcho(const Echo& e, int rate, std::vector<float>& buf) {
    if (!(e.delay > 0) || !(e.mix > 0)) return;
    // At least one sample, since the loop reads line[at] from the start and the line must not be
    // empty.
    const int64_t d = std::max<int64_t>(1, std::llround(e.delay * rate));
    const float fb = std::clamp(e.feedback, 0.f, 0.95f);
    const float keep = 1.f - std::clamp(e.damping, 0.f, 1.f) * 0.95f;  // never fully closed
    std::vector<float> line(static_cast<size_t>(d), 0.f);
    float lp = 0;
    size_t at = 0;
    for (float& x : buf) {
        // Read before the slot is overwritten, so the value is exactly one line length old. The
        // low-pass acts only on what is fed back: the first repeat is undamped and each later one
        // is duller.
        const float wet = line[at];
        lp += keep * (wet - lp);
        line[at] = x + fb * lp;
        x += e.mix * wet;
        if (++at == line.size()) at = 0;
    }
}

}  // namespace

double Synth::Length(const SoundDesc& desc) {
    const Plan p = MakePlan(desc);
    // Rounded to whole frames, so the result is exactly Frames divided by the rate.
    return static_cast<double>(std::llround(p.length * p.rate)) / p.rate;
}

int64_t Synth::Frames(const SoundDesc& desc) {
    const Plan p = MakePlan(desc);
    return p.silent ? 0 : std::max<int64_t>(0, std::llround(p.length * p.rate));
}

// Must accept the same range and use the same fallback as MakePlan. Render takes the samples from
// the plan's rate and labels the clip with this one; if they differed, the clip would play at the
// wrong pitch and speed.
int Synth::SampleRate(const SoundDesc& desc) {
    return desc.sampleRate >= 8000 && desc.sampleRate <= 192000 ? desc.sampleRate : AudioClip::kDefaultSampleRate;
}

std::vector<float> Synth::RenderSamples(const SoundDesc& desc) {
    const Plan p = MakePlan(desc);
    if (p.silent) return {};
    const int64_t total = std::llround(p.length * p.rate);
    std::vector<float> buf(static_cast<size_t>(std::max<int64_t>(0, total)), 0.f);
    for (const Event& e : p.events) RenderEvent(e, p.rate, buf.data(), total);
    ApplyEcho(desc.echo, p.rate, buf);
    // A NaN from a bad number in the description would reach the speakers; it becomes silence.
    float peak = 0;
    bool bad = false;
    for (float& x : buf) {
        if (!std::isfinite(x)) {
            x = 0;
            bad = true;
        }
        // Measured after the replacement, because an infinite peak would make the scale 0 and
        // silence the whole clip.
        peak = std::max(peak, std::fabs(x));
    }
    if (bad) Log::Errorf("Sound '{}' rendered invalid samples; check its numbers", desc.name);
    // Scales in both directions: with normalize 0.8 a peak of 2 is multiplied by 0.4 and a peak of
    // 0.2 by 4. Zero or less leaves the levels as mixed, even above 1. A silent buffer is skipped,
    // as its peak of 0 cannot be divided by.
    if (desc.normalize > 0) {
        if (peak > 0) {
            const float scale = desc.normalize / peak;
            for (float& x : buf) x *= scale;
        }
    }
    return buf;
}

AudioClipPtr Synth::Render(const SoundDesc& desc) {
    return AudioClip::Create(desc.name, RenderSamples(desc), 1, SampleRate(desc));
}

SoundDesc Synth::Parse(const std::string& jsonText) {
    const Json j = ParseJson(jsonText);
    if (!j.is_object()) throw JsonError("a sound description is a JSON object");
    SoundDesc d;
    LoadContext ctx;
    ctx.strict = true;  // a misspelt field in a sound file should say so, not play a default
    ReadFields(FieldTable<SoundDesc>(), &d, j, &ctx, "");
    return d;
}

// Returns null, after logging, when reading throws a JsonError. Numbers that are out of bounds do
// not throw: MakePlan logs them and Render still creates a clip, with no samples.
AudioClipPtr Synth::RenderJson(const std::string& jsonText) {
    try {
        return Render(Parse(jsonText));
    } catch (const JsonError& e) {
        Log::Errorf("Sound description: {}", e.what());
        return nullptr;
    }
}

}  // namespace eng

ENG_REGISTER_RECORD(eng::Envelope)
ENG_REGISTER_RECORD(eng::SynthFilter)
ENG_REGISTER_RECORD(eng::Lfo)
ENG_REGISTER_RECORD(eng::SynthLayer)
ENG_REGISTER_RECORD(eng::SynthNote)
ENG_REGISTER_RECORD(eng::SynthSequence)
ENG_REGISTER_RECORD(eng::Echo)
ENG_REGISTER_RECORD(eng::SoundDesc)
