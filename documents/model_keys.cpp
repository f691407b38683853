/*
 * Builds the keys that print the model's values into document lines and read them back. A writer
 * returns the value's text, or nothing when the line is to be left out. A reader takes the numbers
 * or text from a ValueReader, reports refusals and notes there, and returns a closure that makes
 * the change, so the model itself is untouched while a value is being read. The closures hold raw
 * pointers to the model objects, which must still exist when a closure runs. The thickness and
 * defect keys of one material can also share a LayerReading, so that the two lines can be checked
 * against each other in either order.
 */
#include "documents/model_keys.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <optional>

#include "beamline/block.h"
#include "beamline/optical_block.h"
#include "beamline/slit_range.h"
#include "deexcitation/af_fissile_region.h"
#include "documents/earlier_forms.h"
#include "platform/system/number_conversion.h"
#include "foundation/charge_state_setting.h"
#include "foundation/chart_tables.h"
#include "foundation/element_tables.h"
#include "foundation/matter_layer.h"
#include "foundation/compound.h"
#include "foundation/number_text.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "settings/calibration.h"
#include "settings/program_options.h"
#include "settings/switch_label.h"

namespace zefa {

namespace {

using Writer = std::function<std::optional<std::string>(std::string&)>;
using Reader = std::function<KeyChange(ValueReader&)>;

// Copies the descriptive members of the spec and moves both closures in. The ranges that bound the
// value's numbers are added afterwards, through WithRanges or by the key's own function.
ConfigKey MakeKey(const KeySpec& spec, Writer write, Reader read) {
  return ConfigKey{spec.name, spec.type, spec.format, spec.units, spec.comment, std::move(write), std::move(read), false, {}};
}

// An atom count as earlier versions read it (an int); a component keeps up to kMaxComponentAtoms.
constexpr QuantityRange kStoredAtomCountRange{0, 2147483647.0, true, true, "", true};

// A number printed and tidied without fill, for the pieces of a list.
std::string Piece(const char* format, double value) { return PrintDouble(format, value, '\0'); }

// The n numbers of a list with the separator between them, and the end of the value.
template <std::size_t n>
std::array<double, n> ReadList(ValueReader& in, char separator = ',') {
  // All n numbers are asked for even after one has failed, so the values mean something only while
  // in.Fault() is empty; callers test that before they adjust or compare a number.
  std::array<double, n> numbers{};
  for (double& number : numbers) number = in.Number(separator);
  in.End();
  return numbers;
}

// An ion text ends in '+': mass number, symbol and charge ("14C6+"). A blank
// after the symbol's letters keeps the symbol from taking the charge's first
// digit ("C6" is a symbol of its own).
void SeparateChargeFromSymbol(std::string& text) {
  // Traced: "14C6+" has its symbol at 2 and its end at 3, where the digit 6 stands, so it becomes
  // "14C 6+". "48Ca20+" becomes "48Ca 20+". "238U" has no '+' at its end and stays as it is.
  if (!TrimRight(text).ends_with('+')) return;
  const std::size_t symbol = text.find_first_not_of("0123456789 ");
  if (symbol == std::string::npos) return;
  // At most two letters are taken as the symbol; the blank goes in only when a digit follows them
  // directly, so a text already separated gets no second one.
  std::size_t end = symbol;
  while (end < text.size() && end - symbol < 2 && std::isalpha(static_cast<unsigned char>(text[end]))) ++end;
  if (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) text.insert(end, 1, ' ');
}

// The two ranges are declared elsewhere; the build stops if either no longer ends at the largest Z
// of the element tables.
static_assert(kNuclearChargeRange.hi == kMaxZ && kChargeChangeRange.hi == kMaxZ);

// A mass number of a nucleus.
constexpr QuantityRange kMassNumberRange{1, kMaxZ + kChartMaxN, true, true, "", true};
// A term above second order: its order, the coordinate it adds to, the six coordinates it multiplies.
constexpr QuantityRange kHighOrderRange{3, 6, true, true, "", true};
constexpr QuantityRange kCoordinateIndexRange = ChoiceRange(6);

bool IsTextDigit(char c) { return c >= '0' && c <= '9'; }
// The cast matters: isalpha is undefined for a negative char, which a byte above 127 can be.
bool IsTextLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// The whole number the text starts with, its length in `length`.
long LeadingDigits(std::string_view text, std::size_t& length) {
  // Stops after nine digits, so the value fits a 32-bit long. "1234567890" gives 123456789 with
  // length 9 and leaves the last 0 for the caller to find.
  length = 0;
  long value = 0;
  while (length < text.size() && IsTextDigit(text[length]) && length < 9) value = 10 * value + (text[length++] - '0');
  return value;
}

// A nucleus text as the writer gives it: "gamma", or the mass number, the
// element's symbol and charges ("238U", "48Ca20+", "42S16+..15+"); the
// reader refuses anything else.
void CheckNucleusText(ValueReader& in, std::string_view text) {
  // Walks the text once with i: mass number, symbol, then charges until the text ends. Only checks
  // and refuses; the caller's parser does the reading. "42S16+..15+" passes as mass 42, S with Z
  // 16, charge 16, the dots, charge 15.
  if (text == "gamma") return;
  std::size_t i = 0;
  const long mass = LeadingDigits(text, i);
  // i is 0 when the text does not start with a digit. A digit still standing at i means the number
  // had more than nine digits and was cut short by LeadingDigits.
  if (i == 0 || mass < kMassNumberRange.lo || mass > kMassNumberRange.hi || (i < text.size() && IsTextDigit(text[i])))
    return in.Refuse("number 1", "a whole number " + kMassNumberRange.Describe());
  while (i < text.size() && text[i] == ' ') ++i;
  // Stays at -1 when no letter follows the mass number, which the test for z <= 0 below then
  // refuses.
  int z = -1;
  if (i < text.size() && IsTextLetter(text[i])) {
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    const bool two = i + 1 < text.size() && IsTextLetter(text[i + 1]);
    // The two-letter symbol is tried first, in any case of letters, so "48ca" finds Ca. If two
    // letters name no element, the first is not tried alone: "12Cx" is refused, not read as
    // carbon.
    if (two) z = FindElementBySymbol(first, static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1]))));
    if (z > 0) {
      i += 2;
    } else if (!two) {
      z = FindElementBySymbol(first, ' ');
      ++i;
    }
  }
  if (z <= 0) return in.Refuse("element", "the symbol of an element");
  // A nucleus has at least as many nucleons as protons: "5C" is refused because carbon has Z 6,
  // and the message gives 6 as the lower end.
  if (mass < z) return in.Refuse("number 1", Format("a whole number from %d to %g", z, kMassNumberRange.hi));
  // An ion cannot lose more electrons than its element has, so the upper end is this nucleus's own
  // Z.
  const QuantityRange charge{1, static_cast<double>(z), true, true, "", true};
  for (int place = 2;; ++place) {
    while (i < text.size() && text[i] == ' ') ++i;
    // The way out for a good text. One with no charges, such as "238U", leaves here on the first
    // pass.
    if (i == text.size()) return;
    if (text.substr(i).starts_with("..")) {
      i += 2;
      continue;
    }
    std::size_t length = 0;
    const long q = LeadingDigits(text.substr(i), length);
    i += length;
    // A charge needs at least one digit, a value from 1 to Z and a '+' directly after it; "14C6"
    // without the sign is refused.
    if (length == 0 || !charge.Contains(static_cast<double>(q)) || i >= text.size() || text[i] != '+')
      return in.Refuse(Format("number %d", place), "a whole number " + charge.Describe());
    ++i;
  }
}

