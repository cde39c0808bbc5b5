#include "ui/store/cardgrid.h"

#include "ui/store/productcard.h"
#include "widgets/controlhelpers.h"

#include <QGridLayout>

#include <algorithm>

namespace velmora::storeui {

namespace {
constexpr int kColumns = 3;
}

CardGrid::CardGrid(QWidget* parent) : QScrollArea(parent), m_content(new QWidget), m_layout(new QGridLayout(m_content))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    m_layout->setContentsMargins(12, 12, 12, 12);
    m_layout->setSpacing(16);
    m_layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    setWidget(m_content);
    // The keys go to the cards, never to the area that holds them.
    widgets::passFocusToContents(this);
}

void CardGrid::clear() { keepFirst(0); }

void CardGrid::keepFirst(int count)
{
    while (int(m_cards.size()) > std::max(count, 0)) {
        delete m_cards.back();
        m_cards.pop_back();
    }
}

ProductCard* CardGrid::addCard()
{
    const int index = int(m_cards.size());
    auto* card = new ProductCard(m_content);
    m_layout->addWidget(card, index / kColumns, index % kColumns);
    // Shown now rather than by the layout's later event, so the card can take the focus at once: a window
    // activated before that event would pass the focus to the tab buttons.
    card->show();
    connect(card, &ProductCard::activated, this, [this, index] { Q_EMIT cardActivated(index); });
    m_cards.push_back(card);
    return card;
}

}  // namespace velmora::storeui
