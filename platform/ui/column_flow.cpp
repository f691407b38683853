#include "platform/ui/column_flow.h"

#include <QBoxLayout>
#include <QDialog>
#include <QGroupBox>
#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace zefa::ui {

namespace {

// A row that flows: an item of the layout it sits in.
struct Unit {
  QLayoutItem* item;
  QLayout* holder;
};

// The rows of holder from index from on (spacers left out).
void CollectUnits(QLayout& holder, int from, int to, std::vector<Unit>& units) {
  for (int i = from; i < to; ++i) {
    QLayoutItem* item = holder.itemAt(i);
    if (item->spacerItem() == nullptr) units.push_back({item, &holder});
  }
}

// A box whose rows may flow apart: a vertical box, or a horizontal one of
// columns (layouts and group boxes, not a row of single controls).
bool CanFlowApart(QLayoutItem& item) {
  const auto* box = qobject_cast<const QBoxLayout*>(item.layout());
  if (box == nullptr) return false;
  if (box->direction() == QBoxLayout::TopToBottom) return true;
  for (int i = 0; i < box->count(); ++i) {
    QLayoutItem* part = box->itemAt(i);
    if (part->spacerItem() == nullptr && part->layout() == nullptr && qobject_cast<QGroupBox*>(part->widget()) == nullptr)
      return false;
  }
  return true;
}

// Replaces the tallest unit that can flow apart by its own rows; false when there is none.
bool ExpandTallest(std::vector<Unit>& units) {
  auto tallest = units.end();
  for (auto unit = units.begin(); unit != units.end(); ++unit) {
    if (!CanFlowApart(*unit->item)) continue;
    if (tallest == units.end() || unit->item->sizeHint().height() > tallest->item->sizeHint().height()) tallest = unit;
  }
  if (tallest == units.end()) return false;
  QLayout& box = *tallest->item->layout();
  std::vector<Unit> rows;
  CollectUnits(box, 0, box.count(), rows);
  const auto at = units.erase(tallest);
  units.insert(at, rows.begin(), rows.end());
  return true;
}

int ColumnWidth(const std::vector<Unit>& units, std::size_t from, std::size_t to) {
  int width = 0;
  for (std::size_t i = from; i < to; ++i) width = std::max(width, units[i].item->sizeHint().width());
  return width;
}

// The height of units [from, to) in one column (a word-wrapped text grows in a narrower column).
int ColumnHeight(const std::vector<Unit>& units, std::size_t from, std::size_t to, int spacing) {
  const int width = ColumnWidth(units, from, to);
  int height = spacing * static_cast<int>(to - from - 1);
  for (std::size_t i = from; i < to; ++i) {
    QLayoutItem& item = *units[i].item;
    height += item.hasHeightForWidth() ? item.heightForWidth(width) : item.sizeHint().height();
  }
  return height;
}

// The first unit of each of count columns, splitting units in order so that the
// tallest column is as short as can be.
std::vector<std::size_t> BalancedBreaks(const std::vector<Unit>& units, std::size_t count, int spacing) {
  const std::size_t n = units.size();
  constexpr int kNone = std::numeric_limits<int>::max();
  // tallest[c][i]: the shortest tallest column of the first i units in c + 1 columns.
  std::vector<std::vector<int>> tallest(count, std::vector<int>(n + 1, kNone));
  std::vector<std::vector<std::size_t>> start(count, std::vector<std::size_t>(n + 1, 0));
  for (std::size_t i = 1; i <= n; ++i) tallest[0][i] = ColumnHeight(units, 0, i, spacing);
  for (std::size_t c = 1; c < count; ++c) {
    for (std::size_t i = c + 1; i <= n; ++i) {
      for (std::size_t j = c; j < i; ++j) {
        if (tallest[c - 1][j] == kNone) continue;
        const int height = std::max(tallest[c - 1][j], ColumnHeight(units, j, i, spacing));
        if (height < tallest[c][i]) {
          tallest[c][i] = height;
          start[c][i] = j;
        }
      }
    }
  }
  std::vector<std::size_t> breaks(count);
  std::size_t end = n;
  for (std::size_t c = count; c-- > 0;) {
    breaks[c] = c == 0 ? 0 : start[c][end];
    end = breaks[c];
  }
  return breaks;
}

// Where the units go: the first flowing ones into columns starting at breaks,
// the others below the columns as rows of their own.
struct Flow {
  std::size_t flowing;
  std::vector<std::size_t> breaks;
};

QSize FlowSize(const std::vector<Unit>& units, const Flow& flow, int spacing, int columnSpacing) {
  int columnsWidth = 0;
  int columnsHeight = 0;
  for (std::size_t c = 0; c < flow.breaks.size(); ++c) {
    const std::size_t end = c + 1 < flow.breaks.size() ? flow.breaks[c + 1] : flow.flowing;
    columnsWidth += ColumnWidth(units, flow.breaks[c], end) + (c > 0 ? columnSpacing : 0);
    columnsHeight = std::max(columnsHeight, ColumnHeight(units, flow.breaks[c], end, spacing));
  }
  const int width = std::max(columnsWidth, ColumnWidth(units, flow.flowing, units.size()));
  if (flow.flowing == units.size()) return {width, columnsHeight};
  return {width, columnsHeight + spacing + ColumnHeight(units, flow.flowing, units.size(), spacing)};
}

// The flow with the fewest columns that fits content; none when there is none.
std::optional<Flow> FittingFlow(const std::vector<Unit>& units, QSize content, int spacing, int columnSpacing) {
  for (std::size_t count = 2; count <= units.size(); ++count) {
    for (std::size_t flowing = units.size(); flowing >= count; --flowing) {
      const std::vector<Unit> columns(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(flowing));
      const Flow flow{flowing, BalancedBreaks(columns, count, spacing)};
      const QSize size = FlowSize(units, flow, spacing, columnSpacing);
      if (size.width() <= content.width() && size.height() <= content.height()) return flow;
    }
  }
  return std::nullopt;
}

void MoveInto(QBoxLayout& column, const Unit& unit) {
  unit.holder->removeItem(unit.item);
  if (QLayout* layout = unit.item->layout()) {
    layout->setParent(nullptr);
    column.addLayout(layout);
  } else {
    column.addItem(unit.item);
  }
}

// The units in the layout of flow.
QLayout* BuildFlow(const std::vector<Unit>& units, const Flow& flow, int spacing, int columnSpacing) {
  auto* body = new QVBoxLayout;
  body->setSpacing(spacing);
  auto* columns = new QHBoxLayout;
  columns->setSpacing(columnSpacing);
  body->addLayout(columns);
  for (std::size_t c = 0; c < flow.breaks.size(); ++c) {
    const std::size_t end = c + 1 < flow.breaks.size() ? flow.breaks[c + 1] : flow.flowing;
    auto* column = new QVBoxLayout;
    column->setSpacing(spacing);  // not the columns' spacing
    columns->addLayout(column);
    for (std::size_t i = flow.breaks[c]; i < end; ++i) MoveInto(*column, units[i]);
    column->addStretch();
  }
  for (std::size_t i = flow.flowing; i < units.size(); ++i) MoveInto(*body, units[i]);
  return body;
}

}  // namespace

void FlowIntoColumns(QDialog& dialog, QSize room) {
  dialog.ensurePolished();  // sizes as they will be shown
  auto* root = qobject_cast<QBoxLayout*>(dialog.layout());
  if (root == nullptr || root->direction() != QBoxLayout::TopToBottom || root->count() < 2) return;
  if (dialog.sizeHint().height() <= room.height()) return;
  const int spacing = root->spacing();
  const int columnSpacing = 2 * spacing;
  const QMargins margins = root->contentsMargins();
  const QSize content(room.width() - margins.left() - margins.right(),
                      room.height() - margins.top() - margins.bottom() - spacing -
                          root->itemAt(root->count() - 1)->sizeHint().height());
  std::vector<Unit> units;
  CollectUnits(*root, 0, root->count() - 1, units);
  do {
    if (const std::optional<Flow> flow = FittingFlow(units, content, spacing, columnSpacing)) {
      QLayout* body = BuildFlow(units, *flow, spacing, columnSpacing);
      // What is left above the buttons: the emptied layouts and spacers.
      while (root->count() > 1) delete root->takeAt(0);
      root->insertLayout(0, body);
      return;
    }
  } while (ExpandTallest(units));
}

}  // namespace zefa::ui