// The position in this table is the unit number the beam uses. Comparisons trim the names, because
// "kW " carries a blank at its end.
const char* const kIntensityUnits[] = {"enA", "pnA", "pps", "kW "};

// The unit the word names; -1 for none.
int IntensityUnitOf(std::string_view word) {
  // The match is exact in upper and lower case. The table must hold kIntensityUnitCount names, as
  // the loop and the writer of IntensityKey index it up to that count.
  for (int unit = 0; unit < kIntensityUnitCount; ++unit)
    if (word == TrimRight(kIntensityUnits[unit])) return unit;
  return -1;
}

}  // namespace

// The index given here serves the writer alone; the reader's closure takes the component from the
// first number of the value.
ConfigKey MaterialComponentKey(const KeySpec& spec, int index, Compound* material) {
  return WithRanges(MakeKey(
      spec,
      [index, material](std::string&) -> std::optional<std::string> {
        if (index < 0 || index >= kMaxComponents || !material->IsComponentUsed(index)) return std::nullopt;
        return Format("%d,%d,%d,", index, material->GetComponentZ(index), material->GetComponentAtoms(index)) +
               Piece("%.3f", material->GetComponentMass(index));
      },
      [material](ValueReader& in) -> KeyChange {
        // In order: index, Z, atom count, mass. The array is not const because the count and the
        // mass may be replaced before the closure copies it.
        auto v = ReadList<4>(in);
        // A weight the element's component does not keep is replaced by its Z, and an atom count
        // above what it keeps by that most, as earlier versions did.
        if (!in.Fault() && !ComponentMassRange(static_cast<int>(v[1])).Contains(v[3]))
          v[3] = TakenAsEarlier(in, 3, v[3], v[1], "the element's Z");
        // The key's range lets counts up to the largest int through, so that a count above the
        // component's limit arrives here and is lowered with a note instead of being refused.
        if (!in.Fault() && v[2] > kMaxComponentAtoms)
          v[2] = TakenAsEarlier(in, 2, v[2], kMaxComponentAtoms, Format("%d", kMaxComponentAtoms));
        return [material, v] {
          const int i = static_cast<int>(v[0]);
          material->SetComponentUsed(i, true, true);
          // Z goes in before the mass, which was checked against the range of that same Z.
          material->SetComponentZ(i, static_cast<int>(v[1]), true);
          material->SetComponentAtoms(i, static_cast<int>(v[2]), true);
          material->SetComponentMass(i, v[3]);
        };
      }), {ChoiceRange(kMaxComponents), kComponentZRange, kStoredAtomCountRange, kPositiveRange});
}

