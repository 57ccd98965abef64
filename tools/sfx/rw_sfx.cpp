// rw_sfx: renders one sound-effect recipe (JSON) into an Ogg Vorbis file.
//
//   rw_sfx RECIPE.json OUT.ogg
//
// A recipe is a sum of layers. Each layer is one oscillator (sine, triangle,
// square, saw or noise) with an optional pitch glide, vibrato, tremolo, a
// two-pole low-pass and a one-pole high-pass filter, an ADSR envelope and an
// exponential fade; a layer can repeat at a fixed interval. Tunes are written
// as tracks: a note string played by a voice (a layer without timing or pitch).
// Loops are made seamless either by folding everything that sounds past the
// end back onto the start ("wrap", for notes and repeated hits) or by
// cross-fading the tail into the head ("crossfade", for continuous sounds).
// The format is documented in tools/README.md.

#include "../common/ogg_writer.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
constexpr double kTwoPi = 6.283185307179586;

// Failures in recipe content use this type. It derives from std::runtime_error, so the outer
// handler in main reports it the same way as a failure from write_ogg.
struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Wave { sine, triangle, square, saw, noise };

// Settings of one sound, in seconds and Hz. read_layer fills it either as a finished layer or as a
// track's voice, which read_track copies for each note before setting time and pitch. render_layer
// reads it without changing it.
struct Layer {
    Wave wave = Wave::sine;
    double at = 0.0, dur = -1.0;       // seconds; dur < 0: until the end of the sound
    double f0 = 440.0, f1 = 440.0;     // Hz, exponential glide from f0 to f1 over dur
    double gain = 0.5;
    double attack = 0.005, decay = 0.0, sustain = 1.0, release = 0.01;
    // The level drops to 1/e, about 37 %, after this many seconds: with 0.2, a layer is at 0.37
    // after 0.2 s and at 0.14 after 0.4 s.
    double fade = 0.0;                 // exponential decay time constant, 0 = none
    double lp0 = 0.0, lp1 = 0.0;       // low-pass cut-off glide, 0 = off
    double hp = 0.0;                   // high-pass cut-off, 0 = off
    double trem_rate = 0.0, trem_depth = 0.0;
    double vib_rate = 0.0, vib_cents = 0.0;
    // Entry k scales the partial at k + 1 times the pitch, so {1, 0.5} adds the octave at half
    // strength. Empty means the plain wave at full amplitude; noise ignores the list.
    std::vector<double> harmonics;     // partial amplitudes for sine and triangle
    double every = 0.0;                // repeat interval
    int times = 1;
    uint32_t seed = 1;
};

struct Recipe {
    int rate = 44100;
    double length = 0.0;
    std::string loop = "none";
    double crossfade = 0.2;
    double peak = 0.8;
    std::vector<Layer> layers;
};

// Counts semitones from A4 = 440 Hz. The table holds distances from the A of the same octave, so
// C5 is -9 + 12 = 3 semitones up, 440 * 2^(3/12) = 523.25 Hz. Letters must be upper case and
// octaves run from 0 to 8.
double note_frequency(const std::string& name) {
    static const std::map<char, int> steps = {{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4},
                                              {'G', -2}, {'A', 0},  {'B', 2}};
    if (name.size() < 2 || !steps.count(name[0])) throw Error("bad note \"" + name + "\"");
    int semis = steps.at(name[0]);
    std::size_t i = 1;
    if (name[i] == '#') { ++semis; ++i; }
    else if (name[i] == 'b') { --semis; ++i; }
    // The length test comes first because after an accidental i may equal the size: "C#" stops
    // here before its missing octave digit is looked at. It also rejects trailing characters, as
    // in "C44".
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8')
        throw Error("bad note \"" + name + "\"");
    const int octave = name[i] - '0';
    return 440.0 * std::pow(2.0, (semis + 12 * (octave - 4)) / 12.0);
}

// A single number sets both ends alike, which makes the glide ratio in render_layer 1 and keeps
// the value constant.
void pair_or_number(const json& v, const char* key, double& a, double& b) {
    if (v.is_number()) { a = b = v.get<double>(); return; }
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
        a = v[0].get<double>();
        b = v[1].get<double>();
        return;
    }
    throw Error(std::string("\"") + key + "\" must be a number or [from, to]");
}

