#pragma once
// TMoterPlotDlg: the results of the outside ray-tracing program. The user
// chooses an intersection file and a trace file (gMoterIntersectionFile,
// gMoterTraceFile), picks coordinates, locations, rays and the field-curve
// smoothing (gMoterPlotSettings) and opens the five plots. Started by such a
// file, the program opens it at once on that file with its plots, and offers
// a button that closes the program.

#include <string>

#include "platform/ui/dialog.h"
#include "platform/ui/file_dialogs.h"
#include "tools/dialogs/moter_plots.h"
#include "tools/spectra/ray_tracing_intersections.h"
#include "tools/spectra/ray_tracing_traces.h"

namespace zefa::ui {

inline constexpr int kCmMoterPlot = 14759;
inline constexpr int kMoterPlotDialog = 774;

// How the dialog was opened: from the menu, or by a start file of either kind.
enum MoterStartMode : int { kMoterFromMenu = 0, kMoterIntersectionStart = 1, kMoterTraceStart = 2 };

// "Close ZEFA++" ends the program with this status once the main window closed.
inline constexpr int kMoterCloseExitCode = -7;

inline constexpr int kMoterIntersectionFileButton = 8307;
inline constexpr int kMoterTraceFileButton = 8308;
inline constexpr int kMoterViewIntersections = 2150;
inline constexpr int kMoterViewTraces = 2151;
inline constexpr int kMoterFirstXCoordinate = 2110;
inline constexpr int kMoterFirstYCoordinate = 2120;
inline constexpr int kMoterXLocation = 8103;
inline constexpr int kMoterYLocation = 8203;
inline constexpr int kMoterIntersectionName = 2100;
inline constexpr int kMoterLocationCount = 2104;
inline constexpr int kMoterFirstLocationRays = 2105;
inline constexpr int kMoterPlotOne = 1;
inline constexpr int kMoterPlotSix = 2106;
inline constexpr int kMoterTraceName = 2101;
inline constexpr int kMoterPointsPerRay = 2141;
inline constexpr int kMoterRayCount = 2144;
inline constexpr int kMoterRaySelection = 2142;
inline constexpr int kMoterModify = 2154;
inline constexpr int kMoterSmoothing = 2155;
inline constexpr int kMoterFieldPlots = 2140;
inline constexpr int kMoterDebugPlot = 2143;
inline constexpr int kMoterTrajectoryPlots = 2153;
inline constexpr int kMoterRunProgram = 2157;
inline constexpr int kMoterCloseProgram = 2159;

class TMoterPlotDlg : public Dialog {
  Q_OBJECT

 public:
  TMoterPlotDlg(QWidget* parent, int startMode = kMoterFromMenu, int resourceId = kMoterPlotDialog);

  bool IntersectionLoaded() const { return intersectionLoaded_; }
  bool TraceLoaded() const { return traceLoaded_; }
  const Array_MOTER_location& Locations() const { return locations_; }
  const MoterTraceData& Traces() const { return traces_; }

 protected:
  void SetupWindow() override;
  void CmOk() override { PlotPhaseSpace(); }

 private:
  void LoadIntersectionFile();
  void LoadTraceFile();
  void UpdateFileInfo();
  void CmIntersectionFile();
  void CmTraceFile();
  void EvCoordinate(int id);
  void EvLocationChange();
  void EvRaySelection();
  void EvFieldOptions();
  MoterPhaseSpaceTexts PhaseSpaceTexts() const;
  void PlotPhaseSpace();
  void PlotPhaseSpaceSix();
  void PlotTraceDebug();
  void PlotFieldTrace();
  void PlotTrajectory();
  void CmCloseProgram();

  int startMode_;
  bool intersectionLoaded_ = false;
  bool traceLoaded_ = false;
  Array_MOTER_location locations_;
  MoterTraceData traces_;
  FileDialogData intersectionRecord_, traceRecord_;
};

// Opens the dialog modeless beside parent; it deletes itself once closed.
TMoterPlotDlg* OpenMoterPlotDialog(QWidget* parent, int startMode);

}  // namespace zefa::ui
