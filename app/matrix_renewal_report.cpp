/*
 * Renews the matrices of the enabled optical blocks and builds a text report while doing so. Both
 * reports walk the line from gFirstBlock, place their fields at fixed columns of a blank line and
 * end with totals. One rereads the linked COSY maps; the other skips linked blocks, rebuilds the
 * matrices of drifts and e-blocks, and judges the effect by comparing determinants before and
 * after. The blocks themselves are changed, so producing a report is not a read-only operation.
 */
#include "app/matrix_renewal_report.h"

#include <cmath>

#include "beamline/beam_line.h"
#include "beamline/cosy_map.h"
#include "beamline/drift_block.h"
#include "foundation/column_text.h"
#include "foundation/text_format.h"
#include "views/block_panel_texts.h"

namespace zefa {
namespace {

constexpr int kCosyDashes = 87;
constexpr int kEBlockDashes = 108;
constexpr int kCosyBlankColumns = 60;
constexpr int kEBlockLineWidth = 99;
constexpr int kEBlockLineEnd = 91;
constexpr double kSmallestDeterminant = 0.00001;
// Both thresholds are fractions: 0.01 is a 1 % change, and kShownChange is 0.001 %, the smallest
// step the three decimals of the delta column can show.
constexpr double kModifiedChange = 0.01;
constexpr double kShownChange = 0.00001;

std::vector<std::string> HeadLines(const RenewalReportHead& head, int dashes, const char* header) {
  const std::string rule(dashes, '-');
  return {" ", head.title, head.dateTime, " ", rule, header, rule};
}

std::string Quoted(const std::string& label) { return "\"" + label + "\""; }

// The cast is valid just because IsOptical has been checked first. Null stands for both a
// non-optical block and an optical one without a map file.
BLOCK_Optic* LinkedOptic(BLOCK* b) {
  if (!b->IsOptical()) return nullptr;
  auto* optic = static_cast<BLOCK_Optic*>(b);
  return optic->MatrixFileName().empty() ? nullptr : optic;
}

// An e-block (element method): approved for extended configurations, its
// matrices are rebuilt from its own parameters.
bool IsExtendedBlock(const BLOCK_Optic& optic) { return optic.GetSEMethod() == kElementMethod; }

// A drift qualifies whatever its method; the four other kinds must also use the element method.
bool IsRecalculatedKind(const BLOCK_Optic& optic) {
  switch (optic.GetKind()) {
    case kDriftBlock:
      return true;
    case kDipoleBlock:
    case kWienBlock:
    case kElecDipBlock:
    case kCompDipBlock:
      return IsExtendedBlock(optic);
    default:
      return false;
  }
}

double OwnDeterminant(BLOCK_Optic& optic) { return MATRIX::Determinant(optic.OwnMatrix()); }

}  // namespace

std::string RenewalReportTime(const std::tm& t) {
  // The month in std::tm counts from 0 and the year from 1900, so tm_mon 2 and tm_year 100 print
  // as 03 and 2000.
  return Format("%02d-%02d-%4d  %02d:%02d:%02d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900, t.tm_hour, t.tm_min,
                t.tm_sec);
}

std::string CosyLoadStatus(int result) {
  switch (result) {
    case kCosyNoFile: return "Link is broken! No file!";
    case kCosyNoLines: return "No COSY lines! Wrong file?";
    case kCosyNumberMissing: return "COSY line iterparetation error!";
    case kCosyCoefficientRefused: return "Coefficient out of range!";
    case kCosyFirstOrderMissing: return "First order lines missing!";
    case kCosyTooManyTerms: return "Too many high-order terms!";
    default: return "";
  }
}

std::vector<std::string> UploadCosyMaps(const RenewalReportHead& head) {
  std::vector<std::string> lines =
      HeadLines(head, kCosyDashes, "Block       Name        Number of Lines / Status          Filename");
  int links = 0;
  int good = 0;
  for (BLOCK* b = gFirstBlock; b != nullptr; b = b->NextEnabled()) {
    BLOCK_Optic* optic = LinkedOptic(b);
    if (optic == nullptr) continue;
    ++links;
    std::string fault;
    const int result = ReloadLinkedMap(*optic, &fault);
    std::string line(kCosyBlankColumns, ' ');
    WriteAt(line, 0, optic->Keyword());
    WriteAt(line, 12, Quoted(optic->GetLabel()));
    // A positive result is the number of lines read. A result of 0 is not counted as good and
    // leaves the status blank, since CosyLoadStatus has no text for it.
    if (result > 0) {
      ++good;
      WriteAt(line, 31, Format("%d", result));
    } else {
      WriteAt(line, 25, CosyLoadStatus(result));
    }
    WriteAt(line, 59, optic->MatrixFileName());
    lines.push_back(line);
    if (!fault.empty()) lines.push_back(fault);
  }
  if (links > 0) {
    lines.push_back(std::string(kCosyDashes, '-'));
    lines.push_back(" ");
  }
  lines.push_back(Format("Number of links: %d      Number of good links: %d", links, good));
  return lines;
}

std::string EBlockOption(BLOCK& block) {
  if (block.GetKind() != kDriftBlock) return "";
  auto& drift = static_cast<BLOCK_Drift&>(block);
  if (drift.GetLength() == 0) return "SLITS";
  return DriftTitle(drift.DriftType(), drift.MultipoleContent());
}

std::vector<std::string> RecalculateEBlockMatrices(const RenewalReportHead& head) {
  std::vector<std::string> lines = HeadLines(
      head, kEBlockDashes, "  N   Block       Name                   Option         Status           delta");
  int optical = 0;
  int cosyLinks = 0;
  int updated = 0;
  int modified = 0;
  for (BLOCK* b = gFirstBlock; b != nullptr; b = b->NextEnabled()) {
    if (!b->IsOptical()) continue;
    auto& optic = static_cast<BLOCK_Optic&>(*b);
    std::string line(kEBlockLineWidth, ' ');
    WriteAt(line, 0, Format("%3d:  %s", ++optical, optic.Keyword()));
    WriteAt(line, 17, Quoted(optic.GetLabel()));
    WriteAt(line, 40, EBlockOption(optic));
    // A linked block is counted but not rebuilt, because its matrices come from its map file.
    if (!optic.MatrixFileName().empty()) {
      ++cosyLinks;
      WriteAt(line, 54, "__cosy-link__");
    } else if (IsRecalculatedKind(optic)) {
      double before = OwnDeterminant(optic);
      // Avoids dividing by a determinant near zero. With 1 in its place, an old value of 0 and a
      // new one of 1 give a change of 0.
      if (std::fabs(before) < kSmallestDeterminant) before = 1;
      // If the rebuild fails, the block keeps its line but the status and delta stay blank and
      // neither total grows.
      if (optic.RecomputeMatrices(1)) {
        ++updated;
        optic.SetUnits(kUnitMm);
        const double change = OwnDeterminant(optic) / before - 1;
        // From 1 to 1.02 the change is 0.02, reported as modified with +2.000%; from 1 to 1.005
        // the block is just checked, yet +0.500% is still shown.
        const bool changed = std::fabs(change) > kModifiedChange;
        if (changed) ++modified;
        WriteAt(line, 54, changed ? "== MODIFIED ==" : "   checked");
        if (std::fabs(change) > kShownChange) WriteAt(line, 70, Format("%+.3f%%", 100 * change));
      }
    }
    // A blank at column 90 ends the line.
    WriteAt(line, kEBlockLineEnd - 1, " ");
    // Cuts the 99-character line to 91, dropping anything written further right.
    line.resize(kEBlockLineEnd);
    lines.push_back(line);
  }
  lines.push_back(std::string(kEBlockDashes, '-'));
  lines.push_back(" ");
  lines.push_back(Format("Number of optical blocks: %d", optical));
  lines.push_back(Format("Number of cosy links: %d", cosyLinks));
  lines.push_back(Format("Number of updated blocks: %d", updated));
  lines.push_back(Format("Number of modified blocks: %d", modified));
  return lines;
}

}  // namespace zefa
