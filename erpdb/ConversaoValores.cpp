/*
 * Converts values between the program's types and the forms kept in the database, driven by each
 * column's type letter. paraBanco turns an incoming value into what is stored. Text, currency,
 * date and date-time columns are stored as text or double, booleans as 0 or 1, and a value that
 * cannot convert throws ELumexo. deBanco turns a stored value back into the program's types, and
 * parametro gives a query parameter the same stored form. tipoCampo, tipoDeclarado and
 * deTipoDeclarado map type letters to field types and to SQL column types.
 */
#include "erpdb/ConversaoValores.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

#include "core/Currency.h"
#include "core/DataHora.h"
#include "core/Erro.h"

namespace ConversaoValores {

namespace {

const QString kFormatoData = QStringLiteral("yyyy-MM-dd");
const QString kFormatoDataHora = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

// Reports the value's text and the column's name.
[[noreturn]] void invalido(const ColunaEsquema &col, const QVariant &v)
{
    throw ELumexo(QStringLiteral("Valor \"%1\" inválido para o campo \"%2\".").arg(v.toString(), col.nome));
}

bool ehCurrency(const QVariant &v) { return v.metaType() == QMetaType::fromType<Currency>(); }

// Tries the first ten characters as yyyy-MM-dd, then the whole text as dd/MM/yyyy, then d/M/yyyy.
// An ISO date-time string therefore yields its date part, and text matching no form gives an
// invalid date.
QDate dataDeTexto(const QString &s)
{
    const QString t = s.trimmed();
    QDate d = QDate::fromString(t.left(10), kFormatoData);
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    return d;
}

// Tries ISO with milliseconds, then plain ISO, and finally the date forms of dataDeTexto taken at
// midnight.
QDateTime dataHoraDeTexto(const QString &s)
{
    const QString t = s.trimmed();
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(t, Qt::ISODate);
    if (!dt.isValid()) {
        const QDate d = dataDeTexto(t);
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

// For a Currency, raw() is divided by 10000 and truncated toward zero, so raw 123456 gives 12. A
// double is rounded half away from zero, so 2.5 gives 3 and -2.5 gives -3. A string is trimmed
// before parsing.
bool inteiro(const QVariant &v, qint64 &out)
{
    if (ehCurrency(v)) {
        out = v.value<Currency>().raw() / 10000;
        return true;
    }
    switch (v.metaType().id()) {
    case QMetaType::Bool: out = v.toBool() ? 1 : 0; return true;
    case QMetaType::Double:
    case QMetaType::Float: out = qint64(std::llround(v.toDouble())); return true;
    case QMetaType::QString: {
        bool ok = false;
        out = v.toString().trimmed().toLongLong(&ok);
        return ok;
    }
    default: {
        bool ok = false;
        out = v.toLongLong(&ok);
        return ok;
    }
    }
}

// An empty string counts as empty, but a string of blanks does not.
bool vazio(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return true;
    if (v.metaType().id() == QMetaType::QString)
        return v.toString().isEmpty();
    return false;
}

} // namespace

// 'A' and any unknown letter map to ftString.
TFieldType tipoCampo(char tipo)
{
    switch (tipo) {
    case 'S': return TFieldType::ftSmallint;
    case 'I': return TFieldType::ftInteger;
    case 'N': return TFieldType::ftFloat;
    case '$': return TFieldType::ftCurrency;
    case 'D': return TFieldType::ftDate;
    case 'T': return TFieldType::ftDateTime;
    case 'L': return TFieldType::ftBoolean;
    case 'M': return TFieldType::ftMemo;
    default: return TFieldType::ftString;
    }
}

QString tipoDeclarado(const ColunaEsquema &col)
{
    switch (col.tipo) {
    case 'S': return QStringLiteral("SMALLINT");
    case 'I': return QStringLiteral("INTEGER");
    case 'N': return QStringLiteral("DOUBLE PRECISION");
    case '$': return QStringLiteral("NUMERIC(19,4)"); // exact at four decimals: read back rounded to 0.0001
    case 'D': return QStringLiteral("DATE");
    case 'T': return QStringLiteral("TIMESTAMP");
    case 'L': return QStringLiteral("BOOLEAN");
    case 'M': return QStringLiteral("TEXT");
    // A text column with no width declared gets VARCHAR(20).
    default: return QStringLiteral("VARCHAR(%1)").arg(col.largura > 0 ? col.largura : 20);
    }
}

// Inverse of tipoDeclarado; tipo stays 0 for an unrecognized type. "VARCHAR(40)" gives 'A' with
// width 40, VARCHAR without a width gives 20, and any NUMERIC(p,s) or MONEY gives '$'.
void deTipoDeclarado(const QString &declarado, char &tipo, int &largura)
{
    const QString d = declarado.trimmed().toUpper();
    largura = 0;
    tipo = 0;
    if (d.startsWith(QLatin1String("VARCHAR"))) {
        tipo = 'A';
        const int a = d.indexOf(QLatin1Char('(')), f = d.indexOf(QLatin1Char(')'));
        largura = (a > 0 && f > a) ? d.mid(a + 1, f - a - 1).toInt() : 20;
    } else if (d == QLatin1String("SMALLINT")) tipo = 'S';
    else if (d == QLatin1String("INTEGER")) tipo = 'I';
    else if (d == QLatin1String("DOUBLE") || d == QLatin1String("DOUBLE PRECISION")) tipo = 'N';
    else if (d == QLatin1String("MONEY") || d.startsWith(QLatin1String("NUMERIC"))) tipo = '$';
    else if (d == QLatin1String("DATE")) tipo = 'D';
    else if (d == QLatin1String("TIMESTAMP")) tipo = 'T';
    else if (d == QLatin1String("BOOLEAN")) tipo = 'L';
    else if (d == QLatin1String("CLOB") || d == QLatin1String("TEXT")) tipo = 'M';
}

// An empty value becomes null for every column type. When cortar is set, text longer than an 'A'
// column's width is truncated; if it is not set, the text is passed whole.
QVariant paraBanco(const ColunaEsquema &col, const QVariant &valor, bool cortar)
{
    if (vazio(valor))
        return QVariant();
    switch (col.tipo) {
    case 'A':
    case 'M': {
        QString s;
        if (ehCurrency(valor))
            s = valor.value<Currency>().toString();
        else if (valor.metaType().id() == QMetaType::QDate)
            s = valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        else
            s = valor.toString();
        // Only 'A' columns are cut; memo text keeps its full length.
        if (cortar && col.tipo == 'A' && col.largura > 0 && s.size() > col.largura)
            s.truncate(col.largura);
        // A conversion that ends as an empty string is stored as null.
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    case 'S':
    case 'I': {
        qint64 n = 0;
        if (!inteiro(valor, n))
            invalido(col, valor);
        return QVariant(n);
    }
    case 'L': {
        if (valor.metaType().id() == QMetaType::QString) {
            // Only S, T, TRUE or 1 (trimmed, any case) count as true, so "N" or "X" store 0.
            const QString s = valor.toString().trimmed().toUpper();
            return QVariant(qint64(s == QLatin1String("S") || s == QLatin1String("T") || s == QLatin1String("TRUE") || s == QLatin1String("1")));
        }
        return QVariant(qint64(valor.toBool() ? 1 : 0));
    }
    case 'N': {
        if (ehCurrency(valor))
            return QVariant(valor.value<Currency>().toDouble());
        bool ok = false;
        const double d = valor.metaType().id() == QMetaType::QString ? valor.toString().trimmed().toDouble(&ok) : valor.toDouble(&ok);
        if (!ok)
            invalido(col, valor);
        return QVariant(d);
    }
    case '$': {
        Currency c;
        if (ehCurrency(valor)) {
            c = valor.value<Currency>();
        } else if (valor.metaType().id() == QMetaType::QString) {
            // Currency::parse decides which texts are accepted; one it rejects throws.
            const auto p = Currency::parse(valor.toString().trimmed());
            if (!p)
                invalido(col, valor);
            c = *p;
        } else {
            bool ok = false;
            const double d = valor.toDouble(&ok);
            if (!ok)
                invalido(col, valor);
            c = Currency::fromDouble(d);
        }
        return QVariant(c.toDouble());
    }
    case 'D': {
        QDate d;
        switch (valor.metaType().id()) {
        case QMetaType::QDate: d = valor.toDate(); break;
        case QMetaType::QDateTime: d = valor.toDateTime().date(); break;
        case QMetaType::QString: d = dataDeTexto(valor.toString()); break;
        case QMetaType::Double:
            // A double of zero stores null. Any other double is read through DataHora::paraData.
            if (valor.toDouble() == 0)
                return QVariant();
            d = DataHora::paraData(valor.toDouble());
            break;
        default: break;
        }
        if (!d.isValid()) {
            // Only a string of blanks reaches here, since vazio already turned an empty one into
            // null; it also stores null.
            if (valor.metaType().id() == QMetaType::QString && valor.toString().trimmed().isEmpty())
                return QVariant();
            invalido(col, valor);
        }
        return QVariant(d.toString(kFormatoData));
    }
    case 'T': {
        QDateTime dt;
        switch (valor.metaType().id()) {
        case QMetaType::QDateTime: dt = valor.toDateTime(); break;
        case QMetaType::QDate: dt = QDateTime(valor.toDate(), QTime(0, 0)); break;
        case QMetaType::QString: dt = dataHoraDeTexto(valor.toString()); break;
        case QMetaType::Double:
            if (valor.toDouble() == 0)
                return QVariant();
            dt = DataHora::paraDataHora(valor.toDouble());
            break;
        default: break;
        }
        if (!dt.isValid())
            invalido(col, valor);
        // Always stored with milliseconds, as yyyy-MM-ddTHH:mm:ss.zzz.
        return QVariant(dt.toString(kFormatoDataHora));
    }
    default:
        return valor;
    }
}

// Null stays null. A date or date-time text that fails to parse also gives null instead of
// throwing.
QVariant deBanco(const ColunaEsquema &col, const QVariant &bruto)
{
    if (bruto.isNull() || !bruto.isValid())
        return QVariant();
    switch (col.tipo) {
    case 'A':
    case 'M': return QVariant(bruto.toString());
    case 'S':
    case 'I': return QVariant(int(bruto.toLongLong()));
    case 'N': return QVariant(bruto.toDouble());
    case '$': return QVariant::fromValue(Currency::fromDouble(bruto.toDouble()));
    case 'D': {
        const QDate d = dataDeTexto(bruto.toString());
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case 'T': {
        const QDateTime dt = dataHoraDeTexto(bruto.toString());
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    // Any nonzero stored value reads as true.
    case 'L': return QVariant(bruto.toLongLong() != 0);
    default: return bruto;
    }
}

// Puts a value in the form paraBanco stores, so that comparisons in a query match stored values.
QVariant parametro(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull())
        return QVariant();
    if (ehCurrency(valor))
        return QVariant(valor.value<Currency>().toDouble());
    switch (valor.metaType().id()) {
    case QMetaType::QDate: return QVariant(valor.toDate().toString(kFormatoData));
    case QMetaType::QDateTime: {
        const QDateTime dt = valor.toDateTime();
        // A date-time at exactly midnight is sent as a date only, so it equals what a D column
        // stores. Any other time is sent as the full text with milliseconds.
        if (dt.time() == QTime(0, 0))
            return QVariant(dt.date().toString(kFormatoData));
        return QVariant(dt.toString(kFormatoDataHora));
    }
    case QMetaType::Bool: return QVariant(qint64(valor.toBool() ? 1 : 0));
    default: return valor;
    }
}

} // namespace ConversaoValores
