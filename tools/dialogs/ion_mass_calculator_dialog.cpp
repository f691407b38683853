/*
 * Shows the masses of one nucleus as atom, ion and bare nucleus beside a table of its charge
 * states, on top of the choose-ion dialog. CheckNucleus leads into Update, which rebuilds the
 * table when Z has changed, refreshes the three result rows and marks the current charge. A click
 * in the table goes the other way, through ListChosen to SetChargeState.
 */
#include "tools/dialogs/ion_mass_calculator_dialog.h"

#include <QIcon>
#include <QLayout>
#include <QPixmap>
#include <QTreeWidget>
#include <algorithm>

#include "foundation/ionization.h"
#include "platform/system/user_channel.h"
#include "platform/ui/report_list_view.h"
#include "platform/ui/resource_images.h"
#include "platform/ui/shell_open.h"
#include "platform/ui/tree_rows.h"
#include "settings/internet_options.h"
#include "tools/nucleardata/ion_mass_view.h"

namespace zefa::ui {

namespace {

constexpr int kIonMassPickInPlace = 1;
constexpr int kIonColumnSlack = 3;
constexpr int kLinkButton = 9;

const std::vector<ReportColumn>& IonColumns() {
  static const std::vector<ReportColumn> columns = {
      {"Shl.   Z", 0, 90},          {"Q   ", 1, 60},    {"IsoelSeq", 2, 90},
      {"  Ground Shells", 0, 200}, {"Ioniz,Energy", 0, 120}, {"Total BE", 0, 120},
  };
  return columns;
}

// The picture of a principal shell number 0..7.
QIcon ShellImage(int shell) {
  // The clamp keeps the path within the eight pictures: shell 9 would show picture 7.
  const QString path = QString(":/images/shells/shell_%1.svg").arg(std::clamp(shell, 0, 7));
  return QIcon(QPixmap::fromImage(ReadResourceImage(path, {15, 16})));
}

}  // namespace

TIonisationCalculDlg::TIonisationCalculDlg(QWidget* parent, Celement& ion)
    : TCN1Dlg(parent, ion, nullptr, kIonMassPickInPlace, nullptr, false, kIonMassCalculatorDialog),
      list_(new TMListWindow(*this, kIonList)) {
  OnCommand(kCmListSelectionChanged, [this] { ListChosen(); });
  OnCommand(kLinkButton, [this] { OpenLink(); });
}

void TIonisationCalculDlg::SetupWindow() {
  ShowControl(kIdOk, false);
  SetBackgroundColour(Rgb(210, 220, 235));
  SetStaticTextColour(Rgb(85, 0, 0));
  list_->SetupCommonLook();
  if (QTreeWidget* list = list_->List()) list->setIconSize({15, 16});
  // Applies the pending layout now, so the list has its laid-out size when the columns are set.
  if (layout() != nullptr) layout()->activate();
  list_->SetColumns(IonColumns(), kIonColumnSlack);
  // Called last, so that a nucleus check made by the base set-up finds the list with its columns.
  TCN1Dlg::SetupWindow();
}

void TIonisationCalculDlg::CheckNucleus(bool forceError) {
  TCN1Dlg::CheckNucleus(forceError);
  if (checkReady_) Update();
}

void TIonisationCalculDlg::Update() {
  const int Z = edited_.GetZ();
  if (Z != shownZ_) Rebuild();
  // For carbon with Q = 4 the rows show the charges 0, 4 and 6.
  const int charges[] = {0, edited_.GetQ(), Z};
  for (int row = 0; row < 3; ++row) {
    const IonMassRow texts = IonMassRowTexts(edited_, charges[row]);
    SetText(kIonShellsFirst + row, texts.configuration);
    SetText(kIonBindingFirst + row, texts.bindingKeV);
    SetText(kIonAmuFirst + row, texts.massAmu);
    SetText(kIonGeVFirst + row, texts.massGeV);
  }
  // A selection that notified would reach ListChosen, which sets the charge state again.
  SelectRowQuietly(list_->List(), edited_.GetQ());
}

void TIonisationCalculDlg::Rebuild() {
  QTreeWidget* list = list_->List();
  if (list == nullptr) return;
  list->clear();
  const int Z = edited_.GetZ();
  // Stored before the return for a Z above the table's limit, so such a nucleus gets its title and
  // an empty list once, not on each update.
  shownZ_ = Z;
  SetText(kIonTitleText, IonTitleLine(edited_));
  if (Z > kIonizationMaxZ) return;
  // Row q stands for charge state q, and ListChosen relies on that, so no row may be skipped or
  // sorted elsewhere. Carbon gets rows 0 to 5; the bare ion has none.
  for (int q = 0; q < Z; ++q) {
    QStringList cells{QString::asprintf("   %d", Z)};
    for (const std::string& cell : IonListCells(Z, q)) cells << QString::fromStdString(cell);
    auto* item = new QTreeWidgetItem(list, cells);
    const int shell = gIonization != nullptr ? gIonization->GetShellNumber(Z, q) : 0;
    item->setIcon(0, ShellImage(shell));
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(2, Qt::AlignCenter);
  }
}

void TIonisationCalculDlg::ListChosen() {
  if (!IsReady()) return;
  const int row = list_->SelectedRow();
  if (row >= 0) SetChargeState(row);
}

void TIonisationCalculDlg::OpenLink() {
  if (gAtomicSpectraBase.empty()) {
    User().MessageBox("The address of the atomic spectra pages is not configured:\n"
                      "\"Atomic spectra\" of [Outside pages] in the program settings.",
                      "Link", mb::kIconInformation);
    return;
  }
  OpenWebPage(gAtomicSpectraBase, "PhysRefData/ASD/ionEnergy.html");
}

}  // namespace zefa::ui
