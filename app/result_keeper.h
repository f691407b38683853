#pragma once
// ResultKeeper: the one judge of whether a change clears the calculated
// results. They go when the stamp of the settings in force (everything a rate
// is calculated from, engine/result_registry.h) differs from the stamp the
// registry's entries were calculated with. A request to clear is judged when
// it is made; while a modal dialog runs the results are judged when the
// outermost one has closed, so a Cancel, Escape or close that restores the
// settings clears nothing, and an edit that stays in force clears them,
// asked for or not. While a calculation runs (ResultStampPinned) nothing is
// cleared.

namespace zefa {

class ResultKeeper {
 public:
  // A request to clear the results: true when they go now (an empty registry
  // too); while a modal dialog runs false, ModalDialogsClosed judges.
  bool ClearWanted(bool modalRunning) const;
  // The outermost modal dialog has closed: true when results calculated
  // with other settings go now.
  bool ModalDialogsClosed() const;
};

}  // namespace zefa
