#include "widgets/controlhelpers.h"

#include "widgets/private/placeholderlabel.h"
#include "widgets/readablecolour.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace velmora::widgets {

QColor placeholderShade(const QColor& color, const QColor& base)
{
    return readableShade(color, base, readableContrast + 0.5);
}

void useReadablePlaceholders(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::PlaceholderText, placeholderShade(Qt::gray, palette.color(QPalette::Base)));
    widget->setPalette(palette);
}

void setPlaceholderColor(QLineEdit* field, const QColor& color)
{
    if (!field || field->placeholderText().isEmpty())
        return;
    QPalette fieldPalette = field->palette();
    fieldPalette.setColor(QPalette::PlaceholderText, Qt::transparent);
    field->setPalette(fieldPalette);

    auto* label = PlaceholderLabel::attach(field);
    QFont font = field->font();
    if (font.pointSizeF() > 1.0)
        font.setPointSizeF(font.pointSizeF() - 1.0);
    label->setFont(font);
    QPalette labelPalette = label->palette();
    const QColor shown = placeholderShade(color, field->palette().color(QPalette::Base));
    labelPalette.setColor(QPalette::WindowText, shown);
    labelPalette.setColor(QPalette::Text, shown);
    label->setPalette(labelPalette);
    label->refresh();
}

void moveCaretToEnd(QLineEdit* field)
{
    if (!field || field->text().isEmpty())
        return;
    field->deselect();
    field->setCursorPosition(int(field->text().size()));
}

void setTitleColor(QAbstractButton* button, const QColor& color, bool underlined)
{
    if (!button)
        return;
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::WindowText, color);
    button->setPalette(palette);
    QFont font = button->font();
    font.setUnderline(underlined);
    button->setFont(font);
}

void usePlainText(std::initializer_list<QLabel*> labels)
{
    for (QLabel* label : labels)
        if (label)
            label->setTextFormat(Qt::PlainText);
}

void setPlainToolTip(QWidget* widget, const QString& text)
{
    if (!widget)
        return;
    widget->setToolTip(plainToolTip(text));
}

namespace {
// A run of more characters than this without a space (an e-mail address, a name written as one word) may
// break its line anywhere: every few characters it gets a zero-width space, a place where a line may end
// that shows as nothing.
constexpr qsizetype longWord = 30;
constexpr int breakEvery = 10;
constexpr QChar lineMayBreak(0x200B);

QString breakableLongWords(const QString& text)
{
    static const QRegularExpression longRun(QStringLiteral("\\S{%1,}").arg(longWord + 1));
    QString result;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& run : longRun.globalMatch(text)) {
        result += QStringView(text).mid(done, run.capturedStart() - done);
        const QString word = run.captured();
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, word);
        qsizetype from = 0;
        int count = 0;
        for (qsizetype to = characters.toNextBoundary(); to != -1; from = to, to = characters.toNextBoundary()) {
            if (count > 0 && count % breakEvery == 0)
                result += lineMayBreak;
            result += QStringView(word).mid(from, to - from);
            ++count;
        }
        done = run.capturedEnd();
    }
    result += QStringView(text).mid(done);
    return result;
}
}  // namespace

namespace {
// Qt wraps a tooltip at about 80 average characters. A tooltip shows at most toolTipLines such lines, so
// that it stays well inside the screen's height: a longer text (a name of sixty lines, a long message) is
// cut there and ends with an ellipsis.
constexpr qsizetype toolTipLineLength = 80;
constexpr qsizetype toolTipLines = 12;

QString cutToToolTipLines(const QString& text)
{
    qsizetype lines = 0;
    for (qsizetype from = 0; from <= text.size();) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            end = text.size();
        const qsizetype length = end - from;
        const qsizetype rows = std::max<qsizetype>(1, (length + toolTipLineLength - 1) / toolTipLineLength);
        if (lines + rows > toolTipLines) {
            qsizetype cut = from + std::min(length, (toolTipLines - lines) * toolTipLineLength);
            if (cut < text.size() && text.at(cut).isLowSurrogate())
                --cut;
            QString kept = text.left(cut);
            while (kept.endsWith(QLatin1Char('\n')))
                kept.chop(1);
            return kept + QChar(0x2026);
        }
        lines += rows;
        from = end + 1;
    }
    return text;
}
}  // namespace

QString plainToolTip(const QString& text)
{
    if (text.isEmpty())
        return {};
    // Qt wraps a tooltip's lines only when it is markup: the text goes escaped into markup, so it shows as
    // written and its lines end inside the screen, a long word broken where the line is full.
    return QStringLiteral("<qt>")
           + breakableLongWords(cutToToolTipLines(text)).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))
           + QStringLiteral("</qt>");
}

void focusIfShown(QWidget* widget, Qt::FocusReason reason)
{
    if (widget && widget->isVisible())
        widget->setFocus(reason);
}

void passFocusToContents(QScrollArea* area)
{
    area->setFocusPolicy(Qt::NoFocus);
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
        if (now && area->widget() && area->widget()->isAncestorOf(now))
            area->ensureWidgetVisible(now);
    });
}

}  // namespace velmora::widgets
