#include "widgets/screencheck.h"

#include "widgets/elidinglabel.h"
#include "widgets/paintedtext.h"
#include "widgets/readablecolour.h"
#include "widgets/wrappinglabel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegion>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <map>
#include <optional>

namespace velmora::ScreenCheck {

namespace {

QString describe(const QWidget* widget, const QString& text = {})
{
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += QLatin1Char(' ') + widget->objectName();
    if (!text.isEmpty())
        name += QStringLiteral(" \"") + text.left(40) + QLatin1Char('"');
    return name;
}

// The part of `widget` that can show, in `window`'s coordinates: what its parents below the window leave.
QRect visiblePart(const QWidget* widget, const QWidget* window)
{
    QRect part(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget* parent = widget->parentWidget(); parent && parent != window; parent = parent->parentWidget())
        part &= QRect(parent->mapTo(window, QPoint(0, 0)), parent->size());
    return part;
}

// Whether a widget shown later than `widget` or one of its parents (and so painted over it) lies over
// `area` (in `widget`'s coordinates): a popup or an overlay over a list.
bool isCovered(const QWidget* widget, const QRect& area, const QWidget* window)
{
    QRect inParent = area.translated(widget->pos());
    for (const QWidget* level = widget; level != window && level->parentWidget(); level = level->parentWidget()) {
        const QObjectList& siblings = level->parentWidget()->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(level)) + 1; i < siblings.size(); ++i) {
            const auto* above = qobject_cast<const QWidget*>(siblings.at(i));
            if (above && !above->isWindow() && above->isVisible() && above->geometry().intersects(inParent))
                return true;
        }
        inParent.translate(level->parentWidget()->pos());
    }
    return false;
}

bool isLarge(const QFont& font)
{
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    return points >= 18 || (font.bold() && points >= 14);
}

// A label that shortens a text too long for it with an ellipsis, its whole text in its tooltip: what it
// draws always fits. Known by class name: the screen probe holds its own copy of these classes.
bool shortensItsText(const QLabel* label)
{
    return label->inherits(widgets::ElidingLabel::staticMetaObject.className())
           || label->inherits(widgets::WrappingLabel::staticMetaObject.className());
}

// The widget's parent, when the widget reaches past it and so is drawn only in part: nothing for a
// parent that shows a part of it on purpose (the viewport of a scroll area, which scrolls it).
const QWidget* cuttingParent(const QWidget* widget, const QWidget* window)
{
    const QWidget* parent = widget->parentWidget();
    if (!parent || parent == window || parent->rect().contains(widget->geometry()))
        return nullptr;
    const auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
    if (area && area->viewport() == parent)
        return nullptr;
    return parent;
}

// The text a widget paints and the part of it where that text lies; none for a widget without text.
struct ShownText {
    QString text;
    QRect area;  // in the widget's coordinates
};

std::optional<ShownText> shownText(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->text().trimmed().isEmpty() || !label->pixmap().isNull())
            return std::nullopt;
        const bool rich = label->textFormat() == Qt::RichText
                          || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        if (rich || label->wordWrap() || shortensItsText(label))
            return ShownText{label->text(), label->contentsRect()};
        const QRect area = label->style()->itemTextRect(label->fontMetrics(), label->contentsRect(),
                                                        int(label->alignment()), true, label->text());
        return ShownText{label->text(), area.adjusted(-1, -1, 1, 1)};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        if (button->text().trimmed().isEmpty())
            return std::nullopt;
        return ShownText{button->text(), button->rect().adjusted(3, 3, -3, -3)};
    }
    if (const auto* field = qobject_cast<const QLineEdit*>(widget)) {
        if (field->text().isEmpty()) {
            // An empty field shows its placeholder, unless a label of its own paints it instead (then the
            // field's placeholder colour is transparent, and the label is measured as a label).
            if (field->placeholderText().trimmed().isEmpty()
                || field->palette().color(QPalette::PlaceholderText).alpha() == 0)
                return std::nullopt;
            return ShownText{field->placeholderText(), field->rect().adjusted(4, 4, -4, -4)};
        }
        if (field->echoMode() != QLineEdit::Normal)
            return std::nullopt;
        return ShownText{field->text(), field->rect().adjusted(4, 4, -4, -4)};
    }
    return std::nullopt;
}

// Whether the widget's texts are known from its text (labels, titled buttons, line edits) rather than
// only from what it paints.
bool hasKnownText(const QWidget* widget)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return !button->text().trimmed().isEmpty();
    return qobject_cast<const QLabel*>(widget) || qobject_cast<const QLineEdit*>(widget);
}

