/*
 * Dialog that replaces one ICMS CST code by another, with each code built from two lookups.
 * buscaCst first picks the origin digit, then the situation code. It writes the result through a
 * lambda that the flag points at either the current code or the new code.
 */
#include "lookup/TfrmAlteraCST.h"

#include "data/DataSetMemoria.h"
#include "lookup/TfrmConsultaPadrao.h"

TfrmAlteraCST::TfrmAlteraCST(QWidget *parent)
    : DialogoAlteraCodigo(QStringLiteral("Alterar CST"), QStringLiteral("CST"), QStringLiteral("CST Atual"),
                          QString::fromUtf8("CST está em branco!"), parent)
{
}

void TfrmAlteraCST::buscaOrigem()
{
    buscaCst(true);
}

void TfrmAlteraCST::buscaAlterado()
{
    buscaCst(false);
}

void TfrmAlteraCST::buscaCst(bool eOrigem)
{
    auto define = [this, eOrigem](const QString &v) { eOrigem ? SetCST_Origem(v) : SetCST_Alterado(v); };
    if (!AbrirConsultaPadrao(TTipoInformacao::tpiOrigem, this))
        return;
    // Read now: the next lookup replaces the code list.
    const QString digito = TConf::ListaCodigos()->Value(QStringLiteral("Codigo")).toString();
    define(digito);
    if (!AbrirConsultaPadrao(TTipoInformacao::tpiCST_ICMSTN, this))
        return;
    // The origin digit and the situation code are concatenated: origin "0" with code "00" gives
    // "000".
    define(digito + TConf::ListaCodigos()->Value(QStringLiteral("Codigo")).toString());
}
