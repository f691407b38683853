#include "documents/model_keys.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <sstream>

#include "beamline/block.h"
#include "beamline/optical_block.h"
#include "beamline/slit_range.h"
#include "deexcitation/af_fissile_region.h"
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
using Reader = std::function<void(std::string_view)>;

ConfigKey MakeKey(const KeySpec& spec, Writer write, Reader read) {
  return ConfigKey{spec.name, spec.type, spec.format, spec.units, spec.comment, std::move(write), std::move(read), false, {}};
}

// A number printed and tidied without fill, for the pieces of a list.
std::string Piece(const char* format, double value) { return PrintDouble(format, value, '\0'); }

// Up to n numbers of a comma list; reading stops at the first missing comma.
template <std::size_t n>
int ReadList(std::string_view text, std::array<double, n>& out) {
  int count = 0;
  std::optional<std::string_view> rest = text;
  while (rest && count < static_cast<int>(n)) {
    out[count++] = ValueToDouble(*rest);
    rest = AfterComma(*rest);
  }
  return count;
}

// An ion text ends in '+': mass number, symbol and charge ("14C6+"). A blank
// after the symbol's letters keeps the symbol from taking the charge's first
// digit ("C6" is a symbol of its own).
void SeparateChargeFromSymbol(std::string& text) {
  if (!TrimRight(text).ends_with('+')) return;
  const std::size_t symbol = text.find_first_not_of("0123456789 ");
  if (symbol == std::string::npos) return;
  std::size_t end = symbol;
  while (end < text.size() && end - symbol < 2 && std::isalpha(static_cast<unsigned char>(text[end]))) ++end;
  if (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) text.insert(end, 1, ' ');
}

// A mass number, charge or charge state of a nucleus.
constexpr QuantityRange kNucleusNumberRange{0, kMaxZ + kChartMaxN, true, true, "", true};
// A high-order line: order, output and six factors, whole numbers, then the coefficient.
constexpr std::size_t kHighOrderLineWholeNumbers = 8;

const char* const kIntensityUnits[] = {"enA", "pnA", "pps", "kW "};

// The unit of the first word after the number that starts with a letter from
// 'A' upward: -1 for none or an unknown word, -2 when no blank follows the number.
int IntensityUnitOf(std::string_view value) {
  std::size_t i = value.find(' ');
  if (i == std::string_view::npos) return -2;
  while (i < value.size()) {
    i = value.find_first_not_of(' ', i);
    if (i == std::string_view::npos) return -1;
    if (static_cast<unsigned char>(value[i]) >= 'A') break;
    i = value.find(' ', i);
  }
  if (i >= value.size()) return -1;
  const std::string_view word = value.substr(i);
  for (int unit = 0; unit < kIntensityUnitCount; ++unit) {
    const std::string_view name = TrimRight(kIntensityUnits[unit]);
    if (word.starts_with(name) && (word.size() == name.size() || word[name.size()] == ' ')) return unit;
  }
  return -1;
}

}  // namespace

ConfigKey MaterialComponentKey(const KeySpec& spec, int index, Compound* material) {
  return WithRanges(MakeKey(
      spec,
      [index, material](std::string&) -> std::optional<std::string> {
        if (index < 0 || index >= kMaxComponents || !material->IsComponentUsed(index)) return std::nullopt;
        return Format("%d,%d,%d,", index, material->GetComponentZ(index), material->GetComponentAtoms(index)) +
               Piece("%.3f", material->GetComponentMass(index));
      },
      [material](std::string_view value) {
        const int i = ValueToInt(value);
        if (i < 0 || i >= kMaxComponents) return;
        const std::optional<std::string_view> z = AfterComma(value);
        if (!z) return;
        material->SetComponentUsed(i, true, true);
        material->SetComponentZ(i, ValueToInt(*z), true);
        const std::optional<std::string_view> atoms = AfterComma(*z);
        if (!atoms) return;
        material->SetComponentAtoms(i, ValueToInt(*atoms), true);
        if (const std::optional<std::string_view> mass = AfterComma(*atoms))
          material->SetComponentMass(i, ValueToDouble(*mass));
      }), {ChoiceRange(kMaxComponents), kComponentZRange, kAtomCountRange, kPositiveRange});
}

