#pragma once
// The list of the last opened documents, kept in section [MRU] of the program
// settings file: "Count" and the names under "MRU0", "MRU1" ... most recent
// first. Nothing is cached: every operation reads the file. An absent key
// reads as "Default"; "Default" and empty entries are free.

#include <string>
#include <vector>

namespace zefa {

inline constexpr int kFirstRecentFileId = 31990;
inline constexpr int kMaxRecentFiles = 10;

class TMyRecentFiles {
 public:
  // At most kMaxRecentFiles entries.
  explicit TMyRecentFiles(int maxCount);

  // Keeps the list in section [MRU] of the file and writes "Count" there.
  // False when the file cannot be written.
  bool SetProfile(const std::string& fileName);

  // Makes the file the most recent entry (an entry with the same name, which
  // compares exactly as file names do, is removed first). False when the
  // settings file cannot be written or no profile is set.
  bool SaveMenuChoice(const std::string& fileName);
  // The file behind a menu id; empty when the id has no entry.
  std::string GetMenuText(int menuId) const;
  bool Contains(const std::string& fileName) const;

  struct MenuItem {
    int id;            // kFirstRecentFileId + entry index
    std::string text;  // "&<entry index + 1> <file name>"
  };
  // The items the File menu shows, in entry order, without the free entries.
  std::vector<MenuItem> MenuItems() const;

  int MaxCount() const { return maxCount_; }

 private:
  int Count() const;
  int Find(const std::string& fileName) const;
  std::string Entry(int index) const;

  int maxCount_;
  std::string profile_;  // the settings file; empty until SetProfile
};

}  // namespace zefa
