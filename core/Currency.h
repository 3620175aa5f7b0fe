#pragma once
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

// Fixed point money with four decimals: an int64 of ten-thousandths.
// Every conversion into it rounds to the nearest 0.0001 (halves away from zero).
class Currency {
public:
    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t tenThousandths) { Currency c; c.m_raw = tenThousandths; return c; }
    static Currency fromDouble(double v);
    static constexpr Currency fromInt(int64_t units) { return fromRaw(units * 10000); }
    // Parses "1234.5", "-0.50", "1e2" is refused; '.' is the only decimal separator, no grouping.
    // Returns nullopt for anything that is not a plain decimal number. More than four decimals round.
    static std::optional<Currency> parse(QStringView text);

    constexpr int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / 10000.0; }
    // Decimal text with exactly `decimals` places (0..4), '.' separator: "1234.5000".
    QString toString(int decimals = 4) const;

    constexpr Currency operator+(Currency o) const { return fromRaw(m_raw + o.m_raw); }
    constexpr Currency operator-(Currency o) const { return fromRaw(m_raw - o.m_raw); }
    constexpr Currency operator-() const { return fromRaw(-m_raw); }
    Currency &operator+=(Currency o) { m_raw += o.m_raw; return *this; }
    Currency &operator-=(Currency o) { m_raw -= o.m_raw; return *this; }
    // Product and quotient rounded to four decimals.
    Currency operator*(Currency o) const;
    Currency operator/(Currency o) const;
    constexpr auto operator<=>(const Currency &) const = default;
    constexpr bool isZero() const { return m_raw == 0; }

private:
    int64_t m_raw = 0;
};
