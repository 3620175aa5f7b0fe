#pragma once
#include <QString>
#include <QStringView>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Plain searches in UTF-16 text for the loader's hot paths. The library's substring search pays a
// setup per call (and per character for the case-insensitive one) that dominates on the short
// distances and few needles of NF-e text; these look for the first character with a vector compare
// and check the rest in place.
namespace BuscaTexto {

// Index of the first c at or after de (de >= 0), n when none. Inline: the tag index calls it once per
// tag, a few characters apart.
inline qsizetype ProximoChar(const char16_t *d, qsizetype de, qsizetype n, char16_t c)
{
    qsizetype k = de;
#if defined(__SSE2__)
    const __m128i alvo = _mm_set1_epi16(short(c));
    for (; k + 8 <= n; k += 8) {
        const __m128i bloco = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + k));
        const int mascara = _mm_movemask_epi8(_mm_cmpeq_epi16(bloco, alvo));
        if (mascara)
            return k + (__builtin_ctz(unsigned(mascara)) >> 1);
    }
#endif
    while (k < n && d[k] != c)
        ++k;
    return k;
}

// texto.indexOf(agulha, de) (case-sensitive) for de >= 0.
qsizetype Acha(QStringView texto, QStringView agulha, qsizetype de = 0);

// texto.contains(agulha, Qt::CaseInsensitive) for an ASCII needle.
bool ContemSemCaixa(QStringView texto, QStringView agulhaAscii);

// Copy(s, p, n) with the readers' 1-based conventions: from position p at most n characters; p below
// 1 counts as 1.
inline QStringView Copia(QStringView s, qsizetype p, qsizetype n)
{
    if (p < 1)
        p = 1;
    if (n < 1 || p > s.size())
        return {};
    return s.mid(p - 1, std::min(n, s.size() - (p - 1)));
}

// c with ASCII letters in upper case: the tag searches ignore letter case this way, so positions in
// a folded text stay those of the original.
inline char16_t MaiusculaAscii(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

inline QString MaiusculasAscii(QStringView s)
{
    QString r(s.size(), Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(r.data());
    for (qsizetype i = 0; i < s.size(); ++i)
        d[i] = MaiusculaAscii(s[i].unicode());
    return r;
}

// True when s is not empty and holds only the digits 0-9.
inline bool SoDigitos(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace BuscaTexto
