#include "widgets/onelinefields.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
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

}  // namespace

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
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\t'))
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

void installOneLineFields()
{
    static QPointer<OneLineFields> installed;
    if (installed)
        return;
    installed = new OneLineFields(qApp);
    qApp->installEventFilter(installed);
}

}  // namespace velmora::widgets
