#!/usr/bin/env python3
"""The writes check flags each way of opening a file planted in a scratch tree (CI runs it on the sources)."""
import os
import tempfile
import unittest
from importlib.machinery import SourceFileLoader

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
check_writes = SourceFileLoader("check_writes", os.path.join(ROOT, "scripts", "check_writes")).load_module()

# (where, the planted code)
PLANTED = [
    ("engine/a.cpp", 'std::basic_ofstream<char> out(path);'),
    ("engine/a.cpp", 'std::ofstream out; out.open(path);'),
    ("engine/a.cpp", 'std::fstream file(path);'),
    ("engine/a.cpp", 'std::ifstream in(path);'),
    ("engine/a.cpp", 'const char* mode = "w"; std::FILE* f = std::fopen(path.c_str(), mode);'),
    ("engine/a.cpp", 'std::FILE* f = fopen(path.c_str(), "r+");'),
    ("engine/a.cpp", 'std::FILE* f = freopen(path, "a", stdout);'),
    ("engine/a.cpp", 'int fd = ::open(path.c_str(), O_RDWR);'),
    ("engine/a.cpp", 'int fd = creat(path.c_str(), 0644);'),
    ("engine/a.cpp", 'ftruncate(fd, 0);'),
    ("engine/a.cpp", 'truncate(path.c_str(), 0);'),
    ("engine/a.cpp", 'std::filesystem::resize_file(path, 0);'),
    ("engine/a.cpp", 'std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);'),
    ("engine/a.cpp", 'std::rename(from.c_str(), to.c_str());'),
    ("views/a.cpp", 'QFile file(name); file.open(QIODeviceBase::WriteOnly);'),
    ("views/a.cpp", 'device.open(QIODevice::ReadWrite);'),
    ("views/a.cpp", 'QSaveFile file(name);'),
    ("views/a.cpp", 'image.save(QString::fromStdString(path), "PNG");'),
    ("views/a.cpp", 'printer.setOutputFileName(name);'),
    ("engine/build/a.cpp", 'std::ofstream out(path);'),
    ("engine/testing/a.cpp", 'std::ofstream out(path);'),
    ("app/batch_rates.cpp", 'std::ofstream log(JoinPath(folder, "batch_log.txt"), std::ios::trunc);\n'
                            'std::ofstream second(path);'),
    ("tools/fitting/optics_fit_log.cpp", 'std::FILE* log = std::fopen(path.c_str(), "w");\n'
                                         'std::FILE* other = std::fopen(result.c_str(), "w");'),
    ("engine/a.cpp", 'namespace fs = std::filesystem;\nfs::copy(from, to);'),
    ("engine/a.cpp", 'namespace stdfs = ::std::filesystem;\nstdfs::remove(path, error);'),
    ("engine/a.cpp", 'std::filebuf buffer; buffer.open(path, std::ios::out);'),
    ("views/a.cpp", 'QImageWriter writer(name); writer.write(image);'),
    ("views/a.cpp", 'QPdfWriter pdf(name);'),
    ("views/a.cpp", 'QDir(folder).rename(from, to);'),
    ("engine/a.cpp", 'std::remove(path.c_str());'),
    ("engine/a.cpp", '::unlink(path.c_str());'),
    ("engine/a.cpp", 'std::filesystem::remove_all(folder);'),
    ("engine/a.cpp", 'std::filesystem::create_symlink(target, link);'),
    ("engine/a.cpp", 'symlink(target.c_str(), link.c_str());'),
    ("engine/a.cpp", 'std::FILE* pipe = popen(("cat > " + path).c_str(), "r");'),
    ("engine/a.cpp", 'std::system(("echo x > " + path).c_str());'),
    ("app/batch_rates.cpp", 'std::ofstream log(JoinPath(folder, "batch_log.txt"), std::ios::trunc), second(path);'),
    ("tools/fitting/optics_fit_log.cpp",
     'std::FILE* log = std::fopen(path.c_str(), "w"), *other = std::fopen(result.c_str(), "w");'),
    ("platform/system/regular_file.cpp", 'const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);\n'
                                         'const int out = open(path.c_str(), O_WRONLY);'),
    ("platform/system/regular_file.cpp", 'const int fd = open(path.c_str(), O_RDONLY | O_CREAT, 0600);'),
    ("engine/a.tpp", 'std::ofstream out(path);'),
    ("engine/a.hh", 'std::ofstream out(path);'),
    ("engine/a.cpp", 'auto s = R"(")"; std::ofstream out(path); auto t = R"(")";'),
    ("engine/a.cpp", "int n = 1'000; std::ofstream out(path); int m = 2'000;"),
    ("engine/a.cpp", 'using namespace std::filesystem;\ncopy(from, to);'),
    ("engine/a.cpp", 'namespace fs = std::filesystem;\nusing namespace fs;\nremove(path, error);'),
    ("engine/a.cpp", 'namespace fs = std::filesystem;\nnamespace files = fs;\nfiles::rename(from, to);'),
    ("engine/a.cpp", 'using std::filesystem::copy;\ncopy(from, to, options);'),
    ("views/a.cpp", 'QDir(folder).remove(name);'),
    ("views/a.cpp", 'QDir folder(path); folder.removeRecursively();'),
    ("views/a.cpp", 'void Clear(const QDir& folder) { folder.rmdir(name); }'),
    ("views/a.cpp", 'QSettings settings(path, QSettings::IniFormat); settings.setValue("a", 1);'),
    ("views/a.cpp", 'QTextDocumentWriter writer(name); writer.write(&document);'),
    ("engine/a.cpp", 'execvp(arguments[0], arguments);'),
    ("engine/a.cpp", '::execl("/bin/sh", "sh", "-c", command, nullptr);'),
    ("engine/a.cpp", 'posix_spawn(&child, "/bin/sh", nullptr, nullptr, arguments, environ);'),
    ("views/a.cpp", 'QProcess::startDetached(program, arguments);'),
]

