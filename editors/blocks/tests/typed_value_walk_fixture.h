#pragma once
// The typed-value walk: every control of a dialog a user can type into (checked
// number fields and text fields, hidden and disabled ones made reachable as the
// user would, by the dialog's `prepare`) gets an awkward value (near the ends of
// its range, of small magnitude, with many digits; texts with blanks, commas and
// ';', as long as the field takes), all at once; OK (or the button that takes
// them, for a dialog that stores at a button); the document and the options
// are saved, the program goes back to its baseline and opens them again; the
// dialog reopened must show what it showed for the typed value before the save,
// and that must be the typed value to the digits it shows (and what the document
// keeps, where it keeps every digit, the typed value exactly). A control that does
// not come back is walked alone and named. Every control of the dialog that no
// pass reached is named too.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "documents/experiment_reader.h"
#include "documents/experiment_writer.h"
#include "documents/options_file.h"
#include "editors/blocks/block_dialog.h"
#include "editors/blocks/tests/control_round_trip_fixture.h"
#include "editors/nucleus_target/choose_nucleus_dialog.h"
#include "editors/nucleus_target/material_dialog.h"
#include "foundation/element_tables.h"
#include "foundation/document_range.h"
#include "foundation/quantity_ranges.h"
#include "platform/ui/checked_number.h"
#include "platform/ui/dialog.h"

