/*
 * Synthesises a set of sound effects and one looping music track from oscillators and filtered
 * noise, encodes each as a mono MP3 and writes an XML list of them. The recipes in soundDefs mix
 * layers additively into a Buffer through tone and noise, which the bell, mallet, explosion and
 * similar helpers build on. writeSounds renders and encodes on several threads, waits for them,
 * then writes the files and the list in definition order. Noise seeds are fixed numbers or derived
 * from the recipe, so no recipe depends on a clock or on which thread runs it.
 */
#include "Sounds.h"

#include "Paint.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace assetgen {
namespace {

// Samples per second for synthesis and for both the input and output side of the encoder.
// Durations turn into sample counts through it, so 0.5 s is 22050 samples.
constexpr int RATE = 44100;

// The shapes that wave() can produce; Saw is handled there by the default branch.
enum class Wave { Sine, Triangle, Square, Saw };

// A mono mix in doubles. Layers are summed without clipping, so values may pass 1.0 here;
// encodeMp3 scales the finished mix back into range.
struct Buffer {
  std::vector<double> s;
  bool wrap = false;  // notes running past the end continue at the start (loops)
  explicit Buffer(double seconds) : s(static_cast<std::size_t>(seconds * RATE), 0.0) {}
  // Adds v to sample i. Negative positions are dropped, and so are positions past the end unless
  // wrap is set, so a one-shot recipe is cut at its declared length. With wrap, sample size + 10
  // lands on sample 10.
  void add(long i, double v) {
    if (i < 0) return;
    if (i >= static_cast<long>(s.size())) {
      if (!wrap) return;
      i %= static_cast<long>(s.size());
    }
    s[static_cast<std::size_t>(i)] += v;
  }
};

// One sample of a waveform; phase counts whole cycles, so only its fraction matters. The triangle
// starts at -1, reaches 1 at half a cycle and returns. The square stays at 0.8 either way.
double wave(Wave w, double phase) {
  const double p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine: return std::sin(2 * M_PI * p);
    case Wave::Triangle: return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    case Wave::Square: return p < 0.5 ? 0.8 : -0.8;
    default: return 2 * p - 1;
  }
}

// A tone sweeping exponentially from f0 to f1, with an attack and an
// exponential decay (decay = time in seconds to fall to about 5 %).
void tone(Buffer& b, double t0, double dur, double f0, double f1, Wave w, double amp, double attack, double decay,
          double vibrato = 0) {
  // f0 and f1 must be positive and decay nonzero, since the sweep takes a power of f1 / f0 and the
  // envelope divides by decay.
  const long start = static_cast<long>(t0 * RATE);
  const long n = static_cast<long>(dur * RATE);
  double phase = 0;
  for (long i = 0; i < n; ++i) {
    const double t = double(i) / RATE;
    // The sweep moves by equal ratios: from 1800 to 900 Hz it passes about 1273 Hz halfway.
    // Vibrato is a fraction of the pitch, swinging six times a second, so 0.03 means 3 % up and
    // down.
    const double f = f0 * std::pow(f1 / f0, t / dur) * (1 + vibrato * std::sin(2 * M_PI * 6 * t));
    // Phase is accumulated sample by sample because the frequency changes; computing it as f * t
    // would give wrong pitches during a sweep.
    phase += f / RATE;
    double env = t < attack ? t / attack : std::exp(-3.0 * (t - attack) / decay);
    const double tail = dur - t;
    // The last 10 ms fade linearly to zero whatever the decay, so a tone that is still loud at its
    // end stops without a click.
    if (tail < 0.01) env *= tail / 0.01;
    b.add(start + i, amp * env * wave(w, phase));
  }
}

