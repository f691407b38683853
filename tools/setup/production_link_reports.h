#pragma once
// The text reports of the links between parent fragments and the daughters
// made from them in one matter production block (secondary target k + 1):
// one fragment as a parent, one fragment as a daughter, and all links. Fields
// are tab separated; with charge-state columns each row holds the parent's
// charge states ("%d+"), padded with "**" up to the number of charge-state blocks.

#include <string>

#include "foundation/production_records.h"

namespace zefa {

class Ccalc;
class TMyGauge;

// "<results folder>/<kind>_<fragment>_links_target<k + 1>.txt" for kind
// "parent" or "daughter"; "<results folder>/all_links_target<k + 1>.txt".
std::string FragmentLinksPath(const std::string& folder, const char* kind, const Celement& fragment, int k);
std::string AllLinksPath(const std::string& folder, int k);

// The fragment as a parent: its record is found under the main mechanism, else
// under any; the fragment then takes the record's nucleus, charge states and
// mechanism. Empty when the fragment made no links.
std::string ParentLinksReport(const D2calcArray& daughters, Ccalc& fragment, int mainMechanism);
// The fragment as a daughter, with its combined distributions; empty when it
// is not in the list. chargeColumns: the number of charge-state blocks, 0
// without charge-state columns.
std::string DaughterLinksReport(D2calcArray& daughters, const Celement& fragment, int chargeColumns);
// Every link of every daughter; the gauge, when given, shows the rows written
// per daughter in percent of linkCount (when above 0).
std::string AllLinksTable(const D2calcArray& daughters, int chargeColumns, int linkCount, TMyGauge* gauge);

// Writes the report; a file that can't be written is told to the user
// ("Can't open file!", the path as caption) and false returned.
bool WriteLinkReport(const std::string& path, const std::string& text);

}  // namespace zefa
