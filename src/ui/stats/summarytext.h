#pragma once
// The rich text of one summary line: the value in white, then the change to the week before in the rise
// colour (0 or more, written "+ 5") or the fall colour (negative); no change part without a comparison.
#include <QString>

#include <functional>

namespace velmora::summarytext {

QString line(const QString& value, int change, const std::function<QString(int)>& formatChange);

}  // namespace velmora::summarytext
