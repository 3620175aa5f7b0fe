// The TXT reader over real files written by other programs (read-only public fixtures).
#include "nfe/NFeRTXT.h"

#include "core/Erro.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QString caminhoPublico(const char *nome)
{
    // LUMEXO_FIXTURES_DIR must expand to a string literal, since it is joined to the folder path
    // by literal concatenation; the name is appended as Latin-1, so fixture names stay ASCII.
    return QStringLiteral(LUMEXO_FIXTURES_DIR "/nfe-public/txt/") + QLatin1StringView(nome);
}

// Reads a public file; the test fails (not crashes) when the reader refuses or throws.
TNFe lerPublico(const char *nome)
{
    // The reader writes into nfe, which is returned with whatever LerTxt filled, even when the
    // reading stopped early.
    TNFe nfe;
    TNFeRTXT leitor(nfe);
    // A failed load is only an expectation, so LerTxt still runs; with nothing loaded it returns
    // false and a second failure names the same file.
    EXPECT_TRUE(leitor.CarregarArquivo(caminhoPublico(nome))) << nome;
    try {
        EXPECT_TRUE(leitor.LerTxt()) << nome;
    } catch (const ELumexo &e) {
        ADD_FAILURE() << nome << ": " << e.what();
    }
    return nfe;
}

Currency moeda(const char *texto)
{
    // The parse result is dereferenced directly, so every text given here must be a valid amount
    // such as "424.20".
    return *Currency::parse(QString::fromLatin1(texto));
}

QDateTime quando(TDateTime v)
{
    // Turns the reader's TDateTime into QDateTime so expectations can be written with QDate and
    // QTime literals.
    return DataHora::paraDataHora(v);
}

// One expected item, kept as C strings so each item of a table fits on one line; qCom and vProd go
// through moeda, and the codes through fromLatin1, at comparison time.
struct ItemEsperado {
    const char *cProd;
    const char *CFOP;
    const char *qCom;
    const char *vProd;
    TpcnCSTIcms CST;
};

void confereItens(const TNFe &nfe, std::initializer_list<ItemEsperado> itens)
{
    // ASSERT here returns from this helper only, not from the calling test, and keeps the loop
    // from indexing past the end of Det.
    ASSERT_EQ(nfe.Det.Count(), int(itens.size()));
    int i = 0;
    for (const ItemEsperado &e : itens) {
        // Failures inside the loop name the item by its product code.
        SCOPED_TRACE(e.cProd);
        // i is incremented after indexing, so the next line compares nItem with the 1-based
        // position: Det[0] must carry nItem 1, whatever number the file wrote.
        const TDetCollectionItem &item = nfe.Det[i++];
        EXPECT_EQ(item.Prod.nItem, i);
        EXPECT_EQ(item.Prod.cProd, QString::fromLatin1(e.cProd));
        EXPECT_EQ(item.Prod.CFOP, QString::fromLatin1(e.CFOP));
        EXPECT_EQ(item.Prod.qCom, moeda(e.qCom));
        EXPECT_EQ(item.Prod.vProd, moeda(e.vProd));
        EXPECT_EQ(item.Imposto.ICMS.CST, e.CST);
    }
}

} // namespace

// The public files sit beside the repository; a clone alone skips these tests instead of failing.
class NFeRTXTArquivos : public ::testing::Test {
protected:
    void SetUp() override
    {
        // QDir::isEmpty with Files is true both for an empty folder and for one that does not
        // exist, so either case skips every test of this fixture.
        if (QDir(QStringLiteral(LUMEXO_FIXTURES_DIR "/nfe-public/txt")).isEmpty(QDir::Files))
            GTEST_SKIP() << "arquivos públicos ausentes";
    }
};

