/*
 * Maps the radio-button choices and their two sub-lists to one flat parameter type and back, and
 * lists the blocks a quantity can be taken at. The two mappings must stay exact inverses for valid
 * selections.
 */
#include "app/monte_carlo_axis.h"

#include <algorithm>

#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/matter_blocks.h"

namespace zefa::ui {

namespace {

// Types 18 to 22 are the five velocity texts and 23 to 31 the nine ion texts. Lengthening a list
// means moving these bounds.
constexpr int kVelocityType = 18, kIonType = 23, kTypeCount = 32;

}  // namespace

const std::vector<std::string>& McVelocityTexts() {
  static const std::vector<std::string> texts = {"Velocity   [cm/ns]", "Velocity_Z [cm/ns]", "Velocity_X [cm/ns]",
                                                 "Velocity_Y [cm/ns]", "Velocity_XY [cm/ns]"};
  return texts;
}

const std::vector<std::string>& McIonParameterTexts() {
  static const std::vector<std::string> texts = {"Mass (amu)", "A  (mass number)", "Z  (atomic number)",
                                                 "N  (neutron number)", "q  (ion charge)", "Z-q", "A/q", "A-2q",
                                                 "A-3q"};
  return texts;
}

int McParameterType(const McParameterChoice& c) {
  // Choice 19 with ion selection 3 gives 23 + 3 = 26, which McChoiceOfType turns back into choice
  // 19, selection 3.
  if (c.choice == kMcVelocityChoice) return kVelocityType + c.velocity;
  if (c.choice == kMcIonChoice) return kIonType + c.ion;
  return c.choice;
}

McParameterChoice McChoiceOfType(int type) {
  if (type < 0 || type >= kTypeCount) return {};
  // The ion range is tested first, because its types also pass the velocity test below.
  if (type >= kIonType) return {kMcIonChoice, 0, type - kIonType};
  if (type >= kVelocityType) return {kMcVelocityChoice, type - kVelocityType, 0};
  return {type, 0, 0};
}

bool IsIntoBlockType(int type) { return type == 12 || type == 13 || type == kMcDepositionChoice; }
bool IsBetweenBlocksType(int type) { return type == 16 || type == 17; }
const char* McBlockLabel(bool into) { return into ? "Into block" : "After BLOCK"; }

McLineBlocks CurrentMcLineBlocks() {
  McLineBlocks blocks;
  for (BLOCK* b = gStripperBlock; b; b = b->NextEnabledNotFit()) {
    blocks.line.push_back(b);
    if (b->IsMatter()) blocks.matter.push_back(b);
    // Tested after the block is added, so the cup itself is in the list.
    if (b->IsFaradayCup()) break;
  }
  return blocks;
}

std::vector<std::string> BlockLabels(const std::vector<BLOCK*>& blocks) {
  std::vector<std::string> labels;
  for (const BLOCK* b : blocks) labels.push_back(b->GetLabel());
  return labels;
}

int BlockIndex(const std::vector<BLOCK*>& blocks, const BLOCK* block) {
  // Compares pointers, so two blocks with the same label stay distinct.
  const auto it = std::find(blocks.begin(), blocks.end(), block);
  return it == blocks.end() ? -1 : static_cast<int>(it - blocks.begin());
}

BLOCK* BlockAtIndex(const std::vector<BLOCK*>& blocks, int index) {
  return index >= 0 && index < static_cast<int>(blocks.size()) ? blocks[index] : nullptr;
}

}  // namespace zefa::ui
