#pragma once
// An event source that plays a list of events, then repeats the last one.

#include <vector>

#include "plot/mc_event_source.h"

namespace zefa::testing {

class ScriptedEventSource : public McEventSource {
 public:
  explicit ScriptedEventSource(std::vector<McEvent> events) : events_(std::move(events)) {}
  McEvent Next() override {
    const McEvent& e = events_[std::min(next_, events_.size() - 1)];
    ++next_;
    return e;
  }
  void Passed(const McEvent& event, const McPair& pair) override { passed.push_back({event.isotope, pair}); }

  struct PassedPair {
    int isotope;
    McPair pair;
  };
  std::vector<PassedPair> passed;

 private:
  std::vector<McEvent> events_;
  std::size_t next_ = 0;
};

}  // namespace zefa::testing