TEST_F(NFeRTXTArquivos, EveryPublicFileIsReadOrRefusedWithAMessage)
{
    // What each file must give: read, by which layout (a 4.00 file that the version's own table does
    // not fit is read by the first other way of writing 4.00 that fits it), or the refusal's message.
    // A file added to the folder needs its line here.
    const QString oficial = QStringLiteral("4.00 (leiaute oficial, item %1, %2 campo(s) extra no B)");
    // Each case gives either the layout name LayoutArquivoTXT must report or the exact refusal
    // message; as the table stands, every listed file is expected to be read and none refused.
    const struct {
        const char *arquivo;
        QString layout;  // empty when refused
        QString recusa;  // the message, when refused
    } casos[] = {
        {"spednfe__Multinota.txt", QStringLiteral("3.10"), {}},
        {"spednfe__NFe.txt", QStringLiteral("3.10"), {}},
        {"spednfe__NFe_55_400_1.txt", oficial.arg("4.00").arg(0), {}},
        {"spednfe__nfe_4.00_local_01.txt", oficial.arg("4.00").arg(1), {}},
        {"spednfe__nfe_4.00_local_error.txt", oficial.arg("4.00").arg(1), {}},
        {"spednfe__nfe_4.00_local_v12_completa.txt", oficial.arg("4.00").arg(1), {}},
        {"spednfe__nfe_4.00_local_v12_cpf_variants.txt", oficial.arg("4.00").arg(2), {}},
        {"spednfe__nfe_4.00_local_v12_extras.txt", oficial.arg("4.00").arg(2), {}},
        {"spednfe__nfe_4.00_local_v12_icms_variados.txt", oficial.arg("4.00").arg(1), {}},
        {"spednfe__nfe_4.00_local_v13_ibscbs.txt", oficial.arg("4.00").arg(2), {}},
        {"spednfe__nfe_errado.txt", oficial.arg("4.00").arg(0), {}},
        {"spednfe__nota_4.00_sebrae.txt", oficial.arg("3.10").arg(0), {}},
    };
    const QDir pasta(QStringLiteral(LUMEXO_FIXTURES_DIR "/nfe-public/txt"));
    // semCaso starts as every .txt file in the folder; each case strikes out its own name, so any
    // name left at the end is a file without a line in the table.
    QStringList semCaso = pasta.entryList({QStringLiteral("*.txt")}, QDir::Files);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.arquivo);
        // The name is struck out before loading, so a file that then fails to read still counts as
        // listed.
        semCaso.removeAll(QLatin1String(c.arquivo));
        TNFe nfe;
        TNFeRTXT leitor(nfe);
        // ASSERT ends the whole test, so a file that cannot be opened leaves the later cases and
        // the final coverage check unrun.
        ASSERT_TRUE(leitor.CarregarArquivo(pasta.filePath(QLatin1String(c.arquivo))));
        try {
            EXPECT_TRUE(leitor.LerTxt());
            // Reached only when LerTxt did not throw: a non-empty recusa means the file should
            // have been refused.
            EXPECT_TRUE(c.recusa.isEmpty()) << "lido, mas devia ser recusado";
        } catch (const ELumexo &e) {
            // For a file meant to be read, recusa is empty, so any thrown message fails this
            // comparison.
            EXPECT_EQ(e.Message(), c.recusa);
            // Layout and item checks apply only to files that were read.
            continue;
        }
        // Guards the dereference on the next line; as with the load check, a null ends the whole
        // test.
        ASSERT_NE(leitor.LayoutArquivoTXT(), nullptr);
        EXPECT_EQ(leitor.LayoutArquivoTXT()->Nome(), c.layout);
        // Every file that is read must yield at least one item.
        EXPECT_GT(nfe.Det.Count(), 0);
    }
    // The leftover names are joined with spaces into the failure message.
    EXPECT_TRUE(semCaso.isEmpty()) << "sem resultado esperado: " << semCaso.join(u' ').toStdString();
}

TEST_F(NFeRTXTArquivos, Version310)
{
    // Field-by-field reading of a 3.10 file: identification, both parties, one item with each of
    // its taxes, then totals and transport.
    const TNFe nfe = lerPublico("spednfe__NFe.txt");
    EXPECT_EQ(nfe.infNFe.ID, QStringLiteral("NFe35151258716523000119550010000000011001800826"));
    // Versao is a double, hence the floating-point comparison.
    EXPECT_DOUBLE_EQ(nfe.infNFe.Versao(), 3.10);
    EXPECT_EQ(nfe.Ide.cNF, 180082);
    EXPECT_EQ(nfe.Ide.natOp, QStringLiteral("venda consumidor"));
    EXPECT_EQ(nfe.Ide.indPag, ipVista);
    EXPECT_EQ(nfe.Ide.modelo, 55);
    EXPECT_EQ(nfe.Ide.nNF, 1);
    // quando lets the expectation be a QDateTime built from a date and a clock time with no
    // seconds.
    EXPECT_EQ(quando(nfe.Ide.dEmi), QDateTime(QDate(2015, 12, 17), QTime(11, 39)));
    EXPECT_EQ(nfe.Ide.idDest, doInterestadual);
    EXPECT_EQ(nfe.Ide.tpAmb, taHomologacao);
    EXPECT_EQ(nfe.Ide.indPres, pcInternet);
    EXPECT_EQ(nfe.Ide.verProc, QStringLiteral("3.10.74"));
    EXPECT_EQ(nfe.Emit.xNome, QStringLiteral("FIMATEC TEXTIL LTDA"));
    EXPECT_EQ(nfe.Emit.CNPJCPF, QStringLiteral("58716523000119"));
    EXPECT_EQ(nfe.Emit.IE, QStringLiteral("112006603110"));
    EXPECT_EQ(nfe.Emit.CRT, crtRegimeNormal);
    // CEP is held as an integer, so it compares without leading zeros.
    EXPECT_EQ(nfe.Emit.EnderEmit.CEP, 4207040);
    EXPECT_EQ(nfe.Dest.xNome, QStringLiteral("Jose Silva da SIlva"));
    EXPECT_EQ(nfe.Dest.CNPJCPF, QStringLiteral("02456422287"));
    EXPECT_EQ(nfe.Dest.indIEDest, inNaoContribuinte);
    EXPECT_EQ(nfe.Dest.EnderDest.xMun, QStringLiteral("Paulo Afonso"));
    // qCom and vProd compare as Currency values, so the number of decimals written in the file
    // does not matter.
    confereItens(nfe, {{"1", "6101", "100", "1000.00", cst00}});
    const TDetCollectionItem &item = nfe.Det[0];
    EXPECT_EQ(item.Prod.xProd, QStringLiteral("Produto 1"));
    EXPECT_EQ(item.Prod.uCom, QStringLiteral("kg"));
    EXPECT_DOUBLE_EQ(item.Prod.vUnCom, 10.0);
    // The item's vTotTrib and the total's vTotTrib further down are both 364.50.
    EXPECT_EQ(item.Imposto.vTotTrib, moeda("364.50"));
    EXPECT_EQ(item.Imposto.ICMS.vICMS, moeda("70.00"));
    EXPECT_EQ(item.Imposto.IPI.cEnq, QStringLiteral("999"));
    EXPECT_EQ(item.Imposto.IPI.CST, ipi52);
    EXPECT_EQ(item.Imposto.PIS.vPIS, moeda("16.50"));
    EXPECT_EQ(item.Imposto.COFINS.vCOFINS, moeda("78.00"));
    // pICMSInterPart is a Currency too, so the percentage compares as moeda("40").
    EXPECT_EQ(item.Imposto.ICMSUFDest.pICMSInterPart, moeda("40"));
    EXPECT_EQ(item.Imposto.ICMSUFDest.vICMSUFRemet, moeda("60.00"));
    EXPECT_EQ(nfe.Total.ICMSTot.vBC, moeda("1000.00"));
    EXPECT_EQ(nfe.Total.ICMSTot.vICMS, moeda("70.00"));
    EXPECT_EQ(nfe.Total.ICMSTot.vProd, moeda("1000.00"));
    EXPECT_EQ(nfe.Total.ICMSTot.vCOFINS, moeda("78.00"));
    EXPECT_EQ(nfe.Total.ICMSTot.vNF, moeda("1000.00"));
    EXPECT_EQ(nfe.Total.ICMSTot.vTotTrib, moeda("364.50"));
    EXPECT_EQ(nfe.Transp.modFrete, mfSemFrete);
    EXPECT_EQ(nfe.Transp.Transporta.xNome, QStringLiteral("retira"));
}

