#pragma once
// TCalculDlg ("Goodies"): one fragment with its charge states traced through the
// line as set: its values after a chosen block, in that block when it is matter,
// the time of flight between two matter blocks, its range in a range material
// and its energy loss in a loss material. The numbers come from
// AnswerEnergyLoss; several may be open at once. The lists follow the line: after
// an edit they are filled again, each choice kept on its block (also one made in a
// list of the line before the edit), and a choice whose block left the line is
// dropped, its block named in the status line.

#include "views/listed_blocks.h"
#include "editors/nucleus_target/choose_fragment_dialog.h"
#include "foundation/compound.h"
#include "views/line_follower.h"

namespace zefa {
class BLOCK;
}

namespace zefa::ui {

inline constexpr int kEnergyLossCalculatorDialog = 1018;

// Controls addressed from outside the dialog (tests).
inline constexpr int kGoodiesAfterList = 693;
inline constexpr int kGoodiesStartList = 706;
inline constexpr int kGoodiesStopList = 24873;
inline constexpr int kGoodiesEnergyValue = 694;
inline constexpr int kGoodiesIntoText = 708;
inline constexpr int kGoodiesEnergyLossValue = 709;
inline constexpr int kGoodiesTofValue = 707;
inline constexpr int kGoodiesLengthValue = 714;
inline constexpr int kGoodiesPrintButton = 713;

class TCalculDlg : public TCN2Dlg, private LineFollower {
  Q_OBJECT

 public:
  explicit TCalculDlg(QWidget* parent);

 protected:
  void SetupWindow() override;
  void CmOk() override { CheckNucleus(false); }  // Enter checks the fragment again
  void CmCancel() override { CmQuit(); }
  void OnNucleusValid() override { Recalculate(); }
  void OnNucleusInvalid() override { BlankResults(); }
  void LineEdited() override;

 private:
  // Fills the lists from the line as it is now; the "after" list at entry `after` (clamped).
  void ListBlocks(int after);
  void SelectFlight(int start, int stop);
  // The lists again when the line was edited since they were filled, each choice on its block.
  void FollowLine();
  // The block of the "after" entry shown, and the "into" text.
  void TakeChosenBlock();
  void ChangeAfterBlock();
  void Recalculate();
  void BlankResults();
  void CmRangeTo();
  void CmEnergyLossTo();
  void CmQuit();

  Compound lossMaterial_;
  Compound rangeMaterial_;
  ListedBlocks after_;
  ListedBlocks flight_;  // of both time-of-flight lists
  BLOCK* chosen_ = nullptr;
  int result_ = 0;
  bool setupDone_ = false;
};

// Registers the calculator under its dialog resource: the launcher opens one
// more, modeless.
void RegisterEnergyLossCalculator();

}  // namespace zefa::ui