ConfigKey ThicknessKey(const KeySpec& spec, Compound* material) {
  return WithRanges(MakeKey(
      spec,
      [material](std::string&) -> std::optional<std::string> {
        return Format("%d,", material->GetUnit()) + Piece("%.4f", material->GetThicknessInCurrentUnit()) + "," +
               Piece("%.4g", material->GetDensity()) + "," + Piece("%.3f", material->GetAngle()) +
               Format(",%1d,%1d", material->IsGas() ? 1 : 0, material->IsGasMixture() ? 1 : 0);
      },
      [material](std::string_view value) {
        std::array<double, 6> v{};
        const int n = ReadList(value, v);
        if (n < 2) return;
        const int unit = ClampToInt(v[0]);
        if (unit < 0 || unit >= kThicknessUnitCount) return;
        material->SetThickness(v[1], unit);
        if (n > 2) material->SetDensity(v[2]);
        if (n > 3) material->SetAngle(v[3]);
        if (n > 4) v[4] != 0 ? material->SetGas() : material->ClearGas();
        if (n > 5) v[5] != 0 ? material->SetGasMixture() : material->ClearGasMixture();
        material->RecomputeThickness();
      }), {ChoiceRange(kThicknessUnitCount), kNonNegativeRange, kNonNegativeRange, kTiltAngleRange, ChoiceRange(2), ChoiceRange(2)});
}

ConfigKey EnergyResolutionKey(const KeySpec& spec, Compound* material) {
  return WithRanges(MakeKey(
      spec,
      [material](std::string&) -> std::optional<std::string> {
        const int unit = material->GetEnergyResolutionUnit() ? 1 : 0;
        return Format("%1d,", unit) + Piece("%.4f", material->GetEnergyResolution(unit));
      },
      [material](std::string_view value) {
        const std::optional<std::string_view> number = AfterComma(value);
        if (!number) return;
        const int unit = ValueToInt(value) ? 1 : 0;
        material->SetEnergyResolution(unit, ValueToDouble(*number));
        material->SetEnergyResolutionUnit(unit);
      }), {ChoiceRange(2), kNonNegativeRange});
}

ConfigKey DefectKey(const KeySpec& spec, Compound* material) {
  return WithRanges(MakeKey(
      spec,
      [material](std::string&) -> std::optional<std::string> {
        return Format("%1d,", material->IsDefectInMicrons() ? 1 : 0) + Piece("%.3f", material->GetDefect());
      },
      [material](std::string_view value) {
        const std::optional<std::string_view> number = AfterComma(value);
        if (number) material->SetDefect(ValueToDouble(*number), ValueToInt(value) ? 1 : 0);
      }), {ChoiceRange(2), kAnyNumber});
}

ConfigKey ResolutionKey(const KeySpec& spec, Compound* material) {
  return WithRanges(MakeKey(
      spec,
      [material](std::string&) -> std::optional<std::string> {
        return Piece("%.4f", material->GetTofResolution()) + "," + Piece("%.4f", material->GetXResolution()) + "," +
               Piece("%.4f", material->GetYResolution());
      },
      [material](std::string_view value) {
        std::array<double, 3> v{-1, -1, -1};
        ReadList(value, v);
        material->SetTofResolution(v[0]);
        material->SetXResolution(v[1]);
        material->SetYResolution(v[2]);
      }), {kAnyNumber, kAnyNumber, kAnyNumber});
}

ConfigKey FusionComponentKey(const KeySpec& spec, Compound* material) {
  return NumberKey({spec.name, spec.type, "%1d", spec.units, spec.comment},
                   [material] { return material->GetFusionComponent(); },
                   [material](double v) { material->SetFusionComponent(ClampToInt(v)); });
}

