/*
 * Builds caption strings from the program-wide line objects. SettingsSummaryText chooses between
 * the beam-and-target caption and the acceptance-and-wedges caption, and the Append helpers extend
 * one shared string in place. Those that list blocks go through WalkAfterStripper, which alone
 * decides which blocks of the line are visited and lets a helper end the walk early.
 */
#include "engine/setting_descriptions.h"

#include <algorithm>
#include <cstring>

#include "beamline/beam_line.h"
#include "beamline/line_calculations.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "foundation/charge_state_setting.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

constexpr int kMaxConfigLetters = 26;
constexpr int kMaxRigidities = 5;
constexpr size_t kMaxWalkText = 300;

// The material of a matter block with a positive thickness, as "%s" of mode 3.
bool AppendMaterial(std::string& text, const char* prefix, BLOCK_Compound* block) {
  if (!block || block->MaterialThickness() <= 0) return false;
  text += prefix + block->Material().GetText(3);
  return true;
}

// Calls f for the enabled blocks after the stripper up to the first block
// behind an enabled Faraday cup; f returns false to stop.
template <typename Visit>
void WalkAfterStripper(Visit f) {
  if (!gStripperBlock) return;
  const BLOCK* stripper = gStripperBlock;
  for (BLOCK* b = stripper->Next(); b; b = b->Next()) {
    if (!b->IsEnabled()) continue;
    if (FaradayCupUpstream(b) || !f(*b)) return;
  }
}

void AppendBeamAndTarget(std::string& text) {
  // The ion-source caption replaces the whole beam and target text, hence the early return;
  // without a projectile it shows 0 kV.
  if (gOptions && gOptions->MainMechanism == kIsolMethod) {
    text += Format("Ion Source mode: U=%.2g kV", gProjectile ? gProjectile->GetSourceVoltage() : 0.0);
    return;
  }
  if (gProjectile) text += gProjectile->GetText(0);
  AppendMaterial(text, " + ", gTargetBlock);
}

void AppendLineDetails(std::string& text) {
  AppendMaterial(text, ",", gStripperBlock);
  if (gSettingNucleus) {
    const bool chargeStates = gOptions && gOptions->ChargeStateMode == 1;
    text += ";  Settings on " + gSettingNucleus->GetText(chargeStates ? 12 : 10);
  }
  text += ";  Config: ";
  int letters = 0;
  WalkAfterStripper([&](BLOCK& b) {
    // The limit is tested before a letter is added, so 26 blocks give 26 letters and a 27th adds
    // "..." once and ends the walk.
    if (letters == kMaxConfigLetters) {
      text += "...";
      return false;
    }
    text += b.Letter();
    ++letters;
    return true;
  });
}

// Calls f(block, i) for the i-th enabled block of the kind after the stripper
// while the text is shorter than 300 characters.
template <typename Visit>
void WalkKind(const std::string& text, int kind, Visit f) {
  int count = 0;
  WalkAfterStripper([&](BLOCK& b) {
    // The length includes what the caption already held and is tested before each block, so an
    // entry begun at 299 characters is still written whole and the text can end above 300.
    if (text.size() >= kMaxWalkText) return false;
    if (b.GetKind() == kind) f(b, count++);
    return true;
  });
}

void AppendWedges(std::string& text) {
  WalkKind(text, kWedgeBlock, [&](BLOCK& b, int i) {
    text += i == 0 ? "; Wedges: " : ", ";
    // A wedge without material keeps its place in the list as "0", so the entries still match the
    // order of the wedges.
    if (!AppendMaterial(text, "", dynamic_cast<BLOCK_Compound*>(&b))) text += "0";
  });
}

void AppendRigidities(std::string& text) {
  WalkKind(text, kDipoleBlock, [&](BLOCK& b, int i) {
    if (i >= kMaxRigidities) {
      // Five values are written; the sixth dipole (i = 5) adds the dots and later ones add
      // nothing.
      if (i == kMaxRigidities) text += "....";
      return;
    }
    text += i == 0 ? "; Brho(Tm): " : ", ";
    auto* dipole = dynamic_cast<BLOCK_Optic*>(&b);
    text += Format("%.4f", dipole ? dipole->MainField() : 0.0);
  });
}

}  // namespace

std::string SettingsSummaryText(int kind, bool full) {
  // Kept between calls, one per thread, because a kind other than 0 or 1 returns what the last
  // call on this thread built. The caller gets its own copy.
  thread_local std::string text;
  if (kind == 0) {
    text.clear();
    AppendBeamAndTarget(text);
    if (full) AppendLineDetails(text);
  } else if (kind == 1) {
    text = Format("dp/p=%.2f%% ", MomentumAcceptance());
    AppendWedges(text);
    if (full) AppendRigidities(text);
  }
  return text;
}

std::string StripMarkup(const std::string& text) {
  std::string stripped = text;
  std::erase(stripped, '$');
  return stripped;
}

int CompareText(const char* a, const char* b) { return std::strcmp(a, b); }

}  // namespace zefa
