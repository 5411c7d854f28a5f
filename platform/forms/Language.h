// The programs speak Brazilian Portuguese only: this start-up step gives Qt's own texts (the
// standard file dialogs, message box buttons, context menus) the same language, and writes dates
// the Brazilian way whatever locale the session runs in. Every program calls it once its
// application object exists; the libraries call it when they need a window.
#pragma once

#include <QString>
#include <QStyledItemDelegate>

class QDate;
class QDateTime;
class QFileDialog;

namespace esocial::forms {

// Dates as every window shows them: "17/12/2026".
inline constexpr const char* kDateFormat = "dd/MM/yyyy";
QString brazilianDate(const QDate& date);
// Date and time: "17/12/2026 21:30:05".
QString brazilianDateTime(const QDateTime& when);

// Makes Brazilian Portuguese the default locale and installs Qt's Brazilian Portuguese
// translation into the running application object (once per object; later calls only answer).
// False, with the reason on standard error, when there is no application object yet or the
// translation file is not installed (the standard dialogs then stay in Qt's English); false
// without a change when called from a thread other than the application's.
bool useBrazilianPortuguese();

// The file of Qt's translation this step loads, in Qt's translations folder.
QString qtTranslationFile();

// Shows the file list of a (non-native) file dialog the Brazilian way: modification dates as
// brazilianDateTime (Qt writes them in the session's locale whatever the default locale is) and
// "Pasta" as the type of a folder; the dialog opens wide enough for the list's columns.
void useBrazilianFileList(QFileDialog& dialog);

// The item delegate that does it for the file system model's columns; every other item is drawn
// as usual.
class BrazilianFileList : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace esocial::forms
