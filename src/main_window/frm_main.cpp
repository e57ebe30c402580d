#include "main_window/frm_main.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPainter>
#include <algorithm>
#include <utility>

#include "app/faces.h"
#include "app/query_grid.h"
#include "app/quorv_bas.h"
#include "app/startup_read.h"
#include "base/draw_database.h"
#include "base/draw_list.h"
#include "base/draw_rows.h"
#include "base/games.h"
#include "base/numbers.h"
#include "base/search_filter.h"
#include "base/sprite_cells.h"
#include "platform/busy.h"
#include "platform/messagebox.h"
#include "platform/ui_font.h"

namespace {
const QColor kListBack = colors::fromBGR(0xC0FFFF);  // light yellow, lists and search boxes
const QString kListTip = QStringLiteral("回数ヘッダをクリックしてソート出来ます。");
const QString kTitle = QStringLiteral("当選番号リスト");

// Number k (main numbers first, then the bonus numbers) of a row; false
// when the cell holds no whole number of the game's range (nothing is drawn
// for it then).
bool cellNumber(const FlexGrid* g, int row, int k, const GameInfo& game, int* value) {
  const std::optional<int> v = drawrows::number(*g, row, k);
  if (!v || !game.holds(*v)) return false;
  *value = *v;
  return true;
}
}  // namespace

frmMAIN::frmMAIN() { buildControls(); }

frmMAIN::~frmMAIN() = default;