namespace zefa::testing {

// The kinds of awkward value.
enum AwkwardKind : int { kNearLowerEnd, kSmallMagnitude, kManyDigits, kNearUpperEnd };

// An end of a range a user could reach by typing: not the document's own bound.
inline bool NaturalEnd(double end) { return std::isfinite(end) && std::fabs(end) < kDocumentNumberRange.hi; }

// The first of `candidates` the range takes; `fallback` when none.
inline double FirstTaken(const QuantityRange& range, std::initializer_list<double> candidates, double fallback) {
  for (const double value : candidates)
    if (range.Contains(value)) return value;
  return fallback;
}

// A value of the range of this kind: many digits near a natural end (a whole number at it), a
// negative or large number where the range has no natural end, a magnitude far below 1.
inline double AwkwardValue(const QuantityRange& range, int kind) {
  const double lo = range.lo, hi = range.hi;
  const double inside = NaturalEnd(lo) ? lo + std::max(std::fabs(lo), 1.0) * 1.23456789012e-4
                                       : (NaturalEnd(hi) ? hi - std::max(std::fabs(hi), 1.0) * 1.23456789012e-4 : 0.5);
  if (range.whole) {
    const double low = NaturalEnd(lo) ? (range.loIncluded ? lo : lo + 1) : -12345;
    const double high = NaturalEnd(hi) ? (range.hiIncluded ? hi : hi - 1) : 1234567;
    switch (kind) {
      case kNearLowerEnd: return FirstTaken(range, {low}, high);
      case kSmallMagnitude: return FirstTaken(range, {1, low + 1}, low);
      case kManyDigits: return FirstTaken(range, {12345, high - 1}, high);
      default: return FirstTaken(range, {high}, low);
    }
  }
  switch (kind) {
    case kNearLowerEnd:
      return NaturalEnd(lo) ? FirstTaken(range, {inside}, lo) : FirstTaken(range, {-1234.56789012345}, inside);
    case kSmallMagnitude:
      return FirstTaken(range, {1.23456789012e-21, 1.23456789012e-9, 1.23456789012e-4, -1.23456789012e-4}, inside);
    case kManyDigits: return FirstTaken(range, {-0.0123456789012345, 0.0123456789012345, 12.3456789012345}, inside);
    default:
      return NaturalEnd(hi) ? FirstTaken(range, {hi - std::max(std::fabs(hi), 1.0) * 1.23456789012e-4}, inside)
                            : FirstTaken(range, {123456.789012345}, inside);
  }
}

// A text of this kind no longer than `limit`: blanks, commas, ';', '=' and '%' in it, up to the limit.
inline std::string AwkwardText(int limit, int kind) {
  static const char* const kTexts[] = {"x", "MeV per u", "a,b; c=d %e", "Long name, with: every; sort = of % text"};
  std::string text = kTexts[kind];
  if (kind == kNearUpperEnd && limit < 1000)
    while (static_cast<int>(text.size()) < limit) text += " w";
  return text.substr(0, static_cast<std::size_t>(std::min<int>(limit, static_cast<int>(text.size()))));
}

// `value` with as many significant digits as fit in a cell of `limit` characters (a user cannot type
// more, and a paste is cut at the limit), still in `range`.
inline double FittingTheCell(double value, int limit, const QuantityRange& range) {
  for (int digits = 17; digits > 0 && static_cast<int>(Typed(value).size()) > limit; --digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    const double shorter = std::strtod(text, nullptr);
    if (range.Contains(shorter)) value = shorter;
  }
  return value;
}

// The unit of the last digit `shown` has ("0.125" 0.001, "1.2e-05" 1e-6, "120" 1).
inline double LastDigitUnit(const std::string& shown) {
  const std::size_t e = shown.find_first_of("eE");
  const std::string mantissa = shown.substr(0, e);
  const std::size_t point = mantissa.find('.');
  int decimals = 0;
  if (point != std::string::npos)
    for (std::size_t i = point + 1; i < mantissa.size() && std::isdigit(static_cast<unsigned char>(mantissa[i])); ++i)
      ++decimals;
  const int exponent = e == std::string::npos ? 0 : std::atoi(shown.c_str() + e + 1);
  return std::pow(10.0, exponent - decimals);
}

// Whether `shown` is the number `typed` to the digits it shows.
inline bool ShowsNumber(const std::string& shown, double typed) {
  const std::optional<double> value = ui::ReadNumber(shown);
  if (!value) return false;
  return *value == typed || std::fabs(*value - typed) <= 0.5 * LastDigitUnit(shown) * (1 + 1e-9);
}

// The element of a choose-nucleus dialog's nucleus: bounded by the chart, as its A and Z are.
inline bool IsNucleusText(ui::Dialog& dialog, int id) {
  return id == ui::kElementEdit && dynamic_cast<ui::TCNSDlg*>(&dialog) != nullptr;
}

// A control the walk types into and what it took.
struct TypedControl {
  int id;
  std::string name;
  std::string typed;     // what the field holds after typing
  bool number;
  double value = 0;      // the number typed
};

// In a material dialog, each component's element symbol becomes that of the Z typed in its row
// (another text names no element, and OK refuses every value typed with it), typed right after
// the Z, before the mass it resets.
inline void SymbolsOfTheTypedZ(ui::Dialog& dialog, std::vector<TypedControl>& controls) {
  if (dynamic_cast<ui::TThicknessDlg*>(&dialog) == nullptr) return;
  const auto withId = [&controls](int id) {
    return std::find_if(controls.begin(), controls.end(), [id](const TypedControl& c) { return c.id == id; });
  };
  for (int i = 0; i < kMaxComponents; ++i) {
    const auto symbol = withId(ui::kFirstSymbolEdit + i);
    if (symbol == controls.end() || withId(ui::kFirstZEdit + i) == controls.end()) continue;
    TypedControl typed = *symbol;
    controls.erase(symbol);
    const auto Z = withId(ui::kFirstZEdit + i);
    const std::array<char, 2> letters = ElementSymbol(static_cast<int>(Z->value));
    typed.typed = letters[1] == ' ' ? std::string(1, letters[0]) : std::string(letters.data(), 2);
    controls.insert(Z + 1, typed);
  }
}

class TypedValueWalkTest : public ControlRoundTripTest {
 protected:
  // The controls of the dialog a user can type into now, with what a pass of `kind` types.
  std::vector<TypedControl> ControlsToType(ui::Dialog& dialog, int kind) {
    std::vector<TypedControl> controls;
    for (const CheckedField& field : EditableFields(dialog)) {
      if (IsNucleusField(field)) continue;
      QuantityRange range = field.range;
      if (const auto accepted = acceptedRanges_.find(field.name); accepted != acceptedRanges_.end())
        range = DocumentRange(accepted->second);
      const auto* edit = testing_support::FindControl<QLineEdit>(dialog, field.id);
      const double value = FittingTheCell(AwkwardValue(range, kind), edit->maxLength(), range);
      controls.push_back({field.id, field.name, Typed(value), true, value});
    }
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
      bool hasId = false;
      const int id = edit->property("id").toInt(&hasId);
      if (!hasId || dialog.NumberFields().contains(id) || IsNucleusText(dialog, id)) continue;
      if (!edit->isVisibleTo(&dialog) || !edit->isEnabled() || edit->isReadOnly()) continue;
      controls.push_back({id, "text " + std::to_string(id), AwkwardText(edit->maxLength(), kind), false});
    }
    SymbolsOfTheTypedZ(dialog, controls);
    return controls;
  }

