#include "documents/monte_carlo_keys.h"

#include <algorithm>

#include "foundation/constants.h"
#include "foundation/number_text.h"
#include "foundation/text_format.h"
#include "montecarlo/monte_carlo_gate.h"

namespace zefa {

namespace {

ConfigKey Key(const KeySpec& spec, decltype(ConfigKey::write) write, decltype(ConfigKey::read) read) {
  return ConfigKey{spec.name, spec.type, spec.format, spec.units, spec.comment, std::move(write), std::move(read),
                   false, {}};
}

}  // namespace

ConfigKey GateKey(const KeySpec& spec, o_gate* gate) {
  return WithRanges(Key(
      spec,
      [gate](std::string&) -> std::optional<std::string> {
        return Format("%d %d %.4f %.4f", gate->IsInUse() ? 1 : 0, gate->Condition(), gate->low, gate->high);
      },
      [gate](std::string_view value) {
        const std::string text(value);
        int inUse = 0;
        int condition = kGateAbsent;
        const char* p = ReadIntToken(inUse, text.c_str());
        p = ReadIntToken(condition, p);
        gate->SetInUse(inUse == 1 ? 1 : 0);
        gate->SetCondition(condition == kGateAnd || condition == kGateNot ? condition : kGateAbsent);
        double limit = kAbsentValue;
        if (p) p = ReadDoubleToken(limit, p);
        if (limit != kAbsentValue) gate->low = limit;
        limit = kAbsentValue;
        if (p) ReadDoubleToken(limit, p);
        if (limit != kAbsentValue) gate->high = limit;
      }), {kAnyWholeNumber, kAnyWholeNumber, kAnyNumber, kAnyNumber});
}

ConfigKey GateComponentKey(const KeySpec& spec, o_gate* gate) {
  return WithRanges(Key(
      spec,
      [gate](std::string&) -> std::optional<std::string> {
        TransPlot_component& c = gate->component;
        c.StoreCodes();
        return Format("%d %d,%s,%s,%s", c.type, c.rf, c.codes[0].data(), c.codes[1].data(), c.codes[2].data());
      },
      [gate](std::string_view value) {
        const std::string text(value);
        TransPlot_component& c = gate->component;
        int type = 0;
        int rf = 0;
        const char* p = ReadIntToken(type, text.c_str());
        ReadIntToken(rf, p);
        c.type = type;
        c.rf = rf != 0 && rf != kAbsent ? 1 : 0;
        c.ClearCodes();
        std::optional<std::string_view> rest = AfterComma(value);
        for (TransPlot_component::Which which : TransPlot_component::kPointers) {
          if (!rest) break;
          std::string_view word = TrimRight(rest->substr(0, rest->find(',')));
          word.remove_prefix(std::min(word.find_first_not_of(" \t"), word.size()));
          c.SetCode(which, word);
          rest = AfterComma(*rest);
        }
      }), {kAnyWholeNumber, kAnyWholeNumber});
}

}  // namespace zefa
