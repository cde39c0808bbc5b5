#pragma once
// Qt's strings as text in the failures of every gtest test (velmora_add_gtest includes this first): gtest
// would take a QString for a list of its characters and print each as a "2-byte object <61-00>", and the
// text literal a QString is compared with as its address.
#if __has_include(<QString>)
#include <QString>
#include <QStringList>

#include <gtest/gtest-printers.h>

#include <ostream>
#include <string>

namespace testing::internal {
#define VELMORA_FORMAT_TEXT_BESIDE_QSTRING(CharType)                                                             \
    template <>                                                                                                 \
    class FormatForComparison<CharType*, QString> {                                                             \
    public:                                                                                                     \
        static std::string Format(CharType* value) { return ::testing::PrintToString(value); }                 \
    }
VELMORA_FORMAT_TEXT_BESIDE_QSTRING(char);
VELMORA_FORMAT_TEXT_BESIDE_QSTRING(const char);
VELMORA_FORMAT_TEXT_BESIDE_QSTRING(char16_t);
VELMORA_FORMAT_TEXT_BESIDE_QSTRING(const char16_t);
#undef VELMORA_FORMAT_TEXT_BESIDE_QSTRING
}  // namespace testing::internal

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '{';
    for (qsizetype i = 0; i < list.size(); ++i)
        *out << (i ? ", \"" : "\"") << list[i].toStdString() << '"';
    *out << '}';
}
#endif
