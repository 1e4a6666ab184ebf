// Cost of decoding the 42 shipped sounds (start-up), and of one playSound of
// an effect at its playback limit (the board plays several per move).
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "core/assets/fileManager/FileManager.h"
#include "core/assets/resourceManager/ResourceManager.h"
#include "core/sounds/soundManager/SoundManager.h"
#include "core/sounds/soundManager/utils/JugglerSoundTimeline.h"
#include "platform/audio/HeadlessAudio.h"
#include "platform/audio/MixerSession.h"
#include "platform/audio/PcmBuffer.h"
#include "platform/log/Log.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/LoopQueue.h"
#include "platform/tween/Juggler.h"

namespace {

// Returns the raw bytes of each sound listed in sounds.xml, in list order, taking the paths as
// relative to the package directory. Holding them in memory keeps disk reads out of the caller's
// timed loop.
std::vector<std::string> shippedSoundFiles() {
    pugi::xml_document doc;
    doc.load_file((std::string(ZINTARO_PACKAGE_DIR) + "/assets/config/sounds.xml").c_str());
    std::vector<std::string> bytes;
    for (auto e : doc.child("sounds").children("sound")) {
        std::ifstream f(std::string(ZINTARO_PACKAGE_DIR) + "/" + e.attribute("path").value(), std::ios::binary);
        bytes.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    return bytes;
}

void BM_DecodeShippedSounds(benchmark::State& state) {
    platform::log::setMinimumLevel(platform::log::Level::Warning);
    std::string error;
    if (!platform::audio::MixerSession::open("dummy", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto files = shippedSoundFiles();
    double seconds = 0;
    for (auto _ : state) {
        // Starts again with each pass, so audio_s gives the length of one pass over the files and
        // does not grow with the number of iterations.
        seconds = 0;
        for (const auto& b : files) {
            // The result lives for one turn, so letting go of the decoded sound is timed too. One
            // failed decode ends the benchmark.
            auto pcm = platform::audio::PcmBuffer::decode(b, &error);
            if (!pcm) {
                state.SkipWithError(error.c_str());
                return;
            }
            seconds += pcm->lengthMs() / 1000;
        }
    }
    state.counters["sounds"] = double(files.size());
    state.counters["audio_s"] = seconds;
}
BENCHMARK(BM_DecodeShippedSounds)->Unit(benchmark::kMillisecond);

void BM_PlaySoundAtItsLimit(benchmark::State& state) {
    platform::log::setMinimumLevel(platform::log::Level::Warning);
    platform::runtime::ManualClock clock;
    platform::runtime::LoopQueue queue(&clock);
    platform::runtime::LoopQueue::setMain(&queue);
    {
        // The inner block makes the audio, the juggler and the manager go, in reverse order, while
        // the queue is still the main one. setMain holds the address of a local, so it is cleared
        // after the block and before the queue itself goes.
        platform::audio::HeadlessAudio audio(&clock);
        platform::tween::Juggler juggler;
        core::sounds::soundManager::utils::JugglerSoundTimeline timeline(&juggler);
        core::assets::fileManager::FileManager files;
        core::assets::resourceManager::ResourceManager resources(&files);
        core::sounds::soundManager::SoundManager manager(
            nullptr, core::sounds::soundManager::SoundServices{&files, &resources, &audio, &timeline});
        pugi::xml_document doc;
        // The id must be the one used in the two calls below. The sound itself is handed over from
        // memory: 88200 zero bytes.
        doc.load_string(R"(<sounds><sound id="TilePop1" path="none" preload="0" maxPlaybacks="4"/></sounds>)");
        manager.initialize(doc);
        manager.addSoundWithoutParams(
            audio.soundFromPcm(std::make_shared<platform::audio::PcmBuffer>(std::vector<uint8_t>(44100 * 4 / 2))),
            "TilePop1");
        for (auto _ : state) {
            benchmark::DoNotOptimize(manager.playSound("TilePop1", 0, 0.5));
            // Moves by a fixed step per play, so the spacing of the plays does not depend on how
            // fast the loop runs.
            clock.advance(1);
        }
        state.counters["channels"] = double(audio.activeChannels());
    }
    platform::runtime::LoopQueue::setMain(nullptr);
}
BENCHMARK(BM_PlaySoundAtItsLimit);

}  // namespace

BENCHMARK_MAIN();
