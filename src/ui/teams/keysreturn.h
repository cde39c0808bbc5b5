#pragma once
// Where the keys go when a team child screen closes: back to the control that opened it, or when that no
// longer shows, to the first control of the screen now on top. Qt itself would move them on from the hidden
// screen to the next control in the Tab chain, the tab bar, where the next Return acts.
// Closing reloads the team list, which makes the team buttons anew and hides the requests button until the
// statistics come: until the user presses a key or a mouse button, the keys are given again whenever such a
// rebuild takes them away or shows a control, to the opener (or the same control made anew) when it shows,
// else to the first control.
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace velmora {

class KeysReturn final : public QObject {
    Q_OBJECT
public:
    // `firstControl`: what takes the keys when the opener no longer shows (the top screen, or the control
    // of the teams screen that comes first).
    explicit KeysReturn(std::function<QWidget*()> firstControl, QObject* parent = nullptr);

    // A control that opened a screen, and what tells it when it is made anew: its class, object name and
    // name for screen readers.
    struct Opener {
        QPointer<QWidget> control;
        QString className;
        QString objectName;
        QString name;

        static Opener of(QWidget* control);
    };

    // Gives the keys to `opener`, or to the first control, and keeps them in `area` until the user acts.
    void giveTo(const Opener& opener, QWidget* area);
    // Nothing more is kept: the user or a new screen has the keys.
    void stop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void placeSoon();
    QWidget* target() const;
    QWidget* openerMadeAnew() const;
    void focusChanged(QWidget* now);

    std::function<QWidget*()> m_firstControl;
    Opener m_opener;
    QPointer<QWidget> m_placed;
    QPointer<QWidget> m_area;
    bool m_keeping = false;
    bool m_placing = false;
    bool m_placeSoon = false;
    QMetaObject::Connection m_focusChanges;
};

}  // namespace velmora
