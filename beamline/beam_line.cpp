/*
 * Keeps the beam line as a doubly linked list of blocks and answers questions about its order. The
 * ends, the target, the stripper and the generation are held per thread, so each thread walks its
 * own line. Most searches step through enabled blocks and can end at a Faraday cup, while those
 * that fix positions or count all blocks also visit disabled ones.
 */
#include "beamline/beam_line.h"

#include <atomic>

#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"

namespace zefa {

thread_local constinit BLOCK* gFirstBlock = nullptr;
thread_local constinit BLOCK* gLastBlock = nullptr;
thread_local constinit BLOCK_Cible* gTargetBlock = nullptr;
thread_local constinit BLOCK_Stripper* gStripperBlock = nullptr;
thread_local constinit std::uint64_t gLineGeneration = 0;

// The counter is shared by all threads while the stamp is per thread, so two changes never draw
// the same number, even in different threads.
void NewLineGeneration() {
  static std::atomic<std::uint64_t> generations{0};
  gLineGeneration = ++generations;
}

void SwapBlocks(BLOCK* a, BLOCK* b) {
  if (a == b || !a || !b) return;
  NewLineGeneration();
  // Puts neighbours in line order, so that only the case of a directly before b has to be handled
  // below.
  if (b->next_ == a) std::swap(a, b);
  BLOCK* aPrev = a->prev_;
  BLOCK* aNext = a->next_;
  BLOCK* bPrev = b->prev_;
  BLOCK* bNext = b->next_;
  // The outer neighbours (and the ends of the line) change from one block to the other.
  const auto repoint = [](BLOCK* prev, BLOCK* next, BLOCK* from, BLOCK* to) {
    if (prev)
      prev->next_ = to;
    else if (gFirstBlock == from)
      gFirstBlock = to;
    if (next)
      next->prev_ = to;
    else if (gLastBlock == from)
      gLastBlock = to;
  };
  // Neighbours need their own case: bPrev is a itself, so the general exchange would link a to
  // itself. For P a b N the result is P b a N.
  if (aNext == b) {
    if (aPrev)
      aPrev->next_ = b;
    else
      gFirstBlock = b;
    if (bNext)
      bNext->prev_ = a;
    else
      gLastBlock = a;
    b->prev_ = aPrev;
    b->next_ = a;
    a->prev_ = b;
    a->next_ = bNext;
  } else {
    repoint(aPrev, aNext, a, b);
    repoint(bPrev, bNext, b, a);
    a->prev_ = bPrev;
    a->next_ = bNext;
    b->prev_ = aPrev;
    b->next_ = aNext;
  }
  // Numbers within a kind follow the order in the line, so both kinds are counted again.
  BLOCK::Renumber(a->GetKind());
  BLOCK::Renumber(b->GetKind());
}

void ResetBlocks() {
  // Blocks before the target are not reset; without a target the whole line is.
  BLOCK* target = gTargetBlock;
  for (BLOCK* b = target ? target : gFirstBlock; b; b = b->Next()) b->Reset();
}

bool HasFieldElementDownstream(BLOCK* b, bool stopAtCup) { return b && b->NextFieldElement(stopAtCup); }

bool HasOpticalDownstream(BLOCK* b, bool stopAtCup) { return b && b->NextOpticalBlock(stopAtCup); }

bool HasFieldElementUpstream(BLOCK* b) { return b && b->FirstFieldElementUpstream(); }

bool HasOpticalUpstream(BLOCK* b) { return b && b->FirstOpticalUpstream(); }

// The search includes b itself. The kind is tested before the cup, so a search for a cup finds it
// even with stopAtCup.
BLOCK* FindNextOfKind(BLOCK* b, int kind, bool stopAtCup) {
  for (; b; b = b->NextEnabled()) {
    if (b->GetKind() == kind) return b;
    if (stopAtCup && b->IsFaradayCup()) return nullptr;
  }
  return nullptr;
}

// n counts from 1 and disabled blocks count too; null when there are fewer than n.
BLOCK* FindBlockOfKind(int kind, int n) {
  int count = 0;
  for (BLOCK* b = gFirstBlock; b; b = b->Next())
    if (b->GetKind() == kind && ++count == n) return b;
  return nullptr;
}

// The walk starts at the first block without testing whether it is enabled; only the later ones
// are filtered.
BLOCK* FindEnabledBlockOfKind(int kind, int n) {
  int count = 0;
  for (BLOCK* b = gFirstBlock; b; b = b->NextEnabled())
    if (b->GetKind() == kind && ++count == n) return b;
  return nullptr;
}

BLOCK* FirstFaradayCup() {
  return gFirstBlock ? FindNextOfKind(gFirstBlock->NextEnabled(), kFaradayCupBlock, false) : nullptr;
}

bool FaradayCupUpstream(const BLOCK* b) {
  for (const BLOCK* u = b ? b->PrevEnabled() : nullptr; u; u = u->PrevEnabled())
    if (u->IsFaradayCup()) return true;
  return false;
}

BLOCK* LastOpticalBlock() { return gLastBlock ? gLastBlock->FirstOpticalUpstream() : nullptr; }

BLOCK* LastFieldElement() { return gLastBlock ? gLastBlock->FirstFieldElementUpstream() : nullptr; }

BLOCK* FirstFieldElement(bool stopAtCup) {
  return gFirstBlock ? gFirstBlock->NextFieldElement(stopAtCup) : nullptr;
}

// The search resumes one block after the first element, because a search from that element could
// return it again.
BLOCK* SecondFieldElement(bool stopAtCup) {
  BLOCK* first = FirstFieldElement(stopAtCup);
  BLOCK* next = first ? first->NextEnabled() : nullptr;
  return next ? next->NextFieldElement(stopAtCup) : nullptr;
}

namespace {
double MainFieldOf(BLOCK* b) {
  // Blocks that are not optical, and a missing block, give 0.
  auto* optic = dynamic_cast<BLOCK_Optic*>(b);
  return optic ? optic->MainField() : 0;
}
}  // namespace

double FirstFieldElementValue() { return MainFieldOf(FirstFieldElement(true)); }

double SecondFieldElementValue() { return MainFieldOf(SecondFieldElement(true)); }

// Whichever block the walk meets first is upstream, so the other is returned. With one null the
// other is returned; with neither in the line the answer is b.
BLOCK* DownstreamOf(BLOCK* a, BLOCK* b) {
  if (!a || !b) return a ? a : b;
  for (BLOCK* u = gFirstBlock; u; u = u->Next()) {
    if (u == a) return b;
    if (u == b) return a;
  }
  return b;
}

BLOCK* UpstreamOf(BLOCK* a, BLOCK* b) {
  if (!a || !b) return a ? a : b;
  return DownstreamOf(a, b) == a ? b : a;
}

// True also when a and b are the same block or b is null, but false for a null a.
bool IsUpstreamOf(BLOCK* a, BLOCK* b) { return a && UpstreamOf(a, b) == a; }

// A cup is itself still in the line, since the comparison comes before the stop; a disabled block
// after the first is not found.
bool IsInLine(const BLOCK* b, bool stopAtCup) {
  for (const BLOCK* u = gFirstBlock; u; u = u->NextEnabled()) {
    if (u == b) return true;
    if (stopAtCup && u->IsFaradayCup()) return false;
  }
  return false;
}

bool LineHasSolenoid(bool stopAtCup) {
  return gFirstBlock && FindNextOfKind(gFirstBlock, kSolenoidBlock, stopAtCup);
}

int BlockCount() {
  int count = 0;
  for (BLOCK* b = gFirstBlock; b; b = b->Next()) ++count;
  return count;
}

int EnabledBlockCount() {
  int count = 0;
  for (BLOCK* b = gFirstBlock; b; b = b->NextEnabled()) ++count;
  return count;
}

int CountFieldElements(bool stopAtCup) {
  int count = 0;
  for (BLOCK* b = gFirstBlock; b; b = b->NextEnabled()) {
    if (stopAtCup && b->IsFaradayCup()) break;
    if (b->IsFieldElement()) ++count;
  }
  return count;
}

// Prefers the first enabled cup after the stripper, then the last optical block, then the
// stripper, which may be null.
BLOCK* DefaultSelectedBlock() {
  BLOCK* stripper = gStripperBlock;
  if (stripper) {
    if (BLOCK* cup = FindNextOfKind(stripper->NextEnabled(), kFaradayCupBlock, false)) return cup;
  }
  if (BLOCK* optic = LastOpticalBlock()) return optic;
  return stripper;
}

}  // namespace zefa
