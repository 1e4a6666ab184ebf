#pragma once
// The game's sounds, synthesised and encoded to MP3, and the sound list.
#include <string>

namespace assetgen {

// Writes every sound to <packageDir>/assets/sounds/ and the sound list to
// <packageDir>/assets/config/sounds.xml.
void writeSounds(const std::string& packageDir);

}  // namespace assetgen
