// The synthesiser: measured on the samples it renders (levels, pitch by zero crossings,
// spectrum at chosen frequencies), never against a stored copy of its own output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace {

using eng::FilterType;
using eng::SoundDesc;
using eng::Synth;
using eng::SynthLayer;
using eng::Wave;

// Every time in these tests becomes a sample index through this rate, so it has to match the
// renderer's. ClipLength checks that it does.
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// Adding a half before truncating rounds to the nearest sample, so a product that lands a hair
// under a whole number is not one short. At(0.05) is 2205. Meant for times of zero or more.
int At(double seconds) { return static_cast<int>(seconds * kRate + 0.5); }

// Looks at the half-open window from `from` up to but not including `to`, cut off at the end of
// the clip. An empty clip or a window past its end gives 0, the same as silence, so tests that
// need the samples to exist check the size separately.
float Peak(const std::vector<float>& s, double from, double to) {
    float p = 0;
    for (int i = At(from); i < At(to) && i < static_cast<int>(s.size()); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

// Uses the same clipped window as Peak. Samples are widened to double before squaring to keep
// precision over long sums, and an empty window gives 0 instead of dividing by zero.
double Rms(const std::vector<float>& s, double from, double to) {
    double sum = 0;
    const int a = At(from), b = std::min(At(to), static_cast<int>(s.size()));
    for (int i = a; i < b; ++i) sum += double(s[i]) * s[i];
    return b > a ? std::sqrt(sum / (b - a)) : 0;
}

// Frequency from upward zero crossings over a window.
double Pitch(const std::vector<float>& s, double from, double to) {
    int crossings = 0;
    // Starts one sample in because each step looks back at the previous one. The window is not
    // clipped to the clip as in Peak, so `to` must lie inside the samples.
    for (int i = At(from) + 1; i < At(to); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
    // A whole count over a short window moves in coarse steps: 0.1 s resolves 10 Hz and 0.025 s
    // only 40 Hz. The tolerances in the slide and vibrato tests follow from this.
    return crossings / (to - from);
}

// Power at one frequency over the whole clip (Goertzel).
double PowerAt(const std::vector<float>& s, double hz) {
    // w is the phase advance per sample at this frequency. The recurrence below needs only 2
    // cos(w), so one frequency is measured without a full transform.
    const double w = 2 * kPi * hz / kRate, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (float x : s) {
        const double s0 = x + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // Combines the last two states into a squared magnitude, which does not depend on phase. It is
    // not divided by the length, so only ratios between clips of equal length mean anything.
    return s1 * s1 + s2 * s2 - c * s1 * s2;
}

// Share of the energy in the sample-to-sample change: rises with high-frequency content.
double Brightness(const std::vector<float>& s, double from, double to) {
    double diff = 0, all = 0;
    for (int i = At(from) + 1; i < At(to); ++i) {
        diff += double(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
        all += double(s[i]) * s[i];
    }
    // Dividing by the energy cancels the level, so loud and quiet parts compare fairly. A constant
    // signal gives 0 and one that flips sign every sample gives about 4. Pure silence returns 0.
    return all > 0 ? diff / all : 0;
}

// Fields not set here keep the SynthLayer defaults, including the envelope, so tests that depend
// on exact levels set their own.
SynthLayer Layer(Wave wave, float hz, float seconds) {
    SynthLayer l;
    l.wave = wave;
    l.frequency = hz;
    l.duration = seconds;
    return l;
}

// Combines noise, a swept filter, vibrato, a sequence and an echo, so the repeatability test
// covers them together. Only the seed differs between calls.
SoundDesc Busy(uint32_t seed) {
    SoundDesc d;
    d.seed = seed;
    d.layers.push_back(Layer(Wave::Noise, 0, 0.5f));
    d.layers.back().filter = {FilterType::BandPass, 800, 3000, 2};
    d.layers.push_back(Layer(Wave::Saw, 110, 0.5f));
    d.layers.back().vibrato = {5, 0.5f};
    eng::SynthSequence q;
    q.pattern = "C4:0.5 E4:0.5 G4";
    q.instrument.wave = Wave::Square;
    d.sequences.push_back(q);
    d.echo.delay = 0.1f;
    return d;
}

TEST(Synth, SameDescriptionAndSeedGiveTheSameSamples) {
    const auto a = Synth::RenderSamples(Busy(7));
    const auto b = Synth::RenderSamples(Busy(7));
    ASSERT_FALSE(a.empty());
    // Compares every sample exactly, without a tolerance.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, Synth::RenderSamples(Busy(8))) << "the seed drives the noise";
}

struct LengthCase {
    const char* label;
    SoundDesc desc;
    // Worked out by hand from the description, so that the renderer is not checked against itself.
    double seconds;
};

// Takes the layer by value, so a test can go on changing its own copy and build a second sound
// from it.
SoundDesc WithLayer(SynthLayer l) {
    SoundDesc d;
    d.layers.push_back(l);
    return d;
}

std::vector<LengthCase> LengthCases() {
    std::vector<LengthCase> cases;
    // The layer lasts 5 s, but the sound's own duration of 2 s wins.
    SoundDesc fixed = WithLayer(Layer(Wave::Sine, 440, 5));
    fixed.duration = 2;
    cases.push_back({"explicitDurationCuts", fixed, 2.0});
    SynthLayer late = Layer(Wave::Sine, 440, 1);
    late.start = 0.5f;
    cases.push_back({"layerStartPlusDuration", WithLayer(late), 1.5});
    SoundDesc seq;
    eng::SynthSequence q;
    q.tempo = 120;
    q.repeat = 2;
    // The listed note and the pattern are both set and their beats add up: 1 + 2 + 1 for the
    // closing rest. At 120 beats a minute that is 4 * 0.5 = 2 s, and two repeats make 4 s.
    q.notes = {{60, 1, 1}};
    q.pattern = "D4:2 -";
    seq.sequences.push_back(q);
    cases.push_back({"sequenceBeatsTimesRepeats", seq, (1 + 2 + 1) * 0.5 * 2});
    SoundDesc echo = WithLayer(Layer(Wave::Sine, 440, 1));
    // With no feedback there is one echo, so the clip grows by a single delay: 1 + 0.25 s.
    echo.echo = {0.25f, 0, 0.5f, 0};
    cases.push_back({"singleEchoAddsItsDelay", echo, 1.25});
    return cases;
}

class SynthLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(SynthLengthTest, ClipLength) {
    const LengthCase& c = GetParam();
    auto clip = Synth::Render(c.desc);
    ASSERT_NE(clip, nullptr);
    // The frame count must be exact, while Length, worked out from the description, may differ by
    // 1e-4 s, about four samples.
    EXPECT_EQ(clip->frames(), At(c.seconds));
    EXPECT_NEAR(clip->length(), c.seconds, 1e-4);
    EXPECT_NEAR(Synth::Length(c.desc), c.seconds, 1e-4);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->sampleRate(), kRate);
}

INSTANTIATE_TEST_SUITE_P(Synth, SynthLengthTest, ::testing::ValuesIn(LengthCases()),
                         [](const auto& p) { return std::string(p.param.label); });

TEST(Synth, EchoWithFeedbackGetsATailThatDecays) {
    SoundDesc d = WithLayer(Layer(Wave::Sine, 440, 0.05f));
    d.echo = {0.3f, 0.5f, 0.5f, 0};
    d.normalize = 0;
    const auto s = Synth::RenderSamples(d);
    // The windows below reach 0.65 s, so the tail must be there before they are measured.
    ASSERT_GT(s.size(), static_cast<size_t>(At(1.0)));
    // Each window is as long as the 0.05 s sound and starts on a multiple of the 0.3 s delay, so
    // it holds the sound itself, then its first echo, then its second.
    const double dry = Rms(s, 0.0, 0.05), first = Rms(s, 0.3, 0.35), second = Rms(s, 0.6, 0.65);
    EXPECT_LT(Peak(s, 0.06, 0.29), 1e-6) << "silent between the sound and its echo";
    EXPECT_NEAR(first / dry, 0.5, 0.05);
    EXPECT_NEAR(second / first, 0.5, 0.1);
    EXPECT_LT(Rms(s, s.size() / double(kRate) - 0.05, s.size() / double(kRate)), 0.02 * dry)
        << "the tail lasts until the echoes have died away";
}

TEST(Synth, NormalisesToThePeak) {
    // The raw peak of a saw with noise on top is hard to predict, so hitting two different targets
    // shows that the scaling follows the measured peak.
    for (float target : {0.9f, 0.5f}) {
        SoundDesc d = WithLayer(Layer(Wave::Saw, 220, 0.5f));
        d.layers.push_back(Layer(Wave::Noise, 0, 0.3f));
        d.normalize = target;
        const auto s = Synth::RenderSamples(d);
        EXPECT_NEAR(Peak(s, 0, 0.5), target, 1e-5) << target;
    }
    SoundDesc raw = WithLayer(Layer(Wave::Sine, 220, 0.5f));
    raw.layers[0].gain = 0.3f;
    // No attack, decay or release and a full sustain keep the level at 1 throughout, so the sine's
    // peak is the gain itself.
    raw.layers[0].envelope = {0, 0, 1, 0};
    raw.normalize = 0;
    EXPECT_NEAR(Peak(Synth::RenderSamples(raw), 0, 0.5), 0.3f, 1e-3) << "0 leaves the summed level";
}

TEST(Synth, EnvelopeRisesHoldsTheSustainAndFallsToSilence) {
    SynthLayer l = Layer(Wave::Sine, 440, 0.5f);
    // Attack ends at 0.05 s, decay at 0.1 s, and the release runs from 0.4 to 0.5 s. It falls
    // inside the layer's duration, so the clip is still 0.5 s long.
    l.envelope = {0.05f, 0.05f, 0.5f, 0.1f};
    SoundDesc d = WithLayer(l);
    d.normalize = 1;
    const auto s = Synth::RenderSamples(d);
    ASSERT_EQ(s.size(), static_cast<size_t>(At(0.5)));
    EXPECT_LT(Peak(s, 0, 0.002), 0.05f) << "starts near silence";
    EXPECT_LT(Peak(s, 0.498, 0.5), 0.05f) << "ends near silence";
    EXPECT_GT(Peak(s, 0.045, 0.055), 0.95f) << "full level at the end of the attack";
    EXPECT_NEAR(Peak(s, 0.15, 0.35), 0.5f, 0.02f) << "held at the sustain level";
    // At 0.45 s half of the release is over, so the sustain of 0.5 has dropped to 0.25. The 3 ms
    // window holds a whole 440 Hz cycle (about 2.3 ms), so a crest is sure to be inside.
    EXPECT_NEAR(Peak(s, 0.4485, 0.4515), 0.25f, 0.02f) << "halfway down the release";
}

TEST(Synth, ReleaseLongerThanTheNoteStillLetsItSound) {
    SynthLayer l = Layer(Wave::Sine, 440, 0.1f);
    // Counting the 2 s release back from the end of a 0.1 s note would start it long before the
    // note and leave a level of at most 0.1 / 2 = 0.05. The release has to be fitted to the note
    // instead, and still reach silence by its end.
    l.envelope = {0.01f, 0, 1, 2};
    SoundDesc d = WithLayer(l);
    d.normalize = 0;
    const auto s = Synth::RenderSamples(d);
    EXPECT_GT(Peak(s, 0, 0.1), 0.5f);
    EXPECT_LT(Peak(s, 0.099, 0.1), 0.05f);
}

// A number the renderer cannot take (not finite, or far past any sound) makes the clip
// silent with one error naming it; odd numbers inside the bounds still render valid samples.
TEST(Synth, BadNumbersNeverGiveInvalidSamples) {
    struct Case {
        const char* label;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*spoil)(SoundDesc&);
        const char* field;  // named in the one error line; nullptr when the clip renders
    };
    const Case cases[] = {
        {"nanGain", [](SoundDesc& d) { d.layers[0].gain = std::nanf(""); }, "layers[0].gain"},
        {"nanCutoff",
         [](SoundDesc& d) {
             d.layers[0].filter = {FilterType::LowPass, std::nanf(""), 0, 0.707f};
         },
         "layers[0].filter.cutoff"},
        {"negativeFrequency", [](SoundDesc& d) { d.layers[0].frequency = -300; }, nullptr},
        {"hugeSlide", [](SoundDesc& d) { d.layers[0].slide = 1e9f; }, "layers[0].slide"},
        {"nanSlide", [](SoundDesc& d) { d.layers[0].slide = std::nanf(""); }, "layers[0].slide"},
        // Each of these crashed or exhausted the game before it was bounded.
        {"vibratoRate",
         [](SoundDesc& d) {
             d.layers[0].vibrato = {1e38f, 1};
         },
         "layers[0].vibrato.rate"},
        {"tremoloRate",
         [](SoundDesc& d) {
             d.layers[0].tremolo = {std::numeric_limits<float>::infinity(), 1};
         },
         "layers[0].tremolo.rate"},
        {"hugeRelease", [](SoundDesc& d) { d.layers[0].envelope.release = 3e38f; }, "layers[0].envelope.release"},
        {"hugeStart", [](SoundDesc& d) { d.layers[0].start = 1e30f; }, "layers[0].start"},
        {"repeatTwoBillion",
         [](SoundDesc& d) {
             eng::SynthSequence q;
             // The notes are tiny, so it is the repeat count itself that must be refused, before
             // it is expanded.
             q.repeat = 2000000000;
             q.notes = {{60, 0.001f, 1}};
             d.sequences.push_back(q);
         },
         "sequences[0].repeat"},
        {"instrumentVibrato",
         [](SoundDesc& d) {
             eng::SynthSequence q;
             q.instrument.vibrato = {1e9f, 1};
             q.notes = {{60, 1, 1}};
             d.sequences.push_back(q);
         },
         "sequences[0].instrument.vibrato.rate"},
        {"tooManyNotes",
         [](SoundDesc& d) {
             eng::SynthSequence q;
             // 10000 repeats of 200 notes make two million notes but only 200 beats, so a limit on
             // length alone would not catch this.
             q.repeat = 10000;
             q.notes.assign(200, {60, 0.0001f, 1});
             d.sequences.push_back(q);
         },
         "notes"},
        {"echoDelay", [](SoundDesc& d) { d.echo.delay = 1e20f; }, "echo.delay"},
        // Rejected, and the echo line of 43 billion seconds was still allocated.
        {"echoDelayInFloatRange", [](SoundDesc& d) { d.echo.delay = 4.294967296e10f; }, "echo.delay"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps one case's error out of the next one's count.
        eng::LogCapture log;
        SoundDesc d = WithLayer(Layer(Wave::Square, 300, 0.2f));
        d.name = "spoilt";
        c.spoil(d);
        const auto s = Synth::RenderSamples(d);
        std::vector<std::string> errors;
        for (const auto& line : log.Lines())
            if (line.level == eng::LogLevel::Error) errors.push_back(line.text);
        if (!c.field) {
            ASSERT_EQ(s.size(), static_cast<size_t>(At(0.2))) << c.label;
            for (float x : s) ASSERT_TRUE(std::isfinite(x) && std::fabs(x) <= 1.f) << c.label;
            // errors[0] is only evaluated when the check fails, and then the list is not empty.
            EXPECT_TRUE(errors.empty()) << c.label << ": " << errors[0];
            continue;
        }
        EXPECT_TRUE(s.empty()) << c.label << " should be silent";
        // Has to be an ASSERT, as the next two lines index errors[0].
        ASSERT_EQ(errors.size(), 1u) << c.label;
        EXPECT_NE(errors[0].find("Sound 'spoilt'"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.field), std::string::npos) << errors[0];
    }
}

// The same numbers in a file stop at the reader, which names the field.
TEST(Synth, FileNumbersPastAFloatAreErrorsNamingTheField) {
    // 1e39 is beyond the largest float, about 3.4e38, and 2147483648 is one more than a 32-bit int
    // holds.
    for (const char* text :
         {R"({"layers":[{"vibrato":{"rate":1e39,"depth":1}}]})", R"({"layers":[{"envelope":{"release":-1e39}}]})",
          R"({"sequences":[{"repeat":2147483648}]})"}) {
        eng::LogCapture log;
        EXPECT_EQ(Synth::RenderJson(text), nullptr) << text;
        EXPECT_TRUE(log.ContainsPart("layers[0].") || log.ContainsPart("sequences[0].repeat")) << text;
    }
}

TEST(Synth, StartOffsetLeavesSilenceBefore) {
    SynthLayer l = Layer(Wave::Square, 300, 0.25f);
    l.start = 0.5f;
    const auto s = Synth::RenderSamples(WithLayer(l));
    // Exactly 0 with no tolerance: the window stops just before sample 22050, where the layer
    // begins.
    EXPECT_EQ(Peak(s, 0, 0.5), 0.f);
    EXPECT_GT(Peak(s, 0.5, 0.75), 0.5f);
}

struct FilterCase {
    const char* label;
    eng::SynthFilter filter;
    double keepHz;              // power kept at least half
    std::vector<double> cutHz;  // power cut below a tenth
};

class SynthFilterTest : public ::testing::TestWithParam<FilterCase> {};

// A 110 Hz saw has every harmonic, so the probes (220, 2200 and 6600 Hz) all carry power.
TEST_P(SynthFilterTest, PassesItsBandAndCutsTheRest) {
    const FilterCase& c = GetParam();
    SoundDesc dry = WithLayer(Layer(Wave::Saw, 110, 1));
    // Normalising would raise the filtered clip back to the same peak as the dry one and distort
    // the power ratios.
    dry.normalize = 0;
    SoundDesc wet = dry;
    wet.layers[0].filter = c.filter;
    const auto a = Synth::RenderSamples(dry), b = Synth::RenderSamples(wet);
    // Both clips are equally long and differ only in the filter, so the ratio is the filter's own
    // power gain at that frequency.
    EXPECT_GT(PowerAt(b, c.keepHz) / PowerAt(a, c.keepHz), 0.5) << c.keepHz << " Hz";
    for (double hz : c.cutHz) EXPECT_LT(PowerAt(b, hz) / PowerAt(a, hz), 0.1) << hz << " Hz";
}

// The probes are the 2nd, 20th and 60th harmonics of 110 Hz. Those to be cut lie well away from
// the cutoff, for example 2200 Hz is over two octaves above 500 Hz, so the factor of ten does not
// hang on the exact slope.
INSTANTIATE_TEST_SUITE_P(
    Synth, SynthFilterTest,
    ::testing::Values(FilterCase{"lowPass", {FilterType::LowPass, 500, 0, 0.707f}, 220, {2200, 6600}},
                      FilterCase{"highPass", {FilterType::HighPass, 2000, 0, 0.707f}, 6600, {220}},
                      FilterCase{"bandPass", {FilterType::BandPass, 2200, 0, 2}, 2200, {220, 6600}}),
    [](const auto& p) { return std::string(p.param.label); });

TEST(Synth, CutoffSweepOpensTheFilterOverTheSound) {
    SynthLayer l = Layer(Wave::Noise, 0, 2);
    l.filter = {FilterType::LowPass, 200, 8000, 0.707f};
    SoundDesc swept = WithLayer(l);
    // An end cutoff of 0 means no sweep. The swept sound already holds its own copy of the layer,
    // so this does not affect it.
    l.filter.cutoffEnd = 0;
    SoundDesc still = WithLayer(l);
    const auto a = Synth::RenderSamples(swept), b = Synth::RenderSamples(still);
    // Comparing late with early inside one clip cancels what both clips share, leaving only the
    // change over time.
    const double sweptRise = Brightness(a, 1.5, 1.9) / Brightness(a, 0.1, 0.5);
    const double stillRise = Brightness(b, 1.5, 1.9) / Brightness(b, 0.1, 0.5);
    EXPECT_GT(sweptRise, 20);
    EXPECT_LT(stillRise, 2) << "a fixed cutoff stays as dark";
}

TEST(Synth, SlideMovesThePitchExponentially) {
    SynthLayer l = Layer(Wave::Sine, 200, 1);
    l.slide = 12;  // an octave over the whole second
    const auto s = Synth::RenderSamples(WithLayer(l));
    // Each expected pitch belongs to the middle of its window: about 207, 283 and 373 Hz. A slide
    // linear in hertz would be at 300 Hz halfway, outside the tolerance of 12.
    EXPECT_NEAR(Pitch(s, 0.0, 0.1), 200 * std::exp2(0.05), 12);
    EXPECT_NEAR(Pitch(s, 0.45, 0.55), 200 * std::exp2(0.5), 12);
    EXPECT_NEAR(Pitch(s, 0.85, 0.95), 200 * std::exp2(0.9), 12);

    l.slideTime = 0.25f;  // done after a quarter second, then held
    const auto t = Synth::RenderSamples(WithLayer(l));
    // The full 12 semitones double 200 Hz to 400 Hz, and the pitch must stay there although the
    // sound goes on.
    EXPECT_NEAR(Pitch(t, 0.5, 0.9), 400, 8);
}

TEST(Synth, VibratoAndTremoloModulate) {
    SynthLayer plain = Layer(Wave::Sine, 1000, 1);
    SynthLayer vib = plain;
    vib.vibrato = {4, 2};  // two semitones either way, four times a second
    SynthLayer trem = plain;
    trem.tremolo = {4, 1};
    const auto p = Synth::RenderSamples(WithLayer(plain));
    const auto v = Synth::RenderSamples(WithLayer(vib));
    const auto t = Synth::RenderSamples(WithLayer(trem));
    double lo = 1e9, hi = 0, quiet = 1e9, loud = 0;
    // The steps cover three of the 0.25 s modulation cycles, so both extremes are met several
    // times. Each pitch window is a tenth of a cycle, short enough not to average the swing away.
    for (double w = 0.1; w < 0.85; w += 0.025) {
        lo = std::min(lo, Pitch(v, w, w + 0.025));
        hi = std::max(hi, Pitch(v, w, w + 0.025));
        // A shorter window than for pitch, as the tremolo is near silent only briefly. 10 ms still
        // holds ten cycles of the tone.
        quiet = std::min(quiet, Rms(t, w, w + 0.01));
        loud = std::max(loud, Rms(t, w, w + 0.01));
        EXPECT_NEAR(Pitch(p, w, w + 0.025), 1000, 45);
    }
    // The full swing is four semitones, 2^(4/12) = 1.26. The limit is lower because each window
    // averages over part of the swing and resolves only 40 Hz.
    EXPECT_GT(hi / lo, 1.15) << "two semitones either way is about 1.26";
    EXPECT_LT(quiet / loud, 0.1);
}

TEST(Synth, SequencePlaysItsNotesAtTheTempo) {
    SoundDesc d;
    eng::SynthSequence q;
    q.tempo = 120;  // half a second a beat
    q.pattern = "A4 - A5";
    // The short release lets the note finish within its own beat, so the rest after it can be
    // exactly silent.
    q.instrument.envelope = {0.01f, 0, 1, 0.01f};
    d.sequences.push_back(q);
    const auto s = Synth::RenderSamples(d);
    // Three beats, the rest included, at half a second each.
    ASSERT_EQ(s.size(), static_cast<size_t>(At(1.5)));
    // The windows keep 50 ms away from the note's edges, clear of the attack and release.
    EXPECT_NEAR(Pitch(s, 0.05, 0.45), 440, 10);
    EXPECT_EQ(Peak(s, 0.5, 1.0), 0.f) << "the rest";
    EXPECT_NEAR(Pitch(s, 1.05, 1.45), 880, 10);
}

struct NoteCase {
    const char* text;
    // -1 when the text is not a valid note.
    int midi;
};

class SynthNoteTest : public ::testing::TestWithParam<NoteCase> {};

TEST_P(SynthNoteTest, NoteNumber) { EXPECT_EQ(Synth::NoteNumber(GetParam().text), GetParam().midi); }

// Octaves change at C, so C4 is 12 * 5 = 60 and Cb4 falls to 59. The minus in C-1 belongs to the
// octave. Ab9 would be 128, one past the top of the range, and is refused just like the bare
// number 128.
INSTANTIATE_TEST_SUITE_P(Synth, SynthNoteTest,
                         ::testing::Values(NoteCase{"C4", 60}, NoteCase{"A4", 69}, NoteCase{"c#3", 49},
                                           NoteCase{"Db3", 49}, NoteCase{"Cb4", 59}, NoteCase{"C-1", 0},
                                           NoteCase{"G9", 127}, NoteCase{"72", 72}, NoteCase{"0", 0},
                                           NoteCase{"Ab9", -1}, NoteCase{"128", -1}, NoteCase{"H4", -1},
                                           NoteCase{"C", -1}, NoteCase{"C4x", -1}, NoteCase{"", -1}));

TEST(Synth, MidiToHz) {
    // 69 is the A at 440 Hz, and twelve semitones more double it. Middle C is nine below: 440 *
    // 2^(-9/12) = 261.626.
    EXPECT_DOUBLE_EQ(Synth::MidiToHz(69), 440);
    EXPECT_DOUBLE_EQ(Synth::MidiToHz(81), 880);
    EXPECT_NEAR(Synth::MidiToHz(60), 261.626, 1e-3);
}

TEST(Synth, PatternSkipsBadTokensAndSaysWhich) {
    eng::LogCapture log;
    // The bar line is skipped without complaint, and both "-" and "." are rests. A token without a
    // length lasts one beat. An unknown note, an unreadable length and a length of zero are each
    // dropped, leaving four entries.
    const auto notes = Synth::ParsePattern("C4:0.5 | - 67:2  x9 C4:abc E4:0 .:3");
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0].midi, 60);
    EXPECT_FLOAT_EQ(notes[0].beats, 0.5f);
    // Here -1 marks a rest that takes up time, unlike in NoteNumber, where it means failure.
    EXPECT_EQ(notes[1].midi, -1);
    EXPECT_FLOAT_EQ(notes[1].beats, 1);
    EXPECT_EQ(notes[2].midi, 67);
    EXPECT_FLOAT_EQ(notes[2].beats, 2);
    EXPECT_EQ(notes[3].midi, -1);
    EXPECT_FLOAT_EQ(notes[3].beats, 3);
    // The rejected tokens are listed together in one message, in the order they appear.
    EXPECT_TRUE(log.ContainsPart("'x9', 'C4:abc', 'E4:0'"));
}

TEST(Synth, JsonDescribesTheSameSound) {
    // The waves are given as a lower-case name, a number and a capitalised name, and the reader
    // must accept all three.
    const std::string text = R"({
        "name": "creak", "seed": 3,
        "layers": [ { "wave": "saw", "frequency": 90, "slide": -5, "duration": 0.6,
                      "envelope": { "attack": 0.02, "release": 0.2 },
                      "filter": { "type": "bandpass", "cutoff": 700, "cutoffEnd": 300, "resonance": 4 },
                      "vibrato": { "rate": 6, "depth": 0.3 } },
                    { "wave": 4, "duration": 0.2, "gain": 0.3 } ],
        "sequences": [ { "tempo": 90, "pattern": "E2 G2", "instrument": { "wave": "Triangle" } } ],
        "echo": { "delay": 0.2, "feedback": 0.3 } })";
    SoundDesc d;
    d.name = "creak";
    d.seed = 3;
    SynthLayer a = Layer(Wave::Saw, 90, 0.6f);
    a.slide = -5;
    a.envelope.attack = 0.02f;
    a.envelope.release = 0.2f;
    a.filter = {FilterType::BandPass, 700, 300, 4};
    a.vibrato = {6, 0.3f};
    SynthLayer b = Layer(Wave::Noise, 440, 0.2f);
    b.gain = 0.3f;
    d.layers = {a, b};
    eng::SynthSequence q;
    q.tempo = 90;
    q.pattern = "E2 G2";
    q.instrument.wave = Wave::Triangle;
    d.sequences.push_back(q);
    d.echo.delay = 0.2f;
    d.echo.feedback = 0.3f;

    auto fromText = Synth::RenderJson(text);
    ASSERT_NE(fromText, nullptr);
    EXPECT_EQ(fromText->name(), "creak");
    // Samples are compared exactly, so a field that is misread, or left out and given a different
    // default, fails here if it affects the sound.
    EXPECT_EQ(fromText->samples(), Synth::RenderSamples(d));
}

