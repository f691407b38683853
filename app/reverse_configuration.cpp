/*
 * Turns the beam line around in place and makes the setting nucleus the new beam.
 * CreateReverseConfiguration cuts the tail, reads rigidity and charge at the old end, then swaps
 * blocks from both ends inwards, passing each swapped pair through ReverseBlock. The reference
 * dipoles then give way to one tuning dipole, and the target and projectile are set to match.
 * CmReverseConfiguration wraps this with a saved copy of the line, which comes back when the
 * reversed line fails the tuning check.
 */
#include "app/reverse_configuration.h"

#include <cmath>
#include <optional>
#include <string>

#include "platform/ui/command_ids.h"
#include "app/document_commands.h"
#include "beamline/beam_line.h"
#include "beamline/line_setting_keep.h"
#include "beamline/block_kinds.h"
#include "beamline/matter_blocks.h"
#include "beamline/wedge_block.h"
#include "engine/spectrometer_tuning.h"
#include "foundation/charge_state_setting.h"
#include "foundation/kinematics.h"
#include "foundation/paths.h"
#include "foundation/projectile.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/scheme_options.h"
#include "platform/system/user_channel.h"

namespace zefa {
namespace {

// Below this in magnitude an angle (degrees) or a dispersive matrix element
// marks a dipole that only carried the reference rigidity.
constexpr double kNegligible = 0.001;

// Only the sign changes, so reversing the same block a second time gives the first thickness back.
void NegateThickness(BLOCK* block) {
  Compound& material = static_cast<BLOCK_Compound*>(block)->Material();
  material.SetThicknessValue(-material.GetThicknessInCurrentUnit());
}

// The bend changes side and the two edges trade places. The entrance edge is copied by value
// first, because the next Assign overwrites it. With method 1 the matrices are recomputed last,
// from the new angle and edges.
void ReverseDipole(BLOCK_D* d) {
  d->SetAngle(-d->Angle());
  const DipoleEdge entrance = d->EntranceEdge();
  d->EntranceEdge().Assign(d->ExitEdge());
  d->ExitEdge().Assign(entrance);
  if (d->GetSEMethod() == 1) d->RecomputeMatrices(0);
}

// Turning around touches only magnetic multipoles of positive length with content 2 or 3, whose
// sextupole field changes sign. Going backwards works on the drift's matrix instead.
void ReverseDrift(BLOCK_Drift* d, int mode) {
  if (mode == kTurnAround) {
    const int content = d->MultipoleContent();
    if (d->DriftType() == kMagneticMultipole && d->GetLength() > 0 && (content == 2 || content == 3)) {
      d->SetSextupole(d->SextupoleAperture(), -d->SextupoleField());
      d->RecomputeMatrices(0);
    }
    return;
  }
  // The type changes first, so that a former standard drift also passes the next test and gets its
  // (x|a) and (y|b) elements negated: 0.5 becomes -0.5.
  if (d->DriftType() == kStandardDrift) d->SetDriftType(kBeamlineDrift);
  if (d->DriftType() == kBeamlineDrift) {
    d->OwnMatrix()(0, 1) = -d->OwnMatrix()(0, 1);
    d->OwnMatrix()(2, 3) = -d->OwnMatrix()(2, 3);
  }
}

// True only when the angle and all six listed elements are below kNegligible in size; one larger
// value keeps the dipole. The 1e-5 angle given by InsertTuningDipole passes the angle test.
bool IsReferenceDipole(BLOCK* b) {
  if (b->GetKind() != kDipoleBlock) return false;
  auto* d = static_cast<BLOCK_D*>(b);
  OPTICAL_MATRIX& m = d->OwnMatrix();
  // (x|a), (y|b), (x|d), (y|d), (a|d), (b|d)
  static constexpr int kElements[6][2] = {{0, 1}, {2, 3}, {0, 5}, {2, 5}, {1, 5}, {3, 5}};
  if (std::abs(d->Angle()) >= kNegligible) return false;
  for (const auto& e : kElements)
    if (std::abs(m(e[0], e[1])) >= kNegligible) return false;
  return true;
}

void DeleteReferenceDipoles() {
  for (BLOCK* b = gStripperBlock->Next(); b != nullptr;) {
    // The successor is fetched before the delete, since b cannot be asked for it afterwards.
    BLOCK* next = b->Next();
    if (IsReferenceDipole(b)) delete b;
    b = next;
  }
}

// Length and angle are tiny but not zero, so the dipole sets the rigidity with hardly any effect
// on the optics. Its slits are off, so it cuts no beam. The charge change is Z minus Q: Z = 20
// with charge 18 gives 2.
void InsertTuningDipole(double brho, int chargeChange) {
  auto* d = static_cast<BLOCK_D*>(CreateBlock(kDipoleBlock, "tuning", gStripperBlock));
  d->SetRadius(1.0);
  d->SetLength(1e-5);
  d->SetAngle(1e-5);
  d->SetQuadrupoles(0, 0);
  d->X().slits.Disable();
  d->Y().slits.Disable();
  d->SetSecondOrderFlag(0);
  d->SetChargeChange(chargeChange);
  d->SetField(brho);
}

// Deletes from the end backwards, then the cup itself. The loop relies on each delete moving
// gLastBlock to the block before. Without a cup the line stays whole.
void CutAtFirstCup() {
  BLOCK* cup = FirstFaradayCup();
  if (cup == nullptr) return;
  while (gLastBlock != cup) delete gLastBlock;
  delete cup;
}

}  // namespace

void ReverseBlock(BLOCK* block, int mode) {
  if (mode == kTurnAround) block->X().slits.Mirror();
  switch (block->GetKind()) {
    case kWedgeBlock: {
      int& direction = static_cast<BLOCK_Wedge*>(block)->direction;
      // A positive direction returns to 0; otherwise it becomes 1 when turning around and 2 when
      // going backwards. Two reversals starting from 0 therefore end at 0 in either mode.
      direction = direction > 0 ? 0 : (mode == kTurnAround ? 1 : 2);
      NegateThickness(block);
      break;
    }
    case kMaterialBlock: NegateThickness(block); break;
    case kDipoleBlock:
      if (mode == kTurnAround) ReverseDipole(static_cast<BLOCK_D*>(block));
      break;
    case kDriftBlock: ReverseDrift(static_cast<BLOCK_Drift*>(block), mode); break;
    default: break;
  }
}

bool CreateReverseConfiguration(int mode) {
  CutAtFirstCup();
  auto* last = dynamic_cast<BLOCK_Optic*>(LastOpticalBlock());
  BLOCK* first = gStripperBlock->Next();
  if (last == nullptr || first == nullptr) return false;

  // Rigidity, charge and energy are taken while this block still ends the line; the swaps below
  // move it, and a reference dipole may be deleted.
  const double brho = last->MainField();
  const int charge = last->StageCharge(*gSettingNucleus);
  gSettingNucleus->SetQFromDouble(charge);
  const double energy = EnergyFromBrho(brho, gSettingNucleus->GetIonMass(), charge);

  BLOCK* a = last;
  BLOCK* b = first;
  while (b != a) {
    // Both neighbours are noted before SwapBlocks changes the links. With blocks 1 2 3 4, the
    // first pass swaps 4 and 1, the second 3 and 2. There afterB equals a, so lastPass stops the
    // loop before the pointers cross and undo the swaps.
    BLOCK* beforeA = a->Prev();
    BLOCK* afterB = b->Next();
    const bool lastPass = beforeA == afterB || a == afterB;
    SwapBlocks(a, b);
    ReverseBlock(a, mode);
    ReverseBlock(b, mode);
    a = beforeA;
    b = afterB;
    if (lastPass) break;
  }

  // The old dipoles must go before the new one is inserted, because its tiny angle could make it
  // count as a reference dipole too.
  DeleteReferenceDipoles();
  InsertTuningDipole(brho, gSettingNucleus->GetZ() - charge);
  // Keeps the angle below a full turn: 270 becomes 450, then 90.
  gSchemeOptions.angle += 180;
  if (gSchemeOptions.angle >= 360) gSchemeOptions.angle -= 360;
  gOptions->MainMechanism = 0;
  gTargetBlock->Material().SetThicknessValue(0);
  gProjectile->SetNucleus(*gSettingNucleus);
  gProjectile->SetEnergy(energy);
  return true;
}

std::string ReverseDocumentName(std::string documentFile, int mode) {
  RemoveExtension(documentFile);
  RemoveExtension(documentFile);
  return documentFile + (mode == kTurnAround ? "_Zreverse.zpp" : "_Creverse.zpp");
}

void CmReverseConfiguration(int mode, DocumentHost& host, DocumentCommands& documents) {
  // Taken before anything changes, so that a refused reversal can be undone. The scheme angle is
  // saved beside it and put back separately.
  LineEditKeep before;
  const double schemeAngle = gSchemeOptions.angle;
  if (!CreateReverseConfiguration(mode)) {
    // The tail may already be cut at this point, so the views are refreshed even though nothing
    // was reversed.
    host.ResetAndRefreshAll();
    return;
  }
  // The reversed line's fields are checked as every tuning is.
  if (const std::optional<std::string> fault = TunedLineFault()) {
    before.Restore();
    gSchemeOptions.angle = schemeAngle;
    host.ResetAndRefreshAll();
    User().MessageBox("The reverse configuration is refused: " + *fault + ".\nThe line is left as it was.",
                      "Reverse configuration", mb::kOk | mb::kIconError);
    return;
  }
  // Two toggles leave the scheme shown or hidden as it was.
  host.PostCommand(kCmToggleScheme);
  host.PostCommand(kCmToggleScheme);
  host.ResetAndRefreshAll();
  documents.SetDocument(ReverseDocumentName(documents.DocumentFile(), mode), documents.DocumentUnnamed());
  documents.CmFileSaveAs();
}

}  // namespace zefa
