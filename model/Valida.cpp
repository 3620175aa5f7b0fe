/*
 * Decides whether a dataset field holds a value, going by its field type. For each failure or
 * forced mark, it records the control and message on the instance and passes them to the current
 * UI port.
 */
#include "model/Valida.h"

#include "core/Currency.h"
#include "core/UiPort.h"
#include "model/LigacaoParametros.h"

bool TValida::TemValor(TFieldType tipo, const QVariant &valor)
{
    switch (tipo) {
    case TFieldType::ftString:
    case TFieldType::ftMemo:
    case TFieldType::ftFloat:
        // Float is judged by its text, so a stored 0 gives "0" and counts as entered.
        return !valor.isNull() && !valor.toString().isEmpty();
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
        // Zero and negative integers count as missing.
        return !valor.isNull() && valor.toLongLong() > 0;
    case TFieldType::ftCurrency:
        if (valor.metaType() == QMetaType::fromType<Currency>())
            return valor.value<Currency>().raw() > 0;
        return !valor.isNull() && valor.toDouble() > 0;
    case TFieldType::ftDate:
    case TFieldType::ftDateTime:
        return DiaDoValor(valor) != 0;
    case TFieldType::ftBoolean:
        break;
    }
    return true;
}

bool TValida::Campo(const QString &Controle, const TDataSet &Dados, const QString &Campo, const QString &Mensagem)
{
    // The type comes from the last field definition whose name matches without case; a field with
    // no definition stays ftBoolean and so always passes.
    TFieldType tipo = TFieldType::ftBoolean; // a field of unknown kind always holds a value
    for (const TFieldDef &d : Dados.FieldDefs())
        if (d.Name.compare(Campo, Qt::CaseInsensitive) == 0)
            tipo = d.DataType;
    if (TemValor(tipo, Dados.Value(Campo)))
        return true;
    marca(Controle, Mensagem);
    return false;
}

void TValida::Controller(const QString &Controle, const QString &Mensagem)
{
    marca(Controle, Mensagem);
}

void TValida::marca(const QString &controle, const QString &mensagem)
{
    m_marcas.append({controle, mensagem});
    UiPort::atual().marcaInvalido(controle, mensagem);
}
