// The analysis window's controls as a user works them (analysis_controls.h):
// the buttons, lists and charts beside and over the tables.
#include "analysis_controls.h"

class TestFrmAnalizeControlsPanel : public AnalysisControlsTest {
  Q_OBJECT
 private slots:
  void initTestCase() { prepare(); }
  void controls_data() { controlRows(ControlRows::Panel); }
  void controls() { runControl(); }
};

QTEST_MAIN(TestFrmAnalizeControlsPanel)
#include "tst_frm_analize_controls_panel.moc"
