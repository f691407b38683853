#include "platform/system/file_system.h"

#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "testing/temp_folder.h"

namespace zefa {
namespace {

using testing::TempFolder;

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(GetMyDocumentsDir, XdgDocumentsFolderElseHome) {
  TempFolder folder;
  const std::string home = folder / "home";
  std::filesystem::create_directories(home + "/.config");
  ScopedEnvironment homeVariable("HOME", home);
  ScopedEnvironment configVariable("XDG_CONFIG_HOME", "");

  EXPECT_EQ(GetMyDocumentsDir(), home);  // no user-dirs.dirs

  folder.Write("home/.config/user-dirs.dirs",
               "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
               "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  EXPECT_EQ(GetMyDocumentsDir(), home);  // named but missing
  std::filesystem::create_directory(home + "/Dokumente");
  EXPECT_EQ(GetMyDocumentsDir(), home + "/Dokumente");

  std::filesystem::create_directories(folder / "config");
  std::filesystem::create_directories(folder / "docs");
  folder.Write("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + (folder / "docs") + "\"\n");
  ScopedEnvironment otherConfig("XDG_CONFIG_HOME", folder / "config");
  EXPECT_EQ(GetMyDocumentsDir(), folder / "docs");
}

TEST(GetMyDocumentsDir, EmptyWithoutAHomeFolder) {
  TempFolder folder;
  ScopedEnvironment homeVariable("HOME", folder / "nobody");
  EXPECT_EQ(GetMyDocumentsDir(), "");
}

TEST(MyCreateDirectory, CreatesParentsAndAcceptsExistingFolders) {
  TempFolder folder;
  EXPECT_TRUE(MyCreateDirectory(folder / "ZEFA/files/examples"));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "ZEFA/files/examples"));
  EXPECT_TRUE(MyCreateDirectory(folder / "ZEFA"));
  folder.Write("plain", "x");
  EXPECT_FALSE(MyCreateDirectory(folder / "plain/sub"));
}

TEST(MyCopyFile, OverwritesOnlyWhenAsked) {
  TempFolder folder;
  const std::string source = folder.Write("table2016.iso", "package");
  const std::string target = folder / "copy.iso";

  EXPECT_TRUE(MyCopyFile(source, target, false));
  EXPECT_EQ(folder.Read("copy.iso"), "package");

  folder.Write("copy.iso", "user's own");
  EXPECT_FALSE(MyCopyFile(source, target, false));
  EXPECT_EQ(folder.Read("copy.iso"), "user's own");

  EXPECT_TRUE(MyCopyFile(source, target, true));
  EXPECT_EQ(folder.Read("copy.iso"), "package");

  EXPECT_FALSE(MyCopyFile(folder / "missing.iso", target, true));
  EXPECT_EQ(folder.Read("copy.iso"), "package");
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

}  // namespace
}  // namespace zefa
