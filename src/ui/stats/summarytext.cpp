/*
 * Builds one or two coloured HTML spans, escaping both the value and the formatted change so that
 * neither can be read as markup.
 */
#include "ui/stats/summarytext.h"

#include "foundation/constants.h"
#include "ui/stats/graphstatsweeklyinfo.h"
#include "widgets/readablecolour.h"
#include "widgets/screenpanel.h"

#include <QColor>

namespace velmora::summarytext {

QString line(const QString& value, int change, const std::function<QString(int)>& formatChange)
{
    QString html = QStringLiteral("<span style=\"color:#ffffff\">") + value.toHtmlEscaped() + QStringLiteral("</span>");
    // The sentinel is an int like a real change, so it must be caught before the sign test would
    // colour it.
    if (change == GraphStatsWeeklyInfo::noComparison)
        return html;
    const QColor colour = widgets::readableShade(change >= 0 ? highValueBarColor() : lowValueBarColor(),
                                                 widgets::ScreenPanel::backgroundColor());
    // Only the plus is added here; a negative change reaches formatChange with its sign.
    const QString text = (change >= 0 ? QStringLiteral("+ ") : QString()) + formatChange(change);
    return html + QStringLiteral("<span style=\"color:") + colour.name() + QStringLiteral("\">") + text.toHtmlEscaped()
           + QStringLiteral("</span>");
}

}  // namespace velmora::summarytext
