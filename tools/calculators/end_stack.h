#pragma once
// The matter at the end of the spectrometer as the physical calculator shows it:
// the blocks after the last optical block (or after the stripper) up to the end
// of the line or the first Faraday cup behind the stripper, the energy of an ion
// through them, and the blocks whose exit energy can be asked for.

#include <array>
#include <string>
#include <vector>

namespace zefa {

class BLOCK;
class Celement;

struct EndStack {
  BLOCK* firstMatter = nullptr;  // the most upstream matter block; null: no stack
  int count = 0;                 // blocks from the stack's start up to the optical block
};

// The stack ends at gLastBlock, or at the first enabled Faraday cup after the
// stripper when an enabled cup stands upstream of gLastBlock.
EndStack FindEndStack();

// One list row: its block and, for a matter block of positive thickness, the
// energy after it (MeV/u), the total energy after it and the loss in it (MeV)
// and the mean charge after it; " " where nothing is computed.
struct EndStackRow {
  BLOCK* block = nullptr;
  std::string label;
  std::string material;  // empty when the block gives no text
  std::array<std::string, 4> texts{" ", " ", " ", " "};
};

// The rows from the first matter block down to the stack's end, the ion entering
// the first with E (MeV/u); empty without a stack.
std::vector<EndStackRow> EndStackRows(const Celement& ion, double energy, const EndStack& stack);

// From the stripper down to the first Faraday cup: the blocks that are optical,
// have an optical block ahead of them before the cup, or are the stripper.
std::vector<BLOCK*> BlocksWithExitEnergy();

// Energy (MeV/u) after the block of the line, for the ion at its charge state in
// every stage as the line is set.
double EnergyAfterLineBlock(const Celement& ion, BLOCK& block);

}  // namespace zefa
