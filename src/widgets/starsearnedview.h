#pragma once
#include <QImage>
#include <QWidget>

class QLabel;

namespace velmora::widgets {

// The week's star badge: one star per 200 points side by side along the bottom, and an encouraging line
// chosen by the number of stars.
class StarsEarnedView : public QWidget {
    Q_OBJECT
public:
    explicit StarsEarnedView(QWidget* parent = nullptr);

    QLabel* starsMessageInfoField() const { return m_starsMessageInfoField; }
    QLabel* starsChangedByInfoField() const { return m_starsChangedByInfoField; }
    int earnedStars() const { return m_earnedStars; }
    // The squares the stars are drawn in; those beyond the tenth lie outside the view and are left out.
    QList<QRectF> starRects() const;

    static QString starsMessage(int index);
    virtual void updateStars(int points);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_starsMessageInfoField;
    QLabel* m_starsChangedByInfoField;
    int m_earnedStars = 0;
    QImage m_starImage;
};

}  // namespace velmora::widgets
