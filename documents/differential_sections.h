#pragma once
// The sections "DiffCS%04d" of a document: the differential cross sections
// attached to user cross sections, with their angular tables.

#include <string>

namespace zefa {

class DocumentText;

// The sections of the entries that carry a differential cross section, each
// opened by an empty line; every number with all the digits it needs to read back unchanged.
std::string FormatDifferentialCrossSections();

// Attaches the differential cross sections of the document's sections 0 to
// count - 1 to their entries; a section that is missing, incomplete, names
// no entry, or whose excitation energies (kProductExcitationRange) or total
// (kUserCrossSectionRange) lie outside their ranges is skipped. Returns how many were attached.
int ReadDifferentialCrossSections(const DocumentText& document, int count);

}  // namespace zefa
