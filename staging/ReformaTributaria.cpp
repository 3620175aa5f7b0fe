/*
 * Adds the tax-reform columns (IBS, CBS and IS) to the item and header staging datasets, fills
 * them from an NF-e's item groups and totals, and checks those values against each other. Two
 * tables per level, text fields with widths and money fields, drive both the column definitions
 * (AdicionaCampos*) and the cached name lists (Campos*), so an entry added to a table shows up in
 * both. MapeiaItem and MapeiaTotais write into the dataset's current record. Confere returns
 * readable discrepancies, and MotivoNaoEhVenda returns the refusal text for a credit or debit
 * note, read either from the document or from a staged header.
 */
#include "staging/ReformaTributaria.h"
#include "staging/NomeCampo.h"

#include "data/DataSet.h"
#include "model/DaoBDE.h"
#include "nfe/NFe.h"

#include <QLocale>

namespace ReformaTributaria {

namespace {

// Text fields with their widths, then money fields, each as the staging names them.
struct Texto {
    const char *nome;
    int tamanho;
};
const Texto kTextosItem[] = {
    {"IBSCBS_CST", 3}, {"IBSCBS_cClassTrib", 6}, {"IS_CST", 3}, {"IS_cClassTrib", 6},
};
const char *const kMoedasItem[] = {
    "IBSCBS_BC",
    "IBS_UF_Aliquota", "IBS_UF_Diferimento_Perc", "IBS_UF_Diferimento", "IBS_UF_Devolvido", "IBS_UF_Reducao_Perc",
    "IBS_UF_Aliquota_Efetiva", "IBS_UF_Valor",
    "IBS_Mun_Aliquota", "IBS_Mun_Diferimento_Perc", "IBS_Mun_Diferimento", "IBS_Mun_Devolvido", "IBS_Mun_Reducao_Perc",
    "IBS_Mun_Aliquota_Efetiva", "IBS_Mun_Valor",
    "IBS_Valor",
    "CBS_Aliquota", "CBS_Diferimento_Perc", "CBS_Diferimento", "CBS_Devolvido", "CBS_Reducao_Perc",
    "CBS_Aliquota_Efetiva", "CBS_Valor",
    "IBS_Mono_Valor", "CBS_Mono_Valor",
    "IS_BC", "IS_Aliquota", "IS_Valor",
};
// Finalidade_NFe keeps finNFe as one character of text, the "5" or "6" that tipoAjuste looks for
// when the header is read back.
const Texto kTextosCabecalho[] = {
    {"Finalidade_NFe", 1}, {"Tipo_Nota_Credito", 2}, {"Tipo_Nota_Debito", 2},
};
const char *const kMoedasCabecalho[] = {
    "IBSCBS_BC_Total", "IBS_UF_Total", "IBS_Mun_Total", "IBS_Total", "CBS_Total", "IBS_Mono_Total", "CBS_Mono_Total",
    "IS_Total", "Valor_Total_Com_Tributos",
};

QString L(const char *nome)
{
    return NomeCampo(nome);
}

// Text fields are added first and money fields after, each in table order. The array sizes are
// deduced, so a table can grow without a count to keep in step.
template <size_t NT, size_t NM> void adiciona(TDaoBDE &dao, const Texto (&textos)[NT], const char *const (&moedas)[NM])
{
    for (const Texto &t : textos)
        dao.AddFieldString(L(t.nome), t.tamanho);
    for (const char *m : moedas)
        dao.AddFieldCurrency(L(m));
}

// Uses the same order as adiciona, so the list lines up with the columns that were added.
template <size_t NT, size_t NM> QStringList nomes(const Texto (&textos)[NT], const char *const (&moedas)[NM])
{
    QStringList r;
    for (const Texto &t : textos)
        r << L(t.nome);
    for (const char *m : moedas)
        r << L(m);
    return r;
}

// The value goes in wrapped as a Currency through QVariant::fromValue, not converted to a double.
void poe(TDataSet &ds, const char *campo, Currency v)
{
    ds.SetValue(L(campo), QVariant::fromValue(v));
}

// The rate, deferral, returned tax and reduction of gIBSUF, gIBSMun or gCBS under a prefix.
template <class G> void poeAliquota(TDataSet &ds, const QString &prefixo, const G &g, Currency aliquota, Currency valor)
{
    // The prefix and suffix are joined, e.g. "IBS_UF" + "_Aliquota" gives "IBS_UF_Aliquota", which
    // must match an entry of kMoedasItem.
    const auto campo = [&](const char *sufixo) { return prefixo + L(sufixo); };
    ds.SetValue(campo("_Aliquota"), QVariant::fromValue(aliquota));
    ds.SetValue(campo("_Diferimento_Perc"), QVariant::fromValue(g.gDif.pDif));
    ds.SetValue(campo("_Diferimento"), QVariant::fromValue(g.gDif.vDif));
    ds.SetValue(campo("_Devolvido"), QVariant::fromValue(g.gDevTrib.vDevTrib));
    ds.SetValue(campo("_Reducao_Perc"), QVariant::fromValue(g.gRed.pRedAliq));
    ds.SetValue(campo("_Aliquota_Efetiva"), QVariant::fromValue(g.gRed.pAliqEfet));
    ds.SetValue(campo("_Valor"), QVariant::fromValue(valor));
}

QString dinheiro(Currency v)
{
    // Uses the Brazilian locale, so 1234.5 is written "1.234,50".
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.toDouble(), 'f', 2);
}

// "R$ 1,00 (itens) e R$ 2,00 (total)".
QString compara(Currency itens, const char *rotuloItens, Currency total, const char *rotuloTotal)
{
    return QStringLiteral("R$ %1 (%2) e R$ %3 (%4)").arg(dinheiro(itens), L(rotuloItens), dinheiro(total), L(rotuloTotal));
}

// True when any item has an IBS/CBS or IS CST, or any of the listed totals is non-zero. Otherwise
// Confere reports nothing, so a document without the new groups gives no warnings.
bool temGrupos(const TNFe &nfe)
{
    for (const TDetCollectionItem &d : nfe.Det)
        if (!d.Imposto.IBSCBS.CST.isEmpty() || !d.Imposto.IS.CSTIS.isEmpty())
            return true;
    const TTotal &t = nfe.Total;
    return t.vNFTot != Currency() || t.IBSCBSTot.vBCIBSCBS != Currency() || t.IBSCBSTot.gIBS.vIBS != Currency()
        || t.IBSCBSTot.gCBS.vCBS != Currency() || t.ISTot.vIS != Currency();
}

// A finalidade of "5" is a credit note and "6" a debit note; the type is appended only when
// present, e.g. "5" and "01" give "nota de crédito (tipo 01)". Any other finalidade gives an empty
// text, which motivo passes on as empty.
QString tipoAjuste(const QString &finalidade, const QString &tipoCredito, const QString &tipoDebito)
{
    if (finalidade == u"5")
        return QStringLiteral("nota de crédito%1").arg(tipoCredito.isEmpty() ? QString() : QStringLiteral(" (tipo %1)").arg(tipoCredito));
    if (finalidade == u"6")
        return QStringLiteral("nota de débito%1").arg(tipoDebito.isEmpty() ? QString() : QStringLiteral(" (tipo %1)").arg(tipoDebito));
    return {};
}

QString motivo(const QString &tipo)
{
    if (tipo.isEmpty())
        return {};
    return QStringLiteral("Nota não importada: é uma %1, que ajusta o IBS/CBS de uma operação anterior e não é uma venda.")
        .arg(tipo);
}

} // namespace

