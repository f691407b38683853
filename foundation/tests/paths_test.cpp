/*
 * Checks the functions that edit and split paths as plain text, without needing the files to
 * exist. Backslashes become '/' when a path is made absolute, and MakeRelativePath takes off the
 * same directory again. PathInsideFolder, NameInsideFolder and KeptNamePath place names under a
 * given folder and drop parts that would lead out of it. The tables hold the edge cases: points in
 * folder names, folders with a common beginning, and names without a folder.
 */
#include "foundation/paths.h"

#include <gtest/gtest.h>

#include <utility>

#include "settings/program_paths.h"

namespace zefa {
namespace {

// A path edited against a directory: the path after the edit and the edit's result.
struct DirectoryEdit {
  const char* path;
  const char* directory;
  const char* result;
  int returned;
};

// The array size is deduced, and the edit comes as a pointer, so one loop serves both directions.
template <std::size_t N>
void ExpectEdits(int (*edit)(std::string&, std::string_view), const DirectoryEdit (&cases)[N]) {
  for (const DirectoryEdit& c : cases) {
    std::string path = c.path;
    EXPECT_EQ(edit(path, c.directory), c.returned) << c.path;
    EXPECT_EQ(path, c.result) << c.path;
  }
}

TEST(MakeAbsolutePath, PrefixesRelativePathsOnly) {
  // The result is the index of the newline that was removed, counted in the finished path, or -1.
  // "a\nb\n" becomes "/w/a\nb\n", whose first newline is at 4, and the second one stays. A drive
  // letter or a leading separator makes a path absolute. With an empty directory nothing changes.
  const DirectoryEdit cases[] = {
      {"a.txt", "/w", "/w/a.txt", -1},
      {"a.txt", "/w/", "/w/a.txt", -1},
      {"/x/y.txt", "/w", "/x/y.txt", -1},
      {"D:\\x.txt", "/w", "D:/x.txt", -1},
      {"VOTH\\R2700_2019.zcn", "/w/config", "/w/config/VOTH/R2700_2019.zcn", -1},
      {"\\\\server\\share\\f", "/w", "//server/share/f", -1},
      {"a.txt\n", "/w", "/w/a.txt", 8},
      {"a\nb\n", "/w", "/w/ab\n", 4},
      {"\nb", "", "\nb", -1},
  };
  ExpectEdits(MakeAbsolutePath, cases);
}

TEST(MakeRelativePath, RemovesLeadingDirectoryExactly) {
  // The result is the number of characters taken off, 3 for "/w/", whether or not the directory
  // was given with its separator. The match must end at a separator, so "/wx" is not inside "/w",
  // and the directory itself is not shortened to nothing.
  const DirectoryEdit cases[] = {
      {"/w/Files/a.txt", "/w", "Files/a.txt", 3},
      {"/w/Files/a.txt", "/w/", "Files/a.txt", 3},
      {"/W/Files/a.txt", "/w", "/W/Files/a.txt", -1},  // another folder on this system
      {"/wx/a.txt", "/w", "/wx/a.txt", -1},
      {"/w", "/w", "/w", -1},
      {"a.txt", "", "a.txt", -1},
  };
  ExpectEdits(MakeRelativePath, cases);
}

TEST(MakeRelativePath, UndoesMakeAbsolutePath) {
  std::string path = "VOTH/R2700_2019.zcn";
  MakeAbsolutePath(path, "/home/u/ZEFA/config");
  MakeRelativePath(path, "/home/u/ZEFA/config");
  EXPECT_EQ(path, "VOTH/R2700_2019.zcn");
}

TEST(RemoveExtension, RemovesOnlyTheLastExtensionOfTheFileName) {
  struct Case {
    const char* path;
    const char* result;
    int returned;
  };
  // On success the result is the length of the path before the edit, 11 for "file.tar.gz"; 0 means
  // nothing was removed. A point in a folder name or at the start of the file name begins no
  // extension.
  const Case cases[] = {
      {"/dir.old/file", "/dir.old/file", 0},
      {"file.tar.gz", "file.tar", 11},
      {"/w/run.zpp", "/w/run", 10},
      {".hidden", ".hidden", 0},
      {"noextension", "noextension", 0},
  };
  for (const Case& c : cases) {
    std::string path = c.path;
    EXPECT_EQ(RemoveExtension(path), c.returned) << c.path;
    EXPECT_EQ(path, c.result) << c.path;
  }
}

TEST(ExtractFileName, WithAndWithoutExtension) {
  struct Case {
    const char* path;
    bool withExtension;
    const char* result;
  };
  const Case cases[] = {
      {"/a/b.dat", false, "b"},
      {"/a/b.dat", true, "b.dat"},
      {"/a.txt", true, "/a.txt"},  // a '/' in first place is kept
      {"b.tar.gz", false, "b.tar"},
      {"/a/.profile", false, ".profile"},
      {"/a.d/b", false, "b"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExtractFileName(c.path, c.withExtension), c.result) << c.path;
}

TEST(DirectoryPart, TextBeforeTheLastSeparator) {
  EXPECT_EQ(DirectoryPart("/home/u/ZEFA/files/a.zpp"), "/home/u/ZEFA/files");
  EXPECT_EQ(DirectoryPart("a.zpp"), "");
  // The root gives the same empty text as a name without a folder.
  EXPECT_EQ(DirectoryPart("/a.zpp"), "");
}

TEST(GetExtension, TextAfterTheLastPointUpToItsLimit) {
  EXPECT_EQ(GetExtension("/w/run.zpp"), "zpp");
  // Without a point the whole name comes back.
  EXPECT_EQ(GetExtension("README"), "README");
  EXPECT_EQ(GetExtension("a." + std::string(29, 'x')), std::string(29, 'x'));
  // Thirty characters are over the limit, and the result is empty, not cut short.
  EXPECT_EQ(GetExtension("a." + std::string(30, 'x')), "");
}

TEST(JoinPath, OneSeparatorBetween) {
  EXPECT_EQ(JoinPath("/w", "bin"), "/w/bin");
  EXPECT_EQ(JoinPath("/w/", "bin"), "/w/bin");
  // An empty folder adds no separator, which would turn the name into a path from the root.
  EXPECT_EQ(JoinPath("", "bin"), "bin");
}

TEST(PathInsideFolder, NamesFromDocumentsStayInTheFolder) {
  // ".." is resolved in the text. A name that still ends up outside keeps just its file name, so
  // "sub/../../x.cs" becomes /w/CS/x.cs. A full path already in the folder stays, but "/w/CSX"
  // merely begins like it. Names without a file part give an empty text.
  const struct {
    const char* name;
    const char* result;
  } cases[] = {
      {"a.cs", "/w/CS/a.cs"},
      {"sub/b.cs", "/w/CS/sub/b.cs"},
      {"sub\\..\\c.cs", "/w/CS/c.cs"},
      {"/w/CS/sub/d.cs", "/w/CS/sub/d.cs"},
      {"../../etc/passwd", "/w/CS/passwd"},
      {"sub/../../x.cs", "/w/CS/x.cs"},
      {"/etc/passwd", "/w/CS/passwd"},
      {"C:\\data\\e.cs", "/w/CS/e.cs"},
      {"/w/CSX/f.cs", "/w/CS/f.cs"},
      {"..", ""},
      {"", ""},
      {"/", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PathInsideFolder(c.name, "/w/CS"), c.result) << c.name;
    const std::string name = NameInsideFolder(c.name, "/w/CS/");
    // An empty name is compared as it is, since joining it would give a path made from the folder
    // alone.
    EXPECT_EQ(name.empty() ? name : JoinPath("/w/CS", name), c.result) << c.name;
  }
  EXPECT_EQ(PathInsideFolder("a.cs", "/w/CS/"), "/w/CS/a.cs");
  // A letter and colon with no separator after them are part of the name, not a drive.
  EXPECT_EQ(NameInsideFolder("x:y.zopt", "/w/options"), "x:y.zopt");
}

TEST(KeptNamePath, OnlyAPathFromTheRootLeavesTheFolder) {
  // Unlike PathInsideFolder, this accepts a path from the root as it stands. A drive path or a
  // climb with ".." is still reduced to its file name.
  const std::pair<const char*, const char*> cases[] = {
      {"a.zopt", "/w/opt/a.zopt"},       {"sub\\a.zopt", "/w/opt/sub/a.zopt"}, {"/home/u/a.zopt", "/home/u/a.zopt"},
      {"x:y.zopt", "/w/opt/x:y.zopt"},   {"C:\\x\\a.zopt", "/w/opt/a.zopt"}, {"../../a.zopt", "/w/opt/a.zopt"},
  };
  for (const auto& [name, path] : cases) EXPECT_EQ(KeptNamePath(name, "/w/opt"), path) << name;
}

TEST(StoreLastDirectory, KeepsTheFolderOfThePath) {
  gLastDirectory = "/old";
  // A bare name has no folder, so the stored one stays.
  StoreLastDirectory("name.zpp");
  EXPECT_EQ(gLastDirectory, "/old");
  StoreLastDirectory("/home/u/files/run.zpp");
  EXPECT_EQ(gLastDirectory, "/home/u/files");
  StoreLastDirectory("/run.zpp");
  // Here the root is kept as "/", although DirectoryPart gives an empty text for such a path.
  EXPECT_EQ(gLastDirectory, "/");
  // The directory is global, so it is emptied for tests that run later in the same process.
  gLastDirectory.clear();
}

}  // namespace
}  // namespace zefa
