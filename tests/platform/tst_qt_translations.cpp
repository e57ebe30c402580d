// Qt's own texts in the program's language: with Qt's Japanese
// translations installed as the program installs them at start-up, the
// right-click menu of a text box, the print preview, the page set-up, the
// print dialog and the printer's properties speak Japanese; where Qt's
// translations are missing, Qt speaks English and nothing else changes.
//
// A text counts as translated when no translation left it as the English
// text Qt asked for: the check holds whatever words a translation chooses,
// and whatever Qt version asks.
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMutex>
#include <QMutexLocker>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>
#include <functional>
#include <memory>

#include "platform/controls.h"
#include "platform/qt_translations.h"
#include "platform/xls_report.h"
#include "fixture.h"
#include "private_cups.h"

namespace {
// A text as it reads, without the & that marks its access key.
QString withoutAccessKey(QString text) {
  text.replace(QRegularExpression(QStringLiteral("&(?!&)")), QString());
  return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// Installed before every other translator, so that Qt asks it last: it
// hears of a text only when no translation had it, and keeps the English
// text Qt then shows. Qt's file-system threads ask too, hence the lock.
class Untranslated : public QTranslator {
 public:
  QString translate(const char*, const char* source, const char*, int) const override {
    const QString text = QString::fromUtf8(source);
    // A text without letters ("%1", "...") reads the same in any language.
    if (!text.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) return {};
    const QMutexLocker lock(&mutex_);
    sources_.insert(text);
    return {};
  }
  bool isEmpty() const override { return false; }

  void forget() {
    const QMutexLocker lock(&mutex_);
    sources_.clear();
  }
  // The texts among `shown` that are such an English text, also with its
  // %1 filled in.
  QStringList in(const QStringList& shown) const {
    QList<QRegularExpression> english;
    const QMutexLocker lock(&mutex_);
    for (const QString& s : sources_) {
      QStringList parts = withoutAccessKey(s).split(QRegularExpression(QStringLiteral("%\\d")));
      for (QString& part : parts) part = QRegularExpression::escape(part);
      english << QRegularExpression(QRegularExpression::anchoredPattern(parts.join(QStringLiteral(".*"))),
                                    QRegularExpression::DotMatchesEverythingOption);
    }
    QStringList found;
    for (const QString& text : shown)
      for (const QRegularExpression& e : english)
        if (e.match(withoutAccessKey(text)).hasMatch()) {
          found << text;
          break;
        }
    return found;
  }

 private:
  mutable QMutex mutex_;
  mutable QSet<QString> sources_;
};

// The texts of a menu's entries, without their keys (as "\tCtrl+Z").
QStringList entries(QMenu* menu) {
  QStringList texts;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) texts << a->text().section(QLatin1Char('\t'), 0, 0);
  return texts;
}

// The standard menu of a text box: a TextBox, or the text field of a combo box.
QStringList standardMenu(bool combo) {
  QWidget window;
  auto* text = new TextBox(&window);
  auto* box = new ComboBox(ComboBox::DropDownCombo, &window);
  QLineEdit* edit = combo ? box->lineEdit() : text;
  edit->setText(QStringLiteral("12"));
  const std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
  return entries(menu.get());
}

// Every text a user sees in window `top` as it stands: its title, and of
// each control shown in it the text, title, tip, tab names and list entries.
QStringList shownTexts(QWidget* top) {
  QStringList texts{top->windowTitle()};
  for (QWidget* w : top->findChildren<QWidget*>()) {
    if (w->window() != top || !w->isVisibleTo(top)) continue;
    texts << w->toolTip();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      texts << b->text();
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
      texts << l->text();
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      texts << g->title();
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
      for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
    } else if (auto* t = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < t->count(); ++i) texts << t->tabText(i) << t->tabToolTip(i);
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
      texts << e->placeholderText();
    }
  }
  texts.removeAll(QString());
  texts.removeDuplicates();
  return texts;
}

bool click(QWidget* control) { return control && testsupport::clickThroughWindow(control); }

// The texts of `top` with each tab of its tab bars picked in turn, as a
// user picks it.
QStringList everyTab(QWidget* top) {
  QStringList texts = shownTexts(top);
  for (QTabBar* bar : top->findChildren<QTabBar*>()) {
    if (bar->window() != top || !bar->isVisibleTo(top)) continue;
    for (int i = 0; i < bar->count(); ++i) {
      if (!bar->isTabEnabled(i)) continue;
      QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, bar->mapTo(top, bar->tabRect(i).center()));
      texts << shownTexts(top);
    }
  }
  texts.removeDuplicates();
  return texts;
}