void AdicionaCamposItem(TDaoBDE &dao)
{
    adiciona(dao, kTextosItem, kMoedasItem);
}

void AdicionaCamposCabecalho(TDaoBDE &dao)
{
    adiciona(dao, kTextosCabecalho, kMoedasCabecalho);
}

const QStringList &CamposItem()
{
    static const QStringList r = nomes(kTextosItem, kMoedasItem);
    return r;
}

const QStringList &CamposCabecalho()
{
    static const QStringList r = nomes(kTextosCabecalho, kMoedasCabecalho);
    return r;
}

// Only sets fields of the current record; it neither puts the record into edit nor posts it, so
// both happen around the call.
void MapeiaItem(TDataSet &ds, const TDetCollectionItem &det)
{
    const TIBSCBS &g = det.Imposto.IBSCBS;
    const TgIBSCBS &b = g.gIBSCBS;
    const TIS &is = det.Imposto.IS;
    ds.SetValue(L("IBSCBS_CST"), g.CST);
    ds.SetValue(L("IBSCBS_cClassTrib"), g.cClassTrib);
    poe(ds, "IBSCBS_BC", b.vBC);
    // Each group names its rate and value differently (pIBSUF, pIBSMun, pCBS), so these are passed
    // in explicitly, while gDif, gDevTrib and gRed share names and are read by the template.
    poeAliquota(ds, L("IBS_UF"), b.gIBSUF, b.gIBSUF.pIBSUF, b.gIBSUF.vIBSUF);
    poeAliquota(ds, L("IBS_Mun"), b.gIBSMun, b.gIBSMun.pIBSMun, b.gIBSMun.vIBSMun);
    poe(ds, "IBS_Valor", b.vIBS);
    poeAliquota(ds, L("CBS"), b.gCBS, b.gCBS.pCBS, b.gCBS.vCBS);
    poe(ds, "IBS_Mono_Valor", g.gIBSCBSMono.vTotIBSMonoItem);
    poe(ds, "CBS_Mono_Valor", g.gIBSCBSMono.vTotCBSMonoItem);
    ds.SetValue(L("IS_CST"), is.CSTIS);
    ds.SetValue(L("IS_cClassTrib"), is.cClassTribIS);
    poe(ds, "IS_BC", is.vBCIS);
    poe(ds, "IS_Aliquota", is.pIS);
    poe(ds, "IS_Valor", is.vIS);
}

