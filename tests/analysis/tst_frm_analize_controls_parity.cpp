// The analysis window's controls as a user works them (analysis_controls.h):
// the Even, Odd and Free buttons of each position row.
#include "analysis_controls.h"

class TestFrmAnalizeControlsParity : public AnalysisControlsTest {
  Q_OBJECT
 private slots:
  void initTestCase() { prepare(); }
  void controls_data() { controlRows(ControlRows::Parity); }
  void controls() { runControl(); }
};

QTEST_MAIN(TestFrmAnalizeControlsParity)
#include "tst_frm_analize_controls_parity.moc"
