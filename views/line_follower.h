#pragma once
// LineFollower: a window that shows blocks of the line (a modeless dialog's block lists, a
// plot's header, a block panel) and follows the line's edits. Whatever edits the line does so
// under a hold (a command, a command sent, a dialog's button, a modal dialog;
// foundation/background_work.h); when the outermost hold of the calling thread has ended with
// the line at another generation than the follower saw last, the follower is told once, from
// the event loop, after the edit is done and before the user acts on the window again
// (LineEdited). A window that uses its blocks before then asks itself (FollowLineNow).

#include <cstdint>
#include <memory>

namespace zefa {

class LineFollower {
 public:
  LineFollower();
  virtual ~LineFollower();
  LineFollower(const LineFollower&) = delete;
  LineFollower& operator=(const LineFollower&) = delete;

  // LineEdited at once when the line was edited since the follower was told last.
  void FollowLineNow();

 protected:
  // The line was edited since the follower was told last (or made).
  virtual void LineEdited() = 0;

 private:
  class Watch;
  // From the event loop, once the hold that edited the line has ended.
  void PostFollow();

  std::uint64_t seen_;  // the line generation the follower was told of
  std::unique_ptr<Watch> watch_;
  std::shared_ptr<LineFollower*> self_ = std::make_shared<LineFollower*>(this);
  bool posted_ = false;
};

}  // namespace zefa