void frmMAIN::buildControls() {
  setCaption(kTitle);
  setBorderStyle(FixedSingle);
  setMinButton(false);
  setMaxButton(false);
  setBackFace([](QPainter& p, const QRect& r, bool) { paintMainBackground(p, r); });

  // Maker's logo lies under the list area: create it first.
  Image2 = new ImageBox(this);
  twips::place(Image2, 2280, 4080, 2160, 1395);
  Image2->setFace([](QPainter& p, const QRect& r, bool) { paintMakerLogo(p, r); });

  gameGroup = new OptionGroup(this);
  for (int i = 0; i < 5; ++i) {
    auto* b = Option1.set(i, new OptionButton(this));
    b->setGroup(gameGroup);
    twips::place(b, 90, 90 + 780 * i, 2115, 765);
    b->setFace([i](QPainter& p, const QRect& r, bool down) { paintGameLogo(p, r, i, down); });
    b->setAccessibleName(QString::fromLatin1(gameByIndex(i).name));
  }
  Option1.connectAll(&OptionButton::optionClick, [this](int i) { Option1_Click(i); });
  // A game button passes the focus on when it gets it.
  Option1.connectAll(&ControlEvents::gotFocus, [](int) { SEND_TAB(0); });

  auto command = [this](int top, int height, const QString& words, FaceFigure fig, const QString& tip) {
    auto* b = new PictureButton(this);
    twips::place(b, 90, top, 2115, height);
    b->setFace([words, fig](QPainter& p, const QRect& r, bool down) { paintCommandFace(p, r, words, down, fig); });
    b->setAccessibleName(words);
    if (!tip.isEmpty()) b->setToolTip(tip);
    return b;
  };
  Command2 = command(3990, 1515, QStringLiteral("番号予想"), FaceFigure::Forecast,
                     QStringLiteral("次回予想数字の分析画面を表示"));
  Command4 = command(5520, 585, QStringLiteral("出現間隔"), FaceFigure::None, QStringLiteral("出現間隔表の表示"));
  Command5 = command(6120, 585, QStringLiteral("予想作成"), FaceFigure::None,
                     QStringLiteral("予想数字の組合せ作成とマークシート印刷"));
  Command6 = command(6720, 585, QStringLiteral("予想履歴"), FaceFigure::None, QStringLiteral("予想履歴画面の表示"));
  Command1 = command(7320, 1035, QStringLiteral("当選番号登録"), FaceFigure::Figure, QStringLiteral("当選番号の登録"));
  Command3 = command(8370, 915, QStringLiteral("閉じる"), FaceFigure::ExitSign, QString());
  connect(Command1, &PictureButton::commandClick, this, &frmMAIN::Command1_Click);
  connect(Command2, &PictureButton::commandClick, this, &frmMAIN::Command2_Click);
  connect(Command3, &PictureButton::commandClick, this, &frmMAIN::Command3_Click);
  connect(Command4, &PictureButton::commandClick, this, &frmMAIN::Command4_Click);
  connect(Command5, &PictureButton::commandClick, this, &frmMAIN::Command5_Click);
  connect(Command6, &PictureButton::commandClick, this, &frmMAIN::Command6_Click);
  // The buttons of windows that the program (or a test) has not provided stay disabled.
  Command1->setEnabled(windows::provided(Window::Entry));
  Command4->setEnabled(windows::hasIntervalGame());
  Command5->setEnabled(windows::provided(Window::MarkCard));
  Command6->setEnabled(windows::provided(Window::History));

  Check1 = new CheckButton(this);
  twips::place(Check1, 1770, 8370, 405, 375);
  Check1->setFace([](QPainter& p, const QRect& r, bool down) { paintStackedWindows(p, r, down); });
  connect(Check1, &CheckButton::checkClick, this, &frmMAIN::Check1_Click);
  Check1->raise();

  PB = new ProgressBar(this);
  twips::place(PB, 60, 10260, 2085, 60);
  PB->setTextVisible(false);
  PB->setVisible(false);

  Image1 = new ImageBox(this);
  twips::place(Image1, 2820, 0, 1650, 330);
  Image1->setFace([](QPainter& p, const QRect& r, bool) { paintCountFrame(p, r); });
  Label1 = new Label(this);
  twips::place(Label1, 3390, 30, 765, 285);
  Label1->setTransparent(true);
  Label1->setForeColor(Qt::white);
  Label1->setFont(uiFont(12, true));
  Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label1->setShrinkToFit(true);  // counts of 100,000 and more show whole

  Check2 = new CheckButton(this);
  twips::place(Check2, 2250, 30, 555, 315);
  Check2->setFace([](QPainter& p, const QRect& r, bool down) {
    paintSmallFace(p, r, down ? QStringLiteral("BOX") : QStringLiteral("STR"), down);
  });
  Check2->setToolTip(QStringLiteral("ボックス検索かストレート検索の切替え"));

  for (int k = 0; k < 7; ++k) {
    auto* t = Text1.set(k, new TextBox(this));
    twips::place(t, 2250 + 450 * k, 345, 435, 390);
    t->setBackColor(kListBack);
    t->setRightAligned(true);
    t->setFont(uiFont(15.75, true));
  }
  Text1(6)->setVisible(false);
  Text1.connectAll(&ControlEvents::gotFocus, [this](int k) { Text1_GotFocus(k); });
  Text1.connectAll(&ControlEvents::lostFocus, [this](int k) { Text1_LostFocus(k); });
  Text1.connectAll(&ControlEvents::keyPress, [this](int k, int& keyAscii) { Text1_KeyPress(k, keyAscii); });
  connect(Check2, &CheckButton::checkClick, this, &frmMAIN::Check2_Click);

  Command8 = new PictureButton(this);
  twips::place(Command8, 4500, 30, 915, 315);
  Command8->setFace([](QPainter& p, const QRect& r, bool down) {
    paintSmallFace(p, r, QStringLiteral("前後表示"), down);
  });
  Command8->setToolTip(QStringLiteral("検索結果の次の回の当選番号を表示"));

  // Search keypad, lying left of the window's edge until slid in.
  VSF = new FlexGrid(this);
  twips::place(VSF, -3180, 5580, 3540, 1635);
  // A press on a key takes the focus to the keypad (a search box that held
  // it runs its pass before the key's number goes in); a click on the
  // pictures it holds (the tab, delete one, all clear) moves no focus. The
  // keypad stays in the Tab order.
  VSF->setFocusPolicy(Qt::TabFocus);
  connect(VSF, &FlexGrid::mouseDown, this, [this] { VSF->setFocus(Qt::MouseFocusReason); });
  searchGroup = new OptionGroup(this);
  const char* const modes[2] = {"BOX", "STR"};
  const char* const modeTips[2] = {"ボックス検索", "ストレート検索"};
  const int modeLeft[2] = {930, 1410}, modeWidth[2] = {495, 525};
  for (int i = 0; i < 2; ++i) {
    auto* b = Option2.set(i, new OptionButton(VSF));
    b->setGroup(searchGroup);
    twips::place(b, modeLeft[i], 1260, modeWidth[i], 315);
    const QString word = QString::fromLatin1(modes[i]);
    b->setFace([word](QPainter& p, const QRect& r, bool down) { paintSmallFace(p, r, word, down); });
    b->setToolTip(QString::fromUtf8(modeTips[i]));
  }
  Option2(1)->setValue(true);
  Option2.connectAll(&OptionButton::optionClick, [this](int) { Option2_Click(); });
  Image4 = new ImageBox(VSF);
  twips::place(Image4, 1950, 1260, 600, 300);
  Image4->setFace([](QPainter& p, const QRect& r, bool) { paintSmallFace(p, r, QStringLiteral("BACK"), false); });
  Image4->setToolTip(QStringLiteral("一文字削除"));
  Image3 = new ImageBox(VSF);
  twips::place(Image3, 2550, 1260, 600, 300);
  Image3->setFace([](QPainter& p, const QRect& r, bool) { paintSmallFace(p, r, QStringLiteral("CLEAR"), false); });
  Image3->setToolTip(QStringLiteral("オールクリヤー"));
  Image13 = new ImageBox(VSF);
  twips::place(Image13, 3150, 120, 375, 1320);
  Image13->setFace([](QPainter& p, const QRect& r, bool) { paintKeypadTab(p, r); });
  Image13->setToolTip(QStringLiteral("当選番号検索キーボードを表示"));
  connect(Image13, &ImageBox::imageClick, this, &frmMAIN::Image13_Click);
  connect(Image4, &ImageBox::imageClick, this, &frmMAIN::Image4_Click);
  connect(Image3, &ImageBox::imageClick, this, &frmMAIN::Image3_Click);
  connect(VSF, &FlexGrid::cellClicked, this, &frmMAIN::VSF_Click);
  connect(Command8, &PictureButton::commandClick, this, &frmMAIN::Command8_Click);

  // Draw lists, one visible at a time.
  FlexGrid** listVars[5] = {&VSF_loto7, &VSF_loto6, &VSF_mini, &VSF_n4, &VSF_n3};
  FlexGrid** tableVars[5] = {&loto7, &loto6, &miniloto, &numbers4, &numbers3};
  for (int g = 0; g < 5; ++g) {
    auto* list = new FlexGrid(this);
    list->setToolTip(kListTip);
    list->setFixedRows(1);
    list->setFixedCols(1);
    list->setRowHeightAll(kListRowHeight);
    list->setGridBackColor(kListBack);
    list->setGridFont(uiFont(g == 4 ? 11.25 : 12));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHeaderSort(true);
    twips::place(list, kListLeft, kListTop, drawListLayout(g).gridWidth, kListHeight);
    list->setVisible(false);
    connect(list, &FlexGrid::afterScroll, this, [this, g](int, int, int newTop, int) { drawRows(g, newTop); });
    connect(list, &FlexGrid::afterSort, this, [this, g](int, int) { drawRows(g, TOP_ROW[size_t(g)]); });
    list->setRowPainter([this, g](int row) { drawRow(g, row); });
    lists_[size_t(g)] = *listVars[g] = list;

    auto* table = new FlexGrid(this);
    twips::place(table, 0, 0, 5535, 375);
    table->setVisible(false);
    tables_[size_t(g)] = *tableVars[g] = table;
  }
  Check1->raise();
  VSF->raise();  // the slid-in keypad and its tab lie over the list
}

