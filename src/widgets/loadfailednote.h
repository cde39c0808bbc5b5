#pragma once
// What stands in place of a list or a graph the server did not give: one sentence in the program's own words
// ("Your teams could not be loaded. Come back to this tab to try again."), and a new try when the user comes
// back to it. Every list and graph loaded from the server says its failure with one of these, where the user
// looks for the list, instead of an empty list or the server's words in a passing banner.
//
// The note takes the list's place itself (standInFor): the screen says only how a load went.
//   note = new LoadFailedNote(tr("The team's members"));
//   note->standInFor(membersList);                  // beside the list, in the same layout
//   on failure: note->failed([this] { load(); });    // the list hides, the sentence shows
//   on return:  note->retryIfFailed();               // or LoadFailedNote::retryFailedWithin(*this)
#include <QLabel>
#include <QPointer>

#include <functional>

namespace velmora::widgets {

class LoadFailedNote : public QLabel {
    Q_OBJECT
public:
    // `what` begins the sentence: "Your teams", "The team's members".
    explicit LoadFailedNote(const QString& what, QWidget* parent = nullptr);

    static QString sentence(const QString& what);

    // The list or graph whose place the note takes: hidden while the sentence shows, shown when it goes.
    // Without one the note shows beside what the screen shows.
    void standInFor(QWidget* list);

    // The load failed: the sentence shows in the list's place, and `retry` runs when the user comes back
    // (retryIfFailed). A note without a retry says the failure until loaded().
    void failed(std::function<void()> retry = {});
    // The load succeeded, or another one started: the list is back and the sentence goes.
    void loaded();

    // The user came back: the list is back and is asked for again (once); false when nothing had failed.
    bool retryIfFailed();
    // The same for every note under `root`, shown or covered.
    static void retryFailedWithin(const QWidget& root);

private:
    QPointer<QWidget> m_list;
    std::function<void()> m_retry;
};

}  // namespace velmora::widgets