// The part `inWidget` of `widget` as it shows in the window's picture, or nothing when it does not show
// whole: partly outside the widget, under another widget, or too small to hold anything.
std::optional<QRect> shownArea(const QWidget* widget, const QRect& area, const QWidget* window, const QImage& picture)
{
    const QRect inWidget = area & widget->rect();
    if (inWidget.width() < 3 || inWidget.height() < 3 || inWidget != area)
        return std::nullopt;
    // A text partly under another widget (a popup over a list) shows only in part: nothing to measure.
    if (widget->visibleRegion().intersected(inWidget) != QRegion(inWidget) || isCovered(widget, inWidget, window))
        return std::nullopt;
    const QRect inWindow = inWidget.translated(widget->mapTo(window, QPoint(0, 0)));
    const qreal ratio = picture.devicePixelRatio();
    return QRect(QPoint(int(inWindow.left() * ratio), int(inWindow.top() * ratio)), inWindow.size() * ratio);
}

// How often each colour shows in `area` of `picture`.
std::map<QRgb, int> colourCounts(const QImage& picture, const QRect& area)
{
    std::map<QRgb, int> counts;
    const QRect inside = area & picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[picture.pixel(x, y) | 0xff000000];
    return counts;
}

// The colour seen most often: what lies behind a text.
QColor mostCommon(const std::map<QRgb, int>& counts)
{
    if (counts.empty())
        return {};
    return QColor(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                      return a.second < b.second;
                  })->first);
}

void report(const QWidget* widget, const QString& text, double contrast, double needed, QStringList& found)
{
    if (contrast < needed)
        found << QStringLiteral("%1 has a contrast of %2:1 against what lies behind it (%3:1 needed)")
                     .arg(describe(widget, text))
                     .arg(contrast, 0, 'f', 1)
                     .arg(needed, 0, 'f', 1);
}

void measure(const QWidget* widget, const QString& text, const QRect& inPicture, double needed,
             const QImage& picture, QStringList& found)
{
    report(widget, text, textContrast(picture, inPicture), needed, found);
}

double neededFor(const QFont& font)
{
    return isLarge(font) ? widgets::readableLargeContrast : widgets::readableContrast;
}

void checkContrast(const QWidget* widget, const QWidget* window, const QImage& picture, QStringList& found)
{
    const auto shown = shownText(widget);
    if (!shown)
        return;
    const QRect area = shown->area & widget->rect();
    if (const auto inPicture = shownArea(widget, area, window, picture))
        measure(widget, shown->text, *inPicture, neededFor(widget->font()), picture, found);
}

// A button that shows only a picture is told apart by that picture: its most distinct part needs 3:1
// against what lies behind it, as any part of a control that shows what it is or what state it is in.
void checkIconContrast(const QWidget* widget, const QWidget* window, const QImage& picture, QStringList& found)
{
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    if (!button || !button->text().trimmed().isEmpty() || button->icon().isNull())
        return;
    QRect icon(QPoint(0, 0), button->iconSize().boundedTo(button->size()));
    icon.moveCenter(button->rect().center());
    if (const auto inPicture = shownArea(widget, icon, window, picture))
        measure(widget, button->accessibleName(), *inPicture, widgets::readableLargeContrast, picture, found);
}

// The texts a widget paints itself (a custom view, the rows of a list, a text view's lines and its
// placeholder), each measured where it lies, against what is painted right behind it: the title of a
// button a row paints on its own colour is measured on that colour.
void checkPaintedTexts(QWidget* widget, const QWidget* window, const QImage& picture, QStringList& found)
{
    if (hasKnownText(widget))
        return;
    const widgets::PaintedItems painted = widgets::recordPainting(widget);
    if (painted.texts.empty())
        return;
    // A list's rows are named after the list, not after the viewport it paints them on.
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget->parentWidget());
    const QWidget* named = area && area->viewport() == widget ? area : widget;
    QList<QRect> children;
    for (const QWidget* child : widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isVisible() && !child->isWindow())
            children << child->geometry();
    for (const auto& text : painted.texts) {
        if (text.text.trimmed().isEmpty())
            continue;
        const QRect glyphs = text.area.toAlignedRect();
        if (!widget->rect().contains(glyphs))
            continue;  // scrolled or cut out of sight
        if (std::any_of(children.begin(), children.end(), [&](const QRect& child) { return child.intersects(glyphs); }))
            continue;  // painted over by a child widget, which is measured itself
        // The text in its pen's colour, laid over what is seen most behind it: a caret or a neighbouring
        // line reaching into its box does not count as the text.
        const auto inPicture = shownArea(widget, glyphs, window, picture);
        if (!inPicture)
            continue;
        const QColor behind = mostCommon(colourCounts(picture, *inPicture));
        const double opacity = text.colour.alphaF();
        const QColor seen = QColor::fromRgbF(float(text.colour.redF() * opacity + behind.redF() * (1 - opacity)),
                                             float(text.colour.greenF() * opacity + behind.greenF() * (1 - opacity)),
                                             float(text.colour.blueF() * opacity + behind.blueF() * (1 - opacity)));
        report(named, text.text, widgets::contrastRatio(seen, behind), neededFor(text.font), found);
    }
}

