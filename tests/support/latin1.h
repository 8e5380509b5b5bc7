#pragma once
// Windows-1252 byte strings as QStrings, byte for byte (Latin-1), so that lists of
// them compare with QCOMPARE and print readably when they differ.
#include "data/vocab.h"

#include <QStringList>
#include <initializer_list>
#include <string_view>

inline QString Latin1(std::string_view s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// A list of byte strings: a vector of them, or the expected ones written in braces.
template <class Strings> QStringList Latin1List(const Strings& items) {
    QStringList out;
    for (std::string_view s : items) out << Latin1(s);
    return out;
}
inline QStringList Latin1List(std::initializer_list<std::string_view> items) {
    return Latin1List<std::initializer_list<std::string_view>>(items);
}

// A vocabulary's entries, in order.
inline QStringList Entries(const VocabList& v) {
    QStringList out;
    for (int i = 0; i < v.EntryCount(); ++i) out << Latin1(v.EntryAt(i));
    return out;
}
