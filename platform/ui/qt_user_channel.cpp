/*
 * Carries a calculation's messages, status texts, sounds and questions to the Qt windows. A
 * message style is split into icon, buttons and default button, and the button pressed is
 * translated back into an answer id. Status texts are remembered even without a sink, because
 * clearing compares against the last one. The range question falls back to the base class when no
 * chooser is set.
 */
#include "platform/ui/qt_user_channel.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <span>

#include "platform/ui/calculation_input_filter.h"
#include "platform/ui/command_target.h"
#include "platform/ui/window_placement.h"

namespace zefa::ui {
namespace {

// MessageBox uses this mapping twice, to add the buttons and to find the one pressed, so two
// answers offered in one box must not share a button. An id not listed here becomes Ok.
QMessageBox::StandardButton ButtonOf(int answer) {
  switch (answer) {
    case kIdCancel:
      return QMessageBox::Cancel;
    case kIdAbort:
      return QMessageBox::Abort;
    case kIdRetry:
      return QMessageBox::Retry;
    case kIdIgnore:
      return QMessageBox::Ignore;
    case kIdYes:
      return QMessageBox::Yes;
    case kIdNo:
      return QMessageBox::No;
    default:
      return QMessageBox::Ok;
  }
}

QMessageBox::Icon IconOf(unsigned style) {
  // The style also carries the buttons and the default button, so the other bits are masked off
  // before comparing.
  switch (style & mb::kIconMask) {
    case mb::kIconError:
      return QMessageBox::Critical;
    case mb::kIconQuestion:
      return QMessageBox::Question;
    case mb::kIconWarning:
      return QMessageBox::Warning;
    case mb::kIconInformation:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// Each line end ("\r\n", "\n\r", '\r' or '\n') as one '\n'.
QString WithLineBreaks(const std::string& text) {
  std::string lines;
  lines.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      lines += c;
      continue;
    }
    lines += '\n';
    // Only two different characters form a pair; two equal ones stay two breaks. "a\r\n\nb"
    // becomes "a\n\nb": the '\n' after '\r' is skipped, the next one counts again.
    const char partner = c == '\r' ? '\n' : '\r';
    if (i + 1 < text.size() && text[i + 1] == partner) ++i;
  }
  return QString::fromStdString(lines);
}

// The box sizes itself to its text; a wider caption would be cut in the title
// bar, so a spacer under the contents keeps room for it and the bar's buttons.
void MakeRoomForCaption(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr || box.windowTitle().isEmpty()) return;
  const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
  constexpr int kTitleBarButtonLines = 6;  // close and help buttons, margins and the icon
  // With a caption 200 px wide and a line height of 15 px the spacer is 200 + 6 x 15 = 290 px
  // wide.
  const int width = metrics.horizontalAdvance(box.windowTitle()) + kTitleBarButtonLines * metrics.height();
  // The spacer has no height and goes in a new last row across all columns, so it widens the box
  // without moving its contents.
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                grid->columnCount());
}

}  // namespace

int QtUserChannel::MessageBox(const std::string& text, const std::string& caption, unsigned style) {
  // A path in the caption is shown whole in the body; the caption keeps its file name.
  std::string body = text;
  const std::string path = PathInText(caption);
  // A path that the text already names is not repeated.
  if (!path.empty() && text.find(path) == std::string::npos) body += "\n\n" + path;
  QMessageBox box(IconOf(style), QString::fromStdString(CaptionText(caption)), WithLineBreaks(body),
                  QMessageBox::NoButton, QApplication::activeWindow());
  // Otherwise Qt could take text that looks like markup for rich text and swallow its tags.
  box.setTextFormat(Qt::PlainText);
  const std::span<const int> answers = ButtonAnswers(style);
  for (int answer : answers) box.addButton(ButtonOf(answer));
  // Qt looks the default button up among those already added, so this must follow the loop above.
  box.setDefaultButton(ButtonOf(DefaultAnswer(style)));
  MakeRoomForCaption(box);
  box.exec();
  for (int answer : answers) {
    if (box.clickedButton() == box.button(ButtonOf(answer))) return answer;
  }
  // No offered button counts as pressed: the caller gets cancel, even if the style has no such
  // button.
  return kIdCancel;
}

void QtUserChannel::SetStatusText(const std::string& text) {
  statusText_ = text;
  if (statusSink_) statusSink_(QString::fromStdString(text));
}

void QtUserChannel::ClearStatusText(const std::string& text) {
  // A text set since then by someone else stays in place.
  if (statusText_ == text) SetStatusText("");
}

bool QtUserChannel::EscapePressed() { return PollEscape(); }

void QtUserChannel::PlaySound(const std::string& path) {
  sounds_.Play(QString::fromStdString(path));
}

RangeAnswer QtUserChannel::ChooseAbrasionAblationRange(int Z, int N, int kind) {
  return rangeChooser_ ? rangeChooser_(Z, N, kind) : UserChannel::ChooseAbrasionAblationRange(Z, N, kind);
}

void QtUserChannel::SendMainWindowCommand(int id) { Post(gMainWindowTarget, id); }

}  // namespace zefa::ui
