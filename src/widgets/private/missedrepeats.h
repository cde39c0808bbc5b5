#pragma once
// A held key's repeat comes from the display as a release and a press at the same time; the platform takes
// the press for a new one when the release is handled before the press has come in, as on a busy machine.
// Such a press is passed on as the repeat it is, so that every other handling of held keys sees a repeat.
#include <QObject>

#include <optional>

class QKeyEvent;

namespace velmora::widgets {

class MissedRepeats : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether `key`, a press marked as new, is the repeat of the key let go at the same moment.
    bool isMissedRepeat(const QKeyEvent& key) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The key let go last in a window of the program, with the display's time it was let go.
    struct Released {
        int key;
        quint64 at;
    };
    std::optional<Released> m_released;
};

}  // namespace velmora::widgets
