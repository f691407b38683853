/*
 * Defines the options pointer, null in each thread until set there.
 */
#include "settings/program_options.h"

namespace zefa {

thread_local constinit ProgramOptions* gOptions = nullptr;

}  // namespace zefa
