/*
 * Prints the current local time as one line, left empty when strftime cannot fit the text into the
 * buffer.
 */
#include "numerics/print_timestamp.h"

#include <cstdio>
#include <ctime>

namespace zefa {

void PrintTimestamp() {
  char text[40];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  if (std::strftime(text, sizeof text, "%d %B %Y %I:%M:%S %p", &local) == 0) text[0] = '\0';
  std::printf("%s\n", text);
}

}  // namespace zefa
