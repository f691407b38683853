/*
 * Checks the folder, copy, name-lookup and change-detection helpers on real files inside temporary
 * folders. The tests of the documents folder change environment variables of the whole process,
 * and ScopedEnvironment puts the old values back at the end of its scope. The tests of file marks
 * take a mark, change the file or leave it alone, and then ask whether the mark still holds. Where
 * clock resolution could blur that answer, they shift the mark's time or wait for the clock first,
 * so the outcome does not depend on how fast the test runs.
 */
#include "platform/system/file_system.h"

#include <stdlib.h>
#include <time.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "testing/temp_folder.h"

namespace zefa {
namespace {

using testing::TempFolder;

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv runs, because setenv may invalidate the pointer that
    // getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    // An unset variable is removed again instead of being set to an empty text, since the two are
    // different states to a program that reads the environment.
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Kept as a pointer, not a copy: the name must outlive the object, as the string literals used
  // here do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(GetMyDocumentsDir, XdgDocumentsFolderElseHome) {
  TempFolder folder;
  const std::string home = folder / "home";
  std::filesystem::create_directories(home + "/.config");
  ScopedEnvironment homeVariable("HOME", home);
  // Replaces the user's own value, so that the lookup goes to .config under the test's HOME, where
  // user-dirs.dirs is written below.
  ScopedEnvironment configVariable("XDG_CONFIG_HOME", "");

  EXPECT_EQ(GetMyDocumentsDir(), home);  // no user-dirs.dirs

  // The lookup has to pass over the comment and the desktop entry, and to put the test's HOME in
  // place of $HOME.
  folder.Write("home/.config/user-dirs.dirs",
               "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
               "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  EXPECT_EQ(GetMyDocumentsDir(), home);  // named but missing
  std::filesystem::create_directory(home + "/Dokumente");
  EXPECT_EQ(GetMyDocumentsDir(), home + "/Dokumente");

  std::filesystem::create_directories(folder / "config");
  std::filesystem::create_directories(folder / "docs");
  folder.Write("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + (folder / "docs") + "\"\n");
  // Guards are destroyed in reverse order: this one restores the value set by configVariable,
  // which then restores the user's own.
  ScopedEnvironment otherConfig("XDG_CONFIG_HOME", folder / "config");
  EXPECT_EQ(GetMyDocumentsDir(), folder / "docs");
}

TEST(GetMyDocumentsDir, EmptyWithoutAHomeFolder) {
  TempFolder folder;
  // HOME is set but names a folder that was not created, so the fallback to the home folder must
  // fail too.
  ScopedEnvironment homeVariable("HOME", folder / "nobody");
  EXPECT_EQ(GetMyDocumentsDir(), "");
}

TEST(MyCreateDirectory, CreatesParentsAndAcceptsExistingFolders) {
  TempFolder folder;
  EXPECT_TRUE(MyCreateDirectory(folder / "ZEFA/files/examples"));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "ZEFA/files/examples"));
  // A folder that exists already counts as success.
  EXPECT_TRUE(MyCreateDirectory(folder / "ZEFA"));
  // A regular file in the middle of a path cannot hold a folder, so the call below has to fail.
  folder.Write("plain", "x");
  EXPECT_FALSE(MyCreateDirectory(folder / "plain/sub"));
}

TEST(MyCopyFile, OverwritesOnlyWhenAsked) {
  TempFolder folder;
  const std::string source = folder.Write("table2016.iso", "package");
  const std::string target = folder / "copy.iso";

  EXPECT_TRUE(MyCopyFile(source, target, false));
  EXPECT_EQ(folder.Read("copy.iso"), "package");

  // The target now differs from the source, so an unwanted overwrite would show in the bytes.
  folder.Write("copy.iso", "user's own");
  EXPECT_FALSE(MyCopyFile(source, target, false));
  EXPECT_EQ(folder.Read("copy.iso"), "user's own");

  EXPECT_TRUE(MyCopyFile(source, target, true));
  EXPECT_EQ(folder.Read("copy.iso"), "package");

  // Even with overwriting allowed, a missing source must leave the old target whole; emptying the
  // target before opening the source would lose it.
  EXPECT_FALSE(MyCopyFile(folder / "missing.iso", target, true));
  EXPECT_EQ(folder.Read("copy.iso"), "package");
  // Copying does not create the target's parent folders.
  EXPECT_FALSE(MyCopyFile(source, folder / "no/such/folder/copy.iso", true));
}

