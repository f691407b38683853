#!/usr/bin/env python3
"""The writes check flags each way the C and C++ libraries and Qt offer of opening, writing, linking or
removing a file or running a program, planted in a scratch object compiled with the flags of the build
given as the argument (ctest runs the check itself on that build's objects)."""
import os
import sys
import tempfile
import unittest
from importlib.machinery import SourceFileLoader

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
check_writes = SourceFileLoader("check_writes", os.path.join(ROOT, "scripts", "check_writes")).load_module()
BUILD = os.path.realpath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(ROOT, "build", "test"))

HEADERS = """#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLockFile>
#include <QPdfWriter>
#include <QPixmap>
#include <QPrinter>
#include <QProcess>
#include <QSaveFile>
#include <QSettings>
#include <QSoundEffect>
#include <QSvgRenderer>
#include <QSvgGenerator>
#include <QTemporaryFile>
#include <QTextDocumentWriter>
#include <QUrl>
#include <string>
namespace fs = std::filesystem;
"""

# (kind, the planted code; path, name, from and to are in scope)
PLANTED = [
    ("C stdio", 'std::FILE* f = std::fopen(path.c_str(), "w"); (void)f;'),
    ("C stdio", 'std::freopen(path.c_str(), "a", stdout);'),
    ("C stdio", 'std::FILE* f = std::tmpfile(); (void)f;'),
    ("POSIX file", 'int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644); (void)fd;'),
    ("POSIX file", 'int fd = openat(AT_FDCWD, path.c_str(), O_RDWR); (void)fd;'),
    ("POSIX file", 'int fd = creat(path.c_str(), 0644); (void)fd;'),
    ("POSIX file", 'int r = truncate(path.c_str(), 0); (void)r;'),
    ("POSIX file", 'int r = mkdir(path.c_str(), 0755); (void)r;'),
    ("rename or remove", 'std::rename(from.c_str(), to.c_str());'),
    ("rename or remove", 'std::remove(path.c_str());'),
    ("rename or remove", 'int r = ::unlink(path.c_str()); (void)r;'),
    ("rename or remove", 'int r = symlink(from.c_str(), to.c_str()); (void)r;'),
    ("rename or remove", 'int r = link(from.c_str(), to.c_str()); (void)r;'),
    ("temporary file", 'char pattern[] = "xXXXXXX"; int fd = mkstemp(pattern); (void)fd;'),
    ("program", 'int r = std::system(("echo x > " + path).c_str()); (void)r;'),
    ("program", 'std::FILE* pipe = popen(path.c_str(), "r"); (void)pipe;'),
    ("program", 'char* arguments[] = {nullptr}; execvp(path.c_str(), arguments);'),
    ("program", 'pid_t child; posix_spawn(&child, path.c_str(), nullptr, nullptr, nullptr, nullptr);'),
    ("program", 'void* library = dlopen(path.c_str(), RTLD_NOW); (void)library;'),
    ("program", 'void* open = dlsym(RTLD_DEFAULT, "fopen"); (void)open;'),
    ("C++ file stream", 'std::ofstream out(path);'),
    ("C++ file stream", 'std::basic_ofstream<char> out(path, std::ios::app);'),
    ("C++ file stream", 'std::fstream file; file.open(path, std::ios::out);'),
    ("C++ file stream", 'std::ifstream in(path);'),
    ("C++ file stream", 'std::filebuf buffer; buffer.open(path, std::ios::out);'),
    ("std::filesystem", 'fs::copy_file(from, to, fs::copy_options::overwrite_existing);'),
    ("std::filesystem", 'fs::copy(from, to);'),
    ("std::filesystem", 'fs::rename(from, to);'),
    ("std::filesystem", 'fs::remove(path);'),
    ("std::filesystem", 'fs::remove_all(path);'),
    ("std::filesystem", 'fs::create_symlink(from, to);'),
    ("std::filesystem", 'fs::create_hard_link(from, to);'),
    ("std::filesystem", 'fs::resize_file(path, 0);'),
    ("std::filesystem", 'fs::create_directories(path);'),
    ("std::filesystem", 'fs::permissions(path, fs::perms::all);'),
    ("Qt file", 'QFile file(name); file.open(QIODevice::WriteOnly);'),
    ("Qt file", 'QFile::remove(name);'),
    ("Qt file", 'QFile::rename(name, name + ".old");'),
    ("Qt file", 'QFile::copy(name, name + ".copy");'),
    ("Qt file", 'QSaveFile file(name);'),
    ("Qt file", 'QTemporaryFile file;'),
    ("Qt file", 'QLockFile lock(name);'),
    ("Qt file", 'QDir().mkpath(name);'),
    ("Qt file", 'QDir(name).removeRecursively();'),
    ("Qt file", 'QDir folder(name); folder.rename(name, name + "2");'),
    ("Qt settings", 'QSettings settings(name, QSettings::IniFormat); settings.setValue("a", 1);'),
    ("Qt writer", 'QImage(1, 1, QImage::Format_RGB32).save(name, "PNG");'),
    ("Qt writer", 'QPixmap().save(name);'),
    ("Qt writer", 'QImageWriter writer(name);'),
    ("Qt writer", 'QPdfWriter pdf(name);'),
    ("Qt writer", 'QTextDocumentWriter writer(name);'),
    ("Qt writer", 'QSvgGenerator svg; svg.setFileName(name);'),
    ("Qt writer", 'QPrinter printer; printer.setOutputFileName(name);'),
    ("Qt reader", 'QImage image(name);'),
    ("Qt reader", 'QPixmap pixmap; pixmap.load(name);'),
    ("Qt reader", 'QImageReader reader(name);'),
    ("Qt reader", 'QIcon icon(name);'),
    ("Qt reader", 'QSvgRenderer renderer(name);'),
    ("Qt reader", 'QSoundEffect effect; effect.setSource(QUrl::fromLocalFile(name));'),
    ("Qt program", 'QProcess::startDetached(name, {});'),
    ("Qt program", 'QProcess::execute(name, {});'),
    ("Qt program", 'QProcess process; process.start(name, {});'),
    ("Qt program", 'QDesktopServices::openUrl(QUrl::fromLocalFile(name));'),
]