// Shared through a shared_ptr by the closures of the thickness key and the defect key of one
// material. Whichever line is read first leaves its result here, and the second one makes the
// check. `base` lasts as long as the reading; the other two members belong to the part being read
// and are dropped by ForgetLayerReading.
struct LayerReading {
  std::optional<Ctarget> base;          // what the thickness line starts from; the material else
  std::optional<Ctarget> layer;         // as the thickness line makes it
  std::optional<double> micronDefect;  // read before the thickness line
};

// The base is copied, so the caller's layer may go away or change afterwards. With a null base the
// thickness line starts from the material itself.
std::shared_ptr<LayerReading> NewLayerReading(const Ctarget* base) {
  auto reading = std::make_shared<LayerReading>();
  if (base) reading->base = *base;
  return reading;
}

// The base is left alone on purpose: the next part's thickness line starts from it again.
void ForgetLayerReading(LayerReading& reading) {
  reading.layer.reset();
  reading.micronDefect.reset();
}

namespace {

// The numbers of a thickness line (`read` of them given) put into the layer.
void ApplyThicknessLine(Ctarget& layer, const std::array<double, 6>& v, std::size_t read) {
  // Used twice for one line: on the trial layer while reading, and on the material when the change
  // is made. Both must go through the same calls, or the defect would be checked against a layer
  // other than the one that results.
  layer.SetThickness(v[1], static_cast<int>(v[0]));
  // Numbers past `read` are zeros that were never given, so they must not be applied. With read =
  // 3 the density is set while the angle and both flags keep the layer's own values.
  if (read > 2) layer.SetDensity(v[2]);
  if (read > 3) layer.SetAngle(v[3]);
  if (read > 4) v[4] != 0 ? layer.SetGas() : layer.ClearGas();
  if (read > 5) v[5] != 0 ? layer.SetGasMixture() : layer.ClearGasMixture();
  // Comes last, once the density, angle and gas flags of the line are all in place.
  layer.RecomputeThickness();
}

// Notes that 0.1 % is taken, as earlier versions took it, when the layer
// would not keep a defect of that many microns.
void CheckMicronDefect(ValueReader& in, const Ctarget& layer, double microns) {
  // A defect of 0 microns needs no check. This function adds a note and changes nothing; the
  // defect itself is set by the closure of DefectKey.
  if (in.Fault() || microns == 0 || layer.KeepsDefectInMicrons(microns)) return;
  in.NoteTaken(Format("holds a defect of %s micron in a layer of %s micron: 0.1 %% was taken, as earlier "
                      "versions took it.", PrintDouble("%.6g", microns).c_str(),
                      PrintDouble("%.6g", layer.GetThickness(kMicron)).c_str()));
}

}  // namespace

// The writer always gives six numbers, whatever `oldLayout` says; that flag only lowers how many
// the reader expects. DensityOfNone counts from 0, so its 2 is the density.
ConfigKey ThicknessKey(const KeySpec& spec, Compound* material, bool oldLayout, std::shared_ptr<LayerReading> reading) {
  // A density of 0 (number 3) from a file of an earlier version is the layer's for none.
  return TakingEarlier(WithRanges(MakeKey(
      spec,
      [material](std::string&) -> std::optional<std::string> {
        return Format("%d,", material->GetUnit()) + Piece("%.4f", material->GetThicknessInCurrentUnit()) + "," +
               Piece("%.4g", material->GetDensity()) + "," + Piece("%.3f", material->GetAngle()) +
               Format(",%1d,%1d", material->IsGas() ? 1 : 0, material->IsGasMixture() ? 1 : 0);
      },
      [material, oldLayout, reading](ValueReader& in) -> KeyChange {
        // Files of earlier versions may end the value early: the unit and
        // thickness are needed, the layer keeps what follows the last number given.
        const std::size_t count = oldLayout ? 5 : 6;
        constexpr std::size_t kNeeded = 2;
        std::array<double, 6> v{};
        std::size_t read = 0;
        // The first two numbers are asked for even if the value has ended; the others only while
        // text remains. A value of "1,50,2.7" therefore ends with read = 3 and leaves v[3] to v[5]
        // untouched.
        for (; read < count && (read < kNeeded || !in.AtEnd()); ++read) v[read] = in.Number();
        in.End();
        if (read < count)
          in.NoteTaken(Format("holds %zu of its %zu numbers: the layer kept its own for the rest.", read, count));
        if (reading && !in.Fault()) {
          // Works on a copy, so a trial changes nothing in the model. Without a base, only the
          // Ctarget part of the material is copied, which is all that ApplyThicknessLine needs.
          reading->layer = reading->base ? *reading->base : static_cast<const Ctarget&>(*material);
          ApplyThicknessLine(*reading->layer, v, read);
          // The defect line came first and had no layer to be checked against, so its check is
          // made here.
          if (reading->micronDefect) CheckMicronDefect(in, *reading->layer, *reading->micronDefect);
        }
        return [material, v, read] { ApplyThicknessLine(*material, v, read); };
      }), {ChoiceRange(kThicknessUnitCount), kNonNegativeRange, kDensityRange, kTiltAngleRange, ChoiceRange(2), ChoiceRange(2)}),
      DensityOfNone(2));
}