TEST_F(NFeRTXTArquivos, TwoInvoicesInOneFileGiveOneDocumentWithBothItems)
{
    // Both invoices of the file go into this single TNFe: two items in Det, numbered 1 and 2 by
    // position.
    const TNFe nfe = lerPublico("spednfe__Multinota.txt");
    confereItens(nfe, {{"1", "6101", "100", "1000.00", cst00}, {"1", "6101", "100", "1000.00", cst00}});
    // vNF is a single invoice's value, not the 2000.00 of both items together.
    EXPECT_EQ(nfe.Total.ICMSTot.vNF, moeda("1000.00"));
}

TEST_F(NFeRTXTArquivos, Version400WithReferencesPartiesAndInstallments)
{
    // Per the case table, this file is read by the official 4.00 layout with a 4.00 item row and
    // no extra field in B. It exercises the optional groups: references, pick-up and delivery
    // places, authorised parties, item details, transport, billing, export and sugar cane.
    const TNFe nfe = lerPublico("spednfe__NFe_55_400_1.txt");
    EXPECT_EQ(nfe.Ide.cUF, 35); // written "35 "
    EXPECT_EQ(nfe.Ide.cNF, 80070008);
    EXPECT_EQ(nfe.Ide.nNF, 2);
    EXPECT_EQ(quando(nfe.Ide.dEmi), QDateTime(QDate(2015, 2, 19), QTime(13, 48)));
    EXPECT_EQ(nfe.Ide.procEmi, peContribuinteAplicativoFisco);
    EXPECT_EQ(nfe.Ide.verProc, QStringLiteral("3.10.31"));
    const TNFrefCollection &refs = nfe.Ide.NFref;
    ASSERT_EQ(refs.Count(), 6); // three BA02, BA03, BA10 (+BA14), BA20; BA19 is not a record of the layout
    // References keep file order: indices 0 to 2 are the three BA02 keys, 3 is the BA03 reference,
    // 4 the BA10 one completed by BA14, and 5 the BA20 one.
    EXPECT_EQ(refs[0].refNFe, QStringLiteral("35150271780456000160550010000253101000253101"));
    EXPECT_EQ(refs[3].RefNF.CNPJ, QStringLiteral("52297850000105"));
    EXPECT_EQ(refs[3].RefNF.nNF, 587878);
    EXPECT_EQ(refs[4].RefNFP.IE, QStringLiteral("ISENTO"));
    EXPECT_EQ(refs[4].RefNFP.CNPJCPF, QStringLiteral("00431733813"));
    EXPECT_EQ(refs[5].RefECF.modelo, ECFModRef2C);
    EXPECT_EQ(refs[5].RefECF.nCOO, QStringLiteral("114"));
    EXPECT_EQ(nfe.Emit.CNPJCPF, QStringLiteral("71780456000160"));
    // Inner runs of spaces are kept as written; only the ends of a text field are trimmed.
    EXPECT_EQ(nfe.Emit.xNome, QStringLiteral("PLASTFOAM                   IND. E       COM DE PLASTICOS LTDA"));
    EXPECT_EQ(nfe.Emit.EnderEmit.xMun, QStringLiteral("Guarulhos"));
    EXPECT_EQ(nfe.Dest.xNome, QStringLiteral("FAURECIA AUTOMOTIVE DO BRASIL LTDA"));
    EXPECT_EQ(nfe.Dest.CNPJCPF, QStringLiteral("01178298000782"));
    EXPECT_EQ(nfe.Dest.Email, QStringLiteral("faurecia.nfe@sawluznet.com.br"));
    EXPECT_EQ(nfe.Retirada.xLgr, QStringLiteral("AV ELIAS ZUGAIB"));
    EXPECT_EQ(nfe.Retirada.CNPJCPF, QStringLiteral("15648897000131"));
    EXPECT_EQ(nfe.Entrega.CNPJCPF, QStringLiteral("52297850000105"));
    // autXML entries keep file order.
    ASSERT_EQ(nfe.autXML.Count(), 2);
    EXPECT_EQ(nfe.autXML[1].CNPJCPF, QStringLiteral("00431733813"));

    // qCom "0.4" at vUnCom 1060.5 matches vProd 424.20, since 0.4 × 1060.5 = 424.2; each value is
    // read from the file, not computed.
    confereItens(nfe, {{"BOLH-S1252", "5101", "0.4", "424.20", cst00}});
    const TDetCollectionItem &item = nfe.Det[0];
    EXPECT_EQ(item.infAdProd, QStringLiteral("infomacoes adionais do produto"));
    EXPECT_EQ(item.Prod.cEAN, QString()); // blanks only
    EXPECT_EQ(item.Prod.xProd, QStringLiteral("BE6007550 SACO BOLHA SIMPLES 010 DIAM 600X1200X0,10"));
    EXPECT_EQ(item.Prod.uCom, QStringLiteral("MI"));
    EXPECT_DOUBLE_EQ(item.Prod.vUnCom, 1060.5);
    // nFCI is taken as text, hyphens included.
    EXPECT_EQ(item.Prod.nFCI, QStringLiteral("D1B1EAD4-5AEF-4648-A5E3-A5EB391B19BB"));
    // Three NVE lines give three entries in file order.
    ASSERT_EQ(item.Prod.NVE.Count(), 3);
    EXPECT_EQ(item.Prod.NVE[2].NVE, QStringLiteral("AF1111"));
    EXPECT_EQ(item.Imposto.ICMS.vICMS, moeda("76.36"));
    EXPECT_EQ(item.Imposto.PIS.vPIS, moeda("2.76"));
    EXPECT_EQ(item.Imposto.COFINS.vCOFINS, moeda("12.73"));
    EXPECT_EQ(nfe.Total.ICMSTot.vNF, Currency()); // the file's W02 is empty

    EXPECT_EQ(nfe.Transp.retTransp.CFOP, QStringLiteral("5111"));
    EXPECT_EQ(nfe.Transp.veicTransp.placa, QStringLiteral("CCC1234"));
    // Vol keeps file order: the second volume carries qVol 25 and the species, the first the gross
    // weight 21.
    ASSERT_EQ(nfe.Transp.Vol.Count(), 2);
    EXPECT_EQ(nfe.Transp.Vol[1].qVol, 25);
    EXPECT_EQ(nfe.Transp.Vol[1].esp, QStringLiteral("pacotes"));
    EXPECT_EQ(nfe.Transp.Vol[0].pesoB, moeda("21"));
    EXPECT_EQ(nfe.Cobr.Fat.nFat, QStringLiteral("1234"));
    EXPECT_EQ(nfe.Cobr.Fat.vLiq, moeda("424.20"));
    // The four installments add up to the invoice's vLiq: 3 × 100.00 + 124.20 = 424.20.
    struct Parcela {
        const char *nDup;
        QDate vencimento;
        const char *valor;
    } parcelas[] = {{"1234-1", QDate(2017, 8, 2), "100.00"},
                    {"1234-2", QDate(2017, 9, 2), "100.00"},
                    {"1234-3", QDate(2017, 10, 2), "100.00"},
                    {"1234-4", QDate(2017, 11, 2), "124.20"}};
    ASSERT_EQ(nfe.Cobr.Dup.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(nfe.Cobr.Dup[i].nDup, QString::fromLatin1(parcelas[i].nDup));
        // dVenc is compared as a QDate through paraData.
        EXPECT_EQ(DataHora::paraData(nfe.Cobr.Dup[i].dVenc), parcelas[i].vencimento);
        EXPECT_EQ(nfe.Cobr.Dup[i].vDup, moeda(parcelas[i].valor));
    }
    // obsCont has three entries; only the first procRef is checked.
    EXPECT_EQ(nfe.InfAdic.obsCont.Count(), 3);
    EXPECT_EQ(nfe.InfAdic.procRef[0].nProc, QStringLiteral("123456"));
    EXPECT_EQ(nfe.exporta.xLocExporta, QStringLiteral("Santos"));
    EXPECT_EQ(nfe.cana.ref, QStringLiteral("01/2017"));
    EXPECT_EQ(nfe.cana.fordia.Count(), 2);
    EXPECT_EQ(nfe.cana.deduc[0].xDed, QStringLiteral("deduc 1"));
}

