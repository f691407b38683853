/*
 * Edits the TRANSPORT parameters of a dipole and rebuilds its matrices on request, so that the
 * result can be looked at before it is kept. SetupWindow saves both the parameters and the
 * matrices, since Calculate changes them in the block itself. The two face boxes write their flags
 * at once; the number cells and the second-order box reach the block through ReadCells, which
 * Calculate and CmOk call. OK stays disabled until a calculation has been made.
 */
#include "editors/blocks/dipole_transport_dialog.h"

#include <cmath>

#include "beamline/transport_listing.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "editors/blocks/listing_window.h"
#include "foundation/constants.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "platform/ui/shell_open.h"

namespace zefa::ui {

namespace {

constexpr const char* kDipoleTransportHelpTopic = "help/dipole.html#transport";
constexpr int kCells[] = {kTransportHalfGapCell,           kTransportK1Cell,
                          kTransportK2Cell,                kTransportEntranceCurvatureCell,
                          kTransportEntranceRotationCell,  kTransportFieldIndexCell,
                          kTransportSecondIndexCell,       kTransportExitCurvatureCell,
                          kTransportExitRotationCell};
// What the user is told the cells are and the numbers they take: a face rotation
// is below a right angle.
constexpr QuantityRange kFaceRotationRange{-90, 90, false, false, "deg"};
// Entry i describes kCells[i]. The values array in SetupWindow and the targets array in ReadCells
// follow the same order, so a new cell has to go to the same place in all four.
const NumberField kCellFields[] = {{"Half gap", kNonNegativeRange},
                                   {"K1", kAnyNumber},
                                   {"K2", kAnyNumber},
                                   {"Entrance curvature", kAnyNumber},
                                   {"Entrance rotation", kFaceRotationRange},
                                   {"Field index", kAnyNumber},
                                   {"Second index", kAnyNumber},
                                   {"Exit curvature", kAnyNumber},
                                   {"Exit rotation", kFaceRotationRange}};

}  // namespace

std::string TransportMagnetLine(BLOCK_D& dipole) {
  // A bend of 45 deg at a radius of 2 m gives 2 * 0.7854 = 1.571 m. The absolute value keeps the
  // length positive for a negative bend; the direction goes into the sign of the field instead.
  const double arc = std::fabs(dipole.Radius() * dipole.Angle() * kDegToRad);
  // The factor 10 turns tesla into kilogauss: 1.5 T with an angle of -45 deg becomes -15.
  const double field = dipole.MagneticField() * 10 * (dipole.Angle() < 0 ? -1 : 1);
  return Format("4.0  %.4g   %.4g...", arc, field);
}

std::vector<std::string> DipoleTransportListing(BLOCK_D& dipole) {
  // These are local copies, so converting them to centimetres leaves the block's own matrices in
  // their units.
  OPTICAL_MATRIX first = dipole.OwnMatrix();
  MATRIX::SetLengthUnit(first, kUnitCm, kFirstOrderMatrix);
  SecondOrderMap second = dipole.OwnSecondOrder();
  // The second-order map is a set of matrices, one for each phase-space coordinate, and each is
  // converted with its own index k.
  for (int k = 0; k < kPhaseSpaceSize; ++k) MATRIX::SetLengthUnit(second[k], kUnitCm, kSecondOrderMatrix, k);
  TransportListingInput input;
  input.label = dipole.GetLabel();
  input.first = &first;
  // A null pointer leaves the second order out. The input holds the addresses of locals, which is
  // enough because the listing is built before this function returns.
  input.second = dipole.SecondOrderFlag() != 0 ? &second : nullptr;
  input.blockLine = false;
  input.exactOnes = true;
  return TransportListing(input);
}

TDipoleTransportDlg::TDipoleTransportDlg(QWidget* parent, BLOCK_D& dipole, int resourceId)
    : Dialog(parent, resourceId), dipole_(dipole) {
  SetCaption(dipole.GetLabel());
  for (int i = 0; i < static_cast<int>(std::size(kCells)); ++i) {
    SetTextLimit(kCells[i], 50);
    SetNumberField(kCells[i], kCellFields[i].name, kCellFields[i].range);
  }
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
  OnCommand(kTransportCalculateButton, [this] { Calculate(); });
  // The second-order box gets no handler: its state is picked up by ReadCells together with the
  // cells.
  OnCommand(kTransportEntranceCheck, [this] { UpdateFaces(); });
  OnCommand(kTransportExitCheck, [this] { UpdateFaces(); });
}

TDipoleTransportDlg::Parameters TDipoleTransportDlg::FromBlock() {
  // The values are matched to the members of Parameters by position. Several neighbours are plain
  // doubles, so reordering the struct without this list would swap them with no compile error.
  return {dipole_.SecondOrderFlag(), dipole_.HalfGap(),       dipole_.K1(),
          dipole_.K2(),              dipole_.FieldIndex(),    dipole_.SecondOrderIndex(),
          dipole_.EntranceEdge(),    dipole_.ExitEdge(),      dipole_.UseEntranceEdge(),
          dipole_.UseExitEdge()};
}

// Serves both ways: ReadCells stores the edited set with it and CmCancel the saved one.
void TDipoleTransportDlg::ToBlock(const Parameters& p) {
  dipole_.SetSecondOrderFlag(p.secondOrder);
  dipole_.SetHalfGap(p.halfGap);
  dipole_.SetK1(p.k1);
  dipole_.SetK2(p.k2);
  dipole_.SetFieldIndex(p.n);
  dipole_.SetSecondOrderIndex(p.beta);
  dipole_.EntranceEdge() = p.entrance;
  dipole_.ExitEdge() = p.exit;
  dipole_.SetUseEntranceEdge(p.useEntrance);
  dipole_.SetUseExitEdge(p.useExit);
}

void TDipoleTransportDlg::SetupWindow() {
  // Both copies have to be taken before UpdateFaces, which already writes to the block.
  saved_ = FromBlock();
  savedMatrices_.Save(dipole_);
  SetChecked(kTransportSecondOrderCheck, saved_.secondOrder != 0);
  SetChecked(kTransportEntranceCheck, saved_.useEntrance != 0);
  SetChecked(kTransportExitCheck, saved_.useExit != 0);
  const double values[] = {saved_.halfGap,  saved_.k1, saved_.k2, saved_.entrance.curvature, saved_.entrance.rotation,
                           saved_.n,        saved_.beta, saved_.exit.curvature, saved_.exit.rotation};
  for (int i = 0; i < static_cast<int>(std::size(kCells)); ++i) SetText(kCells[i], TidyNumber("%.4g", values[i]));
  SetText(kTransportMagnetLine, TransportMagnetLine(dipole_));
  // Calculate enables the button again, so the dialog cannot be accepted through it before the
  // matrices have been computed once.
  EnableControl(kIdOk, false);
  SetReady(true);
  UpdateFaces();
}

// Half gap, K1 and K2 serve both faces, so they stay enabled while either box is checked;
// curvature and rotation follow their own face. A disabled cell keeps its text, and ReadCells
// still reads it.
void TDipoleTransportDlg::UpdateFaces() {
  const bool entrance = IsChecked(kTransportEntranceCheck), exit = IsChecked(kTransportExitCheck);
  dipole_.SetUseEntranceEdge(entrance ? 1 : 0);
  dipole_.SetUseExitEdge(exit ? 1 : 0);
  for (int id : {kTransportHalfGapCell, kTransportK1Cell, kTransportK2Cell}) EnableControl(id, entrance || exit);
  for (int id : {kTransportEntranceCurvatureCell, kTransportEntranceRotationCell}) EnableControl(id, entrance);
  for (int id : {kTransportExitCurvatureCell, kTransportExitRotationCell}) EnableControl(id, exit);
}

void TDipoleTransportDlg::ReadCells() {
  // Starting from the block keeps what has no cell here, such as the face flags UpdateFaces has
  // already stored.
  Parameters p = FromBlock();
  p.secondOrder = IsChecked(kTransportSecondOrderCheck) ? 1 : 0;
  double* targets[] = {&p.halfGap, &p.k1,   &p.k2,   &p.entrance.curvature, &p.entrance.rotation,
                       &p.n,       &p.beta, &p.exit.curvature, &p.exit.rotation};
  for (int i = 0; i < static_cast<int>(std::size(kCells)); ++i) *targets[i] = CellDouble(Text(kCells[i]));
  ToBlock(p);
}

void TDipoleTransportDlg::Calculate() {
  // An invalid cell ends the action before anything is written, so the block and its matrices stay
  // as they were.
  if (!NumbersValid()) return;
  ReadCells();
  EnableControl(kIdOk, true);
  // Has to follow ReadCells, since it computes from the parameters in the block, and to precede
  // the listing, which reads the new matrices.
  dipole_.ComputeMatrix(dipole_.SecondOrderFlag());
  ShowListingWindow(Format("Dipole Transport Calculations : %s", dipole_.GetLabel().c_str()),
                    DipoleTransportListing(dipole_));
}

void TDipoleTransportDlg::CmOk() {
  // Any answer but Yes returns with the link, the parameters and the dialog as they were. On Yes
  // the link is cleared before the new parameters are stored.
  if (!dipole_.MatrixFileName().empty()) {
    if (User().MessageBox("Matrix of this block is already linked to a COSY file. Are you sure you want to break "
                          "this link and continue copy-process?",
                          "Kill link and continue?", mb::kYesNo | mb::kIconQuestion) != kIdYes)
      return;
    dipole_.ClearMapFileLink();
  }
  ReadCells();
  dipole_.UpdateCumulativeMatrix();
  CloseWindow(kIdOk);
}

void TDipoleTransportDlg::CmCancel() {
  ToBlock(saved_);
  // The matrices come back from their saved copies and are not computed again, so the block gets
  // exactly what it had at opening.
  savedMatrices_.Restore(dipole_);
  Dialog::CmCancel();
}

void TDipoleTransportDlg::CmHelp() { OpenHelpDocument(kDipoleTransportHelpTopic); }

}  // namespace zefa::ui
