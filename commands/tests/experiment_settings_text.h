#pragma once
// The experiment as its document holds it (every block's settings), without
// the date and time at which the text was made, for comparing before and after.

#include <sstream>
#include <string>

#include "documents/experiment_writer.h"

namespace zefa::testing {

inline std::string ExperimentSettingsText() {
  std::istringstream in(FormatExperimentText("experiment.zpp", false));
  std::string text;
  for (std::string line; std::getline(in, line);) {
    const std::size_t key = line.find_first_not_of(' ');
    if (key != std::string::npos && (line.compare(key, 6, "Date =") == 0 || line.compare(key, 6, "Time =") == 0))
      continue;
    text += line + "\n";
  }
  return text;
}

}  // namespace zefa::testing
