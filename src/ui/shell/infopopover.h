#pragma once
// A small dark popup that explains a figure of the interface, as wide as its text needs (up to a limit)
// and centred under the button that was clicked.
#include <QFrame>
#include <QPointer>
#include <functional>

class QAbstractButton;
class QLabel;

namespace velmora {

class InfoPopover : public QFrame {
    Q_OBJECT
public:
    static InfoPopover& shared();
    // Marks a button that opens the popover: while the popover explains another button, a click on this
    // one closes it and opens this one's explanation at once.
    static void markAsInfoButton(QAbstractButton* button);

    // Sets the text and the completion, then shows the popup under `sender`, or closes it when shown.
    void showPopover(const QString& text, QWidget* sender, std::function<void(bool)> completion);
    // A button of the popup: closes it and reports false for tag 0, true otherwise.
    void popoverButtonClicked(int tag);
    // Buttons the caller adds to the popup report through popoverButtonClicked with their tag.
    void addButton(const QString& text, int tag);

    QLabel* infoTextField = nullptr;

protected:
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    explicit InfoPopover(QWidget* parent = nullptr);
    void fitTextField();

    QPointer<QWidget> m_anchor;
    std::function<void(bool)> m_completionHandler = [](bool) {};
};

}  // namespace velmora
