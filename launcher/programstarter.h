#pragma once
#include <QString>

namespace velmora::launcher {

// The velmora program: the one beside the launcher, else the first on PATH; empty when there is none.
QString findMainProgram();

// Starts velmora on its own (no shell, no arguments), so that it outlives the launcher. Answers the program
// started; empty, with the reason in `problem`, when none could be started.
QString startMainProgram(QString* problem);

}  // namespace velmora::launcher
