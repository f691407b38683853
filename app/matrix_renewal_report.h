#pragma once
// The two reports that renew the matrices of the line's optical blocks: from
// the COSY map files the blocks are linked to, and from the e-blocks' own
// parameters. Each walks the enabled blocks from the first block of the line,
// renews what it may and returns the lines of its report; the window that
// shows them is the caller's.

#include <ctime>
#include <string>
#include <vector>

namespace zefa {

class BLOCK;

inline constexpr char kCosyUploadCaption[] = " Upload linked COSY matrices";
inline constexpr char kEBlockRecalculationCaption[] =
    " Manual recalculation of optical matrices of e-blocks (approved blocks for extended configurations)";

// The first lines of both reports: the main window's title and the time.
struct RenewalReportHead {
  std::string title;
  std::string dateTime;
};
// "dd-mm-yyyy  hh:mm:ss".
std::string RenewalReportTime(const std::tm& time);

// The text of a failed map load (a CosyResult below 0); empty for any other result.
std::string CosyLoadStatus(int result);

// Rereads the map of every enabled optical block linked to one; a line per
// link with the number of map lines read or why none were; a refused map
// keeps the block's matrices and is followed by a line naming the file and
// why (the line and, for a coefficient, the range).
std::vector<std::string> UploadCosyMaps(const RenewalReportHead& head);

// The option column of a block in the e-block report: for a drift "SLITS"
// (length 0), its multipole content or its drift type; empty for other kinds.
std::string EBlockOption(BLOCK& block);

// Rebuilds the matrices of every enabled drift and every e-block dipole, Wien
// filter, electrostatic or compensating dipole that is not linked to a map,
// converted to mm; a line per optical block with the relative change of its
// matrix determinant (an old determinant below 1e-5 counts as 1).
std::vector<std::string> RecalculateEBlockMatrices(const RenewalReportHead& head);

}  // namespace zefa
