/*
 * Replaces the beam line in memory with the one a Transport deck describes, or puts the old one
 * back. The text is cut into lines and the lines into cards before the model is touched; then
 * DeckBuilder applies the cards in order, adding blocks to the emptied line. Each card's result is
 * checked at once, so that a refusal can name the card, and the beam, options and whole line are
 * checked at the end. The builder works on the program's global beam, projectile and block list,
 * so a snapshot has to be taken before the line is cleared.
 */
#include "app/transport_import.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "app/document_commands.h"
#include "documents/block_key_table.h"
#include "documents/main_key_table.h"
#include "beamline/axis_blocks.h"
#include "beamline/beam.h"
#include "beamline/beam_line.h"
#include "beamline/beam_offset.h"
#include "beamline/block_kinds.h"
#include "beamline/matter_blocks.h"
#include "beamline/line_setting_keep.h"
#include "beamline/optics_recalculation.h"
#include "engine/result_registry.h"
#include "engine/result_registry_keep.h"
#include "engine/spectrometer_tuning.h"
#include "foundation/charge_state_setting.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "foundation/text_lines.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "platform/system/file_text.h"
#include "platform/system/user_channel.h"
#include "platform/system/user_file_limits.h"
#include "platform/ui/file_dialogs.h"

namespace zefa {
namespace {

constexpr double kDegreesPerRadian = 57.2957795130823;
// Floor for a bend's field and radius, which keeps the divisions in Bend away from zero.
constexpr double kSmallest = 1e-10;
constexpr int kSpecialParameters = 21;
// The type code of a "negative" fitting constraint.
constexpr double kNegativeConstraint = -10;

// ReadCards fills every value with kAbsentValue before parsing, so a number the card leaves out
// can be told from a 0 it gives.
bool Given(double v) { return v != kAbsentValue; }

// The integer part of a card value, limited so that every value converts.
int CardInt(double v) { return static_cast<int>(std::clamp(v, -1e6, 1e6)); }

// Card type codes that build something.
enum CardCode : int {
  kBeamCard = 1,
  kPoleFaceCard = 2,
  kDriftCard = 3,
  kBendCard = 4,
  kQuadrupoleCard = 5,
  kConstraintCard = 10,
  kSpecialParameterCard = 16,
  kSextupoleCard = 18,
  kRotationCard = 20,
};

// Special parameters (type 16) the bends read.
enum SpecialParameter : int {
  kSecondOrderIndex = 1,
  kHalfGap = 5,
  kFringeK1 = 7,
  kFringeK2 = 8,
  kEntranceCurvature = 12,
  kExitCurvature = 13,
};

// The deck cards handled here give no slit openings, so the dipoles made from them must not cut
// the beam.
void SwitchSlitsOff(BLOCK* b) {
  b->X().slits.Disable();
  b->Y().slits.Disable();
}

// A dipole without quadrupoles around it and with its slits off.
BLOCK_D* AddDipole(const char* label) {
  auto* d = static_cast<BLOCK_D*>(CreateBlock(kDipoleBlock, label, nullptr));
  d->SetQuadrupoles(0, 0);
  SwitchSlitsOff(d);
  return d;
}

// Applies the cards of one deck to the line in their order.
class DeckBuilder {
 public:
  DeckBuilder() { special_[3] = 1.0; }

