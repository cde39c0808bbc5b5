#pragma once
#include <QLabel>
#include <QPointer>
#include <QString>

namespace velmora::storeui {

// The line that says a store list is not fresh: its last load failed, or it was not asked for because the
// wallet could not be had. While cards of an earlier load still show, it stands over them and says they may
// be out of date; with nothing loaded yet it takes the list's place and says that the list could not be
// loaded. A failure of the list's own load stays said in the banner until the next load succeeds (or the
// user moves to another tab).
class StaleListNote : public QLabel {
    Q_OBJECT
public:
    static const QString sentence;

    // `list` is the widget the note stands for; `notLoadedSentence` takes its place when nothing was loaded.
    StaleListNote(QWidget* list, QString notLoadedSentence, QWidget* parent = nullptr);

    void loadFailed(const QString& message, bool earlierListShown);
    // The list was not asked for (the banner already says why): shown as not fresh all the same.
    void markStale(bool earlierListShown);
    void loadSucceeded();
    // Nothing shown any more (sign-out): the line hides, and the banner keeps what it shows.
    void reset();

private:
    void placeInList(bool inPlace);

    QPointer<QWidget> m_list;
    QString m_notLoadedSentence;
    QString m_failure;
    bool m_listHidden = false;
};

}  // namespace velmora::storeui