// A count of 0 accepts an array of any length, including an empty one; "harmonics" uses this.
std::vector<double> numbers(const json& v, const char* key, std::size_t count) {
    if (!v.is_array() || (count && v.size() != count))
        throw Error(std::string("\"") + key + "\" must be an array of " +
                    (count ? std::to_string(count) + " " : "") + "numbers");
    std::vector<double> out;
    for (const auto& x : v) {
        if (!x.is_number()) throw Error(std::string("\"") + key + "\" must hold numbers");
        out.push_back(x.get<double>());
    }
    return out;
}

// Reads the keys of one layer; a voice template must not carry timing or pitch.
void read_layer(const json& j, Layer& l, bool voice) {
    if (!j.is_object()) throw Error("a layer must be an object");
    // The default nlohmann::json object iterates in sorted key order, not file order. A layer with
    // both "freq" and "note" therefore ends up with the pitch of "note".
    for (const auto& [key, v] : j.items()) {
        // read_track overwrites these four settings for each note, so a value given here would be
        // silently lost.
        if (voice && (key == "at" || key == "dur" || key == "freq" || key == "note"))
            throw Error("a voice cannot set \"" + key + "\"");
        if (key == "wave") {
            static const std::map<std::string, Wave> waves = {
                {"sine", Wave::sine}, {"triangle", Wave::triangle}, {"square", Wave::square},
                {"saw", Wave::saw}, {"noise", Wave::noise}};
            if (!v.is_string() || !waves.count(v.get<std::string>()))
                throw Error("\"wave\" must be sine, triangle, square, saw or noise");
            l.wave = waves.at(v.get<std::string>());
        } else if (key == "at") l.at = v.get<double>();
        else if (key == "dur") l.dur = v.get<double>();
        else if (key == "freq") pair_or_number(v, "freq", l.f0, l.f1);
        else if (key == "note") {
            if (v.is_string()) l.f0 = l.f1 = note_frequency(v.get<std::string>());
            else if (v.is_array() && v.size() == 2) {
                // An element that is not a string raises a json exception here, which main turns
                // into a "wrong value type" message.
                l.f0 = note_frequency(v[0].get<std::string>());
                l.f1 = note_frequency(v[1].get<std::string>());
            } else throw Error("\"note\" must be a note name or [from, to]");
        } else if (key == "gain") l.gain = v.get<double>();
        else if (key == "env") {
            auto e = numbers(v, "env", 4);
            l.attack = e[0]; l.decay = e[1]; l.sustain = e[2]; l.release = e[3];
        } else if (key == "fade") l.fade = v.get<double>();
        else if (key == "lowpass") pair_or_number(v, "lowpass", l.lp0, l.lp1);
        else if (key == "highpass") l.hp = v.get<double>();
        else if (key == "tremolo") {
            auto t = numbers(v, "tremolo", 2);
            l.trem_rate = t[0]; l.trem_depth = t[1];
        } else if (key == "vibrato") {
            auto t = numbers(v, "vibrato", 2);
            l.vib_rate = t[0]; l.vib_cents = t[1];
        } else if (key == "harmonics") l.harmonics = numbers(v, "harmonics", 0);
        else if (key == "every") l.every = v.get<double>();
        else if (key == "times") l.times = v.get<int>();
        else if (key == "seed") l.seed = v.get<uint32_t>();
        else throw Error("unknown layer key \"" + key + "\"");
    }
    // Checked after the loop so that defaults and given values are both covered. The exponential
    // glide divides by f0 and raises f1 / f0 to a power, which needs both above zero.
    if (l.f0 <= 0 || l.f1 <= 0) throw Error("frequencies must be positive");
    if (l.times < 1) throw Error("\"times\" must be at least 1");
    // The cut-off glides by a ratio as well, so one end at zero cannot work. With neither end
    // positive the filter stays off.
    if ((l.lp0 > 0) != (l.lp1 > 0)) throw Error("\"lowpass\" must be positive at both ends");
}

