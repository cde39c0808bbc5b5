#include "ui/store/productcard.h"

#include "widgets/controlhelpers.h"
#include "widgets/elidinglabel.h"
#include "widgets/focusring.h"
#include "widgets/imageview.h"
#include "widgets/presskeys.h"
#include "widgets/readablecolour.h"
#include "widgets/wrappinglabel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace velmora::storeui {

namespace {

// Cards are painted and coloured through palettes rather than style sheets: a grid holds hundreds of them,
// and a style sheet per card made showing a long list several times slower.
void setTextColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

}  // namespace

ProductCard::ProductCard(QWidget* parent)
    : QFrame(parent), m_picture(new widgets::ImageView(this)), m_name(new widgets::ElidingLabel(this)), m_info(new widgets::WrappingLabel(this)),
      m_points(new QLabel(this))
{
    setFixedSize(kSize);
    widgets::usePlainText({m_name, m_info, m_points});
    setFocusPolicy(Qt::StrongFocus);
    m_picture->setFixedSize(kPictureSize);
    QFont bold = m_name->font();
    bold.setBold(true);
    m_name->setFont(bold);
    setTextColor(m_name, QColor(0x22, 0x22, 0x22));
    QFont small = m_info->font();
    small.setPixelSize(11);
    m_info->setFont(small);
    setTextColor(m_info, QColor(0x66, 0x66, 0x66));
    // The description takes the room the card leaves it and shows the lines that fit there.
    m_info->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    m_points->setAlignment(Qt::AlignCenter);
    m_points->setFixedHeight(22);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(4);
    layout->addWidget(m_picture);
    auto* text = new QVBoxLayout;
    text->setContentsMargins(6, 0, 6, 0);
    text->addWidget(m_name);
    text->addWidget(m_info, 1);
    text->addWidget(m_points);
    layout->addLayout(text, 1);
    setPriceBoxColor(QColor());
}

void ProductCard::setPriceBoxColor(const QColor& color)
{
    m_priceBoxColor = color;
    setTextColor(m_points, color.isValid() ? QColor(Qt::white) : QColor(0x22, 0x22, 0x22));
    update();
}

void ProductCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(hasFocus() ? QPen(widgets::focusRingColor(), 2) : QPen(Qt::NoPen));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    if (m_priceBoxColor.isValid()) {
        painter.setPen(Qt::NoPen);
        // The box keeps its colour's meaning, in the shade under which the white price reads.
        painter.setBrush(widgets::readableShade(m_priceBoxColor, Qt::white));
        painter.drawRoundedRect(QRectF(m_points->geometry()), 4, 4);
    }
}

void ProductCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT activated();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void ProductCard::keyPressEvent(QKeyEvent* event)
{
    if (widgets::isButtonPress(*event)) {
        Q_EMIT activated();
        return;
    }
    // A held key has opened the card once: its repeats are taken and do nothing.
    if (widgets::isHeldPressKey(*event))
        return;
    QFrame::keyPressEvent(event);
}

}  // namespace velmora::storeui
