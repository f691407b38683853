# Precompiled headers: the standard headers most sources include, and for the tests
# GoogleTest; the GUI adds the Qt headers of its widgets. Each test executable reuses
# the header precompiled for its test main, which has the same flags.

set(ZEFA_PCH_STANDARD
  <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib> <filesystem> <functional>
  <map> <memory> <optional> <sstream> <string> <string_view> <utility> <vector>)
set(ZEFA_PCH_TEST <gtest/gtest.h> <gmock/gmock.h>)
set(ZEFA_PCH_QT
  <QApplication> <QComboBox> <QDialog> <QImage> <QLabel> <QLineEdit> <QPainter> <QPointer>
  <QString> <QTimer> <QWidget>)