// A track: "C5/1 E5/0.5 C4+E4+G4/2 r/1 | ..." — notes joined by '+' sound
// together, the number after '/' is the length in beats (1 when left out),
// "r" is a rest and '|' bar lines are only for the reader.
void read_track(const json& j, std::vector<Layer>& out) {
    // Turns the note string into ordinary layers appended to out, so rendering needs no knowledge
    // of tracks. Notes are kept as text until the loop ends, because the tempo and voice they
    // depend on may come later in the key order.
    if (!j.is_object()) throw Error("a track must be an object");
    double tempo = 0, at = 0, legato = 0.95;
    Layer voice;
    std::string notes;
    for (const auto& [key, v] : j.items()) {
        if (key == "tempo") tempo = v.get<double>();
        else if (key == "at") at = v.get<double>();
        else if (key == "legato") legato = v.get<double>();
        else if (key == "voice") read_layer(v, voice, true);
        else if (key == "notes") notes = v.get<std::string>();
        else throw Error("unknown track key \"" + key + "\"");
    }
    if (tempo <= 0) throw Error("a track needs a positive \"tempo\"");
    // Seconds per beat: a tempo of 120 gives 0.5.
    const double beat = 60.0 / tempo;
    std::istringstream in(notes);
    std::string token;
    double cursor = at;
    while (in >> token) {
        if (token == "|") continue;
        double beats = 1.0;
        std::string pitches = token;
        if (auto slash = token.find('/'); slash != std::string::npos) {
            pitches = token.substr(0, slash);
            try {
                beats = std::stod(token.substr(slash + 1));
            } catch (const std::exception&) {
                throw Error("bad note length in \"" + token + "\"");
            }
        }
        // A rest adds no layer and only moves the cursor below.
        if (pitches != "r") {
            std::istringstream chord(pitches);
            std::string name;
            while (std::getline(chord, name, '+')) {
                // Each chord note gets its own copy of the voice with the same start time, so
                // "C4+E4+G4" becomes three layers that are mixed later.
                Layer l = voice;
                l.at = cursor;
                // Legato shortens the sounding part only. At tempo 120, "C5/1" sounds for 0.475 s
                // with the default 0.95, while the next note still starts 0.5 s later.
                l.dur = beats * beat * legato;
                l.f0 = l.f1 = note_frequency(name);
                out.push_back(l);
            }
        }
        cursor += beats * beat;
    }
}

// Range checks wait until all keys are read, since they compare settings with each other. Wrong
// value types leave as json exceptions for main to translate, while syntax errors are translated
// here.
Recipe read_recipe(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error("cannot open");
    json j;
    try {
        j = json::parse(in);
    } catch (const json::exception& e) {
        throw Error(std::string("not valid JSON: ") + e.what());
    }
    if (!j.is_object()) throw Error("a recipe must be a JSON object");
    Recipe r;
    for (const auto& [key, v] : j.items()) {
        if (key == "rate") r.rate = v.get<int>();
        else if (key == "length") r.length = v.get<double>();
        else if (key == "loop") r.loop = v.get<std::string>();
        else if (key == "crossfade") r.crossfade = v.get<double>();
        else if (key == "peak") r.peak = v.get<double>();
        else if (key == "comment") continue;
        else if (key == "layers") {
            for (const auto& lj : v) {
                // Constructed anew for each entry, so settings of one layer do not carry over to
                // the next.
                Layer l;
                read_layer(lj, l, false);
                r.layers.push_back(l);
            }
        } else if (key == "tracks") {
            for (const auto& tj : v) read_track(tj, r.layers);
        } else throw Error("unknown recipe key \"" + key + "\"");
    }
    if (r.length <= 0) throw Error("\"length\" must be positive");
    if (r.loop != "none" && r.loop != "wrap" && r.loop != "crossfade")
        throw Error("\"loop\" must be none, wrap or crossfade");
    // Staying below the length keeps the blended head within the output buffer in render.
    if (r.loop == "crossfade" && (r.crossfade <= 0 || r.crossfade >= r.length))
        throw Error("\"crossfade\" must lie between 0 and the length");
    if (r.layers.empty()) throw Error("a recipe needs layers or tracks");
    if (r.rate < 8000 || r.rate > 96000) throw Error("\"rate\" must lie within 8000..96000");
    return r;
}

