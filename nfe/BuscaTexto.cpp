#include "nfe/BuscaTexto.h"

#include <QString>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

inline bool Letra(char16_t c) { return (c | 0x20) >= u'a' && (c | 0x20) <= u'z'; }

// A needle character as the vector compare sees it: ASCII letters are compared with bit 0x20 set
// on both sides (only their two cases give the same value), everything else as is.
struct Alvo {
    char16_t valor;
    char16_t ou; // 0x20 for a letter when case is ignored
    Alvo(char16_t c, bool semCaixa) : valor(semCaixa && Letra(c) ? char16_t(c | 0x20) : c), ou(semCaixa && Letra(c) ? 0x20 : 0) {}
    bool casa(char16_t c) const { return char16_t(c | ou) == valor; }
};

// The needle a[0..m) (m >= 2) against 16 starts at once: the first three characters (two for a
// needle of two) filter the starts before the rest is compared. Needles start with '<', and what
// follows it is what tells them apart.
template <bool SemCaixa> struct Filtro {
    const char16_t *d, *a;
    qsizetype m, t;
    Alvo primeiro, segundo, terceiro;
#if defined(__SSE2__)
    __m128i v0, o0, v1, o1, v2, o2;
#endif
    Filtro(const char16_t *d_, const char16_t *a_, qsizetype m_)
        : d(d_), a(a_), m(m_), t(m_ >= 3 ? 2 : 1), primeiro(a_[0], SemCaixa), segundo(a_[1], SemCaixa),
          terceiro(a_[t], SemCaixa)
    {
#if defined(__SSE2__)
        v0 = _mm_set1_epi16(short(primeiro.valor));
        o0 = _mm_set1_epi16(short(primeiro.ou));
        v1 = _mm_set1_epi16(short(segundo.valor));
        o1 = _mm_set1_epi16(short(segundo.ou));
        v2 = _mm_set1_epi16(short(terceiro.valor));
        o2 = _mm_set1_epi16(short(terceiro.ou));
#endif
    }
    bool confere(qsizetype k) const
    {
        for (qsizetype i = 1; i < m; ++i)
            if (SemCaixa ? !Alvo(a[i], true).casa(d[k + i]) : a[i] != d[k + i])
                return false;
        return true;
    }
    bool casa(qsizetype k) const { return primeiro.casa(d[k]) && confere(k); }
#if defined(__SSE2__)
    static __m128i iguais(const char16_t *p, __m128i v, __m128i o)
    {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        return _mm_cmpeq_epi16(SemCaixa ? _mm_or_si128(x, o) : x, v);
    }
    // Starts k .. k + 7 that pass the filter, one lane each; the text must reach d[k + 7 + t].
    __m128i oito(qsizetype k) const
    {
        return _mm_and_si128(_mm_and_si128(iguais(d + k, v0, o0), iguais(d + k + 1, v1, o1)), iguais(d + k + t, v2, o2));
    }
    // First start of k .. k + 15 that matches, -1 when none; the text must reach d[k + 15 + t].
    qsizetype noBloco(qsizetype k) const
    {
        unsigned mascara = unsigned(_mm_movemask_epi8(_mm_packs_epi16(oito(k), oito(k + 8))));
        while (mascara) {
            const qsizetype j = __builtin_ctz(mascara);
            if (confere(k + j))
                return k + j;
            mascara &= mascara - 1;
        }
        return -1;
    }
#endif
};

// First k in [de, ultimo] where the needle matches, -1 when none.
template <bool SemCaixa>
qsizetype Procura(const char16_t *d, qsizetype de, qsizetype ultimo, const char16_t *a, qsizetype m)
{
    const Filtro<SemCaixa> f(d, a, m);
    qsizetype k = de;
#if defined(__SSE2__)
    for (; k + 15 <= ultimo; k += 16)
        if (const qsizetype r = f.noBloco(k); r >= 0)
            return r;
#endif
    for (; k <= ultimo; ++k)
        if (f.casa(k))
            return k;
    return -1;
}

// Whether the needle matches at some k in [0, ultimo], looking from the end (where a signature is).
template <bool SemCaixa> bool ExisteDeTras(const char16_t *d, qsizetype ultimo, const char16_t *a, qsizetype m)
{
    const Filtro<SemCaixa> f(d, a, m);
    qsizetype fim = ultimo + 1; // starts [0, fim) not looked at yet
#if defined(__SSE2__)
    for (; fim >= 16; fim -= 16)
        if (f.noBloco(fim - 16) >= 0)
            return true;
#endif
    for (qsizetype k = 0; k < fim; ++k)
        if (f.casa(k))
            return true;
    return false;
}

// Whether any of d[0..n) is above U+00FF.
bool AcimaDeFF(const char16_t *d, qsizetype n)
{
    qsizetype i = 0;
    unsigned acima = 0;
#if defined(__SSE2__)
    __m128i ou = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8)
        ou = _mm_or_si128(ou, _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + i)));
    // The high byte of each 16-bit lane: the odd bytes.
    acima = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(ou, _mm_setzero_si128()))) ^ 0xFFFFu;
    acima &= 0xAAAAu;
#endif
    for (; i < n; ++i)
        acima |= d[i] > 0xFF;
    return acima != 0;
}

} // namespace

namespace BuscaTexto {

qsizetype Acha(QStringView texto, QStringView agulha, qsizetype de)
{
    const qsizetype n = texto.size(), m = agulha.size();
    if (de > n)
        return -1;
    if (m == 0)
        return de;
    if (m > n - de)
        return -1;
    if (m == 1) {
        const qsizetype k = ProximoChar(texto.utf16(), de, n, agulha.front().unicode());
        return k < n ? k : -1;
    }
    return Procura<false>(texto.utf16(), de, n - m, agulha.utf16(), m);
}

bool ContemSemCaixa(QStringView texto, QStringView agulhaAscii)
{
    // An ASCII letter matches only its two cases, and no character up to U+00FF folds to an ASCII
    // letter; when the text has characters above that and no plain match, the library decides.
    const qsizetype n = texto.size(), m = agulhaAscii.size();
    if (m == 0)
        return true;
    const char16_t *d = texto.utf16();
    const char16_t *a = agulhaAscii.utf16();
    // A match with ASCII case folding is one with the full folding too.
    if (m == 1) {
        const Alvo alvo(a[0], true);
        for (qsizetype i = 0; i < n; ++i)
            if (alvo.casa(d[i]))
                return true;
    } else if (m <= n && ExisteDeTras<true>(d, n - m, a, m)) {
        return true;
    }
    return AcimaDeFF(d, n) && texto.contains(agulhaAscii, Qt::CaseInsensitive);
}

} // namespace BuscaTexto