  // Applies one card; why it cannot be, or null.
  const char* Apply(TransportCardValues& v, const std::string& label, bool negative) {
    // Counts ignored cards too. ReadCards numbers its default labels by the same count, and Bend
    // uses it to tell whether a pole face stood directly before it.
    ++counter_;
    // Only the integer part picks the case, so 10.1 and 10.2 both reach Constraint, which reads
    // the fraction itself.
    switch (CardInt(v[0])) {
      case kBeamCard: Beam(v); break;
      case kPoleFaceCard: PoleFace(v[1]); break;
      case kDriftCard: Drift(v, label); break;
      case kBendCard:
        // Written as a negation so that a rigidity that is not a number is refused as well. Bend
        // derives its radius from this value.
        if (!(rigidity_ > 0)) return "a bend without a reference rigidity (no beam card with a momentum before it)";
        Bend(v, label);
        break;
      case kQuadrupoleCard: Multipole(v, label, false); break;
      case kConstraintCard: Constraint(v, label, negative); break;
      case kSpecialParameterCard:
        // The value stays in force for every later bend until another card replaces it; bends
        // already made keep theirs. Numbers outside the array are ignored.
        if (v[1] > 0 && v[1] < kSpecialParameters && Given(v[2])) special_[static_cast<int>(v[1])] = v[2];
        break;
      case kSextupoleCard: Multipole(v, label, true); break;
      case kRotationCard: Rotation(v[1], label); break;
      default: break;
    }
    return nullptr;
  }
  int Counter() const { return counter_; }

 private:
  // Sets the reference particle and rigidity for the cards that follow. The projectile has to be
  // set first, because the conversions from momentum to energy and from energy to rigidity use it.
  void Beam(const TransportCardValues& v) {
    gProjectile->Set(1, 0, -1);
    gTargetBlock->Material().SetThicknessValue(0);
    gStripperBlock->Material().SetThicknessValue(0);
    gSettingNucleus->SetNucleus(*gProjectile);
    gOptions->MainMechanism = 0;
    // Half-widths in cm, mrad, cm, mrad, cm, percent; the beam card keeps mm.
    static constexpr double kScale[6] = {10, 1, 10, 1, 10, 1};
    // Card values start at index 1 after the type code, so a first half-width of 0.2 is stored as
    // 2. A value that is not positive leaves the 0 from PrepareLine.
    for (int i = 0; i < 6; ++i)
      if (v[i + 1] > 0) gBeam[i] = v[i + 1] * kScale[i];
    if (v[7] > 0) gProjectile->SetEnergy(NucleusEnergyFromMomentum(*gProjectile, v[7] * 1000, 0));
    gBeamOffset = BeamOffset();
    rigidity_ = BrhoFromEnergy(gProjectile->GetEnergy(), gProjectile->GetIonMass(), gProjectile->GetQ());
    // A dipole of nearly no length and angle that carries the reference rigidity at the head of
    // the line while hardly acting on the beam.
    BLOCK_D* tuning = AddDipole("tuning");
    tuning->SetSecondOrder(true);
    tuning->SetLength(1e-5);
    tuning->SetRadius(3.0);
    tuning->SetAngle(1e-4);
    tuning->SetField(rigidity_);
  }

  // The same card serves both ends of a bend. If the last block is a dipole, the angle is its exit
  // edge and the matrix, already computed by Bend, is computed again. Otherwise the angle waits
  // for a bend on the very next card.
  void PoleFace(double angle) {
    if (!Given(angle)) return;
    if (gLastBlock->GetKind() == kDipoleBlock) {
      auto* d = static_cast<BLOCK_D*>(gLastBlock);
      d->ExitEdge().rotation = angle;
      d->SetUseExitEdge(1);
      d->ComputeMatrix(1);
      return;
    }
    pendingAngle_ = angle;
    pendingCard_ = counter_;
  }

  void Drift(const TransportCardValues& v, const std::string& label) {
    BLOCK* drift = CreateBlock(kDriftBlock, label.c_str(), nullptr);
    if (v[1] > 0) drift->SetLength(v[1]);
  }

