#pragma once
// A two-state integer switch with the labels of its states, for the captions
// that show a switch.

#include <memory>
#include <string>

namespace zefa {

struct SwitchLabel {
  int* value = nullptr;
  int offValue = 0;
  int onValue = 1;
  std::string offLabel;
  std::string onLabel;

  // The label of the present state: "on" when the switch holds onValue.
  const std::string& Label() const { return value && *value == onValue ? onLabel : offLabel; }
};

// Created at start-up stage 9: ChargeStateMode "No "/"Yes", CrossSectionFitFile
// "Fit "/"File", the plot options' acquisition start "Detector"/"RF      ".
inline std::unique_ptr<SwitchLabel> gChargeStateSwitch;
inline std::unique_ptr<SwitchLabel> gFitFileSwitch;
inline std::unique_ptr<SwitchLabel> gAcquisitionSwitch;

}  // namespace zefa
