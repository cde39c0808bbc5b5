#pragma once
#include <QColor>
#include <QImage>
#include <QWidget>

#include <optional>

namespace velmora::widgets {

// A view that paints a background colour, or shows a background image instead (fitted inside the view,
// or filling it cropped). The image wins over the colour.
class BackgroundView : public QWidget {
    Q_OBJECT
public:
    explicit BackgroundView(QWidget* parent = nullptr);

    std::optional<QColor> backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(std::optional<QColor> color);
    QImage backgroundImage() const { return m_backgroundImage; }
    // A null image removes it.
    void setBackgroundImage(const QImage& image);
    bool shouldOnlyResizeAspectImage() const { return m_shouldOnlyResizeAspectImage; }
    void setShouldOnlyResizeAspectImage(bool fit);
    virtual void applyBackgroundImage();

    // Where the image is drawn: fitted (aspect kept) or filling (aspect kept, cropped by the view).
    QRectF backgroundImageRect() const;
    // Rounded corners of the painted background; 0 by default.
    void setBackgroundCornerRadius(double radius);
    double backgroundCornerRadius() const { return m_cornerRadius; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> m_backgroundColor;
    QImage m_backgroundImage;
    bool m_shouldOnlyResizeAspectImage = false;
    double m_cornerRadius = 0.0;
};

// Swallows mouse clicks and drags so that nothing behind it receives them.
class DisableUIEventBackgroundView : public BackgroundView {
    Q_OBJECT
public:
    using BackgroundView::BackgroundView;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// A background view with corners rounded by 10 points: popups and store cards.
class RoundedBackgroundView : public BackgroundView {
    Q_OBJECT
public:
    explicit RoundedBackgroundView(QWidget* parent = nullptr);
};

}  // namespace velmora::widgets
