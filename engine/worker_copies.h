#pragma once
// What a worker thread of a parallel run works on: copies of the calling
// thread's line, options, setting fragment, working objects, evaporation
// settings, fireballs, beam card and range tables, made on the calling thread
// before the workers start and installed as the worker's own globals, so that
// a calculation on a worker writes nothing another thread reads; and the
// worker's user channel, through which nothing reaches the user.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "beamline/beam.h"
#include "beamline/calc_block.h"
#include "beamline/line_copy.h"
#include "deexcitation/fireball.h"
#include "foundation/calculated_fragment.h"
#include "matter/charge_state_cache.h"
#include "matter/range_table.h"
#include "platform/system/user_channel.h"
#include "settings/evaporation_settings.h"
#include "settings/model_settings_digest.h"
#include "settings/program_options.h"

namespace zefa {

// A question to the user is answered by default and marked (the work that
// asked is then done again on the calling thread).
class WorkerChannel : public UserChannel {
 public:
  int MessageBox(const std::string&, const std::string&, unsigned style) override;
  void SetStatusText(const std::string&) override {}
  bool EscapePressed() override { return false; }
  void PlaySound(const std::string&) override {}
  RangeAnswer ChooseAbrasionAblationRange(int Z, int N, int kind) override;

  bool asked = false;
};

// The calling thread's objects a worker starts from.
struct WorkerCopies {
  explicit WorkerCopies(const LineAnchors& source);

  LineCopy line;
  ProgramOptions options;
  std::optional<Creglage> setting;  // where the calling thread has one
  Creglage selected;
  Ccalc calc;
  Ccalc saved;
  CalcBlock layout;
  EvaporationSettings evaporation;
  ChannelSwitches channels;
  std::optional<Fireball> fireball;  // where the calling thread has one
  std::optional<Fireball> fireball2;
  BEAM beam;
  std::vector<RangeTable> rangeTables;
  std::array<int, 2> rangeSlots;
  std::unique_ptr<TabChargeBase> chargeStates;  // an empty cache where the calling thread has one
  int useSecondaryReactions;
  ModelSettingsDigests models;  // the digests the shared models are judged by
};

// Makes the copies the calling thread's globals (called on the worker).
void InstallWorkerCopies(WorkerCopies& copies);

}  // namespace zefa
