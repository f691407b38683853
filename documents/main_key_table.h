#pragma once
// The key table of the main part of experiment documents and configurations:
// beam, target and stripper, the experiment's options and model parameters.

#include <string>

#include "documents/document_key.h"

namespace zefa {

// The texts of the section "general" that only documents hold.
struct DocumentTexts {
  std::string file;            // the path as written; its last 199 characters when longer
  std::string date;            // "%02d-%02d-%4d"
  std::string time;            // "%02d:%02d:%02d"
  std::string blockStructure;  // one kind letter per block after the stripper
};
inline DocumentTexts gDocumentTexts;

// The number of user cross sections with a differential cross section that a
// document holds ("UserDiffCS").
inline int gDifferentialCrossSectionCount = 0;

// At most this many blocks after the stripper.
inline constexpr std::size_t kMaxBlockStructureLength = 307;

enum class MainTableMode {
  kAll = 0,
  kGeneralOnly = 1,    // the block structure of a file to append
  kPartialModels = 2,  // fission, evaporation and abrasion-fission settings
  kSettings = 3,       // all but the general, beam and target sections: the keys the options file sets too
};

// The sections of the main part, in the order they are written and sought.
// Their keys are bound to the program-wide objects, which must exist.
KeyTable BuildMainKeyTable(MainTableMode mode);

}  // namespace zefa
