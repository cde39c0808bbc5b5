#pragma once
// A small popup that explains a figure of the interface, anchored under the button that was clicked.
#include <QFrame>
#include <functional>

class QLabel;

namespace velmora {

class InfoPopoverVC : public QFrame {
    Q_OBJECT
public:
    static InfoPopoverVC& shared();

    // Sets the text and the completion, then shows the popup under `sender`, or closes it when shown.
    void showPopover(const QString& text, QWidget* sender, std::function<void(bool)> completion);
    // A button of the popup: closes it and reports false for tag 0, true otherwise.
    void popoverButtonClicked(int tag);
    // Buttons the caller adds to the popup report through popoverButtonClicked with their tag.
    void addButton(const QString& text, int tag);

    QLabel* infoTextField = nullptr;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    explicit InfoPopoverVC(QWidget* parent = nullptr);
    std::function<void(bool)> m_completionHandler = [](bool) {};
};

}  // namespace velmora
