#pragma once
// Writing the current experiment as a document (".zpp") or the current
// spectrometer as a configuration (".zcn"). The text is built whole and then
// replaces the file in one step, so a failed write leaves the old file as it was.

#include <string>

namespace zefa {

struct DocumentWriteResult {
  int code = 1;       // 1 written, -1 not written (the old file is untouched)
  std::string error;  // what failed
};

// The text of the document or configuration; path is what the "File" key records.
std::string FormatExperimentText(const std::string& path, bool configOnly);

// The settings of the blocks behind the stripper as the document writes them:
// equal texts, equal line.
std::string LineSettingsText();

// The settings the results are calculated with: every setting of the
// experiment as the document writes them (the beam, the options and models,
// the target and every block) and every key of the options file, which holds
// model settings the document does not (the abrasion-fission stop
// coefficients, the prefragment excitation mode); without the file names,
// date, time, title, results, the gamma detector (which the isomer entries
// are collected with when it is accepted) and the user cross sections' store
// options (where and how they are kept; their entries are stamped by
// content): equal texts, equal settings. Of the active mechanisms it holds
// those a calculation runs (CalculatedMechanisms).
std::string RateSettingsText();

DocumentWriteResult WriteExperimentFile(const std::string& path, bool configOnly);

}  // namespace zefa
