#include "settings/program_options.h"

namespace zefa {

ProgramOptions* gOptions = nullptr;

}  // namespace zefa
