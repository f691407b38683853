#pragma once
// A file written piece by piece that takes its target's place only when it is
// complete: the pieces go to a temporary file beside the target, which Commit
// syncs to disk and renames over the target. Until then, and after any
// failure, the target is untouched; an uncommitted writer removes its
// temporary file when destroyed. A temporary file is locked from its creation
// on, so that the one a killed save left behind can be told apart and removed
// (after every save in its folder, and at start-up) while saves beside it go on.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/system/file_text.h"

namespace zefa {

class AtomicFileWriter {
 public:
  // Opens the temporary file for the target (a link is followed). A target
  // that is read-only or not a regular file, or a temporary file that cannot
  // be made, leaves Stream() null and Failed() set.
  explicit AtomicFileWriter(const std::string& path);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // The temporary file; null when it could not be made or after Commit.
  std::FILE* Stream() const { return stream_; }
  // Its descriptor for unbuffered writes; -1 without a stream.
  int Descriptor() const;
  bool Write(std::string_view bytes);
  // Marks the contents as incomplete (a failed write through the descriptor);
  // Commit then discards them.
  void SetFailed(const std::string& reason);

  // Flushes, syncs and renames the temporary file over the target; on any
  // failure, an earlier one included, the temporary file is removed instead.
  FileReplaceResult Commit();

  bool Failed() const { return result_ != FileReplaceResult::kWritten; }
  // "<path>: <reason>" for the first failure; empty while none.
  const std::string& Error() const { return error_; }

 private:
  // Creates temporary_ beside the target and locks it; its descriptor, or -1
  // with errno set.
  int CreateLockedTemporary();
  void Fail(FileReplaceResult result, const std::string& reason);
  void Discard();
  void ReleaseLock();

  std::filesystem::path target_;
  std::string temporary_;
  std::FILE* stream_ = nullptr;
  int lock_ = -1;
  FileReplaceResult result_ = FileReplaceResult::kWritten;
  std::string error_;
};

// Removes the temporary files that saves killed before their rename left in
// folder and in its sub-folders down to depth levels (links to folders are not
// followed; a bounded number of entries is looked at): only names the writer
// gives its own temporary files, and only files no live writer holds.
void RemoveAbandonedTemporaries(const std::filesystem::path& folder, int depth = 0);

}  // namespace zefa
