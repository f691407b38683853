#pragma once
// Wave files played through Qt Multimedia, one at a time.

#include <QString>
#include <memory>

class QSoundEffect;

namespace zefa::ui {

class SoundPlayer {
 public:
  SoundPlayer();
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // Starts the wave file, stopping the sound still playing; returns at once.
  // False (silent) when the file is missing or there is no audio output.
  bool Play(const QString& path);

 private:
  std::unique_ptr<QSoundEffect> effect_;
};

}  // namespace zefa::ui