TEST(ResolveFileCase, FindsMixedCaseInstallationFiles) {
  TempFolder folder;
  std::filesystem::create_directories(folder / "bin/KAVO_mass");
  std::filesystem::create_directories(folder / "files/MOTER/r2700");
  folder.Write("bin/Table2016.iso", "");
  folder.Write("bin/KAVO_mass/KAVO.zme", "");
  folder.Write("files/MOTER/r2700/In.dat", "");
  folder.Write("bin/a.txt", "");
  folder.Write("bin/A.txt", "");
  struct Case {
    const char* wanted;
    // The path that must come back; when some part of it has no match, this is the wanted path
    // unchanged.
    const char* found;
  };
  const Case cases[] = {
      {"bin/Table2016.iso", "bin/Table2016.iso"},
      {"bin/table2016.iso", "bin/Table2016.iso"},
      {"BIN/kavo_mass/kavo.ZME", "bin/KAVO_mass/KAVO.zme"},
      {"files/moter/R2700/in.dat", "files/MOTER/r2700/In.dat"},
      {"bin/a.txt", "bin/a.txt"},
      {"bin/A.TXT", "bin/A.txt"},  // several match: the first in name order
      {"bin/missing.iso", "bin/missing.iso"},
      {"nothing/table2016.iso", "nothing/table2016.iso"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveFileCase(folder / c.wanted), folder / c.found) << c.wanted;
}

// A mark as if it had been taken seconds after the file was last written:
// the file's times are then no longer too close to tell.
FileMark MarkTakenLater(const std::string& path, int seconds) {
  FileMark mark = MarkOfFile(path);
  // Marks count in nanoseconds. The widening comes before the multiplication because 3 seconds are
  // 3'000'000'000, more than a 32-bit int holds.
  mark.taken += std::int64_t{seconds} * 1'000'000'000;
  return mark;
}

// Returns once the file system's clock has passed the mark's status-change
// time, so that the next write gives the file another one.
void PastTheMark(const FileMark& mark) {
  timespec now{};
  // The coarse clock moves in ticks, as file time stamps commonly do; a finer clock could be past
  // the mark while a write still got the old stamp. The loop goes on while the times are equal,
  // since an equal time would not set the next write apart.
  do clock_gettime(CLOCK_REALTIME_COARSE, &now);
  while (std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec <= mark.statusTime);
}

TEST(FileMayHaveChanged, EveryWriteIsSeenWhateverTheTimesSay) {
  TempFolder folder;
  const std::string path = folder / "table.dat";
  const std::string other = folder / "other.dat";
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::function<void()> change;
    bool changed;
  };
  const Case cases[] = {
      {"nothing", [] {}, false},
      {"same size, modification time put back",
       [&] {
         // Both texts have 10 bytes and the modification time is put back, so neither size nor
         // that time gives the write away. The status-change time still does, as programs cannot
         // set it back.
         const auto time = fs::last_write_time(path);
         testing::WriteBytes(path, "4004 9.19\n");
         fs::last_write_time(path, time);
       },
       true},
      {"a copy with its times renamed over it",
       [&] {
         // The same size and modification time again, but the path now leads to a different file.
         testing::WriteBytes(other, "4004 9.19\n");
         fs::last_write_time(other, fs::last_write_time(path));
         fs::rename(other, path);
       },
       true},
      {"removed", [&] { fs::remove(path); }, true},
      {"a folder in its place",
       [&] {
         fs::remove(path);
         fs::create_directory(path);
       },
       true},
  };
  for (const Case& c : cases) {
    // Clears whatever the case before left at the path, be it a file, a folder or nothing.
    fs::remove_all(path);
    testing::WriteBytes(path, "4004 8.19\n");
    // The order matters: the mark describes the file before the change, its time is moved on so
    // that the "nothing" case can be answered with false, and the wait gives the change a later
    // status time.
    const FileMark mark = MarkTakenLater(path, 3);
    PastTheMark(mark);
    c.change();
    EXPECT_EQ(FileMayHaveChanged(mark), c.changed) << c.name;
    FileMark held = mark;
    // These are the bytes the file had when it was marked. They still match after "nothing" and
    // after none of the other cases, so both functions are expected to agree.
    held.text = std::make_shared<const std::string>("4004 8.19\n");
    EXPECT_EQ(FileMayDifferFromText(held), c.changed) << c.name << ", its bytes held";
  }
}

TEST(FileMayDifferFromText, TheHeldBytesDecideWhereTheTimesCannot) {
  TempFolder folder;
  const std::string path = folder / "table.dat";
  testing::WriteBytes(path, "4004 8.19\n");
  struct Case {
    const char* name;
    const char* held;  // null: none
    bool differs;
  };
  const Case cases[] = {
      {"none held", nullptr, true},
      {"the file's bytes", "4004 8.19\n", false},
      {"other bytes of the same size", "4004 9.19\n", true},
      {"fewer", "4004 8.19", true},
      {"more", "4004 8.19\n\n", true},
      {"none", "", true},
  };
  for (const Case& c : cases) {
    FileMark mark = MarkOfFile(path);
    mark.taken = mark.statusTime;  // as if taken as the file was written: the times cannot tell
    // Without this the cases would prove nothing: the times must leave the question open for the
    // held bytes to decide it.
    ASSERT_TRUE(FileMayHaveChanged(mark));
    // With no bytes held there is nothing to compare, so the doubt remains and the answer is true.
    if (c.held) mark.text = std::make_shared<const std::string>(c.held);
    // The call below may renew the mark it is given, so a copy is kept to compare with.
    const FileMark before = mark;
    EXPECT_EQ(FileMayDifferFromText(mark), c.differs) << c.name;
    if (c.differs) continue;
    // Taken anew, as a reading would take it, with the bytes kept.
    EXPECT_TRUE(SameFileState(mark, before)) << c.name;
    EXPECT_GT(mark.taken, before.taken) << c.name;
    ASSERT_TRUE(mark.text) << c.name;
    EXPECT_EQ(*mark.text, c.held) << c.name;
  }
}

TEST(FileMayHaveChanged, AModificationTimeInTheFutureIsNoChangeWhileItStays) {
  TempFolder folder;
  const std::string path = folder / "table.dat";
  testing::WriteBytes(path, "4004 8.19\n");
  // One year ahead of the real time. A check that doubted each file whose time lies after the mark
  // was taken would report a change on every call until that year had passed.
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::hours(24 * 365));
  const FileMark mark = MarkTakenLater(path, 3);
  EXPECT_FALSE(FileMayHaveChanged(mark));
  EXPECT_FALSE(FileMayHaveChanged(mark));
}

}  // namespace
}  // namespace zefa
