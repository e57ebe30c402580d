#pragma once

#include <QDate>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "app/windows.h"
#include "main_window/ball_pictures.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/form.h"

// The main window "当選番号リスト": the game buttons, the buttons that open
// the other windows, the draw list of every game, the hidden draw-table grids
// and the ball sprite with its scratch pictures.
class frmMAIN : public Form {
  Q_OBJECT
 public:
  frmMAIN();
  ~frmMAIN() override;

  // ---- controls
  ControlArray<OptionButton> Option1;  // game buttons, game index order
  OptionGroup* gameGroup = nullptr;
  PictureButton* Command1 = nullptr;  // entry window
  PictureButton* Command2 = nullptr;  // analysis window
  PictureButton* Command3 = nullptr;  // exit
  PictureButton* Command4 = nullptr;  // interval window
  PictureButton* Command5 = nullptr;  // mark-card window
  PictureButton* Command6 = nullptr;  // past predictions
  PictureButton* Command8 = nullptr;  // neighbours of the search hits
  CheckButton* Check1 = nullptr;      // keep on top
  CheckButton* Check2 = nullptr;      // search mode STR / BOX
  ProgressBar* PB = nullptr;
  Label* Label1 = nullptr;  // count of shown draws
  ImageBox* Image1 = nullptr;
  ImageBox* Image2 = nullptr;
  ControlArray<TextBox> Text1;  // search boxes 0..6
  FlexGrid* VSF = nullptr;      // search keypad
  ControlArray<OptionButton> Option2;  // on the keypad: BOX, STR
  OptionGroup* searchGroup = nullptr;
  ImageBox* Image3 = nullptr;   // CLEAR
  ImageBox* Image4 = nullptr;   // BACK
  ImageBox* Image13 = nullptr;  // keypad tab

  // Draw lists and hidden draw-table grids, game index order.
  FlexGrid* VSF_loto7 = nullptr;
  FlexGrid* VSF_loto6 = nullptr;
  FlexGrid* VSF_mini = nullptr;
  FlexGrid* VSF_n4 = nullptr;
  FlexGrid* VSF_n3 = nullptr;
  FlexGrid* loto7 = nullptr;
  FlexGrid* loto6 = nullptr;
  FlexGrid* miniloto = nullptr;
  FlexGrid* numbers4 = nullptr;
  FlexGrid* numbers3 = nullptr;
  FlexGrid* listGrid(int game) const { return lists_[size_t(game)]; }
  FlexGrid* tableGrid(int game) const { return tables_[size_t(game)]; }

  // Sprite BALL and the scratch pictures IC, DEL_P, YOSO, mIC, JIKAI, A..E.
  BallPictures pics;

  // ---- state
  std::array<qint16, 5> TOP_ROW{1, 1, 1, 1, 1};
  qint16 SKIP_LOSTFOCUS = 0;

  // ---- public procedures
  void GET_ALLDATA() { GET_ALLDATA(nullptr); }
  // Every game's hidden table and list read again (after an update), with
  // one wait for another program that holds the file, ending on the
  // current game. A table or list that cannot be read keeps what it showed
  // (the list is read again when its game is next chosen). No message is
  // shown: per game the reason it was not read whole ("" when it was) comes
  // back for the caller's one message. The window keeps showing its lists,
  // count and size until the reads are done, then shows the current game's
  // new list in one go.
  std::array<QString, 5> rereadAll();
  // Game X's switch, its list read first when its flag is set: the window
  // shows what it showed until X's list is read, then X at once.
  void KOSIN(int X);
  void PRINT_NUM(double PX, double PY, int BX, int BY, int cx, int cy) { pics.PRINT_NUM(PX, PY, BX, BY, cx, cy); }
  void SHOW_COUNT(FlexGrid* grid);
  void SET_KEYBOARD();
  // One routine for the five games' list loaders and redraw handlers.
  // `inSight` false: the list is read while another game's list is shown,
  // whose count stays.
  void loadList(int game, bool inSight = true);
  void drawRows(int game, int top);
  void drawRow(int game, int row);

  // ---- handlers
  void Form_Load() override;
  void Form_Activate() override;
  void Form_QueryUnload(bool& cancel) override;
  void Form_Unload() override;
  void Form_KeyDown(int& keyCode, int shift) override;
  void Form_KeyPress(int& keyAscii) override;
  void Option1_Click(int index);
  void Check1_Click();
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  void Command5_Click();
  void Command6_Click();
  void Command8_Click();

  // ---- the number search
  void Text1_GotFocus(int k);
  void Text1_LostFocus(int k);
  void Text1_KeyPress(int& k, int keyAscii);
  void Check2_Click();
  void Option2_Click();  // either mode button: Check2 follows the one now on
  void VSF_Click();       // a key of the keypad
  void Image13_Click();   // the keypad's tab
  void Image4_Click();    // delete one
  void Image3_Click();    // all clear
  // The search as other windows drive it (focus events alone do not reach
  // a window that is not active): the pass of leaving box k, and every box
  // emptied without a search.
  void leaveSearchBox(int k);
  void clearSearchBoxes();
  void showEveryDraw();  // every row of the current list shown again

  // False when the load could not open the draw database (the program ends).
  bool started() const { return started_; }
  // Ends the program at once (the database connection closed), without
  // asking the other windows: for a failure the program cannot go on from.
  void endProgram();

 signals:
  void programEnded();

 private:
  // Reads the five tables, or takes them from `ahead` (read at start-up).
  void GET_ALLDATA(struct StartupRead* ahead);
  void SET_GRID(int p);
  void switchGame(int index);
  // The game switch of game `index` run through its button (off, then on)
  // for a list read just before: it is shown as read, not read again.
  void switchToReadList(int index);
  void reportError(const QString& text);
  // While rereadAll() runs: notes why game `game` was not read and returns
  // true (nothing is shown); false otherwise.
  bool noteUnread(int game, const QString& why);
  void buildControls();
  void searchPass(int k);
  void searchClose();
  void showAllRows(FlexGrid* g);
  // The current list's rows as the search compares them, and their hidden flags.
  void applySearch(const std::function<void(const QStringList&, const std::vector<std::vector<QString>>&,
                                            std::vector<bool>&)>& filter);

  std::array<FlexGrid*, 5> lists_{};
  std::array<FlexGrid*, 5> tables_{};
  // Per game, the connection's change count when its table was last read
  // into tables_ (-1: not read): while the window loads, a list whose table
  // is unchanged since takes the records read there instead of reading again.
  std::array<qint64, 5> tableReadAt_{-1, -1, -1, -1, -1};
  // The lists' records read ahead at start-up, for the load only.
  std::array<std::unique_ptr<GridBinding>, 5> aheadLists_;
  std::array<QString, 5> tableProblem_;  // why a game's table cannot be read, "" when it can
  bool started_ = false;
  bool inLoad_ = false;        // Form_Load running: errors are collected
  QStringList loadErrors_;
  int bindingGame_ = -1;       // the list being bound to a fresh read
  bool listReadAhead_ = false;  // switchToReadList() running: no list is read
  std::array<QString, 5>* unread_ = nullptr;  // rereadAll() running: why each game was not read
  bool ending_ = false;
};

// The main window, loaded on first use.
inline frmMAIN* mainWindow() { return windows::load<frmMAIN>(); }
inline bool mainWindowLoaded() { return windows::isLoaded(Window::Main); }
