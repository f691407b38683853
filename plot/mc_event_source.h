#pragma once
// Where a Monte Carlo plot takes its events from: one call per event gives a
// code and up to two (x, y) pairs (the second for the partner fragment of a
// two-fragment run). The run objects of each plot mode stand behind this
// interface; MonteCarloPlot (two-dimensional identification runs) and
// MonteCarloFissionPlot (two-fragment runs) are adapted here.

#include <string>

#include "foundation/constants.h"

namespace zefa {

class MonteCarloPlot;
class MonteCarloFissionPlot;

struct McPair {
  double x = kAbsentValue;
  double y = kAbsentValue;
  bool Valid() const { return x != kAbsentValue && y != kAbsentValue; }
};

// Event codes below 0 are losses; 2 in a two-fragment run: both registered.
struct McEvent {
  int code = -1;
  McPair first;
  McPair second;
  int isotope = -1;  // the run object the event came from, -1 when there is one
};

// What a plot says when a block it was set up with (its label then) left the beam line.
std::string BlockLeftTheLineText(const std::string& label);

// Input rays of a run that reads them from a file are exhausted.
inline bool InputRaysExhausted(int code) { return code >= -913 && code <= -910; }

class McEventSource {
 public:
  virtual ~McEventSource() = default;
  // The next `events` calls of Next are about to come (a slice of the run).
  virtual void Prefetch(int /*events*/) {}
  virtual McEvent Next() = 0;
  // The event passed with this pair (per-isotope sums).
  virtual void Passed(const McEvent& /*event*/, const McPair& /*pair*/) {}
  // The source has given all it should (a complete ray file): the run pauses.
  virtual bool Finished() const { return false; }
};

class SamplerEventSource final : public McEventSource {
 public:
  explicit SamplerEventSource(MonteCarloPlot& sampler) : sampler_(sampler) {}
  McEvent Next() override;

 private:
  MonteCarloPlot& sampler_;
};

class FissionEventSource final : public McEventSource {
 public:
  explicit FissionEventSource(MonteCarloFissionPlot& run) : run_(run) {}
  McEvent Next() override;

 private:
  MonteCarloFissionPlot& run_;
};

}  // namespace zefa