// ---------------------------------------------------------------- load

void frmMAIN::Form_Load() {
  inLoad_ = true;
  loadErrors_.clear();
  BALL_CNT = 6;
  KOSIN_FLG.fill(TRUE_FLG);
  TOP_ROW.fill(1);
  Check1->setValue(0);
  const QString path = drawdb::drawDatabasePath();
  auto cannotStart = [this, &path](const QString& why) {
    inLoad_ = false;
    started_ = false;
    loadErrors_.clear();
    DB_CONN.close();
    MsgBox(this, QStringLiteral("当選番号データベースを開けません。\n%1\n\n%2\n\nLumarixを終了します。").arg(path, why),
           MsgIcon::Critical, QStringLiteral("Lumarix"));
  };
  // The file may have been opened and read while the program started.
  std::unique_ptr<StartupRead> ahead = takeStartupRead(path);
  if (ahead && ahead->opened) DB_CONN = std::move(ahead->connection);  // the worker's connection, taken over
  if (ahead ? !ahead->opened : !DB_OPEN(path)) {
    cannotStart(ahead ? ahead->openError : DB_CONN.lastError());
    return;
  }
  GET_ALLDATA(ahead.get());
  if (std::all_of(tableProblem_.begin(), tableProblem_.end(), [](const QString& p) { return !p.isEmpty(); })) {
    QStringList problems;
    for (const QString& p : tableProblem_) problems << p;
    cannotStart(QStringLiteral("このファイルは当選番号データベースではありません。\n") + problems.join('\n'));
    return;
  }
  started_ = true;
  SKIP_LOSTFOCUS = FALSE_FLG;
  twips::setHeight(this, kMainWindowHeight);
  for (int game : startupGameOrder(systemDate())) Option1(game)->setValue(true);
  setKeyPreview(true);
  centerOnScreen();
  inLoad_ = false;
  for (auto& b : aheadLists_) b.reset();
  if (!loadErrors_.isEmpty()) {
    MsgBox(this, loadErrors_.join(QStringLiteral("\n\n")), MsgIcon::Exclamation, kTitle);
    loadErrors_.clear();
  }
}

void frmMAIN::reportError(const QString& text) {
  if (inLoad_) {
    if (!loadErrors_.contains(text)) loadErrors_ << text;
    return;
  }
  MsgBox(this, text, MsgIcon::Exclamation, kTitle);
}

void frmMAIN::Form_Activate() {
  if (BALL_CNT < 3 || BALL_CNT > 7) return;
  OptionButton* b = Option1(7 - BALL_CNT);
  if (b && !b->value()) b->setValue(true);
}

void frmMAIN::Form_KeyPress(int& keyAscii) {
  if (keyAscii == keys::Key::Return) keyAscii = 0;
}

void frmMAIN::Form_KeyDown(int& keyCode, int shift) { KEY_MOVE(keyCode, shift); }

// ---------------------------------------------------------------- game switch

void frmMAIN::Option1_Click(int index) { switchGame(index); }

