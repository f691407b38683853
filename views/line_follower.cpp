/*
 * Tells a window once, from the event loop, that the line's generation has changed. A hold's end
 * posts the call, which carries only a weak pointer, so a follower destroyed in the meantime is
 * skipped.
 */
#include "views/line_follower.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "beamline/beam_line.h"
#include "foundation/background_work.h"
#include "platform/ui/calculation_input_filter.h"

namespace zefa {

class LineFollower::Watch final : private BackgroundWork {
 public:
  explicit Watch(LineFollower& follower) : follower_(follower) {}

 private:
  void HoldEnds() override { follower_.PostFollow(); }
  LineFollower& follower_;
};

namespace {

// Runs from the event loop; while a calculation's Escape poll delivers events it waits for the poll to return.
void QueueFollow(std::weak_ptr<LineFollower*> follower) {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [follower] {
        if (ui::PollingForEscape()) return QueueFollow(follower);
        if (auto alive = follower.lock()) (*alive)->FollowLineNow();
      },
      Qt::QueuedConnection);
}

}  // namespace

LineFollower::LineFollower() : seen_(gLineGeneration), watch_(std::make_unique<Watch>(*this)) {}

LineFollower::~LineFollower() = default;

void LineFollower::FollowLineNow() {
  posted_ = false;
  if (seen_ == gLineGeneration) return;
  // Recorded before LineEdited, so a nested FollowLineNow does not report the same generation
  // again.
  seen_ = gLineGeneration;
  LineEdited();
}

void LineFollower::PostFollow() {
  // One queued call serves several edits, since it compares generations only when it runs.
  if (posted_ || seen_ == gLineGeneration) return;
  posted_ = true;
  QueueFollow(self_);
}

}  // namespace zefa
