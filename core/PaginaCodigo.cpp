/*
 * Converts text to and from Windows-1252 one UTF-16 unit at a time. Bytes below 0x80 and from 0xA0
 * upward equal their code points; only 0x80 to 0x9F go through the kAltos table, in both
 * directions.
 */
#include "core/PaginaCodigo.h"

#include <array>

namespace {
// 0x80..0x9F of Windows-1252; 0 marks the five undefined positions (kept as C1 controls).
constexpr std::array<char16_t, 32> kAltos = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

char paraByte(char16_t c)
{
    // ASCII and Latin-1 characters are their own byte: 'é' (U+00E9) becomes 0xE9.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (kAltos[i] == c && c != 0)
            return char(0x80 + i);
    // A C1 control whose slot is undefined keeps its byte, so deAnsi gives it back unchanged; a C1
    // control with a defined slot falls to '?', like any other unmapped character.
    if (c >= 0x80 && c < 0xA0) {
        const int i = c - 0x80;
        if (kAltos[i] == 0)
            return char(c); // undefined slots map to themselves
    }
    return '?';
}
}

namespace PaginaCodigo {

QByteArray paraAnsi(const QString &texto)
{
    QByteArray out;
    out.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        // A lone surrogate is not paired here and reaches paraByte, which turns it into '?'.
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
            ++i; // one character outside the BMP becomes one '?'
            out.append('?');
            continue;
        }
        out.append(paraByte(c.unicode()));
    }
    return out;
}

QString deAnsi(const QByteArray &bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        // Defined slots take their table character; undefined slots and all other bytes become the
        // code point equal to the byte.
        if (b >= 0x80 && b < 0xA0 && kAltos[b - 0x80] != 0)
            d[i] = QChar(kAltos[b - 0x80]);
        else
            d[i] = QChar(b);
    }
    return out;
}

QString ajustaAnsi(const QString &texto)
{
    return deAnsi(paraAnsi(texto));
}

} // namespace PaginaCodigo