TEST_F(NFeRTXTArquivos, Version400ItemsTotalsAndPaymentOfASale)
{
    // Per the case table, this file is read by the official 4.00 layout with a 4.00 item row and
    // one extra field in B.
    const TNFe nfe = lerPublico("spednfe__nfe_4.00_local_01.txt");
    EXPECT_EQ(nfe.Ide.natOp, QStringLiteral("VENDA MERC.SUB.TRIBUTARIA"));
    EXPECT_EQ(nfe.Ide.nNF, 502);
    EXPECT_EQ(quando(nfe.Ide.dSaiEnt), QDateTime(QDate(2018, 8, 14), QTime(9, 0)));
    EXPECT_EQ(nfe.Ide.indPres, pcTeleatendimento);
    EXPECT_EQ(nfe.Ide.verProc, QStringLiteral("3.2.1.1"));
    EXPECT_EQ(nfe.Emit.xNome, QStringLiteral("GSMMY COMERCIO DE CHOCOLATES LTDA"));
    EXPECT_EQ(nfe.Emit.CNPJCPF, QStringLiteral("25028332000105"));
    EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 0); // written empty
    EXPECT_EQ(nfe.Dest.xNome, QStringLiteral("SILVANA MARCONI - VL LEOPOLDINA"));
    EXPECT_EQ(nfe.Dest.CNPJCPF, QStringLiteral("17812455000295"));
    EXPECT_EQ(nfe.Dest.Email, QStringLiteral("vilaleopoldina@munik.com.br"));
    // Four items of a sale under tax substitution: CST 10 for the first, CST 70 for the other
    // three.
    confereItens(nfe, {{"11352", "5401", "10", "25.30", cst10},
                       {"14169", "5401", "10", "11.20", cst70},
                       {"355", "5401", "2", "22.46", cst70},
                       {"45", "5401", "4", "44.92", cst70}});
    EXPECT_EQ(nfe.Det[0].Prod.cEAN, QStringLiteral("7897112913525"));
    EXPECT_EQ(nfe.Det[0].Prod.CEST, QStringLiteral("1700700"));
    // cEAN keeps the text SEM GTIN as written, unlike a cEAN of blanks only, which reads empty.
    EXPECT_EQ(nfe.Det[1].Prod.cEAN, QStringLiteral("SEM GTIN"));
    EXPECT_EQ(nfe.Det[0].Imposto.ICMS.vBCST, moeda("42.27"));
    EXPECT_EQ(nfe.Det[0].Imposto.ICMS.vICMSST, moeda("3.06"));
    // pRedBC is a Currency percentage, compared through moeda.
    EXPECT_EQ(nfe.Det[1].Imposto.ICMS.pRedBC, moeda("61.11"));
    EXPECT_EQ(nfe.Det[0].Imposto.IPI.CST, ipi50);
    EXPECT_EQ(nfe.Det[1].Imposto.IPI.CST, ipi53);
    // Totals come from the file's W02 rather than from the items, as the earlier file with an
    // empty W02 shows with vNF left at zero.
    const TICMSTot &t = nfe.Total.ICMSTot;
    EXPECT_EQ(t.vBC, moeda("55.84"));
    EXPECT_EQ(t.vICMS, moeda("10.04"));
    EXPECT_EQ(t.vBCST, moeda("94.87"));
    EXPECT_EQ(t.vST, moeda("12.39"));
    EXPECT_EQ(t.vProd, moeda("103.88"));
    EXPECT_EQ(t.vIPI, moeda("0.12"));
    EXPECT_EQ(t.vPIS, moeda("0.67"));
    EXPECT_EQ(t.vCOFINS, moeda("3.12"));
    // The same 116.39 appears again below as vOrig of the invoice, vDup of its single installment
    // and vPag of the payment.
    EXPECT_EQ(t.vNF, moeda("116.39"));
    EXPECT_EQ(nfe.Transp.modFrete, mfProprioRemetente);
    EXPECT_EQ(nfe.Transp.Transporta.CNPJCPF, QStringLiteral("47269568000257"));
    EXPECT_EQ(nfe.Transp.Vol[0].marca, QStringLiteral("MUNIK"));
    EXPECT_EQ(nfe.Cobr.Fat.vOrig, moeda("116.39"));
    ASSERT_EQ(nfe.Cobr.Dup.Count(), 1);
    EXPECT_EQ(nfe.Cobr.Dup[0].nDup, QStringLiteral("001"));
    EXPECT_EQ(DataHora::paraData(nfe.Cobr.Dup[0].dVenc), QDate(2018, 8, 13));
    EXPECT_EQ(nfe.Cobr.Dup[0].vDup, moeda("116.39"));
    ASSERT_EQ(nfe.pag.Count(), 1);
    EXPECT_EQ(nfe.pag[0].indPag, ipVista);
    // Payment type and indicator map onto enumerations: ipVista and fpDinheiro.
    EXPECT_EQ(nfe.pag[0].tPag, fpDinheiro);
    EXPECT_EQ(nfe.pag[0].vPag, moeda("116.39"));
    // infCpl keeps the double space in the middle.
    EXPECT_EQ(nfe.InfAdic.infCpl, QStringLiteral("BASE DO ICMS REDUZIDA EM 61,11  CF RICMS Pedido  000068"));
}

