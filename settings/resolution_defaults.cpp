/*
 * Defines the shared defaults record, filled by its member initialisers.
 */
#include "settings/resolution_defaults.h"

namespace zefa {

ResolutionDefaults gResolutionDefaults;

}  // namespace zefa