void frmMAIN::switchGame(int i) {
  for (FlexGrid* g : lists_) g->setVisible(false);
  for (int k = 0; k < 7; ++k) Text1(k)->setText(QString());
  for (int k = 3; k < 7; ++k) Text1(k)->setVisible(false);
  for (int k = i; k <= 6; ++k) Text1(6 - k)->setVisible(true);

  if (KOSIN_FLG[size_t(i)] != 0 && !listReadAhead_) loadList(i);
  if (ending_) return;
  const DrawListLayout& layout = drawListLayout(i);
  twips::setWidth(this, layout.windowWidth);
  twips::setWidth(lists_[size_t(i)], layout.gridWidth);
  BALL_CNT = qint16(7 - i);
  // Only the list of the game now current stays visible.
  for (int g = 0; g < 5; ++g) lists_[size_t(g)]->setVisible(g == i);

  for (FlexGrid* g : lists_) g->setRedraw(true);
  SET_KEYBOARD();
  SHOW_COUNT(lists_[size_t(7 - BALL_CNT)]);
}

void frmMAIN::KOSIN(int X) {
  if (X < 0 || X > 4) return;
  // Read before the switch hides the list in sight, so that the window
  // changes once, from the list it showed to game X's new one.
  if (KOSIN_FLG[size_t(X)] != 0) loadList(X, !lists_[size_t(X)]->isHidden());
  if (ending_) return;
  switchToReadList(X);
}

void frmMAIN::switchToReadList(int index) {
  // A list that could not be read keeps its flag, and its message has been
  // given: the switch does not try it again.
  listReadAhead_ = true;
  Option1(index)->setValue(false);
  Option1(index)->setValue(true);
  listReadAhead_ = false;
}

void frmMAIN::GET_ALLDATA(StartupRead* ahead) {
  // Another program that holds the file is waited for once, not per table.
  const SharedWait once(DB_CONN);
  // A table that is missing or has other columns than its game's is not
  // read at all: its numbers would land in the wrong places. One that could
  // not be looked at once the program runs is not known to be wrong: it is
  // tried again later.
  std::array<QString, 5> unexamined;
  tableProblem_ = ahead ? ahead->problems : drawdb::tableProblems(DB_CONN, inLoad_ ? nullptr : &unexamined);
  QStringList failed;
  for (int g = 0; g < 5; ++g) {
    FlexGrid* grid = tables_[size_t(g)];
    QString& problem = tableProblem_[size_t(g)];
    tableReadAt_[size_t(g)] = -1;
    aheadLists_[size_t(g)].reset();
    bool read = false;
    QString error;
    QString line;  // the line of the message when it fails
    ReadAhead* t = ahead && problem.isEmpty() ? &ahead->tables[size_t(g)] : nullptr;
    if (!unexamined[size_t(g)].isEmpty()) {
      error = unexamined[size_t(g)];
      line = std::exchange(problem, QString());
    } else if (t && !t->ok) {
      error = t->error;
    } else if (t && t->table && t->table->finishOn(grid)) {
      read = true;
      aheadLists_[size_t(g)] = std::move(t->list);
    } else if (problem.isEmpty()) {
      read = bindQuery(grid, DB_CONN, drawdb::allDrawsStatement(g));
      error = DB_CONN.lastError();
    }
    if (read) {
      tableReadAt_[size_t(g)] = DB_CONN.totalChanges();
      continue;
    }
    // A table found wrong is emptied; one that could not be read keeps the
    // draws it held (binding changes a grid only once the read has ended).
    if (!problem.isEmpty()) {
      grid->clear();
      grid->setRows(1);
    }
    if (noteUnread(g, problem.isEmpty() ? error : problem)) continue;
    if (line.isEmpty())
      line =
          problem.isEmpty() ? QStringLiteral("%1: %2").arg(QString::fromLatin1(gameByIndex(g).name), error) : problem;
    failed << line;
  }
  if (!failed.isEmpty())
    reportError(QStringLiteral("当選番号を読み込めませんでした。\n%1").arg(failed.join('\n')));
}

std::array<QString, 5> frmMAIN::rereadAll() {
  std::array<QString, 5> unread;
  const SharedWait once(DB_CONN);
  unread_ = &unread;
  KOSIN_FLG.fill(TRUE_FLG);
  GET_ALLDATA();
  // Every list is read (its flag is set), the current game's last, while
  // the window goes on showing the lists, count and size it showed; only
  // then does the current game's switch show its new list, at its own size.
  const int current = BALL_CNT >= 3 && BALL_CNT <= 7 ? gameIndexOf(BALL_CNT) : 0;
  for (int g = 0; g < 5; ++g)
    if (g != current) loadList(g, false);
  loadList(current, !lists_[size_t(current)]->isHidden());
  if (!ending_) switchToReadList(current);
  unread_ = nullptr;
  update();
  return unread;
}

bool frmMAIN::noteUnread(int game, const QString& why) {
  if (!unread_) return false;
  QString& noted = (*unread_)[size_t(game)];
  if (noted.isEmpty()) noted = why.isEmpty() ? Database::reasonOf(0) : why;
  return true;
}

