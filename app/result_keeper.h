#pragma once
// ResultKeeper: the one judge of whether a change clears the calculated
// results. They go only when a setting that enters the rates (the line, the
// beam, the target, the models: the experiment's settings text) differs from
// the settings they were calculated with. Those are taken when a dialog opens
// after the registry changed; a request to clear made while a modal dialog
// runs is judged when the outermost one has closed, so a Cancel, Escape or
// close that restores the settings clears nothing, and an edit that stays in
// force clears them. Without settings taken for the registry's entries a
// request clears them.

#include <functional>
#include <optional>
#include <string>

namespace zefa {

class ResultKeeper {
 public:
  using SettingsText = std::function<std::string()>;
  // settings: the text of the settings that enter the rates.
  explicit ResultKeeper(SettingsText settings);

  // A dialog is about to open: the settings, unless taken for the registry's entries already.
  void DialogOpening();
  // A request to clear the results: true when they go now; while a modal
  // dialog runs false, and the request is judged by ModalDialogsClosed.
  bool ClearWanted(bool modalRunning);
  // The outermost modal dialog has closed: true when a request made while it
  // ran clears the results now.
  bool ModalDialogsClosed();

 private:
  bool SettingsChanged() const;

  SettingsText settings_;
  std::string taken_;
  std::optional<unsigned> takenGeneration_;  // of the registry the settings were taken for
  bool pending_ = false;
};

}  // namespace zefa
