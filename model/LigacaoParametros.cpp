/*
 * Turns values into query parameter bindings. ValorDoCampo and ValorDaPropriedade bind the "a"
 * value parameters of insert and update statements, mapping empty text, zero numbers and empty
 * dates to typed nulls. ValorDoFiltro binds the "p" where parameters by the column's type code and
 * rejects values of the wrong kind. AjustaAColuna shapes a value as the column stores it.
 * DiaDoValor supplies the day number that the date rules share.
 */
#include "model/LigacaoParametros.h"

#include <QDate>
#include <QSet>
#include <cmath>
#include <limits>

#include "core/Erro.h"

#include "core/Currency.h"
#include "core/DataHora.h"

namespace {

// Staged column names, upper-cased and without the "A" prefix, whose missing float or currency
// value is bound as null instead of 0.0.
const QSet<QString> &colunasComNulo()
{
    static const QSet<QString> nomes = {
        "BC_SUBSTITUICAO_DESTINAT", "VR_SUBSTITUICAO_DESTINAT", "ALIQUOTA_DE_ICMS", "ALIQUOTA_DE_IPI",
        "ALIQUOTA_DE_ISSQN", "ALIQUOTA_REDUZIDA_BCICMS", "ALIQUOTA_REDUZIDA_BCIPI", "CODIGO_SERVICO",
        "COFINS_ALIQUOTA", "COFINS_BC", "COFINS_VALOR", "COMISSAO_DO_ITEM", "COMISSAO_DO_REPRESENTANTE",
        "CUSTO_MEDIO_UNITARIO", "FATOR_DE_CONVERSAO", "ICMS_BC", "ICMS_ST_ALIQUOTA", "ICMS_ST_BC",
        "ICMS_ST_VALOR", "ICMS_UF_DESTINO", "ICMS_UF_ORIGEM", "INDICE_PRECO_DE_VENDA", "IPI_BC", "ISSQN_BC",
        "ISSQN_MUNICIPIO", "ITEM_DA_OC", "MVA", "PIS_ALIQUOTA", "PIS_BC", "PIS_VALOR", "PRECO_TOTAL",
        "PRECO_UNITARIO", "PRECO_UNITARIO_TABELA", "PRECO_VENDA", "QUANTIDADE", "QUANTIDADE_CONVERTIDA",
        "SALDO_DA_COMISSAO", "SALDO_DO_DOCUMENTO", "SEQUENCIA_DO_LANCAMENTO", "SOMA_ITENS_SUBSTITUICAO",
        "TAXA_DESCONTO_UNITARIO", "VALOR_ACRESCIMO_TOTAL", "VALOR_ACRESCIMOS_DESCTOS", "VALOR_BCICMS",
        "VALOR_BCISSQN", "VALOR_BCSUBSTITUICAO_ICMS", "VALOR_DESCONTO", "VALOR_DESCONTO_TOTAL",
        "VALOR_DESCONTO_UNITARIO", "VALOR_DESPESAS_ACESSORIAS", "VALOR_DO_FRETE", "VALOR_DO_ICMS",
        "VALOR_DO_IPI", "VALOR_DO_ISSQN", "VALOR_DO_SEGURO", "VALOR_FRETE_TOTAL", "VALOR_ICMS",
        "VALOR_ICMS_FRETE", "VALOR_IPI", "VALOR_ISSQN", "VALOR_MERCADORIA", "VALOR_MERCADORIA_LIQUIDO",
        "VALOR_NOTA_FISCAL", "VALOR_OUTDESP_TOTAL", "VALOR_SEGURO_TOTAL", "VALOR_SERVICO",
        "VALOR_SUBSTITUICAO_ICMS",
    };
    return nomes;
}

// A null QVariant that still carries the type, so the engine knows the parameter's type.
QVariant nulo(QMetaType::Type tipo) { return QVariant(QMetaType(tipo)); }

double comoDouble(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().toDouble();
    return v.toDouble();
}

ValorParametro liga(QVariant v) { return {true, std::move(v)}; }

// Null and empty text both bind as a typed null; any other text is upper-cased, e.g. "abc" becomes
// "ABC".
ValorParametro texto(const QVariant &v)
{
    const QString s = v.isNull() ? QString() : v.toString();
    return s.isEmpty() ? liga(nulo(QMetaType::QString)) : liga(s.toUpper());
}

ValorParametro inteiro(const QVariant &v)
{
    // The value is rounded, not truncated: 2.5 binds 3, and 0.4 rounds to 0 and binds null.
    const int n = v.isNull() ? 0 : int(qRound64(comoDouble(v)));
    return n == 0 ? liga(nulo(QMetaType::Int)) : liga(n);
}

ValorParametro data(const QVariant &v)
{
    // Day numbers of 0 or below, including a missing value, bind a null date-time.
    const double dia = DiaDoValor(v);
    return dia > 0 ? liga(DataHora::paraDataHora(dia)) : liga(nulo(QMetaType::QDateTime));
}

} // namespace

double DiaDoValor(const QVariant &valor)
{
    // Null or invalid gives 0, which callers treat as "no date"; numbers and Currency are taken as
    // day numbers.
    if (valor.isNull() || !valor.isValid())
        return 0;
    switch (valor.metaType().id()) {
    case QMetaType::QDate: return DataHora::deData(valor.toDate());
    case QMetaType::QDateTime: return DataHora::deDataHora(valor.toDateTime());
    default: return comoDouble(valor);
    }
}

bool ParametroRecebeNulo(const QString &nomeParametro)
{
    const QString nome = nomeParametro.toUpper();
    // For example, "aPreco_Unitario" becomes "APRECO_UNITARIO", and "PRECO_UNITARIO" is looked up
    // in the set.
    return nome.startsWith(u'A') && colunasComNulo().contains(nome.mid(1));
}

