#include "platform/forms/Language.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QVariant>

#include <cstdio>

namespace esocial::forms {

namespace {

// Marks the application object that already has the translation (its value: whether it loaded).
constexpr const char* kDoneProperty = "esocialBrazilianPortuguese";

QLocale brazil() { return QLocale(QLocale::Portuguese, QLocale::Brazil); }

}  // namespace

QString brazilianDate(const QDate& date) { return date.toString(QLatin1String(kDateFormat)); }

QString brazilianDateTime(const QDateTime& when) {
    return brazilianDate(when.date()) + QLatin1Char(' ') + when.time().toString(QStringLiteral("HH:mm:ss"));
}

QString qtTranslationFile() {
    return QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(QStringLiteral("qtbase_pt_BR.qm"));
}

bool useBrazilianPortuguese() {
    if (QLocale() != brazil())
        QLocale::setDefault(brazil());
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        std::fprintf(stderr, "language: no application object to translate yet\n");
        return false;
    }
    const QVariant done = app->property(kDoneProperty);
    if (done.isValid())
        return done.toBool();
    auto* translator = new QTranslator(app);
    const QString file = qtTranslationFile();
    const bool loaded = translator->load(file) && QCoreApplication::installTranslator(translator);
    if (!loaded) {
        delete translator;
        std::fprintf(stderr, "language: Qt's Brazilian Portuguese translation \"%s\" could not be loaded "
                             "(install the package qt6-translations-l10n); Qt's own texts stay in English\n",
                     qPrintable(file));
    }
    app->setProperty(kDoneProperty, loaded);
    return loaded;
}

}  // namespace esocial::forms
