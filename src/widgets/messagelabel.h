#pragma once
#include "widgets/wrappinglabel.h"

namespace velmora::widgets {

// Where a screen says how what the user did went, often in the server's own words (the master window's
// banner, the line under the sign-in screens' Continue): at most three lines, broken inside a long word
// too, the last one ending with an ellipsis when more is left; the whole message in its tooltip, for
// screen readers and, redacted, in the log under the place's name.
class MessageLabel : public WrappingLabel {
    Q_OBJECT
public:
    static constexpr int maximumLines = 3;

    // `place` begins the message's log line ("Banner").
    explicit MessageLabel(QString place, QWidget* parent = nullptr);

    // Shows and logs `message`; an empty one empties the label and logs nothing.
    void say(const QString& message);

private:
    QString m_place;
};

}  // namespace velmora::widgets
