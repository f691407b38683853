/*
 * Keeps a most-recent-first list of document names in a settings file and turns it into menu
 * entries. SetProfile has to come first, since Count() gives 0 without a profile and the list then
 * reads as empty. Lookups and menus walk the slots below Count(), while SaveMenuChoice edits them
 * through one ProfileFile and saves at the end.
 */
#include "settings/recent_files.h"

#include <algorithm>

#include "foundation/text_format.h"
#include "platform/system/profile.h"

namespace zefa {

namespace {

constexpr const char* kSection = "MRU";
constexpr const char* kFree = "Default";
constexpr std::size_t kMaxNameLength = 255;

std::string EntryKey(int index) { return Format("MRU%d", index); }

}  // namespace

TMyRecentFiles::TMyRecentFiles(int maxCount) : maxCount_(std::min(maxCount, kMaxRecentFiles)) {}

bool TMyRecentFiles::SetProfile(const std::string& fileName) {
  profile_ = fileName;
  return WritePrivateProfileString(kSection, "Count", Format("%d", maxCount_), profile_);
}

int TMyRecentFiles::Count() const {
  if (profile_.empty()) return 0;
  // A missing key falls back to maxCount_; the clamp bounds edited or negative values.
  return std::clamp(GetPrivateProfileInt(kSection, "Count", maxCount_, profile_), 0, kMaxRecentFiles);
}

std::string TMyRecentFiles::Entry(int index) const {
  return GetPrivateProfileString(kSection, EntryKey(index), kFree, profile_, kMaxNameLength);
}

int TMyRecentFiles::Find(const std::string& fileName) const {
  const int count = Count();
  for (int i = 0; i < count; ++i)
    if (Entry(i) == fileName) return i;
  return -1;
}

bool TMyRecentFiles::SaveMenuChoice(const std::string& fileName) {
  if (profile_.empty()) return false;
  const int count = Count();
  ProfileFile profile(profile_);
  auto entry = [&](int i) { return profile.GetString(kSection, EntryKey(i), kFree, kMaxNameLength); };
  bool stored = true;
  // With A, B, C stored and B chosen, closing the gap gives A, C and a blank; the shift below then
  // makes room for B, A, C.
  if (const int found = Find(fileName); found >= 0) {
    for (int i = found; i < count - 1; ++i) {
      const std::string next = entry(i + 1);
      // SetString stands before && so that one failed write does not skip the later ones.
      stored = profile.SetString(kSection, EntryKey(i), next == kFree ? "" : next) && stored;
    }
    stored = profile.SetString(kSection, EntryKey(count - 1), "") && stored;
  }
  // Runs from the last slot down, so each name is copied before its slot is overwritten.
  for (int n = count - 1; n >= 0; --n) {
    const std::string name = entry(n);
    if (name != kFree) stored = profile.SetString(kSection, EntryKey(n + 1), name) && stored;
  }
  stored = profile.SetString(kSection, EntryKey(0), fileName) && stored;
  return stored && profile.Save();
}

std::string TMyRecentFiles::GetMenuText(int menuId) const {
  const int index = menuId - kFirstRecentFileId;
  if (index < 0 || index >= Count()) return {};
  const std::string name = Entry(index);
  return name == kFree ? std::string() : name;
}

bool TMyRecentFiles::Contains(const std::string& fileName) const { return Find(fileName) >= 0; }

std::vector<TMyRecentFiles::MenuItem> TMyRecentFiles::MenuItems() const {
  std::vector<MenuItem> items;
  const int count = Count();
  for (int i = 0; i < count; ++i) {
    const std::string name = Entry(i);
    // Numbers and ids follow the slot, not the position in the menu, so GetMenuText finds the same
    // entry even after a skipped one.
    if (!name.empty() && name != kFree)
      items.push_back({kFirstRecentFileId + i, Format("&%d %s", i + 1, name.c_str())});
  }
  return items;
}

}  // namespace zefa
