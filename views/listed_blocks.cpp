/*
 * Carries a choice in a list over an edit of the line. List stores block pointers with a new
 * binding, At turns a row into a block of the present line through that binding, and IndexOf looks
 * for this block in a list filled after the edit. KeptChoices::Keep chains these steps and files
 * the labels it could not place, which DroppedText joins into one sentence.
 */
#include "views/listed_blocks.h"

#include <algorithm>

#include "beamline/block.h"

namespace zefa {

void ListedBlocks::List(std::vector<BLOCK*> blocks) {
  blocks_ = std::move(blocks);
  // Renewed with the pointers, since At and Current judge them by this binding.
  binding_ = LineBinding();
}

BLOCK* ListedBlocks::At(int index) const {
  if (index < 0 || index >= static_cast<int>(blocks_.size())) return nullptr;
  return binding_.Current() ? blocks_[index] : binding_.Rebound(blocks_[index]);
}

std::string ListedBlocks::LabelAt(int index) const {
  if (index < 0 || index >= static_cast<int>(blocks_.size())) return {};
  return binding_.LabelOf(blocks_[index]);
}

int ListedBlocks::IndexOf(const BLOCK* b) const {
  const auto found = std::find(blocks_.begin(), blocks_.end(), b);
  // Compares addresses, so the list must have been filled from the same line that b belongs to.
  return b != nullptr && found != blocks_.end() ? static_cast<int>(found - blocks_.begin()) : -1;
}

int KeptChoices::Keep(const ListedBlocks& before, int chosen, const ListedBlocks& after) {
  BLOCK* block = before.At(chosen);
  const int index = after.IndexOf(block);
  const std::string label = before.LabelAt(chosen);
  // A null block also results from a row outside the list, but its label is then empty and nothing
  // is recorded.
  std::vector<std::string>& dropped = block ? unlisted_ : gone_;
  if (index < 0 && !label.empty() && std::find(dropped.begin(), dropped.end(), label) == dropped.end())
    dropped.push_back(label);
  return index;
}

namespace {

std::string DroppedNames(const std::vector<std::string>& labels, const char* one, const char* several) {
  if (labels.empty()) return {};
  std::string names;
  for (const std::string& label : labels) names += (names.empty() ? "" : ", ") + label;
  return (labels.size() == 1 ? "The block " : "The blocks ") + names + (labels.size() == 1 ? one : several);
}

}  // namespace

std::string KeptChoices::DroppedText() const {
  const std::string gone = DroppedNames(gone_, " left the beam line", " left the beam line");
  const std::string unlisted = DroppedNames(unlisted_, " is no longer listed", " are no longer listed");
  if (gone.empty() && unlisted.empty()) return {};
  return gone + (gone.empty() || unlisted.empty() ? "" : "; ") + unlisted + ": the choice was dropped";
}

}  // namespace zefa
