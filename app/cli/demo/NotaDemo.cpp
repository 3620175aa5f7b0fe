/*
 * Keeps the invoice arithmetic in integers: money in cents, and rates, quantities and unit prices
 * with four decimals. Every product is rounded half away from zero through a 128-bit intermediate.
 * Fecha recomputes each derived value of a NotaDemo from its items in a fixed order: product
 * values, freight shares, taxes, totals, installments, then payments. It must run again after any
 * change to items, rates, freight or terms. The file also maps ICMS treatments to their XML group
 * and fields, and builds the 44-digit access key.
 */
#include "app/cli/demo/NotaDemo.h"

#include "app/cli/demo/DigitosVerificadores.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Dividing by a million turns cents times a four-decimal percent into cents. For 10000 cents at
// 18% (180000): 10000 × 180000 / 1000000 = 1800 cents.
constexpr int64_t kMilhao = 1000000; // percent in four decimals × cents → cents

// Whole value of a rate applied to an amount in cents (the rate in percent with four decimals).
int64_t aplica(int64_t centavos, int64_t taxa) { return ProdutoArredondado(centavos, taxa, kMilhao); }

} // namespace

// Computes a×b/divisor rounded to nearest, with halves away from zero; divisor must be positive.
// The 128-bit product cannot overflow for int64 inputs. For 7×1/2: q is 3 and dobro is 2, which is
// at least 2, so the result is 4. For -7×1/2 the result is -4.
int64_t ProdutoArredondado(int64_t a, int64_t b, int64_t divisor)
{
    const __int128 n = __int128(a) * b;
    const __int128 q = n / divisor, r = n % divisor;
    const __int128 dobro = (r < 0 ? -r : r) * 2;
    if (dobro >= divisor)
        return int64_t(n < 0 ? q - 1 : q + 1);
    return int64_t(q);
}

QString Decimal4(int64_t valor, int casas)
{
    // casas (0 to 4) indexes this table. The value is first rounded to that many decimals, then
    // split into whole and fraction. For 123456 with casas 2: v = 1235 and unidade = 100, so the
    // text is "12.35".
    static const int64_t divisores[] = {10000, 1000, 100, 10, 1};
    const int64_t v = ProdutoArredondado(valor, 1, divisores[casas]);
    const int64_t unidade = 10000 / divisores[casas];
    const int64_t a = std::llabs(v);
    QString s = QString::number(a / unidade);
    if (casas > 0)
        s += QLatin1Char('.') + QString::number(a % unidade).rightJustified(casas, u'0');
    // The sign is applied once to the magnitude, so -5 cents prints as -0.05.
    return v < 0 ? QLatin1Char('-') + s : s;
}

QString Centavos(int64_t valor)
{
    // Cents times 100 are four-decimal units, so 1234 cents prints as 12.34.
    return Decimal4(valor * 100, 2);
}

// Returns the CST for the regime-normal treatments; CST00 and every other value give "00".
QString ItemDemo::CST() const
{
    switch (icms) {
    case TributacaoIcms::CST10: return QStringLiteral("10");
    case TributacaoIcms::CST20: return QStringLiteral("20");
    case TributacaoIcms::CST60: return QStringLiteral("60");
    default: return QStringLiteral("00");
    }
}

QString ItemDemo::CSOSN() const
{
    switch (icms) {
    case TributacaoIcms::SN101: return QStringLiteral("101");
    case TributacaoIcms::SN500: return QStringLiteral("500");
    case TributacaoIcms::SN900: return QStringLiteral("900");
    default: return QStringLiteral("102");
    }
}