// Only the resolution in the unit in force is written, with the unit in front of it.
ConfigKey EnergyResolutionKey(const KeySpec& spec, Compound* material) {
  return WithRanges(MakeKey(
      spec,
      [material](std::string&) -> std::optional<std::string> {
        const int unit = material->GetEnergyResolutionUnit() ? 1 : 0;
        return Format("%1d,", unit) + Piece("%.4f", material->GetEnergyResolution(unit));
      },
      [material](ValueReader& in) -> KeyChange {
        const auto v = ReadList<2>(in);
        return [material, v] {
          const int unit = static_cast<int>(v[0]);
          // The number is stored under the unit it was read with, and that unit is then put in
          // force, so the writer picks up the same pair again.
          material->SetEnergyResolution(unit, v[1]);
          material->SetEnergyResolutionUnit(unit);
        };
      }), {ChoiceRange(2), kNonNegativeRange});
}

// The value's range is left open, since its limits depend on the first number: a share is checked
// against the percent range, a defect in microns against the layer's thickness.
ConfigKey DefectKey(const KeySpec& spec, Compound* material, std::shared_ptr<LayerReading> reading) {
  return WithRanges(MakeKey(
      spec,
      [material](std::string&) -> std::optional<std::string> {
        return Format("%1d,", material->IsDefectInMicrons() ? 1 : 0) + Piece("%.3f", material->GetDefect());
      },
      [material, reading](ValueReader& in) -> KeyChange {
        auto v = ReadList<2>(in);
        // A share above 100 % or below 0 would be taken as 1 %; earlier versions took it so.
        if (v[0] == 0 && !in.Fault() && !kPercentRange.Contains(v[1]))
          v[1] = TakenAsEarlier(in, 1, v[1], kDefectShareOfNone, Format("%g %%", kDefectShareOfNone));
        // Before the thickness line, that line checks it.
        if (v[0] != 0 && reading) {
          // The thickness line has already been read, so the check can be made now. The value is
          // kept in any case, for a thickness line still to come.
          if (reading->layer) CheckMicronDefect(in, *reading->layer, v[1]);
          reading->micronDefect = v[1];
        }
        // SetDefect takes the value first and the micron flag second, the reverse of their order
        // in the file.
        return [material, v] { material->SetDefect(v[1], static_cast<int>(v[0])); };
      }), {ChoiceRange(2), kAnyNumber});
}

// Negative numbers are let through the ranges so that they end in a note and not a refusal. The
// closure still passes them on and relies on the material's setters to turn them down.
ConfigKey ResolutionKey(const KeySpec& spec, Compound* material) {
  return WithRanges(MakeKey(
      spec,
      [material](std::string&) -> std::optional<std::string> {
        return Piece("%.4f", material->GetTofResolution()) + "," + Piece("%.4f", material->GetXResolution()) + "," +
               Piece("%.4f", material->GetYResolution());
      },
      [material](ValueReader& in) -> KeyChange {
        const auto v = ReadList<3>(in);
        // A material takes no resolution below 0: it keeps the one in force.
        for (std::size_t i = 0; i < v.size(); ++i)
          if (!in.Fault() && v[i] < 0)
            in.NoteTaken(Format("holds %s as its number %zu, below 0, which a material does not take: the "
                                "resolution in force was kept.", NoteNumberText(v[i]).c_str(), i + 1));
        return [material, v] {
          material->SetTofResolution(v[0]);
          material->SetXResolution(v[1]);
          material->SetYResolution(v[2]);
        };
      }), {kAnyNumber, kAnyNumber, kAnyNumber});
}