void checkCutOff(const QWidget* widget, QStringList& found)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->text().isEmpty() || !label->pixmap().isNull() || shortensItsText(label))
            return;
        const QSize room = label->contentsRect().size();
        const bool plain = label->textFormat() == Qt::PlainText
                           || (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
        int widest = 0;
        const QStringList lines = label->text().split(QLatin1Char('\n'));
        for (const QString& line : lines)
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        const int tallest = int(lines.size() - 1) * label->fontMetrics().lineSpacing() + label->fontMetrics().height();
        const bool cut = label->wordWrap() ? label->heightForWidth(label->width()) > label->height()
                         : plain           ? widest > room.width() || tallest > room.height()
                                           : label->minimumSizeHint().width() > label->width();
        if (cut)
            found << describe(label, label->text()) + QStringLiteral(" is cut off");
        return;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        if (button->text().isEmpty())
            return;
        int needed = button->fontMetrics().horizontalAdvance(QString(button->text()).remove(QLatin1Char('&')));
        if (!button->icon().isNull())
            needed += button->iconSize().width() + 4;
        if (needed > button->width())
            found << describe(button, button->text()) + QStringLiteral(" is cut off");
        return;
    }
    if (const auto* view = qobject_cast<const QGraphicsView*>(widget); view && view->scene()) {
        // Graphs draw their axis labels as scene items, and cut a label that has no room with three dots.
        for (const QGraphicsItem* item : view->scene()->items()) {
            const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
            if (!text || !text->isVisible())
                continue;
            const QString shown = text->toPlainText();
            if (shown.endsWith(QStringLiteral("...")) || shown.endsWith(QChar(0x2026)))
                found << describe(widget, shown) + QStringLiteral(" is cut off");
        }
    }
}

// A list paints its rows itself: a text it shortened with three dots while nothing painted to its right
// (up to the list's edge) would have kept it from showing more.
void checkShortenedRows(QAbstractItemView* view, QStringList& found)
{
    QWidget* rows = view->viewport();
    const widgets::PaintedItems painted = widgets::recordPainting(rows);
    const double spare = rows->fontMetrics().horizontalAdvance(QStringLiteral("MMM"));
    for (const auto& text : painted.texts) {
        // A name is painted isolated (widgets/onelinefields.h): its ellipsis comes before the isolate's end.
        const QString shown = QString(text.text).remove(QChar(0x2068)).remove(QChar(0x2069));
        if (!shown.endsWith(QChar(0x2026)) && !shown.endsWith(QStringLiteral("...")))
            continue;
        double room = rows->width();
        const auto limit = [&](const QRectF& other) {
            if (other.left() >= text.area.right() - 1 && other.top() < text.area.bottom() && other.bottom() > text.area.top())
                room = std::min(room, other.left());
        };
        for (const QRectF& shape : painted.shapes)
            limit(shape);
        for (const auto& other : painted.texts)
            limit(other.area);
        if (room - text.area.right() > spare)
            found << describe(view, text.text) + QStringLiteral(" is shortened while its row has room");
    }
}

// A tooltip wider than the screen (a long word that Qt cannot wrap) or taller than it (Qt then places it
// above the screen's top): measured as Qt lays a tooltip out, wrapped when it is markup or when it would be
// wider than the screen otherwise.
void checkToolTip(const QWidget* widget, const QScreen* screen, QStringList& found)
{
    const QString tip = widget->toolTip();
    if (tip.isEmpty() || !screen)
        return;
    QLabel label;
    label.setFont(QToolTip::font());
    label.setWordWrap(Qt::mightBeRichText(tip));
    label.setText(tip);
    const int room = screen->availableGeometry().width();
    if (!label.wordWrap() && label.sizeHint().width() > room)
        label.setWordWrap(true);
    const int frame = 2 * (label.style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, &label) + 1);
    const int width = label.sizeHint().width() + frame;
    if (width > room)
        found << QStringLiteral("%1 has a tooltip %2 px wide, wider than the screen's %3 px")
                     .arg(describe(widget, readToolTip(tip)))
                     .arg(width)
                     .arg(room);
    const int height = label.sizeHint().height() + frame;
    const int tall = screen->availableGeometry().height();
    if (height > tall)
        found << QStringLiteral("%1 has a tooltip %2 px tall, taller than the screen's %3 px")
                     .arg(describe(widget, readToolTip(tip)))
                     .arg(height)
                     .arg(tall);
}

