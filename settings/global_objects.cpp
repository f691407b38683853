/*
 * Defines the start-up stage, initially 0, and four per-thread object pointers that start null.
 */
#include "settings/global_objects.h"

namespace zefa {

int gInitStage = 0;
thread_local constinit Creglage* gSettingNucleus = nullptr;
thread_local constinit Creglage* gSelectedNucleus = nullptr;
thread_local constinit Ccalc* gCalc = nullptr;
thread_local constinit Ccalc* gCalcSaved = nullptr;

}  // namespace zefa
