/*
 * Reads a file from disk and shows it twice: as a tree of XML elements and as highlighted plain
 * text, one tab each. navigate() empties both views, stops at files that cannot be opened or are
 * too large, then parses the bytes into the tree and decodes the same bytes separately for the
 * text. What goes wrong is kept in message_, which is written into the text view and, once parsing
 * has run, decides which tab comes to the front. Qt's parent-child ownership frees the widgets and
 * the highlighter.
 */
#include "platform/forms/DocumentViewer.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QSyntaxHighlighter>
#include <QTreeWidget>
#include <QXmlStreamReader>

#include <vector>

namespace esocial::forms {

namespace {

class XmlHighlighter : public QSyntaxHighlighter {
public:
    explicit XmlHighlighter(QTextDocument* doc) : QSyntaxHighlighter(doc) {
        QTextCharFormat tag;
        tag.setForeground(QColor(0x80, 0x00, 0x00));
        QTextCharFormat attr;
        attr.setForeground(QColor(0xc0, 0x00, 0x00));
        QTextCharFormat value;
        value.setForeground(QColor(0x00, 0x00, 0xc0));
        QTextCharFormat comment;
        comment.setForeground(QColor(0x60, 0x60, 0x60));
        rules_.push_back({QRegularExpression(QStringLiteral("</?[\\w:.-]+|/?>|<\\?[\\w:.-]+|\\?>")), tag});
        rules_.push_back({QRegularExpression(QStringLiteral("[\\w:.-]+(?=\\s*=\\s*[\"'])")), attr});
        rules_.push_back({QRegularExpression(QStringLiteral("\"[^\"]*\"|'[^']*'")), value});
        rules_.push_back({QRegularExpression(QStringLiteral("<!--.*?-->")), comment});
    }

protected:
    // Applies the rules in list order; a later setFormat() replaces the colour an earlier one gave
    // the same characters, so the order is the priority. The comment rule has to stay last: a tag
    // inside a comment is first coloured as a tag and then painted grey with the rest.
    void highlightBlock(const QString& text) override {
        for (const auto& r : rules_) {
            auto it = r.pattern.globalMatch(text);
            while (it.hasNext()) {
                auto m = it.next();
                setFormat(static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedLength()), r.format);
            }
        }
    }

private:
    struct Rule { QRegularExpression pattern; QTextCharFormat format; };
    std::vector<Rule> rules_;
};

// Counts element and attribute rows alike. The limit is tested between XML tokens, so the last
// element can pass it: at 99,999 an element with three attributes still goes in and leaves
// 100,003.
constexpr int kMaxTreeItems = 100000;

}  // namespace

DocumentViewer::DocumentViewer(const QString& name, QWidget* parent) : QTabWidget(parent) {
    setObjectName(name);
    setTabPosition(QTabWidget::South);
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(name + QStringLiteral("_Tree"));
    tree_->setHeaderLabels({QStringLiteral("Elemento"), QStringLiteral("Valor")});
    tree_->setColumnWidth(0, 320);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(name + QStringLiteral("_Text"));
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    new XmlHighlighter(text_->document());
    addTab(tree_, QStringLiteral("Árvore"));
    addTab(text_, QStringLiteral("Texto"));
}

void DocumentViewer::clear() {
    path_.clear();
    message_.clear();
    tree_->clear();
    text_->clear();
}

QString DocumentViewer::plainText() const { return text_->toPlainText(); }

// Returns false just when the file cannot be opened; an oversized or malformed file returns true
// with the reason in message_. path_ is set before opening, so currentPath() names the file even
// after a failure.
bool DocumentViewer::navigate(const QString& path) {
    clear();
    path_ = path;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        message_ = QStringLiteral("Não foi possível abrir o arquivo: %1").arg(f.errorString());
        text_->setPlainText(message_);
        return false;
    }
    if (f.size() > kMaxBytes) {
        message_ = QStringLiteral("Arquivo grande demais para exibir (%1 bytes).").arg(f.size());
        text_->setPlainText(message_);
        return true;
    }
    const QByteArray data = f.readAll();

    // The tree: elements with their attributes and text; entities are not resolved
    // beyond the predefined ones and nothing outside the file is read.
    QXmlStreamReader reader(data);
    // Holds the open elements, innermost last; a new element becomes a child of the last one, or a
    // top-level row when the stack is empty.
    std::vector<QTreeWidgetItem*> stack;
    int items = 0;
    QString declared;
    while (!reader.atEnd() && items < kMaxTreeItems) {
        reader.readNext();
        if (reader.isStartDocument())
            declared = reader.documentEncoding().toString().toLower();
        if (reader.isStartElement()) {
            auto* it = stack.empty() ? new QTreeWidgetItem(tree_) : new QTreeWidgetItem(stack.back());
            it->setText(0, reader.qualifiedName().toString());
            for (const auto& a : reader.attributes()) {
                auto* at = new QTreeWidgetItem(it);
                at->setText(0, QLatin1Char('@') + a.qualifiedName().toString());
                at->setText(1, a.value().toString());
                ++items;
            }
            stack.push_back(it);
            ++items;
        } else if (reader.isEndElement()) {
            if (!stack.empty())
                stack.pop_back();
        } else if (reader.isCharacters() && !reader.isWhitespace() && !stack.empty()) {
            // Text can arrive in several pieces, for example around a child element, so each is
            // appended: x, a child, then y gives xy. Whitespace-only pieces were skipped above,
            // which keeps indentation out.
            QString cur = stack.back()->text(1);
            stack.back()->setText(1, cur + reader.text().toString());
        }
    }
    if (reader.hasError())
        message_ = QStringLiteral("XML inválido (linha %1): %2").arg(reader.lineNumber()).arg(reader.errorString());
    tree_->expandToDepth(3);

    // Text: the file decoded by its declaration (UTF-8 unless it names another encoding).
    QString text;
    const bool bom16 = data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF");
    // encodingForData() also recognises a UTF-8 mark; bom16 limits this branch to data starting
    // with FF FE or FE FF, where the mark outranks the declared name.
    if (auto enc = QStringConverter::encodingForData(data); enc && bom16) {
        text = QStringDecoder(*enc).decode(data);
    } else if (declared == QLatin1String("iso-8859-1") || declared == QLatin1String("latin1") ||
               declared == QLatin1String("windows-1252")) {
        text = QString::fromLatin1(data);
    } else {
        text = QString::fromUtf8(data);
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text_->setPlainText(message_.isEmpty() ? text : message_ + QStringLiteral("\n\n") + text);
    if (!message_.isEmpty())
        setCurrentWidget(text_);
    else
        setCurrentWidget(tree_);
    return true;
}

}  // namespace esocial::forms
