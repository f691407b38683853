#pragma once
// The spectrometer line turned around, so that a nucleus can be followed from
// the end of the line back to the target: mode 0 mirrors the line and the
// nuclei travel forward through it; mode 1 only reverses the order, the
// elements keeping their orientation, as for tracking backwards.

#include <string>

namespace zefa {

class BLOCK;
class DocumentCommands;
class DocumentHost;

inline constexpr int kCmReverseForward = 30482;
inline constexpr int kCmReverseBackward = 30483;

enum ReverseMode : int { kTurnAround = 0, kGoBackwards = 1 };

// Reverses one block in place.
void ReverseBlock(BLOCK* block, int mode);

// Cuts the line at its first enabled Faraday cup and reverses the blocks from
// the one after the stripper up to the last enabled optical block; the
// reference dipoles of the old line give way to one "tuning" dipole after the
// stripper at the rigidity of the old end, and the beam becomes the setting
// nucleus at the energy it left the line with. False (only the tail cut) when
// the line has no block after the stripper or no optical block.
bool CreateReverseConfiguration(int mode);

// The document name of the reversed line: the name without its extensions
// and "_Zreverse.zpp" (mode 0) or "_Creverse.zpp" (mode 1).
std::string ReverseDocumentName(std::string documentFile, int mode);

// The command: the reversal, the scheme drawn again, the views refreshed and
// the document offered for saving under its reversed name.
void CmReverseConfiguration(int mode, DocumentHost& host, DocumentCommands& documents);

}  // namespace zefa