TEST_F(NFeRTXTArquivos, Version400WithEveryKindOfItemDetail)
{
    // Nine items, each showing one kind of detail: import declaration, vehicle, medicine, weapon,
    // fuel, RECOPI number, ICMS variants and a service.
    const TNFe nfe = lerPublico("spednfe__nfe_4.00_local_v12_extras.txt");
    EXPECT_EQ(nfe.Emit.CNAE, QStringLiteral("4530703"));
    ASSERT_EQ(nfe.Ide.NFref.Count(), 1);
    EXPECT_EQ(nfe.Ide.NFref[0].RefNFP.IE, QStringLiteral("123456789"));
    EXPECT_EQ(nfe.Ide.NFref[0].RefNFP.CNPJCPF, QStringLiteral("25028332000105"));
    EXPECT_EQ(nfe.Retirada.CNPJCPF, QStringLiteral("12345678000195"));
    EXPECT_EQ(nfe.Entrega.xLgr, QStringLiteral("RUA ENTREGA"));
    // The eighth item expects cstRep41, a repass-group code, while the others use plain CSTs.
    confereItens(nfe, {{"11352", "5102", "10", "100.00", cst20},
                       {"JA001", "5102", "1", "1000.00", cst40},
                       {"MED001", "5102", "1", "50.00", cst40},
                       {"ARM001", "5102", "1", "500.00", cst40},
                       {"COMB01", "5102", "10", "50.00", cst00},
                       {"REC001", "5102", "1", "20.00", cst00},
                       {"ICMS10", "5102", "1", "100.00", cst10},
                       {"ICMSST", "5102", "1", "100.00", cstRep41},
                       {"SERV001", "5102", "1", "100.00", cst40}});
    const TProd &p1 = nfe.Det[0].Prod;
    // The first item holds one DI with one addition, one export detail, one lot and an NVE.
    ASSERT_EQ(p1.DI.Count(), 1);
    EXPECT_EQ(p1.DI[0].nDi, QStringLiteral("12345678"));
    EXPECT_EQ(p1.DI[0].xLocDesemb, QStringLiteral("PORTO DE SANTOS"));
    EXPECT_EQ(p1.DI[0].vAFRMM, moeda("100"));
    EXPECT_EQ(p1.DI[0].cExportador, QStringLiteral("EXPORTADOR1"));
    ASSERT_EQ(p1.DI[0].adi.Count(), 1);
    EXPECT_EQ(p1.DI[0].adi[0].cFabricante, QStringLiteral("FABRICANTE1"));
    EXPECT_EQ(p1.DI[0].adi[0].vDescDI, moeda("10"));
    EXPECT_EQ(p1.detExport[0].nDraw, QStringLiteral("999"));
    ASSERT_EQ(p1.rastro.Count(), 1);
    EXPECT_EQ(p1.rastro[0].nLote, QStringLiteral("LOTE001"));
    // The lot's expiry date dVal compares as a QDate.
    EXPECT_EQ(DataHora::paraData(p1.rastro[0].dVal), QDate(2020, 12, 31));
    EXPECT_EQ(p1.NVE[0].NVE, QStringLiteral("AA0001"));
    EXPECT_EQ(nfe.Det[0].Imposto.II.vII, moeda("10"));
    // The vehicle fields that the model keeps as integers are anoFab, tpVeic and lota.
    const TveicProd &v = nfe.Det[1].Prod.veicProd;
    EXPECT_EQ(v.chassi, QStringLiteral("9BWZZZ377VT004251"));
    EXPECT_EQ(v.xCor, QStringLiteral("BRANCA"));
    EXPECT_EQ(v.anoFab, 2020);
    EXPECT_EQ(v.tpVeic, 6);
    EXPECT_EQ(v.lota, 5);
    EXPECT_EQ(nfe.Det[1].infAdProd, QStringLiteral("INFORMACAO ADICIONAL DO PRODUTO"));
    EXPECT_EQ(nfe.Det[2].Prod.med[0].cProdANVISA, QStringLiteral("1234567"));
    EXPECT_EQ(nfe.Det[2].Prod.med[0].vPMC, moeda("100"));
    EXPECT_EQ(nfe.Det[3].Prod.arma[0].descr, QStringLiteral("PISTOLA TESTE"));
    // Fuel data of the fifth item, with its CIDE and pump-meter groups.
    const TComb &c = nfe.Det[4].Prod.comb;
    EXPECT_EQ(c.cProdANP, 210203001);
    EXPECT_EQ(c.descANP, QStringLiteral("GASOLINA C COMUM"));
    EXPECT_EQ(c.CIDE.vCIDE, moeda("5"));
    EXPECT_EQ(c.encerrante.vEncFin, moeda("2000"));
    EXPECT_EQ(nfe.Det[5].Prod.nRECOPI, QStringLiteral("12345678901234567890"));
    // The service is the ninth item, at index 8.
    EXPECT_EQ(nfe.Det[8].Imposto.ISSQN.cListServ, QStringLiteral("01.01"));
    EXPECT_EQ(nfe.Det[8].Imposto.ISSQN.vISSQN, moeda("5"));
    EXPECT_EQ(nfe.Total.ICMSTot.vProd, moeda("2040.00"));
    EXPECT_EQ(nfe.Total.ICMSTot.vNF, moeda("2050.00"));
    // ISSQNtot is filled alongside ICMSTot.
    EXPECT_EQ(nfe.Total.ISSQNtot.vISS, moeda("5"));
    EXPECT_EQ(nfe.Transp.retTransp.cMunFG, 3550308);
    EXPECT_EQ(nfe.Transp.Reboque[0].placa, QStringLiteral("BBB0000"));
    // The first volume carries two seals.
    EXPECT_EQ(nfe.Transp.Vol[0].Lacres.Count(), 2);
    ASSERT_EQ(nfe.pag.Count(), 1);
    // The single payment and the first installment both equal vNF, 2050.00.
    EXPECT_EQ(nfe.pag[0].vPag, moeda("2050.00"));
    EXPECT_EQ(nfe.Cobr.Dup[0].vDup, moeda("2050.00"));
    EXPECT_EQ(nfe.compra.xPed, QStringLiteral("ITEM001"));
    EXPECT_EQ(nfe.cana.fordia[0].qtde, moeda("100"));
}

