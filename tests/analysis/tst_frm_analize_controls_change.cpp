// The analysis window's controls as a user works them (analysis_controls.h):
// the Hight, Low and Same buttons of each position row.
#include "analysis_controls.h"

class TestFrmAnalizeControlsChange : public AnalysisControlsTest {
  Q_OBJECT
 private slots:
  void initTestCase() { prepare(); }
  void controls_data() { controlRows(ControlRows::Change); }
  void controls() { runControl(); }
};

QTEST_MAIN(TestFrmAnalizeControlsChange)
#include "tst_frm_analize_controls_change.moc"
