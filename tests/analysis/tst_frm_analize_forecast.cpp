// The forecast side of the analysis window: next-draw choices, candidates,
// picks, the hand-over and both automatic forecasts, driven offscreen.
#include "analysis_fixture.h"

using namespace analysistest;

namespace {
// Numbers3, 40 draws: position 1 runs 1 2 2 1 1 2 2 1 ... (draw d holds 1
// when d % 4 is 0 or 1, else 2), position 2 is always 4, position 3 always 7.
QMap<int, QList<QList<int>>> patternDraws() {
  QMap<int, QList<QList<int>>> draws = sampleDraws();
  QList<QList<int>> rows;
  for (int d = 1; d <= 40; ++d) rows << QList<int>{d, (d % 4 <= 1) ? 1 : 2, 4, 7};
  draws[4] = rows;
  return draws;
}

QList<int> picksOf(const frmANALIZE* w, int k) {
  QList<int> out;
  for (int v : w->YOSO_NUM[size_t(k)])
    if (v != 99) out << v;
  return out;
}

QList<int> entries(int count) {
  QList<int> out;
  for (int i = 0; i < count; ++i) out << KAKUTEI_NUM[size_t(i)].toInt();
  return out;
}
}  // namespace

class TestFrmAnalizeForecast : public AnalysisTest {
  Q_OBJECT
 private slots:
  void initTestCase() { prepare(); }

