#pragma once
#include <QScrollArea>

namespace velmora {

// A scroll view that can stop scrolling on the mouse wheel: while scrolling is off, the wheel goes to the
// view behind it (an enclosing scroll view scrolls instead). Scroll bars and keys work either way.
class DisablableScrollView : public QScrollArea {
    Q_OBJECT
    Q_PROPERTY(bool scrollingEnabled READ isScrollingEnabled WRITE setScrollingEnabled)
public:
    explicit DisablableScrollView(QWidget* parent = nullptr);

    bool isScrollingEnabled() const { return m_scrollingEnabled; }
    void setScrollingEnabled(bool enabled) { m_scrollingEnabled = enabled; }

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    bool m_scrollingEnabled = true;
};

}  // namespace velmora
