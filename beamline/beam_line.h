#pragma once
// The beam line: its four anchors, the block factory and the walks over the
// line. Unless said otherwise a walk visits only enabled blocks.

#include <cstdint>

#include "beamline/block.h"

namespace zefa {

class BLOCK_Cible;
class BLOCK_Stripper;

// Per thread: a worker of a parallel run calculates on its own copy of the line.
extern thread_local constinit BLOCK* gFirstBlock;
extern thread_local constinit BLOCK* gLastBlock;
extern thread_local constinit BLOCK_Cible* gTargetBlock;
extern thread_local constinit BLOCK_Stripper* gStripperBlock;
// The generation of the current thread's line: a value no line had before whenever a block
// is linked in, unlinked, moved or switched on or off (the block's constructor, destructor,
// MoveAfter, SwapBlocks, SetEnabled) and a line's own again when it is made the thread's
// (SwitchLine). A holder of block pointers that kept it sees at its next use whether they may
// be gone (LineBinding).
extern thread_local constinit std::uint64_t gLineGeneration;
// Gives the current thread's line a new generation.
void NewLineGeneration();

// Constructs the class of the kind with its default material behind `after`;
// null for a kind outside 0..17.
BLOCK* CreateBlock(int kind, const char* label, BLOCK* after);
// Exchanges two blocks of the line.
void SwapBlocks(BLOCK* a, BLOCK* b);
// The reset operation of the target block and of every block after it, in line
// order: recreates their distributions with the present point count.
void ResetBlocks();

bool HasFieldElementDownstream(BLOCK* b, bool stopAtCup);
bool HasOpticalDownstream(BLOCK* b, bool stopAtCup);
bool HasFieldElementUpstream(BLOCK* b);
bool HasOpticalUpstream(BLOCK* b);
// b itself or the nearest enabled block downstream of the kind.
BLOCK* FindNextOfKind(BLOCK* b, int kind, bool stopAtCup);
// The n-th (1-based) block of the kind from gFirstBlock over all blocks.
BLOCK* FindBlockOfKind(int kind, int n);
// The same over gFirstBlock and the enabled blocks behind it.
BLOCK* FindEnabledBlockOfKind(int kind, int n);
BLOCK* FirstFaradayCup();
// True when an enabled Faraday cup stands upstream of b.
bool FaradayCupUpstream(const BLOCK* b);
BLOCK* LastOpticalBlock();
BLOCK* LastFieldElement();
BLOCK* FirstFieldElement(bool stopAtCup);
BLOCK* SecondFieldElement(bool stopAtCup);
double FirstFieldElementValue();
double SecondFieldElementValue();
// The later / earlier of two blocks in line order (the other when one is null).
BLOCK* DownstreamOf(BLOCK* a, BLOCK* b);
BLOCK* UpstreamOf(BLOCK* a, BLOCK* b);
bool IsUpstreamOf(BLOCK* a, BLOCK* b);
// b is reached from gFirstBlock over enabled blocks (before the first cup when asked).
bool IsInLine(const BLOCK* b, bool stopAtCup);
bool LineHasSolenoid(bool stopAtCup);
int BlockCount();
int EnabledBlockCount();
int CountFieldElements(bool stopAtCup);
// The first enabled cup behind the stripper, else the last optical block, else the stripper.
BLOCK* DefaultSelectedBlock();

}  // namespace zefa
