#pragma once
// How an answer about the user appears in a log line: it holds the user's e-mail address, name and company,
// and the log goes out with feedback.
#include <QByteArray>
#include <QString>

namespace velmora::server {

// An answer's form without its values: the keys of a JSON object (or what other JSON or text it is) and its
// size.
QString answerOutline(const QByteArray& body);

}  // namespace velmora::server
