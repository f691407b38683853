#pragma once
// What the spectrum tests share: a recording user channel installed for a
// test's lifetime, the lines of a text file, and the float cells of a
// two-dimensional VOTH text file.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/system/user_channel.h"
#include "tools/spectra/spectrum_file.h"
#include "tools/spectra/spectrum_reader.h"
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

// The cells of a two-dimensional VOTH text file read as floats through its
// header; the header's axes and word kind in axes and wordKind. Empty when
// the header or the cells cannot be read.
inline std::vector<float> ReadVothFloatCells(const std::string& path, SpectrumAxes& axes, int& wordKind) {
  G_spectre in(2, 0, kWordValues);
  in.SetFileName(path);
  SpectrumRunHeader header;
  if (in.SetHandle(OpenAndReadHeader(in, axes, header)) != kSpectrumTextOk || axes.nx < 1 || axes.ny < 1) return {};
  wordKind = in.WordKind();
  std::vector<float> cells(static_cast<std::size_t>(axes.nx) * static_cast<std::size_t>(axes.ny));
  if (ReadText2DMatrix(in, cells, axes) != kSpectrumTextOk) return {};
  return cells;
}

}  // namespace zefa::testing
