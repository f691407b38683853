/*
 * Asks for a file name or a colour in a modal Qt dialog over the active window; an empty optional
 * means that the user gave no answer.
 */
#include "platform/ui/qt_system_dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>

namespace zefa::ui {

std::optional<std::string> QtSystemDialogs::AskFileName(const FileRequest& request) {
  QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(request.title),
                     QString::fromStdString(request.folder),
                     QString::fromStdString(request.filter));
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // AnyFile accepts a name that does not exist yet, when opening as well as when saving.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!request.fileName.empty()) dialog.selectFile(QString::fromStdString(request.fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

std::optional<Colour> QtSystemDialogs::AskColour(Colour initial) {
  const QColor colour = QColorDialog::getColor(ToQColor(initial), QApplication::activeWindow());
  // A cancelled colour dialog returns an invalid QColor, so the initial colour never passes for a
  // choice.
  if (!colour.isValid()) return std::nullopt;
  return FromQColor(colour);
}

}  // namespace zefa::ui
