/*
 * Gives the scans their common frame: request loop, list of field elements, plot window, and
 * guards that undo a scan's changes. A scan collects its elements, hands them to a guard, retunes
 * them point by point, and lets the guard's destructor put the experiment back.
 */
#include "commands/scan_support.h"

#include "beamline/block.h"
#include "beamline/optical_block.h"
#include "beamline/optics_recalculation.h"
#include "engine/spectrometer_tuning.h"
#include "foundation/charge_state_setting.h"
#include "foundation/text_format.h"
#include "foundation/sounds.h"
#include "platform/system/user_channel.h"
#include "plot/window/graph_window.h"
#include "settings/point_count.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

constexpr int kTableOfNuclidesResult = 2;
constexpr int kDefaultIntervals = 32;
constexpr int kFewestIntervals = 4;

}  // namespace

int ScanIntervalCount() {
  // A count of 3 gives 32 intervals, a count of 4 stays 4.
  return gOptimumTargetPointCount < kFewestIntervals ? kDefaultIntervals : gOptimumTargetPointCount;
}

bool RunWithChartPick(const std::function<int(int* result)>& run, const ChartPick& pick) {
  for (;;) {
    int result = 0;
    if (run(&result) == kIdOk) return true;
    if (result != kTableOfNuclidesResult) return false;
    // The pick's answer is ignored: the dialog opens again even when no nucleus was picked.
    pick();
  }
}

std::vector<BLOCK_Optic*> FieldElementsFrom(BLOCK* from, bool stopAtCup) {
  std::vector<BLOCK_Optic*> elements;
  for (BLOCK* b = from ? from->NextFieldElement(stopAtCup) : nullptr; b != nullptr;) {
    elements.push_back(static_cast<BLOCK_Optic*>(b));
    // Step off the found element first, since the search may return the block it starts from.
    BLOCK* next = b->NextEnabled();
    b = next ? next->NextFieldElement(stopAtCup) : nullptr;
  }
  return elements;
}

TGraph* OpenScanWindow(QWidget* parent, const char* title) {
  auto* graph = new TGraph(parent, kPlotGridCurves, 1, 0);
  graph->show();
  graph->SetTitle(title);
  graph->StartProgress();
  return graph;
}

void TellRefusedPoints(const TuningRefusals& refusals, const Creglage& fragment, int refused, int points) {
  if (refused == 0 || refusals.Nested()) return;
  User().MessageBox(Format("The tuning for %s is refused at %d of %d points: %s.\nThese points are skipped and the "
                           "line is left as it was.",
                           fragment.GetText(1).c_str(), refused, points, refusals.First().c_str()),
                    "Tuning", mb::kOk | mb::kIconError);
}

void EndScan(TGraph& graph) {
  PlaySoundFile("optimum.wav");
  graph.showMaximized();
}

FieldRestore::FieldRestore(std::vector<BLOCK_Optic*> elements) : elements_(std::move(elements)) {
  for (BLOCK_Optic* b : elements_) b->CacheMainField();
}

FieldRestore::~FieldRestore() {
  for (BLOCK_Optic* b : elements_) b->RestoreField();
  // One recalculation after the last field is back; an empty list needs none.
  if (!elements_.empty()) RecalculateOptics();
}

ScanGuard::ScanGuard(std::vector<BLOCK_Optic*> elements, const Creglage& fragment)
    : fields_(std::move(elements)), threshold_(gOptions->DisplayThreshold, kScanDisplayThreshold) {
  // The members are built before this body runs, so the old setting nucleus is already kept when
  // it is overwritten. Destruction goes in reverse of the declaration order in the class;
  // reordering the members changes the order of restoring.
  gSettingNucleus->Assign(fragment);
}

}  // namespace zefa