ConfigKey MixtureMolarMassKey(const KeySpec& spec, Compound* material) {
  return WithRanges(MakeKey(
      spec,
      [material](std::string&) -> std::optional<std::string> {
        if (!(material->GetMixtureMolarMass() > 0)) return std::nullopt;
        return PrintDouble("%.2f", material->GetMixtureMolarMass());
      },
      [material](std::string_view value) { material->SetMixtureMolarMass(ValueToDouble(value)); }), {kNonNegativeRange});
}

ConfigKey NucleusKey(const KeySpec& spec, Celement* nucleus) {
  return WithRanges(MakeKey(
      spec,
      [nucleus](std::string&) -> std::optional<std::string> {
        const bool beamIon = gProjectile && nucleus->IsSameIon(*gProjectile);
        const int mode = beamIon ? 2 : (gOptions ? gOptions->ChargeStateMode : 0);
        return nucleus->GetText(mode);
      },
      [nucleus](std::string_view value) {
        std::string text(TrimRight(value));
        if (text == "gamma") {
          nucleus->Assign(Celement());
          return;
        }
        SeparateChargeFromSymbol(text);
        text += ' ';  // a one-letter symbol is read up to the character after it
        nucleus->Parse(text);
      }), {kNucleusNumberRange, kNucleusNumberRange, kNucleusNumberRange});
}

ConfigKey FissileNucleusValuesKey(const KeySpec& spec, AF_FissileNucleus* nucleus) {
  return WithRanges(MakeKey(
      spec,
      [nucleus](std::string&) -> std::optional<std::string> {
        if (!(nucleus->GetSecondEnergy() > 0)) return std::nullopt;
        return Piece("%.3e", nucleus->GetCrossSection()) + " " + Piece("%.2f", nucleus->GetExcitationEnergy()) + " " +
               Piece("%.2f", nucleus->GetSecondEnergy());
      },
      [nucleus](std::string_view value) {
        std::istringstream in{std::string(value)};
        double cs = 0, excitation = 0, second = 0;
        if (in >> cs >> excitation >> second) nucleus->SetValues(cs, excitation, second);
      }), {kNonNegativeRange, kAnyNumber, kAnyNumber});
}

ConfigKey SettingNucleusKey(const KeySpec& spec, Creglage* setting) {
  return WithRanges(MakeKey(
      spec, [setting](std::string&) -> std::optional<std::string> { return setting->GetText(0); },
      [setting](std::string_view value) {
        std::string text(TrimRight(value));
        text += ' ';
        setting->Parse(text);
      }), {kNucleusNumberRange, kNucleusNumberRange, kNucleusNumberRange});
}

ConfigKey SettingOnBeamKey(const KeySpec& spec, Creglage* setting) {
  return WithRanges(MakeKey(
      spec,
      [setting](std::string&) -> std::optional<std::string> {
        if (!setting->IsSetting()) return std::nullopt;
        return std::string("1");
      },
      [setting](std::string_view value) { setting->SetSettingFlag(ValueToInt(value) == 1); }), {ChoiceRange(2)});
}

ConfigKey IntensityKey(const KeySpec& spec, Cproj* beam) {
  return WithRanges(MakeKey(
      spec,
      [beam, format = std::string(spec.format)](std::string& units) -> std::optional<std::string> {
        const int unit = beam->GetIntensityUnit();
        if (unit < 0 || unit >= kIntensityUnitCount) return std::nullopt;
        units = kIntensityUnits[unit];
        return PrintDouble(format, beam->GetIntensity(unit));
      },
      [beam](std::string_view value) {
        const double intensity = ValueToDouble(value);
        const int unit = IntensityUnitOf(value);
        if (unit == -2)
          beam->SetIntensity(intensity, beam->GetIntensityUnit());
        else if (unit < 0)
          beam->SetIntensity(0, beam->GetIntensityUnit());
        else
          beam->SetIntensity(intensity, unit);
      }), {kNonNegativeRange});
}

