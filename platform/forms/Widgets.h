// The controls of the forms layer: main form, page control, name=value grid, memo,
// bold button and the side panel of the information tab.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QTableWidget>

namespace esocial::forms {

// Main window of a program. show() opens it maximized.
class MainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit MainForm(QWidget* parent = nullptr);
    void showForm();   // maximized
};

// A page control: tabs whose pages hold other controls.
class PageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit PageControl(const QString& name, QWidget* parent = nullptr);
    // Appends a page with a vertical layout; returns the page.
    QWidget* addPage(const QString& name, const QString& caption);
    int activePageIndex() const { return currentIndex(); }
    void setActivePageIndex(int index) { setCurrentIndex(index); }
};

// Name=value grid: a title row, a read-only key column 150 pixels wide (wider when a key needs
// it, so no key is cut) and an editable value column that takes the rest; a grid narrower than
// its columns scrolls sideways. Rows are found by key ignoring letter case; the first match wins.
class ValueListEditor : public QTableWidget {
    Q_OBJECT
public:
    explicit ValueListEditor(const QString& name, QWidget* parent = nullptr);

    static constexpr int kKeyColumnWidth = 150;

    int rowCountData() const { return rowCount(); }     // data rows (the title row is the header)
    QString keyAt(int row) const;
    QString valueAt(int row) const;
    void setValueAt(int row, const QString& value);

    int findRow(const QString& key) const;               // -1 when no row has the key
    bool hasKey(const QString& key) const { return findRow(key) >= 0; }
    QString value(const QString& key) const;             // "" for a missing key
    void setValue(const QString& key, const QString& value);   // adds a missing row at the end
    int appendRow(const QString& key, const QString& value);
    QStringList keys() const;
    QStringList strings() const;                         // "key=value" per row

private:
    void fitKeyColumn(int row);   // widens the key column to show the row's key whole
};

// Multi-line text. The log memo and the hint memo are memos.
class Memo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit Memo(const QString& name, QWidget* parent = nullptr);
    void appendLine(const QString& line);
    QStringList lines() const;
};

// Push button in bold type.
class Button : public QPushButton {
    Q_OBJECT
public:
    Button(const QString& name, const QString& caption, QWidget* parent = nullptr);
};

// White panel on the right of the information tab with two captions (layout version and
// manual date).
class SidePanel : public QFrame {
    Q_OBJECT
public:
    SidePanel(const QString& caption1, const QString& caption2, QWidget* parent = nullptr);
    static constexpr int kWidth = 248;
    QLabel* caption1() const { return caption1_; }
    QLabel* caption2() const { return caption2_; }
private:
    QLabel* caption1_;
    QLabel* caption2_;
};

}  // namespace esocial::forms