// Filtered noise: a one-pole low-pass whose cutoff sweeps from c0 to c1 Hz.
void noise(Buffer& b, double t0, double dur, double amp, double c0, double c1, double attack, double decay,
           std::uint32_t seed) {
  Noise rnd(seed);
  const long start = static_cast<long>(t0 * RATE);
  const long n = static_cast<long>(dur * RATE);
  double y = 0, y2 = 0;
  for (long i = 0; i < n; ++i) {
    const double t = double(i) / RATE;
    const double c = c0 * std::pow(c1 / c0, t / dur);
    // Converts the cutoff into the filter's step size: 3000 Hz gives about 0.35, and a lower
    // cutoff gives a smaller step and a duller sound.
    const double a = 1 - std::exp(-2 * M_PI * c / RATE);
    y += a * (rnd.next() * 2 - 1 - y);
    // A second pass with the same coefficient makes the roll-off steeper. The filters lower the
    // level, which the factor 2.5 below raises again.
    y2 += a * (y - y2);
    double env = t < attack ? t / attack : std::exp(-3.0 * (t - attack) / decay);
    const double tail = dur - t;
    if (tail < 0.01) env *= tail / 0.01;
    b.add(start + i, amp * env * y2 * 2.5);
  }
}

// A bell: inharmonic partials with their own decays.
void bell(Buffer& b, double t0, double f, double amp, double dur) {
  // The fundamental rings longest, and the higher partials are quieter and die sooner. The top one
  // lies at 5.4 f and must stay below half of RATE or it folds back to a wrong pitch, so f has to
  // stay under about 4083 Hz; 2637 Hz gives 14240 Hz.
  tone(b, t0, dur, f, f, Wave::Sine, amp, 0.002, dur * 0.6);
  tone(b, t0, dur * 0.7, f * 2.76, f * 2.76, Wave::Sine, amp * 0.4, 0.002, dur * 0.3);
  tone(b, t0, dur * 0.5, f * 5.4, f * 5.4, Wave::Sine, amp * 0.2, 0.002, dur * 0.15);
}

// A marimba-like pluck.
void mallet(Buffer& b, double t0, double f, double amp, double dur) {
  tone(b, t0, dur, f, f, Wave::Sine, amp, 0.003, dur * 0.5);
  tone(b, t0, dur * 0.3, f * 4, f * 4, Wave::Sine, amp * 0.25, 0.001, dur * 0.08);
}

// A quick drop from 1.8 f to f with a tiny burst of noise on top. The frequency doubles as the
// noise seed, so pops of different pitch also get different noise.
void pop(Buffer& b, double t0, double f, double amp) {
  tone(b, t0, 0.12, f * 1.8, f, Wave::Sine, amp, 0.001, 0.05);
  noise(b, t0, 0.03, amp * 0.3, 6000, 2000, 0.0005, 0.01, static_cast<std::uint32_t>(f));
}

// Noise darkening from 4000 to 150 Hz over a low sine that falls from 90 to 35 Hz and ends at 80 %
// of the duration.
void explosion(Buffer& b, double t0, double dur, double amp, std::uint32_t seed) {
  noise(b, t0, dur, amp, 4000, 150, 0.003, dur * 0.5, seed);
  tone(b, t0, dur * 0.8, 90, 35, Wave::Sine, amp * 0.9, 0.005, dur * 0.4);
}

// Noise with an attack of 45 % of the duration, so it swells to a peak near the middle instead of
// striking at once.
void whoosh(Buffer& b, double t0, double dur, double amp, double c0, double c1, std::uint32_t seed) {
  noise(b, t0, dur, amp, c0, c1, dur * 0.45, dur * 0.5, seed);
}

// Equal temperament: 0 is 440 Hz, 12 is 880 Hz, -12 is 220 Hz and 3 is about 523 Hz.
double note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// One entry of the sound list. id is both the file name and the XML id, so it must be unique and
// need no XML escaping. volume goes only into the XML and never scales the samples. type is also
// written there, and 1 selects the higher bit rate. seconds fixes the buffer length, so it must
// cover the whole recipe.
struct SoundDef {
  const char* id;
  double volume;
  int type;
  double seconds;
  std::function<void(Buffer&)> make;
};

