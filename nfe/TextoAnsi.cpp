#include "nfe/TextoAnsi.h"

#include "app/core/PaginaCodigo.h"

#include <algorithm>

namespace {

// Bytes whose meaning in the system code page is the Latin-1 one (all but 0x80..0x9F).
bool SemFaixaC1(const QByteArray &bytes)
{
    // Block by block without an early exit inside, which the compiler turns into vector code.
    const auto *d = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; i += 256) {
        const qsizetype f = std::min(n, i + 256);
        unsigned ruim = 0;
        for (qsizetype k = i; k < f; ++k)
            ruim |= unsigned(d[k] >= 0x80) & unsigned(d[k] < 0xA0);
        if (ruim)
            return false;
    }
    return true;
}

// Characters that the system code page holds as their Latin-1 byte.
bool SoLatin1Comum(const QString &texto)
{
    const auto *d = reinterpret_cast<const char16_t *>(texto.utf16());
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; i += 256) {
        const qsizetype f = std::min(n, i + 256);
        unsigned ruim = 0;
        for (qsizetype k = i; k < f; ++k)
            ruim |= unsigned(d[k] >= 0x80) & (unsigned(d[k] < 0xA0) | unsigned(d[k] > 0xFF));
        if (ruim)
            return false;
    }
    return true;
}

} // namespace

namespace TextoAnsi {

QString DeAnsi(const QByteArray &bytes)
{
    return SemFaixaC1(bytes) ? QString::fromLatin1(bytes) : PaginaCodigo::deAnsi(bytes);
}

QByteArray ParaAnsi(const QString &texto)
{
    return SoLatin1Comum(texto) ? texto.toLatin1() : PaginaCodigo::paraAnsi(texto);
}

QString AjustaAnsi(const QString &texto)
{
    return SoLatin1Comum(texto) ? texto : PaginaCodigo::ajustaAnsi(texto);
}

} // namespace TextoAnsi
