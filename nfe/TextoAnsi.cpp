#include "nfe/TextoAnsi.h"

#include "core/PaginaCodigo.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Bytes whose meaning in the system code page is the Latin-1 one (all but 0x80..0x9F).
bool SemFaixaC1(const QByteArray &bytes)
{
    // Block by block without an early exit inside, which the compiler turns into vector code.
    const auto *d = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; i += 256) {
        const qsizetype f = std::min(n, i + 256);
        unsigned ruim = 0;
        for (qsizetype k = i; k < f; ++k)
            ruim |= unsigned(d[k] >= 0x80) & unsigned(d[k] < 0xA0);
        if (ruim)
            return false;
    }
    return true;
}

// Characters that the system code page holds as their Latin-1 byte.
bool SoLatin1Comum(const QString &texto)
{
    const auto *d = reinterpret_cast<const char16_t *>(texto.utf16());
    const qsizetype n = texto.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    // Bad: a high byte (above U+00FF), or the C1 range U+0080..U+009F (the code page's own letters).
    // Whole text without an exit inside: the common text has none, and the loop stays short.
    const __m128i alto = _mm_set1_epi16(short(0xFF00)), faixa = _mm_set1_epi16(short(0xFFE0)),
                  c1 = _mm_set1_epi16(0x0080);
    __m128i ruins = _mm_setzero_si128(), ruinsC1 = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + i));
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + i + 8));
        ruins = _mm_or_si128(ruins, _mm_and_si128(_mm_or_si128(v, w), alto));
        ruinsC1 = _mm_or_si128(ruinsC1, _mm_or_si128(_mm_cmpeq_epi16(_mm_and_si128(v, faixa), c1),
                                                     _mm_cmpeq_epi16(_mm_and_si128(w, faixa), c1)));
    }
    ruins = _mm_or_si128(ruins, ruinsC1);
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(ruins, _mm_setzero_si128())) != 0xFFFF)
        return false;
#endif
    for (; i < n; ++i)
        if (d[i] >= 0x80 && (d[i] < 0xA0 || d[i] > 0xFF))
            return false;
    return true;
}

} // namespace

namespace TextoAnsi {

QString DeAnsi(const QByteArray &bytes)
{
    return SemFaixaC1(bytes) ? QString::fromLatin1(bytes) : PaginaCodigo::deAnsi(bytes);
}

QByteArray ParaAnsi(const QString &texto)
{
    return SoLatin1Comum(texto) ? texto.toLatin1() : PaginaCodigo::paraAnsi(texto);
}

QString AjustaAnsi(const QString &texto)
{
    return SoLatin1Comum(texto) ? texto : PaginaCodigo::ajustaAnsi(texto);
}

} // namespace TextoAnsi
