#pragma once

#include <array>
#include <optional>

#include "app/windows.h"
#include "base/analysis.h"
#include "base/forecast.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/form.h"

// The analysis window "データ解析": per position of the current game, the 101
// draws that end at the chosen last draw as rise/fall, even/odd or number
// tables with their column verdicts and the draw after it; a click on a
// table highlights the draws with the same number; the pair affinities of
// digits (Numbers) or numbers (LOTO) over a chosen range. The forecast side
// (next-draw choices, candidates, picks, the two automatic forecasts) lives
// in the same window.
class frmANALIZE : public Form {
  Q_OBJECT
 public:
  frmANALIZE();
  ~frmANALIZE() override;

  static constexpr int kPositions = 7;

  // ---- position rows (index position - 1)
  // The table (VSF, VSF3, ..., VSF13) and the header grid (VSF2, VSF4, ...,
  // VSF14) of positions 1..7.
  FlexGrid* tableGrid(int position) const { return tables_[size_t(position - 1)]; }
  FlexGrid* headerGrid(int position) const { return headers_[size_t(position - 1)]; }
  ControlArray<CheckButton> Check2;  // row locks 0..6
  ControlArray<ImageBox> Image6;     // markers: 0..6 次, 7..13 今
  std::array<ImageBox*, kPositions> Pictures{};  // Picture1..7: 候補数字
  std::array<::Frame*, 15> Frames{};            // Frame1..14 (index = number)
  ControlArray<OptionButton> Option2;  // Even / Odd / Free of every row
  ControlArray<OptionButton> Option3;  // Hight / Low / Same of every row
  std::array<FlexGrid*, kPositions> S{};  // pick strips S1..S7
  std::array<FlexGrid*, kPositions> Y{};  // prediction grids Y1..Y7

  // ---- right-hand panel
  PictureButton* Command1 = nullptr;  // close
  std::array<ImageBox*, 6> Logos{};   // logos Image1..5 (index = number)
  ComboBox* Combo2 = nullptr;         // game chooser
  ImageBox* Image7 = nullptr;
  ComboBox* Combo1 = nullptr;         // last draw
  PictureButton* Command6 = nullptr;  // LOTO affinity chart on / off
  ControlArray<OptionButton> Option1;  // table kind
  OptionGroup* kindGroup = nullptr;
  PictureButton* Command2 = nullptr;  // interval window
  PictureButton* Command3 = nullptr;  // confirm the picks
  ImageBox* Image8 = nullptr;
  ComboBox* Combo3 = nullptr;  // forecast range
  PictureButton* Command8 = nullptr;  // invert the locks
  ImageBox* Picture8 = nullptr;
  ImageBox* Picture9 = nullptr;
  ImageBox* Picture10 = nullptr;
  ::Frame* Frame15 = nullptr;
  ::Frame* Frame16 = nullptr;
  ControlArray<OptionButton> Option4;  // forecast methods 0..2, 3..5
  PictureButton* Command4 = nullptr;   // magic crystal
  CheckButton* Check1 = nullptr;       // keep on top
  PictureButton* Command7 = nullptr;   // magic wand

  // ---- Numbers affinity area
  ImageBox* Image9 = nullptr;
  CheckButton* Check3 = nullptr;
  ImageBox* Image11 = nullptr;
  ComboBox* Combo4 = nullptr;
  FlexGrid* VSF_C = nullptr;
  ImageBox* Image15 = nullptr;
  FlexGrid* VSF_D = nullptr;
  FlexGrid* VSF_E = nullptr;
  ImageBox* Image12 = nullptr;

  // ---- LOTO affinity chart
  FlexGrid* VSF_A = nullptr;
  Line* Line1 = nullptr;
  Line* TATE = nullptr;
  Line* YOKO = nullptr;
  ::Frame* Frame17 = nullptr;
  CheckButton* Check4 = nullptr;
  ComboBox* Combo5 = nullptr;
  ImageBox* Image14 = nullptr;
  ImageBox* Image13 = nullptr;

  ImageBox* Image10 = nullptr;  // banner
  ProgressBar* PB = nullptr;
  FlexGrid* SORT = nullptr;
  FlexGrid* VSF_KAKUTEI = nullptr;

  // ---- window state (positions 1..7 at index 1..7 of the per-position arrays)
  std::array<int, 8> LAST_NUM{};
  std::array<int, 8> GUUKI_SEL{};
  std::array<int, 8> ZOUGEN_SEL{};
  std::array<std::array<int, 6>, 8> YOSO_NUM{};
  std::array<std::array<std::array<qint16, 12>, 3>, 8> YOSO_FLG{};
  int HYO_MODE = 0;
  std::array<int, 7> LOCK_MODE{};
  qint16 RELOCK_FLG = 0;
  qint16 LOAD_FLG = 0;
  qint16 HL_MAX = 0;
  std::array<std::array<std::optional<int>, 2>, 7> MINMAX{};
  qint16 HANTEI_CNT = 0;
  std::array<std::array<std::array<int, 34>, 3>, 8> TOUSEN_FLG{};

  // The last draw that a choice applied (what the tables show), 0 before any.
  int appliedDraw() const { return appliedDraw_; }
  // The kind of table each position really shows (index position - 1).
  analysis::TableKind rowKind(int position) const { return rowKind_[size_t(position - 1)]; }