  void Bend(const TransportCardValues& v, const std::string& label) {
    BLOCK_D* d = AddDipole(label.c_str());
    d->SetSecondOrder(false);
    d->SetRemotePermission(1);
    const double length = v[1] > 0 ? v[1] : 0;
    double field = Given(v[2]) ? v[2] : 0;
    d->SetLength(length);
    d->SetFieldIndex(Given(v[3]) ? v[3] : 0);
    // A zero field would divide by zero below. With the floor, the radius becomes huge and the
    // angle practically 0, so the bend acts as a straight piece.
    if (std::abs(field) < kSmallest) field = kSmallest;
    // With a rigidity of 2 and a field of 10 the radius is 2; a length of 1 then bends by 1 / 2 x
    // 57.3 = 28.65 degrees. The radius takes the field's size only, and the angle below takes its
    // sign.
    double radius = 10 * rigidity_ / std::abs(field);
    if (std::abs(radius) < kSmallest) radius = kSmallest;
    d->SetRadius(radius);
    d->SetField(rigidity_);
    const double angle = length / radius * kDegreesPerRadian;
    d->SetAngle(field < 0 ? -angle : angle);
    d->SetLengthMode(1);
    // A pole face counted as card 5 belongs to a bend counted as card 6. Any card between them,
    // even an ignored one, breaks the pair. The initial -1 never matches.
    const bool entrance = pendingCard_ == counter_ - 1;
    d->SetUseEntranceEdge(entrance ? 1 : 0);
    if (entrance) d->EntranceEdge().rotation = pendingAngle_;
    d->EntranceEdge().curvature = special_[kEntranceCurvature];
    d->ExitEdge().curvature = special_[kExitCurvature];
    d->SetSecondOrderIndex(special_[kSecondOrderIndex]);
    d->SetHalfGap(special_[kHalfGap]);
    d->SetK1(special_[kFringeK1]);
    d->SetK2(special_[kFringeK2]);
    d->SetUseExitEdge(0);
    // Has to follow all the settings above, since the matrix is computed from them. The exit edge
    // stays off until a pole-face card turns it on.
    d->ComputeMatrix(1);
  }

  // A quadrupole, or with sextupole a sextupole, as a multipole drift.
  void Multipole(const TransportCardValues& v, const std::string& label, bool sextupole) {
    auto* d = static_cast<BLOCK_Drift*>(CreateBlock(kDriftBlock, label.c_str(), nullptr));
    if (v[1] > 0) {
      d->SetLength(v[1]);
      d->SetEffectiveLength(v[1]);
    }
    // The setters take aperture and field together, so each call passes the current other half.
    // The field is stored first, and the aperture step then reads it back unchanged.
    if (Given(v[2])) {
      if (sextupole)
        d->SetSextupole(d->SextupoleAperture(), v[2]);
      else
        d->SetQuadrupole(d->QuadrupoleAperture(), v[2]);
    }
    if (Given(v[3])) {
      d->SetQuadrupole(v[3], d->QuadrupoleField());
      d->SetSextupole(v[3], d->SextupoleField());
    }
    d->SetSecondOrderFlag(1);
    d->SetCalculateAuto(kKeepField);
    d->SetCorrespondingRigidity(rigidity_);
    d->SetDriftType(kMagneticMultipole);
    d->SetCorrespondingRigidity(rigidity_);
    d->SetCalculateAuto(kKeepMatrix);
    if (!sextupole) d->SetShowLength(2);
  }

  void Constraint(const TransportCardValues& v, const std::string& label, bool negative) {
    auto* f = static_cast<BLOCK_Fit*>(CreateBlock(kFitBlock, label.c_str(), nullptr));
    f->active = negative ? 0 : 1;
    // The first decimal of the type code is the operand: 10.2 gives 2. The subtraction yields
    // slightly less than 0.2, which would truncate to 1 without the added 0.001. A negative
    // constraint arrives as plain 10 and gives 0.
    f->operand = static_cast<int>((v[0] - std::trunc(v[0]) + 0.001) * 10);
    f->value = v[3];
    f->precision = v[4];
    const int i = CardInt(v[1]);
    const int j = CardInt(v[2]);
    // Three forms share the two indices. For i = 1, j = 26 the second-order element is (0, 1, 5),
    // counted from 0. For i = -2, j = 1 the constraint is 6, as matrix elements are numbered row
    // by row from 0 to 35. A positive i follows them, so 1 becomes 36.
    if (j > 10) {
      f->SetSecondOrderElement(std::abs(i) - 1, j / 10 - 1, j % 10 - 1);
      f->constraint = kFirstSecondOrderConstraint;
    } else if (i < 0) {
      f->constraint = 6 * (std::abs(i) - 1) + (j - 1);
    } else {
      f->constraint = i + 35;
    }
  }

