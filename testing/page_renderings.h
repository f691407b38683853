#pragma once
// Renderings of every page of a tabbed window, for a look.

#include <gtest/gtest.h>

#include <QString>
#include <QTabWidget>

#include "testing/gui_harness.h"

namespace zefa::testing_support {

// SaveRenderings of each page of the widget's tab widget as <name>_<page>, from 1.
inline void SavePageRenderings(QWidget& widget, const QString& name) {
  auto* tabs = widget.findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr) << name.toStdString() << " has no pages";
  const int shown = tabs->currentIndex();
  for (int page = 0; page < tabs->count(); ++page) {
    tabs->setCurrentIndex(page);
    SaveRenderings(widget, name + "_" + QString::number(page + 1));
  }
  tabs->setCurrentIndex(shown);
}

}  // namespace zefa::testing_support
