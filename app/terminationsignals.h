#pragma once
#include <QObject>

// SIGTERM and SIGINT (the session's logout, Ctrl+C) become a Qt signal on the main thread, so the
// program ends through its termination steps.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

Q_SIGNALS:
    void terminationRequested();
};
