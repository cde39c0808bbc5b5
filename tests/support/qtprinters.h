#pragma once
// Qt's strings as text in the failures of every gtest test (velmora_add_gtest includes this first): gtest
// would take a QString for a list of its characters and print each as a "2-byte object <61-00>".
#if __has_include(<QString>)
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '{';
    for (qsizetype i = 0; i < list.size(); ++i)
        *out << (i ? ", \"" : "\"") << list[i].toStdString() << '"';
    *out << '}';
}
#endif
