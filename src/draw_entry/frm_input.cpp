#include "draw_entry/frm_input.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QListView>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "app/faces.h"
#include "app/quorv_bas.h"
#include "base/database.h"
#include "base/draw_database.h"
#include "base/draw_entry.h"
#include "base/draw_number_model.h"
#include "base/draw_update.h"
#include "base/games.h"
#include "base/numbers.h"
#include "main_window/frm_main.h"
#include "platform/busy.h"
#include "platform/colors.h"
#include "platform/messagebox.h"
#include "platform/ui_font.h"
#include "platform/windowservices.h"

namespace {
const QString kTitle = QStringLiteral("当選番号登録");
const QColor kBoxBack = colors::fromBGR(0xC0FFFF);

// Per game, game order: the frame, the draw-number box's left, the bonus
// boxes' places, the delete and store buttons' lefts and their top.
struct FrameLayout {
  int left, top, width, height;
  int drawBoxLeft;
  int bonusLeft[2], bonusTop;
  int deleteLeft, storeLeft, buttonTop;
};
constexpr FrameLayout kFrames[5] = {
    {30, 30, 8715, 1995, 1950, {6150, 7350}, 300, 6090, 7320, 1410},
    {30, 2040, 7455, 1995, 1950, {6150, 0}, 300, 4920, 6120, 1410},
    {30, 4050, 6255, 1995, 1860, {4950, 0}, 270, 3660, 4890, 1380},
    {30, 6060, 4965, 1995, 1830, {0, 0}, 0, 2460, 3690, 1380},
    {5010, 6060, 3855, 1995, 1890, {0, 0}, 0, 1290, 2490, 1380},
};

// The LOTO number lists "01" .. max, fixed when the window is made.
QStringList numberList(int max) {
  QStringList l;
  for (int n = 1; n <= max; ++n) l << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
  return l;
}

void paintEntryBackground(QPainter& p, const QRect& r) {
  QLinearGradient g(r.topLeft(), r.bottomRight());
  g.setColorAt(0, QColor(0x2a, 0x4d, 0x8f));
  g.setColorAt(1, QColor(0x6f, 0x9b, 0xd6));
  p.fillRect(r, g);
}

ImageBox* pictureLabel(QWidget* parent, const QString& words, int left, int top, int width, int height,
                       Qt::Alignment align = Qt::AlignLeft) {
  auto* b = new ImageBox(parent);
  twips::place(b, left, top, width, height);
  b->setFace([words, align](QPainter& p, const QRect& r, bool) {
    paintFittedText(p, r, words, 18, true, QColor(0x1a, 0x2a, 0x5a), align | Qt::AlignVCenter);
  });
  b->setAccessibleName(words);
  return b;
}
}  // namespace

frmINPUT::frmINPUT() { buildControls(); }

frmINPUT::~frmINPUT() = default;

ComboBox* frmINPUT::box(int index) const {
  const auto it = Combo1.find(index);
  return it == Combo1.end() ? nullptr : it->second;
}

PictureButton* frmINPUT::storeButton(int game) const {
  PictureButton* const b[5] = {Command1, Command2, Command3, Command4, Command5};
  return game >= 0 && game < 5 ? b[game] : nullptr;
}

PictureButton* frmINPUT::deleteButton(int game) const {
  PictureButton* const b[5] = {Command7, Command8, Command9, Command10, Command11};
  return game >= 0 && game < 5 ? b[game] : nullptr;
}

// ---------------------------------------------------------------- controls

