#include "nfe/IndiceTags.h"

#include "nfe/BuscaTexto.h"

#include <algorithm>

namespace {

constexpr uint64_t FnvBase = 1469598103934665603ull;
constexpr uint64_t FnvPrimo = 1099511628211ull;

// '>', ' ' or ':', as one test of a bit.
constexpr uint64_t Delimitadores = (1ull << u'>') | (1ull << u' ') | (1ull << u':');
inline bool Delimita(char16_t c) { return c < 64 && (Delimitadores >> c) & 1; }

// What the hash sees of a character: bit 5 cleared folds ASCII letters to upper case in one step. It
// also joins a few other pairs ('@' and '`', ...): such words only share a list, and every answer is
// checked against the text.
inline char16_t ParaHash(char16_t c) { return c & 0xFFDF; }

inline uint64_t Fecha(uint64_t h, char16_t delimitador)
{
    h ^= delimitador;
    h *= FnvPrimo;
    return h == 0 ? 1 : h; // 0 marks a free slot
}

} // namespace

TIndiceTags::TIndiceTags(QStringView texto) : m_texto(texto)
{
    // One pass hashes each tag's word folded to upper case and numbers the distinct ones (a document
    // has thousands of tags but a few hundred distinct words); the lists are then laid out from the
    // counts and filled from the numbers.
    size_t tamVagas = 64;
    while (tamVagas < 4096 && tamVagas * 8 < size_t(texto.size() / 4))
        tamVagas *= 2;
    m_vagas.assign(tamVagas, 0);
    m_listas.reserve(tamVagas / 2);
    struct Tag {
        uint32_t lista;
        qsizetype pos;
    };
    std::vector<Tag> tags;
    tags.reserve(size_t(texto.size() / 8));
    const char16_t *d = texto.utf16();
    const qsizetype n = texto.size();
    for (qsizetype k = 0;; ++k) {
        k = BuscaTexto::ProximoChar(d, k, n, u'<');
        if (k >= n)
            break;
        uint64_t h = FnvBase;
        qsizetype j = k + 1;
        const qsizetype limite = std::min(n, k + 1 + MaxPalavra);
        while (j < limite && !Delimita(d[j])) {
            h = (h ^ ParaHash(d[j])) * FnvPrimo;
            ++j;
        }
        if (j == k + 1 || j >= n || !Delimita(d[j]))
            continue;
        h = Fecha(h, d[j]);
        if ((m_listas.size() + 1) * 2 > m_vagas.size()) {
            m_vagas.assign(m_vagas.size() * 2, 0);
            const size_t mascara = m_vagas.size() - 1;
            for (size_t id = 0; id < m_listas.size(); ++id) {
                size_t i = m_listas[id].chave & mascara;
                while (m_vagas[i])
                    i = (i + 1) & mascara;
                m_vagas[i] = uint32_t(id + 1);
            }
        }
        const size_t mascara = m_vagas.size() - 1;
        size_t i = h & mascara;
        while (m_vagas[i] && m_listas[m_vagas[i] - 1].chave != h)
            i = (i + 1) & mascara;
        if (!m_vagas[i]) {
            m_listas.push_back(Ocorrencias{h, 0, 0, 0});
            m_vagas[i] = uint32_t(m_listas.size());
        }
        const uint32_t id = m_vagas[i] - 1;
        ++m_listas[id].n;
        tags.push_back({id, k});
    }
    uint32_t ini = 0;
    for (Ocorrencias &l : m_listas) {
        l.ini = ini;
        ini += l.n;
        l.n = 0;
    }
    m_posicoes.resize(tags.size());
    for (const Tag &t : tags) {
        Ocorrencias &l = m_listas[t.lista];
        m_posicoes[l.ini + l.n++] = t.pos;
    }
}

int32_t TIndiceTags::Lista(QStringView palavra, QChar delimitador) const
{
    const qsizetype m = palavra.size();
    const char16_t dl = delimitador.unicode();
    if (m == 0 || m > MaxPalavra || !Delimita(dl))
        return -2;
    const char16_t *p = palavra.utf16();
    uint64_t h = FnvBase;
    for (qsizetype i = 0; i < m; ++i) {
        const char16_t c = p[i];
        if (Delimita(c))
            return -2;
        h = (h ^ ParaHash(c)) * FnvPrimo;
    }
    if (m_listas.empty())
        return -1;
    const uint64_t chave = Fecha(h, dl);
    const uint32_t *vagas = m_vagas.data();
    const size_t mascara = m_vagas.size() - 1;
    for (size_t e = chave & mascara;; e = (e + 1) & mascara) {
        if (!vagas[e])
            return -1;
        if (m_listas[vagas[e] - 1].chave == chave)
            return int32_t(vagas[e] - 1);
    }
}

qsizetype TIndiceTags::PrimeiraNaLista(int32_t lista, bool dobrado, QStringView palavra, QChar delimitador,
                                       qsizetype ini, qsizetype fim) const
{
    // Runs for every field and group lookup: raw pointers.
    const qsizetype m = palavra.size();
    const char16_t *p = palavra.utf16();
    const char16_t dl = delimitador.unicode();
    const Ocorrencias &l = m_listas[size_t(lista)];
    const qsizetype *inicio = m_posicoes.data() + l.ini, *fimLista = inicio + l.n;
    // Fields are read in document order: the answer is usually at or just after the last one.
    const qsizetype *it = inicio + l.dica;
    if (it < fimLista && *it < ini) {
        // Everything before the hint lies before ini too: step forward a little, else search the rest.
        const qsizetype *limite = std::min(fimLista, it + 8);
        while (it < limite && *it < ini)
            ++it;
        if (it == limite && it < fimLista && *it < ini)
            it = std::lower_bound(it, fimLista, ini);
    } else if (it != inicio && *(it - 1) >= ini) {
        it = std::lower_bound(inicio, it, ini);
    }
    l.dica = uint32_t(it - inicio);
    const char16_t *t = m_texto.utf16();
    for (; it != fimLista; ++it) {
        const qsizetype k = *it;
        if (k + m + 2 > fim)
            return -1;
        // The same list: make sure it is the same piece (and, for an exact lookup, in the same case).
        const char16_t *a = t + k + 1;
        qsizetype i = 0;
        if (dobrado)
            while (i < m && BuscaTexto::MaiusculaAscii(a[i]) == p[i])
                ++i;
        else
            while (i < m && a[i] == p[i])
                ++i;
        if (i == m && a[m] == dl)
            return k;
    }
    return -1;
}
