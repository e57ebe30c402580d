#pragma once

#include <QFont>

// The Japanese proportional gothic of the windows (IPA P Gothic), at a
// point size.
QFont uiFont(double pointSize, bool bold = false);