void frmINPUT::buildControls() {
  setFixedWindow(kTitle, 8895, 8055);
  setBackFace([](QPainter& p, const QRect& r, bool) { paintEntryBackground(p, r); });

  Frame** frames[5] = {&Frame1, &Frame2, &Frame3, &Frame4, &Frame5};
  ImageBox** logos[5] = {&Image1, &Image2, &Image3, &Image4, &Image5};
  PictureButton** stores[5] = {&Command1, &Command2, &Command3, &Command4, &Command5};
  PictureButton** deletes[5] = {&Command7, &Command8, &Command9, &Command10, &Command11};
  const auto button = [](QWidget* parent, const QString& words, FaceFigure figure) {
    auto* b = new PictureButton(parent);
    b->setFace([words, figure](QPainter& p, const QRect& r, bool down) { paintCommandFace(p, r, words, down, figure); });
    b->setAccessibleName(words);
    return b;
  };

  for (int g = 0; g < 5; ++g) {
    const GameInfo& game = gameByIndex(g);
    const FrameLayout& l = kFrames[g];
    auto* frame = *frames[g] = new Frame(this);
    twips::place(frame, l.left, l.top, l.width, l.height);
    frame->setBackColor(QColor(0xe8, 0xf0, 0xfb));

    auto* logo = *logos[g] = new ImageBox(frame);
    twips::place(logo, 60, 90, 1665, 615);
    logo->setStretch(true);
    logo->setFace([g](QPainter& p, const QRect& r, bool) { paintGameLogo(p, r, g, false); });
    logo->setAccessibleName(QString::fromLatin1(game.name));

    const std::vector<int> boxes = drawentry::boxesOf(g);
    for (size_t k = 0; k < boxes.size(); ++k) {
      auto* c = new ComboBox(frame);
      c->setObjectName(QStringLiteral("Combo1_%1").arg(boxes[k]));
      c->setBackColor(kBoxBack);
      c->setFont(uiFont(18));
      c->setAccessibleName(QStringLiteral("%1 %2").arg(QString::fromLatin1(game.name), drawentry::boxName(boxes[k])));
      const int pos = int(k);
      if (pos == 0) {
        twips::place(c, l.drawBoxLeft, 240, 1500, 480);
      } else if (pos > game.ballCnt) {
        twips::place(c, l.bonusLeft[pos - game.ballCnt - 1], l.bonusTop, 1185, 480);
      } else {
        twips::place(c, 150 + 1200 * (pos - 1), 840, 1185, 480);
      }
      if (pos > 0 && !game.isNumbers)
        for (const QString& n : numberList(game.maxNumber)) c->addItem(n);
      if (pos == 0) {
        // Any number of draws: the items are made when the list shows them.
        drawLists_[size_t(g)] = new DrawNumberModel(c);
        c->setModel(drawLists_[size_t(g)]);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        if (auto* v = qobject_cast<QListView*>(c->view())) v->setUniformItemSizes(true);
      }
      const int index = boxes[k];
      connect(c, &ComboBox::comboClick, this, [this, index] { Combo1_Click(index); });
      Combo1[index] = c;
    }
    // Words beside the boxes, part of the frame's picture.
    pictureLabel(frame, QStringLiteral("回"), l.drawBoxLeft + 1530, 300, 360, 360);
    if (game.bonusCount > 0)
      pictureLabel(frame, QStringLiteral("ボーナス"), l.bonusLeft[0] - 1380, l.bonusTop + 60, 1320, 360, Qt::AlignRight);

    auto* del = *deletes[g] = button(frame, QStringLiteral("削除"), FaceFigure::None);
    twips::place(del, l.deleteLeft, l.buttonTop, 1215, 495);
    auto* st = *stores[g] = button(frame, QStringLiteral("保存"), FaceFigure::None);
    twips::place(st, l.storeLeft, l.buttonTop, 1215, 495);
    connect(st, &PictureButton::commandClick, this, [this, g] { store(g); });
    connect(del, &PictureButton::commandClick, this, [this, g] { remove(g); });
  }

  Command6 = button(this, QStringLiteral("閉じる"), FaceFigure::ExitSign);
  twips::place(Command6, 7530, 2130, 1275, 855);
  connect(Command6, &PictureButton::commandClick, this, &frmINPUT::Command6_Click);
  Command12 = button(this, QStringLiteral("DATA更新"), FaceFigure::None);
  twips::place(Command12, 6570, 4320, 2145, 1425);
  Command12->setToolTip(QStringLiteral("インターネットから最新データを取得"));
  connect(Command12, &PictureButton::commandClick, this, &frmINPUT::Command12_Click);

  setTabOrders();
}

