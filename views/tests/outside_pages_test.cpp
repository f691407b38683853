/*
 * Checks how a nucleus becomes the address of an outside page or of an isomer chart. The fixture
 * replaces the program's URL opener with one that records addresses, so no browser starts, while a
 * scripted user collects messages. Tests set the global base addresses, call OpenOutsidePage with
 * a command id and compare what was recorded. The isomer functions are asked directly and open
 * nothing.
 */
#include "views/outside_pages.h"

#include <gtest/gtest.h>

#include <QUrl>
#include <vector>

#include "platform/ui/shell_open.h"
#include "settings/internet_options.h"
#include "settings/isomer_list.h"
#include "testing/scripted_user.h"

namespace zefa {
namespace {

class OutsidePagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installing hands back the opener in use, which TearDown needs. The lambda writes into this
    // fixture, so it must be replaced before the fixture dies.
    previous_ = ui::InstallUrlOpener([this](const QUrl& url) {
      opened_.push_back(url.toString().toStdString());
      return true;
    });
  }
  void TearDown() override {
    ui::InstallUrlOpener(previous_);
    // The bases and the isomer count are globals. The tests for a missing base rely on finding
    // them empty, so a value left behind would change their result.
    for (std::string* base : {&gElementCardBase, &gNuclideChartBase, &gNuclideDataBase, &gIsotopeTableBase,
                              &gEncyclopediaBase, &gDocumentationBase})
      base->clear();
    gIsomerCount = 0;
  }
  testing_support::ScriptedUser user_;
  std::vector<std::string> opened_;

 private:
  ui::UrlOpener previous_;
};

// Every page opens its configured base with the nucleus's Z, N or A (here 132Sn).
TEST_F(OutsidePagesTest, PagesOpenBelowTheirConfiguredBase) {
  gElementCardBase = "https://cards.example.org/";
  gNuclideChartBase = "https://chart.example.org/";
  gNuclideDataBase = "https://data.example.org/";
  gIsotopeTableBase = "https://table.example.org/";
  gEncyclopediaBase = "https://wiki.example.org/wiki/";
  // Z=50 and N=82 give A=132. The chart page is asked with Z and N, the data page with Z and A
  // joined by an encoded comma, and the isotope table with Z * 10000 + A = 500132.
  const Celement tin(50, 82, 50, true);
  struct Case {
    int id;
    const char* want;
  } cases[] = {
      {kCmElementCardPage, "https://cards.example.org/nudat2/wcbyz.jsp?z=50"},
      {kCmNuclideChartPage, "https://chart.example.org/nudat2/reCenter.jsp?z=50&n=82"},
      {kCmNuclideDataPage, "https://data.example.org/cgi-bin/nuclinfo2014?50%2C132"},
      {kCmIsotopeTablePage, "https://table.example.org/toi/nuclide.asp?iZA=500132"},
      {kCmEncyclopediaPage, "https://wiki.example.org/wiki/Tin"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so the comparison below also proves that exactly one address was
    // opened.
    opened_.clear();
    EXPECT_TRUE(OpenOutsidePage(c.id, tin)) << c.id;
    EXPECT_EQ(opened_, std::vector<std::string>{c.want}) << c.id;
  }
  EXPECT_EQ(OutsidePageLabel(kOutsidePages[4], tin), "Wiki: Sn (Z=50)");
  EXPECT_TRUE(user_.Channel().Messages().empty());
}

// No base is set here, so the call must return false and leave a message for the user without
// reaching the opener.
TEST_F(OutsidePagesTest, PageWithoutABaseOpensNothingAndSaysSo) {
  EXPECT_FALSE(OpenOutsidePage(kCmNuclideChartPage, Celement(50, 82)));
  EXPECT_TRUE(opened_.empty());
  EXPECT_FALSE(user_.Channel().Messages().empty());
}

TEST_F(OutsidePagesTest, IsomerChartNeedsTheDocumentationAndAListedPage) {
  const Celement tin(50, 82, 50, true);
  // The key is Z * 1000 + N, so 50082 is 132Sn and 2002 is 4He. The second number is the chart
  // page, where 0 means none.
  gIsomerList[0] = {50082, 3, 0};
  gIsomerList[1] = {2002, 0, 0};
  // The count must match the entries filled above, as it tells how much of the list is in use.
  gIsomerCount = 2;
  EXPECT_EQ(IsomerChartPage(tin), 0);  // no documentation address
  gDocumentationBase = "https://docs.example.org/";
  EXPECT_EQ(IsomerChartPage(tin), 3);
  EXPECT_EQ(IsomerChartPage(Celement(2, 2)), 0);  // listed without a page
  EXPECT_EQ(IsomerChartPage(Celement(8, 8)), 0);  // not listed
  // The file name is the mass number and the symbol in lower case, below the folder of the given
  // page. The address is relative, without the documentation base.
  EXPECT_EQ(IsomerChartAddress(3, tin), "isomers/chart/chart3/132sn.gif");
  EXPECT_EQ(IsomerChartAddress(1, Celement(2, 2, 2, true)), "isomers/chart/chart1/4he.gif");
}

}  // namespace
}  // namespace zefa
