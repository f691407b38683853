#include "platform/ui/calculation_input_filter.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/calculation_hold.h"
#include "platform/system/user_channel.h"
#include "platform/ui/command_target.h"
#include "settings/global_objects.h"

namespace zefa::ui {
namespace {

constexpr char kUsableProperty[] = "usableDuringCalculations";

int LoopLevel() { return QThread::currentThread()->loopLevel(); }

// Input from the user: spontaneous events of these kinds, and shortcuts, which
// Qt sends itself after a key press.
bool IsUserInput(const QEvent& event) {
  switch (event.type()) {
    case QEvent::Shortcut:
      return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::Drop:
    case QEvent::Close:
      return event.spontaneous();
    default:
      return false;
  }
}

// The widget an event goes to: the receiver, or for actions and shortcuts the
// widget they belong to.
QWidget* OwnerWidget(QObject* receiver) {
  for (QObject* object = receiver; object != nullptr; object = object->parent()) {
    if (object->isWidgetType()) return static_cast<QWidget*>(object);
  }
  return nullptr;
}

bool IsUsable(const QWidget* widget) {
  for (; widget != nullptr; widget = widget->parentWidget()) {
    if (widget->property(kUsableProperty).toBool()) return true;
  }
  return false;
}

bool IsEscapePress(const QEvent& event) {
  return event.type() == QEvent::KeyPress &&
         static_cast<const QKeyEvent&>(event).key() == Qt::Key_Escape;
}

// A press that would start a command: the user is told why nothing happens.
bool IsPress(const QEvent& event) {
  return event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick ||
         event.type() == QEvent::KeyPress;
}

// The widget is the modal dialog or lies in a window it owns.
bool InDialog(const QWidget* widget, const QWidget* dialog) {
  for (; widget != nullptr; widget = widget->parentWidget())
    if (widget == dialog) return true;
  return false;
}

// Application event filter, installed while a calculation runs. A calculation
// started at event-loop level L drops input delivered at levels up to L; one
// that holds drops it at every level. It watches the holds of the thread that
// made it, the program's thread, from its first use on.
class CalculationInputFilter : public QObject, public CalculationHoldWatcher {
 public:
  static CalculationInputFilter& Instance() {
    static QPointer<CalculationInputFilter> instance;
    if (instance == nullptr) instance = new CalculationInputFilter(QCoreApplication::instance());
    return *instance;
  }
  ~CalculationInputFilter() override { WatchCalculationHolds(nullptr); }

  void HoldBegins() override {
    holdLevel_ = LoopLevel();
    modalAtHold_ = QApplication::activeModalWidget();
    Update();
  }
  void HoldEnds() override {
    Update();
    User().ClearStatusText(kHeldByCalculationText);  // the refusals' word goes with the calculation
    for (std::function<void()>& resume : std::exchange(resumeAfterHold_, {})) resume();
  }

  // Under the hold: delivered by the event loop while the calculation runs.
  bool UnderHold() const { return CalculationHeld() && (polling_ > 0 || LoopLevel() > holdLevel_); }

  void SetRule(CommandsUnderCalculation runs) { runs_ = std::move(runs); }
  bool Runs(const CommandTarget* target, int id) const {
    return runs_ ? runs_(target, id) : target != gMainWindowTarget;
  }
  void ResumeAfterHold(std::function<void()> resume) { resumeAfterHold_.push_back(std::move(resume)); }

  void OpenScope() {
    scopeLevels_.push_back(LoopLevel());
    Update();
  }
  void CloseScope() {
    scopeLevels_.pop_back();
    Update();
  }

  bool Poll() {
    const int level = LoopLevel();
    if (Threshold() < level) {
      pollLevel_ = level;
      Update();
    }
    ++polling_;
    QCoreApplication::processEvents();
    --polling_;
    return std::exchange(escapePending_, false);
  }

  bool Polling() const { return polling_ > 0; }

  bool Running() const { return CalculationHeld() || (Threshold() >= 0 && LoopLevel() <= Threshold()); }

