#include "platform/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <cstring>

namespace {
// Texts of Qt's print, printer-properties and page-setup dialogs that Qt's
// Japanese translations leave English: Qt reworded them (or added them)
// after the translations were made, so the translations still carry the
// old words under the old texts. Paper names are not here: they may stay as
// the printer or Qt names them.
struct DialogText {
  const char* context;
  const char* source;
  const char* japanese;
};

constexpr DialogText kDialogTexts[] = {
    // The print dialog's page range and two-sided printing.
    {"QPrintSettingsOutput", "Pages", "ページ指定"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. "
     "E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "ページまたはページの範囲をカンマで区切って指定します。範囲は 2 つの数字をハイフンでつないで指定します。"
     "例: 3,5-7,9 と指定すると 3、5、6、7、9 ページを印刷します。"},
    {"QPrintSettingsOutput", "Double Sided Printing", "両面印刷"},
    {"QPrintSettingsOutput", "Off", "なし"},
    {"QPrintSettingsOutput", "Long side binding", "長辺綴じ"},
    {"QPrintSettingsOutput", "Short side binding", "短辺綴じ"},
    // What the print dialog says when 印刷 is pressed.
    {"QPrintDialog", "Invalid Pages Definition", "ページ指定が正しくありません"},
    {"QPrintDialog",
     "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' to define ranges "
     "and make sure ranges do not intersect with each other.",
     "%1 は正しい書式ではありません。ページや範囲は「,」で区切り、範囲は「-」で指定して、"
     "範囲どうしが重ならないようにしてください。"},
    {"QPrintDialog", "Duplex Settings Conflicts", "両面印刷の設定の競合"},
    {"QPrintDialog", "There are conflicts in duplex settings. Do you want to fix them?",
     "両面印刷の設定が競合しています。修正しますか?"},
    // The printer's properties.
    {"QPrintPropertiesWidget", "Advanced", "詳細設定"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     "競合しているオプションがあります。修正してください。"},
    {"QPrintPropertiesDialog", "Page Setup Conflicts", "ページ設定の競合"},
    {"QPrintPropertiesDialog", "There are conflicts in page setup options. Do you want to fix them?",
     "ページ設定のオプションが競合しています。修正しますか?"},
    {"QPrintPropertiesDialog", "Advanced Option Conflicts", "詳細設定の競合"},
    {"QPrintPropertiesDialog", "There are conflicts in some advanced options. Do you want to fix them?",
     "競合している詳細設定のオプションがあります。修正しますか?"},
};

// Answers the texts above, whatever their disambiguation, as a translation
// file answers a text it holds without one.
class DialogTexts : public QTranslator {
 public:
  using QTranslator::QTranslator;

  QString translate(const char* context, const char* source, const char* /*disambiguation*/, int /*n*/) const override {
    if (!context || !source) return {};
    for (const DialogText& t : kDialogTexts)
      if (std::strcmp(t.context, context) == 0 && std::strcmp(t.source, source) == 0)
        return QString::fromUtf8(t.japanese);
    return {};
  }
  // Qt passes an empty translator by.
  bool isEmpty() const override { return false; }
};
}  // namespace

bool installQtTranslations(const QString& folder) {
  static QPointer<QTranslator> installed;
  static QPointer<QTranslator> supplement;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return false;
  for (QPointer<QTranslator>* t : {&installed, &supplement}) {
    if (*t) {
      QCoreApplication::removeTranslator(*t);
      delete t->data();
    }
  }
  const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
  auto* translator = new QTranslator(app);
  if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                        from)) {
    // Without Qt's own, a few Japanese texts in English dialogs would only
    // confuse: Qt's texts stay English throughout.
    delete translator;
    return false;
  }
  // Qt asks the translator installed last first: Qt's own translations
  // answer every text they hold, also one of the texts above when a later
  // version of them has it; ours only what they leave English.
  supplement = new DialogTexts(app);
  QCoreApplication::installTranslator(supplement);
  QCoreApplication::installTranslator(translator);
  installed = translator;
  return true;
}
