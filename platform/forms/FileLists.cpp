/*
 * Fills list widgets with the subfolders or the files of one folder, and drives a simple progress
 * bar. Opening a row of the folder list runs enter(), which resolves it and calls setDirectory();
 * that refills the list and emits directoryChanged, the signal through which other code can follow
 * the current folder.
 */
#include "platform/forms/FileLists.h"

#include <QDir>
#include <QVBoxLayout>

namespace esocial::forms {

DirectoryListBox::DirectoryListBox(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    label_ = new QLabel(this);
    label_->setWordWrap(true);
    list_ = new QListWidget(this);
    layout->addWidget(label_);
    layout->addWidget(list_, 1);
    connect(list_, &QListWidget::itemActivated, this, &DirectoryListBox::enter);
}

void DirectoryListBox::setDirectory(const QString& path) {
    const QDir dir(path);
    directory_ = dir.absolutePath();
    label_->setText(directory_);
    list_->clear();
    if (!dir.isRoot()) list_->addItem(QStringLiteral(".."));
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        list_->addItem(sub);
    emit directoryChanged(directory_);
}

void DirectoryListBox::enter(QListWidgetItem* item) {
    if (!item) return;
    QDir dir(directory_);
    // cd() and cdUp() return false when the target does not exist, and then the list stays on the
    // present folder.
    if (item->text() == QLatin1String("..") ? dir.cdUp() : dir.cd(item->text())) setDirectory(dir.absolutePath());
}

FileListBox::FileListBox(const QString& name, QWidget* parent) : QListWidget(parent) {
    setObjectName(name);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void FileListBox::setDirectory(const QString& path) {
    // Stored as an absolute path so that refresh() lists the same folder again even if the
    // program's working directory changes.
    directory_ = QDir(path).absolutePath();
    clear();
    for (const QString& f : QDir(directory_).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) addItem(f);
}

void FileListBox::selectNames(const QStringList& names) {
    clearSelection();
    for (int i = 0; i < count(); ++i)
        if (names.contains(item(i)->text())) item(i)->setSelected(true);
}

QStringList FileListBox::selectedNames() const {
    QStringList out;
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected()) out << item(i)->text();
    return out;
}

QStringList FileListBox::selectedPaths() const {
    QStringList out;
    for (const QString& n : selectedNames()) out << QDir(directory_).filePath(n);
    return out;
}

ProgressBar::ProgressBar(const QString& name, QWidget* parent) : QProgressBar(parent) {
    setObjectName(name);
    setRange(0, 1);
    setValue(0);
}

void ProgressBar::start(int maximum) {
    // A range of 0 to 0 would turn the bar into Qt's busy indicator, so start(0) sets 0 to 1.
    setRange(0, std::max(maximum, 1));
    setValue(0);
}

}  // namespace esocial::forms
