/*
 * Converts loosely typed QVariant values into the stored form of a dataset field type, and turns
 * stored values back into plain text. converte maps null input, and blank text for non-text types,
 * to an empty field. It then dispatches on the field type to helpers. Each helper classifies the
 * source by its meta type (integer, real, Currency, Bool, text or date) and returns nullopt when
 * it cannot read it. Numbers held as text go through normalizaDecimal, and numeric dates go to
 * DataHora. texto works in the other direction, and iguais compares stored values, treating two
 * nulls as equal.
 */
#include "data/ValorCampo.h"

#include "core/Currency.h"
#include "core/DataHora.h"

#include <cmath>
#include <limits>

namespace ValorCampo {
namespace {

// Every integral meta type counts here, including the char types, so a QVariant holding a char is
// read as a number and not as text.
bool ehInteiro(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool ehReal(const QVariant &v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

bool ehMoeda(const QVariant &v)
{
    // Currency is a registered custom type, so it is matched by its meta type and not by a
    // QMetaType enumerator.
    return v.metaType() == QMetaType::fromType<Currency>();
}

// Text of a number typed by a person or read from a file: '.' is the separator; a ',' is
// accepted as the separator only when no '.' is present ("1,5"), never as grouping.
QString normalizaDecimal(QString s)
{
    s = s.trimmed();
    // Examples: " 1,5 " becomes "1.5". "1.234,5" keeps both marks and is left unchanged, as is
    // "1,2,3" with its two commas.
    if (!s.contains(u'.') && s.count(u',') == 1)
        s.replace(u',', u'.');
    return s;
}

std::optional<double> comoReal(const QVariant &v)
{
    if (ehReal(v) || ehInteiro(v))
        return v.toDouble();
    if (ehMoeda(v))
        return v.value<Currency>().toDouble();
    // A Bool gives 1 or 0, so a checkbox value can feed a numeric field.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1.0 : 0.0;
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = normalizaDecimal(v.toString()).toDouble(&ok);
        // An infinite or NaN result of parsing is refused, so only finite numbers come back from
        // text.
        if (ok && std::isfinite(d))
            return d;
    }
    return std::nullopt;
}

std::optional<QVariant> paraInteiro(const QVariant &v, qint64 minimo, qint64 maximo)
{
    qint64 n = 0;
    if (ehInteiro(v)) {
        n = v.toLongLong();
    } else if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        // Text must be a plain integer. For example, "12.0" or "1,5" is refused here instead of
        // being rounded, because text never reaches the comoReal branch.
        n = v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
    } else if (auto d = comoReal(v)) {
        const double r = std::nearbyint(*d); // halves to even, as the platform rounds
        // The range check is made on the double before the cast, so a value such as 1e20 is
        // refused without converting it to qint64.
        if (r < double(minimo) || r > double(maximo))
            return std::nullopt;
        n = qint64(r);
    } else {
        return std::nullopt;
    }
    // Integer and text sources are checked here. For example, 40000 for ftSmallint is outside
    // -32768..32767 and gives nullopt.
    if (n < minimo || n > maximo)
        return std::nullopt;
    // Both ranges passed by converte fit in int, so the narrowing keeps the value.
    return QVariant(int(n));
}

std::optional<QVariant> paraMoeda(const QVariant &v)
{
    if (ehMoeda(v))
        return v;
    // Integers go through fromInt, without passing through double.
    if (ehInteiro(v))
        return QVariant::fromValue(Currency::fromInt(v.toLongLong()));
    if (v.typeId() == QMetaType::QString) {
        // Text is parsed by Currency itself. A failed parse is final, with no fallback to
        // comoReal.
        if (auto c = Currency::parse(normalizaDecimal(v.toString())))
            return QVariant::fromValue(*c);
        return std::nullopt;
    }
    if (auto d = comoReal(v)) {
        // Only reals and Bools are left to reach this branch.
        if (std::fabs(*d) > 9.2e14) // beyond what fits in ten-thousandths
            return std::nullopt;
        return QVariant::fromValue(Currency::fromDouble(*d));
    }
    return std::nullopt;
}

std::optional<QVariant> paraData(const QVariant &v)
{
    QDate d;
    if (v.typeId() == QMetaType::QDate)
        d = v.toDate();
    else if (v.typeId() == QMetaType::QDateTime)
        d = v.toDateTime().date();
    else if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        // The day-first form is tried first. The ISO fallback reads only the first ten characters,
        // so an ISO timestamp with a time part still gives its date.
        d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            d = QDate::fromString(s.left(10), Qt::ISODate);
    } else if (auto n = comoReal(v)) {
        // A numeric zero is an empty field and comes back as a null QVariant, not as a date.
        if (*n == 0)
            return QVariant();
        d = DataHora::paraData(*n);
    }
    // Any source type not listed above leaves d invalid and is refused.
    if (!d.isValid())
        return std::nullopt;
    return QVariant(d);
}

std::optional<QVariant> paraDataHora(const QVariant &v)
{
    QDateTime dt;
    if (v.typeId() == QMetaType::QDateTime)
        dt = v.toDateTime();
    else if (v.typeId() == QMetaType::QDate)
        dt = QDateTime(v.toDate(), QTime(0, 0));
    else if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        // The longest format is tried first. A string with seconds fails the shorter formats,
        // because fromString needs the whole string to match.
        for (const char *formato : {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm", "dd/MM/yyyy"}) {
            dt = QDateTime::fromString(s, QString::fromLatin1(formato));
            if (dt.isValid())
                break;
        }
        if (!dt.isValid())
            dt = QDateTime::fromString(s, Qt::ISODate);
    } else if (auto n = comoReal(v)) {
        if (*n == 0)
            return QVariant();
        dt = DataHora::paraDataHora(*n);
    }
    if (!dt.isValid())
        return std::nullopt;
    return QVariant(dt);
}

std::optional<QVariant> paraLogico(const QVariant &v)
{
    if (v.typeId() == QMetaType::Bool)
        return v;
    // Any nonzero number is true; for example, 0.5 gives true.
    if (ehInteiro(v) || ehReal(v))
        return QVariant(v.toDouble() != 0);
    if (v.typeId() == QMetaType::QString) {
        // Case folding lets "SIM", "Sim" and the "True"/"False" written by texto match the lists.
        // Text in neither list, such as "talvez", is refused.
        const QString s = v.toString().trimmed().toCaseFolded();
        static const QStringList verdadeiros = {"true", "t", "s", "sim", "1", "y", "yes"};
        static const QStringList falsos = {"false", "f", "n", QString::fromUtf8("não"), "nao", "0", "no"};
        if (verdadeiros.contains(s))
            return QVariant(true);
        if (falsos.contains(s))
            return QVariant(false);
    }
    return std::nullopt;
}

} // namespace

