#pragma once
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

// Fixed point money with four decimals: an int64 of ten-thousandths.
// Every conversion into it rounds to the nearest 0.0001 (halves away from zero). A value or a
// result beyond the range (about 922 trillion) is never wrapped: it raises ELumexo.
class Currency {
public:
    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t tenThousandths) { Currency c; c.m_raw = tenThousandths; return c; }
    // Raises ELumexo for a value that is not finite or does not fit.
    static Currency fromDouble(double v);
    static constexpr Currency fromInt(int64_t units)
    {
        int64_t r = 0;
        if (__builtin_mul_overflow(units, int64_t(10000), &r))
            foraDaFaixa();
        return fromRaw(r);
    }
    // Parses "1234.5", "-0.50", "1e2" is refused; '.' is the only decimal separator, no grouping.
    // Returns nullopt for anything that is not a plain decimal number. More than four decimals round.
    static std::optional<Currency> parse(QStringView text);

    constexpr int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / 10000.0; }
    // Decimal text with exactly `decimals` places (0..4), '.' separator: "1234.5000".
    QString toString(int decimals = 4) const;

    constexpr Currency operator+(Currency o) const
    {
        int64_t r = 0;
        if (__builtin_add_overflow(m_raw, o.m_raw, &r))
            foraDaFaixa();
        return fromRaw(r);
    }
    constexpr Currency operator-(Currency o) const
    {
        int64_t r = 0;
        if (__builtin_sub_overflow(m_raw, o.m_raw, &r))
            foraDaFaixa();
        return fromRaw(r);
    }
    constexpr Currency operator-() const { return Currency() - *this; }
    Currency &operator+=(Currency o) { return *this = *this + o; }
    Currency &operator-=(Currency o) { return *this = *this - o; }
    // Product and quotient rounded to four decimals.
    Currency operator*(Currency o) const;
    Currency operator/(Currency o) const;
    constexpr auto operator<=>(const Currency &) const = default;
    constexpr bool isZero() const { return m_raw == 0; }

    // The refusal of a value beyond the range.
    [[noreturn]] static void foraDaFaixa();

private:
    int64_t m_raw = 0;
};
