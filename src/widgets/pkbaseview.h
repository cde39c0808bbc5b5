#pragma once
#include <QColor>
#include <QWidget>

class QPainter;

namespace velmora::widgets {

// The root of the animated progress indicators: a background colour filling the view with rounded
// corners, and the foreground colour in which an indicator draws its moving or filled parts. Every
// write of a colour or the radius repaints through applyAppearance().
class PKBaseView : public QWidget {
    Q_OBJECT
public:
    explicit PKBaseView(QWidget* parent = nullptr);

    QColor background() const { return m_background; }
    void setBackground(const QColor& color);
    QColor foreground() const { return m_foreground; }
    void setForeground(const QColor& color);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);

    QSize sizeHint() const override { return QSize(100, 100); }

protected:
    // Recolours after an appearance change; the base repaints.
    virtual void applyAppearance();
    // The rounding of the painted background; cornerRadius() unless an indicator has its own outline.
    virtual double backgroundCornerRadius() const { return m_cornerRadius; }
    // Draws the indicator over the background.
    virtual void paintIndicator(QPainter& painter) = 0;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_background;
    QColor m_foreground;
    double m_cornerRadius = 5.0;
};

// Endless ("busy") indicators. Writing `animate` true shows the view and starts the motion; false stops
// it and hides the view unless displayAfterAnimationEnds is set; writing the current value does nothing.
class IndeterminateAnimation : public PKBaseView {
    Q_OBJECT
public:
    using PKBaseView::PKBaseView;

    bool displayAfterAnimationEnds() const { return m_displayAfterAnimationEnds; }
    void setDisplayAfterAnimationEnds(bool display) { m_displayAfterAnimationEnds = display; }
    bool animate() const { return m_animate; }
    void setAnimate(bool animate);

protected:
    virtual void startAnimating() = 0;
    virtual void stopAnimating() = 0;

private:
    bool m_displayAfterAnimationEnds = false;
    bool m_animate = false;
};

// Indicators that show a value. `progress` is a fraction (0 empty, 1 full), kept exactly as written;
// each indicator decides how it draws values outside that range. Each write redraws, with a short
// transition while `animated` is true.
class DeterminateAnimation : public PKBaseView {
    Q_OBJECT
public:
    using PKBaseView::PKBaseView;

    bool animated() const { return m_animated; }
    void setAnimated(bool animated) { m_animated = animated; }
    double progress() const { return m_progress; }
    void setProgress(double progress);

protected:
    virtual void progressChanged() = 0;

private:
    bool m_animated = true;
    double m_progress = 0.0;
};

// A value for drawing: NaN counts as `low`, the rest is clamped to [low, high].
double clampForDrawing(double value, double low, double high);

}  // namespace velmora::widgets
