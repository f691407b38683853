/*
 * Adapts the two run objects to the common event form by letting them fill the pairs of a fresh
 * event.
 */
#include "plot/mc_event_source.h"

#include "reactions/monte_carlo_fission_plot.h"
#include "numerics/plot_cell_samplers.h"

namespace zefa {

std::string BlockLeftTheLineText(const std::string& label) {
  return "The block " + label + " of this plot left the beam line: the Monte Carlo run stopped";
}

McEvent SamplerEventSource::Next() {
  McEvent event;
  // Just the first pair is filled, so the second stays absent and is not counted.
  event.code = sampler_.SampleXY(event.first.x, event.first.y);
  return event;
}

McEvent FissionEventSource::Next() {
  McEvent event;
  event.code = run_.NextEvent(event.first.x, event.first.y, event.second.x, event.second.y);
  return event;
}

}  // namespace zefa
