/*
 * Builds one modeless about box and keeps it for reuse. ZEFAabout creates it when there is none
 * and otherwise shows the existing one; closing it by click, button or timer only hides it, and
 * closeZEFAabout deletes it. The QPointer becomes null when the dialog is destroyed, also through
 * its parent, so the next ZEFAabout builds a new one.
 */
#include "app/about_box.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/resource_images.h"
#include "settings/version_number.h"

namespace zefa {

namespace {

constexpr int kProgramGlyphId = 13397;  // the nuclide-chart glyph
constexpr int kGlyphSize = 64;
constexpr int kStartupShowMs = 4000;  // how long the box stays once the program has started

QPointer<QDialog> gAboutBox;

// Closes the box on a click anywhere in it.
class ClickCloses : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress) return false;
    // The cast holds because the filter is installed on the dialog alone.
    static_cast<QWidget*>(watched)->close();
    return true;
  }
};

QLabel* CentredLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

QDialog* MakeAboutBox(QWidget* parent, const std::string& version, const std::string& revision) {
  auto* box = new QDialog(parent);
  box->setWindowTitle("About ZEFA++");
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(32, 20, 32, 16);
  layout->setSpacing(8);
  auto* glyph = CentredLabel({}, box);
  glyph->setPixmap(ui::ResourcePixmap(kProgramGlyphId, {kGlyphSize, kGlyphSize}));
  layout->addWidget(glyph);
  auto* name = CentredLabel("Z E F A ++", box);
  QFont nameFont = name->font();
  nameFont.setBold(true);
  nameFont.setPointSizeF(nameFont.pointSizeF() * 1.6);
  name->setFont(nameFont);
  layout->addWidget(name);
  layout->addSpacing(6);
  layout->addWidget(CentredLabel(QString::fromStdString(version), box));
  layout->addWidget(CentredLabel(QString::fromStdString(revision), box));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, box);
  // The Close button has the reject role, so its click arrives as rejected.
  QObject::connect(buttons, &QDialogButtonBox::rejected, box, &QDialog::close);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // The box owns the filter, which is destroyed with it.
  box->installEventFilter(new ClickCloses(box));
  return box;
}

}  // namespace

std::string VersionText() { return "Version " + std::string(kProgramVersionText); }

std::string RevisionText() { return "Last revision " + std::string(kRevisionDate); }

void ZEFAabout(QWidget* parent, const std::string& version, const std::string& revision) {
  // The texts are used only while building; a box that already exists keeps its old ones.
  if (!gAboutBox) gAboutBox = MakeAboutBox(parent, version, revision);
  gAboutBox->show();
  gAboutBox->raise();
}

void EndStartupAboutBox() {
  if (!OpenAboutBox()) return;
  gAboutBox->raise();
  gAboutBox->activateWindow();
  // With the dialog as receiver, the timer does nothing if the box is deleted before the time is
  // up.
  QTimer::singleShot(kStartupShowMs, gAboutBox.data(), &QDialog::close);
}

// Deleting a null pointer has no effect, so this may be called without a box.
void closeZEFAabout() { delete gAboutBox; }

QDialog* OpenAboutBox() { return gAboutBox && gAboutBox->isVisible() ? gAboutBox.data() : nullptr; }

}  // namespace zefa
