// Folder list and file list: the folder list shows the current folder's parent entry and
// subfolders and opens one on a double click; the file list shows every file of a folder
// and lets the user select several.
#pragma once

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QStringList>

namespace esocial::forms {

class DirectoryListBox : public QWidget {
    Q_OBJECT
public:
    explicit DirectoryListBox(const QString& name, QWidget* parent = nullptr);
    QString directory() const { return directory_; }
    void setDirectory(const QString& path);
    QListWidget* list() const { return list_; }

signals:
    void directoryChanged(const QString& path);

private:
    void enter(QListWidgetItem* item);
    QLabel* label_;
    QListWidget* list_;
    QString directory_;
};

class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(const QString& name, QWidget* parent = nullptr);
    QString directory() const { return directory_; }
    void setDirectory(const QString& path);   // lists the folder's files, by name
    void refresh() { setDirectory(directory_); }
    // Selects the entries with these names (and only those).
    void selectNames(const QStringList& names);
    // Names of the selected entries, top to bottom.
    QStringList selectedNames() const;
    // Full paths of the selected entries, top to bottom.
    QStringList selectedPaths() const;

private:
    QString directory_;
};

// Progress bar with a step, as the lot tools use it.
class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit ProgressBar(const QString& name, QWidget* parent = nullptr);
    void start(int maximum);          // position 0, step 1
    void stepIt() { setValue(std::min(value() + 1, maximum())); }
};

}  // namespace esocial::forms