bool isControl(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget)
           || qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget)
           || qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget)
           || qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QAbstractItemView*>(widget);
}

// A control, and any other widget where Tab stops (a scroll area or a chart view takes the focus unless
// told otherwise), says what it is: an area with nothing to operate should take no focus at all.
void checkAccessibleName(QWidget* widget, QStringList& found)
{
    if (!(widget->focusPolicy() & Qt::TabFocus))
        return;
    const bool control = isControl(widget);
    if (!control && (!widget->isEnabled() || widget->focusProxy()))
        return;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    if (accessible && !accessible->text(QAccessible::Name).trimmed().isEmpty())
        return;
    found << describe(widget) + (control ? QStringLiteral(" has no name for screen readers")
                                         : QStringLiteral(" takes the focus but has no name for screen readers"));
}

// A screen reader is given a list's rows, not what lies over them: a sentence shown over a list (why it has
// no rows) reaches it through the list's own description or name.
void checkHeardOverList(const QWidget* widget, QStringList& found)
{
    const auto* label = qobject_cast<const QLabel*>(widget);
    const auto* list = label ? qobject_cast<const QAbstractItemView*>(label->parentWidget()->parentWidget()) : nullptr;
    if (!list || list->viewport() != label->parentWidget() || readText(label).trimmed().isEmpty())
        return;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(const_cast<QAbstractItemView*>(list));
    const QString heard = accessible ? accessible->text(QAccessible::Description) + QLatin1Char('\n')
                                           + accessible->text(QAccessible::Name)
                                     : QString();
    if (!heard.contains(readText(label)))
        found << describe(label, readText(label)) + QStringLiteral(" lies over %1 and is not heard by screen readers")
                                                        .arg(describe(list));
}

}  // namespace

double textContrast(const QImage& picture, const QRect& area)
{
    const auto counts = colourCounts(picture, area);
    const QColor behind = mostCommon(counts);
    if (!behind.isValid())
        return 0;
    double best = 1;
    for (const auto& entry : counts)
        best = std::max(best, widgets::contrastRatio(QColor(entry.first), behind));
    return best;
}

QString readText(const QLabel* label)
{
    const bool markup = label->textFormat() == Qt::RichText
                        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    return markup ? readToolTip(QStringLiteral("<qt>") + label->text()) : label->text();
}

QString readToolTip(const QString& toolTip)
{
    if (!Qt::mightBeRichText(toolTip))
        return toolTip;
    QTextDocument document;
    document.setHtml(toolTip);
    // The places where a long word may break its line show as nothing.
    return document.toPlainText().remove(QChar(0x200B));
}

QStringList faults(QWidget* window)
{
    QStringList found;
    if (QGuiApplication::platformName() != QStringLiteral("offscreen")) {
        // The offscreen platform's screen is a fixed size of its own; only a real screen has a say.
        const QScreen* screen = window->screen();
        if (screen && !screen->availableGeometry().contains(window->frameGeometry()))
            found << QStringLiteral("%1 at (%2, %3, %4x%5) reaches past the screen's available area")
                         .arg(describe(window, window->windowTitle()))
                         .arg(window->frameGeometry().x())
                         .arg(window->frameGeometry().y())
                         .arg(window->frameGeometry().width())
                         .arg(window->frameGeometry().height());
    }
    const QScreen* screen = window->screen();
    const QImage picture = window->grab().toImage();
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->isWindow())
            continue;
        const QRect part = visiblePart(widget, window);
        if (part.isEmpty())
            continue;
        if (!window->rect().contains(part))
            found << describe(widget) + QStringLiteral(" reaches past its window");
        else if (const QWidget* parent = cuttingParent(widget, window))
            found << describe(widget) + QStringLiteral(" reaches past %1, which cuts it off").arg(describe(parent));
        if (widget->isEnabled()) {  // an inactive control need not stand out
            checkContrast(widget, window, picture, found);
            checkIconContrast(widget, window, picture, found);
            checkPaintedTexts(widget, window, picture, found);
        }
        if (!widget->visibleRegion().isEmpty() && !isCovered(widget, widget->rect(), window)) {
            checkCutOff(widget, found);
            if (auto* view = qobject_cast<QAbstractItemView*>(widget))
                checkShortenedRows(view, found);
        }
        checkAccessibleName(widget, found);
        checkHeardOverList(widget, found);
        checkToolTip(widget, screen, found);
    }
    return found;
}

}  // namespace velmora::ScreenCheck
