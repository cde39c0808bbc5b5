#pragma once
#include <QImage>
#include <QWidget>

class QLabel;

namespace velmora::widgets {

// The lifetime stars: up to twenty star images in four rows of five, "+N" for the stars beyond twenty,
// and a text when there is none.
class StarView : public QWidget {
    Q_OBJECT
public:
    explicit StarView(QWidget* parent = nullptr);

    QWidget* firstRow() const { return m_rows[0]; }
    QWidget* secondRow() const { return m_rows[1]; }
    QWidget* thirdRow() const { return m_rows[2]; }
    QWidget* fourthRow() const { return m_rows[3]; }
    QLabel* noStarsTextField() const { return m_noStarsTextField; }
    QLabel* starLabel() const { return m_starLabel; }
    // Star images in each row, first to fourth.
    QList<int> starsPerRow() const;

    virtual void showStars(int count);

private:
    QWidget* m_rows[4];
    QLabel* m_noStarsTextField;
    QLabel* m_starLabel;
    QImage m_starImage;
};

}  // namespace velmora::widgets
