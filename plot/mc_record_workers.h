#pragma once
// McRecordWorkers: the events of a record set transported on several workers
// (MonteCarloWorkers). Each worker holds a copy of every isotope's run object
// on its own line, prepared there, and a copy of the isotope sampler. A
// slice's events go out in blocks of kMonteCarloBlockEvents to whichever
// worker is free, each block drawing from the stream of its index in the run
// and each event's isotope drawn by its place in the run as the record set
// would; a block keeps its events (with the profiles along the deposition
// layer of each passed event when asked). The calling thread reads them back
// block by block, so a seed gives the same events in the same order for any
// worker count. The workers outlive a slice: they live as long as the runs they
// copied stay prepared; runs prepared again get new workers that go on from
// the Stream() of these.

#include <memory>
#include <optional>
#include <vector>

#include "foundation/background_work.h"
#include "montecarlo/monte_carlo_workers.h"
#include "plot/mc_event_source.h"
#include "plot/mc_records.h"

namespace zefa {

class distribution;
class distribution2P;

class McRecordWorkers : private BackgroundWork {
 public:
  // Null when a run object cannot go on a worker or does not prepare there as on
  // the calling thread (it would need a shared model the calling thread lacks).
  // With `from`, the events go on where that stream stands.
  static std::unique_ptr<McRecordWorkers> Make(const McRecordSet& records, int workers,
                                               std::optional<McStream> from = {});
  ~McRecordWorkers();

  // What the workers keep of each event besides its code, isotope and pair.
  struct Keep {
    bool profiles = false;                   // the deposition profiles of a passed event
    const distribution* envelope = nullptr;  // not null: the event is the envelope of a ray
    int envelopeKind = 0;
    EnvelopeOptions envelopeOptions;
  };

  // Transports a slice of `events` events, the first being the record set's event
  // `turn`; then adds what the workers counted into their lines to the calling
  // thread's line. Unless it keeps envelopes or the work is held
  // (BackgroundWorkHeld), the workers then go on with the
  // next slice of the same size while the calling thread reads this one; the
  // next call takes that slice when it asks for it, else throws it away and
  // transports what it asks for from the same streams as without it.
  void Transport(long turn, int events, const Keep& keep);
  // The next transported event not yet read; false when every one was read.
  bool Pop(McEvent& event);
  // The profiles of the event read last (empty unless kept and it passed).
  McProfiles PoppedProfiles() const;
  // The envelope of the event read last into `envelope`: 1 when it was filled, else 0.
  int PoppedEnvelope(distribution& envelope) const;
  // Where the events read stand (the slice transported ahead not counted).
  McStream Stream() const;

 private:
  McRecordWorkers(const McRecordSet& records, int workers, std::optional<McStream> from);
  // Waits for the slice transported ahead (which the next Transport still takes).
  void Settle() override;

  struct KeptProfiles {
    std::vector<double> first, second;
    double length = 0;
  };
  // What one worker holds.
  struct Part {
    std::vector<std::unique_ptr<McIsotopeRun>> runs;
    std::unique_ptr<distribution2P> sampler;
    std::unique_ptr<distribution> envelope;
    bool prepared = false;
  };
  // What one block of a slice kept.
  struct Kept {
    std::vector<McEvent> events;
    std::vector<KeptProfiles> profiles;  // by event when kept
    std::vector<std::vector<double>> envelopes;  // by event of an envelope run: its values, empty when not filled
  };

  // The slice transported ahead.
  struct Ahead {
    long turn = 0;
    int events = 0;
    bool profiles = false;
  };

  static long BlockCount(int events);
  // Starts the transport of a slice into `kept`, a block each.
  void StartSlice(std::vector<Kept>& kept, long turn, int events, const Keep& keep);

  const McRecordSet& records_;
  std::unique_ptr<MonteCarloWorkers> pool_;
  std::vector<Part> parts_;
  std::vector<Kept> blocks_;  // of the slice read
  std::vector<Kept> aheadBlocks_;
  std::optional<Ahead> ahead_;
  std::size_t reading_ = 0;  // the block read from
  std::size_t next_ = 0;     // its next event
};

}  // namespace zefa