void frmMAIN::SHOW_COUNT(FlexGrid* grid) {
  int shown = 0;
  for (int r = 1; r < grid->rows(); ++r)
    if (!grid->rowHidden(r)) ++shown;
  Label1->setCaption(numbers::groupedCount(shown));
}

void frmMAIN::SET_KEYBOARD() {
  VSF->clear();
  VSF->setFixedRows(0);
  VSF->setFixedCols(0);
  VSF->setRows(5);
  VSF->setCols(10);
  VSF->setRowHeightAll(315);
  for (int c = 0; c < 10; ++c) VSF->setColWidth(c, 315);
  const GameInfo& game = gameByBallCnt(BALL_CNT);
  auto key = [this](int row, int col, SpriteCell face, int code) {
    pics.paintCell(pics.IC, 0, 0, face);
    VSF->setCellPicture(row, col, pics.IC.image());
    VSF->setTextMatrix(row, col, QString::number(code));
    pics.IC.setPicture(pics.DEL_P.image());
  };
  if (game.isNumbers) {
    for (int p = 0; p < game.ballCnt; ++p)
      for (int d = 0; d <= 9; ++d) key(p, d, sprite::digitCode(digitCode(p, d)), digitCode(p, d));
  } else {
    for (int k = 1; k <= game.maxNumber; ++k) key((k - 1) / 10, (k - 1) % 10, sprite::key(k), k);
  }
}

// ---------------------------------------------------------------- lists

void frmMAIN::SET_GRID(int p) {
  struct HeaderCell {
    PictureBox* box;
    SpriteCell label;
  };
  const HeaderCell headers[5] = {{&pics.A, sprite::labelDrawNumber}, {&pics.B, sprite::labelWinning},
                                 {&pics.C, sprite::labelBonus}, {&pics.D, sprite::labelEvenOdd},
                                 {&pics.E, sprite::labelChange}};
  for (const HeaderCell& h : headers) {
    h.box->clear();
    pics.paintCell(*h.box, 0, 0, h.label);
  }
  if (p < 0 || p > 4) return;
  const DrawListLayout& l = drawListLayout(p);
  FlexGrid* g = lists_[size_t(p)];
  g->setCols(l.cols);
  g->setColWidth(0, 20);
  g->setColWidth(1, 900);
  g->setColAlignment(1, FlexGrid::flexAlignCenterCenter);
  for (int c = l.firstNumber; c < l.ballCol; ++c) g->setColWidth(c, 0);
  g->setColWidth(l.ballCol, l.ballWidth);
  if (l.bonusCol >= 0) g->setColWidth(l.bonusCol, l.bonusWidth);
  g->setColWidth(l.evenOddCol, l.markWidth);
  g->setColWidth(l.changeCol, l.markWidth);
  g->setTextMatrix(0, 1, QString());
  twips::place(g, kListLeft, kListTop, l.gridWidth, kListHeight);
  auto header = [g](int col, PictureBox& box) {
    g->setCellPictureAlignment(0, col, FlexGrid::flexAlignCenterCenter);
    g->setCellPicture(0, col, box.image());
  };
  header(1, pics.A);
  header(l.ballCol, pics.B);
  if (l.bonusCol >= 0) header(l.bonusCol, pics.C);
  header(l.evenOddCol, pics.D);
  header(l.changeCol, pics.E);
}

void frmMAIN::loadList(int game, bool inSight) {
  FlexGrid* g = lists_[size_t(game)];
  const DrawListLayout& l = drawListLayout(game);
  const GameInfo& info = gameByIndex(game);
  g->setRedraw(false);
  if (KOSIN_FLG[size_t(game)] != 0 && !tableProblem_[size_t(game)].isEmpty()) {
    // Told already when the tables were read: an empty list, the flag kept
    // so that a later switch tries again.
    g->clear();
    g->setRows(1);
    SET_GRID(game);
  } else if (KOSIN_FLG[size_t(game)] != 0) {
    // Binding reports a scroll back to the first row; the rows are drawn
    // below, once the grid is laid out. The binding makes room for the
    // picture columns that SET_GRID adds.
    int records = 0;
    bindingGame_ = game;
    bool read = true;
    FlexGrid* table = tables_[size_t(game)];
    if ((inLoad_ || unread_) && tableReadAt_[size_t(game)] >= 0 &&
        tableReadAt_[size_t(game)] == DB_CONN.totalChanges()) {
      // The list shows the same statement's records, just read.
      std::unique_ptr<GridBinding> ahead = std::move(aheadLists_[size_t(game)]);
      records = ahead ? ahead->records() : 0;
      if (!ahead || !ahead->finishOn(g)) {
        GridBinding::copyRecords(g, table, l.cols);
        records = std::max(0, table->rows() - table->fixedRows());
      }
    } else {
      read = bindQuery(g, DB_CONN, drawdb::listStatement(game), l.cols, &records);
    }
    bindingGame_ = -1;
    if (!read) {
      // The list keeps what it showed; the flag stays set so the next
      // switch to this game tries again.
      if (!noteUnread(game, DB_CONN.lastError()))
        reportError(QStringLiteral("%1 の当選番号を読み込めませんでした。\n%2")
                        .arg(QString::fromLatin1(info.name), DB_CONN.lastError()));
    } else {
      SET_GRID(game);
      KOSIN_FLG[size_t(game)] = FALSE_FLG;
      // A fresh list starts at its newest draw.
      g->setTopRow(1);
      if (records == 0)
        reportError(QStringLiteral("%1 の当選番号が登録されていません。").arg(QString::fromLatin1(info.name)));
    }
  }

  twips::setTop(PB, l.barTop);
  const int rows = g->rows();
  PB->setMax(std::max(1, rows - 1));
  PB->setValue(0);
  PB->setVisible(true);
  {
    // The rows on screen are drawn one by one, the bar painted after each
    // without running the event loop, so that nothing else runs meanwhile.
    // Input that came in the meantime is dropped when the guard ends, never
    // run later.
    BusyGuard busy;
    for (int i = 1; i < rows; ++i) {
      PB->setValue(std::min(i, PB->max()));
      PB->repaint();
      if (!g->rowIsVisible(i)) {
        g->setRedraw(true);
        break;
      }
      drawRow(game, i);
    }
  }
  g->setRedraw(true);
  twips::setTop(PB, kBarParkedTop);
  if (inSight) SHOW_COUNT(g);
}

