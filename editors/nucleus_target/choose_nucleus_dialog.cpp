/*
 * Edits one nucleus through linked mass, element and Z edits, step buttons and a pick on the
 * chart. The handlers work on the copy edited_, rewrite the dependent fields with notifications
 * suspended and end in CheckNucleus, which sets state_ and calls the valid or invalid hook. CmOk
 * relies on that state: an invalid nucleus keeps the dialog open, a valid one goes to the caller
 * through StoreNucleus. Checks do nothing until FinishSetup raises checkReady_, so a dialog built
 * with derivedSetup has to make that call itself.
 */
#include "editors/nucleus_target/choose_nucleus_dialog.h"

#include <QAbstractButton>
#include <QWidget>
#include <algorithm>
#include <optional>

#include "platform/ui/command_ids.h"
#include "foundation/charge_state_setting.h"
#include "foundation/chart_tables.h"
#include "foundation/element_tables.h"
#include "platform/system/user_channel.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/controls.h"
#include "settings/global_objects.h"
#include "settings/version_number.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

// The nucleus controls with their labels and frame (538 to 543), shown and hidden together.
constexpr int kNucleusControls[] = {kMassEdit,    kElementEdit,  kProtonEdit,   kStateText,
                                    kZMinusButton, kZPlusButton, kNMinusButton, kNPlusButton,
                                    538,          539,           540,           541,
                                    542,          543};

// Far beyond any nucleus; keeps a typed 1e300 inside an int.
constexpr double kNumberBound = 1e9;

}  // namespace

// edited_ is a copy while caller_ stays a reference, so cancelling leaves the caller's nucleus as
// it was, and that nucleus must outlive the dialog. The result flag is zeroed at once; it stays 0
// unless OK or the closing table button sets it.
TCNSDlg::TCNSDlg(QWidget* parent, Celement& nucleus, const char* caption, int mode, int* result,
                 bool derivedSetup, int resourceId)
    : Dialog(parent, resourceId),
      edited_(nucleus),
      caller_(nucleus),
      mode_(mode),
      result_(result),
      derivedSetup_(derivedSetup) {
  if (caption != nullptr) SetCaption(caption);
  if (result_ != nullptr) *result_ = 0;

  // The layout's table button takes the id of what it does in this mode.
  QWidget* table = FindControlById(*this, kTableCloseButton);
  if (table == nullptr) table = FindControlById(*this, kTableButton);
  if (auto* button = qobject_cast<QAbstractButton*>(table)) {
    // The last digit of the mode picks the action and a value above 9 hides the button: 1 picks in
    // place, 10 means closing but hidden, 11 in place but hidden.
    const int id = mode_ % 10 == 1 ? kTableButton : kTableCloseButton;
    button->setProperty("id", id);
    // Cuts any earlier connection from this button to the dialog; one still bound to the layout's
    // id would otherwise fire beside the new one.
    disconnect(button, &QAbstractButton::clicked, this, nullptr);
    connect(button, &QAbstractButton::clicked, this, [this, id] { Command(id); });
  }

  SetButtonGlyphs(*this, {{kTableCloseButton, 13397, 24}, {kTableButton, 13397, 24}, {kZMinusButton, 13399, 14},
                          {kZPlusButton, 13398, 14},      {kNMinusButton, 13399, 14}, {kNPlusButton, 13398, 14},
                          {kIdOk, 18593, 18},             {kIdCancel, 18594, 18}});
  for (int id : {kMassEdit, kElementEdit, kProtonEdit}) SetTextLimit(id, kNucleusTextLimit);
  SetNumberField(kMassEdit, "Mass number A", kAnyWholeNumber);
  SetNumberField(kProtonEdit, "Atomic number Z", kAnyWholeNumber);

  OnChange(kMassEdit, [this] { EvChangeA(); });
  OnChange(kElementEdit, [this] { EvChangeElement(); });
  OnChange(kProtonEdit, [this] { EvChangeZ(); });
  // Both ids run the table button; its id says which of the two it is.
  OnCommand(kTableButton, [this] { CmTableOfNuclides(); });
  OnCommand(kTableCloseButton, [this] { CmTableOfNuclidesClose(); });
  OnCommand(kZPlusButton, [this] { CmZPlus(); });
  OnCommand(kZMinusButton, [this] { CmZMinus(); });
  OnCommand(kNPlusButton, [this] { CmNPlus(); });
  OnCommand(kNMinusButton, [this] { CmNMinus(); });
}

// The flag is cleared first so that a check started while the edits are being filled returns at
// once. The mass goes in before the element, whose change handler reads it.
void TCNSDlg::SetupWindow() {
  checkReady_ = false;
  if (mode_ > 9) ShowControl(mode_ % 10 == 1 ? kTableButton : kTableCloseButton, false);
  WriteNumber(kMassEdit, edited_.GetA());
  SetText(kElementEdit, edited_.GetText(7));
  WriteNumber(kProtonEdit, edited_.GetZ());
  if (!derivedSetup_) FinishSetup();
}

