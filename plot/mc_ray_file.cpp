#include "plot/mc_ray_file.h"

#include <algorithm>
#include <array>
#include <vector>

#include "montecarlo/parameter_names.h"
#include "platform/system/user_channel.h"

namespace zefa {

bool McRayFile::Open(const std::string& path, const RayFileHeader& header) {
  file_.reset(std::fopen(path.c_str(), "wt"));
  gRayFileWriteErrors = 0;
  written_ = 0;
  if (!file_) {
    User().MessageBox("Can't open rays file!", path, mb::kIconError);
    return false;
  }
  Put(RayFileHeaderText(settings_, header));
  Put(RayFileColumnLine(settings_));
  return true;
}

void McRayFile::Close() {
  if (!file_) return;
  file_.reset();
  if (Complete() && gRayFileWriteErrors > 0)
    User().MessageBox(std::to_string(gRayFileWriteErrors) + " errors have been counted during writing to disk!",
                      "Some lines lost!", mb::kIconInformation);
}

int McRayFile::LocationCount() const { return std::clamp(settings_.locationCount, 0, kRayFileLocationCount); }

void McRayFile::Put(const std::string& text) {
  if (!text.empty() && std::fputs(text.c_str(), file_.get()) < 0) ++gRayFileWriteErrors;
}

void McRayFile::Write(long eventNumber, std::span<const RayQuantities* const> locations) {
  if (!file_ || Complete()) return;
  // Every field id has a value; the ones past the ray's quantities are 0.
  std::vector<std::array<double, kRayFileFieldNameCount>> rows(locations.size());
  std::vector<const double*> values(locations.size(), nullptr);
  for (std::size_t l = 0; l < locations.size(); ++l) {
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
