/*
 * Checks how a plot's peaks are saved to a text file, read back and found under the cursor. The
 * writing side goes through a plot that is given peaks and then a file path; the reading side is
 * called either directly, where a fault text tells why a file was refused, or through a load into
 * a plot, which reports to the user channel. Tests of faulty input start from a sound file made by
 * the writer and change it, so they follow the writer's layout. Tests that swap the global user
 * channel put the previous one back at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "platform/system/user_channel.h"
#include "plot/my_plot.h"
#include "plot/peak_list.h"
#include "testing/mutated_inputs.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

// Builds a peak whose amplitude is a third of its shown value, so a reader that swapped those two
// columns would fail the comparisons.
PlotPeak Peak(const char* label, double shown, double x, double y, double sx, double sy, bool good) {
  PlotPeak p;
  p.label = label;
  p.name = std::string("n-") + label;
  p.shown = shown, p.amplitude = shown / 3;
  p.xMean = x, p.yMean = y, p.xSigma = sx, p.ySigma = sy;
  p.members = 4;
  p.good = good;
  return p;
}

// The text a plot writes for the peaks; empty when it writes none.
std::string WrittenPeakTextFor(const std::vector<PlotPeak>& peaks, const std::string& path) {
  TMyPlot plot;
  plot.SetPeaks(peaks, kPlotPeaks);
  plot.SetPeakFile(path);
  return plot.WritePeakFile() ? testing::ReadBytes(path) : std::string();
}

// Every peak a plot can hold (names the edit-peak dialog takes, tiny and huge
// values, a negative amplitude of a fit, an area of -777 for no rate) reads back equal.
TEST(PeakList, AWrittenPeakFileReadsBackExactly) {
  const testing::TempFolder folder;
  const std::string path = folder / "peaks.pks";
  std::vector<PlotPeak> written = {Peak("132Sn", 1234.56, 101.26, 55.04, 2.345, 1.111, true),
                                   Peak("130Cd", 88.8, 99.94, 47.5, 1.5, 0.75, false),
                                   Peak("1", 1e-300, -1e300, 1e300, 1e-300, 1e300, true),
                                   Peak("2", kAbsentValue, 0.123456789012345, -7.25e-5, 0, 3.3333333333333335, true)};
  written[0].name = "132Sn 50+ (A/Q = 2.64) [x2] ;; 'main'";
  written[1].name = std::string(39, 'n');
  written[2].amplitude = -0.06;
  // A subnormal number, smaller than the least normal double of about 2.2e-308: writer and reader
  // must not turn it into zero or refuse it.
  written[3].amplitude = -1e-320;
  // The largest 32-bit int, the upper end of what a member count can hold.
  written[3].members = 2147483647;
  TMyPlot plot;
  plot.SetPeaks(written, kPlotPeaks);
  plot.SetPeakFile(path);
  ASSERT_TRUE(plot.WritePeakFile());
  TMyPlot back;
  LoadPeakList(back, 10, path);
  ASSERT_EQ(back.Peaks().size(), written.size());
  EXPECT_EQ(back.Mode(), kPlotPeaks);
  EXPECT_TRUE(back.Colours());
  for (std::size_t i = 0; i < written.size(); ++i) {
    SCOPED_TRACE(i);
    const PlotPeak& a = written[i];
    // Only peak 1 is not good, so the file holds the peaks in the order 0, 2, 3, 1: written peak 1
    // comes back at index 3, peaks 2 and 3 one place earlier.
    const PlotPeak& b = back.Peaks()[i < 2 ? (i == 0 ? 0 : 3) : i - 1];  // accepted peaks first
    EXPECT_EQ(b.label, a.label);
    EXPECT_EQ(b.name, a.name);
    // Compared without a tolerance: the file must carry enough digits to give back the same
    // double, up to 17 of them.
    EXPECT_EQ(b.shown, a.shown);
    EXPECT_EQ(b.amplitude, a.amplitude);
    EXPECT_EQ(b.xMean, a.xMean);
    EXPECT_EQ(b.yMean, a.yMean);
    EXPECT_EQ(b.xSigma, a.xSigma);
    EXPECT_EQ(b.ySigma, a.ySigma);
    EXPECT_EQ(b.members, a.members);
    EXPECT_EQ(b.good, a.good);
  }
}

// A label or name with the file's separators is not written.
TEST(PeakList, ANameWithACommaOrLineBreakIsNotSaved) {
  // Installing a channel hands back the one before it, which has to be kept for the restoring call
  // at the end.
  auto previous = InstallUserChannel(std::make_unique<RecordingUserChannel>());
  const testing::TempFolder folder;
  for (const char* name : {"132Sn, 50+", "two\nlines", "cr\r"}) {
    std::vector<PlotPeak> peaks = {Peak("1", 5, 1, 1, 1, 1, true)};
    peaks[0].name = name;
    EXPECT_EQ(WrittenPeakTextFor(peaks, folder / "n.pks"), "") << name;
    // A refused write must not leave a file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(folder / "n.pks"));
  }
  InstallUserChannel(std::move(previous));
}


// The middle peak is not good, so written files list 132Sn, 128Pd, 130Cd, and the peaks read back
// have that order.
const std::vector<PlotPeak> kSoundPeaks = {Peak("132Sn", 1234.56, 101.26, 55.04, 2.345, 1.111, true),
                                           Peak("130Cd", 88.8, 99.94, 47.5, 1.5, 0.75, false),
                                           Peak("128Pd", 12, -3.5, 40, 0, 2, true)};

// Lines that are no peaks: refused with the file's name, the line and the field.
TEST(PeakList, ALineThatIsNoPeakRefusesTheFile) {
  const testing::TempFolder folder;
  const std::string sound = WrittenPeakTextFor(kSoundPeaks, folder / "sound.pks");
  // Cuts out the text between the first and the second line feed: the line of the first peak,
  // without its line end.
  const std::string second = sound.substr(sound.find('\n') + 1, sound.find('\n', sound.find('\n') + 1) - sound.find('\n') - 1);
  struct Case {
    std::string line;
    const char* field;
  };
  // The fields are label, area, amplitude, x mean, y mean, x sigma, y sigma, member count, name
  // and good flag. The first bad field from the left is named, so a line without commas fails at
  // the area. An eleventh field is charged to the good flag, and 1e400 is beyond the range of a
  // double.
  const Case cases[] = {{"some words", "area"},
                        {"", "area"},
                        {"a,1,1,1,1,1,1,3,n,1,extra", "good flag"},
                        {"a,1,1,1,1,1,1,1e30,n,1", "member count"},
                        {"a,inf,1,1,1,1,1,3,n,1", "area"},
                        {"a,1,1,nan,1,1,1,3,n,1", "x mean"},
                        {"a,1,1,1,1,-0.5,1,3,n,1", "x sigma"},
                        {"a,-2,1,1,1,1,1,3,n,1", "area"},
                        {"a,1,1,1,1,1,1,3,n,2", "good flag"},
                        {"a,1,1,1,1e400,1,1,3,n,1", "y mean"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The bad line stands between the heading and a sound peak, so a reader that merely skipped it
    // would return one peak instead of none.
    const std::string path = folder.Write("refused.pks", sound.substr(0, sound.find('\n') + 1) + c.line + "\n" + second);
    std::string fault;
    EXPECT_TRUE(ReadPeakFile(path, 10, &fault).empty());
    EXPECT_EQ(fault, path + ", line 2: the " + c.field + " is missing or out of range.");
  }
  // Blank lines are refused between peaks, as in the second case above, but accepted after the
  // last one.
  std::string fault;
  EXPECT_EQ(ReadPeakFile(folder.Write("tail.pks", sound + "\n\n  \n"), 10, &fault).size(), 3u);
  EXPECT_EQ(fault, "");
}

// The bytes of a literal, its zeros included.
template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
  // N counts the closing zero the compiler adds, hence N - 1. The length is passed because a
  // string made from the pointer alone would end at the first zero byte.
  return std::string(literal, N - 1);
}

// Lines may end in CR LF, LF or CR alone.
TEST(PeakList, LinesEndingInCarriageReturnsReadTheirPeaks) {
  const testing::TempFolder folder;
  const std::string sound = WrittenPeakTextFor(kSoundPeaks, folder / "sound.pks");
  // The writer ends its lines with LF alone; the replacement below relies on that, else CR LF
  // would become CR CR LF.
  ASSERT_EQ(sound.find('\r'), std::string::npos);
  const std::vector<PlotPeak> expected = ReadPeakFile(folder / "sound.pks", 10);
  ASSERT_EQ(expected.size(), 3u);
  for (const char* end : {"\r", "\r\n"}) {
    SCOPED_TRACE(end == std::string("\r") ? "CR" : "CR LF");
    std::string text;
    // Each line feed becomes the chosen line end, the added last one too, so the CR variant holds
    // no line feed at all.
    for (const char c : sound + "\n") text += c == '\n' ? std::string(end) : std::string(1, c);
    std::string fault;
    const std::vector<PlotPeak> peaks = ReadPeakFile(folder.Write("ends.pks", text), 10, &fault);
    EXPECT_EQ(fault, "");
    ASSERT_EQ(peaks.size(), expected.size());
    for (std::size_t i = 0; i < peaks.size(); ++i) {
      EXPECT_EQ(peaks[i].label, expected[i].label);
      EXPECT_EQ(peaks[i].name, expected[i].name);
      EXPECT_EQ(peaks[i].xMean, expected[i].xMean);
      EXPECT_EQ(peaks[i].good, expected[i].good);
    }
  }
}

// The bytes of a binary file: refused naming the first line that is not text,
// the heading too, whether or not the bytes hold a line feed.
TEST(PeakList, ABinaryFileIsRefusedNamingTheLine) {
  const testing::TempFolder folder;
  struct Case {
    std::string bytes;
    int line;
  };
  const Case cases[] = {{Bytes("\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0"), 1},
                        {Bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR"), 2},
                        {Bytes("heading\n\x01\x02\xff\0x\n"), 2},
                        {Bytes("heading\na,1,1,1,1,1,1,3,n,1\n\0\0\0\0"), 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string path = folder.Write("binary.pks", c.bytes);
    std::string fault;
    EXPECT_TRUE(ReadPeakFile(path, 10, &fault).empty());
    EXPECT_EQ(fault, path + ", line " + std::to_string(c.line) + ": not a text line (control character).");
  }
}

// Mutated peak files: refused, or read as peaks in range whose written text
// reads back to the same peaks (the count included).
TEST(PeakList, MutatedFilesAreRefusedOrWrittenBackStably) {
  const testing::TempFolder folder;
  const std::string sound = WrittenPeakTextFor(kSoundPeaks, folder / "sound.pks");
  int refused = 0;
  for (const std::string& variant : testing::MutatedInputs(sound, 24)) {
    std::string fault;
    const std::vector<PlotPeak> peaks = ReadPeakFile(folder.Write("mutated.pks", variant), 1000, &fault);
    // An empty fault is what marks a file as accepted; an accepted file may also hold no peaks.
    if (!fault.empty()) {
      ++refused;
      continue;
    }
    for (const PlotPeak& p : peaks) {
      EXPECT_TRUE(std::isfinite(p.xMean) && std::isfinite(p.yMean)) << variant;
      EXPECT_TRUE((p.shown >= 0 || p.shown == kAbsentValue) && std::isfinite(p.amplitude) && p.xSigma >= 0 &&
                  p.ySigma >= 0 && p.members >= 0)
          << variant;
    }
    // The first written text is the yardstick, not the mutated one: the writer lays out its own
    // columns and puts good peaks first, so it need not repeat the input.
    const std::string first = WrittenPeakTextFor(peaks, folder / "first.pks");
    const std::vector<PlotPeak> again = ReadPeakFile(folder / "first.pks", 1000, &fault);
    EXPECT_EQ(fault, "") << first;
    EXPECT_EQ(again.size(), peaks.size());
    EXPECT_EQ(WrittenPeakTextFor(again, folder / "second.pks"), first);
  }
  // Guards the test itself: if every variant were accepted, the refusing branch would never have
  // run.
  EXPECT_GT(refused, 0);
}

// Loading a refused peak list says so and leaves the plot as it was.
TEST(PeakList, LoadingARefusedFileSaysSoAndChangesNothing) {
  auto previous = InstallUserChannel(std::make_unique<RecordingUserChannel>());
  // The cast holds only while the recording channel is the installed one.
  const auto& channel = static_cast<RecordingUserChannel&>(User());
  const testing::TempFolder folder;
  TMyPlot plot;
  plot.SetPeaks(kSoundPeaks, kPlotPeaks);
  plot.SetPeakFile(folder / "kept.pks");
  const std::string binary = Bytes("\x7f" "ELF\x02\x01\x01\0\0\0\0");
  // Three kinds of refusal: a line that is no peak, a folder in place of a file, and control
  // characters.
  for (const std::string& path :
       {folder.Write("words.pks", "heading\nno peak here\n"), folder.Path(), folder.Write("binary.pks", binary)}) {
    const std::size_t before = channel.Messages().size();
    LoadPeakList(plot, 10, path);
    ASSERT_EQ(channel.Messages().size(), before + 1);
    // A search from the end limited to position 0 succeeds only if the message begins with the
    // path.
    EXPECT_EQ(channel.Messages().back().text.rfind(path, 0), 0u);
    EXPECT_EQ(plot.Peaks().size(), kSoundPeaks.size());
    EXPECT_EQ(plot.Peaks()[2].label, "128Pd");
    // The plot's own file name must stay as well, or a later save would go to the file that was
    // refused.
    EXPECT_EQ(plot.PeakFile(), folder / "kept.pks");
  }
  InstallUserChannel(std::move(previous));
}

// A peak list whose lines end in CR alone replaces the plot's peaks with its own.
TEST(PeakList, LoadingACarriageReturnFileTakesItsPeaks) {
  const testing::TempFolder folder;
  std::string text = WrittenPeakTextFor({Peak("a", 10, 5, 5, 1, 1, true), Peak("b", 20, 6, 6, 1, 1, true)},
                                        folder / "lf.pks");
  std::replace(text.begin(), text.end(), '\n', '\r');
  TMyPlot plot;
  plot.SetPeaks(kSoundPeaks, kPlotPeaks);
  const std::string path = folder.Write("cr.pks", text);
  LoadPeakList(plot, 10, path);
  ASSERT_EQ(plot.Peaks().size(), 2u);
  EXPECT_EQ(plot.Peaks()[1].label, "b");
  EXPECT_EQ(plot.Peaks()[1].xMean, 6);
  // After a successful load the plot takes over the path, unlike after a refused one.
  EXPECT_EQ(plot.PeakFile(), path);
}

TEST(PeakList, TheFirstOfTwoOverlappingPeaksWinsTheCursor) {
  const std::vector<PlotPeak> peaks = {Peak("a", 10, 5, 5, 1, 1, true), Peak("b", 20, 5.5, 5, 1, 1, true),
                                       Peak("c", 20, 9, 9, 1, 1, false)};
  // The cursor lies 0.4 sigma from a and 0.1 sigma from b in x. b is nearer, but a comes first in
  // the list and wins.
  EXPECT_EQ(PeakUnderCursor(peaks, 5.4, 5.2, 1, 0), 0);
  EXPECT_EQ(PeakUnderCursor(peaks, 6.3, 5.2, 1, 0), 1);
  EXPECT_EQ(PeakUnderCursor(peaks, 5.4, 5.2, 1, 15), 1);  // below the z minimum
  EXPECT_EQ(PeakUnderCursor(peaks, 9, 9, 1, 0), -1);      // not good
  // The cursor is 1.9 sigma above a in y: inside two rings, outside one.
  EXPECT_EQ(PeakUnderCursor(peaks, 5, 6.9, 2, 0), 0);     // two sigma rings
  EXPECT_EQ(PeakUnderCursor(peaks, 5, 6.9, 1, 0), -1);
}

}  // namespace
}  // namespace zefa
