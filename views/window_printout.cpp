/*
 * Prints windows and dialogs by two routes. TWindowPrintout lets the window paint itself on the
 * printer's DC, with a global flag set meanwhile and, if wanted, its client area scaled to the
 * page. DialogPrintout maps the dialog's pixels to the page and has DrawShownDialog redraw the
 * controls as text and frames, by walking the widget tree. Both take their margins from PrintArea
 * and put back the map mode they change, and PrintShownDialog is the entry that sends a dialog to
 * the program's printer.
 */
#include "views/window_printout.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <algorithm>
#include <utility>

#include "foundation/scoped_value.h"
#include "platform/ui/printer.h"
#include "platform/ui/window.h"

namespace zefa {

// Each margin is a fortieth of the page, and the modes cut further only from the right and bottom,
// so the top left corner stays put. On a page of 800 x 1200 the plain area is 760 x 1140, mode 2
// leaves 740 x 540 and mode 5 leaves 160 x 240.
ui::Rect PrintArea(const ui::Rect& page, int mode) {
  const int w = page.Width();
  const int h = page.Height();
  ui::Rect area{page.left + w / 40, page.top + h / 40, page.right - w / 40, page.bottom - h / 40};
  switch (mode) {
    case 1:
      area.right -= w / 40;
      area.bottom -= h / 40;
      break;
    case 2:
      area.right -= w / 40;
      area.bottom -= h / 2;
      break;
    case 5:
      area.right -= 3 * w / 4;
      area.bottom -= 3 * h / 4;
      break;
    default: break;
  }
  return area;
}

TWindowPrintout::TWindowPrintout(std::string title, ui::Window& window)
    : ui::Printout(std::move(title)), window_(window) {}

void TWindowPrintout::PrintPage(int, const ui::Rect& rect) {
  ui::DC& dc = *PrintDC();
  ui::Rect area = PrintArea(rect, gPrintAreaMode);
  const ui::MapMode previousMode = dc.GetMapMode();
  const ui::Size previousWindowExt = dc.GetWindowExt();
  const ui::Size previousViewportExt = dc.GetViewportExt();
  const ui::Rect client = window_.ClientRect();
  if (scaleToWindow_) {
    dc.SetMapMode(mapMode_);
    dc.SetViewportExt({rect.Width(), rect.Height()});
    // The client size becomes the window extent against the whole page as viewport, so the window
    // can go on drawing in its own coordinates.
    dc.SetWindowExt({client.Width(), client.Height()});
    dc.IntersectClipRect(client);
    // The area was worked out in device units; it must be converted after the mapping is set,
    // since Paint receives it in logical ones.
    area = dc.DPtoLP(area);
  }
  {
    // The flag must cover Paint and nothing more: the braces restore it before the repaint below,
    // which draws for the screen.
    ScopedValue printing(gWindowPrinting, true);
    window_.Paint(dc, false, area);
  }
  if (scaleToWindow_) {
    dc.SetWindowExt(previousWindowExt);
    dc.SetViewportExt(previousViewportExt);
    dc.SetMapMode(previousMode);
    dc.ClearClip();
  }
  // Draws at once rather than queueing an update, so anything Paint worked out for the page is
  // worked out again for the screen.
  window_.repaint();
}

namespace {

// Matches no case in the switch, so nothing more is cut off.
constexpr int kPrintMarginsOnly = 0;  // PrintArea: the page less its margins
constexpr int kPrintGap = 2;          // between a frame and its text, dialog units

// The dialog's own font, at the pixel height it has on the screen.
ui::FontSpec DialogPrintFont(const QWidget& dialog) {
  ui::FontSpec font;
  font.face = dialog.font().family().toStdString();
  // A negative height asks for the character height rather than the cell height, as in Windows
  // fonts. QFontInfo gives the pixel size even of a font set in points, for which QFont itself
  // returns -1.
  font.height = -QFontInfo(dialog.font()).pixelSize();
  return font;
}

// mapTo adds up the offsets of nested containers, so the control must be a descendant of the
// dialog. Right and bottom lie one past the last pixel.
ui::Rect ControlExtentIn(const QWidget& dialog, const QWidget& control) {
  const QPoint origin = control.mapTo(&dialog, QPoint(0, 0));
  return {origin.x(), origin.y(), origin.x() + control.width(), origin.y() + control.height()};
}

class ShownDialogPainter {
 public:
  ShownDialogPainter(const QWidget& dialog, ui::DC& dc) : dialog_(dialog), dc_(dc) {
    // Measured from the font selected at this moment, so the dialog's font must be in the DC
    // before the painter is made.
    lineHeight_ = dc_.GetTextMetrics().height;
  }

