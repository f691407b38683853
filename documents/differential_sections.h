#pragma once
// The sections "DiffCS%04d" of a document: the differential cross sections
// attached to user cross sections, with their angular tables.

#include <optional>
#include <string>
#include <vector>

namespace zefa {

class DocumentText;

// The sections of the entries that carry a differential cross section, each
// opened by an empty line; every number with all the digits it needs to read back unchanged.
std::string FormatDifferentialCrossSections();

// Attaches the differential cross sections of the document's sections 0 to
// count - 1 to their entries; a section that is missing is skipped, one that
// cannot be read (see below), names no entry or whose total
// (kUserCrossSectionRange) lies outside its range is skipped and named in notes.
// Returns how many were attached.
int ReadDifferentialCrossSections(const DocumentText& document, int count, std::vector<std::string>& notes);

// The first line of the sections 0 to count - 1 that cannot be read: a header
// line without its key, an entry that is no whole number from 0, excitation
// energies outside kProductExcitationRange, a point count outside 2 up to
// kMaxDifferentialPoints or more than the section holds, a point whose angle
// is outside 0-180 degrees or whose value is negative, each number as the
// value reader takes it (a hexadecimal number or a unicode minus is none).
std::optional<std::string> DifferentialSectionsFault(const DocumentText& document, int count);

}  // namespace zefa
