#pragma once
// What the spectrum tests share: a recording user channel installed for a
// test's lifetime, and the lines of a text file.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/system/user_channel.h"
#include "tools/spectra/spectrum_file.h"
#include "testing/temp_folder.h"

namespace zefa::testing {

class RecordedUser {
 public:
  RecordedUser() {
    auto channel = std::make_unique<RecordingUserChannel>();
    channel_ = channel.get();
    previous_ = InstallUserChannel(std::move(channel));
  }
  ~RecordedUser() { InstallUserChannel(std::move(previous_)); }
  RecordingUserChannel& operator*() { return *channel_; }
  RecordingUserChannel* operator->() { return channel_; }

 private:
  RecordingUserChannel* channel_;
  std::unique_ptr<UserChannel> previous_;
};

// A fresh run header of an nx x ny spectrum over channels 0..n-1.
inline SpectrumRunHeader RunHeaderFor(const G_spectre& s, int nx, int ny) {
  SpectrumRunHeader h;
  FillRunHeader(h, s);
  h.SetInt(SpectrumRunHeader::kNx, nx);
  h.SetInt(SpectrumRunHeader::kNy, ny);
  h.SetInt(SpectrumRunHeader::kXmax, nx - 1);
  h.SetInt(SpectrumRunHeader::kYmax, ny - 1);
  return h;
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace zefa::testing
