#pragma once
#include "foundation/enums.h"

#include <QWidget>

namespace velmora {

// The base of every screen that the master window shows in a tab.
class BaseViewController : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The master window has just shown this screen (its tab was selected, or the window opened on it).
    virtual void screenDidAppear() {}
    // Another screen has taken this one's place in the master window.
    virtual void screenDidDisappear() {}
    // Whether the left and right arrow keys may switch tabs while this screen is shown.
    virtual bool allowsArrowKeyTabSwitch() const { return true; }
    // Escape was pressed in the master window while this screen shows: a screen with a popup open closes it
    // (or its innermost part) and answers true, and the window stays. False leaves Escape to the window.
    virtual bool takeEscape() { return false; }

    // Resizes the master window, only while `tab` is the selected tab. Callers store the same size under
    // the tab's key in the master's viewControllerSizes first, so the next selection keeps it.
    void updateWindowSize(bool animated, TabIdentifier tab, int width, int height) const;
};

}  // namespace velmora
