#include "core/NomesTela.h"

namespace NomesTela {

const QStringList &paginas()
{
    static const QStringList lista = {
        // Panels of the staged invoice.
        QStringLiteral("pcItens"), QStringLiteral("Panel1"),
        // Tabs of pcItens, by caption and by object name.
        QStringLiteral("Dados"), QStringLiteral("tsDados"),
        QStringLiteral("Produtos e Serviços"), QStringLiteral("tsProdutos"),
        QStringLiteral("Totais"), QStringLiteral("tsTotais"),
        QStringLiteral("Cobrança"), QStringLiteral("tsCobranca"),
        QStringLiteral("Informações Adicionais"), QStringLiteral("tsInfAdicionais"),
        QStringLiteral("Doc. Referenciados"), QStringLiteral("tsDocReferenciados"),
        // Inner tabs of the items page.
        QStringLiteral("Dados do Item"), QStringLiteral("tsDadosItem"),
        QStringLiteral("Impostos"), QStringLiteral("tsImpostos"),
        // The installment page control of "Cobrança" and its page.
        QStringLiteral("pcTiposVenctos"), QStringLiteral("Vencimentos"), QStringLiteral("tsVencimentos"),
    };
    return lista;
}

const QStringList &controles()
{
    static const QStringList lista = {
        // Commands of the ribbon.
        QStringLiteral("dxbtnCarregaxml"), QStringLiteral("dxbtnImporta"), QStringLiteral("dxbtnCarregaLote"),
        QStringLiteral("dxbtnFechar"), QStringLiteral("actCarregaXML"), QStringLiteral("actImporta"),
        QStringLiteral("actCarregaLote"), QStringLiteral("actFechar"), QStringLiteral("actAtualizar"),
        // The product search and the taxes button, disabled while an invoice is posted.
        QStringLiteral("actConsultaItens"), QStringLiteral("dxbtnImpostos"),
        // Page "Dados": the file label, the observation text and the company selector.
        QStringLiteral("lbArquivo"), QStringLiteral("REObs"), QStringLiteral("cbEmpresa"),
        // The grids of the staged invoice.
        QStringLiteral("grdItens"), QStringLiteral("grdVencimentos"), QStringLiteral("grdDocReferenciados"),
    };
    return lista;
}

bool conhecido(const QString &nome)
{
    return paginas().contains(nome) || controles().contains(nome);
}

} // namespace NomesTela
