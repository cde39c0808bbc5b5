/*
 * Builds the labels, buttons and spinners of the teams tab and wires up focus, tab order, picture
 * loading and error messages. The functions keep no state of their own: what must last sits on the
 * widgets, as event filters they own or as a property of an image view. A picture arrives later in
 * a callback, which checks that property before it touches the view. Errors go to a shared banner,
 * if there is one.
 */
#include "ui/teams/teamsviewparts.h"

#include "foundation/enums.h"
#include "server/connectionfailure.h"
#include "teams/teamsbackend.h"
#include "widgets/controlhelpers.h"
#include "widgets/errormessageview.h"
#include "widgets/imageview.h"
#include "widgets/spinner.h"
#include "widgets/widgetimages.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace velmora::teamsview {

namespace {
constexpr int bannerSeconds = 5;

// Swallows the auto-repeats of a held Return or Enter before the field sees them, so returnPressed
// is not emitted for them; the first press is no repeat and goes through.
class HeldReturnFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->isAutoRepeat())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

class KeysPasser : public QObject {
public:
    KeysPasser(QWidget* screen, QWidget* control) : QObject(screen), m_control(control) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && m_control)
            widgets::focusIfShown(m_control, static_cast<QFocusEvent*>(event)->reason());
        return QObject::eventFilter(watched, event);
    }

private:
    // Guarded, as the filter lives as long as the screen and the control may be destroyed earlier;
    // focus then stays on the screen.
    QPointer<QWidget> m_control;
};
}  // namespace

QLabel* label(const QString& name, const QString& text)
{
    auto* field = named(new QLabel, name);
    field->setTextFormat(Qt::PlainText);
    setText(field, text);
    return field;
}

// Later changes of text go through here too: QLabel::setText alone would leave the accessible name
// at the old words.
void setText(QLabel* field, const QString& text)
{
    field->setText(text);
    field->setAccessibleName(text);
}

void setTitle(QAbstractButton* button, const QString& title)
{
    button->setText(title);
    button->setAccessibleName(title);
}

QPushButton* button(const QString& name, const QString& title)
{
    auto* control = named(new QPushButton, name);
    setTitle(control, title);
    return control;
}

void onReturn(QLineEdit* field, std::function<void()> act)
{
    // The field owns the filter and is also the context of the connection, so both end with it.
    field->installEventFilter(new HeldReturnFilter(field));
    QObject::connect(field, &QLineEdit::returnPressed, field, std::move(act));
}

void passKeysTo(QWidget* screen, QWidget* control) { screen->installEventFilter(new KeysPasser(screen, control)); }

void orderTabChain(std::initializer_list<QWidget*> parts)
{
    if (parts.size() == 0)
        return;
    // The stops of each part, hidden and disabled ones too, in the window's present order.
    std::vector<std::vector<QWidget*>> stopsByPart(parts.size());
    // The parts must already sit in one window, as each window has its own chain. The whole chain
    // is read first, because setTabOrder below relinks it.
    QWidget* window = parts.begin()[0]->window();
    for (QWidget* widget = window->nextInFocusChain(); widget != window; widget = widget->nextInFocusChain()) {
        if (!(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy())
            continue;
        const auto part = std::find_if(parts.begin(), parts.end(),
                                       [widget](const QWidget* p) { return p == widget || p->isAncestorOf(widget); });
        if (part != parts.end())
            stopsByPart[std::size_t(part - parts.begin())].push_back(widget);
    }
    QWidget* previous = nullptr;
    for (const auto& stops : stopsByPart) {
        for (QWidget* stop : stops) {
            // Moves `stop` to just behind `previous`. A chain A1, B1, X, A2 with parts A and B
            // becomes A1, A2, B1, X.
            if (previous)
                QWidget::setTabOrder(previous, stop);
            previous = stop;
        }
    }
}

QImage placeholderPicture() { return widgets::namedImage(QStringLiteral("white-circle"), QSize(50, 50)); }

void showPicture(TeamsBackend& backend, widgets::ImageView* view, const QString& address)
{
    view->setImage(placeholderPicture());
    // Written even when no load follows, so the answer to an earlier address no longer matches and
    // is dropped.
    view->setProperty("pictureUrl", address);
    const QUrl url(address);
    if (address.isEmpty() || !url.isValid())
        return;
    QPointer<widgets::ImageView> target(view);
    backend.loadImage(url, view->pictureSize(), [target, address](QImage image) {
        // A view that shows another picture by now keeps it.
        if (target && !image.isNull() && target->property("pictureUrl").toString() == address)
            target->setImage(image);
    });
}

widgets::Spinner* waitSpinner(const QString& name, const QString& accessibleName, int side)
{
    auto* spinner = named(new widgets::Spinner, name);
    spinner->setFixedSize(side, side);
    // A side of 48 gives stars of 6 by 12 at a distance of 16.
    spinner->setStarSize(QSizeF(side / 8.0, side / 4.0));
    spinner->setDistance(side / 3.0);
    spinner->setForeground(Qt::white);
    spinner->setBackground(Qt::transparent);
    spinner->setAccessibleName(accessibleName);
    spinner->hide();
    return spinner;
}

void showError(const QString& message)
{
    // The text is compared whole, so the constant must arrive unaltered to keep the banner up;
    // with anything added it would go after bannerSeconds.
    const bool unreachable = message == server::kCouldNotConnect;
    if (auto* banner = widgets::sharedErrorMessageView())
        banner->show(message, MessageType::Error,
                     unreachable ? widgets::ErrorMessageView::untilReplaced : bannerSeconds);
}

void withdrawServerFailure()
{
    if (auto* banner = widgets::sharedErrorMessageView())
        banner->withdraw(server::kCouldNotConnect);
}

}  // namespace velmora::teamsview
