#pragma once
#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

// Where each tag-like piece "<word" + delimiter starts in a text, so that "first '<' + word + '>'
// (or ' ' or ':') at or after a position" is a lookup instead of a scan. A word is what follows '<'
// up to the first '>', ' ' or ':' (at most MaxPalavra characters). Lookups either match the word
// exactly or ignore the case of ASCII letters (the field search does). Built once per text, in one pass.
class TIndiceTags {
public:
    static constexpr qsizetype MaxPalavra = 63;

    explicit TIndiceTags(QStringView texto);

    // Start of the first '<' + palavra + delimitador lying wholly inside [ini, fim) of the text;
    // -1 when there is none; -2 when the piece cannot be looked up this way (the caller scans).
    // With `dobrado`, palavra must already be in upper case and letter case is ignored.
    qsizetype Primeira(bool dobrado, QStringView palavra, QChar delimitador, qsizetype ini, qsizetype fim) const
    {
        const int32_t lista = Lista(palavra, delimitador);
        return lista < 0 ? lista : PrimeiraNaLista(lista, dobrado, palavra, delimitador, ini, fim);
    }
    // Primeira in two steps, for a caller that keeps the first one's answer: the list of the piece
    // (in any letter case), -1 when the text has none, -2 when the piece cannot be looked up this way;
    // then the first one in a list (>= 0).
    int32_t Lista(QStringView palavra, QChar delimitador) const;
    qsizetype PrimeiraNaLista(int32_t lista, bool dobrado, QStringView palavra, QChar delimitador, qsizetype ini,
                              qsizetype fim) const;

private:
    // One list per piece with letters folded to upper case: the pieces that differ only in case
    // (rare) share it, and a lookup skips the ones that do not match. All lists live in one
    // array, and the table holds small numbers, so that a short document costs few allocations.
    struct Ocorrencias {
        uint64_t chave = 0;
        uint32_t ini = 0, n = 0;
        mutable uint32_t dica = 0; // where the last search in this list stopped: reading goes forward
    };
    QStringView m_texto;
    std::vector<uint32_t> m_vagas; // open addressing on Ocorrencias::chave: list number + 1, 0 = free
    std::vector<Ocorrencias> m_listas;
    std::vector<qsizetype> m_posicoes; // the lists, each increasing
};
