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

    // The most the panel may ask for, so that the window it lies in stays on the screen: a screen that
    // asks for more gets this much, and scrolls, wraps or shortens what it shows inside it.
    void setSizeLimit(QSize size);
    QSize sizeLimit() const { return m_sizeLimit; }

    // The screen shown decides the panel's size, not the largest of all: every tab keeps its own size.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The panel's height follows the screen shown through its size hints alone: a screen's lines that
    // wrap take their height inside the panel, never beyond the limit.
    bool hasHeightForWidth() const override { return false; }

private:
    QSize limited(QSize size) const;

    QSize m_sizeLimit{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
};

}  // namespace velmora::widgets
