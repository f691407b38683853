#pragma once
// A child view of the main window that is not built yet: a plain pane with
// its title that keeps the command ids it receives, and passes each to an
// optional handler.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/window.h"

namespace zefa {

class ViewPane : public ui::Window {
  Q_OBJECT

 public:
  ViewPane(QWidget* parent, std::string title);

  const std::string& Title() const { return title_; }
  const std::vector<int>& ReceivedCommands() const { return received_; }
  // Runs for every command the pane receives.
  void SetCommandHandler(std::function<void(int id)> handler) { handler_ = std::move(handler); }

  bool Command(int id) override;
  void Paint(ui::DC& dc, bool erase, const ui::Rect& rect) override;

 private:
  std::string title_;
  std::vector<int> received_;
  std::function<void(int id)> handler_;
};

}  // namespace zefa
