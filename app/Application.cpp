#include "app/Application.h"

#include "ui/Seams.h"
#include "ui/WindowPatterns.h"

#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Qt's Simplified Chinese texts as they are, but for the variant 撤消 ("Undo"), which is shown
// in the standard form 撤销.
class QtChineseTranslator : public QTranslator {
  public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* source_text, const char* disambiguation,
                      int n) const override {
        QString text = QTranslator::translate(context, source_text, disambiguation, n);
        text.replace(QStringLiteral("撤消"), QStringLiteral("撤销"));
        return text;
    }
};

// Qt's own texts (the buttons of message boxes, the context menus of edit boxes) in Simplified
// Chinese whatever the locale: the program speaks Chinese only. Without the translation file
// (Debian package qt6-translations-l10n) they stay English, and the program says so once.
void LoadQtChinese(QCoreApplication* app) {
    auto* translator = new QtChineseTranslator(app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (translator->load(QStringLiteral("qtbase_zh_CN"), folder)) {
        QCoreApplication::installTranslator(translator);
        return;
    }
    delete translator;
    qWarning(
        "kelvara: Qt's Chinese texts (qtbase_zh_CN.qm) are missing in %s; Qt's own buttons "
        "and menus show English. Install the package qt6-translations-l10n.",
        qPrintable(folder));
}

}  // namespace

KelvaraApplication::KelvaraApplication(int& argc, char** argv) : QApplication(argc, argv) {
    LoadQtChinese(this);
    kelvara::ui::InstallWindowHooks();
}

bool KelvaraApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        kelvara::ui::ReportError(QString::fromUtf8(e.what()));
    } catch (...) {
        kelvara::ui::ReportError(QStringLiteral("未知错误"));
    }
    return false;
}
