#pragma once
// The stamp of calculated results (the source of UseResultStampSource,
// engine/result_registry.h): the text of everything a rate is calculated
// from. Equal texts, equal rates.

#include <string>

namespace zefa {

// The experiment's settings as the document writer writes them
// (RateSettingsText) with the options file, its numbers to full precision
// (OptionsText); the user cross sections whichever way they are kept, each
// entry's values with the points of its differential; the efficiency tables
// of the delay blocks; the program settings that enter the rates
// (RateProgramSettingsText, its numbers to full precision too); and the change
// counts of the mass tables and of the nuclide and isomer databases.
std::string ResultStampText();

}  // namespace zefa
