#include "staging/TabelasCodigo.h"

#include <algorithm>
#include <iterator>

#include "core/Erro.h"

namespace TabelasCodigo {

namespace {

// One row of a code table: a member of an NF-e enumeration and the ERP code it is staged as.
template <class E> struct Linha {
    E membro;
    const char *codigo;
};

// The code of the member's row; empty when the table has no row for it.
template <class E, size_t N> QString procura(const Linha<E> (&tabela)[N], E membro)
{
    const auto it = std::find_if(std::begin(tabela), std::end(tabela), [membro](const Linha<E> &l) { return l.membro == membro; });
    return it == std::end(tabela) ? QString() : QString::fromLatin1(it->codigo);
}

const Linha<TpcnModalidadeFrete> kFretePorConta[] = {
    {mfContaEmitente, "1"},
    {mfContaDestinatario, "2"},
    {mfContaTerceiros, "3"},
    {mfSemFrete, "0"},
    // mfProprioRemetente and mfProprioDestinatario leave the field empty.
};

const Linha<TpcnCstIpi> kRegimeIPI[] = {
    {ipi00, "D"}, {ipi50, "D"}, {ipi99, "D"}, {ipi51, "D"},
    {ipi52, "I"},
    {ipi53, "N"},
    {ipi54, "O"}, {ipi55, "O"},
    // ipi49 and ipi01 to ipi05 leave the field empty.
};

const Linha<TpcnCSTIcms> kRegimeICMS[] = {
    {cst00, "D"}, {cst20, "D"},
    {cst10, "S"}, {cst30, "S"}, {cst60, "S"}, {cst70, "S"},
    {cst40, "I"},
    {cst41, "N"},
    {cst50, "O"}, {cst51, "O"}, {cst90, "O"},
};

// CSOSN → CST; the third column is the CST when the ST base is reduced (pRedBCST > 0).
struct LinhaCSOSN {
    TpcnCSOSNIcms csosn;
    TpcnCSTIcms cst;
    TpcnCSTIcms cstComReducaoST;
};
const LinhaCSOSN kCSTDoCSOSN[] = {
    {csosn101, cst00, cst00},
    {csosn201, cst10, cst70},
    {csosn202, cst60, cst60}, {csosn203, cst60, cst60}, {csosn500, cst60, cst60},
    {csosn900, cst90, cst90},
    {csosn102, cst41, cst41}, {csosn103, cst41, cst41}, {csosn300, cst41, cst41}, {csosn400, cst41, cst41},
    // csosnVazio leaves the CST as it is.
};

const Linha<TpcnFormaPagamento> kFormaPagamento[] = {
    {fpDinheiro, "DN"},
    {fpCheque, "CH"},
    {fpCartaoCredito, "CT"},
    {fpCartaoDebito, "CD"},
};
const char *const kOutraFormaPagamento = "OU";

const Linha<TpcnECFModRef> kModeloECF[] = {
    {ECFModRef2B, "2B"},
    {ECFModRef2C, "2C"},
    {ECFModRef2D, "2D"},
};

// PIS and COFINS tax codes that give credit ("C") and those that do not ("N").
const int kPisCofinsComCredito[] = {1, 2, 3, 4, 5, 6, 49, 50, 51, 52, 53, 54, 55, 56, 60, 61, 62, 63, 64, 65, 66, 67, 70, 73, 75, 98, 99};
const int kPisCofinsSemCredito[] = {7, 8, 9, 71, 72, 74};

} // namespace

QString FretePorConta(TpcnModalidadeFrete modalidade)
{
    return procura(kFretePorConta, modalidade);
}

QString RegimeIPI(TpcnCstIpi cst)
{
    return procura(kRegimeIPI, cst);
}

QString RegimeICMS(TpcnCSTIcms cst)
{
    return procura(kRegimeICMS, cst);
}

TpcnCSTIcms CSTDoCSOSN(TpcnCSOSNIcms csosn, Currency pRedBCST, TpcnCSTIcms cst)
{
    for (const LinhaCSOSN &l : kCSTDoCSOSN)
        if (l.csosn == csosn)
            return pRedBCST > Currency() ? l.cstComReducaoST : l.cst;
    return cst;
}

QString TextoCSOSN(TpcnCSOSNIcms csosn)
{
    return EnumToStr(csosn);
}

QString FormaPagamento(TpcnFormaPagamento tPag)
{
    const QString codigo = procura(kFormaPagamento, tPag);
    return codigo.isEmpty() ? QString::fromLatin1(kOutraFormaPagamento) : codigo;
}

QString ModeloECF(TpcnECFModRef modelo)
{
    return procura(kModeloECF, modelo);
}

QString CodigoAuxPisCofins(const QString &codigo)
{
    if (codigo.isEmpty())
        return {};
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    if (!ok)
        throw ELumexo(QStringLiteral("'%1' não é um código de PIS/COFINS válido.").arg(codigo));
    if (std::find(std::begin(kPisCofinsComCredito), std::end(kPisCofinsComCredito), n) != std::end(kPisCofinsComCredito))
        return QStringLiteral("C");
    if (std::find(std::begin(kPisCofinsSemCredito), std::end(kPisCofinsSemCredito), n) != std::end(kPisCofinsSemCredito))
        return QStringLiteral("N");
    return {};
}

QString ReferenciaDoCodigo(const QString &codigo)
{
    const auto letra = std::find_if(codigo.begin(), codigo.end(), [](QChar c) { return c.isLetter(); });
    if (letra == codigo.end() && codigo.size() == 10)
        return codigo.mid(2, 4);
    return codigo.left(int(letra - codigo.begin()));
}

} // namespace TabelasCodigo
