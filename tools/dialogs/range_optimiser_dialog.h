#pragma once
// TRangeOptimDlg: the range optimiser's window. The user picks the adjustable
// degrader, the stopper (gas cell) and the wedge among the blocks after the
// stripper, edits the program-wide gRangeOptimSettings, sees the rate of the
// setting fragment in front of the degrader and the degrader thickness that
// stops it in the stopper's middle, and starts the scans, whose plot windows
// outlive the dialog. Modeless, a new one per command. Its lists follow the
// line: after an edit they are filled again, each choice kept on its block (also
// one made in a list of the line before the edit) and its code in the plot
// options following it; a choice whose block left the line is dropped, its block
// named in the status line.

#include "platform/ui/dialog.h"
#include "tools/setup/range_optimiser.h"
#include "views/line_follower.h"
#include "views/listed_blocks.h"

namespace zefa {
class BLOCK;
class TGraph;
}  // namespace zefa

namespace zefa::ui {

inline constexpr int kRangeOptimDialog = 11420;
inline constexpr int kCmRangeOptimizer = 21481;

// Controls addressed from outside the dialog (tests).
inline constexpr int kRoDegraderList = 11421;
inline constexpr int kRoStopperList = 11422;
inline constexpr int kRoWedgeList = 11482;
inline constexpr int kRoThicknessRadio = 11424;
inline constexpr int kRoAngleRadio = 11425;
inline constexpr int kRoAutoTuneCheck = 11436;
inline constexpr int kRoMinimumEdit = 11429;
inline constexpr int kRoMaximumEdit = 11428;
inline constexpr int kRoStepsEdit = 11476;
inline constexpr int kRoCalculateButton = 11423;
inline constexpr int kRoIsotopesButton = 41492;
inline constexpr int kRoRateText = 11431;
inline constexpr int kRo1DRadio = 11478;
inline constexpr int kRo2DRadio = 11479;
inline constexpr int kRoWedgeMinimumEdit = 11483;
inline constexpr int kRoWedgeMaximumEdit = 11484;
inline constexpr int kRoWedgeStepsEdit = 11485;
inline constexpr int kRoConvolutionRadio = 11435;
inline constexpr int kRoSumRadio = 11434;
inline constexpr int kRoThicknessText = 11439;
inline constexpr int kRoThicknessUnit = 11438;

class TRangeOptimDlg : public Dialog, private LineFollower {
  Q_OBJECT

 public:
  explicit TRangeOptimDlg(QWidget* parent);

  // The plot window the last run opened; null before any.
  TGraph* LastGraph() const { return lastGraph_; }

 protected:
  void SetupWindow() override;
  void CmOk() override { RunOptimisation(0); }
  void CmCancel() override;

 private:
  void LineEdited() override { FollowLine(); }
  // Fills the lists from the line as it is now, the blocks chosen by their codes in the plot options.
  void ListBlocks();
  // The lists again when the line was edited since they were filled, each choice on its block.
  void FollowLine();
  // The degrader and wedge lists as listed, at these entries.
  void ShowDegradersAndWedges(int degrader, int wedge);
  // The stoppers of the degrader chosen, at the one of their code in the plot options.
  void ListStoppers();
  // The stopper list as listed, at this entry.
  void ShowStoppers(int stopper);
  void UpdateDegraderInfo();
  void EnableScans();
  void CountTunedBlocks();
  void ShowUnitsAndWedgeControls();
  void ShowLimits();
  void ReadEdits();
  void RunOptimisation(int kind);

  void CmDegraderChoice();
  void CmStopperChoice();
  void CmWedgeChoice();
  void CmVaryingParameter();
  void CmMode();
  void CmStraggling();

  ListedBlocks degraders_, stoppers_, wedges_;
  RangeOptimBlocks blocks_;
  double rateBefore_ = 0;
  int tunedBlocks_ = -1;
  TGraph* lastGraph_ = nullptr;
};

void RegisterRangeOptimDialog();

}  // namespace zefa::ui