TEST_F(NFeRTXTArquivos, Version400WithPaymentsInYA01)
{
    // Per the case table, this file is read by the official 4.00 layout with a 3.10 item row and
    // no extra field in B; its payments come in YA01 lines.
    const TNFe nfe = lerPublico("spednfe__nota_4.00_sebrae.txt");
    EXPECT_EQ(nfe.Ide.serie, 55);
    EXPECT_EQ(nfe.Ide.nNF, 122);
    EXPECT_EQ(nfe.Ide.finNFe, fnDevolucao);
    EXPECT_EQ(nfe.Ide.indPres, pcOutros);
    EXPECT_EQ(nfe.Ide.verProc, QStringLiteral("4.01_b018"));
    ASSERT_EQ(nfe.Ide.NFref.Count(), 1);
    EXPECT_EQ(nfe.Ide.NFref[0].refNFe, QStringLiteral("52180706147451002003550010000580821325441420"));
    EXPECT_EQ(nfe.Emit.CNPJCPF, QStringLiteral("24915365000376"));
    EXPECT_EQ(nfe.Dest.xNome, QStringLiteral("CALAMO DISTRIBUIDORA DE PRODUTOS DE BELEZA S/A"));
    EXPECT_EQ(nfe.Dest.CNPJCPF, QStringLiteral("06147451002003"));
    confereItens(nfe, {{"71288", "5411", "1", "18.08", cst00}});
    EXPECT_EQ(nfe.Det[0].Prod.xProd, QStringLiteral("MY LILY EAU DE PARFUM SPRAY 10ml"));
    EXPECT_EQ(nfe.Det[0].Prod.uCom, QStringLiteral("PC"));
    EXPECT_EQ(nfe.Det[0].Prod.CEST, QStringLiteral("2000800"));
    EXPECT_EQ(nfe.Det[0].Imposto.ICMS.vICMS, moeda("3.07"));
    EXPECT_EQ(nfe.Total.ICMSTot.vICMS, moeda("3.07"));
    EXPECT_EQ(nfe.Total.ICMSTot.vProd, moeda("18.08"));
    EXPECT_EQ(nfe.Total.ICMSTot.vNF, moeda("18.08"));
    ASSERT_EQ(nfe.pag.Count(), 1);
    // A return invoice with fpSemPagamento still carries vPag equal to vNF, 18.08.
    EXPECT_EQ(nfe.pag[0].tPag, fpSemPagamento);
    EXPECT_EQ(nfe.pag[0].vPag, moeda("18.08"));
    // No change is given, so vTroco keeps the zero Currency.
    EXPECT_EQ(nfe.pag.vTroco, Currency());
}

