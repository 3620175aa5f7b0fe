/*
 * Dialog that replaces one CSOSN code by another. Each of the two lookup overrides opens the
 * standard CSOSN lookup and, when a row is chosen, copies the Codigo field of the shared code list
 * into the current or the new code. The new code can be looked up only once a current code is set.
 */
#include "lookup/TfrmAlteraCSOSN.h"

#include "core/Mensagens.h"
#include "data/DataSetMemoria.h"
#include "lookup/TfrmConsultaPadrao.h"

TfrmAlteraCSOSN::TfrmAlteraCSOSN(QWidget *parent)
    : DialogoAlteraCodigo(QStringLiteral("Alterar CSOSN"), QStringLiteral("CSOSN"), QStringLiteral("CSOSN Atual"),
                          QString::fromUtf8("CSOSN está em branco!"), parent)
{
}

void TfrmAlteraCSOSN::buscaOrigem()
{
    if (AbrirConsultaPadrao(TTipoInformacao::tpiCSOSNTN, this))
        SetCSOSN_Origem(TConf::ListaCodigos()->Value(QStringLiteral("Codigo")).toString());
}

void TfrmAlteraCSOSN::buscaAlterado()
{
    if (CSOSN_Origem().isEmpty()) {
        TMensagens::MSG_Erro(QString::fromUtf8("CSOSN Origem está em branco!"));
        return;
    }
    if (AbrirConsultaPadrao(TTipoInformacao::tpiCSOSNTN, this))
        SetCSOSN_Alterado(TConf::ListaCodigos()->Value(QStringLiteral("Codigo")).toString());
}