std::optional<QVariant> converte(const QVariant &valor, TFieldType tipo, int tamanho, bool corta)
{
    // A null or invalid value is an empty field for every type, never a failure.
    if (valor.isNull() || !valor.isValid())
        return QVariant();
    // Empty text is an empty field whatever the type, as typed into an editor.
    if (valor.typeId() == QMetaType::QString && valor.toString().trimmed().isEmpty()
        && tipo != TFieldType::ftString && tipo != TFieldType::ftMemo)
        return QVariant();

    switch (tipo) {
    case TFieldType::ftString:
    case TFieldType::ftMemo: {
        // Non-text values are turned into text through texto, so a date stored into a text field
        // reads as dd/MM/yyyy.
        QString s = texto(valor);
        // Only a truly empty string becomes null here. Whitespace-only text is kept for text and
        // memo fields, because the blank check above skips them.
        if (s.isEmpty())
            return QVariant();
        // Only ftString is cut, and tamanho of 0 or less means no limit. Without corta, longer
        // text is returned whole.
        if (corta && tipo == TFieldType::ftString && tamanho > 0 && s.size() > tamanho)
            s.truncate(tamanho);
        return QVariant(s);
    }
    case TFieldType::ftSmallint:
        return paraInteiro(valor, -32768, 32767);
    case TFieldType::ftInteger:
        return paraInteiro(valor, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    case TFieldType::ftFloat:
        if (auto d = comoReal(valor))
            return QVariant(*d);
        return std::nullopt;
    case TFieldType::ftCurrency:
        return paraMoeda(valor);
    case TFieldType::ftDate:
        return paraData(valor);
    case TFieldType::ftDateTime:
        return paraDataHora(valor);
    case TFieldType::ftBoolean:
        return paraLogico(valor);
    }
    // This is reached for a field type the switch does not list, which is never converted.
    return std::nullopt;
}

QString texto(const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return QString();
    if (ehMoeda(valor)) {
        // The value is printed with four decimals, then trailing zeros and a bare point are
        // trimmed. For example, "12.5000" becomes "12.5" and "3.0000" becomes "3".
        QString s = valor.value<Currency>().toString(4);
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
        return s;
    }
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits print 0.1 as "0.1" and not with binary noise. Very large or
        // small values switch to exponent form.
        return QString::number(valor.toDouble(), 'g', 15);
    case QMetaType::Bool:
        // English words are written whatever the locale, and paraLogico reads them back.
        return valor.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    default:
        return valor.toString();
    }
}

bool iguais(const QVariant &a, const QVariant &b)
{
    // Two nulls are equal; a null and a non-null value never are.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    // Currency values are compared through Currency's own operator==.
    if (ehMoeda(a) && ehMoeda(b))
        return a.value<Currency>() == b.value<Currency>();
    return a == b;
}

QString nomeDoTipo(TFieldType tipo)
{
    switch (tipo) {
    case TFieldType::ftString: return QStringLiteral("texto");
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger: return QStringLiteral("inteiro");
    case TFieldType::ftFloat: return QString::fromUtf8("número");
    case TFieldType::ftCurrency: return QStringLiteral("valor monetário");
    case TFieldType::ftDate: return QStringLiteral("data");
    case TFieldType::ftDateTime: return QStringLiteral("data e hora");
    case TFieldType::ftBoolean: return QString::fromUtf8("lógico");
    case TFieldType::ftMemo: return QStringLiteral("memo");
    }
    // A type not listed above gets an empty name.
    return QString();
}

} // namespace ValorCampo