// Returns the group name, a second label and the fields in layout order for the item's treatment.
// orig is always "0" and modBC is always "3". CST60, and any value not listed, falls through to
// ICMS60 with only orig and CST.
GrupoIcms grupoIcms(const ItemDemo &it)
{
    const QPair<const char *, QString> orig{"orig", QStringLiteral("0")};
    const QPair<const char *, QString> csosn{"CSOSN", it.CSOSN()}, cst{"CST", it.CST()};
    const QPair<const char *, QString> modBC{"modBC", QStringLiteral("3")}, vBC{"vBC", Centavos(it.vBC)},
        pICMS{"pICMS", Decimal4(it.pICMS, 2)}, vICMS{"vICMS", Centavos(it.vICMS)};
    switch (it.icms) {
    case TributacaoIcms::SN101:
        return {"ICMSSN101", "N10c", {orig, csosn, {"pCredSN", Decimal4(it.pCredSN, 2)}, {"vCredICMSSN", Centavos(it.vCredICMSSN)}}};
    case TributacaoIcms::SN102: return {"ICMSSN102", "N10d", {orig, csosn}};
    case TributacaoIcms::SN500: return {"ICMSSN500", "N10g", {orig, csosn}};
    case TributacaoIcms::SN900: return {"ICMSSN900", "N10h", {orig, csosn}};
    case TributacaoIcms::CST00: return {"ICMS00", "N02", {orig, cst, modBC, vBC, pICMS, vICMS}};
    case TributacaoIcms::CST20:
        return {"ICMS20", "N04", {orig, cst, modBC, {"pRedBC", Decimal4(it.pRedBC, 2)}, vBC, pICMS, vICMS}};
    case TributacaoIcms::CST10:
        return {"ICMS10", "N03", {orig, cst, modBC, vBC, pICMS, vICMS, {"modBCST", QStringLiteral("4")},
                                  {"pMVAST", Decimal4(it.pMVAST, 2)}, {"vBCST", Centavos(it.vBCST)},
                                  {"pICMSST", Decimal4(it.pICMSST, 2)}, {"vICMSST", Centavos(it.vICMSST)}}};
    case TributacaoIcms::CST60: break;
    }
    return {"ICMS60", "N08", {orig, cst}};
}

// Searches the 27 state abbreviations in order. An unknown or lower-case abbreviation returns 0.
int NotaDemo::ufParaCodigo(const QString &uf)
{
    static const struct {
        const char *uf;
        int codigo;
    } tabela[] = {{"RO", 11}, {"AC", 12}, {"AM", 13}, {"RR", 14}, {"PA", 15}, {"AP", 16}, {"TO", 17}, {"MA", 21}, {"PI", 22},
                  {"CE", 23}, {"RN", 24}, {"PB", 25}, {"PE", 26}, {"AL", 27}, {"SE", 28}, {"BA", 29}, {"MG", 31}, {"ES", 32},
                  {"RJ", 33}, {"SP", 35}, {"PR", 41}, {"SC", 42}, {"RS", 43}, {"MS", 50}, {"MT", 51}, {"GO", 52}, {"DF", 53}};
    for (const auto &t : tabela)
        if (uf == QLatin1String(t.uf))
            return t.codigo;
    return 0;
}

// Concatenates fixed-width fields to 43 digits: a 2-digit state code, yyMM of issue, a 14-digit
// CNPJ, 55, a 3-digit series, a 9-digit number, the digit 1 and an 8-digit cNF. It then appends
// the modulo-11 check digit.
QString NotaDemo::chave() const
{
    const QString base = QString::number(cUF()).rightJustified(2, u'0') + dEmi.toString(QStringLiteral("yyMM"))
                         + emitente.CNPJ.rightJustified(14, u'0') + QStringLiteral("55") + QString::number(serie).rightJustified(3, u'0')
                         + QString::number(nNF).rightJustified(9, u'0') + QStringLiteral("1")
                         + QString::number(cNF).rightJustified(8, u'0');
    return DigitosVerificadores::ComDigitoModulo11(base);
}

