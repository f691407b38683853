#pragma once
// Which settings enter the rates: the keys of the options file and of the
// experiment document that choose only how results are shown, feed a tool
// beside the rate calculation, name files a tool writes, or are kept where
// no calculation reads them. Everything else enters the rates, a new key
// too; the stamp of the results (result_stamp_text.h) holds only those.

#include <string_view>

namespace zefa {

// The keys of a form of the results' stamp: the form written now; form 3,
// which held the Monte Carlo options too; form 2, which also held the
// physical calculator's equilibrium thickness.
enum class StampKeys { kThisForm, kForm3, kForm2 };

// A key of the options file, by its section and name (a colour by its name).
bool OptionEntersRates(std::string_view section, std::string_view key, StampKeys form = StampKeys::kThisForm);
// A key of the options file only the Monte Carlo transmission reads: it enters
// the Monte Carlo plots' own stamp (MonteCarloSettingsText), not the results'.
bool OptionEntersMonteCarlo(std::string_view section, std::string_view key);
// A key of the experiment document's main part, by its section and name.
bool DocumentKeyEntersRates(std::string_view section, std::string_view key, StampKeys form = StampKeys::kThisForm);

}  // namespace zefa