void frmMAIN::drawRows(int game, int top) {
  FlexGrid* g = lists_[size_t(game)];
  TOP_ROW[size_t(game)] = qint16(top);
  if (bindingGame_ == game) return;
  g->setRedraw(true);
  // The remembered top row can lie below the rows now on screen (after a
  // re-read or a sort): start from whichever is higher up.
  const int from = std::max(1, std::min(top, g->topRow()));
  const int rows = g->rows();
  for (int i = from; i < rows; ++i)
    if (!g->rowHidden(i) && g->rowIsVisible(i)) drawRow(game, i);
}

void frmMAIN::drawRow(int game, int row) {
  FlexGrid* g = lists_[size_t(game)];
  const DrawListLayout& l = drawListLayout(game);
  const GameInfo& info = gameByIndex(game);
  PictureBox& IC = pics.IC;
  const int count = l.lastNumber - l.firstNumber + 1;

  std::vector<int> numbers(size_t(count), 0);
  std::vector<bool> valid(size_t(count), false);
  for (int j = 0; j < count; ++j) valid[size_t(j)] = cellNumber(g, row, j, info, &numbers[size_t(j)]);

  // Balls (digits for the Numbers games).
  IC.clear();
  for (int j = 0; j < count; ++j) {
    if (!valid[size_t(j)]) continue;
    const SpriteCell c = numberCell(game, numbers[size_t(j)]);
    PRINT_NUM(20 * j, 0, c.x, c.y, c.w, c.h);
  }
  g->setCellPicture(row, l.ballCol, IC.image());
  IC.clear();

  // Bonus numbers as grey balls.
  if (l.bonusCol >= 0) {
    for (int b = 0; b < info.bonusCount; ++b) {
      int v = 0;
      if (!cellNumber(g, row, count + b, info, &v)) continue;
      const SpriteCell c = bonusCell(v);
      PRINT_NUM(20 * b, 0, c.x, c.y, c.w, c.h);
    }
    g->setCellPicture(row, l.bonusCol, IC.image());
    IC.clear();
  }

  // Even / odd.
  const std::vector<SpriteCell> eo = evenOddMarks(numbers);
  for (int j = 0; j < count; ++j)
    if (valid[size_t(j)]) PRINT_NUM(20 * j, 0, eo[size_t(j)].x, eo[size_t(j)].y, eo[size_t(j)].w, eo[size_t(j)].h);
  g->setCellPicture(row, l.evenOddCol, IC.image());
  IC.clear();

  // Change against the row below, whether shown or hidden; none for the last row.
  if (row < g->rows() - 1) {
    std::vector<int> below(size_t(count), 0);
    std::vector<bool> belowValid(size_t(count), false);
    for (int j = 0; j < count; ++j)
      belowValid[size_t(j)] = cellNumber(g, row + 1, j, info, &below[size_t(j)]);
    const std::vector<SpriteCell> ch = changeMarks(numbers, below);
    for (int j = 0; j < count; ++j)
      if (valid[size_t(j)] && belowValid[size_t(j)])
        PRINT_NUM(20 * j, 0, ch[size_t(j)].x, ch[size_t(j)].y, ch[size_t(j)].w, ch[size_t(j)].h);
    g->setCellPicture(row, l.changeCol, IC.image());
    IC.clear();
  }
}

// ---------------------------------------------------------------- buttons

void frmMAIN::Check1_Click() { keepOnTopAsChecked(this, Check1->value()); }

