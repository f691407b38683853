#pragma once
// Copies of the whole beam line: a worker of a parallel run makes the line it
// works on its thread's line, so that what a calculation writes into the
// blocks stays its own.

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

}  // namespace zefa
