#pragma once
// The round trip of controls that set numbers of the document: each control is
// set to each end of the range it takes and one step inside, the document is
// saved through its writer (and the options through theirs) and opened again
// through its reader: it must open and hold the same values. The checked fields
// of a dialog are walked generically (each visible, enabled, editable field
// with a finite end), one at a time or all together.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "documents/experiment_reader.h"
#include "documents/experiment_writer.h"
#include "documents/options_file.h"
#include "documents/tests/document_fixture.h"
#include "editors/blocks/block_dialog.h"
#include "platform/ui/dialog.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"
#include "testing/scripted_user.h"
#include "testing/test_paths.h"

namespace zefa::testing {

// A number as a user would type it: its shortest exact form.
inline std::string Typed(double value) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// The value of EndValues at the end `end` (0 the lower end, 1 one step inside it, 2 one step
// inside the upper end, 3 the upper end); none where the range has no such value.
inline std::optional<double> EndValue(const QuantityRange& range, int end) {
  const double step = range.whole ? 1.0 : 1e-3 * std::max(1.0, std::fabs(end < 2 ? range.lo : range.hi));
  const bool finite = std::isfinite(end < 2 ? range.lo : range.hi);
  if (!finite) return std::nullopt;
  switch (end) {
    case 0: return range.loIncluded ? std::optional<double>(range.lo) : std::nullopt;
    case 1: return range.lo + step;
    case 2: return range.hi - step;
    default: return range.hiIncluded ? std::optional<double>(range.hi) : std::nullopt;
  }
}

// The values a control is set to: each finite end its range takes and one step inside each.
inline std::vector<double> EndValues(const QuantityRange& range) {
  std::vector<double> values;
  for (int end = 0; end < 4; ++end)
    if (const std::optional<double> value = EndValue(range, end)) values.push_back(*value);
  return values;
}

// An editable checked field of a dialog.
struct CheckedField {
  int id;
  std::string name;
  QuantityRange range;
};

// A, Z or q of the nucleus a choose-nucleus dialog names: bounded by the chart of nuclides,
// which OK checks, not by a range.
inline bool IsNucleusField(const CheckedField& field) {
  return field.name == "Mass number A" || field.name == "Atomic number Z" || field.name == "Charge state q";
}

inline std::vector<CheckedField> EditableFields(const ui::Dialog& dialog) {
  std::vector<CheckedField> fields;
  for (const auto& [id, field] : dialog.NumberFields()) {
    const auto* edit = testing_support::FindControl<QLineEdit>(const_cast<ui::Dialog&>(dialog), id);
    if (edit == nullptr || !edit->isVisibleTo(&dialog) || !edit->isEnabled() || edit->isReadOnly()) continue;
    fields.push_back({id, field.name, field.range});
  }
  std::sort(fields.begin(), fields.end(), [](const CheckedField& a, const CheckedField& b) { return a.id < b.id; });
  return fields;
}

class ControlRoundTripTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    ui::gMainWindowTarget = &mainWindow_;
    savedWorkDir_ = gWorkDir;
    gWorkDir = folder_.string();
    std::filesystem::create_directories(folder_ / "files");
  }
  void TearDown() override {
    QApplication::processEvents();
    gWorkDir = savedWorkDir_;
    ui::gMainWindowTarget = nullptr;
    DocumentTest::TearDown();
  }

  std::string Path() const { return (folder_ / "round_trip.zpp").string(); }
  std::string OptionsPath() const { return (folder_ / "round_trip.zopt").string(); }

  // The experiment (and with `withOptions`, the options) as they are now: what Restore brings back.
  void KeepBaseline(bool withOptions) {
    withOptions_ = withOptions;
    ASSERT_EQ(ReadExperimentText(FormatExperimentText(Path(), false), false).code, 1);
    baseline_ = FormatExperimentText(Path(), false);
    if (withOptions_) {
      ASSERT_TRUE(WriteOptionsFile((folder_ / "baseline.zopt").string(), true));
    }
  }

  void Restore() {
    if (withOptions_) {
      ASSERT_TRUE(ReadOptionsFile((folder_ / "baseline.zopt").string()));
    }
    ASSERT_EQ(ReadExperimentText(baseline_, false).code, 1);
  }

  // Saves the experiment (and the options) and opens them again: they must open and hold what was saved.
  void ExpectRoundTrip(const std::string& what) {
    ++roundTrips_;
    ASSERT_EQ(WriteExperimentFile(Path(), false).code, 1) << what;
    std::ifstream file(Path());
    const std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string options = withOptions_ ? OptionsText() : std::string();
    if (withOptions_) {
      ASSERT_TRUE(WriteOptionsFile(OptionsPath(), true)) << what;
      ASSERT_TRUE(ReadOptionsFile(OptionsPath())) << what;
    }
    const DocumentReadResult read = ReadExperimentFile(Path(), false);
    ASSERT_EQ(read.code, 1) << what << ": " << read.error;
    SCOPED_TRACE(what);
    ExpectSameLines(LinesOf(FormatExperimentText(Path(), false)), LinesOf(saved));
    if (withOptions_) {
      EXPECT_EQ(LinesOf(OptionsText()), LinesOf(options)) << what;
    }
  }

  // Runs `open` with `act` applied to the modal dialog it shows, then its take button (takeButton_):
  // true when the dialog took what was typed (OK closed it; another button told the user nothing).
  // A dialog left open is cancelled, as the user would.
  template <class T = ui::Dialog>
  bool WithModal(const std::function<void()>& open, const std::function<void(T&)>& act) {
    bool taken = false;
    testing_support::WhenModalShows<T>([&](T& dialog) {
      act(dialog);
      const std::size_t messages = user_.Channel().Messages().size();
      testing_support::ClickControl(dialog, takeButton_);
      taken = takeButton_ == kIdOk ? !dialog.isVisible() : user_.Channel().Messages().size() == messages;
      if (dialog.isVisible()) testing_support::ClickControl(dialog, kIdCancel);
    });
    open();
    return taken;
  }

  // The editable checked fields of the dialog `open` shows (after `prepare`), those `keep` takes; the
  // fields of a nucleus and those without a finite end are noted as left out.
  using Prepare = std::function<void(ui::Dialog&)>;
  using Keep = std::function<bool(const CheckedField&)>;
  std::vector<CheckedField> FieldsToWalk(const std::string& what, const std::function<void()>& open,
                                         const Prepare& prepare, const Keep& keep) {
    std::vector<CheckedField> fields;
    testing_support::WhenModalShows<ui::Dialog>([&](ui::Dialog& dialog) {
      if (prepare) prepare(dialog);
      for (CheckedField field : EditableFields(dialog)) {
        if (keep && !keep(field)) continue;
        if (const auto accepted = acceptedRanges_.find(field.name); accepted != acceptedRanges_.end())
          field.range = accepted->second;
        if (IsNucleusField(field))
          leftOut_.push_back(what + " " + field.name + " (a nucleus of the chart)");
        else if (EndValues(field.range).empty())
          leftOut_.push_back(what + " " + field.name + " (no finite end)");
        else
          fields.push_back(field);
      }
      testing_support::ClickControl(dialog, kIdCancel);
    });
    open();
    controls_ += static_cast<int>(fields.size());
    return fields;
  }

  // From the baseline, the fields typed with the values, then OK: true when the dialog closed.
  bool TypedAndTaken(const std::function<void()>& open, const Prepare& prepare,
                     const std::vector<std::pair<int, double>>& values) {
    Restore();
    return WithModal(open, std::function<void(ui::Dialog&)>([&](ui::Dialog& dialog) {
                       if (prepare) prepare(dialog);
                       for (const auto& [id, value] : values) {
                         testing_support::TypeInto(dialog, id, QString::fromStdString(Typed(value)));
                         testing_support::LeaveField(dialog, id);
                       }
                     }));
  }

  // The same, where the dialog must take the values and the document reopen. A value OK refuses
  // because a value the block derives from it and other cells would lie outside its key's range
  // is noted as refused; the dialog is cancelled and the document must reopen all the same.
  void ExpectTaken(const std::string& named, const std::function<void()>& open, const Prepare& prepare,
                   const std::vector<std::pair<int, double>>& values) {
    const std::size_t before = user_.Channel().Messages().size();
    const bool taken = TypedAndTaken(open, prepare, values);
    const auto& messages = user_.Channel().Messages();
    const std::string told = messages.size() > before ? messages.back().text : std::string();
    if (!taken && told.starts_with(ui::kDerivedValueRefusal))
      refusedAtOk_.push_back(named);
    else
      EXPECT_TRUE(taken) << named << ": " << told;
    ExpectRoundTrip(named);
  }

  // Each editable checked field of the dialog `open` shows (after `prepare`, and
  // those `keep` takes), at each end and one step inside.
  void WalkFields(const std::string& what, const std::function<void()>& open, const Prepare& prepare = {},
                  const Keep& keep = {}) {
    for (const CheckedField& field : FieldsToWalk(what, open, prepare, keep))
      for (double value : EndValues(field.range))
        ExpectTaken(what + " " + field.name + " = " + Typed(value), open, prepare, {{field.id, value}});
  }

  // The same with the fields set together: every field at its lower end, then every field one step
  // inside it, and so on, one round trip each; a set OK refuses (fields that bound each other)
  // is walked field by field.
  void WalkFieldsTogether(const std::string& what, const std::function<void()>& open, const Prepare& prepare = {},
                          const Keep& keep = {}) {
    const std::vector<CheckedField> fields = FieldsToWalk(what, open, prepare, keep);
    const char* const kEnds[] = {"lower end", "one step above the lower end", "one step below the upper end",
                                 "upper end"};
    for (int end = 0; end < 4; ++end) {
      std::vector<std::pair<int, double>> values;
      for (const CheckedField& field : fields)
        if (const std::optional<double> value = EndValue(field.range, end)) values.emplace_back(field.id, *value);
      if (values.empty()) continue;
      const std::size_t messages = user_.Channel().Messages().size();
      if (TypedAndTaken(open, prepare, values) && user_.Channel().Messages().size() == messages) {
        ExpectRoundTrip(what + " at the " + kEnds[end]);
        continue;
      }
      for (const auto& [id, value] : values)
        ExpectTaken(what + " " + FieldName(fields, id) + " = " + Typed(value), open, prepare, {{id, value}});
    }
  }

  static std::string FieldName(const std::vector<CheckedField>& fields, int id) {
    return std::find_if(fields.begin(), fields.end(), [id](const CheckedField& f) { return f.id == id; })->name;
  }

  void Report(const char* what) const {
    std::string text;
    for (const std::string& name : leftOut_) text += "\n  " + name;
    std::string refused;
    for (const std::string& name : refusedAtOk_) refused += "\n  " + name;
    std::printf("%s: %d controls, %d round trips; left out (%zu):%s\n", what, controls_, roundTrips_,
                leftOut_.size(), text.c_str());
    if (!refusedAtOk_.empty()) std::printf("refused at OK (%zu):%s\n", refusedAtOk_.size(), refused.c_str());
  }

  testing_support::ScriptedUser user_;
  testing_support::RecordingMainWindow mainWindow_;
  std::filesystem::path folder_ =
      RunFolder() / (std::string("round_trip_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::string savedWorkDir_;
  std::string baseline_;
  bool withOptions_ = false;
  int controls_ = 0;
  int roundTrips_ = 0;
  std::vector<std::string> leftOut_;
  std::vector<std::string> refusedAtOk_;
  // The button that takes what was typed: OK, or for a dialog that stores at a button and is then
  // closed, that button.
  int takeButton_ = kIdOk;
  // The ranges OK takes of fields, by name, that take more and refuse the rest by their dialog's own
  // message: they are walked at the ends OK takes.
  std::map<std::string, QuantityRange> acceptedRanges_;
};

}  // namespace zefa::testing
