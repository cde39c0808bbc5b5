#pragma once
#include <QObject>

// SIGTERM, SIGINT and SIGHUP (the session's logout, Ctrl+C, the terminal closed) arm the exit's watchdog
// at once (see exitdeadline.h) and become a Qt signal on the main thread, so the program ends through its
// termination steps. The handlers are installed first thing in main, before the start that may take
// seconds: a signal that comes meanwhile is kept until the program can act on it. They stay for the rest
// of the process and take only the first signal: a repeat (a second Ctrl+C, a session that asks again)
// cannot end the program halfway through its termination steps or its teardown.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; needs no application object. Once, at the start of main.
    static void install();
    // Whether a termination signal has come.
    static bool requested();

    // Reports the signal that came before it was made, or the one that comes later (once the event loop runs).
    explicit TerminationSignals(QObject* parent = nullptr);

Q_SIGNALS:
    void terminationRequested();
};
