#pragma once

// What the main window shows of its lists while they are read, for the
// tests of the re-reads (after an update, a store or a delete).
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QStringList>

#include "base/games.h"
#include "main_window/frm_main.h"

namespace testsupport {

// What the main window shows, as far as its lists go: its size, the games
// whose list is shown, the search boxes shown and the count of draws.
inline QString mainWindowShows(frmMAIN* m) {
  QStringList lists;
  for (int g = 0; g < 5; ++g)
    if (!m->listGrid(g)->isHidden()) lists << QString::fromLatin1(gameByIndex(g).name);
  int boxes = 0;
  for (int k = 0; k < 7; ++k) boxes += m->Text1(k)->isHidden() ? 0 : 1;
  return QStringLiteral("%1x%2, list %3, %4 search boxes, count %5")
      .arg(m->width())
      .arg(m->height())
      .arg(lists.join('+'), QString::number(boxes), m->Label1->caption());
}

// Notes what the main window shows (mainWindowShows) at each paint of it
// or of one of its controls, each change once, and every size it takes.
class MainWindowPaints : public QObject {
 public:
  QStringList shown;
  QList<QSize> sizes;
  explicit MainWindowPaints(frmMAIN* m) : m_(m) { qApp->installEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (!m_ || !o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    if (e->type() == QEvent::Resize && w == m_) sizes << static_cast<QResizeEvent*>(e)->size();
    if (e->type() == QEvent::Paint && w->window() == m_) {
      const QString now = mainWindowShows(m_);
      if (shown.isEmpty() || shown.last() != now) shown << now;
    }
    return false;
  }

 private:
  QPointer<frmMAIN> m_;
};

}  // namespace testsupport
