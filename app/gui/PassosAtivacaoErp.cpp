/*
 * Builds, looks up and frees the staging controllers through the shared staging's Datasets. Each
 * creation step first checks the table name against the step number and checks that an ERP session
 * is active.
 */
#include "app/gui/PassosAtivacaoErp.h"

#include "core/Erro.h"
#include "erpdb/DM_BDE.h"
#include "staging/Preparacao.h"

PassosAtivacaoErp::PassosAtivacaoErp(TPreparacao &preparacao) : m_preparacao(preparacao) {}

PassosAtivacaoErp::~PassosAtivacaoErp() = default;

void PassosAtivacaoErp::criaControlador(int passo, const QString &tabela)
{
    // passo counts from 1 but Nomes() is indexed from 0, so step 1 must name the first entry.
    if (TDatasetsPreparacao::Nomes().value(passo - 1) != tabela)
        throw ELumexo(QStringLiteral("Tabela de preparação desconhecida: %1").arg(tabela));
    // Without a session there is nothing to read the structure from: say why, once, here.
    if (!DM_BDE || !DM_BDE->Sessao().ativa())
        throw ELumexo(QStringLiteral("Banco de dados do ERP não disponível (unidade %1).")
                          .arg(DM_BDE ? DM_BDE->Unidade() : QStringLiteral("V")));
    // Reached only when both checks pass, so no controller is built for a mismatched table name or
    // without an active session.
    m_preparacao.Datasets.CriaControlador(passo);
}

void PassosAtivacaoErp::leCodigoCliente()
{
    TPreparacao::LeCodigoCliente();
}

void PassosAtivacaoErp::liberaControladores()
{
    m_preparacao.Datasets.Libera();
}

TBaseController *PassosAtivacaoErp::Controlador(const QString &tabela) const
{
    return m_preparacao.Datasets.Controlador(tabela);
}
