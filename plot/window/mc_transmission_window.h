#pragma once
// TMcTransGraph: the Monte Carlo transmission plot window (mode 28). Its
// events come from a record set of per-isotope run objects; while a ray file
// is open the run writes every ray into it, a pause closes the file, and a
// paused run prepares its isotopes again before it goes on. A double click
// finds the isotope whose passed pairs lie under the cursor.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plot/mc_ray_file.h"
#include "plot/mc_records.h"
#include "plot/window/monte_carlo_window.h"

namespace zefa {

class TMcTransGraph : public TMcGraph {
  Q_OBJECT

 public:
  explicit TMcTransGraph(QWidget* owner, int mode = kPlotMcTransmission);
  ~TMcTransGraph() override;

  // The window's event source; the window owns the records. New records start the blocks'
  // statistics afresh; the counting run transports their events on UsableWorkerCount() workers.
  void SetRecords(std::unique_ptr<McRecordSet> records);
  McRecordSet* Records() const { return records_; }

  // Opens the ray file the run writes (false, told to the user, when it cannot be opened).
  bool OpenRayFile(const s_RayFileData& settings, const std::string& path, const RayFileHeader& header);
  const McRayFile* RayFile() const { return rayFile_.get(); }
  // The three notes of the header from the settings in force: set now and again
  // whenever the counting starts afresh on changed settings.
  using Notes = std::function<std::array<std::string, 3>()>;
  void SetNotes(Notes notes);

  // McRunWindow
  void PrepareRecordsAgain() override;
  void ResetLineStatistics() override;
  void StopRayFile() override;
  bool HasRecordWeights() const override;
  // A block the records follow left the line.
  bool TellWhyItCannotGoOn() override;

 protected:
  void AddRateFigures(McRates& rates) const override;
  // A change of what the records count starts the counting afresh, the notes following it.
  void FollowSettings() override;
  // Mode 28: the isotope whose spot (mean of its passed pairs, the plot's
  // sigma rings of their standard deviation around it) holds the point; the
  // first one listed when several do.
  PlotPeak* SpotAt(TMyPlot& plot, ui::Point point) override;
  // Mode 28: the labels are those of the isotopes with enough passed pairs, at their mean.
  void PaintOverCells(ui::DC& dc) override;
  // A block the records follow left the line: the caption and the header say why the run stopped.
  void SourceFinished() override;

 private:
  // The notes from the settings in force.
  void ShowNotes();

  McRecordSet* records_ = nullptr;  // owned as the event source
  // The cross-section and charge options as the records were made.
  bool crossSections_ = false;
  bool beamLine_ = true;
  std::unique_ptr<McRayFile> rayFile_;
  std::vector<PlotPeak> spots_;  // of the last double click
  int countedSetup_ = 0;         // the records' SetupChanges the counts are of
  Notes notes_;
};

}  // namespace zefa
