#pragma once
#include "widgets/materialprogress.h"

namespace velmora::storeui {

// The sign that a store list is on its way: the program's running rainbow in the middle of the list's area,
// over what the area shows (nothing yet, or the cards of an earlier load), as the teams lists show theirs.
class ListLoadingSign : public widgets::Rainbow {
    Q_OBJECT
public:
    // Lies in the middle of `area`, its parent.
    explicit ListLoadingSign(QWidget* area);

    // From the moment the list is asked for until its answer, whatever the answer.
    void setShown(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void centre();
};

}  // namespace velmora::storeui
