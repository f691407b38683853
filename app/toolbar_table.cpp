/*
 * Holds the toolbar as one constant table of rows and builds the Qt toolbar from it. FillToolbar
 * walks the rows in table order, so moving a row moves its button. A row is either a button or a
 * gap, told apart by its command id alone; a button's row turns into an action that passes its id
 * to the caller's callback. ToolbarTable gives other code the same rows to read.
 */
#include "app/toolbar_table.h"

#include <QIcon>
#include <QWidget>

#include "platform/ui/resource_images.h"

namespace zefa {

namespace {

// Leaves the gap at its default of 0. The id must not be 0, or FillToolbar would take the row for
// a separator.
constexpr ToolbarEntry Button(int id, int bitmap, const char* text, const char* hint) {
  return {id, bitmap, text, hint};
}
// The id of 0 is what IsSeparator tests. Both texts are null here, so code that walks the table
// has to check for a separator before it reads them.
constexpr ToolbarEntry Separator(int width) { return {0, 0, nullptr, nullptr, width}; }

// clang-format off
constexpr ToolbarEntry kToolbar[] = {
  Button(24332, 24332, "Open...", "Opens an existing document"),
  Button(24333, 24333, "Save", "Saves the active document"),
  Separator(7),
  Button(18018, 18018, "Preferences", "Preferences"),
  Button(18900, 18900, "Plot Options", "Plot options"),
  Separator(9),
  Button(19706, 19706, "Spectrometer Design", "Spectrometer designing: insert new blocks, editing and erasing blocks"),
  Separator(2),
  Button(28881, 18523, "Optics settings : FAST EDITING", "Optical blocks tools"),
  Separator(8),
  Button(18820, 18820, "Production Mechanism", "Production mechanism"),
  Separator(8),
  Button(19901, 19901, "Tune spectrometer for setting fragment on beam axis", "Brho- and Wien-values calculations"),
  Button(18859, 18859, "Goodies", "Goodies"),
  Separator(10),
  Button(18876, 18876, "Physical calculator", "Physical Calculator: Energy, Brho, Eloss, velocity beta, range"),
  Button(8899, 8899, "Kinematics calculator", "Kinematics Calculator"),
  Button(10700, 10700, "Evaporation calculator", "Evaporation Calculator"),
  Button(21479, 21479, "Units Converter", "Units converter"),
  Button(10703, 10703, "Radiation residue calculator", "Radiation  residues calculator"),
  Button(93, 93, "Mathematical calculator", "Mathematical Calculator"),
  Separator(12),
  Button(14755, 14755, "PACE4 (fusion-evaporation code)", "Fusion-Evaporation code (Julian-PACE2-PACE3)"),
  Button(21478, 21478, "Spectrometric Calculator (outside program)", "Spectrometric Calculator (outside program)"),
  Button(22908, 22908, "The code \"CHARGE\"", "Charge states calculation - the code \"CHARGE\""),
  Button(22909, 22909, "The code \"GLOBAL\"", "Charge states calculation - the code \"GLOBAL\""),
  Button(22933, 22933, "The code \"ETACHA4\"", "Charge states calculation - the code \"ETACHA4\""),
  Separator(10),
  Button(18885, 18885, "Envelope plot", nullptr),
  Button(18870, 18870, "Area of nuclei", "Transmission of some nuclei"),
  Button(18871, 18871, "All nuclei", "Transmission of all nuclei"),
  Button(18872, 18872, "Previous calculated area", "Transmission of previous calculated area"),
  Button(18875, 18875, "Clear all rate calculations", "Clear all previous calculations"),
  Separator(10),
  Button(36289, 36289, "Block selection distributions", "Block selection distributions"),
  Button(36290, 36290, "Angular distributions", "Angular distributions"),
  Button(36291, 36291, "Horizontal (X) space distributions", "X selection plots"),
  Button(36292, 36292, "Vertical (Y) space distributions", "Y selection plots"),
  Button(36294, 36294, "Energy distribution", "Energy distributions"),
  Button(36297, 36297, "Beam and Setting fragment charge state distributions", nullptr),
  Separator(4),
  Button(18883, 18883, "Brho selection plot", "Brho selection plot"),
  Button(18884, 18884, "Wedge selection plot", "Wedge selection plot"),
  Separator(12),
  Button(11855, 11855, "Monte Carlo calculation of transmission", "Monte Carlo calculation of transmission"),
  Separator(10),
  Button(14250, 12756, "Project web site", "Project web site"),
};
// clang-format on

// The button's image, drawn at whatever size and scale the toolbar asks for.
QIcon ButtonIcon(int bitmap) { return QIcon(ui::ResourceImagePath(bitmap)); }

}  // namespace

// The span points at a constant of static storage, so callers may keep it as long as the program
// runs.
std::span<const ToolbarEntry> ToolbarTable() { return kToolbar; }

// Rows are appended and nothing is removed first, so a second call on the same bar would double
// the buttons.
void FillToolbar(QToolBar& bar, const CommandCallback& onCommand) {
  bar.setProperty("id", kToolbarId);
  bar.setObjectName("Toolbar");
  bar.setWindowTitle("Toolbar");
  for (const ToolbarEntry& entry : kToolbar) {
    // A plain widget of fixed width makes the gap, since each separator row has its own width,
    // from 2 to 12 pixels. The row ends here, before its null text is used.
    if (entry.IsSeparator()) {
      auto* gap = new QWidget(&bar);
      gap->setFixedWidth(entry.gap);
      bar.addWidget(gap);
      continue;
    }
    QAction* action = MakeCommandAction(&bar, entry.id, QString::fromUtf8(entry.text), entry.hint, onCommand);
    // The image goes by the bitmap number, which can differ from the command id: the fast editing
    // button sends 28881 but shows image 18523.
    action->setIcon(ButtonIcon(entry.bitmap));
    // A row without a hint, such as "Envelope plot", shows its menu text as the tool tip.
    action->setToolTip(QString::fromUtf8(entry.hint ? entry.hint : entry.text));
    action->setEnabled(false);  // until the command enablers have run
    bar.addAction(action);
  }
}

}  // namespace zefa
