#pragma once
// The options file (".zopt"): a named set of model, display and tool options
// in INI form. Every key belongs to an option group of the change masks
// (option_groups.h); groups 0..31 are the bits of gChangedOptionGroups, the
// groups kSecondMaskGroup + 0..2 the bits of gChangedOptionGroups2.

#include <functional>
#include <string>
#include <vector>

#include "settings/ini_key.h"

namespace zefa {

inline constexpr int kSecondMaskGroup = 32;

struct OptionKey {
  enum class Read {
    kValue,         // read, a missing key taking the default
    kNotRead,       // written only
    kSetDefault,    // not read: reading sets the default
    kCheckingDate,  // text whose default is the next check date from the periodicity read before
  };
  int group;
  IniKey key;
  Read read = Read::kValue;
  bool tidy = false;  // the written number is tidied (trailing zeros and point removed)
};

// Every key of the options file in the order of the write, bound to the
// values that hold it now. Needs the start-up objects gOptions and
// gPlotOptions; the user cross-section switches and the MSP-144 material are
// left out while gUserCrossSections and gMsp144Material do not exist.
std::vector<OptionKey> OptionKeys();

// Every key but the materials' (and, given `keep`, but those it refuses) as
// the write puts it (a double reads back exact), "[section] key = value" a
// line: equal texts, equal options.
std::string OptionsText(const std::function<bool(const IniKey&)>& keep = {});

// The path a name stands for: a path from '/' stays; any other name is kept
// inside the work directory's "options" folder (see PathInsideFolder), so that
// neither a drive nor ".." leads out of it.
std::string OptionsFilePath(std::string name);

// Reads every key (a missing file gives every default), applies the point
// count in force and sets the charge-distribution options. The change masks
// stay. False, with nothing changed, when the file exists but cannot be read
// (a folder, a pipe, no permission, too large).
bool ReadOptionsFile(const std::string& fileName);

// Writes every group with full, otherwise the groups marked in the change
// masks, which an incremental write then clears. An empty name means the
// current options file gOptionsFileName; a name starting with '?' is never
// written. A failure is reported to the user and keeps the masks; returns false then.
bool WriteOptionsFile(const std::string& fileName, bool full);

}  // namespace zefa
