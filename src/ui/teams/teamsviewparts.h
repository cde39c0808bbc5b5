#pragma once
// What the parts of the teams tab share: labels and buttons whose text is also their name for screen
// readers, Return in a field, the member picture loaded into an image view, the spinner of a wait, and the
// tab's banner.
#include <QString>

#include <functional>
#include <initializer_list>

class QAbstractButton;
class QImage;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace velmora {

class TeamsBackend;

namespace widgets {
class ImageView;
class Spinner;
}  // namespace widgets

namespace teamsview {

template <class W>
W* named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// A plain-text label: names, bios and messages from outside are never markup.
QLabel* label(const QString& name, const QString& text = {});
void setText(QLabel* field, const QString& text);
void setTitle(QAbstractButton* button, const QString& title);
QPushButton* button(const QString& name, const QString& title);
// Return or Enter in `field` runs `act`, once per press: the repeats of a held key do nothing.
void onReturn(QLineEdit* field, std::function<void()> act);
// The keys given to `screen` as a whole (when it opens, or shows again as the top screen) go on to
// `control`. Unlike a focus proxy, it leaves the Tab chain in the order of the layout: Tab into a screen
// with a proxy jumps to the proxy, past the screen's controls before it.
void passKeysTo(QWidget* screen, QWidget* control);
// Tab runs through the stops inside `parts` part after part, as they lie in the layout, each part's own
// stops in the order they had; together they take the place of the first of them in the window's chain.
// Qt puts a control at the end of the chain when it is made, so controls made later (the team buttons,
// made when the teams come) would otherwise come after everything made before them.
void orderTabChain(std::initializer_list<QWidget*> parts);

QImage placeholderPicture();
// Shows the placeholder, then the picture at `address` once loaded, unless the view shows another by then.
void showPicture(TeamsBackend& backend, widgets::ImageView* view, const QString& address);

// A hidden white spinner of `side` points, for a wait on the dark panel.
widgets::Spinner* waitSpinner(const QString& name, const QString& accessibleName, int side);

// The banner: a server out of reach stays said until the teams load again or the user leaves the tab, any
// other failure for a few seconds.
void showError(const QString& message);
// The server answered: a banner saying it could not be reached is no longer true.
void withdrawServerFailure();

}  // namespace teamsview
}  // namespace velmora