void frmINPUT::setTabOrders() {
  std::vector<QWidget*> order;
  const auto boxes = [&](int from, int to) {
    for (int i = from; from <= to ? i <= to : i >= to; from <= to ? ++i : --i) order.push_back(box(i));
  };
  boxes(0, 9);
  order.push_back(Command1);
  order.push_back(Command2);
  boxes(17, 10);
  order.push_back(Command3);
  boxes(26, 20);
  order.push_back(Command4);
  boxes(34, 30);
  boxes(40, 43);
  order.push_back(Command5);
  order.push_back(Command6);
  for (PictureButton* b : {Command7, Command8, Command9, Command10, Command11, Command12}) order.push_back(b);
  for (QWidget* w : order) w->setFocusPolicy(Qt::StrongFocus);
  for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// ---------------------------------------------------------------- load

void frmINPUT::Form_Load() {
  RedrawLock lock(this);
  TOPMOST_ON(this);
  if (!placed_) {
    // Centred over the main window when first shown.
    placed_ = true;
    if (Form* owner = windows::ifLoaded(Window::Main))
      centerOver(owner);
    else
      centerOnScreen();
  }
  QString why;
  QStringList unread;
  for (int g : readLists(false, &why)) unread << QString::fromLatin1(gameByIndex(g).name);
  if (!unread.isEmpty())
    MsgBox(this,
           QStringLiteral("当選番号データベース（%1）を読めませんでした（%2）。\n%3の回数の一覧は空のままです。"
                          "読めるようになってから当選番号登録を開き直して下さい。")
               .arg(DB_CONN.path(), why, unread.join(QStringLiteral("、"))),
           MsgButtons::OK | MsgIcon::Exclamation, kTitle);
}

QList<int> frmINPUT::readLists(bool keepUnread, QString* why) {
  // The draw-number lists, newest first, one beyond the largest stored draw,
  // read before the window's drawing stops (it paints while the read waits
  // for another program). A list that cannot be read at the load stays
  // empty and its game is not stored until the lists are read again: "1"
  // would replace the real draw 1.
  const std::array<drawdb::DrawNumbers, 5> read = drawdb::readEntryDrawNumbers(DB_CONN, why);
  RedrawLock lock(this);
  QList<int> unread;
  for (int g = 0; g < 5; ++g) {
    const drawdb::DrawNumbers& d = read[size_t(g)];
    ComboBox* c = box(10 * g);
    if (!d.read) {
      unread << g;
      if (keepUnread) continue;
      listRead_[size_t(g)] = false;
      drawLists_[size_t(g)]->clearList();
      c->setListIndex(-1);
      continue;
    }
    listRead_[size_t(g)] = true;
    drawLists_[size_t(g)]->setRangeOr(d.newest + 1, d.stored);
    c->setListIndex(0);  // its click finds no draw there
  }
  for (int g = 3; g < 5; ++g)
    for (int b : drawentry::boxesOf(g)) {
      if (drawentry::isDrawNumberBox(b)) continue;
      ComboBox* c = box(b);
      c->clear();
      for (int d = 0; d <= 9; ++d) c->addItem(QString::number(d));
    }
  for (auto& [index, c] : Combo1) SET_COMBO_ROWS(c, 10);
  return unread;
}

void frmINPUT::Combo1_Click(int index) {
  if (!drawentry::isDrawNumberBox(index)) return;
  const int g = drawentry::gameOfBox(index);
  const double v = numbers::leadingNumber(box(index)->text());
  if (v != std::floor(v) || v < INT_MIN || v > INT_MAX) return;  // no draw has that number
  bool found = false;
  std::vector<int> values;
  if (!drawdb::readDraw(DB_CONN, g, int(v), &found, &values) || !found) return;
  const std::vector<int> boxes = drawentry::boxesOf(g);
  for (size_t k = 1; k < boxes.size() && k - 1 < values.size(); ++k)
    box(boxes[k])->setText(numbers::numberText(values[k - 1]));
}

// ---------------------------------------------------------------- store and delete

void frmINPUT::store(int game) {
  if (!listRead_[size_t(game)]) {
    MsgBox(this,
           QStringLiteral("%1の回数の一覧を読めなかったため、保存できません。当選番号登録を開き直して下さい。")
               .arg(QString::fromLatin1(gameByIndex(game).name)),
           MsgButtons::OK | MsgIcon::Exclamation, kTitle);
    return;
  }
  QStringList texts;
  for (int b : drawentry::boxesOf(game)) texts << box(b)->text();
  const drawentry::CheckedDraw draw = drawentry::checkDraw(game, texts);
  if (!draw.ok) {
    // An empty box is the plain notice; anything else names the box.
    const bool missing = draw.error == QStringLiteral("データが不足しています。");
    MsgBox(this, draw.error, missing ? MsgButtons::OK : MsgButtons::OK | MsgIcon::Exclamation);
    return;
  }
  const QString drawText = texts[0];
  QString error;
  if (!drawentry::storeDraw(DB_CONN, game, draw.drawNumber, draw.values, &error)) {
    MsgBox(this, QStringLiteral("第%1回の当選番号を登録できませんでした。\n%2").arg(drawText, error),
           MsgButtons::OK | MsgIcon::Exclamation);
    return;
  }
  tablesStale_ = true;
  MsgBox(this, QStringLiteral("第") + drawText + QStringLiteral("回の当選番号を登録しました。"));
  refreshMain(game);
}

void frmINPUT::remove(int game) {
  const QString drawText = box(10 * game)->text();
  qint64 n = 0;
  QString error;
  if (!drawentry::checkDrawNumber(game, drawText, &n, &error, drawentry::kMaxTableDrawNumber)) {
    MsgBox(this, error, MsgButtons::OK | MsgIcon::Exclamation);
    return;
  }
  bool deleted = false;
  if (!drawentry::deleteDraw(DB_CONN, game, n, &deleted, &error)) {
    MsgBox(this, QStringLiteral("第%1回の当選番号を削除できませんでした。\n%2").arg(drawText, error),
           MsgButtons::OK | MsgIcon::Exclamation);
    return;
  }
  if (!deleted) {
    MsgBox(this, QStringLiteral("第%1回の当選番号は登録されていません。").arg(n),
           MsgButtons::OK | MsgIcon::Exclamation);
    return;
  }
  tablesStale_ = true;
  MsgBox(this, QStringLiteral("第") + drawText + QStringLiteral("回の当選番号を削除しました。"));
  refreshMain(game);
}

void frmINPUT::refreshMain(int game) {
  paintOverClosedBox();
  KOSIN_FLG[size_t(game)] = TRUE_FLG;
  if (frmMAIN* m = windows::ifLoaded<frmMAIN>()) m->KOSIN(game);
}

// ---------------------------------------------------------------- closing

void frmINPUT::Command6_Click() {
  rereadMain();
  tablesStale_ = false;
  unload();
}

void frmINPUT::Form_Unload() {
  // Closed by the title bar after a change: the other windows must not read
  // the draws as they were.
  if (!tablesStale_) return;
  tablesStale_ = false;
  rereadMain();
}

void frmINPUT::rereadMain() {
  frmMAIN* m = windows::ifLoaded<frmMAIN>();
  if (!m) return;
  m->GET_ALLDATA();
  const int current = BALL_CNT >= 3 && BALL_CNT <= 7 ? gameIndexOf(BALL_CNT) : -1;
  if (current >= 0 && KOSIN_FLG[size_t(current)] != 0) m->KOSIN(current);
}

// ---------------------------------------------------------------- online update

void frmINPUT::Command12_Click() {
  const QString path = drawdb::drawDatabasePath();
  if (MsgBox(this, QStringLiteral("インターネットに接続してデータベースを更新します。"),
             MsgButtons::OKCancel | MsgIcon::Exclamation, QStringLiteral("データベース更新")) != MsgAnswer::OK)
    return;
  // The download and the lists read again afterwards let events run: the
  // user's input (a click on 閉じる above all) is dropped until this has
  // returned; the download's box takes its own.
  BusyGuard busy;
  QString error;
  const QUrl url = drawupdate::downloadUrl(Get_INI(QStringLiteral("UPDATE"), QStringLiteral("URL")), &error);
  if (url.isEmpty()) {
    MsgBox(this, QStringLiteral("更新に失敗しました。\n") + error, MsgButtons::OK | MsgIcon::Exclamation);
    return;
  }
  download::Options options = updateOptions;
  options.owner = this;
  // While the update, and the lists read again after it, wait for another
  // program that holds the database, the windows keep painting. Nothing
  // that runs then reaches DB_CONN: the user's input stays queued (the busy
  // guard drops it when the update is done), a window activated meanwhile
  // runs no handler of its own (BusyGuard), and a statement that would
  // reach the waiting connection anyway is refused by it.
  const Database::BusyWaitHook paint([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
  const drawupdate::Result r = drawupdate::replaceDatabase(DB_CONN, path, [&](const QString& target) {
    const download::Result d = download::toFile(url, target, options);
    return drawupdate::Fetched{.ok = d.ok, .cancelled = d.cancelled, .error = d.error, .noSpace = d.noSpace};
  });
  if (!r.reconnected) {
    MsgBox(this, QStringLiteral("データベース再接続失敗"));
    if (frmMAIN* m = windows::ifLoaded<frmMAIN>()) m->endProgram();
    return;
  }
  if (r.cancelled) {
    // Stopped by the user: the database and every list are as they were.
    MsgBox(this, QStringLiteral("更新を中止しました。"));
    return;
  }
  if (r.ok)
    MsgBox(this, r.changes.isEmpty() ? QStringLiteral("更新に成功しました。")
                                     : QStringLiteral("更新に成功しました。\n") + r.changes);
  else
    MsgBox(this, QStringLiteral("更新に失敗しました。\n") + r.error, MsgButtons::OK | MsgIcon::Exclamation);
  // An update that wrote nothing (refused, failed, or nothing new) leaves
  // the stored draws, and so every list, as they were: nothing is read again.
  if (!r.changed) return;
  paintOverClosedBox();
  rereadAfterUpdate();
}

void frmINPUT::paintOverClosedBox() {
  // Painted and put on the screen whole, now: the window system's own
  // request to paint where the box stood would wait for the reads.
  if (isVisible() && !isMinimized()) repaint();
}

void frmINPUT::rereadAfterUpdate() {
  // One wait for another program that holds the file, for all the reads.
  const SharedWait once(DB_CONN);
  std::array<QString, 5> unread;
  if (frmMAIN* m = windows::ifLoaded<frmMAIN>()) unread = m->rereadAll();
  // The main window's tables are read again when this window closes.
  tablesStale_ = std::any_of(unread.begin(), unread.end(), [](const QString& why) { return !why.isEmpty(); });
  QString why;
  for (int g : readLists(true, &why))
    if (QString& noted = unread[size_t(g)]; noted.isEmpty()) noted = why;
  // One line per reason, naming its games.
  QStringList reasons;
  std::vector<QStringList> games;
  for (int g = 0; g < 5; ++g) {
    const QString& reason = unread[size_t(g)];
    if (reason.isEmpty()) continue;
    qsizetype k = reasons.indexOf(reason);
    if (k < 0) {
      k = reasons.size();
      reasons << reason;
      games.emplace_back();
    }
    games[size_t(k)] << QString::fromLatin1(gameByIndex(g).name);
  }
  if (reasons.isEmpty()) return;
  QStringList lines;
  for (qsizetype k = 0; k < reasons.size(); ++k)
    lines << games[size_t(k)].join(QStringLiteral("、")) + QStringLiteral(": ") + reasons[k];
  MsgBox(this,
         QStringLiteral("更新した当選番号を読み込めませんでした。\n%1\n"
                        "読み込めなかった一覧は更新の前のままです。当選番号登録を開き直すと読み込みます。")
             .arg(lines.join('\n')),
         MsgButtons::OK | MsgIcon::Exclamation, kTitle);
}
