#include "staging/CasaItens.h"
#include "staging/NomeCampo.h"

#include <QSet>

#include "core/Erro.h"
#include "core/Log.h"
#include "core/UiPort.h"
#include "data/DataSetMemoria.h"
#include "erpdb/DM_BDE.h"
#include "nfe/NFe.h"
#include "staging/CasaCadastros.h"
#include "staging/Preparacao.h"
#include "staging/TabelasCodigo.h"

namespace {

QString S(const char *nome)
{
    return NomeCampo(nome);
}

// The product columns copied into a staged item: staged field, ITENS column, and whether the copy
// happens for a match by reference too (a match by bar code copies them all).
struct CampoProduto {
    const char *campo;
    const char *coluna;
    bool porReferencia;
};
const CampoProduto kCamposProduto[] = {
    {"Tipo_do_Item", "Tipo do Item", true},
    {"Codigo_do_Item", "Codigo do Item", true},
    {"Descricao_do_Item", "Descricao do Item", true},
    {"Codigo_da_Cor_Tecido", "Codigo da Cor_Tecido", true},
    {"Descricao_da_Cor_Tecido", "Descricao da Cor_Tecido", true},
    {"Tamanho", "DTamanho", true},
    {"Unidade_Fiscal", "Unidade Fiscal", true},
    {"NCM", "NCM", true},
    {"CSOSN", "CSOSN", false},
    {"Referencia", "Referencia", true},
    {"CD_Barras_Item_CAD", "Codigo de Barras", false},
};

// The fields emptied when no product matches (the CFO is set from the document instead).
const char *const kCamposSemProduto[] = {"Tipo_do_Item",    "Codigo_do_Item", "Descricao_do_Item",
                                         "Codigo_da_Cor_Tecido", "Descricao_da_Cor_Tecido", "Tamanho",
                                         "Unidade_Fiscal",  "NCM",            "Referencia"};

} // namespace

TCasaItens::TCasaItens(TPreparacao &preparacao, const TNFe &documento) : p(preparacao), nfe(documento) {}

void TCasaItens::copiaProduto(const TTabelaErp &produtos, const TDetCollectionItem &det, Casamento como)
{
    TDataSetMemoria &itens = p.Datasets.NotaI();
    for (const CampoProduto &c : kCamposProduto)
        if (como == Casamento::PorCodigoDeBarras || c.porReferencia)
            itens.SetValue(S(c.campo), produtos.Value(S(c.coluna)));
    itens.SetValue(S("CFO"), det.Prod.CFOP);
}

bool TCasaItens::registraNCM(const TDetCollectionItem &det)
{
    const QString ncm = det.Prod.NCM;
    if (ncm.isEmpty() || det.Imposto.ISSQN.vBC > Currency())
        return false;
    TTabelaErp &tabela = DM_BDE->NCM;
    const ColunaEsquema *coluna = tabela.Esquema().coluna(S("NCM"));
    const bool cabe = !coluna || coluna->largura <= 0 || ncm.size() <= coluna->largura;
    if (cabe && tabela.FindKey({ncm.toUpper()}))
        return true;
    Log().Texto().Atencao(QStringLiteral("NCM ") + ncm + QStringLiteral(" não cadastrado no sistema"));
    // A code longer than the register's key is no NCM: it is reported and not registered.
    if (!cabe)
        return false;
    return RegistraSobTrava([&] { return tabela.FindKey({ncm.toUpper()}); }, [&] {
        tabela.Append();
        tabela.SetValue(S("NCM"), ncm);
        tabela.Post();
        return true;
    });
}

void TCasaItens::Itens()
{
    TDM_BDE &dm = *DM_BDE;
    UiPort &ui = p.Ui();
    TDataSetMemoria &itens = p.Datasets.NotaI();
    TTabelaErp &produtos = dm.Itens;

    ui.progressoMaximo(nfe.Det.Count());
    ui.progressoPosicao(0);
    ui.progressoVisivel(true);
    // NCM codes this file found in the register: its other items with the same code do not look
    // again (the next file does).
    QSet<QString> ncmsRegistrados;
    for (int i = 0; i < nfe.Det.Count(); ++i) {
        const TDetCollectionItem &det = nfe.Det[i];
        const TProd &prod = det.Prod;
        if (!itens.Locate(S("Item_do_Documento"), {prod.nItem}))
            throw ELumexo(QStringLiteral("Item %1 da nota não está entre os itens preparados.").arg(prod.nItem));
        itens.Edit();

        // The product code by bar code: the product register, else the register of extra bar codes.
        QString codigo;
        bool noProduto = false; // the product register stands on the product just found
        if (!prod.cEAN.isEmpty() && prod.cEAN != u"SEM GTIN") {
            if (produtos.Locate(S("Codigo de Barras"), {prod.cEAN})) {
                codigo = produtos.Value(S("Codigo do Item")).toString();
                noProduto = true;
            } else if (dm.Iten_Bar.FindKey({prod.cEAN})) {
                codigo = dm.Iten_Bar.Value(S("Codigo do Item")).toString();
            }
        }
        if (!codigo.isEmpty()) {
            // A missing or inactive product leaves the item as the document describes it. The row
            // found by bar code is the product itself: it is not read a second time.
            if ((noProduto || produtos.FindKey({codigo})) && produtos.Value(S("Inativo")).toString() != u"S")
                copiaProduto(produtos, det, Casamento::PorCodigoDeBarras);
        } else {
            // An empty reference names no product (it would match the first product without one).
            const QString referencia = TabelasCodigo::ReferenciaDoCodigo(prod.cProd);
            if (!referencia.isEmpty() && produtos.Locate(S("Referencia"), {referencia})) {
                copiaProduto(produtos, det, Casamento::PorReferencia);
            } else {
                for (const char *campo : kCamposSemProduto)
                    itens.SetValue(S(campo), QString());
                itens.SetValue(S("CFO"), prod.CFOP);
            }
        }

        const QString pis = EnumToStr(det.Imposto.PIS.CST);
        const QString cofins = EnumToStr(det.Imposto.COFINS.CST);
        itens.SetValue(S("IPI_CST"), EnumToStr(det.Imposto.IPI.CST));
        itens.SetValue(S("PIS_CST"), pis);
        itens.SetValue(S("COFINS_CST"), cofins);
        itens.SetValue(S("PIS_CST_Aux"), TabelasCodigo::CodigoAuxPisCofins(pis));
        itens.SetValue(S("COFINS_CST_Aux"), TabelasCodigo::CodigoAuxPisCofins(cofins));
        itens.Post();

        if (!ncmsRegistrados.contains(det.Prod.NCM) && registraNCM(det))
            ncmsRegistrados.insert(det.Prod.NCM);
        ui.progressoPosicao(i);
        ui.processaMensagens();
    }
}
