#pragma once
// A held shortcut (a button's Alt+letter) acts once: its repeats fire no shortcut and type nothing where the
// keys went, also a repeat that the platform took for a new press.
#include <QObject>

#include <optional>
#include <utility>

class QKeyEvent;

namespace velmora::widgets {

class MissedRepeats;

class HeldShortcutsActOnce : public QObject {
    Q_OBJECT
public:
    explicit HeldShortcutsActOnce(const MissedRepeats& missed, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Combination = std::pair<int, Qt::KeyboardModifiers>;
    bool isHeldShortcut(const QKeyEvent& key) const;

    const MissedRepeats& m_missed;
    bool m_held = false;
    // The last shortcut that acted, while it may still be held, and the last key offered as one.
    std::optional<Combination> m_acted;
    std::optional<Combination> m_offered;
};

}  // namespace velmora::widgets
