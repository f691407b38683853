#pragma once
// TPlotContourDlg (resource 11304): the contour of a plot window's first plot.
// It tells whether there is one (12780, the point count 12787, the file name
// 12788), and creates, deletes, loads, saves and lists it. "Create new contour"
// closes with OK: the window then lets the user draw a new contour. Saving asks
// for the comment written at the head of the file in the several-line comments
// dialog; a drawn contour offers a default comment naming the date, version,
// plot and point count. The comment lives as long as the dialog: one read by
// loading is offered again by saving.

#include <string>

#include "platform/ui/dialog.h"

namespace zefa {
class Contour;
class TGraph;
}  // namespace zefa

namespace zefa::ui {

inline constexpr int kContourDialog = 11304;

class TPlotContourDlg : public Dialog {
  Q_OBJECT

 public:
  TPlotContourDlg(QWidget* parent, TGraph& graph, int resourceId = kContourDialog);

  // The comment offered when saving, lines ended by line feeds.
  const std::string& Comment() const { return comment_; }

 protected:
  void SetupWindow() override;

 private:
  Contour* FirstContour() const;
  void Refresh();
  void CmDelete();
  void CmLoad();
  void CmSave();
  void CmView();
  // A drawn contour's comment is the default one.
  void OfferDefaultComment();

  TGraph& graph_;
  std::string path_;
  std::string fileName_;
  std::string comment_;
};

}  // namespace zefa::ui
