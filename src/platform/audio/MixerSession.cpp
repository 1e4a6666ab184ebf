/*
 * Opens and closes SDL's audio subsystem and SDL2_mixer for the whole process, with the state kept
 * in two file-wide variables. While the session is open, further calls to open() succeed without
 * looking at their driver, so the first caller's choice holds until close().
 */
#include "platform/audio/MixerSession.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/PcmBuffer.h"
#include "platform/log/Log.h"

namespace platform::audio {

namespace {
bool g_open = false;
std::string g_driver;
}  // namespace

bool MixerSession::open(const std::string& driver, std::string* error) {
    if (g_open) return true;
    if (!driver.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_MP3);
    // The exact output format: decoded buffers are read in place.
    if (Mix_OpenAudioDevice(PcmBuffer::RATE, AUDIO_S16SYS, PcmBuffer::CHANNELS, 1024, nullptr, 0) != 0) {
        if (error) *error = Mix_GetError();
        // SDL counts subsystem starts, so the one above is given back.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // MixerAudio::play() picks channels by number; the reservation below affects only requests
    // that let the mixer choose.
    Mix_AllocateChannels(CHANNELS);
    // Kept for music: no effect is ever played on them (AudioDevice::play).
    Mix_ReserveChannels(AudioDevice::RESERVED_FOR_MUSIC);
    g_open = true;
    const char* name = SDL_GetCurrentAudioDriver();
    g_driver = name ? name : "";
    log::info("audio", "audio output open on driver " + g_driver);
    return true;
}

bool MixerSession::isOpen() { return g_open; }

std::string MixerSession::driver() { return g_open ? g_driver : std::string(); }

void MixerSession::close() {
    if (!g_open) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
    g_driver.clear();
}

}  // namespace platform::audio