// The format of the spec is not used: "%1d" is put in its place, as the value is a component's
// index.
ConfigKey FusionComponentKey(const KeySpec& spec, Compound* material) {
  return WithRanges(NumberKey({spec.name, spec.type, "%1d", spec.units, spec.comment},
                              [material] { return material->GetFusionComponent(); },
                              [material](double v) { material->SetFusionComponent(static_cast<int>(v)); }),
                    {ChoiceRange(kMaxComponents)});
}

ConfigKey MixtureMolarMassKey(const KeySpec& spec, Compound* material) {
  return WithRanges(MakeKey(
      spec,
      [material](std::string&) -> std::optional<std::string> {
        // Written as a negated comparison so that a NaN also gives no line. Reading is wider than
        // writing: a 0 in the file is accepted.
        if (!(material->GetMixtureMolarMass() > 0)) return std::nullopt;
        return PrintDouble("%.2f", material->GetMixtureMolarMass());
      },
      [material](ValueReader& in) -> KeyChange {
        const auto v = ReadList<1>(in);
        return [material, v] { material->SetMixtureMolarMass(v[0]); };
      }), {kNonNegativeRange});
}

ConfigKey NucleusKey(const KeySpec& spec, Celement* nucleus) {
  return WithRanges(MakeKey(
      spec,
      [nucleus](std::string&) -> std::optional<std::string> {
        // The beam ion gets mode 2 whatever the options say. Any other nucleus takes the
        // charge-state mode of the options, or 0 while there are no options.
        const bool beamIon = gProjectile && nucleus->IsSameIon(*gProjectile);
        const int mode = beamIon ? 2 : (gOptions ? gOptions->ChargeStateMode : 0);
        return nucleus->GetText(mode);
      },
      [nucleus](ValueReader& in) -> KeyChange {
        // A copy of its own, because the closure keeps the text after the reader is done with the
        // value.
        std::string text(in.Rest());
        // A refusal is reported to `in` and does not leave this function: a closure is built and
        // returned either way.
        CheckNucleusText(in, text);
        // "gamma" has no mass number or symbol to parse, so the nucleus is set to a default one.
        // The test must come before a blank is added to the text.
        if (text == "gamma") return [nucleus] { nucleus->Assign(Celement()); };
        // After this line and the next, "14C6+" has become "14C 6+ ", the form handed to Parse.
        SeparateChargeFromSymbol(text);
        text += ' ';  // a one-letter symbol is read up to the character after it
        return [nucleus, text]() mutable { nucleus->Parse(text); };
      }), {});
}

// Cross section, excitation energy and second energy are parted by single blanks, which works
// because Piece prints without fill. The second energy must be positive in both directions: the
// writer leaves out the line otherwise, and the reader's range refuses the value.
ConfigKey FissileNucleusValuesKey(const KeySpec& spec, AF_FissileNucleus* nucleus) {
  return WithRanges(MakeKey(
      spec,
      [nucleus](std::string&) -> std::optional<std::string> {
        if (!(nucleus->GetSecondEnergy() > 0)) return std::nullopt;
        return Piece("%.3e", nucleus->GetCrossSection()) + " " + Piece("%.2f", nucleus->GetExcitationEnergy()) + " " +
               Piece("%.2f", nucleus->GetSecondEnergy());
      },
      [nucleus](ValueReader& in) -> KeyChange {
        const auto v = ReadList<3>(in, ' ');
        return [nucleus, v] { nucleus->SetValues(v[0], v[1], v[2]); };
      }), {kNonNegativeRange, kAnyNumber, kPositiveRange});
}

// The text must pass the same check as in NucleusKey. The blank added at its end serves the same
// purpose as there, a one-letter symbol being read up to the next character.
ConfigKey SettingNucleusKey(const KeySpec& spec, Creglage* setting) {
  return WithRanges(MakeKey(
      spec, [setting](std::string&) -> std::optional<std::string> { return setting->GetText(0); },
      [setting](ValueReader& in) -> KeyChange {
        std::string text(in.Rest());
        CheckNucleusText(in, text);
        text += ' ';
        return [setting, text]() mutable { setting->Parse(text); };
      }), {});
}

// The writer gives "1" or no line at all, yet a 0 in the file is accepted and clears the flag.
ConfigKey SettingOnBeamKey(const KeySpec& spec, Creglage* setting) {
  return WithRanges(MakeKey(
      spec,
      [setting](std::string&) -> std::optional<std::string> {
        if (!setting->IsSetting()) return std::nullopt;
        return std::string("1");
      },
      [setting](ValueReader& in) -> KeyChange {
        const auto v = ReadList<1>(in);
        return [setting, v] { setting->SetSettingFlag(v[0] == 1); };
      }), {ChoiceRange(2)});
}