# (the header, its code, where it is included from, the code that includes it)
PLANTED_THROUGH_HEADERS = [
    ("engine/files.h", 'namespace fs = std::filesystem;', "engine/a.cpp",
     '#include "engine/files.h"\nvoid F() { fs::copy(from, to); }'),
    ("engine/files.h", 'namespace fs = std::filesystem;', "engine/a.cpp",
     '#include "files.h"\nvoid F() { fs::remove(path, error); }'),
    ("foundation/files.h", 'using namespace std::filesystem;', "engine/a.cpp",
     '#include "engine/b.h"\nvoid F() { copy(from, to); }'),
]

# Code that opens nothing.
INNOCENT = [
    ("engine/a.cpp", '#include <fstream>\nvoid Log(std::ofstream& out, std::ifstream* in);'),
    ("engine/a.cpp", 'dialog.open(); painter_.save(); d_open(name); OpenFile(name);'),
    ("engine/a.cpp", 'Message("Could not open (the file)"); // fopen(path, "w")'),
    ("engine/tests/a_test.cpp", 'std::ofstream out(path);'),
    ("testing/a.cpp", 'std::ofstream out(path);'),
    ("build/test/a.cpp", 'std::ofstream out(path);'),
    ("app/batch_rates.cpp", 'std::ofstream log(JoinPath(folder, "batch_log.txt"), std::ios::trunc);'),
    ("platform/system/regular_file.cpp", 'const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);'),
    ("engine/a.cpp", "text.erase(std::remove(text.begin(), text.end(), ' '), text.end());"),
    ("engine/a.cpp", 'namespace fs = std::filesystem;\nbool here = fs::exists(path); fs::create_directories(folder);'),
    ("engine/a.cpp", 'auto s = R"x(fopen("a", "w"); rename(")x"; block->Unlink(); coordinate_system(axes);'),
    ("bench/a.cpp", 'std::remove(path.c_str());'),
    ("views/a.cpp", 'dialog.exec(); name.remove(0, 1); QDir folder(path); bool here = folder.exists(name);'),
    ("engine/a.cpp", 'using namespace std::filesystem;\nstd::copy(from.begin(), from.end(), to.begin());'),
    ("engine/a.cpp", 'namespace views = std::ranges::views;\nviews::copy(range); copy(first, last, out);'),
]


def faults_of(where, code):
    with tempfile.TemporaryDirectory() as root:
        path = os.path.join(root, where)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as source:
            source.write("void F() {\n" + code + "\n}\n")
        return check_writes.check(root)


def faults_through_header(header, declaration, where, code):
    with tempfile.TemporaryDirectory() as root:
        for path, text in ((header, declaration + "\n"), (where, code + "\n")):
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as source:
                source.write(text)
        # an indirect inclusion goes through engine/b.h
        with open(os.path.join(root, "engine", "b.h"), "w") as source:
            source.write(f'#include "{header}"\n')
        return check_writes.check(root)


class CheckWritesTest(unittest.TestCase):
    def test_every_planted_opening_is_flagged(self):
        for where, code in PLANTED:
            with self.subTest(where=where, code=code):
                faults = faults_of(where, code)
                self.assertTrue(faults)
                self.assertTrue(all(f.startswith(where + ":") for f in faults), faults)

    def test_alias_or_using_of_an_included_header_is_followed(self):
        for header, declaration, where, code in PLANTED_THROUGH_HEADERS:
            with self.subTest(header=header, declaration=declaration, code=code):
                faults = faults_through_header(header, declaration, where, code)
                self.assertEqual(len(faults), 1, faults)
                self.assertTrue(faults[0].startswith(where + ":2:"), faults)

    def test_code_that_opens_nothing_passes(self):
        for where, code in INNOCENT:
            with self.subTest(where=where, code=code):
                self.assertEqual(faults_of(where, code), [])


if __name__ == "__main__":
    unittest.main()
