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

    // Shows `count` cards; `fill` fills each (every field it shows) and is told its index. The cards already
    // there are filled again rather than made anew.
    template <class Fill>
    void reload(int count, Fill fill)
    {
        keepFirst(count);
        for (int i = 0; i < count; ++i)
            fill(i, i < int(m_cards.size()) ? m_cards[std::size_t(i)] : addCard());
    }
    void clear();
    const std::vector<ProductCard*>& cards() const { return m_cards; }

Q_SIGNALS:
    void cardActivated(int index);

private:
    ProductCard* addCard();
    void keepFirst(int count);

    QWidget* m_content;
    QGridLayout* m_layout;
    std::vector<ProductCard*> m_cards;
};

}  // namespace velmora::storeui
