#pragma once
// ListedBlocks: the blocks a window's list shows, with the line they were listed from
// (LineBinding), so that an entry is taken as its own block on the line as it is now, also
// when it was chosen in a list filled before the line was edited.

#include <string>
#include <vector>

#include "beamline/line_copy.h"

namespace zefa {

class BLOCK;

class ListedBlocks {
 public:
  // The blocks as the list now shows them, of the current thread's line.
  void List(std::vector<BLOCK*> blocks);
  // The blocks listed; their pointers are of the line as it was when listed.
  const std::vector<BLOCK*>& Listed() const { return blocks_; }
  // The line has not been edited since the blocks were listed.
  bool Current() const { return binding_.Current(); }
  // The block of entry `index` on the line as it is now; null outside the list and when it left the line.
  BLOCK* At(int index) const;
  // The label the block of entry `index` had when listed; empty outside the list.
  std::string LabelAt(int index) const;
  // The entry of the block b of the line as it is now (once listed anew); -1 when none.
  int IndexOf(const BLOCK* b) const;

 private:
  std::vector<BLOCK*> blocks_;
  LineBinding binding_;
};

// The choices of a window's lists kept across an edit of the line: each entry chosen in a list
// as it was is found by its block in the list filled anew; a choice whose block left the line,
// or is no longer listed, is dropped and its block's label kept to be named.
class KeptChoices {
 public:
  // The entry of the block chosen at `chosen` in `before` within `after`; -1 when dropped.
  int Keep(const ListedBlocks& before, int chosen, const ListedBlocks& after);
  // The text that names the dropped choices' blocks; empty when none was dropped.
  std::string DroppedText() const;

 private:
  std::vector<std::string> gone_, unlisted_;
};

}  // namespace zefa