// The format is copied into the writer as a string, so the writer does not depend on the spec
// after this call.
ConfigKey IntensityKey(const KeySpec& spec, Cproj* beam) {
  return WithRanges(MakeKey(
      spec,
      [beam, format = std::string(spec.format)](std::string& units) -> std::optional<std::string> {
        const int unit = beam->GetIntensityUnit();
        if (unit < 0 || unit >= kIntensityUnitCount) return std::nullopt;
        // The unit's name leaves through the `units` argument and so stands apart from the number;
        // the range test above keeps the table index valid.
        units = kIntensityUnits[unit];
        return PrintDouble(format, beam->GetIntensity(unit));
      },
      [beam](ValueReader& in) -> KeyChange {
        const double intensity = in.Number();
        const std::string_view word = in.Rest();
        // A value without a unit word takes the unit the beam has at the time of reading, not at
        // the time the change is made. An unknown word gives -1 and is refused.
        const int unit = word.empty() ? beam->GetIntensityUnit() : IntensityUnitOf(word);
        if (unit < 0) in.Refuse("unit", "enA, pnA, pps or kW");
        return [beam, intensity, unit] { beam->SetIntensity(intensity, unit); };
      }), {kNonNegativeRange});
}

// The label object and the variable it points to must outlive the key, as both closures and
// `field` refer to them.
ConfigKey SwitchKey(const KeySpec& spec, const SwitchLabel* label) {
  ConfigKey key = MakeKey(
      spec, [label](std::string&) -> std::optional<std::string> { return label->Label(); },
      [label](ValueReader& in) -> KeyChange {
        const std::string_view text = in.Rest();
        // Both labels are compared trimmed, since they may be padded with blanks. A refused text
        // leaves `off` false, so its change would set the on value; it must not be applied after a
        // fault.
        const bool off = text == TrimRight(label->offLabel);
        if (!off && text != TrimRight(label->onLabel))
          in.Refuse({}, Format("\"%s\" or \"%s\"", std::string(TrimRight(label->offLabel)).c_str(),
                               std::string(TrimRight(label->onLabel)).c_str()));
        return [label, off] { *label->value = off ? label->offValue : label->onValue; };
      });
  // Replaces the comment of the spec, so the line shows both choices.
  key.comment = Format("%s & %s", label->offLabel.c_str(), label->onLabel.c_str());
  // The switch is one variable; a settings file that sets it takes the values between its two.
  key.field = label->value;
  // The on value may be the smaller of the two: with off = 1 and on = 0 the range still runs from
  // 0 to 1.
  key.ranges = {QuantityRange{static_cast<double>(std::min(label->offValue, label->onValue)),
                              static_cast<double>(std::max(label->offValue, label->onValue)), true, true, "", true}};
  return key;
}

// The file's order is the joint flag, lower edge, lower bound, upper edge, upper bound. SetLimits
// needs the two edges together, so the reader picks v[0] and v[2] for it.
ConfigKey SlitEdgesKey(const KeySpec& spec, SlitRange* slits) {
  return WithRanges(MakeKey(
      spec,
      [slits](std::string&) -> std::optional<std::string> {
        return Format("%d,", slits->IsSymmetric() ? 1 : 0) + Piece("%.2f", slits->Lower()) + "," +
               Piece("%.1f", slits->LowerBound()) + "," + Piece("%.2f", slits->Upper()) + "," +
               Piece("%.1f", slits->UpperBound());
      },
      [slits](ValueReader& in) -> KeyChange {
        const auto numbers = ReadList<5>(in);
        // The version is looked up when the value is read, so gReadVersionCode must be set before
        // the document's lines are. In a file of version 706012, "0,25,30,20,30" gives the lower
        // edge -25 and lower bound -30, with 20 and 30 unchanged above.
        const bool mirrored = gReadVersionCode < kMirroredSlitsBefore;
        std::array<double, 4> v{numbers[1], numbers[2], numbers[3], numbers[4]};
        if (mirrored) {
          v[0] = -v[0];
          v[1] = -v[1];
        }
        // The order matters. Joint mode goes off and the bounds open to 10000 on both sides, so
        // the new edges meet neither old bounds nor a tie between the sides. Then come the edges,
        // their own bounds, and joint mode last, with all four numbers in place.
        const auto apply = [joint = numbers[0] != 0, v](SlitRange& range) {
          range.SetSymmetric(false, kKeepAsGiven);
          range.SetLowerBound(-10000, kKeepAsGiven);
          range.SetUpperBound(10000, kKeepAsGiven);
          range.SetLimits(v[0], v[2], false, kKeepAsGiven);
          range.SetLowerBound(v[1], kKeepAsGiven);
          range.SetUpperBound(v[3], kKeepAsGiven);
          if (joint) range.SetSymmetric(true, kKeepAsGiven);
        };
        if (!in.Fault()) {
          // With both numbers 0, turning the sign changes nothing worth a note.
          if (mirrored && (v[0] != 0 || v[1] != 0))
            in.NoteTaken(Format("holds the left edge and bound mirrored, as earlier versions wrote them: %s and %s were "
                                "taken.", NoteNumberText(v[0]).c_str(), NoteNumberText(v[1]).c_str()));
          // The key of a block kind's table outlives its block: the slits are taken on a range of its own.
          SlitRange taken;
          apply(taken);
          // The same steps run on a fresh range show what the slits will hold. Any difference from
          // the numbers read, compared exactly, means that joining the sides moved them, and the
          // note gives the result.
          if (taken.Lower() != v[0] || taken.LowerBound() != v[1] || taken.Upper() != v[2] ||
              taken.UpperBound() != v[3])
            in.NoteTaken(Format("holds joint slits that are not centred: the edges %s and %s and the bounds %s and %s "
                                "were taken.", NoteNumberText(taken.Lower()).c_str(),
                                NoteNumberText(taken.Upper()).c_str(), NoteNumberText(taken.LowerBound()).c_str(),
                                NoteNumberText(taken.UpperBound()).c_str()));
        }
        return [slits, apply] { apply(*slits); };
      }), {ChoiceRange(2), kSlitEdgeRange, kSlitEdgeRange, kSlitEdgeRange, kSlitEdgeRange});
}

