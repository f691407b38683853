/*
 * Takes the report's lines once, in the constructor, so later changes of the run do not appear in
 * an open window.
 */
#include "views/monte_carlo_statistics_window.h"

#include "beamline/calc_block.h"
#include "views/monte_carlo_statistics.h"

namespace zefa {

namespace {

// Two style characters a line: font, then colour.
constexpr int kPlainStyle = 0;

int ExpectedLines() { return (gCalcBlock != nullptr ? gCalcBlock->Count() : 0) + 20; }

}  // namespace

TShowMCtrans::TShowMCtrans(QWidget* parent, const MonteCarloRun& run)
    : TListShowWindow(parent, ExpectedLines(), kPlainStyle) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromUtf8(kMonteCarloStatisticsCaption));
  // An empty line becomes two blanks, since the first two characters of a line are read as its
  // style.
  for (const std::string& line : MonteCarloStatisticsLines(run)) AddLine(line.empty() ? std::string("  ") : line);
  UpdateExtents();
}

}  // namespace zefa