// Runs `open`, a click that opens a modal dialog; while that dialog stands,
// `look` sees it, then it is closed. Answers whether one opened.
bool whileModal(const std::function<bool()>& open, const std::function<void(QDialog*)>& look) {
  QWidget* const before = QApplication::activeModalWidget();
  bool opened = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || dialog == before || !dialog->isVisible()) return;
    poll.stop();
    opened = QTest::qWaitForWindowExposed(dialog, testsupport::kWaitMs);
    look(dialog);
    dialog->reject();
  });
  poll.start(10);
  const bool clicked = open();
  poll.stop();
  return clicked && opened;
}

// The preview's tools for the page set-up and for printing: the two that
// follow its view modes.
std::pair<QWidget*, QWidget*> setUpAndPrintTools(QPrintPreviewDialog* preview) {
  QToolBar* tools = preview->findChild<QToolBar*>();
  if (!tools) return {};
  QList<QAction*> after;
  bool past = false;
  for (QAction* a : tools->actions()) {
    if (past && !a->isSeparator()) after << a;
    past = past || a->objectName() == QLatin1String("overviewModeAction");
  }
  if (after.size() != 2) return {};
  return {tools->widgetForAction(after[0]), tools->widgetForAction(after[1])};
}

// The print dialog's button that shows its options, and its print button.
QPushButton* dialogButton(QDialog* print, bool options) {
  auto* box = print->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
  if (!box) return nullptr;
  if (!options) return box->button(QDialogButtonBox::Ok);
  for (QAbstractButton* b : box->buttons())
    if (box->buttonRole(b) == QDialogButtonBox::ResetRole) return qobject_cast<QPushButton*>(b);
  return nullptr;
}

enum class Dialog { Preview, PageSetup, Print, PrinterProperties, WrongPageRange };

// Opens the report's preview on `printer` and from it, as a user does,
// the dialog `which`: the page set-up (the preview's tool), the print
// dialog (its print tool) with its options shown, the printer's properties
// (the print dialog's button) with each of their tabs, or the message that
// a page range typed in the print dialog is wrong. With `toFile` the print
// dialog is first set to print to a PDF file (the last entry of its
// printers, the only one where no printer is set up). Answers every text
// the user sees there; none when the dialog did not open.
QStringList seenIn(Dialog which, QPrinter* printer, bool toFile) {
  const auto preview = makePreviewDialog(printer, nullptr, QSize(400, 700));
  preview->show();
  if (!QTest::qWaitForWindowExposed(preview.get(), testsupport::kWaitMs)) return {};
  if (which == Dialog::Preview) return shownTexts(preview.get());
  const auto [setUp, print] = setUpAndPrintTools(preview.get());
  QStringList texts;
  if (which == Dialog::PageSetup) {
    whileModal([&] { return click(setUp); }, [&](QDialog* d) { texts = everyTab(d); });
    return texts;
  }
  whileModal([&] { return click(print); },
             [&](QDialog* d) {
               auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers"));
               if (!printers || (toFile && !testsupport::pickInList(printers, printers->count() - 1))) return;
               const QStringList closed = shownTexts(d);
               if (!click(dialogButton(d, true))) return;
               const QStringList open = everyTab(d);
               switch (which) {
                 case Dialog::Print: texts = closed + open; break;
                 case Dialog::PrinterProperties:
                   whileModal([&] { return click(d->findChild<QPushButton*>(QStringLiteral("properties"))); },
                              [&](QDialog* properties) { texts = everyTab(properties); });
                   break;
                 case Dialog::WrongPageRange: {
                   QTabBar* bar = d->findChild<QTabBar*>();
                   auto* pages = d->findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"));
                   auto* range = d->findChild<QLineEdit*>(QStringLiteral("pagesLineEdit"));
                   if (!bar || !pages || !range) return;
                   QTest::mouseClick(d->windowHandle(), Qt::LeftButton, {}, bar->mapTo(d, bar->tabRect(0).center()));
                   if (!click(pages) || !pages->isChecked() || !range->isEnabled() || !click(range)) return;
                   QTest::keyClicks(range, QStringLiteral("x"));
                   whileModal([&] { return click(dialogButton(d, false)); },
                              [&](QDialog* box) { texts = shownTexts(box); });
                   break;
                 }
                 default: break;
               }
             });
  return texts;
}

// The printer of each case: a PDF file (what Qt prints to where no printer
// is set up) or the default queue of the private CUPS server.
bool choosePrinter(QPrinter& printer, bool cups) {
  if (!cups) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    return true;
  }
  const QString queue = QPrinterInfo::defaultPrinterName();
  if (queue.isEmpty()) return false;
  printer.setPrinterName(queue);
  return printer.outputFormat() == QPrinter::NativeFormat && printer.printerName() == queue;
}
}  // namespace

