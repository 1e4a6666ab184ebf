/*
 * Checks the WAV parser on well-formed, malformed and randomly damaged bytes, and the choice of a
 * sound channel to take over. Most inputs start as a WavLayout that makeWav turns into bytes,
 * sometimes cut or altered before they reach Utils::parseWavSound. A null data pointer in the
 * result means there is nothing to play, so the tests look at it before the other fields. The
 * channel test needs real channels and gets them from a ManagerRig on the headless output.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/sounds/SoundTestSupport.h"
#include "core/sounds/soundManager/SoundClip.h"
#include "core/sounds/soundManager/SoundClipChannel.h"
#include "core/sounds/soundManager/utils/Utils.h"

using core::sounds::soundManager::utils::Utils;
using sound_test::WavLayout;

TEST(WavReader, ReadsFormatSizesAndLength) {
    struct Row {
        const char* name;
        WavLayout spec;
        std::string format;
        bool stereo;
        int blockAlign;
        // Data bytes divided by blockAlign, the size of one sample for all channels: 24-bit stereo
        // has 2 * 3 = 6, so 48000 bytes are 8000 frames.
        size_t frames;
        // Expected with the sample width of the format named, 2 bytes for "short" and 4 for
        // "float". The 24-bit row gives 48000 / (8000 * 2 * 4) = 0.75 s, the 8-bit row 8000 /
        // (8000 * 4) = 0.25 s.
        double lengthMs;
    } rows[] = {
        {"16-bit stereo, one second", {2, 44100, 16, 1, 44100 * 4}, "short", true, 4, 44100, 1000},
        {"same bytes as 16-bit mono at half the rate", {1, 22050, 16, 1, 44100 * 4}, "short", false, 2, 88200, 4000},
        {"32-bit float stereo", {2, 48000, 32, 3, 48000 * 8}, "float", true, 8, 48000, 1000},
        {"8-bit is read as float", {1, 8000, 8, 1, 8000}, "float", false, 1, 8000, 250},
        {"24-bit is read as float", {2, 8000, 24, 1, 8000 * 6}, "float", true, 6, 8000, 750},
    };
    for (auto& r : rows) {
        auto wav = Utils::parseWavSound(sound_test::makeWav(r.spec));
        ASSERT_TRUE(wav.data) << r.name << ": " << wav.error;
        EXPECT_EQ(wav.format, r.format) << r.name;
        EXPECT_EQ(wav.stereo, r.stereo) << r.name;
        EXPECT_EQ(wav.blockAlign, r.blockAlign) << r.name;
        EXPECT_EQ(wav.frames(), r.frames) << r.name;
        EXPECT_DOUBLE_EQ(wav.lengthMs(), r.lengthMs) << r.name;
        EXPECT_EQ(wav.samplesPerSec, r.spec.rate) << r.name;
    }
}

TEST(WavReader, SkipsLongFormatChunksAndOtherChunksByTheirSizes) {
    WavLayout w;
    w.fmtSize = 18;
    // The LIST body is 5 bytes long plus a pad byte. A reader that skips only 5 lands one byte
    // early and misses the data chunk.
    w.listChunk = true;
    w.dataBytes = 400;
    w.sample = 1234;
    auto wav = Utils::parseWavSound(sound_test::makeWav(w));
    ASSERT_TRUE(wav.data);
    ASSERT_EQ(wav.data->size(), 400u);
    // Low byte first: 210 | 4 << 8 = 1234. The uint8_t casts keep 210 from turning negative where
    // char is signed.
    EXPECT_EQ(uint8_t((*wav.data)[0]) | uint8_t((*wav.data)[1]) << 8, 1234);
}

TEST(WavReader, RefusesMalformedFilesAndCutsDataToTheBuffer) {
    struct Row {
        const char* name;
        WavLayout spec;
        bool hasData;
        size_t dataSize;
    };
    WavLayout past;
    past.dataBytes = 100;
    // The header claims 100000 bytes but 100 follow, and the table expects the 100.
    past.declaredData = 100000;
    WavLayout noChannels;
    noChannels.channels = 0;
    noChannels.dataBytes = 8;
    WavLayout noRate;
    noRate.rate = 0;
    noRate.dataBytes = 8;
    WavLayout noBits;
    noBits.bits = 0;
    noBits.dataBytes = 8;
    WavLayout noRiff;
    noRiff.riff = "RIFX";
    noRiff.dataBytes = 8;
    WavLayout noWave;
    noWave.wave = "AVI ";
    noWave.dataBytes = 8;
    WavLayout shortFmt;
    // Only the declared size shrinks; makeWav still writes all 16 bytes of format fields.
    shortFmt.fmtSize = 12;
    shortFmt.dataBytes = 8;
    Row rows[] = {{"data past the end", past, true, 100}, {"0 channels", noChannels, false, 0},
                  {"0 rate", noRate, false, 0},           {"0 bits", noBits, false, 0},
                  {"no RIFF", noRiff, false, 0},          {"no WAVE", noWave, false, 0},
                  {"short fmt", shortFmt, false, 0}};
    for (auto& r : rows) {
        auto wav = Utils::parseWavSound(sound_test::makeWav(r.spec));
        EXPECT_EQ(bool(wav.data), r.hasData) << r.name;
        if (r.hasData)
            EXPECT_EQ(wav.data->size(), r.dataSize) << r.name;
        else
            EXPECT_FALSE(wav.error.empty()) << r.name;
    }
    // Truncated inside a chunk header, and a chunk whose size runs past the end.
    std::string cut = sound_test::makeWav(WavLayout{2, 44100, 16, 1, 8}).substr(0, 40);
    // The headers and format chunk fill 36 bytes, so 40 leave the word "data" without its size.
    EXPECT_FALSE(Utils::parseWavSound(cut).data);
    std::string big = "RIFF\0\0\0\0WAVEJUNK\xff\xff\xff\x7f";
    big.resize(24);
    EXPECT_FALSE(Utils::parseWavSound(big).data);
    EXPECT_FALSE(Utils::parseWavSound("RIFF").data);
    // No data chunk at all: no data, no error.
    std::string noData = sound_test::makeWav(WavLayout{2, 44100, 16, 1, 0});
    // With no samples the file ends in the 8-byte data header, which this removes.
    noData.resize(noData.size() - 8);
    auto wav = Utils::parseWavSound(noData);
    EXPECT_FALSE(wav.data);
}

// Cut and scrambled files (fixed seed) give an error or samples that lie inside the data.
TEST(WavReader, MutatedFilesNeverReadPastTheBytes) {
    WavLayout w;
    w.listChunk = true;
    w.dataBytes = 64;
    const std::string valid = sound_test::makeWav(w);
    std::mt19937 random(11);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = valid;
        if (round % 3 == 0) bytes.resize(random() % bytes.size());
        const int flips = 1 + int(random() % 4);
        // A cut can leave nothing, and random() % 0 would be undefined. Odd rounds write random
        // bytes, even ones 0xFF, which makes size fields huge.
        for (int i = 0; i < flips && !bytes.empty(); ++i) {
            const size_t at = random() % bytes.size();
            bytes[at] = round % 2 ? char(random()) : char(0xFF);
        }
        auto wav = Utils::parseWavSound(bytes);
        if (!wav.data) continue;
        EXPECT_LE(wav.data->size(), bytes.size());
        EXPECT_GT(wav.blockAlign, 0);
        // Whole frames must fit in the data, so a reader that trusts frames() stays inside it.
        EXPECT_LE(wav.frames() * size_t(wav.blockAlign), wav.data->size());
    }
}

TEST(StealChannel, PicksByPositionOrVolume) {
    sound_test::ManagerRig rig;
    auto pcm = std::make_shared<platform::audio::PcmBuffer>(std::vector<uint8_t>(44100 * 4 * 2));
    auto sound = rig.audio.soundFromPcm(pcm);
    auto params = std::make_shared<core::sounds::SoundClipParams>("s");
    auto clip = std::make_shared<core::sounds::soundManager::SoundClip>(sound, params, nullptr, &rig.timeline);
    clip->setLength(sound->length());
    std::vector<core::sounds::soundManager::ISoundClipChannelPtr> channels;
    for (double start : {100.0, 500.0, 500.0}) channels.push_back(clip->play(-1, 0, start));
    // The furthest position counts as oldest. Two channels stand at 500 and the later one in the
    // list wins, whereas the tie at volume 0.2 below goes to the earlier one.
    EXPECT_EQ(Utils::stealChannel(channels, "StealOldest"), channels[2]);
    EXPECT_EQ(Utils::stealChannel(channels, "StealNewest"), channels[0]);
    EXPECT_EQ(Utils::stealChannel(channels, "Anything"), nullptr);
    EXPECT_EQ(Utils::stealChannel({}, "StealOldest"), nullptr);
    double volumes[] = {0.5, 0.2, 0.2};
    for (int i = 0; i < 3; ++i) channels[i]->setVolume(volumes[i]);
    EXPECT_EQ(Utils::stealChannel(channels, "StealQuietest"), channels[1]);
    // The expected value equals 120 / 480 - 0.5.
    EXPECT_DOUBLE_EQ(Utils::pan(120, 480), -0.25);
}
