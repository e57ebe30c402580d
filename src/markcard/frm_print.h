#pragma once

#include <array>
#include <optional>

#include "app/windows.h"
#include "base/database.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/form.h"
#include "platform/xls_report.h"

struct GameInfo;

// The mark-card window "マークカード印刷": the chosen numbers of the current
// game, every ticket combination of them, the purchase list, the number
// keyboard, the saved chosen-number lists and (with the printing side) the
// mark sheets. It keeps the game it was loaded for.
class frmPRINT : public Form {
  Q_OBJECT
 public:
  frmPRINT();
  ~frmPRINT() override;

  // ---- controls
  FlexGrid* S1 = nullptr;   // chosen numbers, one row of 20 cells
  FlexGrid* VSF = nullptr;  // number keyboard
  FlexGrid* Y1 = nullptr;   // every combination
  FlexGrid* Y2 = nullptr;   // purchase list
  FlexGrid* S2 = nullptr;   // saved chosen-number lists
  FlexGrid* SRT = nullptr;  // sort buffer
  Label* Label1 = nullptr;  // combinations
  Label* Label2 = nullptr;  // chosen (highlighted) numbers
  Label* Label3 = nullptr;  // purchase rows
  Label* Label4 = nullptr;  // next draw number
  ImageBox* Image6 = nullptr;
  ImageBox* Image10 = nullptr;
  ImageBox* Image11 = nullptr;
  ImageBox* Image15 = nullptr;
  ImageBox* Image13 = nullptr;  // keyboard tab
  ComboBox* Combo1 = nullptr;   // mark-sheet printer
  ComboBox* Combo2 = nullptr;   // normal default printer
  ImageBox* Image16 = nullptr;
  ImageBox* Image17 = nullptr;
  CheckButton* Check1 = nullptr;
  PictureButton* Command1 = nullptr;  // close
  PictureButton* Command2 = nullptr;  // combinations of the highlighted numbers
  PictureButton* Command3 = nullptr;  // print the mark sheets
  PictureButton* Command4 = nullptr;  // invert the highlights
  PictureButton* Command5 = nullptr;  // save the purchase list
  PictureButton* Command6 = nullptr;  // past predictions
  PictureButton* Command7 = nullptr;  // save the chosen numbers
  PictureButton* Command8 = nullptr;  // saved lists panel
  PictureButton* Command9 = nullptr;  // memo
  ImageBox* Image18 = nullptr;  // bulk transfer
  ImageBox* Image19 = nullptr;  // delete the purchase list
  ImageBox* Image20 = nullptr;  // random pick
  ControlArray<OptionButton> Option1;  // Numbers buy type
  OptionGroup* buyGroup = nullptr;
  std::array<ImageBox*, 6> Logos{};  // Image1..5 (index = number)
  ControlArray<ImageBox> Image12;   // mark cards 0..4
  ImageBox* MARK = nullptr;        // the mark printed on every bubble
  XlsReport* XlsReport1 = nullptr;  // the report component of the mark sheets and the memo
  ImageBox* Image7 = nullptr;
  ImageBox* Image9 = nullptr;
  ImageBox* Image14 = nullptr;

  // ---- window variables
  std::array<int, 44> SEL_FLG{};
  std::array<int, 44> USE_FLG{};
  qint16 SEL_ONLY_FLG = 0;
  qint16 DIRECT_FLG = 0;
  qint16 RELOAD_FLG = 0;
  qint16 reportSetting = 0;  // handed to the report component when printing
  Database cnn2;             // the history database, opened per command

  // The game (BALL_CNT) the window was loaded for.
  int loadedBallCnt() const { return loadedBallCnt_; }

  // Appends the ticket `ticketText` (TicketText of the window's game) to the
  // purchase list as the adopt button does: running number, balls or
  // tiles, delete and check buttons; Label3 follows. It does not look for
  // the ticket in the list first. False, with nothing changed, when the
  // text is no ticket of the window's game.
  bool appendPurchase(const QString& ticketText);

  // ---- procedures
  void Get_KUMIAWASE();
  void Get_JIKAI();
  void SET_KEYBOARD();
  // Adds the ticket of combination row r to the purchase list, once.
  void ADOPT_TICKET(int r);
  void DRAW_ROWS_Y1(int top);
  void DRAW_ROWS_Y2(int top);
  void drawRowY1(int row);  // one row of the combinations / purchase list
  void drawRowY2(int row);
  void DRAW_ROWS_S2(int top);
  // Saves the purchase list; false when the save failed (the user has been told).
  bool savePurchaseList();
  // The mark sheets of the game, one routine behind the games' names.
  void PRINT_loto7() { printMarkSheets(); }
  void PRINT_loto6() { printMarkSheets(); }
  void PRINT_mini() { printMarkSheets(); }
  void PRINT_n4() { printMarkSheets(); }
  void PRINT_n3() { printMarkSheets(); }
  void REPORT_OUT();

  // ---- handlers
  void Form_Load() override;
  void Form_QueryUnload(bool& cancel) override;
  void Form_Unload() override;
  void Combo1_Click();
  void Combo2_Click();
  void Check1_Click();
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command3_KeyDown(int& keyCode, int shift);
  void Command9_Click();
  void Command4_Click();
  void Command5_Click();
  void Command6_Click();
  void Command7_Click();
  void Command8_Click();
  void Image13_Click();
  void Image18_Click();
  void Image19_Click();
  void Image20_Click();
  void S1_Click();
  void VSF_Click();
  void Y1_Click();
  void Y2_Click();
  void S2_Click();

 private:
  // The window's caption, also the title of its message boxes.
  static const QString kTitle;

  void buildControls();
  const GameInfo& game() const;
  // False (with a message) when the current game is no longer the window's.
  bool gameStillCurrent();
  bool openHistory();
  // The next draw a save files its numbers under; nullopt (the user told
  // why) when the window names none.
  std::optional<int> drawToSaveFor();
  // The purchase list's layout and one row at its end; pictures when `draw`.
  void appendRow(const QString& text, bool draw);
  void paintEntries(FlexGrid* grid, int row, int col, const QString& text, int count);
  void paintButton(FlexGrid* grid, int row, int col, int sx, int sy);
  void paintChosen(int cell, int v, bool highlighted);
  void highlightCount();
  void setLabel2(int count);
  void printMarkSheets();
  // The purchase rows to print, empty rows left out; false (with a message)
  // when a row is no ticket of the window's game.
  bool ticketsToPrint(QStringList* tickets);
  bool printersSet();

  int loadedBallCnt_ = 0;
  bool takeSavedList_ = false;  // the next load takes KAKUTEI_NUM whatever FROM_MAIN says
  bool saveAsked_ = false;      // the close button has offered the save already
  bool lastDrawIsLargest_ = false;  // the newest draw has the largest draw number: no next draw
};
