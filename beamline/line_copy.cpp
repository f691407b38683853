/*
 * Copies beam lines, switches the global anchors between lines and finds blocks again after a line
 * was replaced. A LineCopy clones its blocks while empty anchors are in place, keeps the resulting
 * anchors, and puts them back in place to delete its blocks. A LineBinding notes every block of
 * the current line so that old pointers can later be matched to the line then present.
 */
#include "beamline/line_copy.h"

#include <algorithm>
#include <atomic>
#include <map>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"

namespace zefa {

LineAnchors CurrentLine() { return {gFirstBlock, gLastBlock, gTargetBlock, gStripperBlock, gLineGeneration}; }

LineAnchors SwitchLine(const LineAnchors& line) {
  const LineAnchors previous = CurrentLine();
  gFirstBlock = line.first;
  gLastBlock = line.last;
  gTargetBlock = line.target;
  gStripperBlock = line.stripper;
  gLineGeneration = line.generation;
  return previous;
}

void AppendLineCopy(const LineAnchors& source) {
  for (const BLOCK* b = source.first; b; b = b->Next()) {
    // Nothing here links the copy, so Clone itself has to append it to the current line.
    BLOCK* copy = b->Clone();
    if (b == source.target) gTargetBlock = static_cast<BLOCK_Cible*>(copy);
    if (b == source.stripper) gStripperBlock = static_cast<BLOCK_Stripper*>(copy);
  }
}

// The loop relies on a block's destructor moving gLastBlock back, to null after the last one.
void DeleteLine() {
  while (gLastBlock) delete gLastBlock;
  gTargetBlock = nullptr;
  gStripperBlock = nullptr;
}

LineCopy::LineCopy(const LineAnchors& source) {
  // Without the empty anchors the clones would be appended to the line in use.
  const ScopedLine empty{LineAnchors{}};
  AppendLineCopy(source);
  line_ = CurrentLine();
}

LineCopy::~LineCopy() {
  const ScopedLine own(line_);
  DeleteLine();
}

namespace {
// The current thread's last document read: a number no read had before, and the document.
struct LineRead {
  std::uint64_t read = 0;
  std::string document;
};
thread_local LineRead gLineRead;
}  // namespace

void MarkLineRead(const std::string& document) {
  static std::atomic<std::uint64_t> reads{0};
  // Numbers start at 1, so 0 means that this thread has read no document.
  gLineRead = {++reads, document};
}

LineBinding::LineBinding() : generation_(gLineGeneration), read_(gLineRead.read), document_(gLineRead.document) {
  std::map<int, int> ordinals;
  for (const BLOCK* b = gFirstBlock; b; b = b->Next())
    places_.push_back({b, b->Identity(), b->GetKind(), ++ordinals[b->GetKind()], b->GetLabel()});
}

bool LineBinding::Current() const { return generation_ == gLineGeneration; }

// Compares addresses only and never dereferences b, so the block may already be deleted.
const LineBinding::Place* LineBinding::Find(const BLOCK* b) const {
  const auto found = std::find_if(places_.begin(), places_.end(), [b](const Place& p) { return p.block == b; });
  return b && found != places_.end() ? &*found : nullptr;
}

BLOCK* LineBinding::Rebound(const BLOCK* b) const {
  const Place* place = Find(b);
  if (!place) return nullptr;
  for (BLOCK* u = gFirstBlock; u; u = u->Next())
    if (u->Identity() == place->identity) return u;
  // Matching by kind, ordinal and label is allowed only when the same non-empty document was read
  // again since the binding.
  if (gLineRead.read == read_ || gLineRead.document != document_ || document_.empty()) return nullptr;
  BLOCK* there = FindBlockOfKind(place->kind, place->ordinal);
  return there && there->GetLabel() == place->label ? there : nullptr;
}

std::string LineBinding::LabelOf(const BLOCK* b) const {
  const Place* place = Find(b);
  return place ? place->label : std::string();
}

}  // namespace zefa
