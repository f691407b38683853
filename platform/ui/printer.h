#pragma once
// The printer a printout is printed on: the system's printer, asked through
// the print dialog, or a PDF file written without asking. Its page orientation
// holds for every job until it is set again.

#include <QPrinter>
#include <limits>
#include <optional>
#include <string>

#include "platform/ui/geometry.h"

class QWidget;

namespace zefa::ui {

class Printout;

inline constexpr int kPortrait = 1;
inline constexpr int kLandscape = 2;

class Printer {
 public:
  // The system's default printer.
  Printer();
  // Writes every job into this PDF file, replacing it; never shows a dialog.
  explicit Printer(const std::string& pdfFile);
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // 1 portrait, 2 landscape; any other value is ignored.
  void SetOrientation(int orientation);
  int Orientation() const;

  // Prints the printout's pages (see Printout): with prompt, the print dialog
  // asks first and may choose the pages. The pages run from the first chosen
  // one and stop at the last chosen one or before the first that HasPage
  // denies. False when the dialog is cancelled or the printer fails (told to
  // the user).
  bool Print(QWidget* parent, Printout& printout, bool prompt);
  // The page set-up dialog (paper, orientation, margins) for the following
  // jobs; false when it is cancelled. A PDF printer has none: true at once.
  bool Setup(QWidget* parent);

 private:
  struct PageRange {
    int first = 1;
    int last = std::numeric_limits<int>::max();
  };
  // The pages to print, from the printout's dialog data and, with prompt, the
  // dialog's answer; nullopt when the dialog is cancelled.
  std::optional<PageRange> ChoosePages(QWidget* parent, Printout& printout, bool prompt);
  bool PrintPages(Printout& printout, PageRange pages);

  QPrinter printer_;
  bool toPdf_ = false;
};

// The program's printer, which the application installs once it has made it;
// null until then (the windows' Print buttons then print nothing).
Printer* ProgramPrinter();
void SetProgramPrinter(Printer* printer);

}  // namespace zefa::ui
