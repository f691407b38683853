/*
 * Moves lists of nuclei between text files and the program's two result lists. Reading notes the
 * file's contents for following, empties the working list and turns each data line into an entry
 * through one reused work record, while a tally gathers what the report and the closing messages
 * need. The follower object repeats that reading when the contents change on disk, and empties the
 * working list when this fails. Writing takes its entries from the result registry instead, builds
 * the whole text first and then hands it over in one call.
 */
#include "montecarlo/isotope_list.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>

#include "engine/result_registry.h"
#include "foundation/calculated_fragment.h"
#include "foundation/constants.h"
#include "foundation/followed_file_contents.h"
#include "foundation/mechanisms.h"
#include "foundation/number_text.h"
#include "foundation/text_format.h"
#include "montecarlo/monte_carlo_file_path.h"
#include "montecarlo/text_lines.h"
#include "platform/system/file_text.h"
#include "platform/system/regular_file.h"
#include "platform/system/user_file_limits.h"
#include "platform/system/user_channel.h"

namespace zefa {

namespace {

constexpr std::size_t kIsotopeLineLimit = 1000;
constexpr const char* kCheckCaption = "Check Isolist file!";

using File = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

// Comment lines enter only total, so total = comments + good + bad + trouble. A trouble line still
// gives an entry and still counts under its reaction; a bad line does neither.
struct Counts {
  int total = 0;
  int good = 0;
  int bad = 0;
  int trouble = 0;
  std::array<int, kMechanismCount> reactions{};
  bool chargeStatesMissing = false;
  bool reactionLetterMissing = false;
};

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// Reads one data line into the work record; false for a bad line.
bool ReadIsotopeLine(const std::string& line, Ccalc& work, Counts& counts) {
  int Z = kAbsent, N = kAbsent, reaction = kAbsent;
  const char* p = ReadIntToken(Z, line.c_str());
  p = ReadIntToken(N, p);
  const char* letter = FindCharInLine(p, 'R');
  // With an 'R' the number behind it is the reaction; without one the next token after N is taken,
  // so "16 16 0 16" reads as reaction 0 with charge state 16.
  p = ReadIntToken(reaction, letter ? letter + 1 : p);
  // A line refused here has changed neither the work record nor the counts. The check also keeps
  // reaction inside the reactions array indexed below.
  if (!InRange(Z, 1, 200) || !InRange(N, 0, 500) || !InRange(reaction, 0, kMechanismCount - 1)) return false;
  if (!letter) counts.reactionLetterMissing = true;

  work.SetZN(Z, N);
  work.SetResultsToOne();
  work.SetMechanism(reaction);
  ++counts.reactions[reaction];
  const int stages = work.GetChargeStateCount();
  bool trouble = false;
  for (int i = 0; i < stages; ++i) {
    int q = 0;
    if (p) p = ReadIntToken(q, p);
    // The first missing or impossible charge state strips this stage and all later ones, even if
    // later tokens would fit: for Z = 16 and three stages, 16 20 15 becomes 16 16 16. A missing
    // token leaves q at 0, which fails the range.
    if (trouble || !InRange(q, 1, Z)) {
      trouble = true;
      q = Z;
    }
    work.SetChargeState(i, q);
  }
  if (trouble) {
    counts.chargeStatesMissing = true;
    ++counts.trouble;
  } else {
    ++counts.good;
  }
  AppendAuxResult(work);
  return true;
}

std::vector<std::string> ReportLines(const std::string& path, const Counts& counts) {
  std::vector<std::string> lines = {" ",
                                    Format("File: %s", path.c_str()),
                                    " ",
                                    " ",
                                    "_______LINES_______",
                                    " ",
                                    Format("Total:\t%d", counts.total),
                                    Format("Good:\t%d", counts.good),
                                    Format("Bad:\t%d", counts.bad),
                                    Format("Trouble:\t%d", counts.trouble),
                                    " ",
                                    " ",
                                    "______Reactions_____",
                                    " "};
  for (int r = 0; r < kMechanismCount; ++r)
    if (counts.reactions[r] > 0)
      lines.push_back(Format("%02d__%s:\t%d", r, gMechanismShortNames[r], counts.reactions[r]));
  return lines;
}

FileFollowedByContents gIsotopeListFile;

// Read again as choosing the file reads it; a file that cannot be read leaves
// no list, as choosing it again does.
bool FollowIsotopeListFile() {
  const std::string path = MonteCarloFilePath(gMcIsotopeListFile);
  return gIsotopeListFile.Follow(path, kIsotopeListFileLimit, [&path](bool readable) {
    // ReadIsotopeList returns before it clears anything when the opening fails, so the old list
    // has to be emptied here.
    if (!readable || ReadIsotopeList(path).code < 0) ClearAuxResults();
  });
}

void NameUnreadableIsotopeListFile(std::vector<std::string>& names) { gIsotopeListFile.NameUnreadable(names); }

const TableFileFollower kIsotopeListFile(FollowIsotopeListFile, NameUnreadableIsotopeListFile);

}  // namespace

IsotopeListReport ReadIsotopeList(const std::string& path) {
  const RegularFileStream file = OpenRegularFileStream(path, kIsotopeListFileLimit);
  if (!file) {
    User().MessageBox(path, "File open error!", mb::kIconError);
    return {-1, {}};
  }
  // From here on the former list is given up; a failed opening above leaves it as it was.
  gIsotopeListFile.Note(path, kIsotopeListFileLimit);
  ClearAuxResults();
  Ccalc work(14, 14);
  Counts counts;
  std::string line;
  while (ReadTextLine(file.get(), line, kIsotopeLineLimit)) {
    ++counts.total;
    if (IsCommentLine(line)) continue;
    if (!ReadIsotopeLine(line, work, counts)) ++counts.bad;
  }
  // At most one of the two messages appears: troubled charge states hide the note about a missing
  // 'R'.
  if (counts.chargeStatesMissing)
    User().MessageBox("Number of charge states in file less the number of dispersive blocks in the current configuration!",
                      kCheckCaption, mb::kIconInformation);
  else if (counts.reactionLetterMissing)
    User().MessageBox("For one of isotopes the reaction parameter was absent!", kCheckCaption, mb::kIconInformation);
  return {1, ReportLines(path, counts)};
}

int WriteIsotopeList(const std::string& path) {
  // The registry keeps the index of its last entry, so an index of -1 means 0 entries and a file
  // with the heading alone. The heading starts with ';' and is therefore a comment to the reader.
  const int entries = gLastResultIndex + 1;
  const int written = std::min(entries, kIsotopeListLimit);
  std::string text = "; Z\tN\tReaction\tQ1\tQ2.. \n";
  for (int i = 0; i < written; ++i) {
    const Ccalc& entry = *gResults[i];
    text += Format("%d\t%d\tR%d", entry.GetZ(), entry.GetN(), entry.GetMechanism());
    for (int stage = 0; stage < entry.GetChargeStateCount(); ++stage)
      text += Format("\t%d+", entry.GetChargeState(stage));
    text += '\n';
  }
  if (!WriteFileAtomically(path, text)) {
    User().MessageBox("error: open file", std::filesystem::path(path).filename().string(), mb::kIconError);
    return -1;
  }
  if (entries > written)
    User().MessageBox(Format("Only the first %d of the %d calculated isotopes are written to the file.", written,
                             entries),
                      "Isotope list", mb::kIconInformation);
  return written;
}

}  // namespace zefa