ConfigKey SwitchKey(const KeySpec& spec, const SwitchLabel* label) {
  ConfigKey key = MakeKey(
      spec, [label](std::string&) -> std::optional<std::string> { return label->Label(); },
      [label](std::string_view value) {
        const std::string_view first = TrimRight(label->offLabel);
        const bool isFirst = value.starts_with(first) &&
                             (value.size() == first.size() || value[first.size()] == ' ');
        *label->value = isFirst ? label->offValue : label->onValue;
      });
  key.comment = Format("%s & %s", label->offLabel.c_str(), label->onLabel.c_str());
  return key;
}

ConfigKey SlitEdgesKey(const KeySpec& spec, SlitRange* slits) {
  return WithRanges(MakeKey(
      spec,
      [slits](std::string&) -> std::optional<std::string> {
        return Format("%d,", slits->IsSymmetric() ? 1 : 0) + Piece("%.2f", slits->Lower()) + "," +
               Piece("%.1f", slits->LowerBound()) + "," + Piece("%.2f", slits->Upper()) + "," +
               Piece("%.1f", slits->UpperBound());
      },
      [slits](std::string_view value) {
        const bool joint = ValueToInt(value) != 0;
        const std::optional<std::string_view> rest = AfterComma(value);
        if (!rest) {
          slits->SetSymmetric(joint, kKeepAsGiven);
          return;
        }
        std::array<double, 4> v{slits->Lower(), slits->LowerBound(), slits->Upper(), slits->UpperBound()};
        ReadList(*rest, v);
        if (gReadVersionCode < kMirroredSlitsBefore) {
          v[0] = -v[0];
          v[1] = -v[1];
        }
        slits->SetSymmetric(false, kKeepAsGiven);
        slits->SetLowerBound(-10000, kKeepAsGiven);
        slits->SetUpperBound(10000, kKeepAsGiven);
        slits->SetLimits(v[0], v[2], false, kKeepAsGiven);
        slits->SetLowerBound(v[1], kKeepAsGiven);
        slits->SetUpperBound(v[3], kKeepAsGiven);
        if (joint) slits->SetSymmetric(true, kKeepAsGiven);
      }), {ChoiceRange(2), kSlitEdgeRange, kSlitEdgeRange, kSlitEdgeRange, kSlitEdgeRange});
}

ConfigKey SlitSwitchesKey(const KeySpec& spec, SlitRange* slits) {
  return WithRanges(MakeKey(
      spec,
      [slits](std::string&) -> std::optional<std::string> {
        return Format("%d,%d,%d", slits->IsEnabled() ? 1 : 0, slits->IsShown() ? 1 : 0,
                      slits->IsBoundsEnabled() ? 1 : 0);
      },
      [slits](std::string_view value) {
        std::array<double, 3> v{0, 0, 0};
        ReadList(value, v);
        slits->SetEnabled(v[0] != 0);
        slits->SetShown(v[1] != 0);
        slits->SetBoundsEnabled(v[2] != 0);
      }), {ChoiceRange(2), ChoiceRange(2), ChoiceRange(2)});
}

ConfigKey MatrixRowKey(const KeySpec& spec, MATRIX* matrix, int row) {
  return WithRanges(MakeKey(
      spec,
      [matrix, row](std::string&) -> std::optional<std::string> {
        std::string text;
        for (int j = 0; j < kPhaseSpaceSize; ++j) text += Format(j ? ",%+.5e" : "%+.5e", (*matrix)(row, j) + 0.0);
        return text;
      },
      [matrix, row](std::string_view value) {
        std::array<double, kPhaseSpaceSize> v{};
        for (int j = 0; j < kPhaseSpaceSize; ++j) v[j] = (*matrix)(row, j);
        const int n = ReadList(value, v);
        for (int j = 0; j < n; ++j) (*matrix)(row, j) = v[j];
      }), std::vector<QuantityRange>(kPhaseSpaceSize, kMatrixElementRange));
}

