#pragma once
#include <QString>

// The text of a field or column name written as a literal in the mapping code, made once per literal:
// every use shares the same characters, so the datasets' field lookups recognise the string they
// found before instead of hashing it again (a file sets thousands of fields).
const QString &NomeCampo(const char *literal);