TEST_F(NFeRTXTArquivos, TwoInvoicesWithCpfPartiesKeepTheLastIssuer)
{
    // Parties identified by CPF instead of CNPJ, including the Avulsa group, all read into one
    // document.
    const TNFe nfe = lerPublico("spednfe__nfe_4.00_local_v12_cpf_variants.txt");
    EXPECT_EQ(nfe.Avulsa.xOrgao, QStringLiteral("ORGAO"));
    EXPECT_EQ(nfe.Avulsa.vDAR, moeda("100"));
    EXPECT_EQ(DataHora::paraData(nfe.Avulsa.dPag), QDate(2018, 8, 13));
    EXPECT_EQ(nfe.Dest.idEstrangeiro, QStringLiteral("FOREIGN99999"));
    EXPECT_EQ(nfe.Retirada.CNPJCPF, QStringLiteral("12345678909"));
    EXPECT_EQ(nfe.Entrega.CNPJCPF, QStringLiteral("98765432100"));
    EXPECT_EQ(nfe.Transp.Transporta.CNPJCPF, QStringLiteral("12345678909"));
    // The second invoice's issuer is a rural producer identified by CPF.
    EXPECT_EQ(nfe.Ide.nNF, 507);
    // The issuer fields hold the second invoice's values, so a later C group replaces the earlier
    // issuer.
    EXPECT_EQ(nfe.Emit.xNome, QStringLiteral("PRODUTOR RURAL"));
    EXPECT_EQ(nfe.Emit.CRT, crtSimplesNacional);
    EXPECT_EQ(nfe.Emit.CNPJCPF, QStringLiteral("12345678909"));
    ASSERT_EQ(nfe.Det.Count(), 7);
    // The first item expects csosnVazio, meaning no CSOSN, and each later item one code, in file
    // order.
    const TpcnCSOSNIcms csosn[] = {csosnVazio, csosn101, csosn102, csosn201, csosn202, csosn500, csosn900};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(nfe.Det[i].Imposto.ICMS.CSOSN, csosn[i]) << "item " << i + 1;
    EXPECT_EQ(nfe.Det[3].Imposto.ICMS.vICMSST, moeda("25.20"));
    // vCredICMSSN belongs to the seventh item, whose CSOSN is 900.
    EXPECT_EQ(nfe.Det[6].Imposto.ICMS.vCredICMSSN, moeda("1"));
    EXPECT_EQ(nfe.Total.ICMSTot.vProd, moeda("600.00"));
}