// Builds the list without rendering anything. The make functions run later on worker threads, so
// each may touch only its own Buffer and values it has captured by copy.
std::vector<SoundDef> soundDefs() {
  std::vector<SoundDef> d;
  auto sfx = [&](const char* id, double vol, double sec, std::function<void(Buffer&)> f) {
    d.push_back({id, vol, 0, sec, std::move(f)});
  };
  sfx("ButtonClick", 1, 0.12, [](Buffer& b) {
    tone(b, 0, 0.08, 1800, 900, Wave::Sine, 0.8, 0.001, 0.03);
    noise(b, 0, 0.02, 0.4, 8000, 3000, 0.0005, 0.008, 1);
  });
  sfx("HitDestructibleTile", 1, 0.35, [](Buffer& b) {
    tone(b, 0, 0.25, 180, 90, Wave::Triangle, 0.7, 0.002, 0.1);
    noise(b, 0, 0.3, 0.6, 3000, 600, 0.001, 0.12, 2);
    noise(b, 0.05, 0.2, 0.3, 6000, 2000, 0.001, 0.05, 3);
  });
  sfx("HitGlassSpace", 1, 0.6, [](Buffer& b) {
    bell(b, 0, 1760, 0.5, 0.5);
    bell(b, 0.04, 2637, 0.35, 0.4);
    noise(b, 0, 0.15, 0.25, 9000, 5000, 0.001, 0.05, 4);
  });
  sfx("GoalBannerAppear", 1, 0.7, [](Buffer& b) {
    whoosh(b, 0, 0.6, 0.8, 400, 4000, 5);
    tone(b, 0.35, 0.3, note(3), note(3), Wave::Triangle, 0.3, 0.01, 0.2);
  });
  sfx("GoalBannerDisappear", 1, 0.6, [](Buffer& b) { whoosh(b, 0, 0.55, 0.8, 4000, 300, 6); });
  sfx("BaddieGrunt1", 1, 0.45, [](Buffer& b) {
    tone(b, 0, 0.4, 140, 90, Wave::Saw, 0.35, 0.02, 0.3, 0.03);
    tone(b, 0, 0.4, 280, 180, Wave::Square, 0.12, 0.02, 0.2, 0.05);
    noise(b, 0, 0.35, 0.2, 900, 400, 0.02, 0.2, 7);
  });
  sfx("PowerupAdjacent", 1, 0.7, [](Buffer& b) {
    // Bells stacked in steps of three semitones: notes 3, 6, 9, 12 and 15. The last starts at 0.24
    // s and ends at 0.59 s, inside the 0.7 s buffer.
    for (int i = 0; i < 5; ++i) bell(b, i * 0.06, note(3 + i * 3), 0.35, 0.35);
  });
  sfx("PowerupAdjacentOrBombComboSingle", 1, 1.0, [](Buffer& b) {
    explosion(b, 0, 0.8, 0.6, 8);
    for (int i = 0; i < 4; ++i) bell(b, 0.05 + i * 0.07, note(8 + i * 4), 0.25, 0.4);
  });
  sfx("PowerupAdjacentOrBombComboDouble", 1, 1.4, [](Buffer& b) {
    explosion(b, 0, 1.1, 0.7, 9);
    explosion(b, 0.18, 0.9, 0.5, 10);
    for (int i = 0; i < 6; ++i) bell(b, 0.05 + i * 0.07, note(8 + i * 3), 0.22, 0.5);
  });
  sfx("PowerupBombExplosion", 1, 1.2, [](Buffer& b) { explosion(b, 0, 1.1, 0.9, 11); });
  sfx("PowerupBombTrigger", 1, 0.4, [](Buffer& b) {
    noise(b, 0, 0.3, 0.45, 7000, 4000, 0.01, 0.25, 12);
    tone(b, 0.28, 0.08, 900, 500, Wave::Sine, 0.6, 0.001, 0.03);
  });
  sfx("PowerupColRow", 1, 0.6, [](Buffer& b) {
    tone(b, 0, 0.5, 2400, 300, Wave::Square, 0.25, 0.002, 0.35);
    tone(b, 0, 0.5, 1200, 150, Wave::Sine, 0.4, 0.002, 0.35);
    whoosh(b, 0, 0.5, 0.35, 6000, 800, 13);
  });
  sfx("PowerupColorClear", 1, 1.1, [](Buffer& b) {
    // The i % 3 term makes the climb uneven: the notes run 0, 3, 6, 6, 9, 12, 12, 15, 18, 18.
    for (int i = 0; i < 10; ++i) bell(b, i * 0.05, note(i * 2 + (i % 3)), 0.2, 0.5);
    tone(b, 0, 1.0, 300, 1200, Wave::Triangle, 0.2, 0.1, 0.8, 0.01);
  });
  sfx("PowerupMeterFilled", 1, 0.9, [](Buffer& b) {
    for (int s : {0, 4, 7, 12}) bell(b, 0, note(3 + s), 0.25, 0.8);
  });
  sfx("PowerupPartyBombExplosion1", 0.7, 1.2, [](Buffer& b) {
    explosion(b, 0, 0.7, 0.6, 14);
    // A fixed seed scatters the crackles between 0.1 and 0.9 s in the same pattern on every run.
    // Each crackle has its own noise seed, so they don't sound identical.
    Noise r(15);
    for (int i = 0; i < 14; ++i) {
      const double t = 0.1 + r.next() * 0.8;
      noise(b, t, 0.04, 0.35, 9000, 5000, 0.0005, 0.015, 100 + i);
    }
    for (int i = 0; i < 3; ++i) bell(b, 0.05 + i * 0.1, note(15 + i * 5), 0.15, 0.4);
  });
  sfx("PowerupWindup", 0.2, 0.9, [](Buffer& b) {
    // The decay is longer than the tone, so about a third of the level remains at the end and the
    // wind-up seems to break off.
    tone(b, 0, 0.85, 200, 1400, Wave::Saw, 0.3, 0.3, 1.5, 0.02);
    whoosh(b, 0, 0.85, 0.3, 300, 5000, 16);
  });
  for (int i = 0; i < 4; ++i) {
    static const char* ids[] = {"TileBounce_0", "TileBounce_1", "TileBounce_2", "TileBounce_3"};
    // i is captured by value because the recipe runs after this loop has finished.
    sfx(ids[i], 0.5, 0.15, [i](Buffer& b) {
      tone(b, 0, 0.12, 260 + i * 45, 160 + i * 30, Wave::Sine, 0.8, 0.001, 0.05);
      noise(b, 0, 0.03, 0.25, 2500, 800, 0.0005, 0.01, 20 + i);
    });
  }
  sfx("TileClick", 1, 0.08, [](Buffer& b) { tone(b, 0, 0.06, 2600, 2000, Wave::Sine, 0.6, 0.0005, 0.015); });
  sfx("TileIced", 1, 0.5, [](Buffer& b) {
    noise(b, 0, 0.45, 0.5, 1500, 3500, 0.05, 0.3, 30);
    tone(b, 0, 0.4, 110, 150, Wave::Triangle, 0.25, 0.05, 0.3, 0.05);
  });
  sfx("TilePreDamage", 1, 0.18, [](Buffer& b) {
    noise(b, 0, 0.12, 0.5, 5000, 1500, 0.0005, 0.04, 31);
    tone(b, 0, 0.1, 700, 400, Wave::Triangle, 0.3, 0.001, 0.04);
  });
  sfx("TileUncaged", 1, 0.6, [](Buffer& b) {
    tone(b, 0, 0.3, 520, 510, Wave::Square, 0.2, 0.001, 0.15);
    bell(b, 0, 1244, 0.35, 0.45);
    bell(b, 0.08, 1661, 0.3, 0.45);
  });
  sfx("TileUniced", 1, 0.4, [](Buffer& b) {
    noise(b, 0, 0.3, 0.55, 4000, 1200, 0.002, 0.12, 32);
    tone(b, 0, 0.15, 300, 200, Wave::Triangle, 0.3, 0.001, 0.06);
  });
  for (int i = 0; i < 3; ++i) {
    static const char* ids[] = {"TilePop1", "TilePop2", "TilePop3"};
    sfx(ids[i], 0.5, 0.15, [i](Buffer& b) { pop(b, 0, 520 + i * 140, 0.8); });
  }
  sfx("CoinDrop", 0.5, 0.35, [](Buffer& b) {
    bell(b, 0, 2093, 0.4, 0.3);
    bell(b, 0.06, 2637, 0.35, 0.25);
  });
  sfx("CoinsSpill", 0.5, 1.3, [](Buffer& b) {
    Noise r(40);
    // Up to 0.03 s of jitter loosens the even spacing. The last bell starts by 1.05 s and lasts
    // 0.25 s, which just fills the 1.3 s buffer.
    for (int i = 0; i < 18; ++i) bell(b, i * 0.06 + r.next() * 0.03, 1800 + r.next() * 1200, 0.22, 0.25);
  });
  for (int i = 0; i < 3; ++i) {
    static const char* ids[] = {"GainStar1", "GainStar2", "GainStar3"};
    sfx(ids[i], 0.5, 0.8, [i](Buffer& b) {
      // Each star is four semitones above the one before, with a second bell an octave higher:
      // notes 3 and 15, then 7 and 19, then 11 and 23.
      bell(b, 0, note(3 + i * 4), 0.4, 0.6);
      bell(b, 0.07, note(15 + i * 4), 0.25, 0.5);
      noise(b, 0, 0.4, 0.12, 9000, 6000, 0.01, 0.2, 50 + i);
    });
  }
  sfx("Success", 0.5, 1.4, [](Buffer& b) {
    const int seq[] = {0, 4, 7, 12};
    for (int i = 0; i < 4; ++i) mallet(b, i * 0.12, note(3 + seq[i]), 0.45, 0.5);
    for (int s : {0, 4, 7}) bell(b, 0.5, note(15 + s), 0.2, 0.8);
  });
  sfx("subgoalCompleted", 1, 0.7, [](Buffer& b) {
    bell(b, 0, note(10), 0.4, 0.5);
    bell(b, 0.12, note(17), 0.4, 0.55);
  });
  // Pushed directly because sfx always sets type 0. The length must equal 16 bars of 4 beats at
  // 0.5 s, or 32 s, for the loop to join in time.
  d.push_back({"BackgroundMusic", 1, 1, 32.0, [](Buffer& b) {
                 // Lets the end of the tune ring into its beginning: a mallet at 31.75 s lasts
                 // 0.45 s, so its final 0.2 s is mixed into the start.
                 b.wrap = true;
                 const double beat = 0.5;  // 120 beats a minute, 64 beats
                 // A minor pentatonic temple groove: Am F C G, a bar each
                 const int roots[4] = {-12, -16, -9, -14};
                 const int scale[] = {0, 3, 5, 7, 10, 12, 15, 17};
                 for (int bar = 0; bar < 16; ++bar) {
                   const double t = bar * 4 * beat;
                   const int root = roots[bar % 4];
                   tone(b, t, beat * 1.8, note(root - 12), note(root - 12), Wave::Triangle, 0.35, 0.01, 0.8);
                   // The second bass note is a fifth above the first, since root - 5 is root - 12
                   // plus 7.
                   tone(b, t + 2 * beat, beat * 1.8, note(root - 5), note(root - 5), Wave::Triangle, 0.3, 0.01, 0.7);
                   for (int k = 0; k < 4; ++k) {
                     const double bt = t + k * beat;
                     // A falling low sine on beats 0 and 2 alternates with a noise burst on beats
                     // 1 and 3; the next line but one adds a brighter tick halfway through each
                     // beat.
                     if (k % 2 == 0) tone(b, bt, 0.25, 120, 45, Wave::Sine, 0.45, 0.002, 0.12);
                     else noise(b, bt, 0.08, 0.18, 3000, 1500, 0.001, 0.03, 70 + bar * 4 + k);
                     noise(b, bt + beat / 2, 0.05, 0.08, 9000, 7000, 0.001, 0.02, 200 + bar * 4 + k);
                   }
                   // pads: the chord softly under the melody
                   for (int s : {0, 3, 7}) {
                     // Raising the middle note by one turns a minor third into a major one. Bar 1
                     // has root -16, giving -16, -12 and -9, which is F, A, C.
                     const int chordTone = root + s + (bar % 4 != 0 && s == 3 ? 1 : 0);  // Am, then F, C, G major
                     tone(b, t, 4 * beat, note(chordTone), note(chordTone), Wave::Sine, 0.06, 0.4, 3.0, 0.004);
                   }
                   // melody: eighth notes on the pentatonic scale, phrases repeat every four bars
                   Noise phrase(static_cast<std::uint32_t>(300 + (bar % 8)));
                   for (int e = 0; e < 8; ++e) {
                     // About three in ten eighths are rests. The seed depends on bar % 8, so bars
                     // 8 to 15 repeat the rhythm and degrees of bars 0 to 7, an octave higher.
                     if (phrase.next() < 0.3) continue;
                     // Gives 0 to 7, matching the eight entries of scale; change the factor
                     // together with the table.
                     const int deg = static_cast<int>(phrase.next() * 8);
                     mallet(b, t + e * beat / 2, note(scale[deg] + (bar >= 8 ? 12 : 0)), 0.22, 0.45);
                   }
                 }
               }});
  sfx("magicGem", 0.5, 0.9, [](Buffer& b) {
    for (int i = 0; i < 6; ++i) bell(b, i * 0.045, note(20 - i * 2), 0.25, 0.5);
    tone(b, 0, 0.8, 1800, 2400, Wave::Sine, 0.1, 0.2, 0.5, 0.02);
  });
  sfx("blackHoleCatch", 1, 0.9, [](Buffer& b) {
    tone(b, 0, 0.8, 600, 60, Wave::Sine, 0.5, 0.05, 0.6, 0.03);
    whoosh(b, 0, 0.8, 0.5, 5000, 200, 80);
  });
  sfx("tileRotationCompleted", 1, 0.35, [](Buffer& b) {
    tone(b, 0, 0.2, 400, 900, Wave::Triangle, 0.3, 0.01, 0.15);
    tone(b, 0.18, 0.1, 1400, 1200, Wave::Sine, 0.5, 0.001, 0.04);
  });
  sfx("levelCompleteAppear", 1, 1.0, [](Buffer& b) {
    whoosh(b, 0, 0.6, 0.6, 500, 6000, 90);
    for (int i = 0; i < 5; ++i) bell(b, 0.3 + i * 0.05, note(12 + i * 3), 0.2, 0.5);
  });
  sfx("LevelCompleteFanfare", 1, 2.8, [](Buffer& b) {
    // brass-like: square + saw with a slow attack
    const double times[] = {0, 0.18, 0.36, 0.6, 1.2};
    const int notes[] = {-2, 2, 5, 10, 10};
    const double lens[] = {0.17, 0.17, 0.22, 0.55, 1.5};
    // Each note ends before the next begins, for example 0.36 + 0.22 = 0.58 s before 0.6 s. Three
    // layers sound per note: the pitch, a fifth above and an octave below.
    for (int i = 0; i < 5; ++i) {
      const double f = note(notes[i]);
      tone(b, times[i], lens[i], f, f, Wave::Saw, 0.2, 0.03, lens[i] * 1.5, 0.006);
      tone(b, times[i], lens[i], f * 1.5, f * 1.5, Wave::Square, 0.08, 0.03, lens[i] * 1.5, 0.006);
      tone(b, times[i], lens[i], f / 2, f / 2, Wave::Triangle, 0.2, 0.02, lens[i] * 2);
    }
    for (int s : {0, 4, 7}) bell(b, 1.2, note(10 + 12 + s), 0.12, 1.4);
    tone(b, 1.2, 0.4, 120, 45, Wave::Sine, 0.5, 0.002, 0.2);
  });
  sfx("bombStartFly", 1, 0.6, [](Buffer& b) {
    whoosh(b, 0, 0.55, 0.6, 800, 5000, 95);
    noise(b, 0, 0.5, 0.25, 8000, 6000, 0.01, 0.4, 96);
  });
  return d;
}

