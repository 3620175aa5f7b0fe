#pragma once
#include <QStringView>

// Plain searches in UTF-16 text for the loader's hot paths. The library's substring search pays a
// setup per call (and per character for the case-insensitive one) that dominates on the short
// distances and few needles of NF-e text; these look for the first character with a vector compare
// and check the rest in place.
namespace BuscaTexto {

// Index of the first c at or after de (de >= 0), n when none.
qsizetype ProximoChar(const char16_t *d, qsizetype de, qsizetype n, char16_t c);

// texto.indexOf(agulha, de) (case-sensitive) for de >= 0.
qsizetype Acha(QStringView texto, QStringView agulha, qsizetype de = 0);

// texto.contains(agulha, Qt::CaseInsensitive) for an ASCII needle.
bool ContemSemCaixa(QStringView texto, QStringView agulhaAscii);

} // namespace BuscaTexto