void frmMAIN::Command1_Click() { windows::show(Window::Entry); }
void frmMAIN::Command2_Click() { windows::show(Window::Analysis); }
void frmMAIN::Command4_Click() {
  if (BALL_CNT < 3 || BALL_CNT > 7) return;
  windows::showIntervalGame(gameIndexOf(BALL_CNT));
}
void frmMAIN::Command5_Click() {
  FROM_MAIN = TRUE_FLG;
  windows::show(Window::MarkCard);
}

void frmMAIN::Command6_Click() {
  FROM_MAIN = TRUE_FLG;
  TOPMOST_OFF(this);  // Check1 keeps its state
  // The past-predictions window opens right beside this one.
  if (Form* history = windows::load(Window::History)) {
    twips::setLeft(history, twips::fromPx(twips::outerOnScreen(this).right() + 1));
    history->show();
  }
}

void frmMAIN::Command3_Click() {
  if (MsgBox(this, QStringLiteral("Lumarixを終了します。"), MsgButtons::YesNo | MsgIcon::Information,
             QStringLiteral("終了確認")) != MsgAnswer::Yes)
    return;
  unload(UnloadMode::Code);
}

void frmMAIN::Form_QueryUnload(bool& cancel) {
  // The exit button and the close box take the same way out. Every other
  // window is asked first; one that refuses (a save answered Cancel, a save
  // that failed) keeps the program as it was, database open.
  if (!Forms::unloadAllOrNone(UnloadMode::EndOfProgram, this)) cancel = true;
}

void frmMAIN::Form_Unload() { endProgram(); }

void frmMAIN::endProgram() {
  if (ending_) return;
  ending_ = true;
  DB_CONN.close();
  emit programEnded();
  QCoreApplication::quit();
}

// ---------------------------------------------------------------- number search

namespace {
// The stand-in for the outside component that delete-one calls with 100.
void notifyKeypad(int& value) { (void)value; }
}  // namespace

void frmMAIN::Text1_GotFocus(int k) { Text1(k)->selectAll(); }

void frmMAIN::Text1_LostFocus(int k) { searchPass(k); }

void frmMAIN::leaveSearchBox(int k) { searchPass(k); }

void frmMAIN::clearSearchBoxes() {
  for (int k = 0; k < 7; ++k) Text1(k)->setText(QString());
  SKIP_LOSTFOCUS = FALSE_FLG;
}

void frmMAIN::applySearch(const std::function<void(const QStringList&, const std::vector<std::vector<QString>>&,
                                                   std::vector<bool>&)>& filter) {
  if (BALL_CNT < 3 || BALL_CNT > 7) return;
  const int game = gameIndexOf(BALL_CNT);
  FlexGrid* g = lists_[size_t(game)];
  const int count = gameByIndex(game).ballCnt;
  QStringList boxes;
  for (int k = 0; k < count; ++k) boxes << Text1(k)->text();
  std::vector<std::vector<QString>> rows;
  std::vector<bool> hidden;
  rows.reserve(size_t(std::max(0, g->rows() - 1)));
  for (int r = 1; r < g->rows(); ++r) {
    std::vector<QString> cells;
    for (int c = 0; c < count; ++c) cells.push_back(g->textMatrix(r, drawrows::kFirstNumberCol + c));
    rows.push_back(std::move(cells));
    hidden.push_back(g->rowHidden(r));
  }
  filter(boxes, rows, hidden);
  g->setRedraw(false);
  for (int r = 1; r < g->rows(); ++r)
    if (g->rowHidden(r) != hidden[size_t(r - 1)]) g->setRowHidden(r, hidden[size_t(r - 1)]);
  g->setRedraw(true);
}

void frmMAIN::searchClose() {
  if (BALL_CNT < 3 || BALL_CNT > 7) return;
  const int game = gameIndexOf(BALL_CNT);
  lists_[size_t(game)]->setRedraw(true);
  SHOW_COUNT(lists_[size_t(game)]);
  drawRows(game, TOP_ROW[size_t(game)]);
}

void frmMAIN::searchPass(int k) {
  if (SKIP_LOSTFOCUS != 0) {
    SKIP_LOSTFOCUS = FALSE_FLG;
    return;
  }
  if (BALL_CNT < 3 || BALL_CNT > 7 || k < 0 || k >= BALL_CNT) return;
  const GameInfo& game = gameByBallCnt(BALL_CNT);
  const search::Mode mode = Check2->value() == 1 ? search::Mode::Box : search::Mode::Straight;
  applySearch([&](const QStringList& boxes, const std::vector<std::vector<QString>>& rows, std::vector<bool>& hidden) {
    search::pass(game, mode, k, boxes, rows, hidden);
  });
  searchClose();
}

