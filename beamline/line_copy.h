#pragma once
// Copies of the whole beam line: a worker of a parallel run makes the line it
// works on its thread's line, so that what a calculation writes into the
// blocks stays its own. The binding of a holder of block pointers to a line.

#include <cstdint>
#include <string>
#include <vector>

namespace zefa {

class BLOCK;
class BLOCK_Cible;
class BLOCK_Stripper;

// The four anchors of a line.
struct LineAnchors {
  BLOCK* first = nullptr;
  BLOCK* last = nullptr;
  BLOCK_Cible* target = nullptr;
  BLOCK_Stripper* stripper = nullptr;
  std::uint64_t generation = 0;  // gLineGeneration of the line
};

// The current thread's line.
LineAnchors CurrentLine();
// Makes the line the current thread's; returns the one it replaces.
LineAnchors SwitchLine(const LineAnchors& line);
// Appends a copy of every block of the source line (enabled or not) to the
// current thread's line; the target and stripper anchors point at the copies
// of the source's. The source is only read.
void AppendLineCopy(const LineAnchors& source);
// Deletes every block of the current thread's line.
void DeleteLine();

// A copy of a line owned for its lifetime; it is the current thread's line
// only inside a ScopedLine.
class LineCopy {
 public:
  explicit LineCopy(const LineAnchors& source);
  ~LineCopy();
  LineCopy(const LineCopy&) = delete;
  LineCopy& operator=(const LineCopy&) = delete;

  const LineAnchors& Anchors() const { return line_; }

 private:
  LineAnchors line_;
};

// Makes a line the current thread's for the scope.
class ScopedLine {
 public:
  explicit ScopedLine(const LineAnchors& line) : saved_(SwitchLine(line)) {}
  ~ScopedLine() { SwitchLine(saved_); }
  ScopedLine(const ScopedLine&) = delete;
  ScopedLine& operator=(const ScopedLine&) = delete;

 private:
  LineAnchors saved_;
};

// Tells that the current thread's line was read from a document (path as the reader names
// it): the one case in which a holder's block, gone with the blocks read over, is found
// again by its place (LineBinding).
void MarkLineRead(const std::string& document);

// LineBinding: the blocks of the current thread's line as they are now, kept by a holder of
// block pointers so that it finds its blocks again after the line was edited. A block is found
// by its identity (BLOCK::Identity), on whichever copy of the line is the thread's, wherever it
// stands now. A block gone with a document read since (MarkLineRead) is found by its place
// (its kind and its ordinal among the blocks of the kind, the "D2" of the second dipole) when
// the same document was read again and the block there has the same label; otherwise it is
// gone. A pointer is only looked up, never read, so it may point at a block gone.
class LineBinding {
 public:
  // The current thread's line as it is now.
  LineBinding();

  // The line has not been edited since (same generation).
  bool Current() const;
  // The block of the current line that b was in the bound line: null for null, for a pointer
  // that was no block of it and when the block is gone.
  BLOCK* Rebound(const BLOCK* b) const;
  // The label b had in the bound line; empty when it was no block of it.
  std::string LabelOf(const BLOCK* b) const;

 private:
  struct Place {
    const BLOCK* block;
    std::uint64_t identity;
    int kind;
    int ordinal;  // 1-based among the blocks of the kind
    std::string label;
  };
  const Place* Find(const BLOCK* b) const;
  std::uint64_t generation_;
  std::uint64_t read_;    // the thread's last document read (MarkLineRead)
  std::string document_;  // the document it read
  std::vector<Place> places_;
};

}  // namespace zefa
