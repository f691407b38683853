/*
 * Lays out the result columns for the current line and marks which of them apply. Build walks the
 * blocks, gives each its first column and count, and ends in UpdateStates, which sets the states
 * from thicknesses, slits, acceptances and options. CheckLine decides whether a changed line needs
 * a new layout or just new states. ComputeTotalTransmission relies on the column numbers that
 * Build stored in the blocks.
 */
#include "beamline/calc_block.h"

#include <algorithm>
#include <array>

#include "beamline/beam_line.h"
#include "beamline/block_kinds.h"
#include "beamline/matter_blocks.h"
#include "foundation/calculated_fragment.h"
#include "foundation/mechanisms.h"
#include "settings/secondary_reaction_switch.h"
#include "settings/program_options.h"

namespace zefa {

thread_local constinit CalcBlock* gCalcBlock = nullptr;

// At least 1 even without a layout, so an array of this size is never empty.
int ResultArraySize() { return std::max(gCalcBlock ? gCalcBlock->Count() : 0, 1); }

namespace {

struct ColumnTemplate {
  const char* caption;
  const char* format;
  bool percent;
  int state;
  bool shown;
};

// Rows 0 to 8 follow a block's column offsets, 9 to 17 are the leading columns and 18 to 20
// replace offsets 5 to 7 of a delay block. Reordering rows breaks the index constants below.
constexpr std::array<ColumnTemplate, 21> kColumnTemplates = {{
    {"Block transmission     (%)", "%.2f", true, kActingBlockColumn, true},
    {"X space transmission   (%)", "%.2f", true, kApplyingColumn, true},
    {"Y space transmission   (%)", "%.2f", true, kApplyingColumn, true},
    {"X angular transmission (%)", "%.2f", true, kApplyingColumn, true},
    {"Y angular transmission (%)", "%.2f", true, kApplyingColumn, true},
    {"Unreacted in material  (%)", "%.2f", true, kApplyingColumn, true},
    {"Q (Charge) ratio       (%)", "%.2f", true, kApplyingColumn, true},
    {"Unstopped in material  (%)", "%.2f", true, kApplyingColumn, true},
    {"Secondary Reactions    (coef)", "%.2f", false, kGlobalColumn, true},
    {"Ion Production Rate    (pps)", "%.2e", false, kGlobalColumn, true},
    {"Total: this reaction   (pps)", "%.2e", false, kGlobalColumn, true},
    {"Reaction", "%s", false, kTextColumn, true},
    {"Total: All reactions   (pps)", "%.2e", false, kGlobalColumn, true},
    {"X-Section in target    (mb)", "%.2e", false, kGlobalColumn, true},
    {"X-Section in stripper  (mb)", "%.2e", false, kGlobalColumn, true},
    {"Total ion transmission (%)", "%.3f", true, kGlobalColumn, true},
    {"Energy After Target   (MeV/u)", "%.2f", false, kGlobalColumn, false},
    {"Energy deviation      (MeV/u)", "%.2f", false, kGlobalColumn, false},
    {"Surviver coefficient   (%)", "%.2f", true, kApplyingColumn, true},
    {"Regular Efficiency     (%)", "%.2f", true, kApplyingColumn, true},
    {"Efficiency from Rate   (%)", "%.2f", true, kApplyingColumn, true},
}};

inline constexpr int kFirstLeadingTemplate = 9;
inline constexpr int kFirstDelayTemplate = 18;
// Leading columns whose state follows the line.
inline constexpr int kThisReactionColumn = 1;
inline constexpr int kStripperCrossSectionColumn = 5;

CalcColumn MakeColumn(int row, const std::string& label) {
  const ColumnTemplate& t = kColumnTemplates[row];
  return CalcColumn{label, t.caption, t.format, t.percent, t.state, t.shown};
}

// For a delay block, offset 6 gives row 19, the regular efficiency; other kinds use the offset as
// the row.
int TemplateRow(const BLOCK* b, int k) {
  return b->GetKind() == kDelayBlock && k >= 5 && k <= 7 ? kFirstDelayTemplate + k - 5 : k;
}

Compound* MaterialOf(BLOCK* b) {
  if (b->IsMatter()) return &static_cast<BLOCK_Compound*>(b)->Material();
  if (b->IsGasFilledSeparator()) return static_cast<BLOCK_GFS*>(b)->GasMaterial(false);
  return nullptr;
}

// No material counts as zero thickness, so callers need no null test of their own.
double ThicknessOf(const Compound* material) { return material ? material->GetEffectiveMassThickness() : 0; }

bool UsesForQStates(BLOCK* b) {
  if (b->IsGasFilledSeparator()) return true;
  return b->IsMatter() && static_cast<BLOCK_Compound*>(b)->GetUseForQStates() != 0;
}

// A walk downstream reaches a field element or a Faraday cup before any
// gas-filled separator and without passing charge-changing matter.
bool ChargeStatesReachSelection(BLOCK* block) {
  for (BLOCK* b = block->NextEnabled(); b; b = b->NextEnabled()) {
    if (b->IsGasFilledSeparator()) return false;
    if (b->IsFieldElement() || b->IsFaradayCup()) return true;
    // Such matter sets the charge states anew and takes over the ratio. With a stripper, a wedge
    // used for charge states and then a dipole, the stripper gets false and the wedge true.
    if (b->IsMatter() && ThicknessOf(MaterialOf(b)) > 0 && UsesForQStates(b)) return false;
  }
  return false;
}

}  // namespace

void CalcBlock::Clear() {
  columns_.clear();
  blockColumnCounts_.clear();
  firstCupColumn_ = -1;
}

// Appends to the vectors, so a layout that already exists must be cleared first, as Rebuild does.
// With a target (9 columns) and a stripper (8), the target starts at column 9, the stripper at 18
// and the next block at 26.
void CalcBlock::Build() {
  for (int row = 0; row < kLeadingResultColumns; ++row)
    columns_.push_back(MakeColumn(kFirstLeadingTemplate + row, std::string()));
  for (BLOCK* b = gFirstBlock; b; b = b->NextEnabled()) {
    // Count() is read before the cup's own columns are added, which makes it the cup's first
    // column.
    if (b->IsFaradayCup() && firstCupColumn_ < 0) firstCupColumn_ = Count();
    const int count = ResultColumnCount(b->GetKind());
    b->SetResultColumns(Count(), count);
    blockColumnCounts_.push_back(count);
    for (int k = 0; k < count; ++k) columns_.push_back(MakeColumn(TemplateRow(b, k), b->GetLabel()));
  }
  UpdateStates();
}

bool CalcBlock::CheckLine() {
  size_t i = 0;
  bool changed = false;
  for (BLOCK* b = gFirstBlock; b; b = b->NextEnabled(), ++i)
    if (i >= blockColumnCounts_.size() || blockColumnCounts_[i] != ResultColumnCount(b->GetKind())) changed = true;
  // The loop notices added blocks; a line that became shorter shows up only here.
  if (i != blockColumnCounts_.size()) changed = true;
  if (changed)
    Rebuild();
  else
    UpdateStates();
  return changed;
}

void CalcBlock::UpdateStates() {
  // The fixed indexes written below need the leading columns to exist.
  if (Count() < kLeadingResultColumns) return;
  const bool chargeStates = gOptions && gOptions->ChargeStateMode == 1;
  BLOCK* stripper = gStripperBlock;
  const double stripperThickness = stripper ? ThicknessOf(MaterialOf(stripper)) : 0;
  const bool fragmentation = !gOptions || gOptions->MainMechanism == kProjectileFragmentation;
  columns_[kStripperCrossSectionColumn].state =
      stripperThickness > 0 && fragmentation ? kApplyingColumn : kNotApplyingColumn;
  columns_[kThisReactionColumn].state = chargeStates ? kApplyingColumn : kNotApplyingColumn;

  // Records that the charge ratio has found its block; without charge states there is none to
  // find.
  bool done = !chargeStates;
  double rotation = 0;
  for (BLOCK* b = gFirstBlock; b; b = b->NextEnabled()) {
    if (b->GetKind() == kRotateBlock) rotation += static_cast<BLOCK_Rotate*>(b)->GetAngle();
    // The sum includes a rotation block's own angle, and it is stored before the checks below can
    // skip the block.
    b->SetFrameRotation(rotation);
    const int first = b->FirstResultColumn();
    const int end = first + b->ResultColumns();
    // Guards against a block without columns or with numbers from a longer layout.
    if (first < 0 || end > Count()) continue;
    auto state = [this](int column, bool applies) {
      columns_[column].state = applies ? kApplyingColumn : kNotApplyingColumn;
    };
    Compound* material = MaterialOf(b);
    const double thickness = ThicknessOf(material);
    // Matter of zero thickness still acts when either of its slits is enabled; the target is
    // exempt from this test.
    const bool inactive = b->IsMatter() && b->GetKind() != kTargetBlock && thickness <= 0 &&
                          !b->Plane(0).slits.IsEnabled() && !b->Plane(1).slits.IsEnabled();
    if (!b->IsEnabled() || inactive || b->IsFit()) {
      for (int c = first; c < end; ++c) columns_[c].state = kNotApplyingColumn;
      continue;
    }
    columns_[first].state = kActingBlockColumn;
    // A cup owns just two columns, so the writes at +2 to +4 below would land outside its group.
    if (b->IsFaradayCup()) break;
    for (int plane = 0; plane < 2; ++plane) {
      state(first + 1 + plane, b->Plane(plane).slits.IsEnabled());
      state(first + 3 + plane, b->Plane(plane).acceptanceInUse);
    }
    int next = first + 5;
    if (b->GetKind() == kDelayBlock) {
      auto* delay = static_cast<BLOCK_Delay*>(b);
      for (int table = 0; table < 3; ++table) state(next + table, delay->IsAvailable(table));
      next += 3;
    }
    // Kinds with five columns stop here, and so does a delay block, whose next has moved on to +8.
    if (next >= end) continue;
    state(next, thickness > 0);
    bool chargeRatio = false;
    if (chargeStates && thickness > 0 && UsesForQStates(b)) {
      if (b->IsGasFilledSeparator()) {
        // A separator shows its own ratio but leaves done alone, so the fallback after the loop
        // can still apply.
        chargeRatio = true;
      } else if (ChargeStatesReachSelection(b)) {
        chargeRatio = true;
        done = true;
      }
    }
    state(next + 1, chargeRatio);
    if (next + 2 < end) state(next + 2, thickness > 0);
    if (next + 3 < end) state(next + 3, gUseSecondaryReactions != 0);
  }
  // No matter block claimed the charge ratio, so it goes to the stripper if that has thickness,
  // otherwise to the target, at offset +6.
  if (!done) {
    BLOCK* reference = stripperThickness > 0 ? stripper : static_cast<BLOCK*>(gTargetBlock);
    if (reference && reference->FirstResultColumn() >= 0 && reference->FirstResultColumn() + 6 < Count())
      columns_[reference->FirstResultColumn() + 6].state = kApplyingColumn;
  }
}

// Multiplies the block transmissions (+0) from the start of the line, so 0.9 and 0.5 give 0.45.
// Target and stripper always count; the first other block for which HasOpticalDownstream is false
// ends the product. A block whose column lies outside the results contributes a factor of 1. The
// product is returned even when there is no slot to store it.
double Ccalc::ComputeTotalTransmission() {
  double product = 1;
  for (BLOCK* b = gFirstBlock; b; b = b->NextEnabled()) {
    const bool counts = b->GetKind() == kTargetBlock || b->GetKind() == kStripperBlock || HasOpticalDownstream(b, true);
    if (!counts) break;
    const int column = b->FirstResultColumn();
    if (column >= 0 && column < GetResultCount()) product *= GetResult(column);
  }
  if (kSlotTotalTransmission < GetResultCount()) SetResult(kSlotTotalTransmission, product);
  return product;
}

}  // namespace zefa
