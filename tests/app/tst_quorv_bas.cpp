// The shared module: settings through Get_INI/Put_INI and the key moves.
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "app/quorv_bas.h"
#include "platform/windowservices.h"
#include "fixture.h"
#include "testsupport.h"

// Exercises the program's shared functions through real side effects: a settings file, an SQLite
// file and the log of sent keys. The settings slots depend on reads creating nothing, because
// absence is checked before the first write. `dir_` holds the database files and lasts for the
// whole run. The key slots feed rows to one check that compares the rewritten key code, the keys
// sent and the focus.
class TestQuorvBas : public ProgramTest {
  Q_OBJECT
  QTemporaryDir dir_;

 private slots:

  void settingsFileNextToTheProgram() {
    setSettingsFilePath(QString());
    QCOMPARE(settingsFilePath(), QCoreApplication::applicationDirPath() + "/_Lumarix.ini");
  }

  void settingsRoundTripAndDefaults() {
    // No file yet: every key reads as empty and nothing is created by reading.
    QCOMPARE(Get_INI("MAGIC", "SUM"), QString());
    QCOMPARE(Get_INI("PRINTER", "MARKSHEET"), QString());
    QVERIFY(!QFile::exists(settingsFilePath()));
    QVERIFY(Put_INI("MAGIC", "SUM", "全て") != 0);
    QVERIFY(Put_INI("PRINTER", "DEFAULT", "Office,CUPS-PDF,cups-pdf:/") != 0);
    QVERIFY(Put_INI("MAGIC", "OPTION_OE", "2") != 0);
    QCOMPARE(Get_INI("MAGIC", "SUM"), QStringLiteral("全て"));
    QCOMPARE(Get_INI("MAGIC", "OPTION_OE"), QStringLiteral("2"));
    // The commas must come back as part of one value, not split it into a list.
    QCOMPARE(Get_INI("PRINTER", "DEFAULT"), QStringLiteral("Office,CUPS-PDF,cups-pdf:/"));
    QCOMPARE(Get_INI("HI_LOW", "MAX"), QString());
    // A long value comes back cut to 254 bytes.
    QVERIFY(Put_INI("PRINTER", "MARKSHEET", QString(300, 'x')) != 0);
    QCOMPARE(Get_INI("PRINTER", "MARKSHEET"), QString(254, 'x'));
  }

  void dbOpenOpensOnlyADrawDatabase() {
    // The folder `nothing` does not exist either, so a failed open must leave no file behind.
    const QString missing = dir_.filePath("nothing/Tessaly.db");
    const QString full = dir_.filePath("Tessaly.db");
    QVERIFY(testsupport::buildSampleDatabase(full));
    QVERIFY(!DB_OPEN(missing));
    QVERIFY(!DB_CONN.isOpen());
    QVERIFY(!QFile::exists(missing));  // never created
    QVERIFY(DB_OPEN(full));
    QVERIFY(DB_CONN.isOpen());
    // `DB_CONN` outlives this slot, so it is closed here.
    DB_CONN.close();
  }

  void keyMoves_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("keyAfter");
    QTest::addColumn<QString>("sent");
    QTest::newRow("Enter") << 13 << 0 << 0 << "Tab down, Tab up";
    QTest::newRow("Down") << 40 << 0 << 0 << "Tab down, Tab up";
    QTest::newRow("Up") << 38 << 0 << 0 << "Shift down, Tab down, Tab up, Shift up";
    // With Shift or Ctrl held the code stays as it was and nothing is sent.
    QTest::newRow("Shift+Down") << 40 << 1 << 40 << "";
    QTest::newRow("Ctrl+Enter") << 13 << 2 << 13 << "";
    QTest::newRow("Left") << 37 << 0 << 37 << "";
  }
  void keyMoves() {
    QFETCH(int, key);
    QFETCH(int, shift);
    QFETCH(int, keyAfter);
    QFETCH(QString, sent);
    QWidget w;
    auto* a = new QLineEdit(&w);
    auto* b = new QLineEdit(&w);
    w.show();
    QApplication::setActiveWindow(&w);
    (key == 38 ? b : a)->setFocus();
    windowservices::clearSentKeys();
    // KEY_MOVE changes its argument: a key it handles becomes 0, so a copy is passed.
    int code = key;
    KEY_MOVE(code, shift);
    QCOMPARE(code, keyAfter);
    QCOMPARE(windowservices::sentKeys(), sent);
    if (!sent.isEmpty()) QCOMPARE(QApplication::focusWidget(), key == 38 ? a : b);
  }
};

QTEST_MAIN(TestQuorvBas)
#include "tst_quorv_bas.moc"
