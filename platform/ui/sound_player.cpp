/*
 * Plays one file at a time by reusing a single QSoundEffect, made on the first play that finds a
 * file and an output.
 */
#include "platform/ui/sound_player.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace zefa::ui {

// Defined here because unique_ptr needs the complete QSoundEffect to destroy it.
SoundPlayer::SoundPlayer() = default;
SoundPlayer::~SoundPlayer() = default;

bool SoundPlayer::Play(const QString& path) {
  if (!QFileInfo(path).isFile()) return false;
  const QAudioDevice output = QMediaDevices::defaultAudioOutput();
  if (output.isNull()) return false;
  if (effect_ == nullptr) effect_ = std::make_unique<QSoundEffect>(output);
  effect_->stop();
  effect_->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
  effect_->play();
  return true;
}

}  // namespace zefa::ui
