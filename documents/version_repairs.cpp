/*
 * Adjusts a block, or the program's convolution options, when the version code of the document
 * read lies below a limit. Both functions compare a stored value with what older programs wrote,
 * replace it in place and add a note with the old and the new value. The block function also does
 * work that no version limits: it rebuilds matrices for each block given to it and sets the
 * initial quadrupole field of a drift.
 */
#include "documents/version_repairs.h"

#include "beamline/drift_block.h"
#include "beamline/optics_recalculation.h"
#include "documents/block_key_table.h"
#include "documents/section_parser.h"
#include "foundation/number_text.h"
#include "foundation/text_format.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// Replaces `value` by `taken` when `repaired`, noting it as what earlier versions wrote (`meant`).
template <class T>
void RepairValue(T& value, bool repaired, T taken, const DocumentText& text, const char* key, const char* meant,
                 std::vector<std::string>& notes) {
  if (!repaired) return;
  // The note prints the old value as well as the new one, so it must be made before the
  // assignment.
  notes.push_back(KeyNote(text, "convolution", key,
                          Format("holds %s, which earlier versions wrote for %s: %s was taken.",
                                 NoteNumberText(value).c_str(), meant, NoteNumberText(taken).c_str())));
  value = taken;
}

}  // namespace

void RepairOldBlock(BLOCK* block, int versionCode, const DocumentText& text, std::vector<std::string>& notes) {
  BuildMatricesFromSettings(*block);
  if (block->GetKind() != kDriftBlock) return;
  auto* drift = static_cast<BLOCK_Drift*>(block);
  if (versionCode < kOldDriftTypesBefore) {
    const std::string section = BlockSectionPrefix(block, nullptr) + "DriftSettings";
    // The two cases exclude each other: a 4 that has just become kElectricQuadrupole must not go
    // on into the sextupole repair.
    if (drift->DriftType() == 4) {
      drift->SetDriftType(kElectricQuadrupole);
      notes.push_back(KeyNote(text, section, "Mode",
                              Format("holds 4, the electric quadrupole of earlier versions: %d was taken.",
                                     kElectricQuadrupole)));
    } else if (drift->DriftType() == kElectricQuadrupole) {
      // Read first, because the calls below change the type and set the quadrupole field to 0.
      const double field = drift->QuadrupoleField();
      const double radius = drift->QuadrupoleAperture();
      drift->SetDriftType(kMagneticMultipole);
      drift->SetSextupole(radius, field);
      drift->SetQuadrupole(radius, 0);
      notes.push_back(KeyNote(text, section, "Mode",
                              Format("holds %d, the magnetic sextupole of earlier versions: %d was taken, the field "
                                     "%s of \"MagneticField\" as \"sextMagnField\" and 0 as \"MagneticField\".",
                                     kElectricQuadrupole, kMagneticMultipole, NoteNumberText(field).c_str())));
    }
  }
  // Comes after the repair, so a converted sextupole does not record the field that has moved to
  // its sextupole part.
  drift->SetInitialQuadField(drift->QuadrupoleField());
}

void RepairOldConvolution(int versionCode, const DocumentText& text, std::vector<std::string>& notes) {
  if (versionCode >= kOldConvolutionBefore) return;
  ProgramOptions& o = *gOptions;
  // A window is tested instead of equality, so a value such as 2.935 is caught whatever its last
  // digits are, while 2.95 stays.
  RepairValue(o.ConvolutionCoef[2], o.ConvolutionCoef[2] > 2.93 && o.ConvolutionCoef[2] < 2.94, 1.0, text, "CoefConv_2",
              "its default then", notes);
  RepairValue(o.ConvolutionShift[2], o.ConvolutionShift[2] > 0.152 && o.ConvolutionShift[2] < 0.154, -1.0, text,
              "ShiftConv_2", "its default then", notes);
  RepairValue(o.ConvolutionMethod, o.ConvolutionMethod == 2, 1, text, "Convolution mode", "the surface method",
              notes);
}

}  // namespace zefa