  void Rotation(double angle, const std::string& label) {
    auto* r = static_cast<BLOCK_Rotate*>(CreateBlock(kRotateBlock, label.c_str(), nullptr));
    // Another angle still adds the block, but leaves the angle it was created with.
    if (angle == 0 || angle == -90 || angle == 90 || angle == 180) r->SetAngle(angle);
  }

  std::array<double, kSpecialParameters> special_{};
  double pendingAngle_ = 0;
  int pendingCard_ = -1;
  int counter_ = 2;
  double rigidity_ = 0;
};

// The lines of a deck: CR, LF and CR LF all end a line; each is cut to
// kTransportLineLength.
std::vector<std::string> DeckLines(const std::string& text) {
  std::vector<std::string> lines;
  for (const std::string_view line : TextLines(text)) lines.emplace_back(line.substr(0, kTransportLineLength));
  return lines;
}

std::string WithoutControlCharacters(std::string text) {
  // The cast matters where char is signed: bytes from 0x80 up would compare as negative and be
  // removed, which would damage UTF-8 text.
  std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
  return text;
}

// One card as read, with the line it stands on.
struct DeckCard {
  TransportCardValues values;
  std::string label;
  bool negative = false;
  std::size_t line = 0;
};

std::string CardName(const DeckCard& card) {
  return Format("line %zu, card \"%s\"", card.line, card.label.c_str());
}

// The cards from the line after the start line up to the end mark.
std::vector<DeckCard> ReadCards(const std::vector<std::string>& lines, std::size_t first) {
  std::vector<DeckCard> cards;
  int counter = 2;
  // A line may hold several cards. The inner loop follows the position the parser returns until it
  // is null, and the deck ends at the first line with the mark anywhere in it.
  for (std::size_t n = first; n < lines.size() && lines[n].find("SENT") == std::string::npos; ++n) {
    const char* text = lines[n].c_str();
    while (text != nullptr) {
      DeckCard card;
      card.line = n + 1;
      // The first card is "_003" unless it carries a quoted label, which then overwrites this one.
      card.label = Format("_%03d", counter + 1);
      card.values.fill(kAbsentValue);
      text = ParseTransportCard(text, card.values, card.label);
      card.label = WithoutControlCharacters(card.label);
      card.negative = card.values[0] == kNegativeConstraint;
      if (card.negative) card.values[0] = kConstraintCard;
      // Dropped cards take no number, which keeps this count equal to DeckBuilder's. The negated
      // test drops a code that is not a number too.
      if (!(card.values[0] >= 0)) continue;
      ++counter;
      cards.push_back(std::move(card));
    }
  }
  return cards;
}

bool Finite(const MATRIX& m) {
  for (int i = 0; i < m.Rows(); ++i)
    for (int j = 0; j < m.Cols(); ++j)
      if (!std::isfinite(m(i, j))) return false;
  return true;
}

// The beam and the last block hold finite numbers only.
bool FiniteAfterCard() {
  for (int i = 0; i < kPhaseSpaceSize; ++i)
    if (!std::isfinite(gBeam[i])) return false;
  if (!std::isfinite(gProjectile->GetEnergy()) || !std::isfinite(gLastBlock->GetLength(true))) return false;
  auto* optic = dynamic_cast<BLOCK_Optic*>(gLastBlock);
  // A block without optics has no field or matrices to check.
  if (optic == nullptr) return true;
  if (!std::isfinite(optic->MainField()) || !Finite(optic->OwnMatrix())) return false;
  if (!std::all_of(optic->OwnSecondOrder().begin(), optic->OwnSecondOrder().end(), Finite)) return false;
  auto* dipole = dynamic_cast<BLOCK_D*>(gLastBlock);
  return dipole == nullptr || (std::isfinite(dipole->Angle()) && std::isfinite(dipole->Radius()));
}

// Building a std::string from a null pointer is undefined, and Apply returns null on success.
std::string NullToEmpty(const char* text) { return text ? text : ""; }

// Why a document holding the last block would not open: the value out of
// range named; empty when it would.
std::string OutsideDocumentRanges() {
  // Looking at the last block is enough after each card, because a card adds at most one block or
  // changes the last one.
  const std::optional<std::string> fault = WrittenNumberOutOfRange(BuildBlockKeyTable(gLastBlock, nullptr, true));
  return fault ? "its element gives " + *fault + " out of range" : "";
}

// What a deck changes, kept in memory to be put back as it was when a card
// or the line it makes refuses the deck: the line (LineEditKeep) and the
// calculated results.
class ModelBeforeImport {
 public:
  void Restore() { line_.Restore(); }
  // An imported deck's results are cleared for good.
  void Accept() { results_.KeepNewResults(); }