  void Walk(const QWidget& parent) {
    for (const QObject* child : parent.children()) {
      const auto* widget = qobject_cast<const QWidget*>(child);
      // isHidden is true only for widgets hidden themselves, so a dialog not on the screen can
      // still be drawn. Skipping a widget skips its whole subtree; child windows such as popups
      // are left out as well.
      if (widget == nullptr || widget->isHidden() || widget->isWindow()) continue;
      if (!Draw(*widget)) Walk(*widget);
    }
  }

 private:
  // Draws a control; false for a container, whose children are walked.
  bool Draw(const QWidget& w) {
    const ui::Rect r = ControlExtentIn(dialog_, w);
    if (const auto* label = qobject_cast<const QLabel*>(&w)) {
      Lines(label->text(), r, label->alignment());
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(&w)) {
      dc_.Rectangle(r);
      Lines(edit->text(), Inset(r), edit->alignment());
    } else if (const auto* combo = qobject_cast<const QComboBox*>(&w)) {
      dc_.Rectangle(r);
      Lines(combo->currentText(), Inset(r), Qt::AlignLeft);
    } else if (const auto* text = qobject_cast<const QPlainTextEdit*>(&w)) {
      dc_.Rectangle(r);
      // Starts at the first line of the text, wherever the control is scrolled.
      Lines(text->toPlainText(), Inset(r), Qt::AlignLeft | Qt::AlignTop);
    } else if (const auto* tree = qobject_cast<const QTreeWidget*>(&w)) {
      Table(*tree, r);
    } else if (const auto* group = qobject_cast<const QGroupBox*>(&w)) {
      // The frame begins half a text line down, so that the title, drawn at the top, sits across
      // it: 8 pixels for a line height of 16.
      dc_.Rectangle({r.left, r.top + lineHeight_ / 2, r.right, r.bottom});
      if (!group->title().isEmpty()) Title(group->title(), r.left + 2 * kPrintGap, r.top);
      // The frame is done, but the controls inside are children and still have to be walked.
      return false;
    } else if (qobject_cast<const QRadioButton*>(&w) || qobject_cast<const QCheckBox*>(&w)) {
      // Must come before the general button branch: both classes derive from QAbstractButton and
      // would otherwise be boxed like push buttons.
      Mark(*static_cast<const QAbstractButton*>(&w), r);
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(&w)) {
      if (button->text().isEmpty()) return true;  // a picture alone is not printed
      dc_.Rectangle(r);
      Lines(button->text(), r, Qt::AlignCenter);
    } else {
      // Any other widget draws nothing itself. A spin box still prints its value, through the line
      // edit among its children.
      return false;
    }
    return true;
  }

  ui::Rect Inset(const ui::Rect& r) const { return {r.left + kPrintGap, r.top, r.right - kPrintGap, r.bottom}; }

  void Text(const QString& text, int x, int y, ui::TextAlign align) {
    dc_.SetTextAlign(align);
    dc_.TextOut({x, y}, text.toStdString());
  }

  // A text that interrupts the frame line it stands on.
  void Title(const QString& text, int x, int y) {
    // The opaque white background wipes out the frame line behind the letters. Both settings are
    // put back because the other texts are drawn transparently.
    const ui::Colour paper = dc_.SetBkColour(ui::Rgb(255, 255, 255));
    const ui::BackgroundMode mode = dc_.SetBkMode(ui::BackgroundMode::kOpaque);
    Text(text, x, y, ui::TextAlign::kLeft);
    dc_.SetBkMode(mode);
    dc_.SetBkColour(paper);
  }

  // The lines of the text placed in the rectangle by the alignment.
  void Lines(const QString& text, const ui::Rect& r, Qt::Alignment alignment) {
    const QStringList lines = text.split('\n');
    const int height = static_cast<int>(lines.size()) * lineHeight_;
    // Centred vertically unless the alignment says top or bottom: two lines of 16 in a rectangle
    // 40 high start 4 below its top. Lines break only at newlines, and a block taller than the
    // rectangle sticks out at both ends.
    int y = r.top + (r.Height() - height) / 2;
    if (alignment & Qt::AlignTop) y = r.top;
    if (alignment & Qt::AlignBottom) y = r.bottom - height;
    ui::TextAlign align = ui::TextAlign::kLeft;
    int x = r.left;
    if (alignment & Qt::AlignRight) align = ui::TextAlign::kRight, x = r.right;
    // x is the point the alignment refers to, so the two must change together; centring is tested
    // last and wins over right.
    if (alignment & Qt::AlignHCenter) align = ui::TextAlign::kCenter, x = (r.left + r.right) / 2;
    for (const QString& line : lines) {
      Text(line, x, y, align);
      y += lineHeight_;
    }
  }

