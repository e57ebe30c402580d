#pragma once

// Qt's own texts in the program's language. Every text the program writes
// is Japanese; what Qt itself shows (the right-click menu of a text box,
// the print preview's tools, the print dialog) comes from Qt's Japanese
// translations, which the system installs beside Qt (Debian:
// qt6-translations-l10n).

#include <QString>

// Installs Qt's Japanese translations (qtbase_ja.qm) from `folder`, Qt's
// own translations folder when empty, in place of the ones installed
// before, and beside them the program's own Japanese for the texts of the
// print, printer-properties and page-setup dialogs that they leave English
// (asked only after them, so that their wording wins where they have a
// text). Answers whether they were found: without them Qt's texts are
// English, all of them, and the program runs as ever.
bool installQtTranslations(const QString& folder = QString());
