#pragma once

// How long a test waits for an event or a state that must come: a window
// shown or made active, a list opened or closed, the focus moved, a helper
// process started or ended, a file written by another process. A test
// waits for the thing itself and goes on as soon as it is there, so the
// limit costs nothing when all is well; it only has to lie beyond what the
// slowest step takes on a machine that runs the whole suite many tests at
// once (Qt's own default, five seconds, does not). A busy machine makes the
// suite slower, never red.
//
//   QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), testsupport::kWaitMs);
//   QVERIFY(QTest::qWaitForWindowExposed(w, testsupport::kWaitMs));
//   QVERIFY(process.waitForFinished(testsupport::kWaitMs));
//
// A check that something does NOT happen waits a short, fixed time by
// nature and keeps its own.
namespace testsupport {
inline constexpr int kWaitMs = 60 * 1000;
// For a step that is long by nature (a whole program's run, a printed
// job's PDF made by the server's filters).
inline constexpr int kLongWaitMs = 5 * 60 * 1000;
}  // namespace testsupport
