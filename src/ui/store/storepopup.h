#pragma once
// The base of the store's popups: a panel laid over the store screen below its header. Return or Enter
// presses the popup's default button while that is enabled; Escape presses its escape button (its Cancel or
// Close), or that of a popup shown inside it, and goes no further. A held key acts once. While the popup
// shows, what it lies over takes no keys: the Tab chain runs through the popup and what lies outside its host.
#include <QFrame>
#include <QPointer>
#include <QPushButton>

class QVBoxLayout;

namespace velmora::storeui {

class StorePopup : public QFrame {
    Q_OBJECT
public:
    explicit StorePopup(QWidget* parent = nullptr);

    // The panel's own layout, for the popup's content.
    QVBoxLayout* panelLayout() const { return m_panelLayout; }
    QFrame* panel() const { return m_panel; }
    QPushButton* defaultButton() const { return m_default; }
    void setDefaultButton(QPushButton* button) { m_default = button; }
    QPushButton* escapeButton() const { return m_escape; }
    void setEscapeButton(QPushButton* button) { m_escape = button; }
    // What Escape does: presses the escape button of the innermost popup shown in this one, when it is shown
    // and enabled.
    void escape();
    // The popup shown in front among those laid on `holder`, or none.
    static StorePopup* frontmostIn(const QWidget* holder);

    // Lays the popup over `host` below its top `top` pixels and gives it the focus.
    void present(QWidget* host, int top);
    // Takes the popup off the screen; the focus goes back to the widget that had it before (when it is still there).
    void dismiss();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // What the popup lies over, the other shown widgets of its host, is disabled while it shows.
    void cover(QWidget* host);
    void uncover();

    QFrame* m_panel;
    QVBoxLayout* m_panelLayout;
    QPointer<QPushButton> m_default;
    QPointer<QPushButton> m_escape;
    QPointer<QWidget> m_returnFocusTo;
    QList<QPointer<QWidget>> m_covered;
};

}  // namespace velmora::storeui
