/*
 * Shows the strengths of a bending magnet, quadrupole or sextupole as its cells are typed and
 * lists its transport matrices on request. One o_idealmagnet record carries the state: a cell's
 * change handler stores its number there, and UpdateResults then sets the record's mode and shows
 * either results or the name of a bad input. One table of cells drives the setup, the display and
 * the check for missing numbers. CmOk hands the record to IdealMagnetListing, which works on
 * copies and leaves it unchanged.
 */
#include "editors/blocks/ideal_magnet_dialog.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "beamline/bending_element.h"
#include "beamline/transport_listing.h"
#include "platform/ui/cell_numbers.h"
#include "editors/blocks/listing_window.h"
#include "foundation/text_format.h"
#include "platform/ui/shell_open.h"

namespace zefa::ui {

namespace {

constexpr const char* kIdealMagnetHelpTopic = "help/dipole.html#ideal-magnet";
constexpr const char* kListingTitle = " Utility: The First- and Second-Order Matrix Elements for an Ideal Magnet";
constexpr const char* kK2Subscripts[] = {"x", "q", "s"};
// Buttons, pictures and subscripts are found by adding the mode 0 to 2 to a first id or index:
// 3483 + 1 is the second radio button, 3477 + 1 its picture.
constexpr int kModeCount = 3;
// The rows of the k2y and h results, shown for the bending magnet only.
constexpr int kBendingRows[] = {3511, 3512, 3513, kMagnetK2yText, 3514, 3515, kMagnetHText};

// The record checks the values further and names a bad one in the results.
struct IdealMagnetCellFormat {
  int id;
  const char* format;
  // A pointer to member, so that one loop can store typed numbers in the record and another can
  // read them back for display.
  double o_idealmagnet::*value;
  const char* name;
  QuantityRange range;
  bool bending;  // a cell of the bending magnet, else of the multipoles; the length is of both
};
constexpr IdealMagnetCellFormat kIdealMagnetCells[] = {
    {kMagnetLengthCell, "%.3g", &o_idealmagnet::length, "Length L", InUnit(kNonNegativeRange, "m"), true},
    {kMagnetIndexCell, "%.3g", &o_idealmagnet::n, "Field index n", kAnyNumber, true},
    {kMagnetBetaCell, "%.3g", &o_idealmagnet::b, "beta", kAnyNumber, true},
    {kMagnetAngleCell, "%.4g", &o_idealmagnet::theta, "Angle", InUnit(kBendingAngleRange, "degrees"), true},
    {kMagnetApertureCell, "%.3g", &o_idealmagnet::quadHalfAperture, "Half-aperture a",
     InUnit(kNonNegativeRange, "cm"), false},
    {kMagnetFieldCell, "%.4g", &o_idealmagnet::poleTipField, "Pole-tip field B", kAnyNumber, false},
    {kMagnetRigidityCell, "%.4g", &o_idealmagnet::rigidity, "Brho", InUnit(kNonNegativeRange, "Tm"), false},
};

// The text of the first error among the flags, in the order they are checked.
const char* ErrorText(const o_idealmagnet& magnet, std::initializer_list<std::pair<int, const char*>> checks) {
  // The list order sets the priority: with both length and angle bad, the bending magnet shows
  // "bad Length".
  for (const auto& [flag, text] : checks)
    if (magnet.HasError(flag)) return text;
  return nullptr;
}

}  // namespace

std::vector<std::string> IdealMagnetListing(const o_idealmagnet& magnet) {
  double n = magnet.n, beta = magnet.b, k2x = magnet.k2x, k2y = magnet.k2y;
  const double k2s = magnet.k2third, h = magnet.h;
  if (magnet.mode == kQuadrupoleMode) {
    // Turns the strength into a field index relative to the curvature: k2x = 0.25 and h = 0.5 give
    // n = -0.25 / 0.25 = -1.
    n = -k2x / h / h;
    beta = 0;
  } else if (magnet.mode == kSextupoleMode) {
    // The k2 terms below come from k2s and not from beta, so the later factor of 100 does not
    // touch them: k2s = 0.25 and h = 0.25 give beta = 16, then 1600, and k2x = k2y = 0.125.
    beta = k2s / h / h / h;
    n = 0;
    k2y = k2x = std::sqrt(h) * k2s;
    beta *= 100;
  }
  OPTICAL_MATRIX first;
  SecondOrderMap second;
  const bool withSecond = magnet.secondOrder != 0;
  BuildBendingElementMatrix(magnet.mode, withSecond, n, beta, k2x, k2y, k2s, magnet.length, h, first, second, true);

  std::vector<std::string> lines = {" ", IdealMagnetModeName(magnet.mode), " ", Format("Length = %.4f", magnet.length),
                                    Format("     n = %.4e", n), Format("  beta = %.4e", beta)};
  if (magnet.mode == kBendingMagnetMode) {
    lines.push_back(" angle = " + TidyNumber("%.4g", magnet.theta));
    lines.push_back("radius = " + TidyNumber("%.3g", magnet.radius));
  } else {
    lines.push_back(Format("half-ap= %.3f", magnet.quadHalfAperture));
    lines.push_back(Format("Bfield = %.4f", magnet.poleTipField));
    lines.push_back(Format("  Brho = %.4f", magnet.rigidity));
  }
  lines.push_back(Format("   k2x = %+.4e", k2x));
  lines.push_back(Format("   k2y = %+.4e", k2y));
  lines.push_back(Format("   k2s = %+.4e", k2s));
  lines.push_back(Format("     h =  %.4e", h));
  TransportListingInput input;
  input.first = &first;
  input.second = withSecond ? &second : nullptr;
  input.blockLine = false;
  input.exactOnes = true;
  for (const std::string& line : TransportListing(input)) lines.push_back(line);
  return lines;
}

TIdealMagnetDlg::TIdealMagnetDlg(QWidget* parent, int resourceId) : Dialog(parent, resourceId) {
  o_idealmagnet::Init(magnet_);
  magnet_.secondOrder = 1;
  for (const IdealMagnetCellFormat& cell : kIdealMagnetCells) {
    SetNumberField(cell.id, cell.name, cell.range);
    SetTextLimit(cell.id, 200);
    OnChange(cell.id, [this, cell] {
      // Text that gives no number leaves the old value in the record; UpdateResults then shows
      // dashes if the mode uses that cell.
      if (const std::optional<double> value = FieldNumber(cell.id)) magnet_.*cell.value = *value;
      UpdateResults();
    });
  }
  for (int mode = 0; mode < kModeCount; ++mode) OnCommand(kMagnetModeFirst + mode, [this] { UpdateResults(); });
  OnCommand(kMagnetSecondOrderCheck, [this] { magnet_.secondOrder = IsChecked(kMagnetSecondOrderCheck) ? 1 : 0; });
  OnCommand(kMagnetCalculateButton, [this] {
    if (NumbersValid()) CmOk();
  });
}

void TIdealMagnetDlg::SetupWindow() {
  SetChecked(kMagnetSecondOrderCheck, magnet_.secondOrder != 0);
  // Clamped because a mode above 2 would address another control: 3483 + 3 is already the field
  // index cell.
  SetChecked(kMagnetModeFirst + std::clamp(magnet_.mode, 0, kModeCount - 1));
  ShowCells();
  // UpdateResults returns at once until this is set, so the first results need the call that
  // follows.
  SetReady(true);
  UpdateResults();
}

void TIdealMagnetDlg::ShowCells() {
  // Otherwise the change handlers could store the rounded text: 1.2345 shown with %.3g would come
  // back as 1.23.
  auto quiet = SuspendNotifications();
  for (const IdealMagnetCellFormat& cell : kIdealMagnetCells) SetText(cell.id, TidyNumber(cell.format, magnet_.*cell.value));
}

void TIdealMagnetDlg::ShowResults(const std::string& radius, const std::string& k2, const std::string& k2y,
                                  const std::string& h) {
  SetText(kMagnetRadiusText, radius);
  SetText(kMagnetK2Text, k2);
  SetText(kMagnetK2yText, k2y);
  SetText(kMagnetHText, h);
}

void TIdealMagnetDlg::UpdateResults() {
  if (!IsReady()) return;
  int mode = kElectrostaticDeflectorMode;
  // Scans downwards so that the lowest checked button wins; with none checked the initial mode
  // stays.
  for (int m = kModeCount - 1; m >= 0; --m)
    if (IsChecked(kMagnetModeFirst + m)) mode = m;
  magnet_.SetMode(mode);
  const bool bending = mode == kBendingMagnetMode;
  for (int m = 0; m < kModeCount; ++m) ShowControl(kMagnetPictureFirst + m, m == mode);
  for (int id : kBendingRows) ShowControl(id, bending);
  if (mode < kModeCount) SetText(kMagnetK2Subscript, kK2Subscripts[mode]);
  for (int id : {kMagnetIndexCell, kMagnetBetaCell, kMagnetAngleCell}) EnableControl(id, bending);
  for (int id : {kMagnetApertureCell, kMagnetFieldCell, kMagnetRigidityCell}) EnableControl(id, !bending);
  // Cells of the other kind of magnet may be empty, but the length counts for both although the
  // table marks it as bending: for a quadrupole an empty angle passes and an empty length does
  // not.
  const bool typed = std::all_of(std::begin(kIdealMagnetCells), std::end(kIdealMagnetCells), [&](const auto& cell) {
    return (cell.bending != bending && cell.id != kMagnetLengthCell) || FieldNumber(cell.id).has_value();
  });
  EnableControl(kMagnetCalculateButton,
                typed && !magnet_.HasError(kBadAperture | kBadRigidity | kBadField | kBadLength | kBadAngle));
  if (!typed) {
    ShowResults("-", "-", "-", "-");
    return;
  }
  if (bending) {
    const char* error = ErrorText(magnet_, {{kBadLength, "bad Length"}, {kBadAngle, "wrong Angle"}});
    if (error != nullptr)
      ShowResults(error, error, error, error);
    else
      ShowResults(TidyNumber("%.4g", magnet_.radius), TidyNumber("%.4g", magnet_.k2x), TidyNumber("%.4g", magnet_.k2y),
                  TidyNumber("%.4g", magnet_.h));
    return;
  }
  {
    // The record keeps its indexes for this update only.
    auto quiet = SuspendNotifications();
    // Set quietly, because the handlers of these two cells would call UpdateResults again from
    // inside itself.
    SetText(kMagnetBetaCell, "0");
    SetText(kMagnetIndexCell, "0");
    magnet_.n = magnet_.b = 0;
  }
  const char* error =
      ErrorText(magnet_, {{kBadAperture, "bad Aperture"}, {kBadRigidity, "wrong Brho"}, {kBadField, "bad Bfield"}});
  if (error != nullptr) {
    ShowResults(" ", error, error, error);
    return;
  }
  // A bad index replaces h alone; the strength is still shown.
  const char* hError = ErrorText(magnet_, {{mode == kQuadrupoleMode ? kBadFieldIndex : kBadSecondOrderIndex,
                                            mode == kQuadrupoleMode ? "wrong N" : "wrong beta"}});
  // The k2y row is hidden in these modes, so its text is passed back as it stands.
  ShowResults(" ", TidyNumber("%.4g", mode == kQuadrupoleMode ? magnet_.k2x : magnet_.k2third), Text(kMagnetK2yText),
              hError != nullptr ? hError : TidyNumber("%.3g", magnet_.h));
}

// Does not call the base CmOk, so the dialog stays open and the magnet can be changed and listed
// again.
void TIdealMagnetDlg::CmOk() {
  ShowListingWindow(kListingTitle, IdealMagnetListing(magnet_));
}

void TIdealMagnetDlg::CmHelp() { OpenHelpDocument(kIdealMagnetHelpTopic); }

void OpenIdealMagnetWindow(QWidget* parent) {
  auto* dialog = new TIdealMagnetDlg(parent);
  dialog->SetDeleteOnClose();
  dialog->Create();
}

}  // namespace zefa::ui
