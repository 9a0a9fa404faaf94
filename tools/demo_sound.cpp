// demo_sound.cpp -- the sound effects (synthesised WAV) and the music (Ogg Vorbis) of the demo data set
#include "tools/demo_data.h"

#include "platform/gfx/gfx_math.h"
#include "platform/ogg_vorbis.h"
#include "sound/sound.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Synthesises the sound effects and the music and writes them below the output directory. For each
// effect slot the file name picks a recipe, the slot number shifts its pitch, and the float
// samples are packed as a 16-bit WAV. Each distinct music path gets a short tune derived from its
// track number and encoded as Ogg Vorbis. The random draws come from generators seeded by slot or
// track, so a run repeats the same samples. The first failed encode or write ends the job.
constexpr int SE_RATE = 22050;
constexpr int BGM_RATE = 22050;
constexpr float BGM_QUALITY = 0.1f;

enum Se_Kind : int { SE_BLIP, SE_WHOOSH, SE_STEP, SE_HIT, SE_BOOM, SE_SHOT, SE_RING, SE_BELL, SE_SWEEP, SE_VOICE };

// The kind of sound a file name suggests, first match wins.
struct Se_Kind_Rule {
    // Searched for anywhere in the name and case-sensitive, hence both "bom" and "Bom". A name
    // holding both "slash" and "hit" becomes a whoosh, because the slash rule stands earlier.
    const char *part;
    int kind;
};
constexpr Se_Kind_Rule SE_KIND_RULES[] = {
    {"swing", SE_WHOOSH}, {"slash", SE_WHOOSH}, {"Shoos", SE_STEP}, {"step", SE_STEP},  {"push", SE_STEP},
    {"hit", SE_HIT},      {"crash", SE_HIT},    {"gashi", SE_HIT},  {"bom", SE_BOOM},   {"Bom", SE_BOOM},
    {"bon", SE_BOOM},     {"dan", SE_BOOM},     {"gun", SE_SHOT},   {"metal", SE_RING}, {"Kinn", SE_RING},
    {"kan", SE_RING},     {"chari", SE_RING},   {"bell", SE_BELL},  {"freeze", SE_SWEEP}, {"voice", SE_VOICE},
    {"wa", SE_VOICE},
};

// Length in ms of each kind.
constexpr int SE_KIND_MS[] = {80, 160, 100, 140, 260, 150, 220, 300, 240, 200};

