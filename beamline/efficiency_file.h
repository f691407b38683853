#pragma once
// The efficiency-versus-rate table of a delay block's mass class (".eff"
// file): a first line with three integers (the row count, 1 when the rate
// column holds log10 of the rate, 1 when the efficiency column holds log10 of
// the efficiency), then one line per row with the rate (pps) and the
// efficiency (0-1). Numbers are separated by blanks, commas or tabs and may be
// followed by a comment. The flags are 0 or 1; rates are finite (not below 0
// when linear), efficiencies 0..1 (their log10 finite and at most 0).

#include <functional>
#include <string>
#include <vector>

#include "beamline/attached_file.h"

namespace zefa {

struct EfficiencyPoint {
  double rate = 0;
  double efficiency = 0;
};

// Results of Load.
enum EfficiencyLoadResult : int {
  kEfficiencyLoaded = 1,
  kEfficiencyOpenError = -1,
  kEfficiencyNoRowCount = -2,
  kEfficiencyNoScaleFlag = -3,
  kEfficiencyTooFewRows = -4,
  kEfficiencyMissingRows = -5,
  kEfficiencyBadData = -6,
};

// The user's text for a negative Load result; empty for any other.
std::string EfficiencyLoadMessage(int result);

class EfficiencyFile {
 public:
  // Stores the name (up to its first newline) and drops the table.
  void SetFileName(const std::string& name);
  // Reads the table from the file at path (the caller resolves the name):
  // kEfficiencyLoaded, or a negative result after which no table is kept.
  // The file is followed then (FollowFile).
  int Load(const std::string& path);
  // While the table is what its file gave when it was last read, its name
  // still leads there (`path` gives where it leads now) and the file may have
  // changed: reads it again. True when the table changed.
  bool FollowFile(const std::function<std::string()>& path);
  // Adds the table's file when it is in force and gave no table.
  void NameUnreadableFile(const std::function<std::string()>& path, bool inForce,
                          std::vector<std::string>& names);
  // Drops the name and the table.
  void Clear();

  // The file, line and field of the flag or row the last Load refused; empty otherwise.
  const std::string& Fault() const { return fault_; }
  const std::string& Name() const { return name_; }
  bool HasCurve() const { return !curve_.empty(); }
  const std::vector<EfficiencyPoint>& Curve() const { return curve_; }
  int Rows() const { return rows_; }
  bool LogRate() const { return logRate_; }
  bool LogEfficiency() const { return logEfficiency_; }
  // The efficiency (0-1) at a rate (pps): 1 without a table or for a rate not
  // above 0; the end values outside the table, parabolic interpolation inside.
  double EfficiencyAt(double rate) const;

 private:
  // The digest of what a read gives: the flags and the rows.
  std::string ReadContentsDigest() const;
  // The table from the file at path, as Load answers.
  int Read(const std::string& path);

  std::string name_;
  int rows_ = 0;
  bool logRate_ = false;
  bool logEfficiency_ = false;
  std::vector<EfficiencyPoint> curve_;
  std::string fault_;
  AttachedFile source_;  // the file last read
};

}  // namespace zefa
