#pragma once
#include "widgets/pkbaseview.h"

class QVariantAnimation;

namespace velmora::widgets {

// A horizontal bar inside a capsule-shaped border. Fresh, the inner bar is full until the first write
// of progress; a progress outside 0 to 1 (or NaN) is drawn clamped.
class ProgressBar : public DeterminateAnimation {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);

    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);
    // The inner bar as it stands after the current transition.
    QRectF progressRect() const;
    QSize sizeHint() const override { return QSize(200, 20); }

protected:
    double backgroundCornerRadius() const override { return height() * 0.5; }
    void progressChanged() override;
    void paintIndicator(QPainter& painter) override;

private:
    QRectF innerRect(double fraction) const;

    QVariantAnimation* m_transition;
    QColor m_borderColor = Qt::black;
    double m_shownFraction = 1.0;
    double m_targetFraction = 1.0;
};

// A ring that fills clockwise from the top, with the value as percentage text in the middle.
class CircularProgressView : public DeterminateAnimation {
    Q_OBJECT
public:
    explicit CircularProgressView(QWidget* parent = nullptr);

    // -1 (the default) means automatic: a twentieth of the width. NaN counts as automatic, other
    // negative widths as 0.
    double strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(double width);
    double effectiveStrokeWidth() const;
    bool showPercent() const { return m_showPercent; }
    void setShowPercent(bool show);

    // The filled part of the ring after the current transition, 0 to 1.
    double strokeEnd() const { return m_targetFraction; }
    // "50%": the progress times 100, truncated toward zero, from the unclamped value.
    QString percentText() const { return m_percentText; }
    double radius() const { return width() * 0.5 * 0.75; }

protected:
    void progressChanged() override;
    void paintIndicator(QPainter& painter) override;

private:
    QVariantAnimation* m_transition;
    double m_strokeWidth = -1.0;
    bool m_showPercent = true;
    double m_shownFraction = 0.0;
    double m_targetFraction = 0.0;
    QString m_percentText = QStringLiteral("0%");
};

}  // namespace velmora::widgets
