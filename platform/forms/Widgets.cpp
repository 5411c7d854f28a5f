/*
 * Builds the controls of the forms layer on top of Qt widgets. Outside ValueListEditor there is
 * little beyond set-up: names, fonts, layouts and scrolling. In ValueListEditor the table cells
 * themselves are the storage; lookups by key go through findRow(), and setValue() falls back to
 * appendRow(), the step that creates a row, locks its key cell and adjusts the key column.
 */
#include "platform/forms/Widgets.h"

#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace esocial::forms {

MainForm::MainForm(QWidget* parent) : QMainWindow(parent) {}

void MainForm::showForm() {
    // Without a window manager a maximize request is ignored: fill the screen first.
    if (QScreen* s = screen())
        setGeometry(s->availableGeometry());
    showMaximized();
}

PageControl::PageControl(const QString& name, QWidget* parent) : QTabWidget(parent) {
    setObjectName(name);
}

// The page starts with an empty vertical layout, so controls can be added through its layout().
QWidget* PageControl::addPage(const QString& name, const QString& caption) {
    auto* page = new QWidget(this);
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    addTab(page, caption);
    return page;
}

ValueListEditor::ValueListEditor(const QString& name, QWidget* parent) : QTableWidget(0, 2, parent) {
    setObjectName(name);
    setHorizontalHeaderLabels({QStringLiteral("Campo"), QStringLiteral("Valor")});
    verticalHeader()->setVisible(false);
    horizontalHeader()->setStretchLastSection(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setColumnWidth(0, kKeyColumnWidth);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
}

QString ValueListEditor::keyAt(int row) const {
    // A cell has no item until one is set, so item() can be null; that reads as an empty string.
    const QTableWidgetItem* it = item(row, 0);
    return it ? it->text() : QString();
}

QString ValueListEditor::valueAt(int row) const {
    const QTableWidgetItem* it = item(row, 1);
    return it ? it->text() : QString();
}

void ValueListEditor::setValueAt(int row, const QString& value) {
    if (QTableWidgetItem* it = item(row, 1))
        it->setText(value);
    else
        setItem(row, 1, new QTableWidgetItem(value));
}

// Compares whole keys from the top. appendRow() does not look for duplicates, so with two rows of
// the same key value() and setValue() reach the upper one.
int ValueListEditor::findRow(const QString& key) const {
    for (int r = 0; r < rowCount(); ++r)
        if (keyAt(r).compare(key, Qt::CaseInsensitive) == 0)
            return r;
    return -1;
}

// A missing key and an empty value both give an empty string; hasKey() tells them apart.
QString ValueListEditor::value(const QString& key) const {
    int r = findRow(key);
    return r < 0 ? QString() : valueAt(r);
}

void ValueListEditor::setValue(const QString& key, const QString& value) {
    int r = findRow(key);
    if (r < 0)
        appendRow(key, value);
    else
        setValueAt(r, value);
}

int ValueListEditor::appendRow(const QString& key, const QString& value) {
    const int r = rowCount();
    insertRow(r);
    auto* k = new QTableWidgetItem(key);
    // Taking away the editable flag is what keeps the key column read-only; the grid's edit
    // triggers apply to both columns.
    k->setFlags(k->flags() & ~Qt::ItemIsEditable);
    setItem(r, 0, k);
    setItem(r, 1, new QTableWidgetItem(value));
    fitKeyColumn(r);
    return r;
}

void ValueListEditor::fitKeyColumn(int row) {
    // The size hint covers the cell's contents, and one more pixel is needed for the grid line. A
    // hint of 180 gives 181 and widens a 150-pixel column; a later key needing 121 changes
    // nothing.
    const int needed = sizeHintForIndex(model()->index(row, 0)).width() + (showGrid() ? 1 : 0);
    if (needed > columnWidth(0))
        setColumnWidth(0, needed);
}

QStringList ValueListEditor::keys() const {
    QStringList out;
    for (int r = 0; r < rowCount(); ++r)
        out << keyAt(r);
    return out;
}

QStringList ValueListEditor::strings() const {
    QStringList out;
    for (int r = 0; r < rowCount(); ++r)
        out << keyAt(r) + QLatin1Char('=') + valueAt(r);
    return out;
}

Memo::Memo(const QString& name, QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(name);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

void Memo::appendLine(const QString& line) {
    appendPlainText(line);
    // Back to the left edge and down to the last line, so the newest text is in view after each
    // call.
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

QStringList Memo::lines() const {
    // Splitting an empty text would give a list with one empty line, so an empty memo is answered
    // separately.
    if (document()->isEmpty())
        return {};
    return toPlainText().split(QLatin1Char('\n'));
}

Button::Button(const QString& name, const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setObjectName(name);
    QFont f = font();
    f.setBold(true);
    setFont(f);
}

SidePanel::SidePanel(const QString& caption1, const QString& caption2, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("Panel1"));
    setFixedWidth(kWidth);
    // Without this the panel would not paint the white Window colour of its palette.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    auto* layout = new QVBoxLayout(this);
    auto* badge = new QLabel(QStringLiteral("eSocial"), this);
    badge->setObjectName(QStringLiteral("Image1"));
    QFont bf = badge->font();
    bf.setPointSize(bf.pointSize() * 2);
    bf.setBold(true);
    badge->setFont(bf);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(QStringLiteral("color: #1f5f9f;"));
    caption1_ = new QLabel(caption1, this);
    caption1_->setObjectName(QStringLiteral("Label1"));
    caption2_ = new QLabel(caption2, this);
    caption2_->setObjectName(QStringLiteral("Label2"));
    for (QLabel* l : {caption1_, caption2_}) {
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignCenter);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    layout->addSpacing(24);
    layout->addWidget(badge);
    layout->addSpacing(16);
    layout->addWidget(caption1_);
    layout->addWidget(caption2_);
    // The stretch takes the leftover height and keeps badge and captions at the top.
    layout->addStretch(1);
}

}  // namespace esocial::forms
