/*
 * Tests the dialogs that show, edit, import and calculate with matrices, from the simple 6 x 6
 * grid to the matrix calculator. Grids are filled through their cells or through small files
 * written to a folder that each test creates and removes. The block tests rest on G = L x
 * G(previous): one side is typed, Reconcile computes the other, and OK stores the local matrix in
 * the block. Most comparisons carry a tolerance, because numbers pass through cells showing five
 * decimals; a tolerance of 0 marks the places where not one digit may change.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include "beamline/drift_block.h"
#include "beamline/matrix_file.h"
#include "beamline/optical_block.h"
#include "editors/design_matrices/block_matrix_dialog.h"
#include "editors/design_matrices/matrix_calculator_dialog.h"
#include "editors/design_matrices/optic_matrix_dialogs.h"
#include "platform/ui/cell_numbers.h"
#include "editors/design_matrices/slit_limit_dialog.h"
#include "editors/design_matrices/tests/line_dialog_fixture.h"
#include "foundation/text_format.h"
#include "platform/ui/controls.h"
#include "platform/ui/command_target.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"
#include "testing/scripted_user.h"
#include "testing/test_paths.h"

namespace zefa::ui {
namespace {

using testing::LineDialogTest;
using testing_support::ClickControl;
using testing_support::FindById;
using testing_support::FindControl;
using testing_support::TypeInto;

// The fixed seed makes a run repeatable, but the standard leaves the algorithm of
// uniform_real_distribution open, so another library may give other numbers. Tests should not rely
// on particular elements.
MATRIX RandomMatrix(int n, unsigned seed, double spread = 2) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> value(-spread, spread);
  MATRIX m(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) m(i, j) = value(random);
  return m;
}

// A 6 x 6 transfer matrix with the shape of a mid-plane-symmetric system.
OPTICAL_MATRIX RandomTransfer(unsigned seed) {
  // Elements that fail the symmetry test keep the value the optical matrix starts with. Adding 2
  // to the diagonal moves it from -2..2 to 0..4, which makes a nearly singular matrix less likely.
  const MATRIX r = RandomMatrix(6, seed);
  OPTICAL_MATRIX m;
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j)
      if (IsSymmetricElement(i, j)) m(i, j) = r(i, j) + (i == j ? 2 : 0);
  return m;
}

// ASSERT_EQ leaves this helper, not the calling test, so a wrong size is reported once and the
// loop does not read past the end. A tolerance of 0 asks for equal values.
void ExpectNear(const MATRIX& actual, const MATRIX& expected, double tolerance) {
  ASSERT_EQ(actual.Rows(), expected.Rows());
  for (int i = 0; i < actual.Rows(); ++i)
    for (int j = 0; j < actual.Cols(); ++j)
      EXPECT_NEAR(actual(i, j), expected(i, j), tolerance) << "(" << i << "|" << j << ")";
}

class MatrixDialogTest : public LineDialogTest {
 protected:
  void SetUp() override {
    LineDialogTest::SetUp();
    // Removed with all its contents in TearDown, so tests may use the same file names without
    // meeting each other's files.
    folder_ = testing::RunFolder() / "matrix_dialogs";
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    LineDialogTest::TearDown();
  }
  std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = (folder_ / name).string();
    // The stream is a temporary that closes at the end of this statement, so the text has been
    // written out before the path is handed to a dialog.
    std::ofstream(path) << text;
    return path;
  }
  static bool ReadOnly(QWidget& dialog, int grid, int i, int j) {
    return FindControl<QLineEdit>(dialog, TMatrixBaseDlg::CellId(grid, i, j))->isReadOnly();
  }
  // Types the matrix into the grid as a user would.
  static void Enter(TMatrixBaseDlg& dialog, int grid, const MATRIX& m) {
    // Seventeen significant digits bring a double back unchanged from its text, so the typed
    // matrix loses nothing. This is what allows tolerances as small as 1e-12 after Enter. The
    // cells are just filled here; the caller has to run Reconcile before looking at the other
    // grid.
    for (int i = 0; i < m.Rows(); ++i)
      for (int j = 0; j < m.Cols(); ++j) dialog.SetText(TMatrixBaseDlg::CellId(grid, i, j), Format("%.17g", m(i, j)));
  }

  std::filesystem::path folder_;
};

TEST_F(MatrixDialogTest, SimpleDialogEditsTheSymmetricElementsAndConvertsUnits) {
  OPTICAL_MATRIX m = RandomTransfer(1);
  TOpticMatrixSimpleDlg dialog(nullptr, m, "Test", false);
  dialog.show();
  EXPECT_TRUE(ReadOnly(dialog, 0, kX, kY));
  EXPECT_FALSE(ReadOnly(dialog, 0, kX, kDelta));
  EXPECT_TRUE(ReadOnly(dialog, 0, kL, kL));
  EXPECT_FALSE(ReadOnly(dialog, 0, kL, kA));
  EXPECT_EQ(dialog.Text(1249), "[mm]");
  ClickControl(dialog, kCentimetreRadio);
  EXPECT_EQ(dialog.Unit(), kUnitCm);
  EXPECT_EQ(dialog.Text(1249), "[cm]");
  EXPECT_EQ(dialog.Text(1237), "/[cm]");
  const MATRIX& cm = dialog.Matrix(0);
  // A length per angle shrinks tenfold from mm to cm and an angle per length grows tenfold, while
  // (x|x) and (a|a) have no net length unit and stay. The second check has the wider tolerance
  // because rounding to five decimals, up to 5e-6, is multiplied by ten as well.
  EXPECT_NEAR(cm(kX, kA), m(kX, kA) / 10, 1e-5);
  EXPECT_NEAR(cm(kA, kX), m(kA, kX) * 10, 1e-4);
  EXPECT_NEAR(cm(kX, kX), m(kX, kX), 1e-5);
  EXPECT_NEAR(cm(kA, kA), m(kA, kA), 1e-5);
  dialog.reject();
  EXPECT_EQ(m.UnitFlag(), kUnitMm);  // the caller's matrix is never written
}

TEST_F(MatrixDialogTest, OpticalDialogsRefuseMatricesThatAreNotSixBySix) {
  OPTICAL_MATRIX m = RandomTransfer(2);
  TOpticMatrixSimpleDlg dialog(nullptr, m, "Test", false);
  dialog.show();
  const struct {
    const char* text;
    // The cases fail at different points: a size of 7 is refused as such, a complete 4 x 4 matrix
    // is refused for not being optical, and the last file ends one number short in its second row.
    const char* message;
  } cases[] = {{"7 0\n", "Wrong size of matrix!"},
               {"4 0\n1 0 0 0\n0 1 0 0\n0 0 1 0\n0 0 0 1\n",
                "This is not an Optical matrix! \nDimension of matrix is \nnot equal to 6."},
               {"6 0\n1 2 3 4 5 6\n1 2 3 4 5\n", "Bad format of matrix!"}};
  for (const auto& c : cases) {
    user_.Dialogs().QueueFileName(WriteFile("m.mat", c.text));
    ClickControl(dialog, kReadFirstButton);
    EXPECT_EQ(Messages().back().text, c.message);
    EXPECT_EQ(Messages().back().caption, "Error");
    // A refused file must leave the grid as it was, including the rows that were read before the
    // error.
    ExpectNear(dialog.Matrix(0), m, 1e-5);
  }
  dialog.reject();
}

TEST_F(MatrixDialogTest, WrittenFilesReadBackAndSetTheUnit) {
  OPTICAL_MATRIX m = RandomTransfer(3);
  TOpticMatrixSimpleDlg dialog(nullptr, m, "Test", false);
  dialog.show();
  const std::string path = (folder_ / "out.mat").string();
  user_.Dialogs().QueueFileName(path);
  ClickControl(dialog, kWriteFirstButton);
  std::ifstream file(path);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.substr(0, 5), "6 0 \n");
  // The copy is converted so that m stays in mm. The dialog is still in mm when it reads the file,
  // so the switch to cm has to come from the file and not from a click.
  MATRIX cm(m);
  MATRIX::SetLengthUnit(cm, kUnitCm, kFirstOrderMatrix);
  user_.Dialogs().QueueFileName(WriteFile("cm.mat", FormatMatrixFile(cm)));
  ClickControl(dialog, kReadFirstButton);
  EXPECT_EQ(dialog.Unit(), kUnitCm);
  EXPECT_TRUE(IsChecked(FindById(dialog, kCentimetreRadio)));
  ExpectNear(dialog.Matrix(0), cm, 1e-4);
  dialog.reject();
}

TEST_F(MatrixDialogTest, CancelDialogWritesTheLowerTriangleOnOkOnly) {
  MATRIX t(6, 6);
  TOpticMatrixSimpleCancelDlg dialog(nullptr, t, "Second", TOpticMatrixSimpleCancelDlg::kLowerTriangle, 0);
  dialog.show();
  // With the lower triangle chosen, a cell can be edited when its row is not above its column:
  // (3|1) is open and its mirror (1|3) is locked.
  EXPECT_FALSE(ReadOnly(dialog, 0, 3, 1));
  EXPECT_TRUE(ReadOnly(dialog, 0, 1, 3));
  EXPECT_FALSE(FindById(dialog, kCentimetreRadio)->isEnabled());
  dialog.SetText(TMatrixBaseDlg::CellId(0, 3, 1), "2.5");
  ClickControl(dialog, kIdOk);
  // Unlike the simple dialog, this one writes to the caller's matrix, here when OK is clicked.
  EXPECT_EQ(t(3, 1), 2.5);
}

TEST_F(MatrixDialogTest, WienMatrixMarksTheCoefficientAccepted) {
  OPTICAL_MATRIX m;
  double coefficient = 0.0123;
  TWienMatrixDlg dialog(nullptr, m, coefficient);
  dialog.show();
  EXPECT_EQ(dialog.Text(kWienCoefficientText), "1.23e-2");
  EXPECT_TRUE(ReadOnly(dialog, 0, kX, kX));
  ClickControl(dialog, kAcceptCoefficientButton);
  // Accepting overwrites the caller's variable at once, while the dialog is still open, and -777
  // is the mark it leaves. The button is then disabled, so the mark is set once.
  EXPECT_EQ(coefficient, -777);
  EXPECT_FALSE(FindById(dialog, kAcceptCoefficientButton)->isEnabled());
  dialog.reject();
}

TEST_F(MatrixDialogTest, BeamSizesThroughTheMatrix) {
  OPTICAL_MATRIX m;
  m(kX, kX) = 2;
  m(kX, kA) = 3;
  BEAM start({1, 4, 1, 1, 1, 1});
  TOpticMatrixAndBeamDlg dialog(nullptr, m, start, "Beam", true);
  dialog.show();
  // Contributions add as squares: (2 x 1)^2 + (3 x 4)^2 = 4 + 144 = 148, whose root is about
  // 12.166 mm. After the switch to cm the dialog's own beam holds a tenth of that.
  EXPECT_EQ(dialog.Text(kBeamSizeFirst), TidyNumber("%.3f", std::sqrt(4.0 + 144.0)));
  ClickControl(dialog, kCentimetreRadio);
  EXPECT_NEAR(dialog.OwnBeam()[kX], std::sqrt(4.0 + 144.0) / 10, 1e-9);
  dialog.reject();
}

// Block matrices: G = L x G(previous).
class BlockMatrixDialogTest : public MatrixDialogTest {
 protected:
  void SetUp() override {
    MatrixDialogTest::SetUp();
    first_ = static_cast<BLOCK_Optic*>(Add(kDipoleBlock));
    second_ = static_cast<BLOCK_Optic*>(Add(kDipoleBlock));
    // The first block supplies G(previous) and the second its own L. Both are set directly, so no
    // calculation of the line is needed before a dialog opens.
    first_->CumulativeMatrix() = RandomTransfer(11);
    second_->OwnMatrix() = RandomTransfer(12);
  }
  BLOCK_Optic* first_ = nullptr;
  BLOCK_Optic* second_ = nullptr;
  BEAM beam_{{1, 1, 1, 1, 1, 1}};
};

TEST_F(BlockMatrixDialogTest, EitherSideFollowsTheOther) {
  // Taken as a copy, so the expected products do not depend on what the dialog does to the blocks.
  const MATRIX previous = first_->CumulativeMatrix();
  TBlockOpticMatrixDlg dialog(nullptr, *second_, beam_);
  dialog.show();
  const MATRIX local = RandomTransfer(13);
  Enter(dialog, 0, local);
  dialog.Reconcile();
  // The local matrix stands on the left, since the beam passes through the upstream system first.
  // Swapping the factors would give a different matrix.
  ExpectNear(dialog.Matrix(1), MATRIX::Multiply(local, previous), 1e-12);
  // Makes the global grid the one to edit and locks the local one. Reconcile now has to solve L =
  // G x inverse of G(previous), hence the wider tolerance of 1e-9 below.
  ClickControl(dialog, 1272);
  EXPECT_EQ(dialog.Side(), 1);
  EXPECT_TRUE(ReadOnly(dialog, 0, kX, kX));
  EXPECT_FALSE(ReadOnly(dialog, 1, kX, kX));
  Enter(dialog, 1, MATRIX::Multiply(local, previous));
  dialog.Reconcile();
  ExpectNear(dialog.Matrix(0), local, 1e-9);
  ClickControl(dialog, kIdOk);
  ExpectNear(second_->OwnMatrix(), local, 1e-9);
  // The command comes through the event queue, so it is not recorded until the events are
  // processed.
  QApplication::processEvents();
  EXPECT_EQ(mainWindow_.commands, std::vector<int>{26208});
}

// The grid shows five decimals; OK without an edit leaves the block's matrix to the last digit.
TEST_F(BlockMatrixDialogTest, OkWithoutAnEditKeepsTheMatrixExact) {
  const MATRIX own = second_->OwnMatrix();
  TBlockOpticMatrixDlg dialog(nullptr, *second_, beam_);
  dialog.show();
  // Reconcile runs on untouched cells here. If it took their rounded text as input, the block
  // would lose all digits after the fifth decimal.
  dialog.Reconcile();
  ClickControl(dialog, kIdOk);
  ExpectNear(second_->OwnMatrix(), own, 0);
}

TEST_F(BlockMatrixDialogTest, WithoutOpticsUpstreamGlobalIsLocal) {
  TBlockOpticMatrixDlg dialog(nullptr, *first_, beam_);
  dialog.show();
  // No optical block stands before the first dipole, so nothing multiplies its local matrix and
  // both grids must agree exactly.
  ExpectNear(dialog.Matrix(1), dialog.Matrix(0), 0);
  dialog.reject();
}

TEST_F(BlockMatrixDialogTest, SingularPreviousLeavesTheLocalMatrix) {
  // A zero matrix has determinant 0 and no inverse, so L cannot be found from a typed G.
  first_->CumulativeMatrix().Zero();
  const MATRIX own = second_->OwnMatrix();
  TBlockOpticMatrixDlg dialog(nullptr, *second_, beam_);
  dialog.show();
  ClickControl(dialog, 1272);
  Enter(dialog, 1, RandomTransfer(14));
  dialog.Reconcile();
  // The typed global matrix is given up and the local grid keeps the block's own matrix, with a
  // message saying why.
  ExpectNear(dialog.Matrix(0), own, 1e-5);
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back().caption, "Determinant is equal to 0!");
  dialog.reject();
}

TEST_F(BlockMatrixDialogTest, StandardDriftIsReadOnly) {
  auto* drift = static_cast<BLOCK_Drift*>(Add(kDriftBlock));
  drift->SetDriftType(kStandardDrift);
  {
    TBlockOpticMatrixDlg dialog(nullptr, *drift, beam_);
    dialog.show();
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) EXPECT_TRUE(ReadOnly(dialog, 0, i, j));
    dialog.reject();
  }
  drift->SetDriftType(kBeamlineDrift);
  TBlockOpticMatrixDlg dialog(nullptr, *drift, beam_);
  dialog.show();
  EXPECT_FALSE(ReadOnly(dialog, 0, kX, kA));
  // A beamline drift opens the focusing elements but keeps both dispersion elements locked.
  EXPECT_TRUE(ReadOnly(dialog, 0, kX, kDelta));
  EXPECT_TRUE(ReadOnly(dialog, 0, kY, kDelta));
  dialog.reject();
}

TEST_F(BlockMatrixDialogTest, CancelAfterAnImportRestoresEverything) {
  const std::string saved = gWorkDir;
  // The block stores the bare name new.map, while the file lies in the "files" folder below the
  // working directory. The global path is put back at the end of the test.
  gWorkDir = folder_.string();
  std::filesystem::create_directories(folder_ / "files");
  second_->SetMatrixFileName("old.map");
  const MATRIX own = second_->OwnMatrix();
  // Each row holds five coefficients followed by six digits, the exponents of the starting
  // coordinates. The first row therefore gives (x|x) = 2, the row with 200000 adds a second-order
  // term of 0.5 and the one with 300000 a third-order term of 0.25.
  const std::string map = WriteFile("files/new.map",
                                    " 2 0 0 0 0 100000\n 0 1 0 0 0 010000\n 0 0 1 0 0 001000\n 0 0 0 1 0 000100\n"
                                    " 0 0 0 0 1 000010\n 0.5 0 0 0 0 200000\n 0.25 0 0 0 0 300000\n");
  {
    TBlockOpticMatrixDlg dialog(nullptr, *second_, beam_);
    dialog.show();
    user_.Dialogs().QueueFileName(map);
    // The import asks a question on the way, so its answer is queued together with the file name.
    user_.Channel().QueueAnswer(kIdYes);
    ClickControl(dialog, 1393);
    // The import changes the block itself while the dialog is open, not just the grids. Cancel
    // therefore has to undo the file name, the matrix, both order flags and the higher terms, as
    // checked after the scope.
    EXPECT_EQ(second_->MatrixFileName(), "new.map");
    EXPECT_EQ(dialog.Unit(), kUnitCm);
    EXPECT_EQ(dialog.Matrix(0)(kX, kX), 2);
    EXPECT_TRUE(IsChecked(FindById(dialog, 1522)));
    EXPECT_TRUE(second_->HasThirdOrder());
    EXPECT_EQ(second_->HighOrderTerms().GetCount(), 1);
    dialog.reject();
  }
  EXPECT_EQ(second_->MatrixFileName(), "old.map");
  ExpectNear(second_->OwnMatrix(), own, 0);
  EXPECT_FALSE(second_->HasSecondOrder());
  EXPECT_FALSE(second_->HasThirdOrder());
  EXPECT_EQ(second_->HighOrderTerms().GetCount(), 0);
  EXPECT_EQ(second_->OwnSecondOrder()[kX](kX, kX), 0);
  gWorkDir = saved;
}

TEST_F(BlockMatrixDialogTest, ImportOfAMapWithACoefficientOutOfRangeIsRefused) {
  const MATRIX own = second_->OwnMatrix();
  // 1e308 is still a finite double but lies far beyond the limit of 1e20. It stands in the second
  // row, so a valid first row has been read by the time the map is refused.
  const std::string map = WriteFile("huge.map", " 2 0 0 0 0 100000\n 0 1e308 0 0 0 010000\n");
  TBlockOpticMatrixDlg dialog(nullptr, *second_, beam_);
  dialog.show();
  const MATRIX shown = dialog.Matrix(0);
  const int unit = dialog.Unit();
  user_.Dialogs().QueueFileName(map);
  ClickControl(dialog, 1393);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text,
            map + ", line 2: a map coefficient is not a finite number from -1e+20 to 1e+20 in mm and mrad.");
  EXPECT_EQ(dialog.Unit(), unit);
  // Nothing of the map may be taken over in part: the grid, the unit and the block's file name all
  // stay as they were.
  ExpectNear(dialog.Matrix(0), shown, 0);
  EXPECT_EQ(second_->MatrixFileName(), "");
  dialog.reject();
  ExpectNear(second_->OwnMatrix(), own, 0);
}

class CalculatorTest : public MatrixDialogTest {
 protected:
  // Brings a matrix in through a file and the read button, which also sets the calculator's
  // dimension to that of the file. The values then pass through the grid, so later comparisons
  // allow for its rounding.
  void Load(TCalculatorMatrixDlg& calculator, const MATRIX& m) {
    user_.Dialogs().QueueFileName(WriteFile("a.mat", FormatMatrixFile(m)));
    ClickControl(calculator, kReadFirstButton);
  }
};

TEST_F(CalculatorTest, UpTriangularKeepsTheDeterminantSign) {
  TCalculatorMatrixDlg calculator(nullptr);
  calculator.show();
  MATRIX m(3, 3);
  // This is the unit matrix with its first two rows exchanged, so its determinant is -1 and the
  // reduction cannot start without an exchange.
  m(0, 1) = m(1, 0) = m(2, 2) = 1;
  Load(calculator, m);
  EXPECT_EQ(calculator.Dimension(), 3);
  EXPECT_EQ(calculator.Text(kDimensionCell), "3");
  ClickControl(calculator, kUpTriangularButton);
  MATRIX expected(3, 3);
  expected(0, 0) = expected(1, 1) = 1;
  // Exchanging the rows back would turn the determinant into +1. The sign is carried by the last
  // row instead, and 1 x 1 x -1 keeps it at -1.
  expected(2, 2) = -1;
  ExpectNear(calculator.Matrix(0), expected, 0);
  EXPECT_EQ(calculator.Determinant(0), -1);
  calculator.reject();
}

TEST_F(CalculatorTest, ReductionsKeepTheDeterminant) {
  TCalculatorMatrixDlg calculator(nullptr);
  calculator.show();
  for (unsigned seed = 1; seed <= 5; ++seed) {
    for (int button : {kUpTriangularButton, kDownTriangularButton}) {
      MATRIX m = RandomMatrix(5, seed);
      // Over seeds 1 to 5 the zero falls on diagonal elements 1, 2, 3, 4 and 0, so each position
      // gets its turn.
      m(seed % 5, seed % 5) = 0;  // makes an exchange likely
      Load(calculator, m);
      calculator.ReadTyped();  // the grid as shown is what the operation takes
      const double det = MATRIX::Determinant(calculator.Matrix(0));
      ClickControl(calculator, button);
      // The tolerance is relative for determinants above 1 and stays at 1e-9 below that, where a
      // relative one would become too strict near zero.
      EXPECT_NEAR(MATRIX::Determinant(calculator.Matrix(0)), det, 1e-9 * std::max(1.0, std::fabs(det)));
      const MATRIX& a = calculator.Matrix(0);
      // The up form must have zeros below the diagonal and the down form above it; the elements on
      // the diagonal and on the other side are free.
      for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
          if (button == kUpTriangularButton ? j < i : j > i) {
            EXPECT_NEAR(a(i, j), 0, 1e-12);
          }
    }
  }
  calculator.reject();
}

TEST_F(CalculatorTest, DimensionFieldClampsAndEmpties) {
  TCalculatorMatrixDlg calculator(nullptr);
  calculator.show();
  // A size above the range becomes 6 and one below it becomes 2. In both cases the field is
  // emptied, while a size in range, such as 4 below, stays visible.
  TypeInto(calculator, kDimensionCell, "9");
  EXPECT_EQ(calculator.Dimension(), 6);
  EXPECT_EQ(calculator.Text(kDimensionCell), "");
  TypeInto(calculator, kDimensionCell, "1");
  EXPECT_EQ(calculator.Dimension(), 2);
  EXPECT_EQ(calculator.Text(kDimensionCell), "");
  // The memory matrix takes the new size too, so that later operations between it and the grid fit
  // together.
  EXPECT_EQ(calculator.Memory().Rows(), 2);
  TypeInto(calculator, kDimensionCell, "4");
  EXPECT_EQ(calculator.Dimension(), 4);
  EXPECT_EQ(calculator.Text(kDimensionCell), "4");
  // At dimension 4 the indices end at 3, so cell (4|4) is the first on the diagonal to be hidden.
  EXPECT_FALSE(FindById(calculator, TMatrixBaseDlg::CellId(0, 4, 4))->isVisible());
  calculator.reject();
}

TEST_F(CalculatorTest, DivisionByZeroChangesNothing) {
  TCalculatorMatrixDlg calculator(nullptr);
  calculator.show();
  // Zero followed by Unit leaves the zero matrix as the operand that Undo would bring back. If the
  // refused division stored an operand of its own, Undo would return the unit matrix instead.
  ClickControl(calculator, kZeroButton);
  ClickControl(calculator, kUnitButton);
  EXPECT_TRUE(calculator.CanUndo());
  // The reply is set up before the click, because the button opens a modal dialog and the click
  // does not return until that dialog closes.
  testing_support::WhenModalShows<TAccLimitDlg>([](TAccLimitDlg& ask) {
    TypeInto(ask, 6070, "0");
    ClickControl(ask, kIdOk);
  });
  ClickControl(calculator, kDivideButton);
  EXPECT_EQ(Messages().back().text, "Division to 0!");
  EXPECT_EQ(Messages().back().caption, "Error");
  OPTICAL_MATRIX unit;
  ExpectNear(calculator.Matrix(0), unit, 0);
  ClickControl(calculator, kUndoButton);  // back to the zero matrix: Undo kept its operand
  EXPECT_EQ(calculator.Matrix(0)(0, 0), 0);
  ClickControl(calculator, kUnitButton);
  testing_support::WhenModalShows<TAccLimitDlg>([](TAccLimitDlg& ask) {
    TypeInto(ask, 6070, "-2.5e1");
    ClickControl(ask, kIdOk);
  });
  ClickControl(calculator, kMultiplyButton);
  // The factor is typed with an exponent: -2.5e1 is -25, and multiplied by the unit matrix it
  // gives -25 on the diagonal.
  EXPECT_EQ(calculator.Matrix(0)(1, 1), -25);
  calculator.reject();
}

TEST_F(CalculatorTest, ExchangeTwiceAndInverseWithUndo) {
  TCalculatorMatrixDlg calculator(nullptr);
  calculator.show();
  const MATRIX a = RandomMatrix(6, 8);
  Load(calculator, a);
  ClickControl(calculator, kExchangeButton);
  OPTICAL_MATRIX unit;
  // The memory starts as the unit matrix, so the first exchange brings that into the grid and puts
  // the loaded matrix into memory. The second exchange swaps them back.
  ExpectNear(calculator.Matrix(0), unit, 0);
  ClickControl(calculator, kExchangeButton);
  ExpectNear(calculator.Matrix(0), a, 1e-5);
  ExpectNear(calculator.Memory(), unit, 0);
  ClickControl(calculator, kUnitButton);
  ClickControl(calculator, kInvertFirstButton);
  ExpectNear(calculator.Matrix(0), unit, 0);
  ClickControl(calculator, kSumButton);  // + the memory, the unit matrix
  // The inverse of the unit matrix is the unit matrix, and the memory adds another 1 to each
  // diagonal element.
  EXPECT_EQ(calculator.Matrix(0)(2, 2), 2);
  ClickControl(calculator, kUndoButton);
  ExpectNear(calculator.Matrix(0), unit, 0);
  // Undo goes back one step: Unit, Invert and Sum were all run, yet after a single undo nothing
  // more can be taken back.
  EXPECT_FALSE(calculator.CanUndo());
  EXPECT_FALSE(FindById(calculator, kUndoButton)->isEnabled());
  calculator.reject();
}

}  // namespace
}  // namespace zefa::ui
