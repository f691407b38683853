/*
 * Gathers calculated results into maps from an entry's text to its numbers, and compares the kept
 * ones with ones calculated afresh. The fresh figures come either from this process, with the
 * registry put aside for the run, or from a child process of the same test executable. The child
 * receives its folders, document and commands through environment variables, and its figures come
 * back through text files that WriteResults and ReadResults agree on. StaleEntries then names the
 * first differing slot of each kept entry.
 */
#include "app/tests/fresh_results.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/main_window.h"
#include "beamline/beam_line.h"
#include "beamline/optical_block.h"
#include "documents/experiment_writer.h"
#include "documents/options_file.h"
#include "engine/result_registry.h"
#include "engine/result_registry_keep.h"
#include "foundation/calculated_fragment.h"
#include "foundation/mechanisms.h"
#include "foundation/scoped_value.h"
#include "matter/charge_state_cache.h"
#include "platform/system/user_channel.h"
#include "platform/ui/command_ids.h"
#include "settings/global_objects.h"
#include "settings/program_ini.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "settings/worker_count.h"
#include "testing/temp_folder.h"
#include "testing/test_paths.h"

// POSIX leaves the declaration of this variable to the program that uses it.
extern char** environ;

namespace zefa::testing_support {

namespace {

// Differences below this part of the larger figure are rounding.
constexpr double kRelativeTolerance = 1e-9;

// NaN matches only NaN. The tolerance scales with the larger figure: 1000 and 1000.0000005 differ
// by 5e-7, within the 1e-6 allowed. Two zeros match, but zero and a tiny non-zero figure do not.
bool Same(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::fabs(a - b) <= kRelativeTolerance * std::max(std::fabs(a), std::fabs(b));
}

// A program started anew has an empty charge-state cache; the model caches
// (abrasion-ablation runs, fission models) carry the settings they were made
// with and are reused only while those hold.
void EmptyRateCaches() {
  if (gTabChargeBase != nullptr) gTabChargeBase->Invalidate();
}

}  // namespace

ResultsByEntry RegisteredResults() {
  ResultsByEntry results;
  // gLastResultIndex is the index of the last entry, not a count, so the loop includes it and does
  // nothing when it is -1.
  for (int i = 0; i <= gLastResultIndex; ++i) {
    const Ccalc& entry = *gResults[i];
    // The mechanism is part of the key, as in "$132$Sn $50+$ $50+$ $50+$ m4", so one nucleus made
    // in two ways keeps two rows. Entries with equal keys append their slots to one row in
    // registry order.
    std::vector<double>& values = results[entry.GetText(14) + " m" + std::to_string(entry.GetMechanism())];
    for (int slot = 0; slot < entry.GetResultCount(); ++slot) values.push_back(entry.GetResult(slot));
  }
  return results;
}

ResultsByEntry TunedFields() {
  ResultsByEntry fields;
  // The cast to BLOCK_Optic holds only for field elements, so the test must stay in front of it.
  // Blocks that share a label add their fields to one row in line order.
  for (BLOCK* b = gFirstBlock; b != nullptr; b = b->Next())
    if (b->IsFieldElement()) fields[b->GetLabel()].push_back(static_cast<BLOCK_Optic*>(b)->MainField());
  return fields;
}

ResultsByEntry FreshResults(TMainWindow& window) {
  // A copy, not a reference: the selected nucleus is a shared object that the calculation may
  // move, and its Z and N are put back at the end.
  const Celement selected = *gSelectedNucleus;
  ResultsByEntry fresh;
  {
    // The results must be read before this scope closes, because the keeper's end brings the
    // former registry back.
    const RegistryKeep keep;
    EmptyRateCaches();
    window.Command(kCmTransmissionPreviousArea);
    fresh = RegisteredResults();
  }
  gSelectedNucleus->SetZNQ(selected.GetZ(), selected.GetN(), -1);
  return fresh;
}

void QueueAreaRangeAnswers(RecordingUserChannel& channel) {
  const int kind = gOptions->MainMechanism == kFusionResidue ? kFusionResidue : kProjectileFragmentation;
  // Eight equal answers are queued to serve several range requests in turn. For an area whose
  // lowest charge is 50, each one asks for runs down to 49.
  for (int run = 0; run < 8; ++run) channel.QueueRangeAnswer({kIdOk, gPreviousAreaLower.GetZ() - 1, kind});
}

void WriteResults(const ResultsByEntry& results, const std::string& path) {
  std::ofstream file(path);
  char number[32];
  for (const auto& [entry, values] : results) {
    file << entry;
    for (const double value : values) {
      // 17 significant digits bring a double back unchanged. With tab, sign, point and exponent
      // the text stays below 32 characters.
      std::snprintf(number, sizeof number, "\t%.17g", value);
      file << number;
    }
    file << '\n';
  }
}

std::string FieldsPath(const std::string& resultsPath) { return resultsPath + ".fields"; }

ResultsByEntry ReadResults(const std::string& path) {
  ResultsByEntry results;
  std::istringstream text(testing::ReadBytes(path));
  for (std::string line; std::getline(text, line);) {
    std::istringstream fields(line);
    std::string entry;
    // The entry's text contains spaces, so only tabs separate fields. A line without numbers still
    // makes an entry, with an empty row. strtod also reads the nan and inf that the writer can
    // produce.
    std::getline(fields, entry, '\t');
    std::vector<double>& values = results[entry];
    for (std::string value; std::getline(fields, value, '\t');) values.push_back(std::strtod(value.c_str(), nullptr));
  }
  return results;
}

NewProcessFigures NewProcessAfter(const std::string& programFolder, const std::string& homeFolder,
                                  const std::vector<int>& commands, const std::string& savedDocument) {
  const std::filesystem::path run = testing::RunFolder();
  const std::string document = savedDocument.empty() ? (run / "new_process.zpp").string() : savedDocument;
  const std::string results = (run / "new_process.results").string();
  const std::string log = (run / "new_process.log").string();
  // Files of an earlier run are removed first, so that finding the results at the end proves this
  // child wrote them.
  std::filesystem::remove(results);
  std::filesystem::remove(FieldsPath(results));
  std::string commandList;
  for (const int id : commands) commandList += (commandList.empty() ? "" : ",") + std::to_string(id);
  {
    // The new process calculates on one worker: results kept from runs on any
    // number of workers must equal its.
    const ScopedValue<int> oneWorker(gWorkerLimit, 1);
    // Written while the limit is 1, so the file carries that value; this process gets its own
    // limit back when the scope closes.
    EXPECT_TRUE(WriteProgramIni());
  }
  EXPECT_TRUE(WriteOptionsFile(OptionsFilePath(gDefaultOptionsFile), true));
  if (savedDocument.empty()) {
    EXPECT_EQ(WriteExperimentFile(document, false).code, 1);
  }

  // The environment without the shard of this process, with the folders and files of the child.
  std::vector<std::string> variables = {"ZEFA_NEW_PROCESS_PROGRAM=" + programFolder,
                                        "ZEFA_NEW_PROCESS_HOME=" + homeFolder,
                                        "ZEFA_NEW_PROCESS_DOCUMENT=" + document,
                                        "ZEFA_NEW_PROCESS_RESULTS=" + results,
                                        "ZEFA_NEW_PROCESS_COMMANDS=" + commandList};
  // Inherited ZEFA_NEW_PROCESS_ variables are dropped too, otherwise a name could occur twice with
  // different values.
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string_view text(*variable);
    if (!text.starts_with("GTEST_") && !text.starts_with("ZEFA_NEW_PROCESS_")) variables.emplace_back(text);
  }
  std::vector<char*> envp;
  // These pointers lead into the strings of variables, which must not change or grow until the
  // spawn is done. The list ends with a null pointer, as posix_spawn requires.
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=NewProcess.CommandsOnTheDocument";
  char* argv[] = {const_cast<char*>(self.c_str()), filter.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the order they are added: standard output must already lead to the log when
  // standard error is made a copy of it.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself, so that value and not errno is turned into text.
  EXPECT_EQ(spawned, 0) << std::strerror(spawned);
  // The start value -1 does not count as a normal exit, so a child that was never started fails
  // the check below as well.
  int status = -1;
  if (spawned == 0) ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the new process failed:\n" << testing::ReadBytes(log);
  EXPECT_TRUE(std::filesystem::exists(results)) << "the new process wrote no results:\n" << testing::ReadBytes(log);
  return {ReadResults(results), ReadResults(FieldsPath(results))};
}

ResultsByEntry NewProcessResults(const std::string& programFolder, const std::string& homeFolder,
                                 const std::string& savedDocument) {
  return NewProcessAfter(programFolder, homeFolder, {kCmTransmissionPreviousArea}, savedDocument).results;
}

// Works from the kept side only: an entry found just in fresh is not reported. To require equal
// sets, call it a second time with the arguments exchanged.
std::string StaleEntries(const ResultsByEntry& kept, const ResultsByEntry& fresh) {
  std::string stale;
  char line[160];
  for (const auto& [entry, values] : kept) {
    const auto found = fresh.find(entry);
    if (found == fresh.end()) {
      stale += entry + ": kept, not calculated afresh\n";
      continue;
    }
    for (std::size_t slot = 0; slot < values.size(); ++slot) {
      // A slot that the fresh row lacks is read as NaN, so a kept number there counts as
      // different.
      const double now = slot < found->second.size() ? found->second[slot] : NAN;
      if (Same(values[slot], now)) continue;
      std::snprintf(line, sizeof line, ": slot %zu kept %.6g, fresh %.6g\n", slot, values[slot], now);
      // The entry is joined outside the fixed buffer, so its length cannot cut the line short.
      stale += entry + line;
      break;
    }
  }
  return stale;
}

// C++ leaves open which argument is evaluated first. Either order serves, because FreshResults
// puts the registry back before it returns.
std::string StaleEntries(TMainWindow& window) { return StaleEntries(RegisteredResults(), FreshResults(window)); }

}  // namespace zefa::testing_support
