/*
 * Records every command sent to the pane before the optional handler sees it, and paints a
 * bordered box with the title centred near its top.
 */
#include "app/view_pane.h"

#include "platform/ui/dc.h"

namespace zefa {

namespace {

constexpr ui::Colour kPaneColour = ui::Rgb(250, 250, 250);
constexpr ui::Colour kBorderColour = ui::Rgb(200, 200, 200);
constexpr ui::Colour kTitleColour = ui::Rgb(160, 160, 160);
constexpr int kTitleTop = 8;

}  // namespace

ViewPane::ViewPane(QWidget* parent, std::string title) : ui::Window(parent), title_(std::move(title)) {
  SetBkgndColour(kPaneColour);
}

// The id is stored first, so a handler reading ReceivedCommands finds its own command last. It
// returns true even without a handler.
bool ViewPane::Command(int id) {
  received_.push_back(id);
  if (handler_) handler_(id);
  return true;
}

void ViewPane::Paint(ui::DC& dc, bool /*erase*/, const ui::Rect& /*rect*/) {
  const ui::Rect client = ClientRect();
  dc.SelectPen(ui::Pen{kBorderColour});
  dc.SelectBrush(ui::Brush{kPaneColour});
  dc.Rectangle(client);
  dc.SetTextColour(kTitleColour);
  dc.SetBkMode(ui::BackgroundMode::kTransparent);
  dc.SetTextAlign(ui::TextAlign::kCenter);
  dc.TextOut({client.Width() / 2, kTitleTop}, title_);
}

}  // namespace zefa
