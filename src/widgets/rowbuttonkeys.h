#pragma once
// Keyboard use of the buttons that a list paints on its rows (rows painted, not one widget per row): Up,
// Down and the list's other moves go through the rows, Left and Right through the buttons of the current
// row, and Return, Enter or Space presses the button (a held key once), which the list's delegate rings
// while the list holds the keyboard focus. Tab enters and leaves the list as a whole; entering it makes the
// first row current.
#include <QObject>

#include <functional>

class QAbstractItemView;
class QStyleOptionViewItem;

namespace velmora::widgets {

class RowButtonKeys : public QObject {
    Q_OBJECT
public:
    // `buttonCount(row)`: how many buttons the row shows now, numbered from 0 left to right.
    RowButtonKeys(QAbstractItemView& view, std::function<int(int row)> buttonCount);

    // The button of `row` that the keys act on, or -1 when the row shows none.
    int button(int row) const;
    // Whether the delegate rings `button` on the row it paints with `option`.
    bool rings(const QStyleOptionViewItem& option, int row, int button) const;
    // A button pressed with the mouse is where the keys go on from.
    void setButton(int button);

Q_SIGNALS:
    void pressed(int row, int button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ensureCurrentRow();
    void repaintCurrentRow();

    QAbstractItemView& m_view;
    std::function<int(int)> m_buttonCount;
    int m_button = 0;
};

}  // namespace velmora::widgets
