#pragma once
// TCalculDlg ("Goodies"): one fragment with its charge states traced through the
// line as set: its values after a chosen block, in that block when it is matter,
// the time of flight between two matter blocks, its range in a range material
// and its energy loss in a loss material. The numbers come from
// AnswerEnergyLoss; several may be open at once. After the line was edited the
// lists are filled again from the line, each at the entry it showed, before the
// blocks are used.

#include <cstdint>
#include <vector>

#include "editors/nucleus_target/choose_fragment_dialog.h"
#include "foundation/compound.h"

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

class TCalculDlg : public TCN2Dlg {
  Q_OBJECT

 public:
  explicit TCalculDlg(QWidget* parent);

 protected:
  void SetupWindow() override;
  void CmOk() override { CheckNucleus(false); }  // Enter checks the fragment again
  void CmCancel() override { CmQuit(); }
  void OnNucleusValid() override { Recalculate(); }
  void OnNucleusInvalid() override { BlankResults(); }

 private:
  // Fills the lists from the line as it is now; the "after" list at entry `after` (clamped).
  void ListBlocks(int after);
  void SelectFlight(int start, int stop);
  // The lists again when the line was edited since they were filled.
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
  std::vector<BLOCK*> afterBlocks_;
  std::vector<BLOCK*> flightBlocks_;
  BLOCK* chosen_ = nullptr;
  std::uint64_t listedOn_ = 0;  // the line generation the lists were filled on
  int result_ = 0;
  bool setupDone_ = false;
};

// Registers the calculator under its dialog resource: the launcher opens one
// more, modeless.
void RegisterEnergyLossCalculator();

}  // namespace zefa::ui
