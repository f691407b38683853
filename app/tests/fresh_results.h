#pragma once
// The invariant of the calculated results: every entry the registry keeps is
// the one a fresh calculation of the same nuclei gives now. FreshResults runs
// the previous area again with the registry put aside and the charge-state
// cache emptied, and puts the registry back as it was; NewProcessResults has a
// new program process, started on the document, options and program settings
// in force and the program's tables, calculate it.

#include <map>
#include <string>
#include <vector>

namespace zefa {
class RecordingUserChannel;
class TMainWindow;
}

namespace zefa::testing_support {

// The registry's entries by nucleus, charge states and mechanism, with their
// result slots.
using ResultsByEntry = std::map<std::string, std::vector<double>>;
ResultsByEntry RegisteredResults();

// The previous area (gPreviousAreaLower .. gPreviousAreaUpper) calculated
// from an empty registry; the registry is then as before.
ResultsByEntry FreshResults(TMainWindow& window);

// The main field of every field element of the line, by its label.
ResultsByEntry TunedFields();

// What a new process leaves after its commands: the registry's entries and
// the line's fields.
struct NewProcessFigures {
  ResultsByEntry results;
  ResultsByEntry fields;
};

// The commands (menu ids, in order) run by a new process of this test
// executable (the case NewProcess.CommandsOnTheDocument) on one worker: the
// program settings and the options in force are written into the program
// folder, the document into the run's folder; the child copies the program and
// home folders into fresh ones of its own, starts the program on the document
// and runs the commands from an empty registry. A failure of the child is a
// test failure here. With a saved document given, the child starts on that one
// instead of the one in force.
NewProcessFigures NewProcessAfter(const std::string& programFolder, const std::string& homeFolder,
                                  const std::vector<int>& commands, const std::string& savedDocument = "");

// The previous area calculated by a new process (NewProcessAfter).
ResultsByEntry NewProcessResults(const std::string& programFolder, const std::string& homeFolder,
                                 const std::string& savedDocument = "");

// The answers to the range requests of the area's abrasion-ablation runs: down
// to one charge below the area's lowest, the runs of the main mechanism (the
// fusion compound's for fusion residues, else the beam's).
void QueueAreaRangeAnswers(RecordingUserChannel& channel);

// The entries written with every digit, and read back.
void WriteResults(const ResultsByEntry& results, const std::string& path);
ResultsByEntry ReadResults(const std::string& path);
// Where the child writes the line's fields beside the results.
std::string FieldsPath(const std::string& resultsPath);

// The kept entries that are not what a fresh calculation gives, one line each
// with the first differing slot; a fresh calculation that lacks a kept entry
// differs too. Empty when the registry keeps only fresh figures.
std::string StaleEntries(const ResultsByEntry& kept, const ResultsByEntry& fresh);
// The same for the registry now.
std::string StaleEntries(TMainWindow& window);

}  // namespace zefa::testing_support
