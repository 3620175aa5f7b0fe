#include "staging/NomeCampo.h"

#include <unordered_map>

const QString &NomeCampo(const char *literal)
{
    // Keyed by the literal's address: the same literal, the same string. One table per thread.
    thread_local std::unordered_map<const char *, QString> nomes;
    auto it = nomes.find(literal);
    if (it == nomes.end())
        it = nomes.emplace(literal, QString::fromLatin1(literal)).first;
    return it->second;
}
