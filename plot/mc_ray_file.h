#pragma once
// McRayFile: the ray file a Monte Carlo transmission run writes while it
// runs: header and column line when opened, then one line per ray (every
// tried ray or only the passed ones, as the settings say) with the chosen
// fields at each location block, until the settings' number of rays is
// written. The lines go to a temporary file that replaces the target when the
// file is closed; a failed write keeps the old file and is reported then.

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "montecarlo/ray_file_settings.h"
#include "montecarlo/ray_quantities.h"
#include "platform/system/atomic_file_writer.h"
#include "plot/ray_file_lines.h"

namespace zefa {

class McRayFile {
 public:
  explicit McRayFile(const s_RayFileData& settings) : settings_(settings) {}
  ~McRayFile() { Close(); }
  McRayFile(const McRayFile&) = delete;
  McRayFile& operator=(const McRayFile&) = delete;

  // Opens the file for writing and writes header and column line; on failure
  // shows "Can't open rays file!" with the path and the reason as caption and
  // returns false.
  bool Open(const std::string& path, const RayFileHeader& header);
  bool IsOpen() const { return file_ != nullptr; }
  // Closes the file (a pause closes it) and puts it in the target's place; on
  // failure shows the path and the reason and returns false.
  bool Close();

  bool AllRays() const { return settings_.allRays != 0; }
  // Location l's block as the settings name it.
  const BLOCK* Location(int l) const { return settings_.locationBlocks[l]; }
  int LocationCount() const;
  // Each location's block replaced by onLine(block), after an edit of the line.
  void Rebind(const std::function<BLOCK*(const BLOCK*)>& onLine);
  // One line: the ray's quantities at each location, null where it did not come.
  void Write(long eventNumber, std::span<const RayQuantities* const> locations);
  long Written() const { return written_; }
  bool Complete() const { return written_ >= settings_.rayCount; }

 private:
  void Put(const std::string& text);

  s_RayFileData settings_;
  std::unique_ptr<AtomicFileWriter> file_;
  long written_ = 0;
};

}  // namespace zefa
