#pragma once
// The catcher utility's settings file (".isol"): geometry, target and catcher
// materials, projectile, fragment, beam emittance, options, the used flags and
// the six layer materials, one INI section each.

#include <cstddef>
#include <string>
#include <string_view>

#include "tools/setup/isol_catcher.h"

namespace zefa {

// The longest excitation-file name the file holds, in bytes.
inline constexpr std::size_t kIsolExcitationNameLength = 199;

// Empty when the file can hold the excitation-file name and give it back as it
// is; otherwise why it cannot, naming the field: a name that is empty, longer
// than kIsolExcitationNameLength, not of one line (a control character), with
// a blank at an end (the reader trims) or beginning with "NULL" (no file).
std::string IsolExcitationNameFault(std::string_view name);

// The name put into the files folder (a name with its own folder stays).
std::string IsolCatcherFilePath(std::string name);

// Reads the file over the record; a missing key leaves its field ("reaction"
// and "crosssection" fall back to 0). Each number has the range of the
// dialog's field or choice that sets it (foundation/quantity_ranges.h).
// A named excitation file that fails to load, or a name the file cannot hold,
// is reported to the user with its name as caption and cleared. False, with the record unchanged, when the file
// cannot be read or a value breaks its check (settings/checked_ini.h; `fault`
// then names the file, line and key).
bool ReadIsolCatcherFile(o_isol_catcher& record, const std::string& path, std::string* fault = nullptr);

// Replaces the file with exactly the record's sections; 1 when written, -1 when
// not (with the file unchanged and `fault` naming the quantity when a number is
// not finite, or the excitation-file name when the file cannot hold it).
int WriteIsolCatcherFile(const o_isol_catcher& record, const std::string& path, std::string* fault = nullptr);

}  // namespace zefa