  // Row 1's buttons are numbered apart from the others'.
  void choiceButtonsOfEachRow_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("even");
    QTest::addColumn<int>("odd");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("same");
    QTest::newRow("row 1") << 1 << 0 << 1 << 0 << 1 << 2;
    QTest::newRow("row 2") << 2 << 3 << 2 << 5 << 4 << 3;
    QTest::newRow("row 6") << 6 << 11 << 10 << 17 << 16 << 15;
  }
  void choiceButtonsOfEachRow() {
    QFETCH(int, row);
    QFETCH(int, even);
    QFETCH(int, odd);
    QFETCH(int, high);
    QFETCH(int, low);
    QFETCH(int, same);
    frmANALIZE* w = open(1);  // LOTO6
    QVERIFY(w);
    w->Option1(0)->setValue(true);  // rise/fall on show
    w->Option2(even)->setValue(true);
    QVERIFY(w->Option1(1)->value());  // the even/odd tables came first
    QCOMPARE(w->GUUKI_SEL[size_t(row)], 0);
    QCOMPARE(analysistest::cells(w->tableGrid(row)->cellPicture(2, 33)), testsupport::expectedCells({sprite::markEven}));
    // No change chosen yet: the numbers above the last one, even.
    const int last = w->LAST_NUM[size_t(row)];
    const QString first = w->Y[size_t(row - 1)]->textMatrix(0, 0);
    if (last + 2 <= 37 + row) QCOMPARE(first.toInt(), last % 2 == 0 ? last + 2 : last + 1);
    w->Option2(odd)->setValue(true);
    QCOMPARE(w->GUUKI_SEL[size_t(row)], 1);
    w->Option3(low)->setValue(true);
    QVERIFY(w->Option1(0)->value());
    QCOMPARE(w->ZOUGEN_SEL[size_t(row)], 1);
    QCOMPARE(analysistest::cells(w->tableGrid(row)->cellPicture(2, 33)), testsupport::expectedCells({sprite::markLow}));
    w->Option3(high)->setValue(true);
    QCOMPARE(w->ZOUGEN_SEL[size_t(row)], 2);
    w->Option3(same)->setValue(true);
    QCOMPARE(w->ZOUGEN_SEL[size_t(row)], 0);
    // Same lists the last number alone.
    QCOMPARE(w->Y[size_t(row - 1)]->textMatrix(0, 0), QString::number(last));
    QCOMPARE(w->Y[size_t(row - 1)]->textMatrix(1, 0), QString());
    for (int r = 1; r <= 6; ++r)
      if (r != row) QCOMPARE(w->GUUKI_SEL[size_t(r)], 9);
  }

  void choicesDuringTheLoadChangeNothing() {
    frmANALIZE* w = open(4);
    QVERIFY(w);
    w->LOAD_FLG = TRUE_FLG;
    w->Option2(0)->setValue(true);
    QCOMPARE(w->GUUKI_SEL[1], 9);
    QVERIFY(w->Option1(1)->value() && w->Y[0]->textMatrix(0, 0).isEmpty());
    w->LOAD_FLG = FALSE_FLG;
  }

  // Clicking candidates picks at most six, ascending; a second click drops.
  void picksAreAscendingAndAtMostSix() {
    frmANALIZE* w = open(1);
    QVERIFY(w);
    choose(w, 150);
    w->Option2(20)->setValue(false);  // on since the load: choose it again
    w->Option2(20)->setValue(true);   // row 1 Free: the numbers above the last one
    FlexGrid* y = w->Y[0];
    QList<int> listed;
    for (int n = 0; n < 18; ++n) {
      const QString t = y->textMatrix(n % 3, n / 3);
      if (!t.isEmpty()) listed << t.toInt();
    }
    QVERIFY(listed.size() >= 8);
    auto click = [&](int n) {
      y->setRow(n % 3);
      y->setCol(6 + n / 3);
      w->Y_Click(1);
    };
    for (int n : {4, 1, 7, 0, 2, 3}) click(n);
    QCOMPARE(picksOf(w, 1), (QList<int>{listed[0], listed[1], listed[2], listed[3], listed[4], listed[7]}));
    click(5);  // a seventh: nothing changes
    QCOMPARE(w->YOSO_NUM[1][5], listed[7]);
    QCOMPARE(w->YOSO_FLG[1][2][7], 0);
    QCOMPARE(analysistest::cells(y->cellPicture(2, 7)), testsupport::expectedCells({sprite::ball(listed[5])}));
    click(1);  // dropped again
    QCOMPARE(picksOf(w, 1), (QList<int>{listed[0], listed[2], listed[3], listed[4], listed[7]}));
    QCOMPARE(analysistest::cells(y->cellPicture(1, 6)), testsupport::expectedCells({sprite::ball(listed[1])}));
    QCOMPARE(analysistest::cells(w->S[0]->cellPicture(0, 6)), testsupport::expectedCells({sprite::highlightedBall(listed[0])}));
    QVERIFY(w->S[0]->cellPicture(0, 11).isNull() || w->S[0]->cellPicture(0, 11).copies().empty());
    y->setRow(0);  // a text cell holds no candidate picture
    y->setCol(2);
    w->Y_Click(1);
    QCOMPARE(picksOf(w, 1).size(), 5);
  }

  // The picks of every position, sorted, become the chosen numbers.
  void handOverCodesDigitsByPosition() {
    frmANALIZE* w = open(4, patternDraws());
    QVERIFY(w);
    KAKUTEI_NUM.fill(QVariant(7));
    w->YOSO_NUM[1] = {1, 7, 99, 99, 99, 99};
    w->YOSO_NUM[2] = {0, 99, 99, 99, 99, 99};
    w->YOSO_NUM[3] = {9, 99, 99, 99, 99, 99};
    w->Command3_Click();
    QCOMPARE(entries(5), (QList<int>{2, 8, 11, 30, 99}));
    QCOMPARE(KAKUTEI_NUM[41].toInt(), 99);
    QVERIFY(!KAKUTEI_NUM[42].isValid() || KAKUTEI_NUM[42].toInt() == 7);  // never written
    QCOMPARE(w->VSF_KAKUTEI->textMatrix(4, 0), QStringLiteral("99"));
    QCOMPARE(w->VSF_KAKUTEI->textMatrix(41, 0), QStringLiteral("120"));  // empty slots sort behind
  }

  // Position 1 alternates its parity every two draws, positions 2 and 3
  // never change; the last draw applied is 39.
  void magicWandEndToEnd() {
    frmANALIZE* w = open(4, patternDraws());
    QVERIFY(w);
    choose(w, 39);
    w->Combo3->setText(QStringLiteral("全て"));
    w->Combo1->setText(QStringLiteral("12"));  // typed, not applied
    w->Command7->click();
    // Even/odd: position 1 always crossed, cell "E" -> Odd; 4 -> Even, 7 -> Odd.
    // Rise/fall: position 1 circled, cell "H" -> Low; 2 and 3 "S" -> Same.
    QCOMPARE(w->GUUKI_SEL[1], 1);
    QCOMPARE(w->GUUKI_SEL[2], 0);
    QCOMPARE(w->GUUKI_SEL[3], 1);
    QCOMPARE(w->ZOUGEN_SEL[1], 1);
    QCOMPARE(w->ZOUGEN_SEL[2], 0);
    QCOMPARE(w->ZOUGEN_SEL[3], 0);
    QVERIFY(w->Option2(1)->value() && w->Option3(1)->value());
    QVERIFY(w->Option2(3)->value() && w->Option3(3)->value());
    QVERIFY(w->Option2(4)->value() && w->Option3(6)->value());
    QCOMPARE(picksOf(w, 1), QList<int>{1});
    QCOMPARE(picksOf(w, 2), QList<int>{4});
    QCOMPARE(picksOf(w, 3), QList<int>{7});
    QVERIFY(w->Option1(2)->value());
    QCOMPARE(int(w->HL_MAX), 30);
    QCOMPARE(w->PB->value(), 680);
    QVERIFY(w->PB->isHidden());
    QCOMPARE(MsgBoxService::calls().size(), 1);
    QCOMPARE(MsgBoxService::calls()[0].title, QStringLiteral("魔法の杖予想結果"));
    QCOMPARE(MsgBoxService::calls()[0].prompt,
             QStringLiteral("予測終了\r\n候補数字が多い場合は適宜\r\n出現間隔などを見て減らして下さい。"));
    QCOMPARE(MsgBoxService::calls()[0].style, MsgIcon::Information);
  }

  void magicCrystalEndToEnd() {
    frmANALIZE* w = open(4, patternDraws());
    QVERIFY(w);
    choose(w, 39);
    w->Combo3->setText(QStringLiteral("全て"));
    w->Check2(2)->setValue(1);  // row 3 locked with what it has
    w->YOSO_NUM[3] = {5, 99, 99, 99, 99, 99};
    w->Command4->click();
    QCOMPARE(int(w->HANTEI_CNT), 41 - 15);
    // Horizontal parity (odd followed more often -> Even), vertical change
    // (falls followed -> Low) for position 1; position 2: even -> Odd, Same.
    QCOMPARE(w->GUUKI_SEL[1], 0);
    QCOMPARE(w->ZOUGEN_SEL[1], 1);
    QCOMPARE(w->GUUKI_SEL[2], 1);
    QCOMPARE(w->ZOUGEN_SEL[2], 0);
    QCOMPARE(w->GUUKI_SEL[3], 9);
    QCOMPARE(w->ZOUGEN_SEL[3], 9);
    QVERIFY(w->Option2(0)->value() && w->Option3(1)->value());  // row 1: Even, Low
    QCOMPARE(picksOf(w, 1), QList<int>{});  // 0 lies below the bounds 1..2
    QCOMPARE(picksOf(w, 2), QList<int>{4});
    QCOMPARE(picksOf(w, 3), QList<int>{5});  // locked: untouched
    QCOMPARE(w->PB->value(), 160);
    QCOMPARE(MsgBoxService::calls().last().title, QStringLiteral("魔法の水晶予想結果"));

    // The same inputs give the same picks again.
    w->Command4->click();
    QCOMPARE(picksOf(w, 2), QList<int>{4});
    QCOMPARE(picksOf(w, 1), QList<int>{});
    w->Command3_Click();
    QCOMPARE(entries(3), (QList<int>{15, 26, 99}));
  }

  void forecastsRefuseTooFewDraws() {
    QMap<int, QList<QList<int>>> draws = patternDraws();
    draws[4] = draws[4].mid(0, 10);
    frmANALIZE* w = open(4, draws);
    QVERIFY(w);
    w->Command7->click();
    QCOMPARE(MsgBoxService::calls().size(), 1);
    QVERIFY(w->PB->isHidden());
    QCOMPARE(w->GUUKI_SEL[1], 9);
    w->Command4->click();  // last draw 10, below 15
    QCOMPARE(MsgBoxService::calls().size(), 2);
    QCOMPARE(MsgBoxService::calls()[1].prompt, QStringLiteral("自動予想は最低15回以上に設定して下さい。"));
    QCOMPARE(MsgBoxService::calls()[1].title, QString::fromUtf16(kApplicationTitle));
    QVERIFY(w->PB->isHidden());
  }

  void methodSettingsAreRestored() {
    frmANALIZE* w = open(4);
    QVERIFY(w);
    w->Option4(4)->setValue(true);
    QCOMPARE(Get_INI("MAGIC", "OPTION_HL"), QStringLiteral("4"));
    w->unload();
    w = windows::load<frmANALIZE>();
    QVERIFY(w->Option4(4)->value());
    QVERIFY(w->Option4(1)->value());
  }
};

QTEST_MAIN(TestFrmAnalizeForecast)
#include "tst_frm_analize_forecast.moc"
