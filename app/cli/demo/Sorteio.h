#pragma once
#include <QList>
#include <cstdint>

// A small pseudo-random sequence whose numbers depend only on the seed, on every platform and
// library (the standard distributions may differ between libraries): the demonstration files
// must come out byte for byte the same for the same seed.
class Sorteio {
public:
    explicit Sorteio(uint64_t semente) : m_estado(semente) {}
    // A sequence of its own for one member of a list (a product, a customer): the same member
    // gets the same values whatever else was drawn before it.
    static Sorteio para(uint64_t semente, uint64_t indice) { return Sorteio(mistura(semente ^ mistura(indice + 0x51ED27))); }

    uint64_t proximo();
    // Uniform in [de, ate] (both included; de <= ate).
    int64_t entre(int64_t de, int64_t ate);
    // True with the given chance in percent.
    bool chance(int porcento) { return entre(1, 100) <= porcento; }
    // One element of a non-empty list.
    template <class T> const T &um(const QList<T> &lista) { return lista[entre(0, lista.size() - 1)]; }
    template <class T, std::size_t N> const T &um(const T (&lista)[N]) { return lista[entre(0, N - 1)]; }

    static uint64_t mistura(uint64_t x);

private:
    uint64_t m_estado;
};
