/*
 * Appends one NotaI row for each item of the parsed NF-e, keyed by the header's company, number
 * and series. The header must therefore already be staged. Each row gets the product data, IPI,
 * ICMS, ISSQN, PIS and COFINS values, with the regime codes translated through TabelasCodigo. It
 * then gets the tax-reform fields and is posted. The ICMS group is taken by non-const reference,
 * so the CST rewrites made here stay in the document for any later reader. Progress is reported
 * once per item.
 */
#include "staging/MapeiaItens.h"
#include "staging/NomeCampo.h"

#include "core/Bibliot.h"
#include "core/UiPort.h"
#include "data/DataSetMemoria.h"
#include "data/RotinasDataSet.h"
#include "erpdb/DM_BDE.h"
#include "nfe/NFe.h"
#include "staging/Preparacao.h"
#include "staging/ReformaTributaria.h"
#include "staging/TabelasCodigo.h"

using namespace ValoresPreparacao;

namespace {

QString S(const char *nome)
{
    return NomeCampo(nome);
}

} // namespace

TMapeiaItens::TMapeiaItens(TContextoMapeamento &contexto) : c(contexto) {}

void TMapeiaItens::Itens()
{
    TDM_BDE &dm = *DM_BDE;
    UiPort &ui = c.Preparacao.Ui();
    TDataSetMemoria &cab = c.Preparacao.Datasets.NotaC();
    TDataSetMemoria &itens = c.Preparacao.Datasets.NotaI();
    TNFe &nfe = c.NFe;
    // A non-normal tax regime (CRT other than normal) switches on the CSOSN conversion and the
    // Simples credit fields below.
    const bool regimeNormal = nfe.Emit.CRT == crtRegimeNormal;

    ui.progressoMaximo(nfe.Det.Count());
    ui.progressoPosicao(0);
    ui.progressoVisivel(true);
    // The grid is repainted once the load command is over.
    itens.DisableControls();
    for (int i = 0; i < nfe.Det.Count(); ++i) {
        TDetCollectionItem &det = nfe.Det[i];
        const TProd &prod = det.Prod;
        TICMS &icms = det.Imposto.ICMS;
        const TIPI &ipi = det.Imposto.IPI;
        const TISSQN &issqn = det.Imposto.ISSQN;
        const TPIS &pis = det.Imposto.PIS;
        const TCOFINS &cofins = det.Imposto.COFINS;

        itens.Append();
        for (const char *campo : {"Codigo_da_Empresa", "Numero_do_Documento", "Serie_do_Documento"})
            itens.SetValue(S(campo), cab.Value(S(campo)));
        itens.SetValue(S("Item_do_Documento"), prod.nItem);

        // IPI counts only when its base is positive. Without it the regime is "D" and the values
        // are zero. A CST with no mapped regime leaves the field unset.
        const bool temIPI = ipi.vBC > Currency();
        if (temIPI) {
            const QString regime = TabelasCodigo::RegimeIPI(ipi.CST);
            if (!regime.isEmpty())
                itens.SetValue(S("Tributacao_de_IPI"), regime);
        } else {
            itens.SetValue(S("Tributacao_de_IPI"), S("D"));
        }
        // A positive returned-IPI value on the item takes the place of the computed IPI.
        itens.SetValue(S("Valor_do_IPI"), temIPI ? Dinheiro(det.vIPIDevol > Currency() ? det.vIPIDevol : ipi.vIPI) : 0.0);
        itens.SetValue(S("Aliquota_de_IPI"), temIPI ? Dinheiro(ipi.pIPI) : 0.0);
        itens.SetValue(S("IPI_BC"), temIPI ? Dinheiro(ipi.vBC) : 0.0);

        // The regime is read from the CST the item stands for; CST 10 then becomes 60 for the
        // taxation type only.
        if (!regimeNormal)
            icms.CST = TabelasCodigo::CSTDoCSOSN(icms.CSOSN, icms.pRedBCST, icms.CST);
        const QString regimeICMS = TabelasCodigo::RegimeICMS(icms.CST);
        if (!regimeICMS.isEmpty())
            itens.SetValue(S("Tributacao_de_ICMS"), regimeICMS);
        if (!regimeNormal)
            itens.SetValue(S("CSOSN"), TabelasCodigo::TextoCSOSN(icms.CSOSN));
        // This runs after the regime was read, so only Tipo_Tributacao (origin plus CST) sees 60
        // instead of 10.
        if (icms.CST == cst10)
            icms.CST = cst60;

        // The item is treated as a service only when its ISSQN base is positive. Otherwise every
        // ISSQN field is "N" or zero.
        const bool servico = issqn.vBC > Currency();
        itens.SetValue(S("Tributacao_de_ISSQN"), servico ? S("D") : S("N"));
        itens.SetValue(S("Tributacao_de_ISSQN_Aux"), servico ? S("D") : S("N"));
        itens.SetValue(S("Aliquota_de_ISSQN"), servico ? Dinheiro(issqn.vAliq) : 0.0);
        itens.SetValue(S("ISSQN_BC"), servico ? Dinheiro(issqn.vBC) : 0.0);
        itens.SetValue(S("Valor_do_ISSQN"), servico ? Dinheiro(issqn.vISSQN) : 0.0);
        // Only the digits of the service list code are kept, so "14.01" is stored as 1401.
        itens.SetValue(S("Codigo_Servico"), servico ? SoNumeros(issqn.cListServ).toDouble() : 0.0);
        itens.SetValue(S("ISSQN_Municipio"), servico ? double(issqn.cMunFG) : 0.0);
        if (servico) {
            // The UF is looked up by the municipality code, and it is left unset when the city is
            // missing from the register.
            const QVariant uf = dm.Cidades.Lookup(S("Codigo_Cidade"), {issqn.cMunFG}, S("UF"));
            if (!uf.isNull())
                itens.SetValue(S("ISSQN_UF"), uf);
        }

        // PIS and COFINS are written only when their bases are positive. Otherwise the fields keep
        // whatever values the new row starts with.
        if (pis.vBC > Currency()) {
            itens.SetValue(S("PIS_BC"), Dinheiro(pis.vBC));
            itens.SetValue(S("PIS_Aliquota"), Dinheiro(pis.pPIS));
            itens.SetValue(S("PIS_Valor"), Dinheiro(pis.vPIS));
        }
        if (cofins.vBC > Currency()) {
            itens.SetValue(S("COFINS_BC"), Dinheiro(cofins.vBC));
            itens.SetValue(S("COFINS_Aliquota"), Dinheiro(cofins.pCOFINS));
            itens.SetValue(S("COFINS_Valor"), Dinheiro(cofins.vCOFINS));
        }

        itens.SetValue(S("Codigo_do_Item_Nota"), prod.cProd);
        itens.SetValue(S("CD_Barras_Item_Nota"), prod.cEAN);
        itens.SetValue(S("Descricao_do_Item_Nota"), prod.xProd);
        itens.SetValue(S("Quantidade"), Dinheiro(prod.qCom));
        itens.SetValue(S("Unidade_Fiscal"), prod.uCom);
        itens.SetValue(S("Preco_Unitario"), prod.vUnCom);
        itens.SetValue(S("Codigo_da_Tabela"), c.TabelaPreco);
        itens.SetValue(S("Taxa_Desconto_Unitario"), 0.0);
        itens.SetValue(S("Preco_Total"), Dinheiro(prod.vProd));
        itens.SetValue(S("Valor_Frete_Total"), Dinheiro(prod.vFrete));
        itens.SetValue(S("Valor_Seguro_Total"), Dinheiro(prod.vSeg));
        itens.SetValue(S("Valor_Desconto_Total"), Dinheiro(prod.vDesc));
        itens.SetValue(S("Valor_OutDesp_Total"), Dinheiro(prod.vOutro));
        itens.SetValue(S("ICMS_Valor_Desonerado"), Dinheiro(icms.vICMSDeson));
        itens.SetValue(S("Aliquota_Reduzida_BCICMS"), Dinheiro(icms.pRedBC));
        itens.SetValue(S("Aliquota_de_ICMS"), Dinheiro(icms.pICMS));
        itens.SetValue(S("Valor_do_ICMS"), Dinheiro(icms.vICMS));
        itens.SetValue(S("ICMS_BC"), Dinheiro(icms.vBC));
        itens.SetValue(S("CFO"), prod.CFOP);
        itens.SetValue(S("Tipo_Tributacao"), EnumToStr(icms.orig) + EnumToStr(icms.CST));
        itens.SetValue(S("NCM"), prod.NCM);
        itens.SetValue(S("MVA"), Dinheiro(icms.pMVAST));
        itens.SetValue(S("ICMS_ST_BC"), Dinheiro(icms.vBCST));
        itens.SetValue(S("ICMS_ST_Valor"), Dinheiro(icms.vICMSST));
        if (!regimeNormal) {
            itens.SetValue(S("ICMS_CredSN_Aliquota"), Dinheiro(icms.pCredSN));
            itens.SetValue(S("ICMS_CredSN_Valor"), Dinheiro(icms.vCredICMSSN));
        }
        // The reform fields are written before Post, so they belong to this item's row.
        ReformaTributaria::MapeiaItem(itens, det);
        itens.Post();
        ui.progressoPosicao(i + 1);
    }
}