void frmMAIN::Text1_KeyPress(int& k, int keyAscii) {
  if (keyAscii == 8 && BALL_CNT >= 3 && BALL_CNT <= 7) {
    if (k > 0 && Text1(k)->text().isEmpty()) {
      --k;
      SKIP_LOSTFOCUS = TRUE_FLG;
      Text1(k)->setFocus();
      // Without a focus loss (the window not active) nothing consumes the flag.
      if (Text1(k + 1)->hasFocus() || !isActiveWindow()) SKIP_LOSTFOCUS = FALSE_FLG;
    }
    // The list again from the boxes in front of the focused one. Straight
    // search starts from every draw of every game; box search touches only
    // the current game's list.
    const GameInfo& game = gameByBallCnt(BALL_CNT);
    const search::Mode mode = Check2->value() == 1 ? search::Mode::Box : search::Mode::Straight;
    if (mode == search::Mode::Straight)
      for (FlexGrid* g : lists_) showAllRows(g);
    applySearch([&](const QStringList& boxes, const std::vector<std::vector<QString>>& rows, std::vector<bool>& hidden) {
      search::refilter(game, mode, k, boxes, rows, hidden);
    });
  }
  searchClose();
}

void frmMAIN::Check2_Click() {
  Text1(0)->setFocus();
  Option2(Check2->value() == 1 ? 0 : 1)->setValue(true);
}

void frmMAIN::Option2_Click() { Check2->setValue(Option2(0)->value() ? 1 : 0); }

void frmMAIN::VSF_Click() {
  const QString t = VSF->textMatrix(VSF->row(), VSF->col());
  if (t.isEmpty() || BALL_CNT < 3 || BALL_CNT > 7) return;
  const GameInfo& game = gameByBallCnt(BALL_CNT);
  int box = -1;
  QString value = t;
  if (!game.isNumbers) {
    for (int k = 0; k < game.ballCnt; ++k)
      if (Text1(k)->text().isEmpty()) {
        box = k;
        break;
      }
  } else {
    box = VSF->row();
    value = QString::number(t.toInt() - (10 * box + 1));
  }
  if (box < 0 || box >= game.ballCnt) return;
  Text1(box)->setText(value);
  leaveSearchBox(box);  // what leaving the box does
}

void frmMAIN::Image13_Click() {
  double left = twips::left(VSF);
  if (left >= 0) {
    for (int s = 83; s >= 0; --s) {
      twips::setLeft(VSF, int(left -= s));
      repaint();
    }
    left += 150;
  } else {
    for (int s = 0; s <= 83; ++s) twips::setLeft(VSF, int(left += s));
    left -= 150;
  }
  twips::setLeft(VSF, int(left));
  if (twips::left(VSF) > 0) SET_KEYBOARD();
  update();
}

void frmMAIN::Image4_Click() {
  if (BALL_CNT < 3 || BALL_CNT > 7) return;
  const int game = gameIndexOf(BALL_CNT);
  for (int i = BALL_CNT - 1; i >= 0; --i) {
    if (Text1(i)->text().isEmpty()) continue;
    Text1(i)->setFocus();
    int k = i;
    Text1_KeyPress(k, 8);
    Text1(i)->setText(QString());
    update();
    break;
  }
  if (Text1(0)->text().isEmpty() && Check2->value() == 1) {
    int value = 100;
    notifyKeypad(value);
    showAllRows(lists_[size_t(game)]);
  }
  SHOW_COUNT(lists_[size_t(game)]);
}

void frmMAIN::showEveryDraw() {
  if (BALL_CNT >= 3 && BALL_CNT <= 7) showAllRows(lists_[size_t(gameIndexOf(BALL_CNT))]);
}

void frmMAIN::showAllRows(FlexGrid* g) {
  g->setRedraw(false);
  for (int r = 1; r < g->rows(); ++r)
    if (g->rowHidden(r)) g->setRowHidden(r, false);
  g->setRedraw(true);
}

void frmMAIN::Image3_Click() {
  if (BALL_CNT < 3 || BALL_CNT > 7) return;
  for (int k = BALL_CNT - 1; k >= 0; --k) Text1(k)->setText(QString());
  FlexGrid* g = lists_[size_t(gameIndexOf(BALL_CNT))];
  showAllRows(g);
  SHOW_COUNT(g);
  for (int r = 1; r < g->rows(); ++r) g->setCellForeColor(r, 1, Qt::black);
}

void frmMAIN::Command8_Click() {
  if (BALL_CNT < 3 || BALL_CNT > 7) return;
  const int game = gameIndexOf(BALL_CNT);
  FlexGrid* g = lists_[size_t(game)];
  // The list keeps the top row it was scrolled to before a search hid rows;
  // pin the row shown on top now, so that the rows unhidden below do not
  // slide the view back there and push the hits above out of it.
  g->setTopRow(g->topRow());
  for (int r = g->rows() - 1; r >= 2; --r) {
    if (g->rowHidden(r) || !g->rowIsVisible(r)) continue;
    // A hit: the following draw (above) red, the preceding one (below) blue.
    g->setRowHidden(r - 1, false);
    g->setCellForeColor(r - 1, 1, QColor(255, 0, 0));
    if (r + 1 < g->rows()) {
      g->setRowHidden(r + 1, false);
      g->setCellForeColor(r + 1, 1, QColor(0, 0, 255));
    }
    --r;
  }
  drawRows(game, TOP_ROW[size_t(game)]);
}
