/*
 * Turns one legacy value (ValorParadox) into the value a catalogue column stores. converte
 * dispatches on the column's type letter and reinterprets the source value with comoTexto or
 * comoInteiro. When it cannot, it leaves a null output and a Portuguese message in problema;
 * descreve shortens the value for those messages. Text that is too long is still written, cut to
 * width, while an out-of-range number is written as null.
 */
#include "migracao/ConversaoMigracao.h"

#include <QDateTime>
#include <cmath>

#include "core/Currency.h"
#include "core/Erro.h"
#include "erpdb/ConversaoValores.h"

namespace ConversaoMigracao {

namespace {

using T = ValorParadox::Tipo;

// The value as text for a text column.
bool comoTexto(const ValorParadox &v, QString &s)
{
    // Texto and Decimal keep their stored text, and Logico becomes "S" or "N".
    switch (v.tipo) {
    case T::Texto:
    case T::Decimal: s = v.texto; return true;
    case T::Inteiro: s = QString::number(v.inteiro); return true;
    case T::Real: s = ValoresParadox::numero(v.real); return true;
    case T::Logico: s = v.inteiro ? QStringLiteral("S") : QStringLiteral("N"); return true;
    case T::Data: {
        const QDate d = ValoresParadox::data(v.inteiro);
        // A day number that does not give a valid date is refused.
        if (!d.isValid())
            return false;
        s = d.toString(QStringLiteral("dd/MM/yyyy"));
        return true;
    }
    case T::Hora: {
        // Times are milliseconds since midnight and must lie in [0, 86400000). 45000000 gives
        // "12:30"; 45001000 gives "12:30:01".
        if (v.inteiro < 0 || v.inteiro >= 86400000)
            return false;
        const QTime t = QTime::fromMSecsSinceStartOfDay(int(v.inteiro));
        s = t.toString(t.second() || t.msec() ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
        return true;
    }
    case T::DataHora: {
        const QString iso = ValoresParadox::dataHoraIso(v.real);
        // An empty ISO string, or one with a negative year or year 0000, is refused.
        if (iso.isEmpty() || iso.startsWith(QLatin1Char('-')) || iso.startsWith(QLatin1String("0000")))
            return false;
        const QDateTime dt = QDateTime::fromString(iso, Qt::ISODateWithMs);
        s = dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        return true;
    }
    default: return false;
    }
}

// A whole number from the value; false when it is not one.
bool comoInteiro(const ValorParadox &v, qint64 &n)
{
    switch (v.tipo) {
    case T::Inteiro:
    case T::Logico: n = v.inteiro; return true;
    case T::Real:
        // Only finite whole reals of magnitude up to 9.2e18, which is inside the qint64 range,
        // convert: 3.0 gives 3, while 3.5 fails.
        if (!std::isfinite(v.real) || std::floor(v.real) != v.real || std::fabs(v.real) > 9.2e18)
            return false;
        n = qint64(v.real);
        return true;
    case T::Decimal:
    case T::Texto: {
        QString s = v.texto.trimmed();
        // A decimal's fraction must be all zeros: "12.000" gives 12 and "12.50" fails. Text is
        // parsed as it stands, so the text "12.0" fails.
        if (v.tipo == T::Decimal && s.contains(QLatin1Char('.'))) {
            const int ponto = int(s.indexOf(QLatin1Char('.')));
            for (int i = ponto + 1; i < s.size(); ++i)
                if (s[i] != QLatin1Char('0'))
                    return false;
            s.truncate(ponto);
        }
        bool ok = false;
        n = s.toLongLong(&ok);
        return ok;
    }
    default: return false;
    }
}

QString descreve(const ValorParadox &v)
{
    QString s;
    if (comoTexto(v, s))
        return s.size() > 40 ? s.left(37) + QStringLiteral("...") : s;
    // For values with no text form, an invalid date shows its day number, bytes show their count,
    // and anything else is shown through the real field.
    switch (v.tipo) {
    case T::Data: return QStringLiteral("dia %1").arg(v.inteiro);
    case T::Bytes: return QStringLiteral("%1 bytes").arg(v.bytes.size());
    default: return ValoresParadox::numero(v.real);
    }
}

} // namespace

void converte(const ColunaEsquema &c, const ValorParadox &v, QVariant &saida, QString &problema)
{
    // Both outputs are reset first, so a null value yields null with no problem.
    saida = QVariant();
    problema.clear();
    if (v.nulo())
        return;
    const auto incompativel = [&]() {
        problema = QStringLiteral("valor \"%1\" não pode ser gravado numa coluna %2").arg(descreve(v), ConversaoValores::tipoDeclarado(c));
    };
    switch (c.tipo) {
    case 'A':
    case 'M': {
        QString s;
        if (!comoTexto(v, s))
            return incompativel();
        // An 'A' column defaults to width 20 when none is declared, and 'M' has no limit. A
        // 25-character text in an 'A' column of width 20 keeps its first 20 characters and reports
        // the cut.
        const int largura = c.tipo == 'A' ? (c.largura > 0 ? c.largura : 20) : 0;
        if (largura && s.size() > largura) {
            problema = QStringLiteral("texto de %1 caracteres cortado para %2").arg(s.size()).arg(largura);
            s.truncate(largura);
        }
        // Text is stored as it is (what ConversaoValores::paraBanco does with text), empty as null.
        if (!s.isEmpty())
            saida = QVariant(std::move(s));
        return;
    }
    case 'S':
    case 'I': {
        qint64 n = 0;
        if (!comoInteiro(v, n))
            return incompativel();
        // 'S' takes the signed 16-bit range and 'I' the signed 32-bit range; 40000 in an 'S'
        // column is reported and left null.
        const qint64 minimo = c.tipo == 'S' ? -32768 : -2147483648LL, maximo = c.tipo == 'S' ? 32767 : 2147483647LL;
        if (n < minimo || n > maximo) {
            problema = QStringLiteral("número %1 fora do intervalo da coluna (%2 a %3)").arg(n).arg(minimo).arg(maximo);
            return;
        }
        saida = QVariant(n);
        return;
    }
    case 'N': {
        double d = 0;
        bool ok = true;
        if (v.tipo == T::Real)
            d = v.real;
        else if (v.tipo == T::Inteiro)
            d = double(v.inteiro);
        else if (v.tipo == T::Decimal || v.tipo == T::Texto)
            d = v.texto.trimmed().toDouble(&ok);
        else
            ok = false;
        if (!ok)
            return incompativel();
        // A non-finite number is reported and left null.
        if (!std::isfinite(d)) {
            problema = QStringLiteral("número %1 não pode ser gravado").arg(ValoresParadox::numero(d));
            return;
        }
        saida = QVariant(d);
        return;
    }
    case '$': {
        std::optional<Currency> m;
        // Reals and integers are range-checked before conversion; a value over the bound leaves m
        // empty and is reported as out of range.
        if (v.tipo == T::Real) {
            if (std::isfinite(v.real) && std::fabs(v.real) < 9.2e14)
                m = Currency::fromDouble(v.real);
        } else if (v.tipo == T::Inteiro) {
            if (std::llabs(v.inteiro) < 922337203685477LL)
                m = Currency::fromInt(v.inteiro);
        } else if (v.tipo == T::Decimal || v.tipo == T::Texto) {
            m = Currency::parse(v.texto.trimmed());
            // Decimal text that Currency::parse refuses is reported as out of range, while plain
            // text is reported as incompatible.
            if (!m && v.tipo == T::Texto)
                return incompativel();
        } else {
            return incompativel();
        }
        if (!m) {
            problema = QStringLiteral("valor %1 fora do intervalo da coluna de moeda").arg(descreve(v));
            return;
        }
        saida = ConversaoValores::paraBanco(c, QVariant::fromValue(*m), false);
        return;
    }
    case 'D': {
        QDate d;
        if (v.tipo == T::Data)
            d = ValoresParadox::data(v.inteiro);
        else if (v.tipo == T::DataHora)
            d = ValoresParadox::data(qint64(std::floor(v.real / 86400000.0)));
        else
            return incompativel();
        if (!d.isValid()) {
            problema = QStringLiteral("data anterior a 01/01/0001 (%1)").arg(descreve(v));
            return;
        }
        saida = ConversaoValores::paraBanco(c, d, false);
        return;
    }
    case 'T': {
        QDateTime dt;
        // A date becomes that day at midnight.
        if (v.tipo == T::Data) {
            const QDate d = ValoresParadox::data(v.inteiro);
            if (d.isValid())
                dt = QDateTime(d, QTime(0, 0));
        } else if (v.tipo == T::DataHora) {
            const QString iso = ValoresParadox::dataHoraIso(v.real);
            if (!iso.isEmpty() && !iso.startsWith(QLatin1Char('-')) && !iso.startsWith(QLatin1String("0000")))
                dt = QDateTime::fromString(iso, Qt::ISODateWithMs);
        } else {
            return incompativel();
        }
        if (!dt.isValid()) {
            problema = QStringLiteral("data e hora anterior a 01/01/0001 ou inválida (%1)").arg(descreve(v));
            return;
        }
        saida = ConversaoValores::paraBanco(c, dt, false);
        return;
    }
    case 'L': {
        if (v.tipo == T::Logico || v.tipo == T::Inteiro) {
            // Any non-zero value is stored as 1 and zero as 0.
            saida = QVariant(qint64(v.inteiro != 0));
            return;
        }
        if (v.tipo == T::Texto) {
            const QString s = v.texto.trimmed().toUpper();
            // After trimming and upper-casing, "S" and "T" mean true and "N" and "F" mean false;
            // any other text, such as "sim", is incompatible.
            if (s == u"S" || s == u"T" || s == u"N" || s == u"F") {
                saida = QVariant(qint64(s == u"S" || s == u"T"));
                return;
            }
        }
        return incompativel();
    }
    default:
        return incompativel();
    }
}

} // namespace ConversaoMigracao