  // ---- procedures
  void CLR_SELECT();
  void SET_BALL(FlexGrid* header, int column, int row, int& number, const FlexGrid* grid);
  void SHOW_JIKAI(int n);
  void SHOW_TOUSEN(FlexGrid* table, const FlexGrid* grid, int column);
  void AISHOU_N(int start, const FlexGrid* grid) { digitAffinityView(start, grid, false); }
  void AISHOU_N_NEXT(int start, const FlexGrid* grid) { digitAffinityView(start, grid, true); }
  void AISHOU_LOTO(int start, const FlexGrid* grid) { lotoAffinityView(start, grid, false); }
  void AISHOU_LOTO_NEXT(int start, const FlexGrid* grid) { lotoAffinityView(start, grid, true); }

  // The forecast side.
  void SET_KOHO(const int& last, const int& change, const int& parity, const int& k);
  void DRAW_KOHO(FlexGrid* grid, int last, int change, int parity, int row);
  void SELECT_YOSO(FlexGrid* grid, std::array<std::array<qint16, 12>, 3>& flags, FlexGrid* strip,
                   forecast::Picks& picks);
  void MAGIC_YOSO(const FlexGrid* grid);
  void MAGIC_SUISHOU(const FlexGrid* grid);
  // The automatic pick that ends both forecasts (`crystal`: the magic
  // crystal's form), for the rows that were unlocked (index 1..7).
  void AUTO_SELECT(bool crystal, const std::array<bool, 8>& unlocked);

  // The tables of every open position of the current game in one kind,
  // then the header balls; HYO_MODE becomes the kind.
  void buildTables(analysis::TableKind kind, int start);
  void headerBalls(int row);
  void nextDraw(int n);

  // ---- handlers
  void Form_Load() override;
  void Form_Activate() override;
  void Combo1_Click();
  void Combo1_LostFocus();
  void Combo2_Click();
  void Check1_Click();
  void Check2_Click(int index);
  void Command1_Click();
  void Command2_Click();
  void Command6_Click();
  void Command8_Click();
  void Command3_Click();
  void Command4_Click();
  void Command7_Click();
  void Y_Click(int position);
  void Option1_Click(int index);
  void Option2_Click(int index);
  void Option3_Click(int index);
  void Option4_Click(int index);
  void Combo3_Change();
  void Check3_Click();
  void Combo4_Change();
  void Check4_Click();
  void Combo5_Change();
  void tableClick(int position);
  void VSF_A_MouseDown(int button, int shift, int x, int y);
  void VSF_A_MouseMove(int button, int shift, int x, int y);
  void Frame17_MouseDown(int button, int shift, int x, int y);
  void Frame17_MouseMove(int button, int shift, int x, int y);

 private:
  void buildControls();
  void buildPositionRow(int k);
  void buildRightPanel();
  void buildAffinityControls();
  // A picture label reading `w`, placed on `parent` in twips.
  static ImageBox* pictureLabel(QWidget* parent, const QString& w, int left, int top, int width, int height);
  void fillTable(analysis::TableKind kind, int position, int start);
  void paintTile(FlexGrid* grid, int row, int col, SpriteCell cell);
  void digitAffinityView(int start, const FlexGrid* grid, bool nextDraw);
  void lotoAffinityView(int start, const FlexGrid* grid, bool nextDraw);
  void affinityView();  // the current game's view for the applied last draw
  void relockRows(int start);
  void showRow(int k, bool shown);
  void clearPicks();
  const FlexGrid* drawGrid() const;  // the current game's hidden draw-table grid
  int newestDraw() const;            // 0 when the game has no draw
  // Draws are laid out by place, the oldest stored draw being place 1, so
  // that a gap in the draw numbers takes no cell: the newest place (the
  // count of draws) and the place of the applied draw. The draw after the
  // applied draw S is draw S + 1, stored or not (-1, which no draw has,
  // when S is not stored or is the largest draw number there can be).
  int newestPlace() const;
  int appliedPlace() const;
  int drawAfterApplied() const;
  analysis::TableKind kindOnShow() const;
  void reportReadError();
  void resetRow(int k);
  std::array<bool, 8> unlockedRows() const;
  // The forecasts' common start: empties the unlocked rows, sets every
  // choice to none and every button of the unlocked rows off.
  void clearForForecast(const std::array<bool, 8>& unlocked, bool advanceEachIndex);
  void advance();  // the progress bar by 10
  // Sets row k's parity or change button of a choice on (its click runs
  // when it was off).
  void pressParity(int k, forecast::Parity p);
  void pressChange(int k, forecast::Change c);
  void closingMessage(const QString& title);

  std::array<FlexGrid*, kPositions> tables_{};
  std::array<FlexGrid*, kPositions> headers_{};
  std::array<analysis::TableKind, kPositions> rowKind_{};
  int appliedDraw_ = 0;
  // Combo1's list, N down to 1, its items made on demand.
  class DrawNumberModel* drawList_ = nullptr;
  int loadedBallCnt_ = 0;  // the game the window was last loaded for
  bool centred_ = false;   // centred on the screen by its first load
  float chartDownX_ = 0, chartDownY_ = 0, panelDownX_ = 0, panelDownY_ = 0;
};
