#pragma once

#include <QColor>
#include <array>
#include <optional>
#include <vector>

#include "app/windows.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/form.h"

struct GameInfo;
namespace intervals {
struct IntervalTable;
}

// The appearance-interval window "出現間隔リスト": for its own game (its
// game buttons; it never follows BALL_CNT by itself), how many draws lay
// between the appearances of every number or position digit up to a chosen
// last draw, the ranking by current interval, the Numbers digit summary, a
// bar graph of the intervals with appearance counts, and a colour map of
// their rise and fall.
class frmFORECAST : public Form {
  Q_OBJECT
 public:
  frmFORECAST();
  ~frmFORECAST() override;

  // How the other windows choose this window's game: sets game button
  // `gameIndex` on (its click runs only when it was off; the window is
  // loaded first when needed) and shows the window when `show`.
  static void selectGame(int gameIndex, bool show);

  // ---- controls
  ImageBox* Image1 = nullptr;
  CheckButton* Check1 = nullptr;
  ImageBox* Image7 = nullptr;
  ComboBox* Combo1 = nullptr;  // last draw
  PictureButton* Command1 = nullptr;  // reset
  PictureButton* Command2 = nullptr;  // ranking sort
  PictureButton* Command5 = nullptr;  // colour map
  PictureButton* Command4 = nullptr;  // bar graph
  ImageBox* Image5 = nullptr;
  ImageBox* Image8 = nullptr;   // one frame
  ImageBox* Image10 = nullptr;  // enlarge
  ImageBox* Image9 = nullptr;   // double width
  ImageBox* Image11 = nullptr;  // vertical line
  ImageBox* Image12 = nullptr;  // horizontal line
  ImageBox* Image6 = nullptr;
  ImageBox* Image13 = nullptr;
  ComboBox* Combo2 = nullptr;  // count range
  ControlArray<OptionButton> Option1;  // games, game index order
  OptionGroup* gameGroup = nullptr;
  PictureButton* Command3 = nullptr;  // close
  ImageBox* Image4 = nullptr;
  FlexGrid* LOT = nullptr;  // ranking row
  ImageBox* Image3 = nullptr;
  FlexGrid* VSF = nullptr;     // LOTO interval table
  FlexGrid* VSF_N4 = nullptr;  // Numbers4 interval table
  FlexGrid* VSF_N3 = nullptr;  // Numbers3 interval table
  FlexGrid* VSF_N2 = nullptr;  // digit summary
  ControlArray<ImageBox> Image2;  // labels on the summary
  FlexGrid* VSF2 = nullptr;    // bar graph
  Line* Line1 = nullptr;
  Line* Line2 = nullptr;
  FlexGrid* VSF3 = nullptr;    // colour map
  Line* TATE1 = nullptr;
  Line* YOKO1 = nullptr;
  FlexGrid* VVV = nullptr;     // sort grids
  FlexGrid* NNN = nullptr;
  FlexGrid* NNN2 = nullptr;
  FlexGrid* N_SORT = nullptr;

  // ---- state
  qint16 SKIP_CHANGE = 0;
  qint16 LINE1_FLG = 0, LINE2_FLG = 0, TATE1_FLG = 0, YOKO1_FLG = 0;
  qint16 DRAG_FLG = 0;
  float DOWN_X = 0, DOWN_Y = 0;
  std::array<QColor, 44> BAR_COLOR{};

  // The game of the window: the first game button that is on (Numbers3 when none).
  int currentGame() const;
  // The interval table of the current game.
  FlexGrid* intervalGrid() const;

  // ---- procedures
  // Lists the game's stored draw numbers in Combo1, newest first; false
  // when the table cannot be read (the user has been told).
  bool Get_KAISU(int game);
  void MARK_JIKAI(int game, int draw);
  QString Get_TOSEN(int draw, int game);
  void Get_SYUKEI(int& n);
  void Get_ZOGEN();
  // The current game's builder: false when its draws could not be read
  // (the user has been told; the window is as it was).
  bool buildTable();

  // ---- handlers
  void Form_Load() override;
  void Option1_Click(int index);
  void Combo1_Click();
  void Combo2_Change();
  void Combo2_Click();
  void Check1_Click();
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  void Command5_Click();
  void Image8_Click();
  void Image9_Click();
  void Image10_Click();
  void Image11_Click();
  void Image12_Click();
  void VSF2_Click();
  void VSF2_DblClick();
  void VSF2_MouseDown(int button, int shift, int x, int y);
  void VSF2_MouseMove(int button, int shift, int x, int y);
  void VSF3_MouseMove(int button, int shift, int x, int y);

 private:
  void buildControls();
  void hideTables();
  // The whole table of a game in draw order: each draw's numbers by place,
  // and the draw number of each place (drawNumbers_).
  bool readDraws(int gameIndex, std::vector<std::vector<int>>* draws);
  // The draw after the one at place `place` (draw 0 at place 0): its draw
  // number + 1, stored or not; none past the largest draw number there can be.
  std::optional<int> drawAfterPlace(int place) const;
  // The interval table, the Numbers digit summary and the ranking row of
  // one build.
  void fillTable(FlexGrid* table, const GameInfo& game, const intervals::IntervalTable& t);
  void fillSummary(const GameInfo& game, const intervals::IntervalTable& t);
  void fillRanking(const GameInfo& game, const intervals::IntervalTable& t);
  void paintTile(FlexGrid* grid, int row, int col, int sx, int sy);
  int graphHeight() const;   // the plain height of the bar graph
  int countRange() const;    // the number of Combo2's text, held to 16 bits
  void headerPictures(bool doubleWidth);

  int lastDraw_ = 0;  // the place of the last draw the tables were built up to
  // The draw number of each place, ascending: rows are labelled and paired
  // by them, so that a gap in the draw numbers shows as one.
  std::vector<qint64> drawNumbers_;
  class DrawNumberModel* drawList_ = nullptr;  // Combo1's list
};