// The order in the file is enabled, shown, bounds enabled; the three flags are set independently
// of each other.
ConfigKey SlitSwitchesKey(const KeySpec& spec, SlitRange* slits) {
  return WithRanges(MakeKey(
      spec,
      [slits](std::string&) -> std::optional<std::string> {
        return Format("%d,%d,%d", slits->IsEnabled() ? 1 : 0, slits->IsShown() ? 1 : 0,
                      slits->IsBoundsEnabled() ? 1 : 0);
      },
      [slits](ValueReader& in) -> KeyChange {
        const auto v = ReadList<3>(in);
        return [slits, v] {
          slits->SetEnabled(v[0] != 0);
          slits->SetShown(v[1] != 0);
          slits->SetBoundsEnabled(v[2] != 0);
        };
      }), {ChoiceRange(2), ChoiceRange(2), ChoiceRange(2)});
}

ConfigKey MatrixRowKey(const KeySpec& spec, MATRIX* matrix, int row) {
  return WithRanges(MakeKey(
      spec,
      [matrix, row](std::string&) -> std::optional<std::string> {
        std::string text;
        // Adding 0.0 turns a negative zero into a positive one; otherwise the sign in the format
        // would print it as -0.00000e+00.
        for (int j = 0; j < kPhaseSpaceSize; ++j) text += Format(j ? ",%+.5e" : "%+.5e", (*matrix)(row, j) + 0.0);
        return text;
      },
      [matrix, row](ValueReader& in) -> KeyChange {
        const auto v = ReadList<kPhaseSpaceSize>(in);
        return [matrix, row, v] {
          for (int j = 0; j < kPhaseSpaceSize; ++j) (*matrix)(row, j) = v[j];
        };
      }), std::vector<QuantityRange>(kPhaseSpaceSize, kMatrixElementRange));
}

// Built without ranges, because the value is mostly free text; the flag is checked by a small
// reader with a range of its own.
ConfigKey LabelKey(const KeySpec& spec, BLOCK* block) {
  return MakeKey(
      spec,
      [block](std::string&) -> std::optional<std::string> {
        return EscapeValueText(block->GetLabel()) + Format(",%d", block->HasUserLabel() ? 1 : 0);
      },
      [block](ValueReader& in) -> KeyChange {
        const std::string_view text = in.Rest();
        // The last comma is the one that counts, as the label may hold commas itself: "A,B,1"
        // gives the label "A,B" and the flag 1.
        const std::size_t comma = text.rfind(',');
        // The flag after the label's last comma, read on its own.
        const std::vector<QuantityRange> flag{ChoiceRange(2)};
        // Without a comma the flag reader gets an empty text, and the label below is cut to
        // nothing.
        ValueReader flagIn(comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1), flag);
        const bool given = flagIn.Number() != 0;
        flagIn.End();
        // The fault sits in the inner reader, where the caller would not see it, so it is passed
        // on to `in` with the range it names.
        if (flagIn.Fault()) in.Refuse("flag", flagIn.Fault()->range);
        return [block, given, label = UnescapeValueText(text.substr(0, comma == std::string_view::npos ? 0 : comma))] {
          block->SetLabel(label.c_str(), given);
        };
      });
}

