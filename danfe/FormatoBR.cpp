/*
 * Turns values, documents, postal codes, phones, the access key, note numbers and dates into
 * Brazilian display text. Agrupa puts dots between thousands and SoDigitos strips non-digits for
 * the other functions. Inputs of an unexpected shape come back trimmed, or as empty text for zero
 * dates and non-positive postal codes.
 */
#include "danfe/FormatoBR.h"

#include <cmath>

namespace FormatoBR {

namespace {

// Groups the integer digits by three with dots.
QString Agrupa(const QString &digitos)
{
    QString r;
    const qsizetype n = digitos.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A dot goes before each digit whose remaining count is a multiple of three, so "1234567"
        // becomes "1.234.567".
        if (i > 0 && (n - i) % 3 == 0)
            r += u'.';
        r += digitos[i];
    }
    return r;
}

QString SoDigitos(const QString &t)
{
    QString r;
    for (QChar c : t)
        if (c.isDigit())
            r += c;
    return r;
}

} // namespace

QString Valor(Currency v, int casas)
{
    // The sign is set aside, the integer part grouped and the point turned into a comma, so a text
    // of -1234.50 becomes "-1.234,50".
    const QString t = v.toString(casas);
    const bool negativo = t.startsWith(u'-');
    const QString semSinal = negativo ? t.mid(1) : t;
    const qsizetype ponto = semSinal.indexOf(u'.');
    QString r = Agrupa(ponto < 0 ? semSinal : semSinal.left(ponto));
    if (ponto >= 0)
        r += u',' + semSinal.mid(ponto + 1);
    return negativo ? u'-' + r : r;
}

QString Decimal(double v, int minimo, int maximo)
{
    QString t = QString::number(v, 'f', maximo);
    const qsizetype ponto = t.indexOf(u'.');
    if (ponto >= 0) {
        qsizetype fim = t.size();
        // Drops trailing zeros but keeps at least `minimo` decimals: 1.5 with (4, 10) gives
        // "1,5000", and 3.0 with minimum 0 gives "3".
        while (fim > ponto + 1 + minimo && t[fim - 1] == u'0')
            --fim;
        t.truncate(fim);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    const bool negativo = t.startsWith(u'-');
    if (negativo)
        t.remove(0, 1);
    const qsizetype p = t.indexOf(u'.');
    QString r = Agrupa(p < 0 ? t : t.left(p));
    if (p >= 0)
        r += u',' + t.mid(p + 1);
    // A value that rounds to zero prints "0", never "-0".
    return negativo && r != u"0" ? u'-' + r : r;
}

QString Documento(const QString &cnpjCpf)
{
    const QString d = cnpjCpf.trimmed();
    // Any 14 characters are masked as a CNPJ without checking them; 11 characters are masked only
    // when all are digits.
    if (d.size() == 14)
        return QStringLiteral("%1.%2.%3/%4-%5").arg(d.left(2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2));
    if (d.size() == 11 && SoDigitos(d) == d)
        return QStringLiteral("%1.%2.%3-%4").arg(d.left(3), d.mid(3, 3), d.mid(6, 3), d.mid(9, 2));
    return d;
}

QString Cep(int cep)
{
    if (cep <= 0)
        return {};
    // Padded to 8 digits, so 1001000 gives "01001-000".
    const QString d = QStringLiteral("%1").arg(cep, 8, 10, QLatin1Char('0'));
    return d.left(5) + u'-' + d.mid(5);
}

QString Fone(const QString &fone)
{
    QString d = SoDigitos(fone);
    // The leading 55 is removed only at 12 or 13 digits, so an area code 55 number of 10 or 11
    // digits is kept.
    if ((d.size() == 12 || d.size() == 13) && d.startsWith(QLatin1String("55")))
        d.remove(0, 2); // the country's code before the area code
    if (d.size() == 8 || d.size() == 9)
        return d.left(d.size() - 4) + u'-' + d.right(4);
    if (d.size() == 10)
        return QStringLiteral("(%1) %2-%3").arg(d.left(2), d.mid(2, 4), d.mid(6));
    if (d.size() == 11)
        return QStringLiteral("(%1) %2-%3").arg(d.left(2), d.mid(2, 5), d.mid(7));
    return fone.trimmed();
}

QString ChaveEmGrupos(const QString &chave)
{
    QString r;
    // Groups of four separated by spaces; a trailing group may be shorter.
    for (qsizetype i = 0; i < chave.size(); i += 4) {
        if (i > 0)
            r += u' ';
        r += chave.mid(i, 4);
    }
    return r;
}

QString NumeroNota(int nNF)
{
    // Padded to 9 digits, so 1234 gives "000.001.234".
    const QString d = QStringLiteral("%1").arg(nNF, 9, 10, QLatin1Char('0'));
    return d.left(3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6);
}

QString Data(TDateTime v)
{
    // A zero date-time means no date and gives empty text.
    if (v == 0)
        return {};
    return DataHora::paraData(v).toString(QStringLiteral("dd/MM/yyyy"));
}

QString Hora(TDateTime v)
{
    if (v == 0)
        return {};
    return DataHora::paraHora(v).toString(QStringLiteral("HH:mm:ss"));
}

}
