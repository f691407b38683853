/*
 * Builds the two keys that store a Monte Carlo gate: one for its use, condition and limits, the
 * other for the quantity it measures. Their readers collect the whole value first and return a
 * closure that changes the gate, so the gate must outlive the keys.
 */
#include "documents/monte_carlo_keys.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "foundation/constants.h"
#include "foundation/number_text.h"
#include "foundation/text_format.h"
#include "montecarlo/monte_carlo_gate.h"

namespace zefa {

namespace {

// The quantities a gate's component may measure.
constexpr QuantityRange kGateComponentTypeRange = ChoiceRange(32);

// The closure types are taken from ConfigKey itself, so they follow it if it changes.
ConfigKey Key(const KeySpec& spec, decltype(ConfigKey::write) write, decltype(ConfigKey::read) read) {
  return ConfigKey{spec.name, spec.type, spec.format, spec.units, spec.comment, std::move(write), std::move(read),
                   false, {}};
}

}  // namespace

// The four numbers are separated by blanks. The condition may go up to kGateNot itself, hence the
// + 1 in its range; low and high are not compared.
ConfigKey GateKey(const KeySpec& spec, o_gate* gate) {
  return WithRanges(Key(
      spec,
      [gate](std::string&) -> std::optional<std::string> {
        return Format("%d %d ", gate->IsInUse() ? 1 : 0, gate->Condition()) +
               ExactPrintedText(Format("%.4f", gate->low), gate->low) + " " +
               ExactPrintedText(Format("%.4f", gate->high), gate->high);
      },
      [gate](ValueReader& in) -> KeyChange {
        const int inUse = in.Whole();
        const int condition = in.Whole(' ');
        const double low = in.Number(' ');
        const double high = in.Number(' ');
        in.End();
        return [gate, inUse, condition, low, high] {
          gate->SetInUse(inUse);
          gate->SetCondition(condition);
          gate->low = low;
          gate->high = high;
        };
      }), {ChoiceRange(2), ChoiceRange(kGateNot + 1), kAnyNumber, kAnyNumber});
}

ConfigKey GateComponentKey(const KeySpec& spec, o_gate* gate) {
  return WithRanges(Key(
      spec,
      [gate](std::string&) -> std::optional<std::string> {
        TransPlot_component& c = gate->component;
        // Brings the codes up to date before they are printed, so writing a document also changes
        // the gate's component.
        c.StoreCodes();
        return Format("%d %d,%s,%s,%s", c.type, c.rf, c.codes[0].data(), c.codes[1].data(), c.codes[2].data());
      },
      [gate](ValueReader& in) -> KeyChange {
        const int type = in.Whole();
        const int rf = in.Whole(' ');
        // One text for each entry of kPointers; the writer prints exactly three, so both must
        // change together.
        std::array<std::string, std::size(TransPlot_component::kPointers)> codes;
        for (std::string& code : codes) code = in.Text();
        in.End();
        return [gate, type, rf, codes] {
          TransPlot_component& c = gate->component;
          c.type = type;
          c.rf = static_cast<std::uint8_t>(rf);
          // Old codes go first, so none remains beside those set below.
          c.ClearCodes();
          for (std::size_t i = 0; i < codes.size(); ++i) c.SetCode(TransPlot_component::kPointers[i], codes[i]);
        };
      }), {kGateComponentTypeRange, ChoiceRange(2)});
}

}  // namespace zefa
