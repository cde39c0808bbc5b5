#pragma once
// The scrolling grid of cards that both store tabs show, three to a row.
#include <QScrollArea>

#include <vector>

class QGridLayout;

namespace velmora::storeui {

class ProductCard;

class CardGrid : public QScrollArea {
    Q_OBJECT
public:
    explicit CardGrid(QWidget* parent = nullptr);

    // Replaces the cards with `count` new ones; `fill` fills each and is told its index.
    template <class Fill>
    void reload(int count, Fill fill)
    {
        clear();
        for (int i = 0; i < count; ++i)
            fill(i, addCard());
    }
    void clear();
    const std::vector<ProductCard*>& cards() const { return m_cards; }

Q_SIGNALS:
    void cardActivated(int index);

private:
    ProductCard* addCard();

    QWidget* m_content;
    QGridLayout* m_layout;
    std::vector<ProductCard*> m_cards;
};

}  // namespace velmora::storeui
