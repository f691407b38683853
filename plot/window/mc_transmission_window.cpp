/*
 * Shows a Monte Carlo run whose events come from a set of isotope records. SetRecords gives the
 * set to the base window as its event source and keeps a plain pointer, which the other methods
 * test for null before use. FollowSettings compares a change counter of the records with the one
 * last counted and starts the counting again when they differ. The ray file belongs to the window
 * and is lent to the records.
 */
#include "plot/window/mc_transmission_window.h"

#include <algorithm>
#include <utility>

#include "beamline/distribution_summaries.h"
#include "platform/system/user_channel.h"
#include "plot/spectrum_2d.h"
#include "settings/program_options.h"
#include "settings/worker_count.h"

namespace zefa {

TMcTransGraph::TMcTransGraph(QWidget* owner, int mode) : TMcGraph(owner, mode, 1) {}

TMcTransGraph::~TMcTransGraph() = default;

void TMcTransGraph::SetRecords(std::unique_ptr<McRecordSet> records) {
  // Taken before the move, and set before SetEventSource, whose MakeRun in a derived window
  // already reads Records(). The argument must not be null.
  records_ = records.get();
  countedSetup_ = records_->SetupChanges();
  records_->SetWorkers(UsableWorkerCount());
  crossSections_ = gOptions && gOptions->McCSUse == 1;
  // False only when charge states are in use and McCharge is off; without options it is true.
  beamLine_ = !(gOptions && gOptions->ChargeStateMode && !gOptions->McCharge);
  SetEventSource(std::move(records));
  ResetLineStatistics();
}

void TMcTransGraph::AddRateFigures(McRates& rates) const {
  if (!records_) return;
  rates.summedRate = records_->RateSum();
  rates.beamPerEvent = records_->BeamPerEvent();
  rates.crossSections = crossSections_;
  rates.beamLine = beamLine_;
}

void TMcTransGraph::SetNotes(Notes notes) {
  notes_ = std::move(notes);
  ShowNotes();
}

void TMcTransGraph::ShowNotes() {
  if (!notes_) return;
  const std::array<std::string, 3> texts = notes_();
  for (int i = 0; i < 3; ++i) SetNote(texts[i].c_str(), i);
}

void TMcTransGraph::FollowSettings() {
  if (!records_) return;
  records_->FollowSettingsInForce();
  if (records_->SetupChanges() == countedSetup_) return;
  // Stored before the restart, so the next slice finds equal counters and does not restart again.
  countedSetup_ = records_->SetupChanges();
  ResetLineStatistics();
  ShowNotes();
  RestartCounting(kMcSettingsChangedText);
}

bool TMcTransGraph::OpenRayFile(const s_RayFileData& settings, const std::string& path,
                                const RayFileHeader& header) {
  rayFile_ = std::make_unique<McRayFile>(settings);
  const bool open = rayFile_->Open(path, header);
  if (records_) {
    // A failed open gives the records null and switches generation off. SetRecords has to come
    // first, since a later record set is not told of the file.
    records_->SetRayFile(open ? rayFile_.get() : nullptr);
    records_->SetRayFileGeneration(open);
  }
  return open;
}

void TMcTransGraph::PrepareRecordsAgain() {
  if (records_) records_->InitializeMCRecords();
}

void TMcTransGraph::ResetLineStatistics() { ResetTransmissionStatistics(); }

void TMcTransGraph::StopRayFile() {
  if (!rayFile_) return;
  rayFile_->Close();
  if (records_) records_->SetRayFileGeneration(false);
}

PlotPeak* TMcTransGraph::SpotAt(TMyPlot& plot, ui::Point point) {
  if (Mode() != kPlotMcTransmission || !records_ || PlotCount() == 0 || &plot != &Plot(0))
    return TMcGraph::SpotAt(plot, point);
  double x = XAtDevice(point.x), y = YAtDevice(point.y);
  CellSize cell = CellSizeAt(point);
  if (AxesSwapped()) {  // the pairs' sums are in the axes the run started with
    std::swap(x, y);
    std::swap(cell.x, cell.y);
  }
  // Kept in a member because the returned pointer leads into it; the next call replaces the list
  // and ends that pointer.
  spots_ = records_->PassedSpots();
  // A spot is at least a cell wide and high: an isotope whose pairs spread
  // less than a cell (a charge axis) still answers on the cells it fills.
  for (PlotPeak& spot : spots_) {
    spot.xSigma = std::max(spot.xSigma, cell.x);
    spot.ySigma = std::max(spot.ySigma, cell.y);
  }
  const int hit = PeakAtCursor(spots_, x, y, 0, plot.SigmaRings());
  return hit >= 0 ? &spots_[hit] : nullptr;
}

void TMcTransGraph::PaintOverCells(ui::DC& dc) {
  if (Mode() == kPlotMcTransmission && records_ && PlotCount() > 0) {
    std::vector<PlotLabel> labels = records_->PassedLabels();
    if (AxesSwapped()) {  // the pairs' sums are in the axes the run started with
      for (PlotLabel& label : labels) std::swap(label.x, label.y);
    }
    // Set before the base call, which paints them.
    Plot(0).SetRunLabels(std::move(labels));
  }
  TMcGraph::PaintOverCells(dc);
}

void TMcTransGraph::SourceFinished() {
  if (!records_ || records_->LineLost().empty()) return;
  const QString notice = QString::fromStdString(records_->LineLost());
  // The test keeps the notice from being put before the caption twice.
  if (!windowTitle().startsWith(notice)) setWindowTitle(notice + " - " + windowTitle());
  SetNote(records_->LineLost().c_str(), 2);
}

bool TMcTransGraph::TellWhyItCannotGoOn() {
  if (!records_ || records_->LineLost().empty()) return false;
  User().MessageBox(records_->LineLost(), windowTitle().toStdString(), mb::kIconInformation);
  return true;
}

bool TMcTransGraph::HasRecordWeights() const { return records_ && records_->WeightSum() > 0; }

}  // namespace zefa
