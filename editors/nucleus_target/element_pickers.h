#pragma once
// The material editor's two pickers. TPTDlg: the periodic table, one button per
// element Z = 1..kLastTableElement (12600 + Z); the choice is left in gPeriodicTableChoice, 0 when
// the user closed the table or right-clicked it. TCompoundDlg: ready-made materials
// of the compound dictionary in four categories; "Input" makes the material the
// chosen entry.

#include <string>

#include "foundation/compound.h"
#include "foundation/compound_dictionary.h"
#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kPeriodicTableDialog = 1006;
inline constexpr int kCompoundDictionaryDialog = 1034;
inline constexpr int kFirstElementButton = 12600;
inline constexpr int kLastTableElement = 103;
inline constexpr int kPictureButton = 12710;
inline constexpr int kFirstCategoryList = 17400;
inline constexpr int kFirstInputButton = 17404;

// The Z of the element chosen in the last periodic table; 0 when none was.
inline int gPeriodicTableChoice = 0;

class TPTDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TPTDlg(QWidget* parent, int resourceId = kPeriodicTableDialog);

 protected:
  void CmCancel() override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void CmElement(int Z);
};

class TCompoundDlg : public Dialog {
  Q_OBJECT

 public:
  // The dictionary is read from path (the installation's "bin/compound.dat" when empty).
  TCompoundDlg(QWidget* parent, Compound& material, std::string path = {},
               int resourceId = kCompoundDictionaryDialog);

 protected:
  void SetupWindow() override;

 private:
  void CmInput(int category);

  Compound& material_;
  std::string path_;
  CompoundDictionary dictionary_;
};

}  // namespace zefa::ui
