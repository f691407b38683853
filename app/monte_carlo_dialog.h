#pragma once
// TCN_MC_Dlg: the modeless Monte Carlo transmission dialog. The user picks the
// isotopes to follow (one fragment, the calculated group, a list, input rays),
// the two quantities to plot and their blocks, and the gates; OK and
// "Monte Carlo calculation 2D-plot" start a run in a plot window and the
// dialog stays open for the next one. The axis choices are kept for the next
// dialog as they change; Quit closes, the close box also keeps the source. Its
// lists follow the line: after an edit they are filled again, each choice kept on
// its block (a choice whose block left the line falls back to the first entry,
// its block named in the status line), and the charge states and the count of
// results are shown anew.

#include <QPointer>
#include <memory>
#include <vector>

#include "app/monte_carlo_run.h"
#include "beamline/line_copy.h"
#include "views/line_follower.h"
#include "views/listed_blocks.h"
#include "montecarlo/conjugate_fragment.h"
#include "editors/mechanisms/scan_request_dialogs.h"
#include "plot/window/mc_transmission_window.h"

namespace zefa {
class BLOCK;
}  // namespace zefa

namespace zefa::ui {

class TMCFisInfDlg;

inline constexpr int kMonteCarloDialog = 1055;

enum MonteCarloDialogControl : int {
  kMcSourceFirst = 8361,  // .. 8364
  kMcListFileButton = 8367,
  kMcRaysFileButton = 8368,
  kMcResultCount = 8369,
  kMcXChoiceFirst = 8106,  // .. 8125
  kMcYChoiceFirst = 8206,  // .. 8225
  kMcXBlockLabel = 8102,
  kMcYBlockLabel = 8202,
  kMcXBlockList = 8103,
  kMcYBlockList = 8203,
  kMcXStartList = 8131,
  kMcXStopList = 8132,
  kMcYStartList = 8231,
  kMcYStopList = 8232,
  kMcXRfCheck = 8245,
  kMcYRfCheck = 8246,
  kMcXVelocityList = 8126,
  kMcYVelocityList = 8226,
  kMcXIonList = 8127,
  kMcYIonList = 8227,
  kMcXBlockAsY = 18284,
  kMcYBlockAsX = 18285,
  kMcGateCheckFirst = 18211,  // + 10 i; settings + 1, text lines + 2 and + 3
  kMcEnvelopePicture = 18282,
  kMcDepositionPicture = 18283,
  kMcOpticsOrder = 7390,
  kMcOptionsButton = 8304,
  kMcPrefragmentsButton = 8306,
  kMcDistributionButton = 8301,
  kMcToFileButton = 8307,
  kMcRunButton = 8302,
  kMcAddToPrevious = 8338,
};

// Dialogs reached from this one.
inline constexpr int kMcOptionsDialog = 1056;
inline constexpr int kMcGateDialog = 1057;
inline constexpr int kMcRayFileDialog = 1058;
inline constexpr int kMcIsotopeListDialog = 17391;
inline constexpr int kMcInputRaysDialog = 17487;

class TCN_MC_Dlg : public TCN2reactDlg, private LineFollower {
  Q_OBJECT

 public:
  // block: 1 the stripper, each further index one block further (Fit blocks
  // skipped); the last block when the line ends first.
  TCN_MC_Dlg(QWidget* parent, Creglage& nucleus, int block);
  ~TCN_MC_Dlg() override;

  int Source() const { return source_; }
  const TransPlot_component& XAxis() const { return x_; }
  const TransPlot_component& YAxis() const { return y_; }
  // The plot window of the last run, while it is open; "Add in the previous
  // MC plot window" has the next run count into it.
  TMcTransGraph* PreviousWindow() const { return previous_; }
  // The run request as the controls give it; false when the axes are refused (the user was told).
  bool ReadRequest(McRunRequest& request);

  // The fragment information dialogs opened by "Show Prefragments" and still open.
  std::vector<TMCFisInfDlg*> InformationDialogs() const;

  // The close box keeps the source for the next dialog, then closes as Quit.
  void reject() override;

 protected:
  void SetupWindow() override;
  void CheckNucleus(bool forceError) override;
  // Starts a run; the dialog stays open.
  void CmOk() override;

 private:
  struct Axis {
    TransPlot_component& component;
    int first, label, blocks, start, stop, rf, velocity, ion;
    int& choice;
    int& velocityChoice;
    int& ionChoice;
  };
  Axis AxisOf(bool x);
  void FillBlockLists();
  void EvAxisParameter(bool x, int choice);
  void EvRfSignal(bool x);
  void EvIsotopeSource(int source);
  void UpdateModeFlags();
  void UpdateAxisControls();
  void ShowResultCount();
  void ShowFileNames();
  void ShowOpticsOrder();
  void CmOpticsOrder();
  void EvGateCheck(int gate);
  void ShowGate(int gate);
  void ShowReactionControls();
  void CmCalculationToFile();
  // The kinematics of the dialog's nucleus as the chosen reaction's product,
  // shown in a fragment information dialog of their own.
  void CmShowPrefragments();
  void CloseInformationDialogs();
  // The dialog's nucleus under the chosen reaction alone, calculated by the
  // main window under every mechanism, with its report.
  void CmDistributionCalculation();
  bool CheckAxes();
  // After an edit of the line: the gates, the dialog's block and the axes' blocks taken on the
  // line in force (the stripper when one is gone), the lists filled again, each choice on its block.
  void FollowLine();
  void LineEdited() override;

  TransPlot_component x_;
  TransPlot_component y_;
  int source_;
  BLOCK* block_;
  ListedBlocks lineBlocks_;    // from the stripper to the first Faraday cup
  ListedBlocks matterBlocks_;  // the matter blocks among them
  LineBinding binding_;        // the line block_ and the axes' blocks belong to
  bool xDeposition_ = false, yDeposition_ = false, xEnvelope_ = false, yEnvelope_ = false;
  bool rayFileRequest_ = false;
  bool ready_ = false;
  QPointer<TMcTransGraph> previous_;
  std::unique_ptr<ConjugateKinematics> conjugate_;
  std::vector<QPointer<TMCFisInfDlg>> informations_;
};

// The Monte Carlo menu items open this dialog (see app/monte_carlo_launch.h).
void InstallMonteCarloDialog();

}  // namespace zefa::ui
