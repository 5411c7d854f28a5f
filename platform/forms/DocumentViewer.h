// Read-only viewer of the last saved or opened file, in place of an embedded browser.
// It shows an XML file as an element tree or as highlighted text. It runs nothing: no
// scripts, no links, no external entities or DTDs are fetched.
#pragma once

#include <QString>
#include <QTabWidget>

class QPlainTextEdit;
class QTreeWidget;

namespace esocial::forms {

class DocumentViewer : public QTabWidget {
    Q_OBJECT
public:
    explicit DocumentViewer(const QString& name, QWidget* parent = nullptr);

    // Shows the file; problems (unreadable, not well-formed) are shown inside the viewer
    // and never reach the caller. Returns false when the file could not be read.
    bool navigate(const QString& path);
    void clear();

    const QString& currentPath() const { return path_; }
    QString plainText() const;          // the text shown
    QString parseMessage() const { return message_; }   // "" when the file is well-formed
    QTreeWidget* tree() const { return tree_; }
    QPlainTextEdit* textView() const { return text_; }

    static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

private:
    QString path_;
    QString message_;
    QTreeWidget* tree_;
    QPlainTextEdit* text_;
};

}  // namespace esocial::forms
