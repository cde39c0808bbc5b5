#pragma once
#include <QObject>

#include <vector>

// SIGTERM, SIGINT and SIGHUP (the session's logout, Ctrl+C, the terminal closed) become a Qt signal on the
// main thread, so the program ends through its termination steps.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

Q_SIGNALS:
    void terminationRequested();

private:
    std::vector<int> m_handled;
};
