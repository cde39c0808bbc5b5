#pragma once
#include <QColor>
#include <QStackedWidget>

namespace velmora::widgets {

// The dark panel on which the master window shows its screens. It paints itself and gives the screens
// it holds the panel's palette (light text and button titles on the dark colour), so that a screen reads
// the same wherever it is hosted: in the master window, in a gallery, in a test.
class ScreenPanel : public QStackedWidget {
    Q_OBJECT
public:
    static QColor backgroundColor();
    static QColor textColor();
    // Gives `widget` the panel's palette and background, for views shown on the panel outside one.
    static void applyPanelLook(QWidget* widget);

    explicit ScreenPanel(QWidget* parent = nullptr);

    // The screen shown decides the panel's size, not the largest of all: every tab keeps its own size.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

}  // namespace velmora::widgets