  // Every control a user could type into, reachable or not now: checked fields and text fields.
  static std::set<int> TypableControls(ui::Dialog& dialog) {
    std::set<int> ids;
    for (const auto& [id, field] : dialog.NumberFields())
      if (!IsNucleusField({id, field.name, field.range})) ids.insert(id);
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
      bool hasId = false;
      const int id = edit->property("id").toInt(&hasId);
      if (hasId && !edit->isReadOnly() && !dialog.NumberFields().contains(id) && !IsNucleusText(dialog, id))
        ids.insert(id);
    }
    return ids;
  }

  // A dialog of the walk: how it opens and what makes its hidden controls reachable, as a user would.
  struct WalkedDialog {
    std::string what;
    std::function<void()> open;
    Prepare prepare;
    // The button that takes what was typed (see takeButton_).
    int take = kIdOk;
    // The number the reopened document keeps of a control, where it keeps every digit: it must be the
    // number typed exactly.
    std::function<std::optional<double>(int id)> kept = {};
  };

  // The texts the dialog shows (after its `prepare`) in the controls.
  static std::map<int, std::string> ShownTexts(const WalkedDialog& walked, const std::vector<TypedControl>& controls) {
    std::map<int, std::string> shown;
    testing_support::WhenModalShows<ui::Dialog>([&](ui::Dialog& dialog) {
      if (walked.prepare) walked.prepare(dialog);
      for (const TypedControl& control : controls) shown[control.id] = dialog.Text(control.id);
      testing_support::ClickControl(dialog, kIdCancel);
    });
    walked.open();
    return shown;
  }

  // Saves the document and the options, goes back to the baseline and opens both again; the
  // reader's refusal, if any.
  std::string SavedAndReopened() {
    ++roundTrips_;
    if (WriteExperimentFile(Path(), false).code != 1) return "not saved";
    if (withOptions_ && !WriteOptionsFile(OptionsPath(), true)) return "options not saved";
    Restore();
    if (withOptions_ && !ReadOptionsFile(OptionsPath())) return "options not reopened";
    const DocumentReadResult read = ReadExperimentFile(Path(), false);
    return read.code == 1 ? std::string() : "not reopened: " + read.error;
  }

  // Goes back to the baseline before a round's typing; a test whose baseline holds files beside the
  // document (which the save writes and the reopening reads) puts them back too.
  virtual void StartFromBaseline() { Restore(); }

  // What a round did with one dialog's controls.
  struct RoundOutcome {
    std::string refusal;  // the message OK gave instead of taking the values
    std::vector<std::pair<TypedControl, std::string>> lost;
  };

  // One round from the baseline: into each dialog its `controls` (with `collect`, each pass's
  // awkward values of every control it shows) pasted, OK; the document saved and reopened in the
  // baseline; each dialog reopened shows what it showed for the values before the save, and that
  // is each typed value to the digits it shows.
  std::vector<RoundOutcome> Round(const std::vector<WalkedDialog>& dialogs,
                                  std::vector<std::vector<TypedControl>>& controls, int collect) {
    StartFromBaseline();
    std::vector<RoundOutcome> outcomes(dialogs.size());
    std::vector<bool> taken(dialogs.size(), false);
    for (std::size_t i = 0; i < dialogs.size(); ++i) {
      if (collect < 0 && controls[i].empty()) continue;
      const std::size_t messages = user_.Channel().Messages().size();
      takeButton_ = dialogs[i].take;
      taken[i] = WithModal(dialogs[i].open, std::function<void(ui::Dialog&)>([&](ui::Dialog& dialog) {
                             if (dialogs[i].prepare) dialogs[i].prepare(dialog);
                             if (collect >= 0) {
                               for (const int id : TypableControls(dialog)) typable_[dialogs[i].what].insert(id);
                               controls[i] = ControlsToType(dialog, collect);
                             }
                             for (TypedControl& control : controls[i]) {
                               reached_[dialogs[i].what].insert(control.id);
                               auto* edit = testing_support::FindControl<QLineEdit>(dialog, control.id);
                               edit->selectAll();
                               edit->insert(QString::fromStdString(control.typed));  // pasted
                               testing_support::LeaveField(dialog, control.id);
                               if (!control.number) control.typed = dialog.Text(control.id);
                             }
                           }));
      takeButton_ = kIdOk;
      const auto& all = user_.Channel().Messages();
      if (!taken[i]) outcomes[i].refusal = all.size() > messages ? all.back().text : "OK did not close the dialog";
    }
    std::vector<std::map<int, std::string>> before(dialogs.size());
    for (std::size_t i = 0; i < dialogs.size(); ++i)
      if (taken[i] && !controls[i].empty()) before[i] = ShownTexts(dialogs[i], controls[i]);
    const std::string reopened = SavedAndReopened();
    for (std::size_t i = 0; i < dialogs.size(); ++i) {
      if (!taken[i] || controls[i].empty()) continue;
      if (!reopened.empty()) {
        for (const TypedControl& control : controls[i]) outcomes[i].lost.emplace_back(control, reopened);
        continue;
      }
      const std::map<int, std::string> after = ShownTexts(dialogs[i], controls[i]);
      for (const TypedControl& control : controls[i]) {
        const std::string& shown = before[i].at(control.id);
        const bool asTyped = control.number ? ShowsNumber(shown, control.value) : shown == control.typed;
        const std::optional<double> kept =
            dialogs[i].kept && control.number ? dialogs[i].kept(control.id) : std::optional<double>(control.value);
        if (kept != control.value)
          outcomes[i].lost.emplace_back(control, "the document kept " + (kept ? Typed(*kept) : std::string("none")));
        else if (!asTyped)
          outcomes[i].lost.emplace_back(control, "the dialog took it as \"" + shown + "\"");
        else if (after.at(control.id) != shown)
          outcomes[i].lost.emplace_back(control,
                                        "shown \"" + shown + "\", reopened as \"" + after.at(control.id) + "\"");
      }
    }
    return outcomes;
  }

  // The walk of the dialogs, one pass a kind of awkward value: every control of every dialog
  // together in one round; a control that did not come back, or every control of a dialog whose
  // OK refused them together, in later rounds alone (one of each dialog a round). Alone, a control
  // that does not come back fails; a value the dialog refuses with a message is noted.
  void WalkTypedValues(const std::vector<WalkedDialog>& dialogs,
                       std::initializer_list<int> kinds = {kNearLowerEnd, kSmallMagnitude, kNearUpperEnd}) {
    for (const int kind : kinds) {
      std::vector<std::vector<TypedControl>> controls(dialogs.size());
      const std::vector<RoundOutcome> together = Round(dialogs, controls, kind);
      std::vector<std::vector<TypedControl>> alone(dialogs.size());
      for (std::size_t i = 0; i < dialogs.size(); ++i) {
        if (!together[i].refusal.empty()) alone[i] = controls[i];
        for (const auto& [control, why] : together[i].lost) alone[i].push_back(control);
        if (kind == *kinds.begin()) controls_ += static_cast<int>(controls[i].size());
      }
      for (bool more = true; more;) {
        more = false;
        std::vector<std::vector<TypedControl>> one(dialogs.size());
        for (std::size_t i = 0; i < dialogs.size(); ++i)
          if (!alone[i].empty()) {
            one[i] = {alone[i].back()};
            alone[i].pop_back();
            more = true;
          }
        if (!more) break;
        const std::vector<RoundOutcome> outcomes = Round(dialogs, one, -1);
        for (std::size_t i = 0; i < dialogs.size(); ++i) {
          if (one[i].empty()) continue;
          const std::string named = dialogs[i].what + " " + one[i][0].name + " = \"" + one[i][0].typed + "\"";
          for (const auto& [control, why] : outcomes[i].lost) {
            const std::string fault = named + ": " + why;
            if (std::any_of(knownLost_.begin(), knownLost_.end(),
                            [&fault](const std::string& known) { return fault.starts_with(known); }))
              lostAsKnown_.insert(fault.substr(0, fault.find(" = ")));
            else
              ADD_FAILURE() << fault;
          }
          if (!outcomes[i].refusal.empty()) refusedAtOk_.push_back(named + ": " + outcomes[i].refusal);
        }
      }
    }
  }

  // The controls of each dialog walked that no pass reached, but those `displayOnly` names
  // (by dialog and id): the walk must reach every other control.
  void ExpectEveryControlReached(const std::map<std::string, std::set<int>>& displayOnly = {}) {
    for (const auto& [what, ids] : typable_)
      for (const int id : ids) {
        if (reached_[what].contains(id)) continue;
        if (const auto listed = displayOnly.find(what); listed != displayOnly.end() && listed->second.contains(id))
          continue;
        ADD_FAILURE() << what << ": control " << id << " not reached";
      }
  }

  // The controls known not to come back ("dialog control = \"typed\""... as the fault begins), which
  // the walk must still find (ExpectKnownLostFound), and those it found.
  void ExpectKnownLostFound() {
    for (const std::string& known : knownLost_)
      EXPECT_TRUE(lostAsKnown_.contains(known.substr(0, known.find(" = ")))) << known << " now comes back";
  }
  std::vector<std::string> knownLost_;
  std::set<std::string> lostAsKnown_;

  std::map<std::string, std::set<int>> typable_;
  std::map<std::string, std::set<int>> reached_;
};

}  // namespace zefa::testing
