// Qt's own texts in the program's language: with Qt's Japanese
// translations installed as the program installs them at start-up, the
// right-click menu of a text box, the print preview's tools and the print
// dialog speak Japanese; where they are missing, Qt speaks English and
// nothing else changes.
#include <QAction>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <memory>

#include "platform/controls.h"
#include "platform/qt_translations.h"
#include "platform/xls_report.h"

namespace {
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
}  // namespace

class TstQtTranslations : public QObject {
  Q_OBJECT

 private slots:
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
    QCOMPARE(standardMenu(combo), (QStringList{"元に戻す(&U)", "やり直す(&R)", "切り取り(&T)", "コピー(&C)",
                                               "貼り付け(&P)", "削除", "すべてを選択"}));
  }

  // The tools of the report's preview window, as their tips show them.
  void printPreviewTools() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const auto dialog = makePreviewDialog(&printer, nullptr, QSize(400, 700));
    QToolBar* tools = dialog->findChild<QToolBar*>();
    QVERIFY(tools);
    QStringList tips;  // the zoom box and the page number are fields, not tools
    for (QAction* a : tools->actions())
      if (!a->isSeparator() && !a->text().isEmpty()) tips << a->toolTip();
    QCOMPARE(tips, (QStringList{"幅をあわせる", "ページ全体を表示", "縮小", "拡大", "縦", "横", "最初のページ",
                                "前のページ", "次のページ", "最後のページ", "単一ページで表示する",
                                "見開きページで表示する", "すべてのページの概要を表示する", "ページ設定", "印刷"}));
  }

  void printDialog() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    QPrintDialog dialog(&printer);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("印刷"));
  }

  // A system without them: Qt's texts stay English, and installing them
  // again brings the Japanese back.
  void missingTranslations() {
    QTemporaryDir empty;
    QVERIFY(!installQtTranslations(empty.path()));
    QCOMPARE(standardMenu(false).value(0), QStringLiteral("&Undo"));
    QVERIFY(installQtTranslations());
    QCOMPARE(standardMenu(false).value(0), QStringLiteral("元に戻す(&U)"));
  }
};

QTEST_MAIN(TstQtTranslations)
#include "tst_qt_translations.moc"