Q_DECLARE_METATYPE(Dialog)

class TstQtTranslations : public QObject {
  Q_OBJECT

  Untranslated untranslated_;

  // The English texts in what `which` shows, on a PDF file or a CUPS queue.
  QStringList englishIn(Dialog which, bool cups) {
    QPrinter printer(QPrinter::HighResolution);
    if (!choosePrinter(printer, cups)) return {QStringLiteral("(no CUPS queue to print on)")};
    untranslated_.forget();
    const QStringList texts = seenIn(which, &printer, !cups);
    if (texts.isEmpty()) return {QStringLiteral("(the dialog did not open)")};
    return untranslated_.in(texts);
  }

 private slots:
  void initTestCase() { QCoreApplication::installTranslator(&untranslated_); }

  void init() {
    QVERIFY2(installQtTranslations(),
             "Qt's Japanese translations are not installed (Debian: qt6-translations-l10n; scripts/test installs it)");
  }

  void textBoxMenu_data() {
    QTest::addColumn<bool>("combo");
    QTest::newRow("text box") << false;
    QTest::newRow("combo box") << true;
  }
  void textBoxMenu() {
    QFETCH(bool, combo);
    untranslated_.forget();
    const QStringList menu = standardMenu(combo);
    QVERIFY(menu.size() >= 5);  // undo, redo, cut, copy, paste, ...
    const QStringList english = untranslated_.in(menu);
    QVERIFY2(english.isEmpty(), qPrintable(english.join(QStringLiteral(" | "))));
  }

  // Every text of the print preview, the page set-up, the print dialog with
  // its options, the printer's properties and the print dialog's message,
  // also those Qt's translations lack (the page range, two-sided printing,
  // the properties' 詳細設定 tab). Without Qt's translations the same
  // dialog is English, and the check sees it.
  void dialogsInJapanese_data() {
    QTest::addColumn<Dialog>("which");
    QTest::addColumn<bool>("cups");
    const std::pair<const char*, Dialog> dialogs[] = {{"preview", Dialog::Preview},
                                                      {"page setup", Dialog::PageSetup},
                                                      {"print dialog", Dialog::Print},
                                                      {"printer properties", Dialog::PrinterProperties}};
    for (const auto& [name, which] : dialogs) {
      QTest::addRow("%s, PDF file", name) << which << false;
      QTest::addRow("%s, CUPS queue", name) << which << true;
    }
    // A page range is typed for a CUPS queue only: printing to a PDF file
    // offers none.
    QTest::addRow("wrong page range, CUPS queue") << Dialog::WrongPageRange << true;
  }
  void dialogsInJapanese() {
    QFETCH(Dialog, which);
    QFETCH(bool, cups);
    if (cups) SKIP_WITHOUT_PRIVATE_CUPS();
    {
      QTemporaryDir empty;
      QVERIFY(!installQtTranslations(empty.path()));
      const QStringList english = englishIn(which, cups);
      QVERIFY(!english.isEmpty());
      QVERIFY2(!english.first().startsWith(QLatin1Char('(')), qPrintable(english.first()));
    }
    QVERIFY(installQtTranslations());
    const QStringList english = englishIn(which, cups);
    QVERIFY2(english.isEmpty(), qPrintable(english.join(QStringLiteral(" | "))));
  }

  // Where Qt's translations have a text the program also words, theirs
  // wins; the rest still comes from the program.
  void qtWordingWins() {
    QVERIFY(installQtTranslations(QStringLiteral(LUMARIX_LATER_TRANSLATIONS)));
    QCOMPARE(QCoreApplication::translate("QPrintSettingsOutput", "Off"), QStringLiteral("片面"));
    const QString own = QCoreApplication::translate("QPrintSettingsOutput", "Long side binding");
    QVERIFY2(!own.isEmpty() && own != QLatin1String("Long side binding"), qPrintable(own));
  }

  // A system without them: Qt's texts stay English, the program's own
  // dialog texts among them, and installing them again brings the
  // Japanese back.
  void missingTranslations() {
    QTemporaryDir empty;
    QVERIFY(!installQtTranslations(empty.path()));
    untranslated_.forget();
    QStringList menu = standardMenu(false);
    QVERIFY(!menu.isEmpty());
    QCOMPARE(untranslated_.in(menu), menu);
    QCOMPARE(QCoreApplication::translate("QPrintSettingsOutput", "Long side binding"),
             QStringLiteral("Long side binding"));
    QVERIFY(installQtTranslations());
    untranslated_.forget();
    menu = standardMenu(false);
    QCOMPARE(untranslated_.in(menu), QStringList());
  }
};

QTEST_MAIN(TstQtTranslations)
#include "tst_qt_translations.moc"
