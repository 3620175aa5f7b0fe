#pragma once
#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

// Where each tag-like piece "<word" + delimiter starts in a text, so that "first '<' + word + '>'
// (or ' ' or ':') at or after a position" is a lookup instead of a scan. A word is what follows '<'
// up to the first '>', ' ' or ':' (at most MaxPalavra characters). Two views: exact, and with ASCII
// letters folded to upper case (the field search ignores case). Built once per text, in one pass.
class TIndiceTags {
public:
    static constexpr qsizetype MaxPalavra = 63;

    explicit TIndiceTags(QStringView texto);

    // Start of the first '<' + palavra + delimitador lying wholly inside [ini, fim) of the text;
    // -1 when there is none; -2 when the piece cannot be looked up this way (the caller scans).
    // With `dobrado`, palavra must already be in upper case and letter case is ignored.
    qsizetype Primeira(bool dobrado, QStringView palavra, QChar delimitador, qsizetype ini, qsizetype fim) const;

private:
    // Key -> its positions, all lists in one array (few allocations: small documents are common).
    struct Tabela {
        struct Entrada {
            uint64_t chave = 0; // 0 = free slot
            size_t ini = 0, n = 0;
            mutable size_t dica = 0; // where the last search in this list stopped: reading goes forward
        };
        std::vector<Entrada> entradas; // open addressing on chave
        size_t usadas = 0;
        std::vector<qsizetype> posicoes; // the lists, each increasing
        Entrada &entrada(uint64_t chave);
        // Room for this many keys without growing (only before the first entrada).
        void reserva(size_t chaves);
    };
    QStringView m_texto;
    Tabela m_exata, m_dobrada;
};
