#pragma once
// The program's sound cues: wave files in the installation's "bin" folder
// ("break.wav", "welcome.wav", "later.wav", "brho1.wav", "brho2.wav",
// "optimum.wav", "trans0.wav", "blin.wav", "monkey.wav", "laughter.wav").

#include <string>

namespace zefa {

// Plays gProgramDir/bin/<name> through the user channel. False (nothing
// played) when the options' sound switch is off or the file is missing.
bool PlaySoundFile(const std::string& name);

}  // namespace zefa
