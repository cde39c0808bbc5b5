#pragma once
class QWidget;

namespace velmora::WindowFader {

// Sets the window's opacity to `from` at once, shows and raises it (and activates it unless it fades to 0),
// and animates the opacity to `to` over 0.1 s. A window faded to 0 is hidden at the end, so it never
// catches clicks.
void fadeWindow(QWidget* window, double from, double to);
void fadeInWindow(QWidget* window);
void fadeOutWindow(QWidget* window);
// Whether the window is up for the user: visible and not fading away. A window whose fade-in has only just
// started (its opacity still 0) counts as shown; it already has the keys.
bool isShown(const QWidget* window);

}  // namespace velmora::WindowFader
