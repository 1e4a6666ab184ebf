#pragma once
// A sound manager on the headless output, a manual clock, a private main loop
// and an animation clock of its own, over package files served by a fake
// network; and WAV bytes made in the test.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/assets/AssetsTestSupport.h"
#include "core/assets/fileManager/FileManager.h"
#include "core/assets/resourceManager/ResourceManager.h"
#include "core/sounds/soundManager/SoundManager.h"
#include "core/sounds/soundManager/utils/JugglerSoundTimeline.h"
#include "core/sounds/soundManager/utils/Utils.h"
#include "platform/audio/HeadlessAudio.h"
#include "platform/tween/Juggler.h"

namespace sound_test {

inline void put16(std::string& s, uint16_t v) {
    s.push_back(char(v & 0xff));
    s.push_back(char(v >> 8));
}
inline void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xff));
}

struct WavLayout {
    int channels = 2;
    int rate = 44100;
    int bits = 16;
    int format = 1;
    uint32_t dataBytes = 0;          // sample bytes present in the file
    int64_t declaredData = -1;       // size written in the "data" header (-1: dataBytes)
    int fmtSize = 16;
    bool listChunk = false;          // a "LIST" chunk before the data
    std::string riff = "RIFF", wave = "WAVE";
    int16_t sample = 8000;           // value of every 16-bit sample
    int subFormat = 0;               // with fmtSize 40: the extensible layout's sub-format
};

inline std::string makeWav(const WavLayout& w) {
    std::string out = w.riff;
    put32(out, 0);
    out += w.wave;
    out += "fmt ";
    put32(out, uint32_t(w.fmtSize));
    put16(out, uint16_t(w.format));
    put16(out, uint16_t(w.channels));
    put32(out, uint32_t(w.rate));
    put32(out, uint32_t(w.rate * w.channels * w.bits / 8));
    put16(out, uint16_t(w.channels * w.bits / 8));
    put16(out, uint16_t(w.bits));
    std::string extra(size_t(std::max(0, w.fmtSize - 16)), '\0');
    if (w.subFormat && extra.size() >= 24) {
        extra[0] = 22;  // cbSize
        extra[8] = char(w.subFormat & 0xff);
        extra[9] = char(w.subFormat >> 8);
    }
    out += extra;
    if (w.listChunk) {
        out += "LIST";
        put32(out, 5);
        out += "INFOx";
        out.push_back('\0');  // pad byte of the odd body
    }
    out += "data";
    put32(out, uint32_t(w.declaredData >= 0 ? w.declaredData : w.dataBytes));
    for (uint32_t i = 0; i + 1 < w.dataBytes; i += 2) put16(out, uint16_t(w.sample));
    if (w.dataBytes % 2) out.push_back('\0');
    return out;
}

// A 16-bit stereo WAV of `ms` milliseconds at 44100 Hz.
inline std::string wavOfMs(int ms, int16_t sample = 8000) {
    WavLayout w;
    w.dataBytes = uint32_t(44100LL * ms / 1000 * 4);
    w.sample = sample;
    return makeWav(w);
}

// A seeded cosmetic stream for the sounds.
struct SeededSounds {
    explicit SeededSounds(unsigned long long seed = 7) {
        core::sounds::soundManager::utils::Utils::setRandom({});
        core::sounds::soundManager::utils::Utils::seedDefault(seed);
    }
    ~SeededSounds() { core::sounds::soundManager::utils::Utils::setRandom({}); }
};

struct ManagerRig {
    assets_test::LoopScope loop;
    platform::audio::HeadlessAudio audio{&loop.clock};
    platform::tween::Juggler juggler;
    core::sounds::soundManager::utils::JugglerSoundTimeline timeline{&juggler};
    core::assets::fileManager::FileManager files;
    core::assets::resourceManager::ResourceManager resources{&files};
    std::unique_ptr<core::sounds::soundManager::SoundManager> manager;

    ManagerRig() {
        files.initialize();
        resources.initialize();
        manager = std::make_unique<core::sounds::soundManager::SoundManager>(
            nullptr, core::sounds::soundManager::SoundServices{&files, &resources, &audio, &timeline});
    }
    ~ManagerRig() { manager.reset(); }

    void serve(const std::string& path, const std::string& bytes, std::vector<std::string> outcomes = {"ok"}) {
        loop.net.serve(path, bytes, std::move(outcomes));
    }
    // Runs the loop until no task is pending.
    void settle() { loop.drain(); }
    // Moves the output clock and the animation clock together, in steps.
    void advance(int64_t ms, int64_t step = 10) {
        for (int64_t t = 0; t < ms; t += step) {
            const int64_t d = std::min(step, ms - t);
            loop.clock.advance(d);
            juggler.advanceTime(double(d) / 1000.0);
            loop.queue.runTurn();
        }
        loop.queue.drain();
    }
    void initialize(const std::string& xml) {
        doc.load_string(xml.c_str());
        manager->initialize(doc);
    }
    pugi::xml_document doc;
};

}  // namespace sound_test
