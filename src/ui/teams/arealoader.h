#pragma once
// The loader of the teams area while a team request runs: the running rainbow on a veil over the area (the
// teams screen's content and the team screens open over it), and nowhere else: the tab bar stays usable.
// What it covers takes neither keys nor clicks, and the keys agree with the mouse: Tab passes over it, and
// Return, Space or a click on a covered control does nothing, while the exit (Back or Close) of the screen
// on top shows through the veil and stays usable by both. The keys stay where they were, so they are where
// the user left them once the answer comes.
#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

namespace velmora {

namespace widgets {
class Rainbow;
}

class AreaLoader final : public QWidget {
    Q_OBJECT
public:
    // Lies over `area`, a child of the same parent.
    explicit AreaLoader(QWidget* area);
    ~AreaLoader() override;

    // Marks the control that closes a team screen: it stays usable while the loader covers its screen.
    static void markExit(QAbstractButton* exit);

    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    // The exit that stays usable now; none without an open screen that has one.
    QAbstractButton* usableExit() const;
    // Whether the loader keeps keys and clicks from `widget` now.
    bool covers(const QWidget* widget) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void followArea();
    // Tab or Backtab from `from`: the next control in the window's Tab chain that the loader leaves usable.
    QWidget* nextUsable(QWidget* from, bool forward) const;

    QPointer<QWidget> m_area;
    widgets::Rainbow* m_rainbow = nullptr;
    bool m_shown = false;
};

}  // namespace velmora