 private:
  LineEditKeep line_;
  RegistryKeep results_;
};

// Empties the line behind the stripper and clears the results. The beam must be zeroed because the
// beam card writes positive values only. The loop reads the stripper's successor anew each time,
// so it relies on a deleted block unlinking itself.
void PrepareLine() {
  gOptions->ChargeStateMode = 0;
  ClearResults();
  for (int i = 0; i < kPhaseSpaceSize; ++i) gBeam[i] = 0;
  gBeam.ResetSpecs();
  while (gStripperBlock->Next() != nullptr) delete gStripperBlock->Next();
}

}  // namespace

const char* SkipSpaces(const char* text) {
  while (*text == ' ') ++text;
  return text;
}

// The search stops at the card's end, so a delimiter in the next card cannot close the label. On
// failure the label is untouched and the caller's default stands.
bool ExtractQuotedLabel(const char* text, char delimiter, std::size_t cardLength, std::string& label) {
  const std::string_view card(text, cardLength);
  const std::size_t open = card.find(delimiter);
  if (open == std::string_view::npos) return false;
  const std::size_t close = card.find(delimiter, open + 1);
  if (close == std::string_view::npos) return false;
  label = std::string(card.substr(open + 1, std::min(close - open - 1, kTransportLabelLength)));
  return true;
}

const char* ParseTransportCard(const char* text, TransportCardValues& values, std::string& label) {
  const char* start = SkipSpaces(text);
  const bool digit = *start >= '0' && *start <= '9';
  // A card starts with a digit or is exactly -10. Anything else returns null, which also ends the
  // reading of that line.
  if (!digit && !(*start == '-' && std::strtod(start, nullptr) == kNegativeConstraint)) return nullptr;
  const char* end = std::strchr(start, ';');
  if (end == nullptr) return nullptr;
  const auto length = static_cast<std::size_t>(end - start);
  for (char delimiter : {'"', '\'', '/'})
    if (ExtractQuotedLabel(start, delimiter, length, label)) break;
  // The copy ends at the semicolon, so number reading cannot run into the next card. It must
  // outlive the loop, as position points into it.
  const std::string card(start, length);
  const char* position = card.c_str();
  for (std::size_t i = 0; i < kTransportCardNumbers && position != nullptr; ++i)
    position = ReadDoubleToken(values[i], position);
  // Text behind the last semicolon is not a card, so the next position is given only if another
  // semicolon follows.
  return std::strchr(end + 1, ';') != nullptr ? end + 1 : nullptr;
}

// A refused deck has no fixed message here; its reason stands in the result's error text.
const char* TransportImportMessage(TransportImportStatus status) {
  switch (status) {
    case TransportImportStatus::kCannotOpen: return "Couldn't open!";
    case TransportImportStatus::kEmpty: return "empty file";
    case TransportImportStatus::kNotTransport: return "It's not Transport file!";
    case TransportImportStatus::kRefused:
    case TransportImportStatus::kImported: break;
  }
  return "";
}

TransportImportResult ImportTransportDeck(const std::string& deck) {
  TransportImportResult result;
  const std::vector<std::string> lines = DeckLines(deck);
  if (lines.empty()) {
    result.status = TransportImportStatus::kEmpty;
    return result;
  }
  result.title = WithoutControlCharacters(lines[0]);
  // The first line whose first character after spaces is 0 starts the cards. An empty line is
  // harmless, since the scan stops at the terminating null.
  const auto start = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return *SkipSpaces(line.c_str()) == '0';
  });
  if (start == lines.end()) {
    result.status = TransportImportStatus::kNotTransport;
    return result;
  }
  const std::vector<DeckCard> cards = ReadCards(lines, static_cast<std::size_t>(start - lines.begin()) + 1);
  // Must stand before PrepareLine, which destroys what it keeps. The returns above need no
  // restoring, as nothing has changed by then.
  ModelBeforeImport before;
  PrepareLine();
  DeckBuilder builder;
  for (DeckCard card : cards) {
    std::string problem = NullToEmpty(builder.Apply(card.values, card.label, card.negative));
    if (problem.empty() && !FiniteAfterCard()) problem = "its element does not give finite numbers";
    if (problem.empty()) problem = OutsideDocumentRanges();
    if (!problem.empty()) {
      before.Restore();
      result.status = TransportImportStatus::kRefused;
      result.error = CardName(card) + ": " + problem;
      return result;
    }
  }
  // The beam and the options, which several cards set, once all are read; then the line as a
  // whole, as every tuning is checked.
  std::optional<std::string> fault = WrittenNumberOutOfRange(BuildMainKeyTable(MainTableMode::kAll));
  if (fault) fault = "The deck gives " + *fault + " out of range";
  if (!fault)
    if (const std::optional<std::string> line = TunedLineFault())
      fault = "The deck gives a line no document holds: " + *line;
  if (fault) {
    before.Restore();
    result.status = TransportImportStatus::kRefused;
    result.error = *fault + ".\nThe line is left as it was.";
    return result;
  }
  before.Accept();
  // Reached only when all checks passed. The status is not assigned on this path, so its default
  // has to be kImported.
  gOpticsChanged = 0;
  gDocumentComment = result.title;
  return result;
}

