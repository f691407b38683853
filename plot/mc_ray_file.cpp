/*
 * Writes a ray file from Open to Close, with the count of written rays deciding when it is
 * complete. Write closes the file itself at the last ray, and the count survives closing, so
 * Complete stays true until Open resets it.
 */
#include "plot/mc_ray_file.h"

#include <algorithm>
#include <array>
#include <vector>

#include "montecarlo/parameter_names.h"
#include "platform/system/user_channel.h"

namespace zefa {

bool McRayFile::Open(const std::string& path, const RayFileHeader& header) {
  file_ = std::make_unique<AtomicFileWriter>(path);
  written_ = 0;
  if (file_->Failed()) {
    User().MessageBox("Can't open rays file!", file_->Error(), mb::kIconError);
    file_.reset();
    return false;
  }
  Put(RayFileHeaderText(settings_, header));
  Put(RayFileColumnLine(settings_));
  return true;
}

bool McRayFile::Close() {
  // Nothing open counts as success, so the destructor can call this after an earlier Close.
  if (!file_) return true;
  const bool written = file_->Commit() == FileReplaceResult::kWritten;
  // The error text belongs to the writer and must be read before the reset below.
  if (!written) User().MessageBox("Can't write rays file!", file_->Error(), mb::kIconError);
  file_.reset();
  return written;
}

void McRayFile::Rebind(const std::function<BLOCK*(const BLOCK*)>& onLine) {
  for (BLOCK*& block : settings_.locationBlocks) block = onLine(block);
}

int McRayFile::LocationCount() const { return std::clamp(settings_.locationCount, 0, kRayFileLocationCount); }

void McRayFile::Put(const std::string& text) {
  file_->Write(text);
}

void McRayFile::Write(long eventNumber, std::span<const RayQuantities* const> locations) {
  if (!file_ || Complete()) return;
  // Every field id has a value; the ones past the ray's quantities are 0.
  std::vector<std::array<double, kRayFileFieldNameCount>> rows(locations.size());
  std::vector<const double*> values(locations.size(), nullptr);
  for (std::size_t l = 0; l < locations.size(); ++l) {
    // A location the ray did not reach keeps a null pointer, which sets it apart from a row of
    // zeros.
    if (!locations[l]) continue;
    rows[l].fill(0);
    std::copy_n(locations[l]->begin(), std::min<int>(kRayQuantityCount, kRayFileFieldNameCount), rows[l].begin());
    values[l] = rows[l].data();
  }
  Put(RayFileDataLine(settings_, eventNumber, values));
  ++written_;
  if (Complete()) Close();
}

}  // namespace zefa