struct Noise {
    uint32_t state;
    float next()
    {
        state = state * 1664525u + 1013904223u;
        // Drops the low eight bits, the least random ones in this kind of generator. The 24 bits
        // left fit a float exactly and map to -1 up to just below 1, a bound that Make_Tune relies
        // on for its table index.
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

int Get_Se_Kind(const char *name)
{
    for (const Se_Kind_Rule &r : SE_KIND_RULES) {
        if (std::strstr(name, r.part))
            return r.kind;
    }
    return SE_BLIP;
}

// One effect: a kind picked by name, a pitch varied by slot.
std::vector<float> Make_Se_Samples(int slot, const char *name)
{
    const int kind = Get_Se_Kind(name);
    // SE_KIND_MS is indexed by Se_Kind, so the two must keep the same order. A whoosh of 160 ms
    // gives 22050 * 160 / 1000 = 3528 frames.
    const int frames = SE_RATE * SE_KIND_MS[kind] / 1000;
    // Seven pitches from 1.0 to 1.9, so neighbouring slots of the same kind differ: slot 8 gives 8
    // % 7 = 1 and a factor of 1.15.
    const float pitch = 1.0f + static_cast<float>(slot % 7) * 0.15f;
    Noise noise{static_cast<uint32_t>(slot) * 2654435761u + 1};
    std::vector<float> out(static_cast<size_t>(frames));
    float low = 0.0f;
    float phase = 0.0f;
    for (int i = 0; i < frames; i++) {
        const float t = static_cast<float>(i) / SE_RATE;
        const float u = static_cast<float>(i) / frames;    // 0..1 through the sound
        const float decay = std::exp(-5.0f * u);
        float s = 0.0f;
        switch (kind) {
        case SE_WHOOSH:
            // A one-pole low-pass over the noise; low carries its state between frames. The
            // coefficient rises from 0.05 to 0.35 halfway and falls back, so the hiss brightens
            // and dulls again.
            low += (noise.next() - low) * (0.05f + 0.3f * std::sin(3.1416f * u));
            s = low * std::sin(3.1416f * u) * 1.5f;
            break;
        case SE_STEP:
            low += (noise.next() - low) * 0.2f;
            s = (low + 0.6f * std::sin(TWO_PI * 90.0f * pitch * t)) * std::exp(-14.0f * u);
            break;
        case SE_HIT:
            s = (noise.next() * 0.7f + 0.5f * std::sin(TWO_PI * 160.0f * pitch * t)) * std::exp(-8.0f * u);
            break;
        case SE_BOOM:
            low += (noise.next() - low) * 0.08f;
            s = (low * 2.0f + 0.6f * std::sin(TWO_PI * 60.0f * pitch * t)) * decay;
            break;
        case SE_SHOT:
            s = (noise.next() * 0.6f + 0.4f * std::sin(TWO_PI * (900.0f - 700.0f * u) * pitch * t)) * std::exp(-9.0f * u);
            break;
        case SE_RING:
            s = (std::sin(TWO_PI * 1200.0f * pitch * t) + 0.5f * std::sin(TWO_PI * 1870.0f * pitch * t)) * 0.5f * decay;
            break;
        case SE_BELL:
            s = (std::sin(TWO_PI * 880.0f * pitch * t) + 0.4f * std::sin(TWO_PI * 2212.0f * pitch * t)) * 0.6f * decay;
            break;
        case SE_SWEEP:
            // The frequency changes with each frame, so the phase is summed step by step.
            // Multiplying the current frequency by t would bend the sweep away from its 300 to
            // 1500 Hz line (before pitch).
            phase += TWO_PI * (300.0f + 1200.0f * u) * pitch / SE_RATE;
            s = std::sin(phase) * 0.6f * (1.0f - u);
            break;
        case SE_VOICE:
            phase += TWO_PI * (220.0f - 80.0f * u) * pitch / SE_RATE;
            s = (std::sin(phase) + 0.4f * std::sin(3.0f * phase)) * 0.5f * std::sin(3.1416f * u);
            break;
        default:
            // Full level for the first half, then a straight fall to zero: u = 0.75 gives 1 - 0.25
            // * 2 = 0.5.
            s = std::sin(TWO_PI * 660.0f * pitch * t) * 0.6f * (u < 0.5f ? 1.0f : 1.0f + (0.5f - u) * 2.0f);
            break;
        }
        out[static_cast<size_t>(i)] = s;
    }
    // Short fades so no click starts or ends a sound.
    const int fade = frames < 64 ? frames / 2 : 32;
    // The gain starts at 0 for i = 0, so the very first and last samples become silent; at i = 16
    // of 32 it is one half.
    for (int i = 0; i < fade; i++) {
        out[static_cast<size_t>(i)] *= static_cast<float>(i) / fade;
        out[static_cast<size_t>(frames - 1 - i)] *= static_cast<float>(i) / fade;
    }
    return out;
}

// Low byte first, as RIFF requires whatever the host's byte order: 22050 (0x5622) is stored as 22
// 56. Bits above the sixteenth are ignored.
void Put_U16(std::vector<uint8_t> &out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put_U32(std::vector<uint8_t> &out, uint32_t v)
{
    Put_U16(out, v & 0xFFFF);
    Put_U16(out, v >> 16);
}

// 16-bit PCM mono RIFF/WAVE.
std::vector<uint8_t> Make_Wav(const std::vector<float> &samples, int rate)
{
    const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // Counts everything after this field: "WAVE", the fmt header and body, the data header and the
    // samples. For 1764 samples that is 36 + 3528 = 3564.
    Put_U32(out, 4 + 8 + 16 + 8 + data_bytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put_U32(out, 16);
    Put_U16(out, WAVE_FORMAT_PCM);
    Put_U16(out, 1);
    Put_U32(out, static_cast<uint32_t>(rate));
    Put_U32(out, static_cast<uint32_t>(rate) * 2);
    Put_U16(out, 2);
    Put_U16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put_U32(out, data_bytes);
    for (float s : samples) {
        // Some recipes can pass full scale, such as a hit at up to 0.7 + 0.5, and an out-of-range
        // value must not reach the 16-bit cast.
        float c = s > 1.0f ? 1.0f : s < -1.0f ? -1.0f : s;
        Put_U16(out, static_cast<uint16_t>(static_cast<int16_t>(c * 32000.0f)));
    }
    return out;
}

// A pentatonic figure over a bass, a whole number of steps long, every note
// fading to silence inside its step so that the end meets the start.
std::vector<float> Make_Tune(int track)
{
    constexpr int STEPS = 16;
    constexpr int SCALE[] = {0, 2, 4, 7, 9, 12, 14, 16};
    const float bpm = 132.0f + static_cast<float>((track * 7) % 48);
    // A step is half a beat. Track 0 runs at 132 bpm, so 22050 * 60 / 132 / 2 gives 5011 whole
    // frames a step.
    const int step_frames = static_cast<int>(BGM_RATE * 60.0f / bpm / 2.0f);
    const float root = 110.0f * std::pow(2.0f, static_cast<float>((track * 5) % 12) / 12.0f);
    Noise pick{static_cast<uint32_t>(track) * 747796405u + 7};
    std::vector<float> out(static_cast<size_t>(STEPS * step_frames), 0.0f);
    for (int step = 0; step < STEPS; step++) {
        // The draw plus one lies in 0 to just under 2; times 3.999 it stays below 8, so the index
        // fits the eight entries of SCALE.
        int degree = SCALE[static_cast<int>((pick.next() + 1.0f) * 3.999f)];
        float lead = root * 2.0f * std::pow(2.0f, static_cast<float>(degree) / 12.0f);
        float bass = root * (step % 8 < 4 ? 1.0f : 1.4983f);   // the root, then the fifth
        for (int i = 0; i < step_frames; i++) {
            float t = static_cast<float>(i) / BGM_RATE;
            float u = static_cast<float>(i) / step_frames;
            // Rises over the first fortieth of the step, then falls as a square to nearly zero.
            // Since t restarts at each step, this is what hides the jump in phase between notes.
            float env = std::min(1.0f, u * 40.0f) * (1.0f - u) * (1.0f - u);
            float s = 0.35f * env * (std::sin(TWO_PI * lead * t) + 0.3f * std::sin(TWO_PI * 2.0f * lead * t));
            if (step % 2 == 0)
                s += 0.3f * std::min(1.0f, u * 40.0f) * (1.0f - u) * std::sin(TWO_PI * bass * t);
            out[static_cast<size_t>(step * step_frames + i)] = s;
        }
    }
    return out;
}

}  // namespace

int Write_Demo_Sound(const std::string &dir)
{
    for (int slot = SE_ID_FIRST; slot <= SE_ID_LAST; slot++) {
        std::vector<uint8_t> wav = Make_Wav(Make_Se_Samples(slot, SE_FILE_NAME[slot]), SE_RATE);
        if (!Write_Demo_File(dir, Get_Se_Path(slot), wav))
            return 0;
    }
    // The set drops paths that several stages share and sorts the rest, which fixes the track
    // numbers. A new path shifts the tunes of those sorted after it.
    std::set<std::string> tracks(STAGE_BGM_PATH.begin(), STAGE_BGM_PATH.end());
    tracks.insert(SELECT_BGM_PATH);
    int track = 0;
    for (const std::string &path : tracks) {
        std::vector<float> tune = Make_Tune(track++);
        std::vector<uint8_t> ogg;
        if (!Encode_Ogg_Vorbis(tune.data(), tune.size(), 1, BGM_RATE, BGM_QUALITY, track, ogg))
            return 0;
        if (!Write_Demo_File(dir, path + ".ogg", ogg))
            return 0;
    }
    return 1;
}
