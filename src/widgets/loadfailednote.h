#pragma once
// What stands in place of a list or a graph the server did not give: one sentence in the program's own words
// ("Your teams could not be loaded. Come back to this tab to try again."), and a new try when the user comes
// back to it. Every list and graph loaded from the server says its failure with one of these, where the user
// looks for the list, instead of an empty list or the server's words in a passing banner.
#include <QLabel>

#include <functional>

namespace velmora::widgets {

class LoadFailedNote : public QLabel {
    Q_OBJECT
public:
    // `what` begins the sentence: "Your teams", "The team's members".
    explicit LoadFailedNote(const QString& what, QWidget* parent = nullptr);

    static QString sentence(const QString& what);

    // The load failed: the sentence shows, and `retry` runs when the user comes back (retryIfFailed).
    void failed(std::function<void()> retry = {});
    // The load succeeded, or another one started: the sentence goes.
    void loaded();

    // The user came back: asks again for what failed; false when nothing had.
    bool retryIfFailed();
    // The same for every note under `root`, shown or covered.
    static void retryFailedWithin(const QWidget& root);

private:
    std::function<void()> m_retry;
};

}  // namespace velmora::widgets