std::vector<unsigned char> encodeMp3(const std::vector<double>& samples, int kbps) {
  // normalise to a common peak (with headroom for the encoder's overshoot), so
  // the sound list's volumes are what differ
  double peak = 1e-9;
  // Starting the peak slightly above zero keeps the division below defined for a silent buffer.
  for (double v : samples) peak = std::fmax(peak, std::fabs(v));
  std::vector<short> pcm(samples.size());
  // The loudest sample becomes 26214 in magnitude, so no sample can overflow a short. In a mix
  // peaking at 2.0, a value of 1.0 becomes 13107.
  for (std::size_t i = 0; i < samples.size(); ++i)
    pcm[i] = static_cast<short>(std::lround(samples[i] / peak * 0.8 * 32767));

  lame_global_flags* gf = lame_init();
  lame_set_in_samplerate(gf, RATE);
  lame_set_out_samplerate(gf, RATE);
  lame_set_num_channels(gf, 1);
  lame_set_mode(gf, MONO);
  lame_set_brate(gf, kbps);
  lame_set_quality(gf, 5);
  // With the info frame and the automatic ID3 tags off, the output holds plain audio frames and
  // needs no header to be patched in after encoding.
  lame_set_bWriteVbrTag(gf, 0);
  lame_set_write_id3tag_automatic(gf, 0);
  if (lame_init_params(gf) < 0) throw std::runtime_error("LAME rejected its settings");
  // Room for LAME's worst case of 1.25 bytes per sample plus 7200, with another 7200 for the
  // flush.
  std::vector<unsigned char> out(pcm.size() * 5 / 4 + 7200 * 2);
  int n = lame_encode_buffer(gf, pcm.data(), pcm.data(), static_cast<int>(pcm.size()), out.data(),
                             static_cast<int>(out.size()));
  if (n < 0) throw std::runtime_error("MP3 encoding failed");
  // LAME holds back samples until a frame is full; flushing appends these after the first n bytes,
  // and without it the end of the sound would be missing.
  const int m = lame_encode_flush(gf, out.data() + n, static_cast<int>(out.size()) - n);
  if (m < 0) throw std::runtime_error("MP3 encoding failed");
  out.resize(static_cast<std::size_t>(n + m));
  lame_close(gf);
  return out;
}

}  // namespace