TEST_F(NFeRTXTArquivos, Version400IcmsVariantsAndLaterLayoutRecordsPassedOver)
{
    // Five items, one per ICMS CST: 00, 10, 30, 51 and 60.
    const TNFe icms = lerPublico("spednfe__nfe_4.00_local_v12_icms_variados.txt");
    confereItens(icms, {{"001", "5102", "1", "100.00", cst00},
                        {"002", "5102", "1", "200.00", cst10},
                        {"003", "5102", "1", "150.00", cst30},
                        {"004", "5102", "1", "80.00", cst51},
                        {"005", "5102", "1", "90.00", cst60}});
    EXPECT_EQ(icms.Det[1].Imposto.ICMS.vICMSST, moeda("14.40"));
    // The CST 30 item carries vICMSDeson with motDesICMS mapped to mdiOutros.
    EXPECT_EQ(icms.Det[2].Imposto.ICMS.vICMSDeson, moeda("20.00"));
    EXPECT_EQ(icms.Det[2].Imposto.ICMS.motDesICMS, mdiOutros);
    // vBCSTRet belongs to the CST 60 item.
    EXPECT_EQ(icms.Det[4].Imposto.ICMS.vBCSTRet, moeda("90.00"));
    EXPECT_EQ(icms.Total.ICMSTot.vNF, moeda("657.80"));
    // The payment equals vNF, 657.80.
    EXPECT_EQ(icms.pag[0].vPag, moeda("657.80"));

    // Records of the tax reform (UB.., W31, W34, B31) are not in any known layout and are passed over.
    const TNFe reforma = lerPublico("spednfe__nfe_4.00_local_v13_ibscbs.txt");
    // With the unknown records passed over, the one item and the totals come out as the known
    // records give them.
    confereItens(reforma, {{"P01", "5102", "1", "100.00", cst00}});
    EXPECT_EQ(reforma.Total.ICMSTot.vNF, moeda("100.00"));
    EXPECT_EQ(reforma.Transp.modFrete, mfSemFrete);
}

TEST_F(NFeRTXTArquivos, DeliberatelyBrokenFilesAreReadForWhatTheReaderChecks)
{
    // A shortened key and item numbers out of order: neither is a field the reader converts. Items are
    // numbered by their position, whatever H says.
    const TNFe curta = lerPublico("spednfe__nfe_4.00_local_error.txt");
    // ID keeps the shortened key unchanged.
    EXPECT_EQ(curta.infNFe.ID, QStringLiteral("NFe3518082502833200010"));
    // The same four items as in the correct sale file, numbered by position although H numbers
    // them out of order.
    confereItens(curta, {{"11352", "5401", "10", "25.30", cst10},
                         {"14169", "5401", "10", "11.20", cst70},
                         {"355", "5401", "2", "22.46", cst70},
                         {"45", "5401", "4", "44.92", cst70}});

    // Not UTF-8 (a Windows-1252 byte in natOp), an escaped ampersand, a PIS line without its CST,
    // unknown records and lines without the closing "|".
    const TNFe errado = lerPublico("spednfe__nfe_errado.txt");
    // The non-UTF-8 byte is read in the Windows code page, giving the Á in the expected text.
    EXPECT_EQ(errado.Ide.natOp, QStringLiteral("VENDAÁMERC.SUB.TRIBUTARIA"));
    // The escaped ampersand reads as a plain &.
    EXPECT_EQ(errado.Emit.xNome, QStringLiteral("GSMMY & GSMMY COMERCIO DE CHOCOLATES LTDA"));
    ASSERT_EQ(errado.Det.Count(), 4);
    // Only the start of the description is fixed: its symbols and backslash are kept as written.
    EXPECT_TRUE(errado.Det[1].Prod.xProd.startsWith(QStringLiteral("BOLO MEL BRIGADEIRO 65G CELOFANE * & $ @ #()/\\ ")));
    // The trailing > is kept in the carrier's name.
    EXPECT_EQ(errado.Transp.Transporta.xNome, QStringLiteral("CARRO PROPRIO -MUNIK >"));
    ASSERT_EQ(errado.pag.Count(), 1);
    // The file still gives a single payment of 116.39, as in the correct sale file.
    EXPECT_EQ(errado.pag[0].vPag, moeda("116.39"));
}
