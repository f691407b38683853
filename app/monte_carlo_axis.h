#pragma once
// What the Monte Carlo dialog and its gate dialog share about a quantity of a
// ray: the twenty parameter choices of their radio buttons (the last two
// refined by the velocity and ion-parameter lists), and the blocks of the
// line a quantity can be taken at.

#include <string>
#include <vector>

namespace zefa {
class BLOCK;
}  // namespace zefa

namespace zefa::ui {

inline constexpr int kMcEnvelopeChoice = 14;
inline constexpr int kMcDepositionChoice = 15;
inline constexpr int kMcVelocityChoice = 18;
inline constexpr int kMcIonChoice = 19;

// The texts of the "Velocity" and "Ion parameters (M,Z,q...)" lists.
const std::vector<std::string>& McVelocityTexts();
const std::vector<std::string>& McIonParameterTexts();

// A radio-button choice 0..19 with the selections of the two lists.
struct McParameterChoice {
  int choice = 0;
  int velocity = 0;
  int ion = 0;
};
// The parameter type (0..31) of a choice: the choice, 18 + the velocity
// selection for choice 18, 23 + the ion-parameter selection for choice 19.
int McParameterType(const McParameterChoice& c);
// The reverse; the list not in use keeps selection 0. A type outside 0..31 gives choice 0.
McParameterChoice McChoiceOfType(int type);

// Energy loss, range and energy deposition are taken into a block; time of
// flight and length between a start and a stop block.
bool IsIntoBlockType(int type);
bool IsBetweenBlocksType(int type);
// The label of the block list: "Into block" or "After BLOCK".
const char* McBlockLabel(bool into);

// The blocks a quantity can be taken at: from the stripper on (blocks
// switched off and Fit blocks skipped) up to and including the first Faraday
// cup, and the matter blocks among them.
struct McLineBlocks {
  std::vector<BLOCK*> line;
  std::vector<BLOCK*> matter;
};
McLineBlocks CurrentMcLineBlocks();
std::vector<std::string> BlockLabels(const std::vector<BLOCK*>& blocks);
// The position of a block in the list; -1 when it is not there.
int BlockIndex(const std::vector<BLOCK*>& blocks, const BLOCK* block);
// The block at a list position; null outside the list.
BLOCK* BlockAtIndex(const std::vector<BLOCK*>& blocks, int index);

}  // namespace zefa::ui
