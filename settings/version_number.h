#pragma once
// Version numbers "major.minor.build" and their codes
// (major x 100000 + minor x 1000 + build), and the program's own versions.

#include <string_view>

namespace zefa {

// The product name that captions and texts show.
inline constexpr std::string_view kProductName = "ZEFA++";
inline constexpr std::string_view kProgramVersionText = "11.2.122";
inline constexpr std::string_view kRevisionDate = "21-OCT-2019";
inline constexpr std::string_view kAbrasionAblationVersion = "6.5";
inline constexpr std::string_view kFusionEvaporationVersion = "4.0";

struct VersionNumber {
  int major = 0;
  int minor = 0;
  int build = 0;

  VersionNumber() = default;
  VersionNumber(int majorNumber, int minorNumber, int buildNumber)
      : major(majorNumber), minor(minorNumber), build(buildNumber) {}

  // Major from the text, minor after the first '.', build after the second;
  // missing parts are 0; parts are clamped to 0..20000, 0..99 and 0..999.
  void Parse(std::string_view text);
  void SetCode(int code);
  int Code() const { return CodeWithoutBuild() + build; }
  int CodeWithoutBuild() const { return major * 100000 + minor * 1000; }
};

}  // namespace zefa