void writeSounds(const std::string& packageDir) {
  namespace fs = std::filesystem;
  const fs::path soundDir = fs::path(packageDir) / "assets" / "sounds";
  fs::create_directories(soundDir);
  fs::create_directories(fs::path(packageDir) / "assets" / "config");
  const std::vector<SoundDef> defs = soundDefs();
  // Sized before the threads start, so each worker can fill its own slots without the vector ever
  // moving.
  std::vector<std::vector<unsigned char>> encoded(defs.size());
  std::vector<std::thread> workers;
  // hardware_concurrency may return 0 when the count is unknown, which becomes one worker; 16
  // cores are capped at 8.
  const unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  for (unsigned w = 0; w < threads; ++w) {
    // w is copied because the loop goes on changing it; the rest is shared by reference and
    // outlives the threads, which are joined below.
    workers.emplace_back([&, w] {
      // Workers take every threads-th entry, so with 8 of them worker 3 handles 3, 11, 19 and so
      // on. No index is shared, hence no lock.
      for (std::size_t i = w; i < defs.size(); i += threads) {
        Buffer b(defs[i].seconds);
        defs[i].make(b);
        encoded[i] = encodeMp3(b.s, defs[i].type == 1 ? 128 : 96);
      }
    });
  }
  // All encoding must be finished before the loop below reads the results.
  for (auto& t : workers) t.join();

  std::ostringstream xml;
  xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<sounds>\n";
  for (std::size_t i = 0; i < defs.size(); ++i) {
    // Relative to packageDir, and used both to open the file and as the path in the XML, so the
    // two can't drift apart.
    const std::string rel = std::string("assets/sounds/") + defs[i].id + ".mp3";
    std::ofstream f(fs::path(packageDir) / rel, std::ios::binary);
    f.write(reinterpret_cast<const char*>(encoded[i].data()), static_cast<std::streamsize>(encoded[i].size()));
    if (!f) throw std::runtime_error("cannot write " + rel);
    std::ostringstream vol;
    vol << defs[i].volume;
    xml << "  <sound id=\"" << defs[i].id << "\" path=\"" << rel << "\" preload=\"1\" type=\"" << defs[i].type
        << "\" volume=\"" << vol.str() << "\"/>\n";
  }
  xml << "</sounds>\n";
  // Binary mode keeps the line ends as plain \n on Windows too.
  std::ofstream f(fs::path(packageDir) / "assets" / "config" / "sounds.xml", std::ios::binary);
  f << xml.str();
}

}  // namespace assetgen
