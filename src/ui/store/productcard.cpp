#include "ui/store/productcard.h"

#include "widgets/imageview.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace velmora::storeui {

ProductCard::ProductCard(QWidget* parent)
    : QFrame(parent), m_picture(new widgets::ImageView(this)), m_name(new QLabel(this)), m_info(new QLabel(this)),
      m_points(new QLabel(this))
{
    setFixedSize(kSize);
    setFocusPolicy(Qt::StrongFocus);
    setObjectName(QStringLiteral("storeCard"));
    setStyleSheet(QStringLiteral("#storeCard { background: white; border-radius: 10px; }"
                                 "#storeCard:focus { border: 2px solid #4A90D9; }"));
    m_picture->setFixedSize(kPictureSize);
    QFont bold = m_name->font();
    bold.setBold(true);
    m_name->setFont(bold);
    m_name->setStyleSheet(QStringLiteral("color: #222;"));
    m_info->setStyleSheet(QStringLiteral("color: #666; font-size: 11px;"));
    m_info->setWordWrap(true);
    m_info->setAlignment(Qt::AlignTop | Qt::AlignLeft);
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
    m_points->setStyleSheet(color.isValid()
                                ? QStringLiteral("background: %1; color: white; border-radius: 4px;").arg(color.name())
                                : QStringLiteral("color: #222;"));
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
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        Q_EMIT activated();
        return;
    }
    QFrame::keyPressEvent(event);
}

}  // namespace velmora::storeui
