#include "platform/windowservices.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "platform/controls.h"

namespace windowservices {

void keepOnTop(QWidget* window, bool on) {
  if (!window) return;
  window = window->window();
  const bool wasVisible = window->isVisible();
  if (isKeptOnTop(window) != on) {
    // Changing the flags hides the window; the position is kept.
    const QPoint pos = window->pos();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    window->move(pos);
  }
  if (wasVisible || !on) window->show();
}

bool isKeptOnTop(const QWidget* window) {
  return window && (window->window()->windowFlags() & Qt::WindowStaysOnTopHint);
}

int comboDropHeight(int controlHeightTwips, int itemHeightPx, int rows) {
  return controlHeightTwips / twips::kPerPixel + itemHeightPx * rows + 2;
}

int comboItemHeight(const QComboBox* combo) {
  if (!combo) return 0;
  if (combo->count() > 0) {
    const int h = combo->view()->sizeHintForRow(0);
    if (h > 0) return h;
  }
  return combo->fontMetrics().height();
}

int setComboRows(QComboBox* combo, int rows) {
  if (!combo) return 0;
  combo->setMaxVisibleItems(qMax(1, rows));
  return comboDropHeight(twips::height(combo), comboItemHeight(combo), rows);
}

namespace {
QStringList& keyLog() {
  static QStringList log;
  return log;
}

QWidget* focusedWidget() {
  if (QWidget* w = QApplication::focusWidget()) return w;
  if (QWidget* a = QApplication::activeWindow()) return a->focusWidget() ? a->focusWidget() : a;
  return nullptr;
}

// Where the next key goes: the widget that holds the focus now, in the
// given window, or else in the application. The first key of Tab moves the
// focus, so its release goes to the new widget, as a real key's would.
QWidget* keyTarget(QWidget* window) {
  if (window) return window->focusWidget() ? window->focusWidget() : window;
  return focusedWidget();
}

void sendKey(QWidget* window, QEvent::Type type, int key, Qt::KeyboardModifiers mods,
             const QString& name) {
  keyLog() << name + (type == QEvent::KeyPress ? QStringLiteral(" down") : QStringLiteral(" up"));
  QWidget* target = keyTarget(window);
  if (!target) return;
  const QString text = key == Qt::Key_Tab ? QStringLiteral("\t") : QString();
  QKeyEvent e(type, key, mods, text);
  QCoreApplication::sendEvent(target, &e);
}

// window: the window whose focus widget gets the keys, or nullptr for the
// application's focus.
void sendTabTo(bool backward, QWidget* window) {
  if (!backward) {
    sendKey(window, QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("Tab"));
    sendKey(window, QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("Tab"));
    return;
  }
  sendKey(window, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, QStringLiteral("Shift"));
  sendKey(window, QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier, QStringLiteral("Tab"));
  sendKey(window, QEvent::KeyRelease, Qt::Key_Backtab, Qt::ShiftModifier, QStringLiteral("Tab"));
  sendKey(window, QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, QStringLiteral("Shift"));
}
}  // namespace

void sendTab(bool backward) { sendTabTo(backward, nullptr); }

void sendTab(bool backward, QWidget* from) { sendTabTo(backward, from ? from->window() : nullptr); }

void postTab(bool backward) {
  QTimer::singleShot(0, qApp, [backward] { sendTab(backward); });
}

QString sentKeys() { return keyLog().join(QStringLiteral(", ")); }

void clearSentKeys() { keyLog().clear(); }

}  // namespace windowservices

// ---------------------------------------------------------------------------

namespace {
const char* const kLockProp = "lumarixRedrawLocks";
}

void RedrawLock::lock(QWidget* w) {
  if (!w) return;
  const int n = w->property(kLockProp).toInt();
  if (n == 0) w->setUpdatesEnabled(false);
  w->setProperty(kLockProp, n + 1);
}

void RedrawLock::unlock(QWidget* w) {
  if (!w) return;
  const int n = w->property(kLockProp).toInt();
  if (n <= 0) return;
  w->setProperty(kLockProp, n - 1);
  if (n == 1) {
    w->setUpdatesEnabled(true);
    w->update();
  }
}

int RedrawLock::depth(const QWidget* w) { return w ? w->property(kLockProp).toInt() : 0; }
