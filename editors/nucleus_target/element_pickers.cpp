/*
 * Runs two pickers and passes the user's choice back to the caller. The periodic table leaves a
 * number in a global, which has to be read after the dialog has closed and before another table is
 * opened, because the constructor resets it. The compound picker reads a dictionary file during
 * setup, lists the entries by category and writes the chosen one straight into the caller's
 * material before closing; cancelling leaves that material alone.
 */
#include "editors/nucleus_target/element_pickers.h"

#include <QMouseEvent>
#include <QTimer>
#include <optional>
#include <sstream>
#include <vector>

#include "foundation/paths.h"
#include "platform/system/file_text.h"
#include "platform/system/user_channel.h"
#include "platform/system/user_file_limits.h"
#include "settings/program_paths.h"
#include "views/picture_window.h"

namespace zefa::ui {

namespace {

constexpr int kPeriodicTablePicture = 17;
constexpr Colour kTableBackground = Rgb(213, 255, 255);

}  // namespace

TPTDlg::TPTDlg(QWidget* parent, int resourceId) : Dialog(parent, resourceId) {
  gPeriodicTableChoice = 0;
  SetBackgroundColour(kTableBackground);
  // Z is captured by value because the loop variable is gone by the time a button is pressed.
  // Carbon, Z = 6, answers to control 12606.
  for (int Z = 1; Z <= kLastTableElement; ++Z)
    OnCommand(kFirstElementButton + Z, [this, Z] { CmElement(Z); });
  OnCommand(kPictureButton, [this] {
    (new TShowBitWin(this, "Periodic Table of Elements ", kPeriodicTablePicture))->show();
  });
}

void TPTDlg::CmElement(int Z) {
  gPeriodicTableChoice = Z;
  CloseWindow(kIdOk);
}

void TPTDlg::CmCancel() {
  gPeriodicTableChoice = 0;
  Dialog::CmCancel();
}

void TPTDlg::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    CmCancel();
    return;
  }
  Dialog::mousePressEvent(event);
}

TCompoundDlg::TCompoundDlg(QWidget* parent, Compound& material, std::string path, int resourceId)
    : Dialog(parent, resourceId),
      material_(material),
      path_(path.empty() ? JoinPath(gProgramDir, "bin/compound.dat") : std::move(path)) {
  for (int k = 0; k < kDictionaryCategoryCount; ++k)
    OnCommand(kFirstInputButton + k, [this, k] { CmInput(k); });
}

void TCompoundDlg::SetupWindow() {
  const std::optional<std::string> text = ReadFileText(path_, kCompoundDictionaryFileLimit);
  if (!text) {
    User().MessageBox(path_, "Can't open file!", mb::kOk | mb::kIconError);
    // Closing waits for the event loop, so SetupWindow returns before the dialog is cancelled.
    // With this as the timer's context, Qt drops the call if the dialog is destroyed first.
    QTimer::singleShot(0, this, [this] { CloseWindow(kIdCancel); });
    return;
  }
  std::istringstream file(*text);
  dictionary_ = ReadCompoundDictionary(file);
  for (int k = 0; k < kDictionaryCategoryCount; ++k) {
    std::vector<std::string> lines;
    // Row n of a list must stay entry n of its category, since CmInput uses the selected row as
    // the index.
    for (const DictionaryEntry& entry : dictionary_.categories[k]) lines.push_back(DictionaryListText(entry));
    FillList(kFirstCategoryList + k, lines);
    if (!lines.empty()) SelectIndex(kFirstCategoryList + k, 0);
    EnableControl(kFirstInputButton + k, !lines.empty());
  }
  if (!dictionary_.problems.empty()) {
    std::string text = "Entries skipped in " + path_ + ":";
    for (const std::string& problem : dictionary_.problems) text += "\n" + problem;
    User().MessageBox(text, "Compounds", mb::kOk | mb::kIconWarning);
  }
}

void TCompoundDlg::CmInput(int category) {
  const int index = SelectedIndex(kFirstCategoryList + category);
  const auto& entries = dictionary_.categories[category];
  if (index < 0 || index >= static_cast<int>(entries.size())) return;
  ApplyDictionaryEntry(entries[index], category, material_);
  CloseWindow(kIdOk);
}

}  // namespace zefa::ui
