#include "plot/window/mc_transmission_window.h"

#include "beamline/distribution_summaries.h"
#include "settings/program_options.h"
#include "settings/worker_count.h"

namespace zefa {

TMcTransGraph::TMcTransGraph(QWidget* owner, int mode) : TMcGraph(owner, mode, 1) {}

TMcTransGraph::~TMcTransGraph() = default;

void TMcTransGraph::SetRecords(std::unique_ptr<McRecordSet> records) {
  records_ = records.get();
  records_->SetWorkers(UsableWorkerCount());
  crossSections_ = gOptions && gOptions->McCSUse == 1;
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

bool TMcTransGraph::OpenRayFile(const s_RayFileData& settings, const std::string& path,
                                const RayFileHeader& header) {
  rayFile_ = std::make_unique<McRayFile>(settings);
  const bool open = rayFile_->Open(path, header);
  if (records_) {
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

bool TMcTransGraph::HasRecordWeights() const { return records_ && records_->WeightSum() > 0; }

}  // namespace zefa
