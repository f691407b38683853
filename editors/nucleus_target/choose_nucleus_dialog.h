#pragma once
// TCNSDlg: the modal dialog in which the user picks one nucleus (mass number,
// element, Z), with step buttons for Z and N and a pick on the chart of
// nuclides. Many dialogs derive from it: they inherit the nucleus controls,
// their check and the chart pick, and hook their own results in through the
// virtual operations.
//
// Result protocol: Execute returns kIdOk when the user accepted; the caller's
// nucleus and gSelectedNucleus then hold the choice and the result flag is 1.
// The result flag 2 (closing table button 535) asks the caller to run the
// chart pick (main window command 26205) and open the dialog again on
// gSelectedNucleus. The in-place table button 9665 sends 26205 itself.

#include <string>

#include "foundation/nucleus.h"
#include "platform/ui/dialog.h"

namespace zefa::ui {

// Dialog resources: the nucleus alone (table button 535), the ion with its
// charge state, and the nucleus with one charge state per stage.
inline constexpr int kChooseNucleusDialog = 1020;
inline constexpr int kChooseIonDialog = 1022;
inline constexpr int kChooseFragmentDialog = 1007;

// Controls of every choose-nucleus layout.
enum ChooseNucleusControl : int {
  kMassEdit = 530,
  kElementEdit = 531,
  kProtonEdit = 532,
  kChargeEdit = 533,
  kTableCloseButton = 535,
  kStateText = 536,
  kTableButton = 9665,
  kZMinusButton = 9660,
  kZPlusButton = 9661,
  kNMinusButton = 9662,
  kNPlusButton = 9663,
};

// Characters an edit of the nucleus takes.
inline constexpr int kNucleusTextLimit = 15;

// Bounds of an acceptable nucleus.
inline constexpr int kMaxChooseZ = 200;
inline constexpr int kMaxChooseN = 500;
inline constexpr int kMaxChooseA = 700;

// The nuclide state of a failed check.
inline constexpr int kInvalidNucleus = -1;

// Registers the residue chooser (kChooseResidueDialog): this dialog on the
// residue, captioned "Residue", without the chart button.
void RegisterChooseResidueDialog();

class TCNSDlg : public Dialog {
  Q_OBJECT

 public:
  // mode % 10 == 1: the table button picks in place (id 9665), otherwise it
  // closes the dialog with result flag 2 (id 535); mode > 9 hides it. With
  // derivedSetup a derived dialog finishes the set-up (readiness and first
  // check) in its own SetupWindow. caption may be null (the layout's).
  TCNSDlg(QWidget* parent, Celement& nucleus, const char* caption, int mode, int* result,
          bool derivedSetup, int resourceId);

  // State of the last check: -1 invalid, 0 not in the chart, 1..18 a nuclide state.
  int GetNuclideState() const { return state_; }
  const Celement& EditedNucleus() const { return edited_; }

  // Rewrites the three edits from the edited nucleus (no change handlers), then checks.
  void ShowNucleus();
  // Shows or hides the edits, their labels, the state text and the buttons of the nucleus.
  void ShowNucleusControls(bool show);

  // While the chart pick runs the dialog hides without ending its modal run.
  void setVisible(bool visible) override;

 protected:
  void SetupWindow() override;
  void CmOk() override;
  // Validates the edited nucleus and shows its state; acts only once the check is ready.
  virtual void CheckNucleus(bool forceError);
  // Writes the result back into the caller's nucleus and gSelectedNucleus.
  virtual void StoreNucleus();
  virtual void OnNucleusValid() {}
  virtual void OnNucleusInvalid() {}

  void EvChangeA();
  void EvChangeElement();
  void EvChangeZ();
  void CmTableOfNuclides();
  void CmTableOfNuclidesClose();
  void CmZPlus() { Step(1, 0); }
  void CmZMinus() { Step(-1, 0); }
  void CmNPlus() { Step(0, 1); }
  void CmNMinus() { Step(0, -1); }

  // The whole number in a checked edit; a refused text reads as 0.
  int ReadNumber(int id) const;
  void WriteNumber(int id, int value);
  // True after telling the user that the element edit names no element.
  bool RefuseUnknownElement();
  // Set-up's last step: both readiness flags, then the first check.
  void FinishSetup();
  // The check acts only while this is set.
  bool checkReady_ = false;
  Celement edited_;

 private:
  void Step(int dZ, int dN);
  // The edited nucleus := (Z, A - Z, Q); an A below Z gives N = 0.
  void SetNucleus(int Z, int A, int Q);
  // The check after an edit: forced to fail when the A typed is not the nucleus's.
  void CheckTyped(int typedA);
  // False when the layout's edit id holds a text that is no whole number.
  bool NumberTyped(int id) const;
  // False when the layout's element edit holds a text that is neither the nucleus's symbol
  // nor any element's.
  bool ElementKnown() const;

  Celement& caller_;
  int mode_;
  int* result_;
  bool derivedSetup_;
  int state_ = kInvalidNucleus;
  bool pickingOnChart_ = false;
};

}  // namespace zefa::ui