void MapeiaTotais(TDataSet &ds, const TNFe &nfe)
{
    const TIBSCBSTot &t = nfe.Total.IBSCBSTot;
    // EnumToStr stores finNFe as its text code, the same text MotivoNaoEhVenda reads back from a
    // staged header.
    ds.SetValue(L("Finalidade_NFe"), EnumToStr(nfe.Ide.finNFe));
    ds.SetValue(L("Tipo_Nota_Credito"), nfe.Ide.tpNFCredito);
    ds.SetValue(L("Tipo_Nota_Debito"), nfe.Ide.tpNFDebito);
    poe(ds, "IBSCBS_BC_Total", t.vBCIBSCBS);
    poe(ds, "IBS_UF_Total", t.gIBS.gIBSUF.vIBSUF);
    poe(ds, "IBS_Mun_Total", t.gIBS.gIBSMun.vIBSMun);
    poe(ds, "IBS_Total", t.gIBS.vIBS);
    poe(ds, "CBS_Total", t.gCBS.vCBS);
    poe(ds, "IBS_Mono_Total", t.gMono.vIBSMono);
    poe(ds, "CBS_Mono_Total", t.gMono.vCBSMono);
    poe(ds, "IS_Total", nfe.Total.ISTot.vIS);
    poe(ds, "Valor_Total_Com_Tributos", nfe.Total.vNFTot);
}

// Comparisons are exact in Currency, with no tolerance. For example, an item with vIBS 10,00,
// vIBSUF 7,00 and vIBSMun 2,99 yields "R$ 10,00 (vIBS) e R$ 9,99 (vIBSUF + vIBSMun)".
QStringList Confere(const TNFe &nfe)
{
    QStringList r;
    if (!temGrupos(nfe))
        return r;
    Currency somaIBS, somaCBS, somaIS;
    for (const TDetCollectionItem &d : nfe.Det) {
        const TgIBSCBS &b = d.Imposto.IBSCBS.gIBSCBS;
        somaIBS += b.vIBS;
        somaCBS += b.gCBS.vCBS;
        somaIS += d.Imposto.IS.vIS;
        const Currency partes = b.gIBSUF.vIBSUF + b.gIBSMun.vIBSMun;
        if (b.vIBS != partes)
            r << QStringLiteral("Item %1: o IBS do item difere da soma do IBS estadual e municipal: %2.")
                     .arg(d.Prod.nItem)
                     .arg(compara(b.vIBS, "vIBS", partes, "vIBSUF + vIBSMun"));
    }
    // Each item's values are summed into somaIBS, somaCBS and somaIS, and each sum is checked
    // against its own total, so one document can give several messages.
    const TTotal &tot = nfe.Total;
    if (somaIBS != tot.IBSCBSTot.gIBS.vIBS)
        r << QStringLiteral("O IBS dos itens não soma o total da nota: %1.").arg(compara(somaIBS, "itens", tot.IBSCBSTot.gIBS.vIBS, "vIBS do total"));
    if (somaCBS != tot.IBSCBSTot.gCBS.vCBS)
        r << QStringLiteral("A CBS dos itens não soma o total da nota: %1.").arg(compara(somaCBS, "itens", tot.IBSCBSTot.gCBS.vCBS, "vCBS do total"));
    if (somaIS != tot.ISTot.vIS)
        r << QStringLiteral("O IS dos itens não soma o total da nota: %1.").arg(compara(somaIS, "itens", tot.ISTot.vIS, "vIS do total"));
    // vNFTot is optional during the transition: absent, there is nothing to compare.
    if (tot.vNFTot != Currency()) {
        // For example, vNF 100,00, vIBS 0,10, vCBS 0,90 and vIS 0 give an expected 101,00, and
        // vNFTot must equal it.
        const Currency esperado = tot.ICMSTot.vNF + tot.IBSCBSTot.gIBS.vIBS + tot.IBSCBSTot.gCBS.vCBS + tot.ISTot.vIS;
        if (tot.vNFTot != esperado)
            r << QStringLiteral("O total com os novos tributos (vNFTot) difere de vNF + vIBS + vCBS + vIS: %1.")
                     .arg(compara(tot.vNFTot, "vNFTot", esperado, "vNF + vIBS + vCBS + vIS"));
    }
    return r;
}

QString MotivoNaoEhVenda(const TNFe &nfe)
{
    // Gives an empty text for a sale and the refusal sentence for a credit or debit note.
    return motivo(tipoAjuste(EnumToStr(nfe.Ide.finNFe), nfe.Ide.tpNFCredito, nfe.Ide.tpNFDebito));
}

QString MotivoNaoEhVenda(const TDataSet &notaC)
{
    // A header dataset built without the reform columns gives an empty text, so it is never
    // treated as a credit or debit note.
    if (!notaC.HasField(L("Finalidade_NFe")))
        return {};
    const auto texto = [&](const char *campo) { return notaC.Value(L(campo)).toString(); };
    return motivo(tipoAjuste(texto("Finalidade_NFe"), texto("Tipo_Nota_Credito"), texto("Tipo_Nota_Debito")));
}

} // namespace ReformaTributaria
