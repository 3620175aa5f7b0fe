#include "nfe/BuscaTexto.h"

#include <QString>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace BuscaTexto {

qsizetype ProximoChar(const char16_t *d, qsizetype de, qsizetype n, char16_t c)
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

qsizetype Acha(QStringView texto, QStringView agulha, qsizetype de)
{
    const qsizetype n = texto.size(), m = agulha.size();
    if (de > n)
        return -1;
    if (m == 0)
        return de;
    const char16_t *d = texto.utf16();
    const char16_t *a = agulha.utf16();
    const qsizetype ultimo = n - m; // last start that fits
    for (qsizetype k = de; k <= ultimo; ++k) {
        k = ProximoChar(d, k, ultimo + 1, a[0]);
        if (k > ultimo)
            break;
        if (std::memcmp(d + k + 1, a + 1, size_t(m - 1) * sizeof(char16_t)) == 0)
            return k;
    }
    return -1;
}

bool ContemSemCaixa(QStringView texto, QStringView agulhaAscii)
{
    // An ASCII letter matches only its two cases, and no character up to U+00FF folds to an ASCII
    // letter; anything above that goes to the library, whose folding is the reference.
    const qsizetype n = texto.size(), m = agulhaAscii.size();
    if (m == 0)
        return true;
    const char16_t *d = texto.utf16();
    const char16_t *a = agulhaAscii.utf16();
    auto minuscula = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    const char16_t primeira = minuscula(a[0]);
    const bool letra = primeira >= u'a' && primeira <= u'z';
    bool largo = false;
    for (qsizetype i = 0; i < n; ++i)
        largo |= d[i] > 0xFF;
    if (largo)
        return texto.contains(agulhaAscii, Qt::CaseInsensitive);
    for (qsizetype k = 0; k + m <= n; ++k) {
        if (!letra)
            k = ProximoChar(d, k, n - m + 1, primeira);
        if (k + m > n)
            break;
        qsizetype i = 0;
        while (i < m && minuscula(d[k + i]) == minuscula(a[i]))
            ++i;
        if (i == m)
            return true;
    }
    return false;
}

} // namespace BuscaTexto