ConfigKey LabelKey(const KeySpec& spec, BLOCK* block) {
  return MakeKey(
      spec,
      [block](std::string&) -> std::optional<std::string> {
        return EscapeValueText(block->GetLabel()) + Format(",%d", block->HasUserLabel() ? 1 : 0);
      },
      [block](std::string_view value) {
        const std::string_view text = TrimRight(value);
        const std::size_t comma = text.rfind(',');
        if (comma == std::string_view::npos) return;
        const std::string label = UnescapeValueText(text.substr(0, comma));
        block->SetLabel(label.c_str(), ValueToInt(text.substr(comma + 1)) != 0);
      });
}

ConfigKey CalibrationKey(const KeySpec& spec, Calibration* calibration) {
  return WithRanges(MakeKey(
      spec,
      [calibration](std::string&) -> std::optional<std::string> {
        return Format("%1d,", calibration->inputMode) + Piece("%.4g", calibration->GivenSlope()) + "," +
               Piece("%.4g", calibration->GivenOffset()) + "," + calibration->quantity;
      },
      [calibration](std::string_view value) {
        std::array<double, 3> v{};
        if (ReadList(value, v) < 3) return;
        if (v[0] == 1)
          calibration->SetChannelInput(v[1], v[2]);
        else
          calibration->SetValueInput(v[1], v[2]);
        std::optional<std::string_view> rest = value;
        for (int i = 0; i < 3 && rest; ++i) rest = AfterComma(*rest);
        const std::size_t blank = rest ? rest->find(' ') : std::string_view::npos;
        if (blank != std::string_view::npos && blank > 0) calibration->quantity = std::string(rest->substr(0, blank));
      }), {ChoiceRange(2), kAnyNumber, kAnyNumber});
}

ConfigKey FieldFitKey(const KeySpec& spec, FitRecord* fit) {
  return WithRanges(MakeKey(
      spec,
      [fit](std::string&) -> std::optional<std::string> {
        if (fit->use == 0) return std::nullopt;
        return Format("%d %d %.3f %.3f", fit->use, fit->extra, fit->lower, fit->upper);
      },
      [fit](std::string_view value) {
        const std::string text(value);
        int use = 0;
        int gate = 0;
        double lower = fit->lower;
        double upper = fit->upper;
        const char* p = ReadIntToken(use, text.c_str());
        p = ReadIntToken(gate, p);
        p = ReadDoubleToken(lower, p);
        ReadDoubleToken(upper, p);
        if (use != kAbsent) fit->use = use;
        if (gate != kAbsent) fit->extra = gate;
        fit->lower = lower;
        fit->upper = upper;
      }), {kAnyWholeNumber, kAnyWholeNumber, kAnyNumber, kAnyNumber});
}

ConfigKey HighOrderLineKey(int index, BLOCK_Optic* block) {
  // The terms are written in list order, their fields separated by commas;
  // reading appends them in that order and takes ';' as a separator too.
  ConfigKey key{Format("Line%04d", index), 64, "", "", "", {}, {}, false, {}};
  key.keepsSemicolons = true;
  key.ranges.assign(kHighOrderLineWholeNumbers, kAnyWholeNumber);
  key.ranges.push_back(kAnyNumber);
  key.write = [index, block](std::string&) -> std::optional<std::string> {
    const HighOrderList& terms = block->HighOrderTerms();
    if (index >= terms.GetCount()) return std::nullopt;
    const HighOrderElement& t = *(terms.begin() + index);
    std::string text = Format("%d, %d,  ", t.order, t.output);
    for (int f : t.factors) text += Format("%d ", f);
    return text + Format(" %+-11.4e", t.coefficient);
  };
  key.read = [block](std::string_view value) {
    HighOrderElement term;
    std::string text(value);
    std::replace(text.begin(), text.end(), ';', ',');
    term.Parse(text.c_str());
    block->HighOrderTerms().Add(term);
    block->SetThirdOrder(true);
  };
  return key;
}

}  // namespace zefa
