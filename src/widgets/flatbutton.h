#pragma once
#include <QColor>
#include <QPushButton>

namespace velmora::widgets {

// A flat, filled button with rounded corners: a title in one colour on a background of another. With the
// keyboard focus it shows the focus ring; Return and Enter press it as any button (widgets/presshandling.h).
class FlatButton : public QPushButton {
    Q_OBJECT
public:
    explicit FlatButton(const QString& title = QString(), QWidget* parent = nullptr);

    QColor buttonColor() const { return m_buttonColor; }
    void setButtonColor(const QColor& color);
    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor& color);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_buttonColor{0x4A, 0x90, 0xD9};
    QColor m_titleColor = Qt::white;
    double m_cornerRadius = 4.0;
};

}  // namespace velmora::widgets
