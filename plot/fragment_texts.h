#pragma once
// The texts a plot gives the fragments it shows.

#include <string>

namespace zefa {

class Ccalc;

// The mechanism mark of a fragment's plot text (Creglage::GetText's tag):
// -1 for a lone mechanism other than fission, -2 when plots do not separate
// mechanisms, 777 for the setting fragment; otherwise the fragment's
// mechanism, plus 100 when always100 or the mechanism is a secondary target's.
int FragmentMechanismMark(const Ccalc& fragment, bool always100);

// The label of a fragment's spot: its text with markup in the charge-state
// text mode of the program options, with its mechanism mark (always100).
std::string FragmentSpotLabel(const Ccalc& fragment);

}  // namespace zefa
