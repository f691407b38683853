#pragma once
// The stamp of calculated results (the source of UseResultStampSource,
// engine/result_registry.h): the text of everything a rate is calculated
// from. Equal texts, equal rates.

#include <string>
#include <string_view>

#include "settings/model_settings_digest.h"

namespace zefa {

// The experiment's settings as the document writer writes them
// (RateSettingsText) with the options file as it is written, every number
// reading back exact (OptionsText); the user cross sections whichever way they are kept, each
// entry's values with the points of its differential; the efficiency tables
// of the delay blocks; the program settings that enter the rates
// (RateProgramSettingsText, written the same way); and the change
// counts of the mass tables, of the nuclide and isomer databases, of the
// nuclide states and of the fission-barrier tables.
std::string ResultStampText();
// The options only the Monte Carlo transmission reads (OptionEntersMonteCarlo),
// as the options file writes them: what the Monte Carlo plots' own stamp holds
// beside the results' stamp.
std::string MonteCarloSettingsText();
// The source of the model caches' digest (UseModelSettingsSource,
// settings/model_settings_digest.h): ResultStampText less what no cached
// model reads (the blocks behind the stripper, the user cross sections, the
// efficiency tables), and of the beam's energy, the target's thickness line
// and the user cross sections what the form holds (PartsOfForm).
std::string ModelSettingsText(ModelSettingsForm form);
// The same settings with the tables by their contents instead of their change
// counts (the records of the nuclide and isomer databases, the working mass
// excesses, the nuclide states) and the installation's beta and alpha
// half-life and fission-barrier tables and the ionization potentials by
// theirs, as a digest: what a document keeps beside its results, equal in
// every process for equal inputs.
// It begins with the number of its form ("4:"), which grows whenever what the
// stamp holds changes.
std::string DocumentResultsStamp();
// The stamp of the settings in force in the form of the given one, as the
// version that wrote that form made it ("3:" with the Monte Carlo options;
// "2:" also with the equilibrium thickness of the physical calculator and
// without the ionization potentials); empty for a form not judged.
std::string ResultsStampInFormOf(std::string_view stamp);
// Whether the stamp's form lacked the ionization potentials (form 2): results
// judged by it take the installation's.
bool StampFormLacksIonizationPotentials(std::string_view stamp);
// What a document keeps beside results calculated with other settings than
// those in force when it was saved: of this form, equal to no digest.
std::string StaleResultsStamp();
// Whether a document's stamp is of the form this program writes or of one of
// the earlier versions' judged forms (3 and 2); one of another form (or none)
// says nothing of the settings its results came from.
bool IsResultsStampOfAJudgedForm(std::string_view stamp);

}  // namespace zefa