void NotaDemo::Fecha()
{
    // Totals are reset and rebuilt from scratch, so Fecha can be called again.
    tot = TotaisDemo();
    for (ItemDemo &it : itens) {
        // Both factors have four decimals, so dividing their product by a million gives cents. For
        // 2.5000 × 10.0000: 25000 × 100000 / 1000000 = 2500 cents.
        it.vProd = ProdutoArredondado(it.qCom, it.vUnCom, kMilhao);
        it.vDesc = aplica(it.vProd, it.pDesc);
        tot.vProd += it.vProd;
    }
    // Freight shared by value: each item gets the rounded running share, so the parts add up exactly.
    int64_t acumulado = 0, partilhado = 0;
    for (ItemDemo &it : itens) {
        acumulado += it.vProd;
        // Take freight of 100 cents over items of 100 and 200 cents. The running shares are
        // round(100×100/300) = 33 and round(100×300/300) = 100, so the items receive 33 and 67.
        const int64_t ate = tot.vProd > 0 ? ProdutoArredondado(vFrete, acumulado, tot.vProd) : 0;
        it.vFrete = ate - partilhado;
        partilhado = ate;
    }
    for (ItemDemo &it : itens) {
        const int64_t base = it.vProd - it.vDesc + it.vFrete;
        // Every computed value is cleared first, so a treatment that no longer applies leaves
        // zeros.
        it.vBC = it.vICMS = it.vBCST = it.vICMSST = it.vCredICMSSN = it.vBCIPI = it.vIPI = 0;
        if (it.temIPI && it.pIPI > 0) {
            it.vBCIPI = base;
            it.vIPI = aplica(base, it.pIPI);
        }
        // Sold to a final consumer, the IPI is part of the ICMS base.
        const int64_t baseIcms = base + (indFinal == 1 ? it.vIPI : 0);
        switch (it.icms) {
        case TributacaoIcms::CST00:
        case TributacaoIcms::CST10:
            it.vBC = baseIcms;
            break;
        case TributacaoIcms::CST20:
            // CST20 multiplies the base by 100% minus pRedBC. With pRedBC 333300 and a base of
            // 10000, the result is round(10000 × 666700 / 1000000) = 6667.
            it.vBC = ProdutoArredondado(baseIcms, 100 * 10000 - it.pRedBC, kMilhao);
            break;
        case TributacaoIcms::SN101:
            it.vCredICMSSN = aplica(base, it.pCredSN);
            break;
        default:
            break;
        }
        // Treatments that set no vBC end with vICMS 0, because vBC was cleared above.
        it.vICMS = aplica(it.vBC, it.pICMS);
        if (it.icms == TributacaoIcms::CST10) {
            // The ST base always includes IPI and is raised by pMVAST. The ST value is the ST rate
            // on that base minus the item's own ICMS, never below zero.
            it.vBCST = ProdutoArredondado(base + it.vIPI, 100 * 10000 + it.pMVAST, kMilhao);
            it.vICMSST = std::max<int64_t>(0, aplica(it.vBCST, it.pICMSST) - it.vICMS);
        }
        if (it.pisCofinsNormal) {
            // The PIS and COFINS base excludes freight and IPI.
            it.vBCPIS = it.vProd - it.vDesc;
            it.vPIS = aplica(it.vBCPIS, it.pPIS);
            it.vCOFINS = aplica(it.vBCPIS, it.pCOFINS);
        } else {
            it.vBCPIS = it.vPIS = it.vCOFINS = 0;
        }
        it.vTotTrib = aplica(it.vProd - it.vDesc, it.pTotTrib);

        tot.vBC += it.vBC;
        tot.vICMS += it.vICMS;
        tot.vBCST += it.vBCST;
        tot.vST += it.vICMSST;
        tot.vFrete += it.vFrete;
        tot.vDesc += it.vDesc;
        tot.vIPI += it.vIPI;
        tot.vPIS += it.vPIS;
        tot.vCOFINS += it.vCOFINS;
        tot.vTotTrib += it.vTotTrib;
    }
    // vSeg and vOutro are not filled by the item loop, so they keep the TotaisDemo defaults.
    tot.vNF = tot.vProd - tot.vDesc + tot.vST + tot.vFrete + tot.vSeg + tot.vOutro + tot.vIPI;

    // Installments: equal parts, the last one takes what the division leaves.
    dup.clear();
    // A total of 10000 cents over 3 terms gives 3333, 3333 and 3334. With no terms, no installment
    // is created.
    const int n = int(prazos.size());
    int64_t resto = tot.vNF;
    for (int k = 0; k < n; ++k) {
        DuplicataDemo d;
        d.nDup = QString::number(k + 1).rightJustified(3, u'0');
        // Each due date is the issue date plus that term's number of days.
        d.dVenc = dEmi.addDays(prazos[k]);
        d.vDup = k + 1 < n ? tot.vNF / n : resto;
        resto -= d.vDup;
        dup << d;
    }
    // Payments: an entry of value 0 takes the rest of the invoice.
    int64_t pago = 0;
    // Only the first payment with value 0 receives the remainder; any later zero entries stay 0.
    for (const PagamentoDemo &p : pag)
        pago += p.vPag;
    for (PagamentoDemo &p : pag)
        if (p.vPag == 0) {
            p.vPag = tot.vNF - pago;
            break;
        }
}
