#include "widgets/onelinefields.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>

#include <algorithm>

namespace velmora::widgets {

namespace {

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x000A:  // line feed
    case 0x000B:  // line tabulation
    case 0x000C:  // form feed
    case 0x000D:  // carriage return
    case 0x0085:  // next line
    case 0x2028:  // line separator
    case 0x2029:  // paragraph separator
        return true;
    default:
        return false;
    }
}

// Rewrites whatever reaches the field, before the field takes it: Qt gives a validator the whole text and
// the caret, and keeps what it returns.
class OneLineValidator final : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override
    {
        int placed = position;
        QString line = oneLineText(input, &placed);
        if (line != input) {
            input = std::move(line);
            position = placed;
        }
        return Acceptable;
    }
};

// Gives every one-line field the rule as it is first shown (polished), wherever it was made.
class OneLineFields final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish) {
            auto* field = qobject_cast<QLineEdit*>(watched);
            if (field && field->echoMode() == QLineEdit::Normal && !field->validator() && field->inputMask().isEmpty()) {
                field->setValidator(new OneLineValidator(field));
                // A text set before the field first showed is held as one line too.
                if (const QString line = oneLineText(field->text()); line != field->text())
                    field->setText(line);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// The marks that embed, override or isolate a direction: kept, they would turn the text around them (a
// right-to-left override reverses what follows it).
bool isDirectionControl(QChar c)
{
    const char16_t code = c.unicode();
    return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

bool isDroppedControl(QChar c)
{
    return (c.category() == QChar::Other_Control && c != QLatin1Char('\t')) || isDirectionControl(c);
}

// Mends what a change brought into a multi-line field's document once the document has taken the change in
// (its layout too): a change made while the document reports it would be lost to the layout.
class MultiLineRule final : public QObject {
public:
    static constexpr const char* name = "multiLineRule";

    explicit MultiLineRule(QPlainTextEdit* field) : QObject(field), m_document(field->document())
    {
        setObjectName(QLatin1String(name));
        connect(m_document, &QTextDocument::contentsChange, this, [this](int from, int, int added) {
            if (m_mending)
                return;
            m_from = m_from < 0 ? from : std::min(m_from, from);
            m_to = std::max(m_to, from + added);
        });
        connect(m_document, &QTextDocument::contentsChanged, this, &MultiLineRule::mend);
        // What the field held before it first showed.
        m_from = 0;
        m_to = m_document->characterCount();
        mend();
    }

private:
    void mend()
    {
        if (m_mending || m_from < 0)
            return;
        QTextCursor range(m_document);
        range.setPosition(std::min(m_from, m_document->characterCount() - 1));
        range.setPosition(std::min(m_to, m_document->characterCount() - 1), QTextCursor::KeepAnchor);
        m_from = m_to = -1;
        // Block ends read as paragraph separators, which stay line breaks.
        const QString brought = range.selectedText();
        if (std::none_of(brought.begin(), brought.end(), isDroppedControl))
            return;
        m_mending = true;
        // One step to undo with the change it mends.
        range.joinPreviousEditBlock();
        range.insertText(multiLineText(brought));
        range.endEditBlock();
        m_mending = false;
    }

    QTextDocument* m_document;
    int m_from = -1;
    int m_to = -1;
    bool m_mending = false;
};

// Gives every multi-line plain-text field the rule as it is first shown (polished), wherever it was made.
class MultiLineFields final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish) {
            auto* field = qobject_cast<QPlainTextEdit*>(watched);
            if (field && !field->findChild<QObject*>(QLatin1String(MultiLineRule::name), Qt::FindDirectChildrenOnly))
                new MultiLineRule(field);
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

QString multiLineText(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isLineBreak(c)) {
            // A carriage return and line feed make one break: the line feed's.
            if (c != QLatin1Char('\r') || i + 1 == text.size() || text.at(i + 1) != QLatin1Char('\n'))
                kept += QLatin1Char('\n');
        } else if (!isDroppedControl(c)) {
            kept += c;
        }
    }
    return kept;
}

void installMultiLineFields()
{
    static QPointer<MultiLineFields> installed;
    if (installed)
        return;
    installed = new MultiLineFields(qApp);
    qApp->installEventFilter(installed);
}

QString oneLineText(const QString& text, int* position)
{
    QString line;
    line.reserve(text.size());
    bool breakBefore = false;  // a line break since the last character kept
    qsizetype placed = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (position && i == *position)
            placed = line.size() + (breakBefore && !line.isEmpty() ? 1 : 0);
        if (i == text.size())
            break;
        const QChar c = text.at(i);
        if (isLineBreak(c)) {
            breakBefore = true;
            continue;
        }
        if (isDroppedControl(c))
            continue;
        if (breakBefore && !line.isEmpty())
            line += QLatin1Char(' ');
        breakBefore = false;
        line += c == QLatin1Char('\t') ? QChar(QLatin1Char(' ')) : c;
    }
    if (position)
        *position = int(placed < 0 ? line.size() : std::min(placed, line.size()));
    return line;
}

QString isolated(const QString& line)
{
    return QChar(0x2068) + line + QChar(0x2069);
}

QString shownLine(const QString& text) { return isolated(oneLineText(text)); }

QString shownLines(const QString& text)
{
    QStringList lines = multiLineText(text).split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = isolated(line);
    return lines.join(QLatin1Char('\n'));
}

void installOneLineFields()
{
    static QPointer<OneLineFields> installed;
    if (installed)
        return;
    installed = new OneLineFields(qApp);
    qApp->installEventFilter(installed);
}

}  // namespace velmora::widgets
