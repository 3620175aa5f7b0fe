#include "nfe/IndiceTags.h"

#include "nfe/BuscaTexto.h"

#include <algorithm>

namespace {

constexpr uint64_t FnvBase = 1469598103934665603ull;
constexpr uint64_t FnvPrimo = 1099511628211ull;


// Index of the first '<' at or after k, n when none.
inline qsizetype ProximoMenor(const char16_t *d, qsizetype k, qsizetype n)
{
    return BuscaTexto::ProximoChar(d, k, n, u'<');
}

inline bool Delimita(char16_t c) { return c == u'>' || c == u' ' || c == u':'; }

inline uint64_t Fecha(uint64_t h, char16_t delimitador)
{
    h ^= delimitador;
    h *= FnvPrimo;
    return h == 0 ? 1 : h; // 0 marks a free slot
}

} // namespace

TIndiceTags::Tabela::Entrada &TIndiceTags::Tabela::entrada(uint64_t chave)
{
    if ((usadas + 1) * 2 > entradas.size()) {
        std::vector<Entrada> antigas = std::move(entradas);
        entradas.assign(std::max<size_t>(64, antigas.size() * 2), Entrada{});
        for (const Entrada &e : antigas)
            if (e.chave) {
                size_t i = e.chave & (entradas.size() - 1);
                while (entradas[i].chave)
                    i = (i + 1) & (entradas.size() - 1);
                entradas[i] = e;
            }
    }
    size_t i = chave & (entradas.size() - 1);
    while (entradas[i].chave && entradas[i].chave != chave)
        i = (i + 1) & (entradas.size() - 1);
    if (!entradas[i].chave) {
        entradas[i].chave = chave;
        ++usadas;
    }
    return entradas[i];
}

void TIndiceTags::Tabela::reserva(size_t chaves)
{
    size_t tam = 64;
    while (tam < (chaves + 1) * 2)
        tam *= 2;
    if (entradas.empty())
        entradas.assign(tam, Entrada{});
}

TIndiceTags::TIndiceTags(QStringView texto) : m_texto(texto)
{
    // One pass over the text hashes each tag exactly and numbers its distinct pieces (a document has
    // thousands of tags but a few hundred distinct ones); the folded keys and the two tables are then
    // made per distinct piece, and the position lists filled from the numbers.
    struct Distinta {
        uint64_t exata;
        qsizetype primeira; // where it first occurs, to fold it afterwards
        size_t n = 0;
        size_t ixExata = 0, ixDobrada = 0;
    };
    std::vector<Distinta> distintas;
    size_t tamVagas = 64;
    while (tamVagas < 4096 && tamVagas * 8 < size_t(texto.size() / 4))
        tamVagas *= 2;
    std::vector<uint32_t> vagas(tamVagas, 0);
    distintas.reserve(tamVagas / 2); // open addressing on the exact key: distinct number + 1
    struct Tag {
        uint32_t distinta;
        qsizetype pos;
    };
    std::vector<Tag> tags;
    tags.reserve(size_t(texto.size() / 8));
    const char16_t *d = texto.utf16();
    const qsizetype n = texto.size();
    for (qsizetype k = 0;; ++k) {
        // A plain loop: the library search costs more per call than the few characters between tags.
        k = ProximoMenor(d, k, n);
        if (k >= n)
            break;
        uint64_t exata = FnvBase;
        qsizetype j = k + 1;
        const qsizetype limite = std::min(n, k + 1 + MaxPalavra);
        while (j < limite && !Delimita(d[j])) {
            exata = (exata ^ d[j]) * FnvPrimo;
            ++j;
        }
        if (j == k + 1 || j >= n || !Delimita(d[j]))
            continue;
        exata = Fecha(exata, d[j]);
        if ((distintas.size() + 1) * 2 > vagas.size()) {
            vagas.assign(vagas.size() * 2, 0);
            for (size_t id = 0; id < distintas.size(); ++id) {
                size_t i = distintas[id].exata & (vagas.size() - 1);
                while (vagas[i])
                    i = (i + 1) & (vagas.size() - 1);
                vagas[i] = uint32_t(id + 1);
            }
        }
        size_t i = exata & (vagas.size() - 1);
        while (vagas[i] && distintas[vagas[i] - 1].exata != exata)
            i = (i + 1) & (vagas.size() - 1);
        if (!vagas[i]) {
            distintas.push_back({exata, k});
            vagas[i] = uint32_t(distintas.size());
        }
        const uint32_t id = vagas[i] - 1;
        ++distintas[id].n;
        tags.push_back({id, k});
    }
    // Keys into the tables, counts per key, lists laid out one after the other.
    m_exata.reserva(distintas.size());
    m_dobrada.reserva(distintas.size());
    for (Distinta &t : distintas) {
        uint64_t dobrada = FnvBase;
        qsizetype j = t.primeira + 1;
        while (!Delimita(d[j]))
            dobrada = (dobrada ^ BuscaTexto::MaiusculaAscii(d[j++])) * FnvPrimo;
        dobrada = Fecha(dobrada, d[j]);
        // The tables were sized for every key: entries do not move from here on.
        Tabela::Entrada &e = m_exata.entrada(t.exata);
        e.n += t.n;
        t.ixExata = size_t(&e - m_exata.entradas.data());
        Tabela::Entrada &f = m_dobrada.entrada(dobrada);
        f.n += t.n;
        t.ixDobrada = size_t(&f - m_dobrada.entradas.data());
    }
    for (Tabela *tab : {&m_exata, &m_dobrada}) {
        size_t ini = 0;
        for (Tabela::Entrada &e : tab->entradas) {
            e.ini = ini;
            ini += e.n;
            e.n = 0;
        }
        tab->posicoes.resize(ini);
    }
    for (const Tag &t : tags) {
        const Distinta &u = distintas[t.distinta];
        Tabela::Entrada &e = m_exata.entradas[u.ixExata];
        m_exata.posicoes[e.ini + e.n++] = t.pos;
        Tabela::Entrada &f = m_dobrada.entradas[u.ixDobrada];
        m_dobrada.posicoes[f.ini + f.n++] = t.pos;
    }
}

qsizetype TIndiceTags::Primeira(bool dobrado, QStringView palavra, QChar delimitador, qsizetype ini, qsizetype fim) const
{
    // Runs for every field and group lookup: raw pointers, the table probed inline.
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
        h = (h ^ (dobrado ? BuscaTexto::MaiusculaAscii(c) : c)) * FnvPrimo;
    }
    const Tabela &tab = dobrado ? m_dobrada : m_exata;
    if (tab.entradas.empty())
        return -1;
    const uint64_t chave = Fecha(h, dl);
    const Tabela::Entrada *entradas = tab.entradas.data();
    const size_t mascara = tab.entradas.size() - 1;
    size_t e = chave & mascara;
    while (entradas[e].chave != chave) {
        if (!entradas[e].chave)
            return -1;
        e = (e + 1) & mascara;
    }
    const Tabela::Entrada &l = entradas[e];
    const qsizetype *inicio = tab.posicoes.data() + l.ini, *fimLista = inicio + l.n;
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
    l.dica = size_t(it - inicio);
    const char16_t *t = m_texto.utf16();
    for (; it != fimLista; ++it) {
        const qsizetype k = *it;
        if (k + m + 2 > fim)
            return -1;
        // Same hash: make sure it is the same piece.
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
