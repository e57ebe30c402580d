// The analysis window's controls as a user works them (analysis_controls.h):
// the highlighter, the pushpin and the candidate strip of each position row.
#include "analysis_controls.h"

class TestFrmAnalizeControlsTables : public AnalysisControlsTest {
  Q_OBJECT
 private slots:
  void initTestCase() { prepare(); }
  void controls_data() { controlRows(ControlRows::Tables); }
  void controls() { runControl(); }
};

QTEST_MAIN(TestFrmAnalizeControlsTables)
#include "tst_frm_analize_controls_tables.moc"
