/*
 * Checks the picture viewer and the printing of a window. PlacePicture picks a starting zoom and a
 * centred frame, PicturePath maps an index to an image, and TShowBitWin combines them in a window
 * that zooms and scrolls. On the printing side PrintArea reduces the page by mode, and
 * TWindowPrintout has a window paint itself into that area. The printing tests use a recording
 * device context, so they need no printer.
 */
#include "views/picture_window.h"

#include <gtest/gtest.h>

#include <QMenuBar>
#include <QPointer>
#include <QTest>

#include "platform/ui/recording_dc.h"
#include "platform/ui/resource_images.h"
#include "platform/ui/scroller.h"
#include "testing/gui_harness.h"
#include "foundation/scoped_value.h"
#include "views/screen_size.h"
#include "views/window_printout.h"

namespace zefa {
namespace {

// A picture 2380 wide is halved to 1190, which leaves 90 of the 1280 screen pixels free. The frame
// adds 45 to the width and 65 to the height of the zoomed picture: 1190 + 45 = 1235 and 500 + 65 =
// 565. It is then centred with the fraction dropped, (1280 - 1235) / 2 = 22 and (1024 - 565) / 2 =
// 229. The 800 by 600 picture would have room to grow but stays at 1.
TEST(PlacePicture, FitsTheScreenLessItsMarginsAndNeverEnlarges) {
  const struct {
    ui::Size picture, screen;
    double zoom;
    ui::Rect frame;
  } cases[] = {
      {{2380, 1000}, {1280, 1024}, 0.5, {22, 229, 22 + 1235, 229 + 565}},
      {{800, 600}, {1280, 1024}, 1.0, {217, 179, 217 + 845, 179 + 665}},
      {{1190, 894}, {1280, 1024}, 1.0, {22, 32, 22 + 1235, 32 + 959}},
  };
  for (const auto& c : cases) {
    const PicturePlacement placement = PlacePicture(c.picture, c.screen);
    EXPECT_DOUBLE_EQ(placement.zoom, c.zoom) << c.picture.cx;
    EXPECT_EQ(placement.frame, c.frame) << c.picture.cx;
  }
}

// Index 2 is the separator layout itself and serves as the reference. Gaps in the numbering,
// numbers past the end and negative ones give the same path, so a caller never gets an empty
// picture from these indices.
TEST(PicturePath, KeepsFivePicturesAndShowsTheSeparatorLayoutForAnyOtherIndex) {
  const QString separator = PicturePath(2);
  for (const int index : {0, 1, 3, 9, 14, 15, 16, 40, -1}) EXPECT_EQ(PicturePath(index), separator) << index;
  for (const int index : {5, 6, 7, 8, 17}) {
    EXPECT_NE(PicturePath(index), separator) << index;
    EXPECT_FALSE(ui::ReadResourceImage(PicturePath(index)).isNull()) << index;
  }
  EXPECT_FALSE(ui::ReadResourceImage(separator).isNull());
}

TEST(TShowBitWin, ZoomsByMenuAndMouseWithoutResizing) {
  // The window goes away by itself after closing; the QPointer turns null then, which the last
  // check reads.
  QPointer<TShowBitWin> window = new TShowBitWin(nullptr, "Periodic Table of Elements ", 17);
  QWidget& frame = window->Frame();
  EXPECT_EQ(frame.windowTitle(), "Periodic Table of Elements ");
  const PicturePlacement placement = PlacePicture(window->PictureSize(), ScreenSize());
  EXPECT_DOUBLE_EQ(window->Zoom(), placement.zoom);
  const QSize size = frame.size();

  auto* menu = frame.findChild<QMenuBar*>();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[0]->text(), " Zoom &In ");
  // Each step in doubles the zoom and each step out halves it. Menu and left click together give 4
  // times the starting zoom, the right click goes back to 2 and the second menu entry to 1.
  menu->actions()[0]->trigger();
  QTest::mouseClick(window.data(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_DOUBLE_EQ(window->Zoom(), placement.zoom * 4);
  QTest::mouseClick(window.data(), Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_DOUBLE_EQ(window->Zoom(), placement.zoom * 2);
  menu->actions()[1]->trigger();
  EXPECT_DOUBLE_EQ(window->Zoom(), placement.zoom);
  // Zooming changes the picture inside the frame and leaves the frame's size alone.
  EXPECT_EQ(frame.size(), size);

  // Zooms in again so that the arrow keys have a range to move through. That range is the zoomed
  // picture width less the client width, cut to a whole number.
  window->CmZoomIn();
  const ui::Rect client = window->ClientRect();
  EXPECT_EQ(window->GetScroller()->XRange(),
            static_cast<int>(window->PictureSize().cx * window->Zoom() - client.Width()));
  QTest::keyClick(window.data(), Qt::Key_Down);
  QTest::keyClick(window.data(), Qt::Key_Right);
  EXPECT_EQ(window->GetScroller()->YPos(), 1);
  EXPECT_EQ(window->GetScroller()->XPos(), 1);
  QTest::keyClick(window.data(), Qt::Key_Home);
  EXPECT_EQ(window->GetScroller()->YPos(), 0);

  frame.close();
  // Closing only schedules the deletion, and no event loop runs here to carry it out, so the
  // deferred delete is delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
}

// The name serves as both window title and file name of the rendering. Nothing is compared here;
// the saved images are meant for looking at.
TEST(TShowBitWin, RendersEachPictureTidily) {
  const struct {
    int index;
    const char* name;
  } pictures[] = {{5, "two_solenoids"},  {6, "shell_levels"},   {7, "electrostatic_deflector"},
                  {8, "fitting_constraints"}, {17, "periodic_table"}, {2, "separator_layout"}};
  for (const auto& picture : pictures) {
    auto* window = new TShowBitWin(nullptr, picture.name, picture.index);
    testing_support::SaveRenderings(window->Frame(), QString("picture_") + picture.name);
    window->Frame().close();
  }
}

// The margin is a fortieth of each side: 4800 / 40 = 120 and 6600 / 40 = 165. Mode 5 ends one
// margin before a quarter of the page, 1200 - 120 = 1080 and 1650 - 165 = 1485. Mode 2 ends at
// half the height, 3300 - 165 = 3135. In modes 1 and 2 the right edge lies two margins from the
// page's edge, 4800 - 240 = 4560 on the upright page, and in mode 3 one margin, 4680.
TEST(PrintArea, KeepsMarginsAndReducesThePageByMode) {
  const struct {
    ui::Rect page;
    int mode;
    ui::Rect area;
  } cases[] = {
      {{0, 0, 4800, 6600}, 5, {120, 165, 1080, 1485}},
      {{0, 0, 4800, 6600}, 2, {120, 165, 4560, 3135}},
      {{0, 0, 6600, 4800}, 1, {165, 120, 6270, 4560}},
      {{0, 0, 4800, 6600}, 3, {120, 165, 4680, 6435}},
  };
  for (const auto& c : cases) EXPECT_EQ(PrintArea(c.page, c.mode), c.area) << c.mode;
}

// Records what its paint is given and whether it paints for the printer.
class PrintedWindow : public ui::Window {
 public:
  PrintedWindow() { resize(400, 300); }
  void Paint(ui::DC& dc, bool erase, const ui::Rect& rect) override {
    printing = gWindowPrinting;
    erased = erase;
    area = rect;
    windowExt = dc.GetWindowExt();
    mapMode = dc.GetMapMode();
  }
  bool printing = false;
  // Starts as the opposite of what printing should pass, so a Paint that never ran would fail the
  // check.
  bool erased = true;
  ui::Rect area;
  ui::Size windowExt;
  ui::MapMode mapMode = ui::MapMode::kText;
};

TEST(TWindowPrintout, PaintsTheWindowOnceIntoThePrintArea) {
  PrintedWindow window;
  TWindowPrintout printout("Calculation", window);
  EXPECT_TRUE(printout.HasPage(1));
  EXPECT_FALSE(printout.HasPage(2));
  // Starts at ones, so that the sum of zero below shows that the call wrote the values.
  int pages[4] = {1, 1, 1, 1};
  printout.GetDialogInfo(pages[0], pages[1], pages[2], pages[3]);
  EXPECT_EQ(pages[0] + pages[1] + pages[2] + pages[3], 0);

  ui::RecordingDC dc;
  const ui::Rect page{0, 0, 4800, 6600};
  printout.SetPrintParams(&dc, {page.Width(), page.Height()});
  // Sets the global print mode for this test and puts the old value back at the end of the scope.
  ScopedValue<int> mode(gPrintAreaMode, 2);

  printout.SetScaleToWindow(false);
  printout.PrintPage(1, page);
  EXPECT_TRUE(window.printing);
  EXPECT_FALSE(window.erased);
  EXPECT_EQ(window.area, (ui::Rect{120, 165, 4560, 3135}));
  // The flag was seen set inside Paint and is clear again here, so later painting on the screen is
  // not taken for printing.
  EXPECT_FALSE(gWindowPrinting);

  // With scaling on, the window extent becomes the client size, so the window can paint in its own
  // coordinates. The device context is back in text mode after the page.
  printout.SetScaleToWindow(true);
  printout.SetMapMode(ui::MapMode::kIsotropic);
  printout.PrintPage(1, page);
  const ui::Rect client = window.ClientRect();
  EXPECT_EQ(window.mapMode, ui::MapMode::kIsotropic);
  EXPECT_EQ(window.windowExt, (ui::Size{client.Width(), client.Height()}));
  EXPECT_EQ(dc.GetMapMode(), ui::MapMode::kText);
}

}  // namespace
}  // namespace zefa
