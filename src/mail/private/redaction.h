#pragma once
// Keeps secrets out of log lines: every occurrence of a known secret and every request signature is masked.
#include <QString>
#include <QStringList>

namespace velmora::mail {

QString redacted(QString text, const QStringList& secrets);

}  // namespace velmora::mail