TEST(Synth, BadJsonSaysWhere) {
    EXPECT_THROW(Synth::Parse(R"({"layers":[{"wave":"kazoo"}]})"), eng::JsonError);
    // An unknown key is an error and not ignored, so a typing mistake cannot quietly leave the
    // default in place.
    EXPECT_THROW(Synth::Parse(R"({"layers":[{"frequncy":200}]})"), eng::JsonError) << "misspelt field";
    EXPECT_THROW(Synth::Parse("[1,2]"), eng::JsonError);
    eng::LogCapture log;
    // Parse throws, while RenderJson turns the same fault into a log message and a null clip. The
    // message holds both the bad value and its field.
    EXPECT_EQ(Synth::RenderJson(R"({"layers":[{"wave":"kazoo"}]})"), nullptr);
    EXPECT_TRUE(log.ContainsPart("kazoo"));
    EXPECT_TRUE(log.ContainsPart("wave"));
}

TEST(Synth, JsonWritesWaveAndFilterByName) {
    SynthLayer l = Layer(Wave::Triangle, 100, 1);
    l.filter.type = FilterType::HighPass;
    const eng::Json j = eng::ToJson(l);
    // Written as lower-case names and not as enum numbers, in a form the reader takes back.
    EXPECT_EQ(j["wave"], "triangle");
    EXPECT_EQ(j["filter"]["type"], "highpass");
}

}  // namespace
