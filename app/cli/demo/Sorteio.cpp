#include "app/cli/demo/Sorteio.h"

uint64_t Sorteio::mistura(uint64_t x)
{
    // The finaliser of splitmix64: every bit of the input reaches every bit of the output.
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBULL;
    x ^= x >> 31;
    return x;
}

uint64_t Sorteio::proximo()
{
    m_estado += 0x9E3779B97F4A7C15ULL;
    return mistura(m_estado);
}

int64_t Sorteio::entre(int64_t de, int64_t ate)
{
    const uint64_t faixa = uint64_t(ate - de) + 1;
    return de + int64_t(faixa == 0 ? proximo() : proximo() % faixa);
}