# Code that opens nothing: reading and writing through streams it is given, algorithms and methods of
# the same names, questions about files, images made in memory.
INNOCENT = """#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <string>
void Innocent(std::ofstream& out, std::ifstream& in, std::string text, QString name, std::FILE* file) {
  out << text;
  std::getline(in, text);
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  std::ostringstream stream;
  stream << text;
  name.remove(0, 1);
  bool here = QDir(name).exists() && QFileInfo(name).isFile() && std::filesystem::exists(text);
  char buffer[16];
  here = here && std::fread(buffer, 1, sizeof buffer, file) > 0;
  std::filesystem::path path(text);
  path.remove_filename();
  QImage image(2, 2, QImage::Format_RGB32);
  QIcon icon(QPixmap::fromImage(image));
}
"""


def compile_planted(folder, text):
    """The object compiled from the text with the flags of the GUI library's first source."""
    arguments = next(a for o, _, _, a in check_writes.Build(BUILD).objects() if "/zefa_gui.dir/" in o)
    source = os.path.join(folder, "planted.cpp")
    with open(source, "w") as out:
        out.write(text)
    return check_writes.compile_source(arguments, source, os.path.join(folder, "planted.o"))


def function(code, index):
    return (f"void Planted{index}(const std::string& path, const std::string& from, const std::string& to,"
            f" const QString& name) {{\n  {code}\n}}\n")


class CheckWritesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def faults(self, text, source="engine/planted.cpp"):
        object_file = compile_planted(self.folder.name, text)
        compiled = os.path.join(os.path.realpath(self.folder.name), "planted.cpp")
        return check_writes.faults_of_calls(check_writes.source_calls(object_file, BUILD, source, compiled))

    def test_every_planted_kind_is_flagged_at_its_line(self):
        text, lines = HEADERS, []
        for index, (_, code) in enumerate(PLANTED):
            lines.append(text.count("\n") + 2)
            text += function(code, index)
        faults = self.faults(text)
        for (kind, code), line in zip(PLANTED, lines):
            with self.subTest(kind=kind, code=code):
                found = [f for f in faults if f.startswith(f"engine/planted.cpp:{line}:")]
                self.assertTrue(found, faults)
                self.assertTrue(all(f.endswith(f"({kind})") for f in found), found)
        self.assertGreaterEqual(len({kind for kind, _ in PLANTED}), 12)
        self.assertGreaterEqual(len(PLANTED), 15)

    def test_allowed_sources_may_call_as_often_as_counted(self):
        once = '#include <cstdio>\nvoid Log(const char* path) { std::FILE* f = std::fopen(path, "w"); (void)f; }\n'
        twice = once + 'void Other(const char* path) { std::FILE* f = std::fopen(path, "w"); (void)f; }\n'
        cases = [
            ("tools/fitting/optics_fit_log.cpp", once, 0),
            ("tools/fitting/optics_fit_log.cpp", twice, 1),
            ("engine/planted.cpp", once, 1),
            ("platform/system/atomic_file_writer.cpp", twice, 0),
            ("app/batch_rates.cpp", once, 1),  # allowed a file stream, not stdio
        ]
        for source, text, count in cases:
            with self.subTest(source=source, count=count):
                self.assertEqual(len(self.faults(text, source)), count)

    def test_a_call_inside_a_template_of_the_library_is_placed_in_the_source(self):
        text = ('#include <fstream>\n#include <memory>\n#include <string>\n'
                'void Log(const std::string& path) { auto out = std::make_unique<std::ofstream>(path); }\n')
        faults = self.faults(text)
        self.assertEqual(len(faults), 1, faults)
        self.assertRegex(faults[0], r"^engine/planted\.cpp:\?: std::basic_ofstream<.*\(C\+\+ file stream\)$")

    def test_code_that_opens_nothing_passes(self):
        self.assertEqual(self.faults(INNOCENT), [])


if __name__ == "__main__":
    unittest.main()