ValorParametro ValorDoCampo(TFieldType tipo, const QVariant &valor, const QString &nomeParametro)
{
    switch (tipo) {
    case TFieldType::ftString:
    case TFieldType::ftMemo:
        return texto(valor);
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
        return inteiro(valor);
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
        // A missing value is null only for the listed columns and 0.0 for the others, but a
        // present 0 is null for every column.
        if (valor.isNull() || !valor.isValid())
            return ParametroRecebeNulo(nomeParametro) ? liga(nulo(QMetaType::Double)) : liga(0.0);
        if (comoDouble(valor) == 0)
            return liga(nulo(QMetaType::Double));
        return liga(comoDouble(valor));
    case TFieldType::ftDate:
    case TFieldType::ftDateTime:
        return data(valor);
    case TFieldType::ftBoolean:
        // Boolean fields, like any type not handled here, get an empty ValorParametro and stay
        // unbound.
        break;
    }
    return {};
}

ValorParametro ValorDaPropriedade(const QString &nomeTipo, const QVariant &valor, const QString &nomeParametro)
{
    const QString tipo = nomeTipo.toUpper();
    if (tipo == QLatin1String("STRING"))
        return texto(valor);
    if (tipo == QLatin1String("TDATETIME"))
        return data(valor);
    if (tipo == QLatin1String("CURRENCY")) {
        // Unlike ValorDoCampo, a currency value of 0 is treated the same as a missing one: null
        // only for the listed columns.
        const double v = valor.isNull() ? 0 : comoDouble(valor);
        if (v != 0)
            return liga(v);
        return ParametroRecebeNulo(nomeParametro) ? liga(nulo(QMetaType::Double)) : liga(0.0);
    }
    if (tipo == QLatin1String("INTEGER"))
        return inteiro(valor);
    return {};
}

namespace {

[[noreturn]] void filtroInvalido(const QVariant &valor, const QString &coluna)
{
    throw ELumexo(QStringLiteral("Valor \"%1\" inválido para o filtro do campo \"%2\".").arg(valor.toString(), coluna));
}

// Text is trimmed. A comma becomes a point only when virgula is set, so "1,5" passes for a float
// column and raises for an integer one.
double numeroDoFiltro(const QVariant &valor, const QString &coluna, bool virgula)
{
    if (valor.metaType().id() == QMetaType::QString) {
        bool ok = false;
        QString texto = valor.toString().trimmed();
        if (virgula)
            texto.replace(u',', u'.');
        const double n = texto.toDouble(&ok);
        if (!ok)
            filtroInvalido(valor, coluna);
        return n;
    }
    if (valor.metaType() == QMetaType::fromType<Currency>())
        return valor.value<Currency>().toDouble();
    bool ok = false;
    const double n = valor.toDouble(&ok);
    if (!ok)
        filtroInvalido(valor, coluna);
    return n;
}

} // namespace

QVariant ValorDoFiltro(const QString &codigoTipo, const QVariant &valor, const QString &coluna)
{
    const QChar c = codigoTipo.isEmpty() ? QChar() : codigoTipo.at(0).toUpper();
    if (c == u'I') {
        if (valor.isNull())
            return nulo(QMetaType::Int);
        const double n = numeroDoFiltro(valor, coluna, false);
        // Whole values written as decimals pass: "2.0" binds 2, while 2.5 raises.
        if (n != std::floor(n))
            filtroInvalido(valor, coluna);
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return QVariant(int(n));
        // Integers beyond the int range bind as qint64 rather than being cut down.
        return QVariant(qint64(n));
    }
    if (c == u'F')
        return valor.isNull() ? nulo(QMetaType::Double) : QVariant(numeroDoFiltro(valor, coluna, true));
    if (c == u'D') {
        if (valor.isNull())
            return nulo(QMetaType::QDate);
        double dia = 0;
        // Text must be an ISO date such as "2024-03-05"; any other form raises rather than binding
        // a wrong day.
        if (valor.metaType().id() == QMetaType::QString) {
            const QDate d = QDate::fromString(valor.toString().trimmed(), Qt::ISODate);
            if (!d.isValid())
                filtroInvalido(valor, coluna);
            return QVariant(d);
        }
        dia = valor.metaType().id() == QMetaType::QDate || valor.metaType().id() == QMetaType::QDateTime ? DiaDoValor(valor)
                                                                                                           : numeroDoFiltro(valor, coluna, false);
        // Dates, date-times and numbers go through the day number; floor drops the time of day,
        // and a day of 0 or below binds a null date.
        return dia > 0 ? QVariant(DataHora::paraData(std::floor(dia))) : nulo(QMetaType::QDate);
    }
    if (c == u'S')
        return valor.isNull() ? nulo(QMetaType::QString) : QVariant(valor.toString());
    // Empty or unknown type codes pass the value through unchanged.
    return valor;
}

QVariant AjustaAColuna(const QString &codigoTipo, const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return valor;
    if (codigoTipo == u"D" && valor.metaType().id() == QMetaType::QDateTime)
        return QVariant(valor.toDateTime().date());
    if (codigoTipo.startsWith(QLatin1String("S(")) && valor.metaType().id() == QMetaType::QString) {
        // "S(6)" gives mid(2, 1), which is "6", so "ABCDEFGH" becomes "ABCDEF". A width that does
        // not parse gives 0 and leaves the text as it is.
        const int largura = codigoTipo.mid(2, codigoTipo.size() - 3).toInt();
        if (largura > 0 && valor.toString().size() > largura)
            return QVariant(valor.toString().left(largura));
    }
    return valor;
}