  bool PassEscape() {
    if (!Running()) return false;
    escapePending_ = true;
    return true;
  }

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (!IsUserInput(*event)) return false;
    const bool held = CalculationHeld();
    if (!held && LoopLevel() > Threshold()) return false;
    QWidget* widget = OwnerWidget(receiver);
    if (widget == nullptr || (held && InOwnDialog(widget))) return false;
    if (IsUsable(widget)) {
      // Escape stops a holding calculation whichever window has the focus.
      if (held && IsEscapePress(*event)) escapePending_ = true;
      return false;
    }
    if (IsEscapePress(*event)) {
      escapePending_ = true;
    } else if (held && IsPress(*event)) {
      User().SetStatusText(kHeldByCalculationText);
    }
    // Not delivered. A close request is refused; other input counts as taken:
    // a mouse event goes no further up, a shortcut override keeps a key from
    // firing a shortcut.
    event->setAccepted(event->type() != QEvent::Close);
    return true;
  }

 private:
  explicit CalculationInputFilter(QObject* parent) : QObject(parent) {
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { EndPollScope(); });
    WatchCalculationHolds(this);
  }

  // A modal dialog the holding calculation opened: its own question.
  bool InOwnDialog(const QWidget* widget) const {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && modal != modalAtHold_ && InDialog(widget, modal);
  }

  // The event loop waits for input: a calculation that only polled has ended.
  void EndPollScope() {
    if (!pollLevel_ || gRunMode != 0) return;
    pollLevel_.reset();
    Update();
  }

  // The deepest event-loop level at which input is dropped; -1 when none.
  int Threshold() const {
    int level = pollLevel_.value_or(-1);
    if (!scopeLevels_.empty())
      level = std::max(level, *std::max_element(scopeLevels_.begin(), scopeLevels_.end()));
    return level;
  }

  void Update() {
    const bool running = Threshold() >= 0 || CalculationHeld();
    if (running == installed_) return;
    installed_ = running;
    if (running) {
      QCoreApplication::instance()->installEventFilter(this);
    } else {
      QCoreApplication::instance()->removeEventFilter(this);
      escapePending_ = false;
    }
  }

  std::vector<int> scopeLevels_;
  std::optional<int> pollLevel_;
  bool installed_ = false;
  bool escapePending_ = false;
  int polling_ = 0;
  int holdLevel_ = 0;
  QPointer<QWidget> modalAtHold_;
  CommandsUnderCalculation runs_;
  std::vector<std::function<void()>> resumeAfterHold_;
};

}  // namespace

CalculationScope::CalculationScope() { CalculationInputFilter::Instance().OpenScope(); }
CalculationScope::~CalculationScope() { CalculationInputFilter::Instance().CloseScope(); }

bool PollEscape() { return CalculationInputFilter::Instance().Poll(); }

bool PollingForEscape() { return CalculationInputFilter::Instance().Polling(); }

bool CalculationRunning() { return CalculationInputFilter::Instance().Running(); }

bool PassEscapeToCalculation() { return CalculationInputFilter::Instance().PassEscape(); }

void KeepUsableDuringCalculations(QWidget& widget) { widget.setProperty(kUsableProperty, true); }

void SetCommandsUnderCalculation(CommandsUnderCalculation runs) {
  CalculationInputFilter::Instance().SetRule(std::move(runs));
}

bool RefusedUnderCalculation(const CommandTarget* target, int id) {
  CalculationInputFilter& filter = CalculationInputFilter::Instance();
  if (!filter.UnderHold() || filter.Runs(target, id)) return false;
  User().SetStatusText(kHeldByCalculationText);
  return true;
}

bool WaitsForCalculation(const CommandTarget* target, int id, std::function<void()> resume) {
  CalculationInputFilter& filter = CalculationInputFilter::Instance();
  if (!CalculationHeld() || filter.Runs(target, id)) return false;
  filter.ResumeAfterHold(std::move(resume));
  return true;
}

}  // namespace zefa::ui