TransportImportResult ImportTransportFile(const std::string& path) {
  const std::optional<std::string> deck = ReadFileText(path, kTransportDeckLimit);
  if (!deck) return {TransportImportStatus::kCannotOpen, {}, {}};
  return ImportTransportDeck(*deck);
}

void CmImportTransport(DocumentHost& host, DocumentCommands& documents) {
  ui::FileDialogData dialog;
  dialog.flags = ui::ofn::kOverwritePrompt | ui::ofn::kPathMustExist | ui::ofn::kFileMustExist;
  dialog.filter = "Transport Code files (*.*)|*.*";
  dialog.defaultExtension = "*";
  dialog.initialFolder = gFilesFolder;
  dialog.fileName = gTransportInputFile;
  if (!ui::ChooseFileToOpen(dialog)) return;
  // Stored before the import, so the dialog offers the same file again even after a failed
  // attempt.
  gTransportInputFile = dialog.fileName;
  const TransportImportResult result = ImportTransportFile(gTransportInputFile);
  if (result.status != TransportImportStatus::kImported) {
    const std::string message = result.error.empty() ? TransportImportMessage(result.status) : result.error;
    User().MessageBox(message, ExtractFileName(gTransportInputFile, true),
                      mb::kIconError);
    return;
  }
  // The views are refreshed from the new model before the user is asked where to save it.
  host.ResetAndRefreshAll();
  documents.CmFileSaveAs();
}

}  // namespace zefa
