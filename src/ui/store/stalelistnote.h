#pragma once
#include <QLabel>
#include <QString>

namespace velmora::storeui {

// The line over a store list that could not be reloaded. The failure stays said in the banner until the
// next load succeeds (or the user moves to another tab), and while cards of an earlier load still show,
// this line says they may be out of date.
class StaleListNote : public QLabel {
    Q_OBJECT
public:
    static const QString sentence;

    explicit StaleListNote(QWidget* parent = nullptr);

    void loadFailed(const QString& message, bool earlierListShown);
    void loadSucceeded();
    // Nothing shown any more (sign-out): the line hides, and the banner keeps what it shows.
    void reset();

private:
    QString m_failure;
};

}  // namespace velmora::storeui