// The flag has to be set before the check, or CheckNucleus would return at once, state_ would stay
// kInvalidNucleus and OK would be refused.
void TCNSDlg::FinishSetup() {
  checkReady_ = true;
  CheckNucleus(false);
}

// The clamp comes before the cast because converting a double that does not fit an int is
// undefined in C++.
int TCNSDlg::ReadNumber(int id) const {
  return static_cast<int>(std::clamp(FieldNumber(id).value_or(0), -kNumberBound, kNumberBound));
}

void TCNSDlg::WriteNumber(int id, int value) {
  // Keeps the field's own change handler from running on text the program writes, for instance
  // when EvChangeA corrects the mass it is handling.
  auto quiet = SuspendNotifications();
  SetText(id, std::to_string(value));
}

// Z = 6 with A = 14 gives N = 8. With A = 4 the difference is -2 and N becomes 0, so the nucleus
// has A = 6 and CheckTyped reports the typed 4 as an error.
void TCNSDlg::SetNucleus(int Z, int A, int Q) { edited_.Set(Z, std::max(A - Z, 0), Q); }

void TCNSDlg::CheckTyped(int typedA) { CheckNucleus(typedA != edited_.GetA()); }

void TCNSDlg::EvChangeA() {
  // A text that is no whole number yet stays as typed; the nucleus is in error meanwhile.
  if (!FieldNumber(kMassEdit)) return CheckNucleus(true);
  int A = ReadNumber(kMassEdit);
  // Zero and negative masses are replaced by 1 in the field too, so the typed and the stored A can
  // still agree. Q is kept here, unlike after a change of element or Z.
  if (A <= 0) {
    A = 1;
    WriteNumber(kMassEdit, A);
  }
  SetNucleus(edited_.GetZ(), A, edited_.GetQ());
  CheckTyped(A);
}

bool TCNSDlg::NumberTyped(int id) const {
  return FindControlById(*this, id) == nullptr || FieldNumber(id).has_value();
}

bool TCNSDlg::ElementKnown() const {
  if (FindControlById(*this, kElementEdit) == nullptr) return true;
  const std::string text = Text(kElementEdit);
  return text == edited_.GetText(7) || ElementFromSymbolText(text) >= 0;
}

bool TCNSDlg::RefuseUnknownElement() {
  if (ElementKnown()) return false;
  User().MessageBox(UnknownElementMessage(Text(kElementEdit)), "Error!", mb::kOk | mb::kIconError);
  return true;
}

void TCNSDlg::EvChangeElement() {
  if (!ElementKnown()) return CheckNucleus(true);  // the nucleus stays as it was
  std::string symbol = Text(kElementEdit);
  // A one-letter symbol is padded to two characters before parsing: "H" becomes "H ".
  if (symbol.size() == 1) symbol += ' ';
  edited_.Parse(symbol);
  const int Z = edited_.GetZ();
  const int A = ReadNumber(kMassEdit);
  // Q follows the new Z; a charge kept from a heavier element could exceed Z, which the check
  // refuses.
  SetNucleus(Z, A, Z);
  WriteNumber(kProtonEdit, Z);
  CheckTyped(A);
}

void TCNSDlg::EvChangeZ() {
  if (!FieldNumber(kProtonEdit)) return CheckNucleus(true);  // kept as typed, as A
  const int Z = ReadNumber(kProtonEdit);
  const int A = ReadNumber(kMassEdit);
  SetNucleus(Z, A, Z);
  {
    auto quiet = SuspendNotifications();
    SetText(kElementEdit, edited_.GetText(7));
  }
  CheckTyped(A);
}

// A step at a bound changes nothing: Z stops at 1 and kMaxChooseZ, N at 0 and kMaxChooseN. N is
// held while Z steps, so Z = 6, N = 6 goes to Z = 7, A = 13. Q is reset to Z in either case.
void TCNSDlg::Step(int dZ, int dN) {
  int Z = edited_.GetZ();
  int N = edited_.GetN();
  if ((dZ > 0 && Z < kMaxChooseZ) || (dZ < 0 && Z > 1)) Z += dZ;
  if ((dN > 0 && N < kMaxChooseN) || (dN < 0 && N > 0)) N += dN;
  edited_.Set(Z, N, Z);
  ShowNucleus();
}

void TCNSDlg::ShowNucleus() {
  {
    auto quiet = SuspendNotifications();
    SetText(kMassEdit, std::to_string(edited_.GetA()));
    SetText(kElementEdit, edited_.GetText(7));
    SetText(kProtonEdit, std::to_string(edited_.GetZ()));
  }
  CheckNucleus(false);
}

