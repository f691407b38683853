/*
 * Keeps the beam line as a doubly linked list and provides the walks, numbering, lengths and
 * transmission products of its blocks. Constructors link a block in and the destructor takes it
 * out, both through the current thread's gFirstBlock and gLastBlock. Linking, unlinking and a
 * change of the enabled flag renew the line generation, by which holders of block pointers notice
 * the change. Ordinals and default labels are rewritten over the whole line by Renumber, so a
 * block has to be linked before it is numbered. ClassCalculateForBlock refers to a block by label
 * instead of by pointer.
 */
#include "beamline/block.h"

#include <atomic>
#include <cstdio>

#include "beamline/beam_line.h"
#include "numerics/distribution.h"
#include "settings/point_count.h"

namespace zefa {

namespace {
inline constexpr double kMomentumAxisMax = 10000;  // MeV/c

std::uint64_t NewIdentity() {
  // Atomic because the counter is shared by all threads, while each thread has its own line. The
  // first identity given out is 1.
  static std::atomic<std::uint64_t> identities{0};
  return ++identities;
}
}  // namespace

BLOCK::BLOCK(int kind, const char* label, BLOCK* after) : identity_(NewIdentity()) {
  // Linking comes first because Renumber finds blocks by walking the line, and kind_ must be set
  // before that call. A block inserted behind the first of three of its kind becomes number 2, and
  // the old 2 and 3 become 3 and 4.
  LinkBehind(after);
  kind_ = kind;
  letter_ = IsBlockKind(kind) ? gBlockKindLetters[kind] : ' ';
  if (label) {
    label_ = label;
    userLabel_ = true;
  }
  Renumber(kind_);
  aperture_.Init(&x_.slits, &y_.slits);
  // During construction these virtual calls run BLOCK's own versions, so an override in a derived
  // class has no effect here.
  CreateMomentumDistributions();
  SetFullTransmission();
}

// A member added to the class must be added to this list too, or the copy gets its default value.
// prev_ and next_ are left out on purpose: the copy gets its own place in the line.
BLOCK::BLOCK(const BLOCK& other)
    : x_(other.x_),
      y_(other.y_),
      aperture_(other.aperture_),
      entranceMomentum_(other.entranceMomentum_),
      exitMomentum_(other.exitMomentum_),
      momentumSpread_(other.momentumSpread_),
      shortCode_(other.shortCode_),
      firstColumn_(other.firstColumn_),
      columnCount_(other.columnCount_),
      userLabel_(other.userLabel_),
      targetCorrelations_(other.targetCorrelations_),
      rayPoint_(other.rayPoint_),
      rayCubics_(other.rayCubics_),
      statistics_(other.statistics_),
      ranges_(other.ranges_),
      momentumSummaries_(other.momentumSummaries_),
      identity_(other.identity_),
      letter_(other.letter_),
      label_(other.label_),
      ordinal_(other.ordinal_),
      length_(other.length_),
      frameRotation_(other.frameRotation_),
      kind_(other.kind_),
      category_(other.category_),
      enabled_(other.enabled_) {
  LinkBehind(nullptr);
  // The copied aperture has to be pointed at the slits of this copy instead of those of the
  // original.
  aperture_.SetPlanes(&x_.slits, &y_.slits);
}

BLOCK* BLOCK::Clone() const { return new BLOCK(*this); }

void BLOCK::SetEnabled(bool enabled) {
  // An unchanged flag must not renew the generation, or pointer holders would be told of a change
  // that did not happen.
  if (enabled == enabled_) return;
  enabled_ = enabled;
  NewLineGeneration();
}

BLOCK::~BLOCK() {
  const int kind = kind_;
  // The block is still linked here, so its kind is changed first to make Renumber pass over it.
  // Deleting number 2 of three turns the old 3 into 2.
  kind_ = kDestroyedBlock;
  Renumber(kind);
  Unlink();
}

void BLOCK::LinkBehind(BLOCK* after) {
  NewLineGeneration();
  if (!gFirstBlock) {
    gFirstBlock = gLastBlock = this;
    return;
  }
  // On an empty line `after` has already been ignored; here null means the end of the line.
  if (!after) after = gLastBlock;
  prev_ = after;
  next_ = after->next_;
  if (next_)
    next_->prev_ = this;
  else
    gLastBlock = this;
  after->next_ = this;
}

void BLOCK::Unlink() {
  NewLineGeneration();
  // The anchors and neighbours are updated while prev_ and next_ still hold; clearing these comes
  // last. Removing the only block leaves both anchors null.
  if (gFirstBlock == this) gFirstBlock = next_;
  if (gLastBlock == this) gLastBlock = prev_;
  if (prev_) prev_->next_ = next_;
  if (next_) next_->prev_ = prev_;
  prev_ = next_ = nullptr;
}

double BLOCK::Transmission(double* row) {
  const double total = x_.Transmission() * y_.Transmission();
  // firstColumn_ stays -1 until SetResultColumns is called, and until then nothing is written.
  if (row && firstColumn_ >= 0) {
    double* out = row + firstColumn_;
    out[0] = total;
    out[1] = x_.spaceFactor;
    out[2] = y_.spaceFactor;
    out[3] = x_.angleFactor;
    out[4] = y_.angleFactor;
  }
  return total;
}

double BLOCK::TransmissionWithFactors(double* row, const std::array<double, 3>& factors) {
  // The qualified call avoids virtual dispatch, so an override of Transmission can use this method
  // without endless recursion. It first writes the planes' product as the total, which is replaced
  // below: 0.5 with factors 0.8, 1 and 0.5 ends as 0.2.
  double total = BLOCK::Transmission(row);
  for (double factor : factors) total *= factor;
  if (row && firstColumn_ >= 0) {
    double* out = row + firstColumn_;
    out[0] = total;
    for (int i = 0; i < 3; ++i) out[5 + i] = factors[i];
  }
  return total;
}

double BLOCK::TunedMomentum(const Creglage& nucleus, double energy, int downstreamFlag) {
  return Momentum(nucleus, energy, downstreamFlag);
}

void BLOCK::Reset() {
  DeleteMomentumDistributions();
  CreateMomentumDistributions();
  x_.ResetDistributions();
  y_.ResetDistributions();
}

double BLOCK::GetLength(bool regardless) const {
  // The condition covers the whole conjunction, so a matter block gives 0 even when asked
  // regardless.
  return IsOptical() && (enabled_ || regardless) ? length_ : 0;
}

void BLOCK::SetLength(double length, bool) {
  if (IsOptical()) length_ = length;
}

void BLOCK::SetFullTransmission() {
  for (BLOCK_Component* plane : {&x_, &y_}) plane->spaceFactor = plane->angleFactor = 1.0;
}

void BLOCK::DeleteMomentumDistributions() {
  entranceMomentum_.reset();
  exitMomentum_.reset();
}

void BLOCK::CreateMomentumDistributions() {
  for (auto* slot : {&entranceMomentum_, &exitMomentum_})
    *slot = std::make_unique<distribution>(0.0, kMomentumAxisMax, gDefaultBinCount, "MeV/c", "i_P");
}

void BLOCK::DisablePlanes(bool clearFlags) {
  for (BLOCK_Component* plane : {&x_, &y_}) {
    plane->slits.Disable();
    plane->acceptanceInUse = false;
    if (clearFlags) {
      plane->slits.SetShown(false);
      plane->slits.SetBoundsEnabled(false);
    }
  }
}

BLOCK* BLOCK::NextEnabled() const {
  BLOCK* b = next_;
  while (b && !b->enabled_) b = b->next_;
  return b;
}

BLOCK* BLOCK::PrevEnabled() const {
  BLOCK* b = prev_;
  while (b && !b->enabled_) b = b->prev_;
  return b;
}

BLOCK* BLOCK::NextNotFit() const {
  BLOCK* b = next_;
  while (b && b->IsFit()) b = b->next_;
  return b;
}

BLOCK* BLOCK::PrevNotFit() const {
  BLOCK* b = prev_;
  while (b && b->IsFit()) b = b->prev_;
  return b;
}

BLOCK* BLOCK::NextEnabledNotFit() const {
  BLOCK* b = NextEnabled();
  while (b && b->IsFit()) b = b->NextEnabled();
  return b;
}

BLOCK* BLOCK::PrevEnabledNotFit() const {
  BLOCK* b = PrevEnabled();
  while (b && b->IsFit()) b = b->PrevEnabled();
  return b;
}

BLOCK* BLOCK::FirstFieldElementUpstream() {
  // The starting block is tested even when it is disabled; only the blocks reached from it must be
  // enabled.
  BLOCK* b = this;
  while (b && !b->IsFieldElement()) b = b->PrevEnabled();
  return b;
}

BLOCK* BLOCK::FirstOpticalUpstream() {
  BLOCK* b = this;
  while (b && !b->IsOptical()) b = b->PrevEnabled();
  return b;
}

BLOCK* BLOCK::NextFieldElement(bool stopAtCup) {
  for (BLOCK* b = this; b; b = b->NextEnabled()) {
    // Tested before the category, so a cup ends the search whatever its category is.
    if (stopAtCup && b->IsFaradayCup()) return nullptr;
    if (b->IsFieldElement()) return b;
  }
  return nullptr;
}

BLOCK* BLOCK::NextOpticalBlock(bool stopAtCup) {
  for (BLOCK* b = this; b; b = b->NextEnabled()) {
    if (stopAtCup && b->IsFaradayCup()) return nullptr;
    if (b->IsOptical()) return b;
  }
  return nullptr;
}

void BLOCK::MoveAfter(BLOCK* b, BLOCK* after) {
  if (!after || after == b) return;
  // Unlinking first makes after->next_ correct when b stood directly behind `after`. In A, B, C,
  // moving A behind B gives B, A, C. gFirstBlock needs no update below, since b now has a
  // predecessor.
  b->Unlink();
  b->prev_ = after;
  b->next_ = after->next_;
  if (b->next_)
    b->next_->prev_ = b;
  else
    gLastBlock = b;
  after->next_ = b;
  Renumber(b->kind_);
  Renumber(after->kind_);
}

int BLOCK::Renumber(int kind) {
  int count = 0;
  for (BLOCK* b = gFirstBlock; b; b = b->next_) {
    if (b->kind_ != kind) continue;
    // Disabled and user-labelled blocks count too: if the second of three has a user label, the
    // default labels of the others end in 1 and 3.
    b->ordinal_ = ++count;
    if (!b->userLabel_) {
      char text[64];
      std::snprintf(text, sizeof text, "%s %d", b->Keyword(), b->ordinal_);
      b->SetLabel(text, false);
    }
  }
  return count;
}

void BLOCK::SetLabel(const char* text, bool userGiven) {
  label_.clear();
  if (!text) {
    userLabel_ = false;
    // Renumber builds the default label, as userLabel_ is now false. Its own call of SetLabel
    // passes a text, so the two do not recurse further.
    Renumber(kind_);
    return;
  }
  label_ = text;
  userLabel_ = userGiven;
}

int BLOCK::OrdinalUpTo(const BLOCK* from) const {
  if (!from) return ordinal_;
  int count = 0;
  for (const BLOCK* b = from; b; b = b->next_) {
    if (b->kind_ == kind_) ++count;
    if (b == this) return count;
  }
  // Reached when this block is not at or behind `from`; the count then covers the kind from there
  // to the end of the line.
  return count;
}

const std::string& BLOCK::ShortCode() {
  char text[24];
  std::snprintf(text, sizeof text, "%c%d", letter_, OrdinalUpTo(nullptr));
  shortCode_ = text;
  return shortCode_;
}

double BLOCK::LengthUpstream() const {
  double length = 0;
  // With enabled drifts of 1.5 m and 1 m upstream and a disabled one of 2 m, the sum is 2.5 m; an
  // own length of 0.5 m puts PathPosition at 3 m.
  for (const BLOCK* b = PrevEnabled(); b; b = b->PrevEnabled()) length += b->GetLength();
  return length;
}

double BLOCK::PathPosition() const { return GetLength() + LengthUpstream(); }

void ClassCalculateForBlock::SetLabel(const char* text) {
  label_.clear();
  if (!text || !*text) return;
  const std::string line(text);
  // Without a line break the search gives npos and substr keeps the whole text.
  label_ = line.substr(0, line.find_first_of("\r\n"));
}

bool ClassCalculateForBlock::IsCandidate(const BLOCK* b) const {
  return b && b->IsEnabled() && IsUpstreamOf(owner_, const_cast<BLOCK*>(b));
}

bool ClassCalculateForBlock::SetFrom(const BLOCK* b) {
  if (IsCandidate(b)) {
    label_ = b->GetLabel();
    return true;
  }
  // A refused block also erases the earlier reference.
  label_.clear();
  return false;
}

bool ClassCalculateForBlock::Refers(const BLOCK* b) const {
  return IsCandidate(b) && b->GetLabel() == label_;
}

BLOCK* ClassCalculateForBlock::Resolve() const {
  if (label_.empty()) return nullptr;
  // The enabled test matters for the owner, the one block here not reached through NextEnabled.
  // When labels repeat, the match nearest the owner wins.
  for (BLOCK* b = owner_; b; b = b->NextEnabled())
    if (b->IsEnabled() && b->GetLabel() == label_) return b;
  return nullptr;
}

}  // namespace zefa
