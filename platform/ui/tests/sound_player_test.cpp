/*
 * Tests that a missing sound file is refused and that a valid wave file starts exactly when the
 * machine has an audio output.
 */
#include "platform/ui/sound_player.h"

#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QMediaDevices>
#include <cstdint>
#include <string>

#include "testing/temp_folder.h"

namespace zefa::ui {
namespace {

// A short, silent 8-bit mono wave file.
std::string SilentWave() {
  // Puts the lowest byte first, as RIFF needs: word(16, 4) is 10 00 00 00 in hex.
  const auto word = [](std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
  };
  // 800 samples at 8000 a second last a tenth of a second. The file has 44 + 800 bytes, and its
  // RIFF size of 836 leaves out the first 8. The byte 0x80 is the middle of the unsigned 8-bit
  // range, hence silence.
  const std::uint32_t samples = 800;
  return "RIFF" + word(36 + samples, 4) + "WAVEfmt " + word(16, 4) + word(1, 2) + word(1, 2) +
         word(8000, 4) + word(8000, 4) + word(1, 2) + word(8, 2) + "data" + word(samples, 4) +
         std::string(samples, '\x80');
}

TEST(SoundPlayerTest, AMissingFileIsSilent) {
  SoundPlayer player;
  EXPECT_FALSE(player.Play("/nonexistent/break.wav"));
}

TEST(SoundPlayerTest, AWaveFilePlaysWhereThereIsAnAudioOutputAndIsSilentElsewhere) {
  testing::TempFolder folder;
  const std::string path = folder.Write("break.wav", SilentWave());
  SoundPlayer player;
  const bool audio = !QMediaDevices::audioOutputs().isEmpty();
  EXPECT_EQ(player.Play(QString::fromStdString(path)), audio);
  EXPECT_EQ(player.Play(QString::fromStdString(path)), audio);  // again, over the first
}

}  // namespace
}  // namespace zefa::ui