ConfigKey CalibrationKey(const KeySpec& spec, Calibration* calibration) {
  return WithRanges(MakeKey(
      spec,
      [calibration](std::string&) -> std::optional<std::string> {
        return Format("%1d,", calibration->inputMode) + Piece("%.4g", calibration->GivenSlope()) + "," +
               Piece("%.4g", calibration->GivenOffset()) + "," + EscapeValueText(calibration->quantity);
      },
      [calibration](ValueReader& in) -> KeyChange {
        std::array<double, 3> v{};
        for (double& number : v) number = in.Number();
        // A slope of 0 would be taken as the least one; earlier versions took it so.
        if (v[1] == 0 && !in.Fault())
          v[1] = TakenAsEarlier(in, 1, v[1], kSmallestCalibrationSlope, Format("%g", kSmallestCalibrationSlope));
        // The quantity's name runs to the end of the value, blanks and commas in it.
        std::string quantity(in.Text());
        // What Text leaves unread is appended first and the whole is unescaped once, so an escape
        // is never split. The length limit below therefore counts the characters of the plain
        // name.
        quantity = UnescapeValueText(quantity + std::string(in.Rest()));
        if (quantity.size() > kMaxCalibrationQuantityLength)
          in.Refuse("dimension", Format("at most %zu characters", kMaxCalibrationQuantityLength));
        return [calibration, v, quantity] {
          if (v[0] == 1)
            calibration->SetChannelInput(v[1], v[2]);
          else
            calibration->SetValueInput(v[1], v[2]);
          // An empty name in the file leaves the calibration's present quantity as it is.
          if (!quantity.empty()) calibration->quantity = quantity;
        };
      }), {ChoiceRange(2), kAnyNumber, kAnyNumber});
}

// A record with use 0 gets no line. The reader stores the four numbers as given and does not
// compare the lower with the upper bound.
ConfigKey FieldFitKey(const KeySpec& spec, FitRecord* fit) {
  return WithRanges(MakeKey(
      spec,
      [fit](std::string&) -> std::optional<std::string> {
        if (fit->use == 0) return std::nullopt;
        return Format("%d %d ", fit->use, fit->extra) + ExactPrintedText(Format("%.3f", fit->lower), fit->lower) +
               " " + ExactPrintedText(Format("%.3f", fit->upper), fit->upper);
      },
      [fit](ValueReader& in) -> KeyChange {
        const auto v = ReadList<4>(in, ' ');
        return [fit, v] {
          fit->use = static_cast<int>(v[0]);
          fit->extra = static_cast<int>(v[1]);
          fit->lower = v[2];
          fit->upper = v[3];
        };
      }), {kAnyWholeNumber, kAnyWholeNumber, kAnyNumber, kAnyNumber});
}

// The index names the line and picks the term to write. The reader ignores it and appends, so
// reading the same lines twice would double the terms unless the list is emptied in between.
ConfigKey HighOrderLineKey(int index, BLOCK_Optic* block) {
  // The terms are written in list order, their fields separated by commas;
  // reading appends them in that order and takes ';' as a separator too.
  ConfigKey key{Format("Line%04d", index), 64, "", "", "", {}, {}, false, {}};
  key.keepsSemicolons = true;
  key.ranges = {kHighOrderRange, kCoordinateIndexRange};
  // The ranges stand in the order of the numbers read: order, output, six factors, coefficient,
  // nine in all. A change in the reader's order needs the same change here.
  key.ranges.insert(key.ranges.end(), 6, kCoordinateIndexRange);
  key.ranges.push_back(kAnyNumber);
  key.write = [index, block](std::string&) -> std::optional<std::string> {
    const HighOrderList& terms = block->HighOrderTerms();
    // Keys may exist for more lines than there are terms; those past the end write nothing.
    if (index >= terms.GetCount()) return std::nullopt;
    const HighOrderElement& t = *(terms.begin() + index);
    // For order 3, output 0, factors 1 1 2 0 0 0 and coefficient 0.0012 the line reads "3, 0,  1 1
    // 2 0 0 0  +1.2000e-03".
    std::string text = Format("%d, %d,  ", t.order, t.output);
    for (int f : t.factors) text += Format("%d ", f);
    return text + Format(" %+-11.4e", t.coefficient);
  };
  key.read = [block](ValueReader& in) -> KeyChange {
    HighOrderElement term;
    term.order = in.Whole();
    term.output = in.Whole();
    // The separator passed is the one before the number: a comma stands between the output and the
    // first factor, blanks between the factors and before the coefficient.
    for (std::size_t i = 0; i < term.factors.size(); ++i) term.factors[i] = in.Whole(i == 0 ? ',' : ' ');
    term.coefficient = in.Number(' ');
    in.End();
    return [block, term] {
      block->HighOrderTerms().Add(term);
      // Each term read also switches the block's third-order flag on, so no separate line is
      // needed for that.
      block->SetThirdOrder(true);
    };
  };
  return key;
}

}  // namespace zefa
