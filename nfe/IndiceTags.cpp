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

void TIndiceTags::Tabela::adiciona(uint64_t chave, qsizetype pos)
{
    if ((usadas + 1) * 2 > listas.size()) {
        std::vector<Lista> antigas = std::move(listas);
        listas.assign(std::max<size_t>(64, antigas.size() * 2), Lista{});
        usadas = 0;
        for (Lista &l : antigas)
            if (l.chave) {
                size_t i = l.chave & (listas.size() - 1);
                while (listas[i].chave)
                    i = (i + 1) & (listas.size() - 1);
                listas[i] = std::move(l);
                ++usadas;
            }
    }
    size_t i = chave & (listas.size() - 1);
    while (listas[i].chave && listas[i].chave != chave)
        i = (i + 1) & (listas.size() - 1);
    if (!listas[i].chave) {
        listas[i].chave = chave;
        ++usadas;
    }
    listas[i].posicoes.push_back(pos);
}

const TIndiceTags::Lista *TIndiceTags::Tabela::busca(uint64_t chave) const
{
    if (listas.empty())
        return nullptr;
    size_t i = chave & (listas.size() - 1);
    while (listas[i].chave) {
        if (listas[i].chave == chave)
            return &listas[i];
        i = (i + 1) & (listas.size() - 1);
    }
    return nullptr;
}

TIndiceTags::TIndiceTags(QStringView texto) : m_texto(texto)
{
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
        m_exata.adiciona(Fecha(exata, d[j]), k);
        m_dobrada.adiciona(Fecha(dobrada, d[j]), k);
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
    const Lista *l = (dobrado ? m_dobrada : m_exata).busca(Fecha(h, delimitador.unicode()));
    if (!l)
        return -1;
    const qsizetype tam = palavra.size() + 2;
    for (auto it = std::lower_bound(l->posicoes.begin(), l->posicoes.end(), ini); it != l->posicoes.end(); ++it) {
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