double envelope(const Layer& l, double t, double dur) {
    double v = 1.0;
    if (t < l.attack) v = t / l.attack;
    else if (t < l.attack + l.decay) v = 1.0 - (1.0 - l.sustain) * (t - l.attack) / l.decay;
    else v = l.sustain;
    // The release lies inside dur, not after it, and multiplies the level reached so far. A note
    // shorter than its attack plus release thus still falls towards zero instead of jumping.
    if (l.release > 0 && t > dur - l.release) v *= std::max(0.0, (dur - t) / l.release);
    if (l.fade > 0) v *= std::exp(-t / l.fade);
    return v;
}

// Phase counts cycles, not radians, so 0.25 is a quarter period. Noise ignores the phase and
// advances the caller's rng, which must therefore be kept from sample to sample.
double oscillator(Wave w, double phase, const std::vector<double>& harmonics, uint32_t& rng) {
    auto shape = [w](double p) {
        p -= std::floor(p);
        switch (w) {
            case Wave::sine: return std::sin(kTwoPi * p);
            // Starts at -1 for p = 0, peaks at 1 for p = 0.5 and returns to -1.
            case Wave::triangle: return 1.0 - 4.0 * std::abs(p - 0.5);
            case Wave::square: return p < 0.5 ? 1.0 : -1.0;
            case Wave::saw: return 2.0 * p - 1.0;
            case Wave::noise: return 0.0;
        }
        return 0.0;
    };
    if (w == Wave::noise) {  // xorshift32: the same recipe always gives the same file
        rng ^= rng << 13;
        rng ^= rng >> 17;
        rng ^= rng << 5;
        // Maps the 32-bit range onto roughly -1 to 1: the largest value, 4294967295, gives exactly
        // 1.
        return rng / 2147483647.5 - 1.0;
    }
    if (harmonics.empty()) return shape(phase);
    double sum = 0.0;
    // The sum may exceed 1; render scales the finished mix, so no limit is needed here.
    for (std::size_t k = 0; k < harmonics.size(); ++k) sum += harmonics[k] * shape(phase * (k + 1));
    return sum;
}

// Adds the layer and its repeats to buf, which grows when a sound runs past its end. That excess
// is what render folds back for "wrap".
void render_layer(const Layer& l, double default_end, int rate, std::vector<double>& buf) {
    const double dur = l.dur >= 0 ? l.dur : default_end - l.at;
    if (dur <= 0) return;
    const auto n = static_cast<std::size_t>(dur * rate);
    for (int rep = 0; rep < l.times; ++rep) {
        // Each start is worked out from seconds, so rounding does not build up over many repeats:
        // at 0.1, every 0.25, the third hit starts at 0.6 s, sample 26460 at 44100 Hz.
        const auto start = static_cast<std::size_t>(std::lround((l.at + rep * l.every) * rate));
        if (buf.size() < start + n) buf.resize(start + n, 0.0);
        // Mixing in the repeat number gives repeated noise hits different samples, while the same
        // seed still yields the same result on another run.
        uint32_t rng = l.seed * 2654435761u + static_cast<uint32_t>(rep) + 1u;
        // Oscillator and filter states restart with each repeat, so no hit inherits the ringing of
        // the one before.
        double phase = 0.0, y1 = 0.0, y2 = 0.0, hp_state = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double u = t / dur;
            // Equal time steps give equal pitch intervals: a glide from 880 to 220 Hz passes 440
            // Hz at the midpoint.
            double f = l.f0 * std::pow(l.f1 / l.f0, u);
            if (l.vib_rate > 0)
                f *= std::pow(2.0, l.vib_cents / 1200.0 * std::sin(kTwoPi * l.vib_rate * t));
            double x = oscillator(l.wave, phase, l.harmonics, rng);
            // Summing small steps keeps the wave continuous while f changes; computing f * t
            // directly would make the phase jump under glide and vibrato.
            phase += f / rate;
            if (l.lp0 > 0) {
                // Capped below half the sample rate, at 19845 Hz for a rate of 44100.
                const double cut = std::min(l.lp0 * std::pow(l.lp1 / l.lp0, u), rate * 0.45);
                const double a = 1.0 - std::exp(-kTwoPi * cut / rate);
                y1 += a * (x - y1);
                y2 += a * (y1 - y2);
                x = y2;
            }
            if (l.hp > 0) {
                // The state follows the low frequencies, and subtracting it leaves the high ones.
                hp_state += (1.0 - std::exp(-kTwoPi * l.hp / rate)) * (x - hp_state);
                x -= hp_state;
            }
            // The envelope comes after the filters, so their lag cannot smear the attack or leave
            // sound after the release.
            double amp = l.gain * envelope(l, t, dur);
            if (l.trem_rate > 0)
                amp *= 1.0 - l.trem_depth * (0.5 + 0.5 * std::sin(kTwoPi * l.trem_rate * t));
            buf[start + i] += amp * x;
        }
    }
}