void TCNSDlg::ShowNucleusControls(bool show) {
  for (int id : kNucleusControls) {
    // Layouts differ, so an id that the present one lacks is skipped.
    if (QWidget* control = FindControlById(*this, id)) control->setVisible(show);
  }
  // In modes above 9 the table button was hidden by SetupWindow and must not reappear with the
  // rest.
  if (mode_ <= 9) ShowControl(mode_ % 10 == 1 ? kTableButton : kTableCloseButton, show);
}

// Sets state_ for CmOk and tells derived dialogs through one of the two hooks. A nucleus that is
// absent from the chart still counts as valid, with state 0; only the tests below or a forced
// error make it kInvalidNucleus.
void TCNSDlg::CheckNucleus(bool forceError) {
  if (!checkReady_) return;
  state_ = zefa::GetNuclideState(edited_);
  const int typedA = ReadNumber(kMassEdit);
  const int Z = edited_.GetZ();
  const int A = edited_.GetA();
  const int Q = edited_.GetQ();
  const bool known = ElementKnown();
  // Comparing typedA with A catches a mass below Z, which SetNucleus has turned into N = 0. The
  // mass bound of 700 is the sum of the bounds on Z and N, 200 + 500.
  const bool valid = Z >= 1 && Z <= kMaxChooseZ && Q >= 1 && Q <= Z && A >= Z && A <= kMaxChooseA &&
                     typedA == A && NumberTyped(kMassEdit) && NumberTyped(kProtonEdit) && known && !forceError;
  if (valid && state_ >= 0 && state_ < kNuclideStateCount) {
    SetText(kStateText, gNuclideStateText[state_]);
    OnNucleusValid();
  } else {
    SetText(kStateText, known ? std::string("ERROR!!") : UnknownElementMessage(Text(kElementEdit)));
    state_ = kInvalidNucleus;
    OnNucleusInvalid();
  }
}

// An invalid nucleus keeps the dialog open; an isotope missing from the chart only brings a notice
// and is then accepted. The choice is stored before the refresh commands are posted, so their
// handlers find the new nucleus.
void TCNSDlg::CmOk() {
  if (state_ == kInvalidNucleus) {
    if (!RefuseUnknownElement()) User().MessageBox("Error!", "Check cells!", mb::kOk | mb::kIconError);
    return;
  }
  if (state_ == kStateAbsent)
    User().MessageBox("This isotope doesn't exist!", std::string(kProductName) + " attention",
                      mb::kOk | mb::kIconInformation);
  StoreNucleus();
  Post(gMainWindowTarget, kCmRefreshSetupAndMenus);
  Post(gMainWindowTarget, kCmRefreshIsoTable);
  if (result_ != nullptr) *result_ = 1;
  CloseWindow(kIdOk);
}

void TCNSDlg::StoreNucleus() {
  caller_.Assign(edited_);
  if (gSelectedNucleus != nullptr) gSelectedNucleus->SetNucleus(caller_);
}

void TCNSDlg::setVisible(bool visible) {
  // QDialog would end the modal run when hidden; the pick hides only the window.
  if (!visible && pickingOnChart_) {
    QWidget::setVisible(false);
    return;
  }
  Dialog::setVisible(visible);
}

// The flag covers only the hide() call, so a later hide ends the modal run as usual.
// gSelectedNucleus carries the nucleus both ways: it is seeded from edited_ and read back right
// after Send, which therefore has to return only once the pick is over.
void TCNSDlg::CmTableOfNuclides() {
  if (gSelectedNucleus != nullptr) {
    pickingOnChart_ = true;
    hide();
    pickingOnChart_ = false;
    gSelectedNucleus->SetNucleus(edited_);
    Send(gMainWindowTarget, kCmChooseNucleusOnChart);
    edited_.Assign(*gSelectedNucleus);
  }
  if (QWidget* main = dynamic_cast<QWidget*>(gMainWindowTarget)) main->activateWindow();
  ShowNucleus();
  show();
  activateWindow();
}

// The dialog ends as cancelled, so only the flag value 2 tells the caller to run the chart pick; a
// plain Cancel leaves 0.
void TCNSDlg::CmTableOfNuclidesClose() {
  if (result_ != nullptr) *result_ = 2;
  CmCancel();
}

void RegisterChooseResidueDialog() {
  // Mode 10 hides the table button, so nothing here would set flag 2 and the result pointer can be
  // null.
  RegisterDialog(kChooseResidueDialog, [](QWidget* parent, Creglage& residue) {
    return TCNSDlg(parent, residue, "Residue", 10, nullptr, false, kChooseNucleusDialog).Execute();
  });
}

}  // namespace zefa::ui
