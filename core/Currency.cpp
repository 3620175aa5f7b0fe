/*
 * Implements the out-of-line parts of the four-decimal fixed-point money type: conversion from
 * double, parsing and formatting of text, and rounded multiplication and division. Every result
 * that could leave the int64 range goes through foraDaFaixa, which throws ELumexo. Products and
 * quotients are computed in 128 bits and narrowed only after the confere check.
 */
#include "core/Currency.h"

#include <cmath>

#include "core/Erro.h"

namespace {
// The fixed point's range in ten-thousandths.
int64_t confere(__int128 v)
{
    // Rejects a 128-bit intermediate that no int64 can hold, so the narrowing cast below never
    // wraps.
    if (v > INT64_MAX || v < INT64_MIN)
        Currency::foraDaFaixa();
    return static_cast<int64_t>(v);
}
}

void Currency::foraDaFaixa()
{
    throw ELumexo(QStringLiteral("Valor monetário fora da faixa suportada (até 922 trilhões)."));
}

Currency Currency::fromDouble(double v)
{
    // Scales to ten-thousandths before rounding, so 1.23456 becomes 12345.6 and then 12346 raw;
    // std::round takes halves away from zero, matching the type's rule.
    const double escalado = std::round(v * 10000.0);
    // 2^63 is exactly representable; anything at or beyond it (or NaN) does not fit.
    if (!std::isfinite(escalado) || escalado >= 9223372036854775808.0 || escalado < -9223372036854775808.0)
        foraDaFaixa();
    return fromRaw(static_cast<int64_t>(escalado));
}

std::optional<Currency> Currency::parse(QStringView text)
{
    // Reads an optional sign, ASCII digits, then an optional '.' and more digits. Only the fifth
    // decimal decides rounding: "1.23456" gives frac 2345 with roundUp set, so raw is 12346. The
    // sign is applied last, so negatives also round away from zero.
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    int64_t whole = 0;
    int digits = 0;
    // unicode() < 128 refuses digits of other scripts that isDigit accepts.
    for (; i < n && text[i].isDigit() && text[i].unicode() < 128; ++i, ++digits) {
        // Keeps whole small enough that whole*10000, plus a four-digit fraction and the rounding
        // unit, still fits in int64.
        if (whole > (INT64_MAX / 10000 - 9) / 10)
            return std::nullopt; // would overflow the fixed point range
        whole = whole * 10 + (text[i].unicode() - '0');
    }
    int64_t frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    if (i < n && text[i] == u'.') {
        ++i;
        for (; i < n && text[i].isDigit() && text[i].unicode() < 128; ++i, ++digits) {
            const int d = text[i].unicode() - '0';
            if (fracDigits < 4) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (fracDigits == 4) {
                roundUp = d >= 5;
                ++fracDigits;
            }
        }
    }
    // digits counts both parts, so "", "-" and "." are refused while ".5" and "5." are accepted.
    if (i != n || digits == 0)
        return std::nullopt;
    // Pads a short fraction to four places: ".5" read as 5 becomes 5000.
    while (fracDigits < 4) {
        frac *= 10;
        ++fracDigits;
    }
    const int64_t raw = whole * 10000 + frac + (roundUp ? 1 : 0);
    return fromRaw(negative ? -raw : raw);
}

QString Currency::toString(int decimals) const
{
    if (decimals < 0) decimals = 0;
    if (decimals > 4) decimals = 4;
    int64_t v = m_raw;
    static constexpr int64_t pow10[] = {10000, 1000, 100, 10, 1};
    const int64_t div = pow10[decimals];
    // round half away from zero to the requested places
    if (div > 1) {
        const int64_t half = div / 2;
        v = v >= 0 ? (v + half) / div * div : -((-v + half) / div * div);
    }
    const bool neg = v < 0;
    // Negates in unsigned arithmetic, so INT64_MIN gets its magnitude without signed overflow.
    const uint64_t a = neg ? uint64_t(-(v + 1)) + 1 : uint64_t(v);
    QString s = QString::number(a / 10000);
    if (decimals > 0) {
        QString f = QString::number(a % 10000).rightJustified(4, u'0');
        s += u'.' + f.left(decimals);
    }
    return neg ? u'-' + s : s;
}

Currency Currency::operator*(Currency o) const
{
    const __int128 p = static_cast<__int128>(m_raw) * o.m_raw;
    // Both factors carry the 10000 scale, so one division with a half added away from zero
    // restores it: 15000*25000 (1.5*2.5) gives 37500, which is 3.75.
    const __int128 q = p >= 0 ? (p + 5000) / 10000 : (p - 5000) / 10000;
    return fromRaw(confere(q));
}

Currency Currency::operator/(Currency o) const
{
    // A zero divisor yields zero rather than raising.
    if (o.m_raw == 0)
        return Currency();
    const __int128 n = static_cast<__int128>(m_raw) * 10000;
    __int128 q = n / o.m_raw;
    const __int128 r = n % o.m_raw;
    // Rounds half away from zero by comparing twice the remainder with the divisor: 2/3 gives 6666
    // with remainder 20000 against 30000, so 6667, while 1/3 stays at 3333.
    if (r != 0 && 2 * (r < 0 ? -r : r) >= (o.m_raw < 0 ? -o.m_raw : o.m_raw))
        q += ((n < 0) != (o.m_raw < 0)) ? -1 : 1;
    return fromRaw(confere(q));
}