// Mixes all layers, closes the loop or fades the end, then scales to 16 bits. Scaling must come
// last because folding and cross-fading change the peak.
std::vector<int16_t> render(const Recipe& r) {
    const auto length = static_cast<std::size_t>(std::lround(r.length * r.rate));
    const auto xfade = static_cast<std::size_t>(std::lround(r.crossfade * r.rate));
    // Layers without a duration must also fill the stretch that the cross-fade blends into the
    // head: length 2 and crossfade 0.2 let them run to 2.2 s.
    const double default_end = r.loop == "crossfade" ? r.length + r.crossfade : r.length;
    std::vector<double> buf(length, 0.0);
    for (const auto& l : r.layers) render_layer(l, default_end, r.rate, buf);

    std::vector<double> out(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(length));
    if (r.loop == "wrap") {
        // Whatever sounds past the end rings on over the start of the next round.
        for (std::size_t i = length; i < buf.size(); ++i) out[i % length] += buf[i];
    } else if (r.loop == "crossfade") {
        // The start fades in while the continuation of the end fades out, so the
        // last sample of the loop runs straight on into the first.
        buf.resize(std::max(buf.size(), length + xfade), 0.0);
        for (std::size_t i = 0; i < xfade; ++i) {
            // w runs from 0 towards a quarter turn, and sin² + cos² = 1 holds the power steady. At
            // i = 0 the output is buf[length], the direct successor of the loop's last sample.
            const double w = kTwoPi / 4.0 * static_cast<double>(i) / static_cast<double>(xfade);
            out[i] = buf[i] * std::sin(w) + buf[length + i] * std::cos(w);
        }
    } else {
        // A one-shot ends with a 5 ms fade so a cut tail never clicks.
        const std::size_t tail = std::min<std::size_t>(length, static_cast<std::size_t>(r.rate / 200));
        // Counts backwards from the end: the last sample becomes 0, and at 44100 Hz the fade spans
        // 220 samples.
        for (std::size_t i = 0; i < tail; ++i)
            out[length - 1 - i] *= static_cast<double>(i) / static_cast<double>(tail);
    }

    double peak = 0.0;
    for (double s : out) peak = std::max(peak, std::abs(s));
    if (peak <= 0.0) throw Error("the recipe renders silence");
    // The loudest sample lands on the recipe's peak, 0.8 giving 26214, so layer gains matter only
    // relative to each other. The silence check above prevents a division by zero.
    const double scale = r.peak / peak * 32767.0;
    std::vector<int16_t> pcm(out.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(out[i] * scale, -32767.0, 32767.0)));
    return pcm;
}

}  // namespace

// Exit status is 2 for wrong usage, 1 for a failure and 0 once the clip is written.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: rw_sfx RECIPE.json OUT.ogg\n";
        return 2;
    }
    try {
        Recipe recipe;
        try {
            recipe = read_recipe(argv[1]);
        } catch (const json::exception& e) {
            throw Error(std::string("wrong value type: ") + e.what());
        }
        // Rendering finishes before write_ogg is entered, so a recipe that fails leaves an
        // existing output file untouched.
        rwtools::write_ogg(argv[2], render(recipe), recipe.rate);
    } catch (const std::exception& e) {
        std::cerr << "rw_sfx: " << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
