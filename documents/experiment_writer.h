#pragma once
// Writing the current experiment as a document (".zpp") or the current
// spectrometer as a configuration (".zcn"). The text is built whole and then
// replaces the file in one step, so a failed write leaves the old file as it was.

#include <string>

#include "documents/keys_entering_rates.h"

namespace zefa {

struct DocumentWriteResult {
  int code = 1;       // 1 written, -1 not written (the old file is untouched)
  std::string error;  // what failed
};

// The text of the document or configuration; path is what the "File" key records.
std::string FormatExperimentText(const std::string& path, bool configOnly);

// The version line and the main part of a document, the block structure of the line in force.
std::string MainPartText();

// The settings of the blocks behind the stripper as the document writes them,
// with the points of the wedge profiles kept in their own files: equal texts,
// equal line.
std::string LineSettingsText();

// The settings the results are calculated with: every key of the experiment
// (the beam, the options and models, the target and every block) and of the
// options file that enters the rates (keys_entering_rates.h), as the document
// and the options file write them; without the file's own texts, the
// results, the display and tool choices, the previous area offered again and
// the user cross sections' count and keeping (their entries are stamped by
// content): equal texts, equal rates. Of the active mechanisms it holds
// those a calculation runs (CalculatedMechanisms). The keys are those of the
// stamp's form asked for.
std::string RateSettingsText(StampKeys form = StampKeys::kThisForm);
// The same but the blocks behind the stripper and, unless withBeamEnergy, the
// beam's energy, unless withTargetThickness, the target's thickness line,
// unless withUserCrossSections, the user cross sections kept in the document:
// what the cached models may read of the experiment.
std::string ModelRateSettingsText(bool withBeamEnergy, bool withTargetThickness = true,
                                  bool withUserCrossSections = true, StampKeys form = StampKeys::kThisForm);

DocumentWriteResult WriteExperimentFile(const std::string& path, bool configOnly);

}  // namespace zefa
