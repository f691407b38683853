#pragma once
// A calculator window printed as its Print button prints it: into a PDF file
// on a PDF printer, and once more on a recording context for the texts
// drawn, and on an image of a portrait page for looking at it.

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/ui/painter_dc.h"
#include "platform/ui/printer.h"
#include "platform/ui/recording_dc.h"
#include "testing/gui_harness.h"
#include "testing/temp_folder.h"
#include "views/window_printout.h"

namespace zefa::testing {

struct PrintedDialog {
  std::string pdf;                 // the file's bytes
  std::vector<std::string> texts;  // of the recorded TextOut calls
};

inline PrintedDialog PrintThroughButton(QWidget& dialog, int button, const std::string& renderName) {
  PrintedDialog printed;
  testing::TempFolder folder;
  const std::string path = folder.Path() + "/printout.pdf";
  {
    ui::Printer pdf(path);
    ui::SetProgramPrinter(&pdf);
    testing_support::ClickControl(dialog, button);
    ui::SetProgramPrinter(nullptr);
  }
  printed.pdf = testing::ReadBytes(path);

  const ui::Rect page{0, 0, 827, 1169};
  DialogPrintout printout("Calculation", dialog);
  ui::RecordingDC recording;
  printout.SetPrintParams(&recording, {page.Width(), page.Height()});
  printout.PrintPage(1, page);
  for (const std::string& call : recording.Calls()) {
    if (call.rfind("TextOut ", 0) != 0) continue;
    const std::size_t open = call.find('"');
    printed.texts.push_back(call.substr(open + 1, call.rfind("\" ") - open - 1));
  }

  QImage image(page.Width(), page.Height(), QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    ui::PainterDC dc(painter);
    printout.SetPrintParams(&dc, {page.Width(), page.Height()});
    printout.PrintPage(1, page);
    printout.SetPrintParams(nullptr, {});
  }
  image.save(QString::fromStdString((testing::RenderingsFolder() / (renderName + ".png")).string()));
  return printed;
}

}  // namespace zefa::testing
