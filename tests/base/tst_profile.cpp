/*
 * Checks reading and writing single keys with profile::getString and profile::writeString, on real
 * files in a temporary folder that is removed with the test object. The tests put known bytes on
 * disk, call these functions and compare the values or the whole file byte for byte. The same
 * program also plays the second process in the locking tests: main looks at its arguments first
 * and runs a helper instead of the tests when they match. Test and helper keep in step over pipes,
 * so the order of the "go" and "locked" lines matters.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "base/profile.h"
#include "helper_process.h"
#include "waits.h"

// The test program also runs as another program writing the same settings
// file (it starts itself with one of these arguments).
namespace helper {

// The section, key and value of a writer's key i.
QString sectionOf(int i) { return QStringLiteral("RACE%1").arg(i % 4); }
// The writer's name is part of the key, so two writers never write the same key, while the four
// sections are shared and both insert lines into them. Key 5 of writer A is A_5=A-5 in section
// RACE1.
QString keyOf(const QString& writer, int i) { return QStringLiteral("%1_%2").arg(writer).arg(i); }
QString valueOf(const QString& writer, int i) { return QStringLiteral("%1-%2").arg(writer).arg(i); }

// --write-keys FILE WRITER COUNT: waits for a line on its input, then writes
// COUNT keys of its own one after the other; exits with 1 when any write
// reported failure.
int writeKeys(const QString& file, const QString& writer, int count) {
  // The read blocks until the parent sends "go", which lets it start all writers before any of
  // them writes. When the input closes without a line, the exit code is 2, apart from the 1 for
  // failed writes.
  char go[8];
  if (!std::fgets(go, sizeof go, stdin)) return 2;
  // A failed write doesn't stop the loop, so the message can tell how many of the writes failed.
  int failed = 0;
  for (int i = 0; i < count; ++i)
    if (!profile::writeString(file, sectionOf(i), keyOf(writer, i), valueOf(writer, i))) ++failed;
  // The parent reads this line and shows it when the exit code is not 0.
  std::printf("%d of %d writes failed\n", failed, count);
  return failed == 0 ? 0 : 1;
}

// --hold-lock FILE: takes the write lock of FILE (byte 0 of FILE.lock, as a
// write does), says "locked" and keeps it until it is killed.
int holdLock(const QString& file) {
  // A write lock needs a descriptor open for writing, hence O_RDWR, and O_CREAT covers a lock file
  // that isn't there yet.
  const int fd = ::open(QFile::encodeName(file + ".lock").constData(), O_RDWR | O_CREAT, 0666);
  // The braces set every field to zero. This matters for l_pid, which must be 0 for the F_OFD
  // commands or fcntl fails.
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 1;
  // F_OFD_SETLKW waits until the lock is free. The lock belongs to the open file description, so
  // fd is kept open on purpose: closing it would give the lock up.
  if (fd < 0 || ::fcntl(fd, F_OFD_SETLKW, &fl) != 0) return 2;
  std::printf("locked\n");
  // Output to a pipe is held in a buffer, and this process never exits normally to flush it.
  // Without the flush the parent would wait in vain for "locked".
  std::fflush(stdout);
  // pause returns after a signal that was handled, so it is called again and again.
  for (;;) ::pause();
}

}  // namespace helper

// All tests share one temporary folder, and files stay there from row to row and from test to
// test. A test that depends on the starting contents therefore writes or removes its file first,
// or uses a file name of its own.
class TstProfile : public QObject {
  Q_OBJECT

  QTemporaryDir tmp_;

  QString path(const QString& name) const { return tmp_.filePath(name); }

  // Truncates and rewrites the file in place, so an existing file keeps its inode; the tests of
  // repeated reads depend on that. A failed check in here records the failure but returns only
  // from this function, not from the calling test.
  static void writeFile(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
  }
  // Gives 0 when the file can't be examined. Two equal results for an existing file mean that it
  // was not replaced by a new one.
  static ino_t inodeOf(const QString& file) {
    struct stat st {};
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : 0;
  }
  // The time can be set only on an open file. ReadWrite opens it without truncating, so the
  // contents stay.
  static void setModified(const QString& file, const QDateTime& when) {
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
  }
  // The marker text keeps a file that can't be opened apart from an empty one when results are
  // compared.
  static QByteArray readFile(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }

 private slots:
  // When this check fails, Qt Test runs none of the other tests, so they can count on the folder
  // being there.
  void initTestCase() { QVERIFY(tmp_.isValid()); }

  void read_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // One file holds the odd cases together: a key above the first section, blanks around names
    // and values, LF and CRLF lines, the section MAGIC twice, and a last line without a line end.
    const QByteArray ini =
        "; settings\n"
        "top=outside any section\n"
        "[MAGIC]\n"
        "SUM=100\n"
        "  OPTION_OE  =  2  \n"
        "EMPTY=\n"
        "[PRINTER]\r\n"
        "MARKSHEET=Canon,ipp://h/x,usb\r\n"
        "DEFAULT=a=b\r\n"
        "[ Hi_Low ]\n"
        "MAX=30\n"
        "[MAGIC]\n"
        "SUM=500\n"
        "OPTION_HL=4";
    // SUM stands in both MAGIC sections, as 100 and as 500, and the first one wins.
    QTest::newRow("plain") << ini << "MAGIC" << "SUM" << "100";
    QTest::newRow("names ignore case") << ini << "magic" << "option_oe" << "2";
    QTest::newRow("blanks around section name") << ini << "HI_LOW" << "max" << "30";
    QTest::newRow("value with commas") << ini << "PRINTER" << "MARKSHEET" << "Canon,ipp://h/x,usb";
    QTest::newRow("value with '='") << ini << "PRINTER" << "DEFAULT" << "a=b";
    // An empty value and a missing key both read as an empty text, so getString alone can't tell
    // them apart.
    QTest::newRow("empty value") << ini << "MAGIC" << "EMPTY" << "";
    QTest::newRow("missing key") << ini << "MAGIC" << "NOPE" << "";
    QTest::newRow("missing section") << ini << "NOPE" << "SUM" << "";
    QTest::newRow("key of another section") << ini << "PRINTER" << "SUM" << "";
    // An empty section name doesn't reach the lines above the first section.
    QTest::newRow("key before any section") << ini << "" << "top" << "";
    // OPTION_HL is only in the second MAGIC section, so the search must go on after the first one
    // ends without the key.
    QTest::newRow("repeated section, later key") << ini << "MAGIC" << "OPTION_HL" << "4";
    QTest::newRow("empty file") << QByteArray() << "MAGIC" << "SUM" << "";
    // The mark stands right before the "[", so unless it is skipped the first line isn't seen as a
    // section and SUM isn't found.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[MAGIC]\nSUM=50\n") << "MAGIC" << "SUM"
                                     << "50";
  }
  void read() {
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    writeFile(path("read.ini"), content);
    QCOMPARE(profile::getString(path("read.ini"), section, key), expected);
  }

  void missingFile() {
    // QString counts null and empty as equal, so this accepts either of them for a file that isn't
    // there.
    QCOMPARE(profile::getString(path("none.ini"), "MAGIC", "SUM"), QString(""));
    QCOMPARE(profile::getString(path("no/such/dir/x.ini"), "MAGIC", "SUM"), QString(""));
  }

  // Writing one key changes exactly one line and keeps all the others.
  void write_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // The blank line between the sections shows where a new key goes: after the last key of its
    // section and before the blank line.
    const QByteArray ini =
        "; keep me\n"
        "[MAGIC]\n"
        "SUM=100\n"
        "OPTION_OE=1\n"
        "\n"
        "[PRINTER]\n"
        "DEFAULT=old\n";
    QTest::newRow("replace") << ini << "MAGIC" << "SUM" << "全て"
                             << QByteArray("; keep me\n[MAGIC]\nSUM=全て\nOPTION_OE=1\n\n"
                                           "[PRINTER]\nDEFAULT=old\n");
    // The names are found without regard to case. The key is then written as the caller spelled
    // it, while the section line keeps its own spelling.
    QTest::newRow("replace, other case") << ini << "magic" << "option_oe" << "2"
                                         << QByteArray("; keep me\n[MAGIC]\nSUM=100\noption_oe=2\n\n"
                                                       "[PRINTER]\nDEFAULT=old\n");
    QTest::newRow("new key after the section's last line")
        << ini << "MAGIC" << "OPTION_HL" << "5"
        << QByteArray("; keep me\n[MAGIC]\nSUM=100\nOPTION_OE=1\nOPTION_HL=5\n\n"
                      "[PRINTER]\nDEFAULT=old\n");
    QTest::newRow("new key in the last section")
        << ini << "PRINTER" << "MARKSHEET" << "Canon,ipp://h/x,usb"
        << QByteArray("; keep me\n[MAGIC]\nSUM=100\nOPTION_OE=1\n\n"
                      "[PRINTER]\nDEFAULT=old\nMARKSHEET=Canon,ipp://h/x,usb\n");
    // A new section goes to the end of the file, with no blank line put before it.
    QTest::newRow("new section") << ini << "HI_LOW" << "MAX" << "30"
                                 << ini + "[HI_LOW]\nMAX=30\n";
    // The last line must get its line end first, or the new section would run on as "x=1[B]".
    QTest::newRow("unterminated last line") << QByteArray("[A]\nx=1") << "B" << "y" << "2"
                                            << QByteArray("[A]\nx=1\n[B]\ny=2\n");
    QTest::newRow("CRLF file stays CRLF") << QByteArray("[A]\r\nx=1\r\n") << "A" << "y" << "2"
                                          << QByteArray("[A]\r\nx=1\r\ny=2\r\n");
    // With no line to take the line end from, LF is used.
    QTest::newRow("empty file") << QByteArray() << "MAGIC" << "SUM" << "50"
                                << QByteArray("[MAGIC]\nSUM=50\n");
    // The corners of keeping bytes: byte-order marks, the Japanese code page, mixed line ends.
    QTest::newRow("only a byte-order mark") << QByteArray("\xEF\xBB\xBF") << "A"
                                            << "x"
                                            << "1" << QByteArray("\xEF\xBB\xBF[A]\nx=1\n");
    // The section behind the mark must be recognised, or a second [A] would be added at the end
    // instead of changing x.
    QTest::newRow("byte-order mark before a section") << QByteArray("\xEF\xBB\xBF[A]\r\nx=1\r\n") << "A"
                                                      << "x"
                                                      << "2" << QByteArray("\xEF\xBB\xBF[A]\r\nx=2\r\n");
    // The second byte of this character is the code of "]". A plain byte search for the end of the
    // name would cut it in half, miss the section and append a new one.
    QTest::newRow("Shift_JIS section name") << QByteArray("[\x83\x5D]\r\nK=1\r\n") << "ゾ"
                                            << "K"
                                            << "2" << QByteArray("[\x83\x5D]\r\nK=2\r\n");
    // The new line takes the more frequent line end, not that of its neighbour: two lines end with
    // LF and one with CRLF, so z=3 gets LF.
    QTest::newRow("mostly LF, one CRLF") << QByteArray("[A]\nx=1\ny=2\r\n") << "A"
                                         << "z"
                                         << "3" << QByteArray("[A]\nx=1\ny=2\r\nz=3\n");
    // The lone CR becomes part of a proper CRLF: "x=1\r" turns into "x=1\r\n", not "x=1\r\r\n".
    QTest::newRow("lone CR at the end") << QByteArray("[A]\r\nx=1\r") << "A"
                                        << "y"
                                        << "2" << QByteArray("[A]\r\nx=1\r\ny=2\r\n");
  }
  void write() {
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    const QString file = path("write.ini");
    // Every row uses the same path, so the file is set back to its starting bytes first.
    writeFile(file, before);
    QVERIFY(profile::writeString(file, section, key, value));
    QCOMPARE(readFile(file), after);
    // The value is also read back in the same process, so a copy of the file from an earlier read
    // must not hide the write.
    QCOMPARE(profile::getString(file, section, key), value);
  }

  void createsMissingFile() {
    const QString file = path("new.ini");
    // Removing the file makes the first write start without one; the second write then has to
    // replace the line instead of adding another.
    QFile::remove(file);
    QVERIFY(profile::writeString(file, "PRINTER", "DEFAULT", "LumarixPDF1"));
    QCOMPARE(profile::getString(file, "PRINTER", "DEFAULT"), QString("LumarixPDF1"));
    QVERIFY(profile::writeString(file, "PRINTER", "DEFAULT", "LumarixPDF2"));
    QCOMPARE(readFile(file), QByteArray("[PRINTER]\nDEFAULT=LumarixPDF2\n"));
  }

  void roundTrip_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("commas") << "Canon,ipp://h/x,usb";
    QTest::newRow("japanese") << "全て";
    QTest::newRow("empty") << "";
    // 254 bytes is the longest value that comes back whole; longValue covers what lies beyond it.
    QTest::newRow("254 bytes") << QString(254, u'x');
    // Quotes come back as part of the value, and a semicolon inside a value doesn't start a
    // comment.
    QTest::newRow("quotes and semicolon") << "\"a\";b";
  }
  void roundTrip() {
    QFETCH(QString, value);
    const QString file = path("round.ini");
    // The file isn't reset between rows, so later rows replace the value that the row before left
    // in it.
    QVERIFY(profile::writeString(file, "S", "K", value));
    QCOMPARE(profile::getString(file, "S", "K"), value);
  }

  // Long values come back cut to 254 bytes, never in the middle of a character.
  void longValue_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QString ascii;
    // The letters run from a to z over and over, so a text cut at the wrong end or shifted would
    // not match.
    for (int i = 0; i < 300; ++i) ascii += QChar(u'a' + i % 26);
    QTest::newRow("300 ascii") << ascii << ascii.left(254);
    // 3 bytes each: 84 characters are 252 bytes, the 85th would pass 254.
    QTest::newRow("300 bytes of japanese") << QString(100, u'全') << QString(84, u'全');
  }
  void longValue() {
    QFETCH(QString, value);
    QFETCH(QString, expected);
    const QString file = path("long.ini");
    // The write reports success even though the value is too long to be read back whole.
    QVERIFY(profile::writeString(file, "S", "K", value));
    QCOMPARE(profile::getString(file, "S", "K"), expected);
  }

  void refusesWhatOneLineCannotHold_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // Each row would break the file's line format. The key "a=b" with the value "v", for example,
    // would be read back as the key "a" with the value "b=v", and a line break would turn the rest
    // of the value into a line of its own.
    QTest::newRow("empty key") << "S" << "" << "v";
    QTest::newRow("'=' in key") << "S" << "a=b" << "v";
    QTest::newRow("line break in value") << "S" << "K" << "a\nb";
    QTest::newRow("']' in section") << "S]" << "K" << "v";
  }
  void refusesWhatOneLineCannotHold() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QString file = path("refuse.ini");
    // The file holds a valid key already, so the test shows both that the write is refused and
    // that the old bytes survive it.
    writeFile(file, "[S]\nK=old\n");
    QVERIFY(!profile::writeString(file, section, key, value));
    QCOMPARE(readFile(file), QByteArray("[S]\nK=old\n"));
  }

  // A folder that cannot take the file: false, and nothing is left behind.
  void unwritableFolder_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("readOnlyDir");
    QTest::newRow("missing folder") << "missing/sub" << false;
    QTest::newRow("folder is a file") << "plainfile" << false;
    QTest::newRow("read-only folder") << "ro" << true;
  }
  void unwritableFolder() {
    QFETCH(QString, folder);
    QFETCH(bool, readOnlyDir);
    // Root passes permission checks, so the write would succeed. The row is skipped before any
    // permission is changed.
    if (readOnlyDir && geteuid() == 0) QSKIP("root writes into read-only folders");
    // In later rows the folder exists already and mkdir returns false, which does no harm here.
    QDir(tmp_.path()).mkdir("ro");
    // Read and execute without write lets the folder be listed and entered, but no file can be
    // created in it.
    QFile(path("ro")).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    writeFile(path("plainfile"), "x");
    // Taken after the test's own files are in place and with hidden entries, so a leftover lock
    // file, temporary file or newly made folder shows up as a difference.
    const QStringList before = QDir(tmp_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    const QString file = path(folder + "/_Lumarix.ini");
    QVERIFY(!profile::writeString(file, "PRINTER", "DEFAULT", "x"));
    QVERIFY(!QFileInfo::exists(file));
    QCOMPARE(QDir(tmp_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    // The listing above doesn't go into subfolders, so the read-only folder is looked at on its
    // own.
    if (readOnlyDir)
      QVERIFY(QDir(path("ro")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    // With the write permission back, entries in the folder can be deleted again when tmp_ is
    // cleaned up.
    QFile(path("ro")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  // The target is a folder: the write fails and the folder stays as it was.
  void targetIsFolder() {
    const QString dir = path("isdir.ini");
    // The inner folder keeps the target from being empty, so its loss would be noticed in the
    // listing below.
    QDir(tmp_.path()).mkpath("isdir.ini/inner");
    QVERIFY(!profile::writeString(dir, "S", "K", "v"));
    QVERIFY(QFileInfo(dir).isDir());
    QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"inner"});
  }

  // Values of older versions' settings files are Shift_JIS; they read as
  // such and are cut to 254 of their own bytes.
  void readShiftJis_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // Two bytes for one character, used below to fill values up to the limit of 254 bytes.
    const QByteArray zen = "\x91\x53";  // 全
    QTest::newRow("value") << QByteArray("[LOTO6]\r\nLAST=\x91\x53\x82\xC4\r\n") << "LOTO6" << "LAST"
                           << "全て";
    // The second byte of the first character is the code of a backslash, so treating backslashes
    // as escapes would spoil the value.
    QTest::newRow("second byte is a backslash")
        << QByteArray("[S]\nNOTE=\x95\x5C\x8E\xA6\n") << "S" << "NOTE" << "表示";
    QTest::newRow("second byte is ']' in a section name")
        << QByteArray("[\x83\x5D]\nK=1\n") << "ゾ" << "K" << "1";
    // 130 characters are 260 bytes. The cut at 254 leaves 127 whole characters.
    QTest::newRow("cut to 254 bytes") << "[S]\nK=" + zen.repeated(130) + "\n" << "S" << "K"
                                      << QString(127, u'全');
    // The leading "a" makes the limit fall inside a character: 1 + 126 * 2 is 253 bytes and one
    // more character would make 255, so the value ends after 126.
    QTest::newRow("cut between characters") << "[S]\nK=a" + zen.repeated(130) + "\n" << "S" << "K"
                                            << "a" + QString(126, u'全');
    // The zero byte is added separately because a QByteArray made from a literal ends at the first
    // zero. The value ends there too, and the character behind it is dropped.
    QTest::newRow("cut at a zero byte") << QByteArray("[S]\nK=\x91\x53") + '\0' + "\x82\xC4\n" << "S"
                                        << "K" << "全";
    // The encoding can't be chosen once for the whole file: A is not valid UTF-8, but B still has
    // to be read as UTF-8.
    QTest::newRow("UTF-8 value beside Shift_JIS ones")
        << QByteArray("[S]\nA=\x91\x53\x82\xC4\nB=全て\n") << "S" << "B" << "全て";
  }
  void readShiftJis() {
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    writeFile(path("sjis.ini"), content);
    QCOMPARE(profile::getString(path("sjis.ini"), section, key), expected);
  }

  // An older settings file: a byte-order mark, a Latin-1 comment, Shift_JIS
  // values, CRLF and LF lines mixed and no line break at the end. Writing one
  // key replaces lines [at, at + replaced) by the written ones; every other
  // line keeps its bytes.
  void writeKeepsOtherLines_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("replaced");
    QTest::addColumn<QByteArrayList>("written");

    QTest::newRow("key beside Shift_JIS values") << "LOTO6" << "COUNT" << "20" << 5 << 1
                                                 << QByteArrayList{"COUNT=20\r\n"};
    // The value reads the same as before, yet the line is written anew, now in UTF-8 and with the
    // caller's spelling of the key.
    QTest::newRow("Shift_JIS value rewritten") << "loto6" << "last" << "全て" << 3 << 1
                                               << QByteArrayList{"last=全て\r\n"};
    // Nothing is replaced here: the new line goes in at index 6, between COUNT at 5 and the blank
    // line.
    QTest::newRow("new key in the Shift_JIS section") << "LOTO6" << "BONUS" << "1" << 6 << 0
                                                      << QByteArrayList{"BONUS=1\r\n"};
    // The replaced line had LF but gets CRLF, the line end of most lines in this file.
    QTest::newRow("LF line of a CRLF file") << "LOTO6" << "NOTE" << "x" << 4 << 1
                                            << QByteArrayList{"NOTE=x\r\n"};
    QTest::newRow("unterminated last line") << "PRINTER" << "DEFAULT" << "new" << 8 << 1
                                            << QByteArrayList{"DEFAULT=new\r\n"};
    // The old last line counts as replaced, because it gains a line end before the new key can
    // follow it.
    QTest::newRow("new key after the unterminated last line")
        << "PRINTER" << "MARKSHEET" << "usb" << 8 << 1
        << QByteArrayList{"DEFAULT=old\r\n", "MARKSHEET=usb\r\n"};
    QTest::newRow("new section") << "LOTO7" << "COUNT" << "3" << 8 << 1
                                 << QByteArrayList{"DEFAULT=old\r\n", "[LOTO7]\r\n", "COUNT=3\r\n"};
  }
  void writeKeepsOtherLines() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(int, at);
    QFETCH(int, replaced);
    QFETCH(QByteArrayList, written);

    // Several of these lines are not valid UTF-8. A write that decoded the whole file as UTF-8 and
    // encoded it again would damage them.
    const QByteArrayList before = {
        "\xEF\xBB\xBF; Lumarix\r\n",
        "; r\xE9glages\n",
        "[LOTO6]\r\n",
        "LAST=\x91\x53\x82\xC4\r\n",  // 全て
        "NOTE=\x95\x5C\x8E\xA6\n",    // 表示
        "COUNT=10\r\n",
        "\r\n",
        "[PRINTER]\r\n",
        "DEFAULT=old",
    };
    const QString file = path("mixed.ini");
    writeFile(file, before.join());
    QVERIFY(profile::writeString(file, section, key, value));

    const QByteArray after = readFile(file);
    const QByteArray head = before.mid(0, at).join();
    // When the last line is replaced, at + replaced is 9, the number of lines, and the tail is
    // empty.
    const QByteArray tail = before.mid(at + replaced).join();
    QCOMPARE(after.left(head.size()), head);
    // What lies between head and tail is measured from the real file size, so an extra line or a
    // lost one shows up here.
    QCOMPARE(after.mid(head.size(), after.size() - head.size() - tail.size()), written.join());
    QCOMPARE(after.right(tail.size()), tail);
    // Rules out a file so short that head and tail overlap in it and both still match.
    QCOMPARE(after.size(), head.size() + written.join().size() + tail.size());

    QCOMPARE(profile::getString(file, section, key), value);
    QCOMPARE(profile::getString(file, "LOTO6", "LAST"), QString("全て"));
    // One row writes NOTE itself and so expects its new value; the others expect the old Shift_JIS
    // text.
    QCOMPARE(profile::getString(file, "LOTO6", "NOTE"), key == "NOTE" ? value : QString("表示"));
  }

  // The file is read once; it is read again when its modification time, its
  // size or the file itself changed on disk. A file rewritten in place with
  // its size and time put back has a new change time.
  void readAgainOnlyWhenChanged_data() {
    QTest::addColumn<QByteArray>("changed");
    QTest::addColumn<int>("secondsAgo");  // of the first write
    QTest::addColumn<int>("secondsLater");
    QTest::addColumn<QString>("expected");
    // Has the same 16 bytes in length as the first contents, so the size can't give the change
    // away.
    const QByteArray same = "[MAGIC]\nSUM=200\n";
    QTest::newRow("same size and time, rewritten in place") << same << 60 << 0 << "200";
    // The first write carries the present time, so a second one within the same moment could look
    // identical by its time alone.
    QTest::newRow("same size and time, written just now") << same << 0 << 0 << "200";
    QTest::newRow("other size") << QByteArray("[MAGIC]\nSUM=2000\n") << 60 << 0 << "2000";
    QTest::newRow("same size, later") << same << 60 << 5 << "200";
    // A negative secondsLater means that the file is removed; the contents of this row aren't
    // used.
    QTest::newRow("removed") << QByteArray() << 60 << -1 << "";
  }
  void readAgainOnlyWhenChanged() {
    QFETCH(QByteArray, changed);
    QFETCH(int, secondsAgo);
    QFETCH(int, secondsLater);
    QFETCH(QString, expected);
    // A file name for each row keeps an earlier row's remembered contents out of this one.
    const QString file = path(QStringLiteral("cached %1.ini").arg(QTest::currentDataTag()));
    // The clock stands still while the row runs, however slow the machine.
    static qint64 frozen;
    frozen = QDateTime::currentMSecsSinceEpoch();
    // The lambda captures nothing and reads the static variable instead, so it can be passed as a
    // plain function pointer.
    profile::setClockForTesting([] { return frozen; });
    // The guard puts the system clock back even when a failed check returns early; otherwise later
    // tests would run on the stopped clock.
    const auto systemClock = qScopeGuard([] { profile::setClockForTesting(nullptr); });
    writeFile(file, "[MAGIC]\nSUM=100\n");
    const QDateTime stamp = QDateTime::fromMSecsSinceEpoch(frozen).addSecs(-secondsAgo);
    setModified(file, stamp);
    // This read is needed for the test: it makes the old contents known before the file changes on
    // disk.
    QCOMPARE(profile::getString(file, "MAGIC", "SUM"), QString("100"));

    if (secondsLater < 0) {
      QVERIFY(QFile::remove(file));
    } else {
      // The rewrite keeps the inode, and setting the time back hides it from the modification
      // time.
      writeFile(file, changed);
      setModified(file, stamp.addSecs(secondsLater));
    }
    QCOMPARE(profile::getString(file, "MAGIC", "SUM"), expected);
  }

  // Another program replaced the file by one of the same size and the same
  // modification time: it is read again. Both files count as settled (a
  // file changed in the last seconds is read again anyway: the clock is set
  // a minute on), so only the file's identity tells them apart.
  void readAgainWhenReplaced() {
    // A program can set the modification time but not the change time, so the clock is moved
    // forward to make both files look old.
    profile::setClockForTesting([] { return QDateTime::currentMSecsSinceEpoch() + 60000; });
    const auto systemClock = qScopeGuard([] { profile::setClockForTesting(nullptr); });
    const QString file = path("replaced.ini");
    const QString other = path("replaced.new");
    writeFile(file, "[MAGIC]\nSUM=100\n");
    writeFile(other, "[MAGIC]\nSUM=200\n");
    const QDateTime stamp = QDateTime::currentDateTime().addSecs(-60);
    setModified(file, stamp);
    setModified(other, stamp);
    QCOMPARE(profile::getString(file, "MAGIC", "SUM"), QString("100"));

    // The plain rename replaces an existing file in one step, while QFile::rename refuses to.
    QCOMPARE(::rename(QFile::encodeName(other).constData(), QFile::encodeName(file).constData()), 0);
    // These two checks confirm the setup: size and time equal the old file's, so neither can cause
    // the second read. The size is 8 bytes for the section line and 8 for the key line.
    QCOMPARE(QFileInfo(file).size(), qint64(16));
    QCOMPARE(QFileInfo(file).lastModified(), stamp);
    QCOMPARE(profile::getString(file, "MAGIC", "SUM"), QString("200"));
  }

  // Two programs write many keys of their own into one file at the same
  // time: every write succeeds and no key is lost.
  void twoProgramsWritingAtOnce() {
    const QString file = path("race.ini");
    const int count = 400;
    const QStringList names = {"A", "B"};
    // A QProcess can't be copied or moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> writers;
    for (const QString& name : names) {
      auto p = std::make_unique<QProcess>();
      p->setProcessChannelMode(QProcess::MergedChannels);
      testsupport::endWithTest(*p);
      // Starts this same program again; with the program name these are the five arguments that
      // main looks for.
      p->start(QCoreApplication::applicationFilePath(),
               {"--write-keys", file, name, QString::number(count)});
      QVERIFY(p->waitForStarted(testsupport::kWaitMs));
      writers.push_back(std::move(p));
    }
    // Both are told to go before either is waited for.
    for (auto& p : writers) {
      p->write("go\n");
      // No event loop runs here, so waiting is what actually sends the line to the writer.
      QVERIFY(p->waitForBytesWritten(testsupport::kWaitMs));
    }
    for (auto& p : writers) {
      QVERIFY(p->waitForFinished(testsupport::kLongWaitMs));
      const QByteArray said = p->readAll();
      // The exit code means something only after a normal exit, so a crash is ruled out first.
      QCOMPARE(p->exitStatus(), QProcess::NormalExit);
      QVERIFY2(p->exitCode() == 0, said.constData());
    }

    // Read only after both writers have ended. A write that worked from contents older than the
    // other's last write would have dropped that key.
    QStringList missing;
    for (const QString& name : names)
      for (int i = 0; i < count; ++i)
        if (profile::getString(file, helper::sectionOf(i), helper::keyOf(name, i)) !=
            helper::valueOf(name, i))
          missing << helper::keyOf(name, i);
    QVERIFY2(missing.isEmpty(),
             qPrintable(QStringLiteral("%1 of %2 keys lost, e.g. %3")
                            .arg(missing.size())
                            .arg(count * names.size())
                            .arg(missing.mid(0, 5).join(u' '))));
  }

  // While another program holds the write lock, a write waits for it a
  // while and then reports failure, leaving the file as it was; once that
  // program is killed the lock is free again.
  void lockHeldByAnotherProgram() {
    const QString file = path("locked.ini");
    writeFile(file, "[S]\nK=old\n");
    QProcess holder;
    testsupport::endWithTest(holder);
    holder.start(QCoreApplication::applicationFilePath(), {"--hold-lock", file});
    QVERIFY(holder.waitForStarted(testsupport::kWaitMs));
    // A started process need not hold the lock yet; only its "locked" line proves that.
    QVERIFY(holder.waitForReadyRead(testsupport::kWaitMs));
    QCOMPARE(holder.readLine(), QByteArray("locked\n"));

    QVERIFY(!profile::writeString(file, "S", "K", "new"));
    QCOMPARE(readFile(file), QByteArray("[S]\nK=old\n"));

    // Killing the process closes its descriptors, and the system then frees the lock. The .lock
    // file itself stays behind, so its presence must not count as being locked.
    holder.kill();
    QVERIFY(holder.waitForFinished(testsupport::kWaitMs));
    QVERIFY(profile::writeString(file, "S", "K", "new"));
    QCOMPARE(readFile(file), QByteArray("[S]\nK=new\n"));
    QCOMPARE(profile::getString(file, "S", "K"), QString("new"));
  }

  // Writing a value that the file holds already leaves the file untouched;
  // a new value is written, and read back at once.
  void writeOnlyWhatChanges() {
    const QString file = path("unchanged.ini");
    const QByteArray before = "[MAGIC]\r\nSUM=100\r\nOPTION_OE=1\r\n";
    writeFile(file, before);
    // A time in the past makes even a rewrite with equal bytes visible, as it would set the
    // present time.
    const QDateTime stamp = QDateTime::currentDateTime().addSecs(-60);
    setModified(file, stamp);
    const auto inode = inodeOf(file);  // a write replaces the file

    QVERIFY(profile::writeString(file, "MAGIC", "SUM", "100"));
    // Blanks around the value don't count as a change, nor does the case of the section name.
    QVERIFY(profile::writeString(file, "magic", "OPTION_OE", " 1 "));
    QCOMPARE(inodeOf(file), inode);
    QCOMPARE(QFileInfo(file).lastModified(), stamp);
    QCOMPARE(readFile(file), before);

    QVERIFY(profile::writeString(file, "MAGIC", "SUM", "500"));
    // The new file is made while the old one still exists, so their inode numbers differ.
    QVERIFY(inodeOf(file) != inode);
    QCOMPARE(profile::getString(file, "MAGIC", "SUM"), QString("500"));
    QCOMPARE(readFile(file), QByteArray("[MAGIC]\r\nSUM=500\r\nOPTION_OE=1\r\n"));
  }
};

// Written out instead of using a QTEST macro, because the helper arguments must be handled before
// Qt Test sees them; it would reject them as unknown options.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  // arguments() starts with the program name, so the option is at 1 and its own values follow from
  // 2.
  if (args.size() == 5 && args[1] == "--write-keys") return helper::writeKeys(args[2], args[3], args[4].toInt());
  if (args.size() == 3 && args[1] == "--hold-lock") return helper::holdLock(args[2]);
  TstProfile test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}
#include "tst_profile.moc"
