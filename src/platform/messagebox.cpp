#include "platform/messagebox.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QShowEvent>
#include <QGridLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpacerItem>
#include <QWindow>
#include <cstdio>

#include "platform/twips.h"
#include "platform/windowservices.h"

namespace {
bool& showDialogsInTests() {
  static bool on = false;
  return on;
}

// The window of `w` when it is shown and not minimised.
QWidget* shownWindow(QWidget* w) {
  if (!w) return nullptr;
  w = w->window();
  return w->isVisible() && !w->isMinimized() ? w : nullptr;
}

bool keptOnTop(const QWidget* w) { return windowservices::isKeptOnTop(w); }

// A window of the program a box may stand over: shown, and no popup, tip
// or start-up picture.
bool canOwn(QWidget* w) {
  if (!shownWindow(w) || w != w->window()) return false;
  const Qt::WindowType type = w->windowType();
  return type == Qt::Window || type == Qt::Dialog;
}

MsgBoxService::Responder& responder() {
  static MsgBoxService::Responder r;
  return r;
}

QList<MsgBoxCall>& callLog() {
  static QList<MsgBoxCall> log;
  return log;
}

QString buttonText(MsgAnswer answer) {
  switch (answer) {
    case MsgAnswer::OK: return QStringLiteral("OK");
    case MsgAnswer::Cancel: return QStringLiteral("キャンセル");
    case MsgAnswer::Abort: return QStringLiteral("中止(&A)");
    case MsgAnswer::Retry: return QStringLiteral("再試行(&R)");
    case MsgAnswer::Ignore: return QStringLiteral("無視(&I)");
    case MsgAnswer::Yes: return QStringLiteral("はい(&Y)");
    case MsgAnswer::No: return QStringLiteral("いいえ(&N)");
  }
  return QString();
}

QMessageBox::ButtonRole buttonRole(MsgAnswer answer) {
  switch (answer) {
    case MsgAnswer::Cancel:
    case MsgAnswer::Abort: return QMessageBox::RejectRole;
    case MsgAnswer::Yes: return QMessageBox::YesRole;
    case MsgAnswer::No: return QMessageBox::NoRole;
    default: return QMessageBox::AcceptRole;
  }
}

QMessageBox::Icon iconOf(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

// WORD JOINER: no room on screen, no break beside it.
constexpr QChar kJoiner(0x2060);

// `text` as the box lays it out: a counted number ("第2141回", "10回分",
// "1,234回分", "3枚", "1,200円") stands whole on a line. A box breaks its
// lines between any two Japanese characters, and between a number and the
// character beside it, which left "第1" at the end of one line and "回" at
// the start of the next. Between every two characters of such a number that
// are not both digits stands a word joiner, which takes no room and allows
// no break. A number is an optional "第", digits with or without thousands
// separators, and the counter word written right after it.
QString keptWhole(const QString& text) {
  static const QRegularExpression kCounted(
      QStringLiteral("第?\\d+(?:,\\d{3})*(?:回分|回目|回|件|枚|口目|口|円|行目|番目|番|個)"));
  QString out;
  qsizetype from = 0;
  for (auto it = kCounted.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out += QStringView(text).mid(from, m.capturedStart() - from);
    for (qsizetype i = m.capturedStart(); i < m.capturedEnd(); ++i) {
      if (i > m.capturedStart() && !(text[i - 1].isDigit() && text[i].isDigit())) out += kJoiner;
      out += text[i];
    }
    from = m.capturedEnd();
  }
  out += QStringView(text).mid(from);
  return out;
}

// The label a box shows its text in: its own copy of the text, laid out as
// keptWhole() lays it out. The box's own label keeps the text as it is and
// stays hidden, so that what reads the box's text (QMessageBox::text(),
// accessibility) reads it without joiners; this label names the same text
// to accessibility, and a piece of it copied (selected with the mouse, then
// Ctrl+C, the menu's コピー or the X11 selection) reaches the clipboard
// without them. The label puts its own copy right itself, just after making
// it: it never listens to the clipboard or reads it, where another program
// may hold it and answer late or never.
class ShownText : public QLabel {
 public:
  ShownText(const QString& text, QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("msgbox_text"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setText(keptWhole(text));
    setAccessibleName(text);
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    QLabel::keyPressEvent(e);
    if (e->matches(QKeySequence::Copy)) copiedPlain(QClipboard::Clipboard);
  }
  // A selection made with the mouse becomes the X11 selection.
  void mouseReleaseEvent(QMouseEvent* e) override {
    QLabel::mouseReleaseEvent(e);
    if (QGuiApplication::clipboard()->supportsSelection()) copiedPlain(QClipboard::Selection);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    QLabel::mouseDoubleClickEvent(e);
    if (QGuiApplication::clipboard()->supportsSelection()) copiedPlain(QClipboard::Selection);
  }
  // The label's own menu: コピー, which copies as Ctrl+C does, and select
  // all (Qt's wording of both).
  void contextMenuEvent(QContextMenuEvent* e) override {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copy = menu->addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"));
    copy->setObjectName(QStringLiteral("edit-copy"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(hasSelectedText());
    connect(copy, &QAction::triggered, this, [this] { copiedPlain(QClipboard::Clipboard, true); });
    QAction* all = menu->addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"));
    all->setObjectName(QStringLiteral("select-all"));
    connect(all, &QAction::triggered, this, [this] {
      setSelection(0, int(text().size()));
      if (QGuiApplication::clipboard()->supportsSelection()) copiedPlain(QClipboard::Selection);
    });
    e->accept();
    menu->popup(e->globalPos());
  }

 private:
  // The piece of this label's text just copied (or, with `always`, the
  // piece selected) goes to the clipboard as the text reads, without
  // joiners, as a copy ends its lines: in "\n".
  void copiedPlain(QClipboard::Mode mode, bool always = false) {
    QString copied = selectedText();
    if (copied.isEmpty() || (!always && !copied.contains(kJoiner))) return;
    copied.remove(kJoiner);
    copied.replace(QChar::ParagraphSeparator, QLatin1Char('\n'))
        .replace(QChar::LineSeparator, QLatin1Char('\n'))
        .replace(QChar::Nbsp, QLatin1Char(' '));
    QGuiApplication::clipboard()->setText(copied, mode);
  }
};

// A box whose question has no way out but its buttons: Esc and the
// window's close box do nothing (QMessageBox would take いいえ or 中止 for
// them).
class Box : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;
  bool buttonsOnly = false;

  // Shows `text` in a label of the box's own (ShownText), in the place of
  // the box's label in its layout; that label keeps the text as it is,
  // hidden. Returns the label that shows the text.
  QLabel* showText(const QString& text) {
    auto* own = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!own || !layout() || layout()->indexOf(own) < 0) return own;
    auto* shown = new ShownText(text, this);
    shown->setAlignment(own->alignment());
    shown->setTextInteractionFlags(own->textInteractionFlags());
    delete layout()->replaceWidget(own, shown);
    own->hide();
    return shown;
  }

 protected:
  // Centred by the frames as they are drawn. Qt centres a dialog by the
  // frame it guesses from the shown windows' frames: beside the start-up
  // picture alone, which has none, it guesses one of 10 px a side and
  // 40 px on top, and the box stood off the picture's centre by as much
  // as the guess was wrong. A box the window system frames only once shown
  // is centred again by the frame drawn.
  void showEvent(QShowEvent* e) override {
    QMessageBox::showEvent(e);  // lays the box out (and places it by Qt's guess)
    if (e->spontaneous()) return;
    centreOnOwner();
    centreWhenFramed_ = !twips::frameKnown(this);
    // On X11 a window manager frames the box where it stands, before it
    // shows it: no move or resize tells of it, the first exposure follows.
    if (centreWhenFramed_ && windowHandle()) windowHandle()->installEventFilter(this);
  }
  bool event(QEvent* e) override {
    const bool done = QMessageBox::event(e);
    if (e->type() == QEvent::Move || e->type() == QEvent::Resize) centreOnceFramed();
    return done;
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == windowHandle() && e->type() == QEvent::Expose) centreOnceFramed();
    return QMessageBox::eventFilter(o, e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (buttonsOnly && e->matches(QKeySequence::Cancel)) {
      e->accept();
      return;
    }
    QMessageBox::keyPressEvent(e);
  }
  void closeEvent(QCloseEvent* e) override {
    if (buttonsOnly) {
      e->ignore();
      return;
    }
    QMessageBox::closeEvent(e);
  }

 private:
  // The box's frame centred on its owner's (without one, on the screen's
  // available area), inside that area.
  void centreOnOwner() {
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area = windowservices::availableAreaOf(owner ? owner : this);
    const QRect around = owner ? twips::outerOnScreen(owner) : area;
    const QSize outer = outerSize();
    QPoint at(around.x() + (around.width() - outer.width()) / 2, around.y() + (around.height() - outer.height()) / 2);
    if (!area.isEmpty()) {
      at.setX(qMax(area.left(), qMin(at.x(), area.left() + area.width() - outer.width())));
      at.setY(qMax(area.top(), qMin(at.y(), area.top() + area.height() - outer.height())));
    }
    move(at);
  }

  // The box's size with the frame around it: the frame its window reports
  // once the window system has drawn one (the box's own record of it is
  // brought up to date only by a move or resize), else as twips knows it.
  QSize outerSize() const {
    if (const QWindow* w = windowHandle(); w && !w->frameMargins().isNull()) return size().grownBy(w->frameMargins());
    return twips::outerOnScreen(this).size();
  }
  bool framed() const {
    const QWindow* w = windowHandle();
    return twips::frameKnown(this) || (w && !w->frameMargins().isNull());
  }
  // Centred again, once, when the frame drawn is first known.
  void centreOnceFramed() {
    if (!centreWhenFramed_ || !isVisible() || !framed()) return;
    centreWhenFramed_ = false;
    if (windowHandle()) windowHandle()->removeEventFilter(this);
    centreOnOwner();
  }

  bool centreWhenFramed_ = false;
};

// The width a box needs for its whole title in the title bar: the title in
// the title bar's font (bold, as window managers draw it), and room for the
// window's icon, its three buttons and their spacing.
int widthForTitle(const QString& title) {
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  const QFontMetrics fm(font);
  return fm.horizontalAdvance(title) + 8 * fm.height();
}

// The width a box's label needs to show each line of `text` on one line,
// as far as the screen has room for it. A box wraps its text at half the
// screen's width (at most 500 px), which cut a line only a little wider
// than that just before its last character or two; it grows to the width
// of the screen less 480 px (the whole screen on one of 1024 px or less), of
// which its icon, margins and spacing take some 120 px.
int widthForLines(const QLabel* label, const QString& text, QScreen* screen) {
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return 0;
  const int available = screen->availableGeometry().width();
  const int box = available <= 1024 ? available : qMin(available - 480, 1000);
  const QFontMetrics fm(label->font());
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) widest = qMax(widest, fm.horizontalAdvance(line));
  return qMin(widest + 2 * label->margin() + 1, box - 120);
}

MsgAnswer showDialog(const MsgBoxCall& call) {
  windowservices::keepModalBoxInSight();
  // A dialog of its owner, centred on it, standing above every window of
  // the program (windowservices::standAboveEveryWindow).
  Box box(iconOf(call.style.icon), call.title, call.prompt, QMessageBox::NoButton, call.owner.data());
  windowservices::standAboveEveryWindow(&box);
  QHash<QAbstractButton*, MsgAnswer> answerOf;
  const QList<MsgAnswer> answers = MsgBoxService::answersOf(call.style);
  const MsgAnswer def = MsgBoxService::defaultAnswer(call.style);
  // Esc and the close box answer Cancel, or the one button of a box that
  // has one; a question without Cancel is answered with a button.
  const MsgAnswer escape = MsgBoxService::escapeAnswer(call.style);
  for (MsgAnswer a : answers) {
    QPushButton* b = box.addButton(buttonText(a), buttonRole(a));
    answerOf.insert(b, a);
    if (a == def) box.setDefaultButton(b);
    if (a == escape) box.setEscapeButton(b);
  }
  if (escape == MsgAnswer{}) {
    box.buttonsOnly = true;
    box.setWindowFlags((box.windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                       ~Qt::WindowCloseButtonHint);
  }
  // Wide enough for the title to show whole.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(widthForTitle(call.title), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  // Every line of the text as it is, never read as markup (a name from a
  // file may hold "<"), whole where the screen has room for it, and a
  // counted number never broken over two lines.
  box.setTextFormat(Qt::PlainText);
  if (QLabel* label = box.showText(call.prompt))
    label->setMinimumWidth(widthForLines(label, label->text(), call.owner ? call.owner->screen() : nullptr));
  // A box that a busy handler shows is answered with the ordinary pointer.
  const bool busy = QApplication::overrideCursor() != nullptr;
  if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
  box.exec();
  if (busy) QApplication::restoreOverrideCursor();
  return answerOf.value(box.clickedButton(), escape != MsgAnswer{} ? escape : def);
}
}  // namespace

QList<MsgAnswer> MsgBoxService::answersOf(MsgStyle style) {
  using A = MsgAnswer;
  switch (style.buttons) {
    case MsgButtons::OKCancel: return {A::OK, A::Cancel};
    case MsgButtons::AbortRetryIgnore: return {A::Abort, A::Retry, A::Ignore};
    case MsgButtons::YesNoCancel: return {A::Yes, A::No, A::Cancel};
    case MsgButtons::YesNo: return {A::Yes, A::No};
    case MsgButtons::RetryCancel: return {A::Retry, A::Cancel};
    case MsgButtons::OK: break;
  }
  return {A::OK};
}

MsgAnswer MsgBoxService::escapeAnswer(MsgStyle style) {
  const QList<MsgAnswer> answers = answersOf(style);
  if (answers.contains(MsgAnswer::Cancel)) return MsgAnswer::Cancel;
  return answers.size() == 1 ? answers.first() : MsgAnswer{};
}

int MsgBoxService::titleWidth(const QString& title) { return widthForTitle(title); }

MsgAnswer MsgBoxService::defaultAnswer(MsgStyle style) {
  const QList<MsgAnswer> answers = answersOf(style);
  const int i = int(style.defaultButton);
  return answers.value(i < answers.size() ? i : 0);
}

QWidget* MsgBoxService::ownerFor(QWidget* owner) {
  if (QWidget* w = shownWindow(owner)) return w;
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  if (QWidget* w = shownWindow(windowservices::activeModalBox())) return w;
  if (QWidget* w = shownWindow(QApplication::activeWindow())) return w;
  // None active (just after another box closed, before the window system
  // has activated a window again): the topmost shown window, one kept on
  // top before the others, the newest of equals.
  QWidget* best = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (canOwn(w) && (!best || keptOnTop(w) || !keptOnTop(best))) best = w;
  return best;
}

void MsgBoxService::setShowDialogs(bool on) { showDialogsInTests() = on; }

void MsgBoxService::setResponder(Responder r) { responder() = std::move(r); }

const QList<MsgBoxCall>& MsgBoxService::calls() { return callLog(); }

void MsgBoxService::clearCalls() { callLog().clear(); }

MsgAnswer MsgBox(QWidget* owner, const QString& prompt, MsgStyle style, const QString& title) {
  MsgBoxCall call;
  call.prompt = prompt;
  call.style = style;
  call.title = title.isEmpty() ? QString::fromUtf16(kApplicationTitle) : title;
  call.owner = MsgBoxService::ownerFor(owner);
  if (responder()) {
    call.answer = responder()(call);
  } else if (!qobject_cast<QApplication*>(QCoreApplication::instance()) ||
             (qEnvironmentVariableIsSet("LUMARIX_TEST") && !showDialogsInTests())) {
    // Tests never wait for a person: take the default button.
    call.answer = MsgBoxService::defaultAnswer(style);
    std::fprintf(stderr, "MsgBox [%s] %s -> %s\n", qPrintable(call.title), qPrintable(call.prompt),
                 qPrintable(buttonText(call.answer).remove(QLatin1Char('&'))));
  } else {
    call.answer = showDialog(call);
  }
  // Kept for the tests only: a running program would gather every box.
  if (qEnvironmentVariableIsSet("LUMARIX_TEST")) callLog().append(call);
  return call.answer;
}
