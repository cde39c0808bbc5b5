#pragma once
#include <QLabel>
#include <QPointer>
#include <QString>

namespace velmora::storeui {

// The line that says a store list is not fresh: its last load failed, or it was not asked for because the
// wallet could not be had. While cards of an earlier load still show, it stands over them and says they may
// be out of date; with nothing loaded yet it takes the list's place and says what failed: the list's load,
// or the read of the points that the list waits for. While the list is asked for again, a sentence in its
// place gives way to the loading sign. A failure of the list's own load stays said in the banner until the
// next load succeeds (or the user moves to another tab).
class StaleListNote : public QLabel {
    Q_OBJECT
public:
    static const QString sentence;

    // `list` is the widget the note stands for; with nothing loaded, `notLoadedSentence` takes its place when
    // its load failed, `notAskedSentence` when it was not asked for.
    StaleListNote(QWidget* list, QString notLoadedSentence, QString notAskedSentence, QWidget* parent = nullptr);

    void loadFailed(const QString& message, bool earlierListShown);
    // The list was not asked for (the banner already says why): shown as not fresh all the same.
    void markStale(bool earlierListShown);
    // The list is asked for: the loading sign shows in its place, without the sentence.
    void listAsked();
    void loadSucceeded();
    // Nothing shown any more (sign-out): the line hides, and the banner keeps what it shows.
    void reset();

private:
    void say(const QString& notLoadedSentence, bool earlierListShown);
    void placeInList(bool inPlace);

    QPointer<QWidget> m_list;
    QString m_notLoadedSentence;
    QString m_notAskedSentence;
    QString m_failure;
    bool m_listHidden = false;
};

}  // namespace velmora::storeui
