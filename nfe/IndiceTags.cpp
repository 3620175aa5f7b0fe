#include "nfe/IndiceTags.h"

#include <algorithm>

namespace {

constexpr uint64_t FnvBase = 1469598103934665603ull;
constexpr uint64_t FnvPrimo = 1099511628211ull;

inline char16_t Dobra(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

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

const TIndiceTags::Tabela::Entrada *TIndiceTags::Tabela::busca(uint64_t chave) const
{
    if (entradas.empty())
        return nullptr;
    size_t i = chave & (entradas.size() - 1);
    while (entradas[i].chave) {
        if (entradas[i].chave == chave)
            return &entradas[i];
        i = (i + 1) & (entradas.size() - 1);
    }
    return nullptr;
}

TIndiceTags::TIndiceTags(QStringView texto) : m_texto(texto)
{
    struct Tag {
        uint64_t exata, dobrada;
        qsizetype pos;
    };
    std::vector<Tag> tags;
    tags.reserve(size_t(texto.size() / 16));
    const char16_t *d = texto.utf16();
    const qsizetype n = texto.size();
    for (qsizetype k = texto.indexOf(u'<'); k >= 0; k = texto.indexOf(u'<', k + 1)) {
        uint64_t exata = FnvBase, dobrada = FnvBase;
        qsizetype j = k + 1;
        const qsizetype limite = std::min(n, k + 1 + MaxPalavra);
        while (j < limite && !Delimita(d[j])) {
            exata = (exata ^ d[j]) * FnvPrimo;
            dobrada = (dobrada ^ Dobra(d[j])) * FnvPrimo;
            ++j;
        }
        if (j == k + 1 || j >= n || !Delimita(d[j]))
            continue;
        tags.push_back({Fecha(exata, d[j]), Fecha(dobrada, d[j]), k});
    }
    // Count per key, lay the lists out one after the other, then fill them in text order.
    for (const Tag &t : tags) {
        ++m_exata.entrada(t.exata).n;
        ++m_dobrada.entrada(t.dobrada).n;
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
        Tabela::Entrada &e = m_exata.entrada(t.exata);
        m_exata.posicoes[e.ini + e.n++] = t.pos;
        Tabela::Entrada &f = m_dobrada.entrada(t.dobrada);
        m_dobrada.posicoes[f.ini + f.n++] = t.pos;
    }
}

qsizetype TIndiceTags::Primeira(bool dobrado, QStringView palavra, QChar delimitador, qsizetype ini, qsizetype fim) const
{
    if (palavra.isEmpty() || palavra.size() > MaxPalavra || !Delimita(delimitador.unicode()))
        return -2;
    uint64_t h = FnvBase;
    for (QChar c : palavra) {
        if (Delimita(c.unicode()))
            return -2;
        h = (h ^ (dobrado ? Dobra(c.unicode()) : c.unicode())) * FnvPrimo;
    }
    const Tabela &tab = dobrado ? m_dobrada : m_exata;
    const Tabela::Entrada *l = tab.busca(Fecha(h, delimitador.unicode()));
    if (!l)
        return -1;
    const qsizetype tam = palavra.size() + 2;
    const auto inicio = tab.posicoes.begin() + qsizetype(l->ini), fimLista = inicio + qsizetype(l->n);
    for (auto it = std::lower_bound(inicio, fimLista, ini); it != fimLista; ++it) {
        const qsizetype k = *it;
        if (k + tam > fim)
            return -1;
        // Same hash: make sure it is the same piece.
        const QStringView achado = m_texto.mid(k + 1, palavra.size());
        bool igual = true;
        for (qsizetype i = 0; igual && i < palavra.size(); ++i)
            igual = (dobrado ? Dobra(achado[i].unicode()) : achado[i].unicode()) == palavra[i].unicode();
        if (igual && m_texto[k + 1 + palavra.size()] == delimitador)
            return k;
    }
    return -1;
}