  // A radio button's circle or a check box's square, filled when checked, then its text.
  void Mark(const QAbstractButton& button, const ui::Rect& r) {
    // A line height of 16 gives a mark of 10, centred on the height of the control.
    const int size = lineHeight_ * 2 / 3;
    const int top = r.top + (r.Height() - size) / 2;
    const ui::Rect mark{r.left, top, r.left + size, top + size};
    const ui::Brush brush = dc_.SelectBrush(button.isChecked() ? ui::Brush::Solid(0) : ui::Brush::Hollow());
    if (qobject_cast<const QRadioButton*>(&button))
      dc_.Ellipse(mark);
    else
      dc_.Rectangle(mark);
    dc_.SelectBrush(brush);
    Lines(button.text(), {mark.right + 2 * kPrintGap, r.top, r.right, r.bottom}, Qt::AlignLeft);
  }

  // The column titles on one line, then one line per row, each column at its width from the list's left edge.
  void Table(const QTreeWidget& tree, const ui::Rect& r) {
    dc_.Rectangle(r);
    const QTreeWidgetItem* header = tree.headerItem();
    int y = r.top + kPrintGap;
    // Titles and items share this lambda, which moves y on by reference, so each call prints the
    // next line down.
    const auto row = [&](const auto& cell) {
      int x = r.left + kPrintGap;
      for (int c = 0; c < tree.columnCount(); ++c) {
        // Hidden columns take no width, so later ones move left as on the screen.
        if (tree.isColumnHidden(c)) continue;
        Text(cell(c), x, y, ui::TextAlign::kLeft);
        x += tree.columnWidth(c);
      }
      y += lineHeight_;
    };
    if (header != nullptr && !tree.isHeaderHidden()) row([header](int c) { return header->text(c); });
    // Visits top-level items only; children of an item are not printed.
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = tree.topLevelItem(i);
      row([item](int c) { return item->text(c); });
    }
  }

  const QWidget& dialog_;
  ui::DC& dc_;
  int lineHeight_ = 0;
};

}  // namespace

DialogPrintout::DialogPrintout(std::string title, const QWidget& dialog)
    : ui::Printout(std::move(title)), dialog_(dialog) {}

void DialogPrintout::PrintPage(int, const ui::Rect& rect) {
  ui::DC& dc = *PrintDC();
  const ui::Rect area = PrintArea(rect, kPrintMarginsOnly);
  const ui::MapMode mode = dc.GetMapMode();
  const ui::Point viewportOrg = dc.GetViewportOrg();
  // One scale for both axes keeps the dialog's proportions: 400 x 300 pixels in an area of 760 x
  // 1140 are enlarged 1.9 times, to 760 x 570.
  dc.SetMapMode(ui::MapMode::kIsotropic);
  // At least 1 each way, because the extent is a divisor in the mapping.
  dc.SetWindowExt({std::max(dialog_.width(), 1), std::max(dialog_.height(), 1)});
  dc.SetViewportExt({area.Width(), area.Height()});
  // Puts the dialog's (0, 0) at the corner inside the margins.
  dc.SetViewportOrg({area.left, area.top});
  DrawShownDialog(dialog_, dc);
  dc.SetMapMode(mode);
  dc.SetViewportOrg(viewportOrg);
}

// Each call that selects or sets returns the former value, which is put back at the end, so the
// caller's DC keeps its state. The hollow brush and transparent background let frames and texts
// overlap without erasing each other.
void DrawShownDialog(const QWidget& dialog, ui::DC& dc) {
  const ui::FontSpec font = dc.SelectFont(DialogPrintFont(dialog));
  const ui::Pen pen = dc.SelectPen(ui::Pen{});
  const ui::Brush brush = dc.SelectBrush(ui::Brush::Hollow());
  const ui::BackgroundMode background = dc.SetBkMode(ui::BackgroundMode::kTransparent);
  const ui::TextAlign align = dc.SetTextAlign(ui::TextAlign::kLeft);
  ShownDialogPainter(dialog, dc).Walk(dialog);
  dc.SetTextAlign(align);
  dc.SetBkMode(background);
  dc.SelectBrush(brush);
  dc.SelectPen(pen);
  dc.SelectFont(font);
}

void PrintShownDialog(QWidget& dialog, const std::string& title) {
  ui::Printer* printer = ui::ProgramPrinter();
  if (printer == nullptr) return;
  printer->SetOrientation(ui::kPortrait);
  DialogPrintout printout(title, dialog);
  printer->Print(&dialog, printout, true);
}

}  // namespace zefa
