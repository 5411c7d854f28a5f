/*
 * Puts Qt's own texts, dates and file dialogs into Brazilian Portuguese. useBrazilianPortuguese()
 * acts on the whole application: it sets the default locale, installs a translator and remembers
 * the outcome as a property of the application object. useBrazilianFileList() acts on one dialog,
 * giving it a delegate that rewrites folder types and dates as rows are drawn, with the same date
 * functions that are offered to callers.
 */
#include "platform/forms/Language.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QStyle>
#include <QTreeView>
#include <QLibraryInfo>
#include <QLocale>
#include <QThread>
#include <QTranslator>
#include <QVariant>

#include <algorithm>
#include <cstdio>

namespace esocial::forms {

namespace {

// Columns of a file system model.
constexpr int kTypeColumn = 2;
constexpr int kModifiedColumn = 3;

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

// The base class fills in the option first and then just its text is replaced; the model's data is
// untouched. An index from another kind of model, such as a proxy, keeps Qt's text.
void BrazilianFileList::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const auto* files = qobject_cast<const QFileSystemModel*>(index.model());
    if (!files)
        return;
    if (index.column() == kTypeColumn && files->isDir(index)) {
        option->text = QStringLiteral("Pasta");
    } else if (index.column() == kModifiedColumn) {
        const QDateTime modified = files->lastModified(index);
        // For an invalid time brazilianDateTime() would give a lone space, so Qt's text is left.
        if (modified.isValid())
            option->text = brazilianDateTime(modified);
    }
}

void useBrazilianFileList(QFileDialog& dialog) {
    dialog.setItemDelegate(new BrazilianFileList(&dialog));
    // Room for a file name, its size, type and date side by side, the date shown whole.
    dialog.resize(std::max(dialog.width(), 900), std::max(dialog.height(), 500));
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        const QString widest = brazilianDateTime(QDateTime(QDate(2000, 12, 30), QTime(20, 00, 00)));
        // Width of a full 19-character date and time plus margins; the column is widened to it but
        // not narrowed.
        const int needed = view->fontMetrics().horizontalAdvance(widest) + 4 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
        if (view->header()->sectionSize(kModifiedColumn) < needed)
            view->header()->resizeSection(kModifiedColumn, needed);
    }
}

bool useBrazilianPortuguese() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        std::fprintf(stderr, "language: no application object to translate yet\n");
        return false;
    }
    // Only the application's own thread changes it (a library may be called from others).
    if (app->thread() != QThread::currentThread())
        return false;
    if (QLocale() != brazil())
        QLocale::setDefault(brazil());
    // An invalid property means no attempt was made yet. Both outcomes are stored below, so a
    // failed load is not retried and its message is printed once per application object.
    const QVariant done = app->property(kDoneProperty);
    if (done.isValid())
        return done.toBool();
    auto* translator = new QTranslator(app);
    const QString file = qtTranslationFile();
    const bool loaded = translator->load(file) && QCoreApplication::installTranslator(translator);
    if (!loaded) {
        // A translator that loaded stays with the application object, its parent.
        delete translator;
        std::fprintf(stderr, "language: Qt's Brazilian Portuguese translation \"%s\" could not be loaded "
                             "(install the package qt6-translations-l10n); Qt's own texts stay in English\n",
                     qPrintable(file));
    }
    app->setProperty(kDoneProperty, loaded);
    return loaded;
}

}  // namespace esocial::forms
