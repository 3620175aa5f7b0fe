// The demonstration ERP, opened as the program opens an ERP: its registers must carry an invoice
// through staging, validation and posting without a manual edit, and every sample file must be read
// by our loader and agree with those registers.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QHash>
#include <QSet>

#include "DemoGerada.h"
#include "app/cli/demo/DigitosVerificadores.h"
#include "app/cli/demo/NotaDemo.h"
#include "core/ArquivoIni.h"
#include "core/Bibliot.h"
#include "core/DataHora.h"
#include "core/Erro.h"
#include "core/Log.h"
#include "core/SaidaLogMemoria.h"
#include "core/UiPortRoteirizada.h"
#include "erpdb/DM_BDE.h"
#include "erpdb/QueryErp.h"
#include "nfe/CarregaArquivoNFe.h"
#include "nfe/NFeRTXT.h"

namespace {


// The data module on the demonstration, through drive letter D as the program would open it.
class ErpDemo : public ::testing::Test {
protected:
    // Points drive D at the demonstration folder and installs the scripted UI and the memory log
    // before the data module is built, so whatever it reports while opening lands there. If the
    // session is not active, the UI's message texts explain why.
    void SetUp() override
    {
        qputenv("LUMEXO_DRIVE_D", DemoGerada::padrao().opcoes.pasta.toUtf8());
        UiPort::define(&ui);
        TLog::DefineInstancia(&log);
        dm = std::make_unique<TDM_BDE>(QStringList{QStringLiteral("D")}, sys);
        ASSERT_TRUE(dm->Sessao().ativa()) << ui.textosMensagens().join(QStringLiteral(" | ")).toStdString();
    }
    // Undone in reverse order. The data module goes first, while the UI and log it may still use
    // are installed. Then the global hooks are cleared and drive D is unset, so no later test
    // inherits them.
    void TearDown() override
    {
        dm.reset();
        TLog::DefineInstancia(nullptr);
        UiPort::define(nullptr);
        qunsetenv("LUMEXO_DRIVE_D");
    }

    // Opens the query on the alias's database and reads the first column of its first row; it is
    // meant for a single count(*).
    int conta(const char *alias, const QString &sql)
    {
        TQueryErp q(&dm->Sessao(), QLatin1String(alias));
        q.SetSQL(sql);
        q.Open();
        return q.ValueAt(0).toInt();
    }
    // Reads a key from the CONFIG section of the sale configuration or the entry one; a missing
    // key gives an empty string.
    QString ini(bool entrada, const char *chave)
    {
        const GeradorDemo::Resultado &r = DemoGerada::padrao().resultado;
        return ArquivoIni::Le(entrada ? r.iniEntrada : r.ini, QStringLiteral("CONFIG"), QLatin1String(chave), QString());
    }
    static QString texto(TTabelaErp &t, const char *coluna) { return t.Value(QLatin1String(coluna)).toString(); }

    UiPortRoteirizada ui;
    SaidaLogMemoria saida;
    // Declared after saida, which it writes to, so saida already exists when log is built.
    TLog log{&saida};
    TSys sys;
    // Declared last; TearDown resets it first anyway, while ui and log are still alive.
    std::unique_ptr<TDM_BDE> dm;
};

// One loaded sample.
struct Amostra {
    QString arquivo; // relative to the NF-e folder
    bool nfe = false;
    bool txt = false;
    TNFe doc;
};

const QList<Amostra> &amostras()
{
    // Built on the first call and kept for the whole run, shared by the tests of both fixtures.
    // The paths are sorted so that every run reads the samples in the same order.
    static const QList<Amostra> lista = [] {
        QList<Amostra> r;
        const QString pasta = DemoGerada::padrao().resultado.pastaNFe;
        QDirIterator it(pasta, {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
        QStringList arquivos;
        while (it.hasNext())
            arquivos << it.next();
        arquivos.sort();
        for (const QString &caminho : arquivos) {
            Amostra a;
            // A relative name, such as Entrada/x.xml for an entry sample.
            a.arquivo = caminho.mid(pasta.size() + 1);
            QFile f(caminho);
            f.open(QIODevice::ReadOnly);
            // Every sample ends in .xml, so the text layout is told by the file's content, not by
            // its name.
            a.txt = TNFeRTXT::PareceTxt(f.readAll());
            TNotasFiscais notas;
            try {
                // A file counts as an NF-e only if it loads and holds exactly one invoice.
                a.nfe = CarregaArquivoNFe(notas, caminho) && notas.Count() == 1;
                if (a.nfe)
                    a.doc = notas[0].NFe;
            } catch (const ELumexo &e) {
                // Only the file that is not an NF-e may be refused here, with the loader's own text.
                EXPECT_EQ(e.Message(), QString::fromUtf8(MsgNaoEhNFe)) << a.arquivo.toStdString();
            }
            // Kept even when refused, so that the test below can count the file that is not an
            // NF-e.
            r << a;
        }
        return r;
    }();
    return lista;
}

// Integer division drops the last two raw digits: a raw value of 123456 becomes 1234, truncated
// rather than rounded.
int64_t centavos(const Currency &c) { return c.raw() / 100; }

// The reference the staging derives from a product code: its characters up to the first letter.
QString referencia(const QString &codigo)
{
    // For example, 00123AB gives 00123; a code that starts with a letter gives an empty reference;
    // a code of digits only is kept whole.
    qsizetype i = 0;
    while (i < codigo.size() && !codigo[i].isLetter())
        ++i;
    return codigo.left(i);
}

} // namespace

TEST_F(ErpDemo, EmpresasComParametros)
{
    int empresas = 0;
    // Walks every company row. The parameter tables below are positioned by FindKey, and Value
    // then reads the row that was found.
    for (dm->Empresas.Open(); !dm->Empresas.Eof(); dm->Empresas.Next()) {
        const QString codigo = texto(dm->Empresas, "Codigo da Empresa");
        SCOPED_TRACE(codigo.toStdString());
        ++empresas;
        dm->P_Fatura.Open();
        ASSERT_TRUE(dm->P_Fatura.FindKey({codigo}));
        EXPECT_EQ(texto(dm->P_Fatura, "Gera_VendasVista_Automat"), QStringLiteral("S"));
        EXPECT_EQ(texto(dm->P_Fatura, "Gera_VendasPrazo_Automat"), QStringLiteral("S"));
        dm->Conta.Open();
        // The cash account code comes from the invoicing parameters row just found.
        ASSERT_TRUE(dm->Conta.FindKey({dm->P_Fatura.Value(QStringLiteral("Codigo_Conta_Caixa"))}));
        // The cash account is not a bank account: a re-posting may remove the receivables it holds.
        EXPECT_NE(texto(dm->Conta, "Tipo da Conta"), QStringLiteral("C"));
        dm->TbPrCab.Open();
        EXPECT_TRUE(dm->TbPrCab.FindKey({dm->P_Fatura.Value(QStringLiteral("Tabela_Preco"))}));
        const QString codigoDup = texto(dm->P_Fatura, "NFEN Dup_Codigo do Docto");
        dm->TpDoctos.Open();
        EXPECT_TRUE(dm->TpDoctos.FindKey({codigoDup}));
        // A counter row must exist for this company and document code only when numbering is by
        // document (D).
        if (texto(dm->P_Fatura, "Gera_Duplicatas_Numero") == u"D") {
            dm->NumeroDP.Open();
            EXPECT_TRUE(dm->NumeroDP.FindKey({codigo, codigoDup}));
        }
        dm->P_Duplic.Open();
        ASSERT_TRUE(dm->P_Duplic.FindKey({codigo}));
        dm->PlContas.Open();
        for (const char *plano : {"Plano_Conta_AVista", "Plano_Conta_APrazo", "Plano_Conta_Debito", "Plano_Conta_Credito"})
            EXPECT_TRUE(dm->PlContas.FindKey({dm->P_Duplic.Value(QLatin1String(plano))})) << plano;
        dm->P_Titulo.Open();
        ASSERT_TRUE(dm->P_Titulo.FindKey({codigo}));
        EXPECT_TRUE(dm->PlContas.FindKey({dm->P_Titulo.Value(QStringLiteral("Plano_Conta_APrazo"))}));
        // The NF-e document code of the company's series (staged as "NFE" + series).
        EXPECT_EQ(conta("N_CADASTRO", QStringLiteral("select count(*) from TPDOCTOS where \"Codigo do Documento\" like 'NFE%'")), 2);
    }
    // The document-code count inside the loop is not filtered by company, so each pass checks the
    // same two rows of the whole table. There are two companies in all.
    EXPECT_EQ(empresas, 2);
}

TEST_F(ErpDemo, ConfiguracaoApontaParaOsCadastros)
{
    // The same checks run for the sale configuration and then the entry one. The entry
    // configuration must move stock in (E) instead of out (S), and only the sale configuration
    // must create receivables.
    for (bool entrada : {false, true}) {
        SCOPED_TRACE(entrada ? "entrada" : "venda");
        dm->Destin.Open();
        ASSERT_TRUE(dm->Destin.FindKey({ini(entrada, "DESTIN")}));
        EXPECT_EQ(texto(dm->Destin, "Tipo Movimento Estoque"), entrada ? QStringLiteral("E") : QStringLiteral("S"));
        EXPECT_EQ(texto(dm->Destin, "Atualiza Estoque"), QStringLiteral("S"));
        if (!entrada) {
            EXPECT_EQ(texto(dm->Destin, "Gera Duplicata"), QStringLiteral("S"));
        }
        dm->Represen.Open();
        EXPECT_TRUE(dm->Represen.FindKey({ini(entrada, "REPR")}));
        dm->TbPrCab.Open();
        EXPECT_TRUE(dm->TbPrCab.FindKey({ini(entrada, "TBPRECO")}));
        dm->Transpor.Open();
        EXPECT_TRUE(dm->Transpor.FindKey({ini(entrada, "TRANSPORT")}));
        dm->CondPagto.Open();
        ASSERT_TRUE(dm->CondPagto.FindKey({ini(entrada, "CONDPAGTO")}));
        // The default condition needs its installments: its description must not say "OUTR".
        EXPECT_FALSE(texto(dm->CondPagto, "Descricao CondPagto").contains(QStringLiteral("OUTR")));
        // The NF-e folder named in the configuration must exist.
        EXPECT_TRUE(QFileInfo(ini(entrada, "DIRETORIONFE")).isDir());
    }
    // The one condition that does say OUTR exists, but it is the default of neither configuration.
    EXPECT_EQ(conta("N_VENDAS", QStringLiteral("select count(*) from CONDPGTO where \"Descricao CondPagto\" like '%OUTR%'")), 1);
}

TEST_F(ErpDemo, CadastrosCompletos)
{
    const int produtos = DemoGerada::padrao().opcoes.produtos;
    const int clientes = DemoGerada::padrao().opcoes.clientes;
    // The year has four digits and the month two, matching the text columns they are compared with
    // below.
    const QString ano = DemoGerada::padrao().opcoes.mes.toString(QStringLiteral("yyyy"));
    const QString mes = DemoGerada::padrao().opcoes.mes.toString(QStringLiteral("MM"));
    EXPECT_EQ(conta("N_ESTOQUE", QStringLiteral("select count(*) from ITENS")), produtos);
    EXPECT_EQ(conta("N_ESTOQUE", QStringLiteral("select count(*) from ITEN_COM")), produtos);
    // Every product has its stock parameters and the opening balance of the month in both companies.
    EXPECT_EQ(conta("N_ESTOQUE", QStringLiteral("select count(*) from ESTQPRM")), 2 * produtos);
    // Both companies count, so the expected number is twice the product count; only rows of the
    // generator's month with a positive balance are counted.
    EXPECT_EQ(conta("N_ESTOQUE", QStringLiteral("select count(*) from SDESTQ where \"Ano Referencia\" = '%1' and "
                                                "\"Mes Referencia\" = '%2' and \"Saldo Atual\" > 0").arg(ano, mes)),
              2 * produtos);
    // Bar codes, box codes and references are unique, so that a match finds one product.
    EXPECT_EQ(conta("N_ESTOQUE", QStringLiteral("select count(distinct \"Codigo de Barras\") from ITENS")), produtos);
    EXPECT_EQ(conta("N_ESTOQUE", QStringLiteral("select count(distinct \"Referencia\") from ITENS")), produtos);
    // No box code points to a missing product, and no product below has an NCM missing from the
    // NCM table.
    EXPECT_EQ(conta("N_ESTOQUE", QStringLiteral("select count(*) from ITEN_BAR b where not exists (select 1 from ITENS i "
                                                "where i.\"Codigo do Item\" = b.\"Codigo do Item\")")), 0);
    EXPECT_EQ(conta("N_ESTOQUE", QStringLiteral("select count(*) from ITENS i where not exists (select 1 from NCM n "
                                                "where n.NCM = i.NCM)")), 0);
    // At least one product is inactive, so a sample matching an inactive product is a real case,
    // which the sample test checks.
    EXPECT_GT(conta("N_ESTOQUE", QStringLiteral("select count(*) from ITENS where Inativo = 'S'")), 0);
    EXPECT_EQ(conta("N_ESTOQUE", QStringLiteral("select count(*) from ITENS where CSOSN is null or CSOSN = ''")), 0);

    EXPECT_EQ(conta("N_CADASTRO", QStringLiteral("select count(*) from DESTINAT")), clientes + 4);
    // Rows with an empty CGC are left out, so only numbers that are filled in must not repeat.
    EXPECT_EQ(conta("N_CADASTRO", QStringLiteral("select count(*) from (select CGC from DESTINAT where CGC <> '' group by CGC "
                                                 "having count(*) > 1)")), 0);
    EXPECT_EQ(conta("N_CADASTRO", QStringLiteral("select count(*) from DESTINAT where \"Conta Contabil\" = '411010001/4000'")), 1);
    // Each city's code starts with its state's code.
    EXPECT_EQ(conta("N_CADASTRO", QStringLiteral("select count(*) from CIDADES where \"Codigo_Cidade\" / 100000 <> \"Codigo_UF\"")), 0);
    // Every customer with a number lives in a registered city of the same state.
    EXPECT_EQ(conta("N_CADASTRO", QStringLiteral("select count(*) from DESTINAT d where Tipo = 'C' and CGC <> '' and not exists "
                                                 "(select 1 from CIDADES c where c.Cidade = d.Cidade and c.UF = d.UF)")), 0);
    EXPECT_EQ(conta("N_VENDAS", QStringLiteral("select count(*) from ESTADOS")), 27);
    EXPECT_EQ(conta("N_CADASTRO", QStringLiteral("select count(*) from PAISES where Pais = 'BRASIL' and Codigo_Pais = 1058")), 1);
    // The cash accounts have the month's balance row; the holidays cover the year.
    EXPECT_EQ(conta("N_CTACOR", QStringLiteral("select count(*) from CONTA c where not exists (select 1 from SALDCONT s where "
                                               "s.\"Codigo da Conta\" = c.\"Codigo da Conta\" and s.\"Ano Referencia\" = '%1' and "
                                               "s.\"Mes Referencia\" = '%2')").arg(ano, mes)),
              0);
    // The pattern matches dates written year first, that is, the year followed by a dash.
    EXPECT_GE(conta("N_CADASTRO", QStringLiteral("select count(*) from FERIADOS where \"Data do Feriado\" like '%1-%'").arg(ano)), 12);

    // The installation code switches none of the installation-specific posting rules.
    TQueryErp sistema(&dm->Sessao(), QStringLiteral("N_CADASTRO"));
    // Only the first row of the system table is read.
    sistema.SetSQL(QStringLiteral("select Systable.* from \":N_CADASTRO:Systable\""));
    sistema.Open();
    const QString instalacao = sistema.Value(QStringLiteral("Codigo do Cliente")).toString();
    EXPECT_FALSE(instalacao.isEmpty());
    for (const char *especial : {"0112", "0217", "0227", "0232", "0270", "0377", "0380", "0395", "xx0000"})
        EXPECT_NE(instalacao, QLatin1String(especial));
    // New customers get the code after the last one.
    dm->P_Dest.Open();
    EXPECT_EQ(texto(dm->P_Dest, "Reutiliza_Cod"), QStringLiteral("N"));
}

TEST_F(ErpDemo, AmostrasConferemComOsCadastros)
{
    QHash<QString, QStringList> porChave;
    int estrangeiras = 0, novos = 0, conhecidos = 0, cidadesNovas = 0, v310 = 0, v400Proc = 0, semProtocolo = 0, txt = 0,
        aPrazo = 0, aVista = 0, entradas = 0, naoNFe = 0, porReferencia = 0, porCaixa = 0;
    dm->Empresas.Open();
    dm->Destinat.Open();
    dm->Cidades.Open();
    dm->Estados.Open();
    dm->Itens.Open();
    dm->Iten_Bar.Open();
    // Counts each kind of sample; the totals at the end show that the demonstration holds every
    // case the staging must meet.
    for (const Amostra &a : amostras()) {
        SCOPED_TRACE(a.arquivo.toStdString());
        if (!a.nfe) {
            ++naoNFe;
            continue;
        }
        const TNFe &n = a.doc;
        // The ID without its three-letter prefix is the 44-digit access key.
        const QString chave = n.infNFe.ID.mid(3);
        porChave[chave] << a.arquivo;
        // Booleans add as 0 or 1, so each counter counts the samples where its condition holds. A
        // sample without a protocol is counted only when it is not the text one. A sample with
        // installments counts as a credit sale, one without them as a cash sale.
        v310 += n.infNFe.Versao() < 4;
        txt += a.txt;
        v400Proc += n.infNFe.Versao() >= 4 && !n.procNFe.chNFe.isEmpty();
        semProtocolo += !a.txt && n.procNFe.chNFe.isEmpty();
        entradas += n.Ide.tpNF == tnEntrada;
        if (n.Ide.tpNF == tnEntrada) {
            EXPECT_TRUE(a.arquivo.startsWith(QStringLiteral("Entrada/")));
        }
        (n.Cobr.Dup.Count() > 0 ? aPrazo : aVista)++;

        // The issuer must be an ERP company; one sample is meant to fail here.
        if (!dm->Empresas.Locate(QStringLiteral("CGC Empresa"), {FormataCNPJCPF(n.Emit.CNPJCPF)})) {
            ++estrangeiras;
            continue;
        }
        const bool regimeNormal = EnumToStr(n.Emit.CRT) == u"3";

        // Recipient: registered ones are found by their number; a new one's city code matches its state.
        const auto &e = n.Dest.EnderDest;
        // Checked for every recipient: a city code such as 4312345 gives 4312345 / 100000 = 43,
        // which must be its state's code both in the generator's table and in ESTADOS.
        EXPECT_EQ(e.cMun / 100000, NotaDemo::ufParaCodigo(e.UF));
        ASSERT_TRUE(dm->Estados.FindKey({e.UF}));
        EXPECT_EQ(dm->Estados.Value(QStringLiteral("Codigo_UF")).toInt(), e.cMun / 100000);
        if (dm->Destinat.Locate(QStringLiteral("CGC"), {FormataCNPJCPF(n.Dest.CNPJCPF)})) {
            ++conhecidos;
        } else {
            ++novos;
            // Cities are keyed by upper-case name and state; a new recipient in an unregistered
            // city counts as a new city.
            if (!dm->Cidades.FindKey({e.xMun.toUpper(), e.UF.toUpper()}))
                ++cidadesNovas;
        }

        // Every item finds an active product: by bar code (ITENS, then ITEN_BAR) or by reference.
        for (int i = 0; i < n.Det.Count(); ++i) {
            SCOPED_TRACE(i + 1);
            const TProd &p = n.Det[i].Prod;
            QString codigo;
            // SEM GTIN marks an item without a bar code, and such an item takes the reference
            // path.
            if (!p.cEAN.isEmpty() && p.cEAN != u"SEM GTIN") {
                if (dm->Itens.Locate(QStringLiteral("Codigo de Barras"), {p.cEAN})) {
                    codigo = texto(dm->Itens, "Codigo do Item");
                } else if (dm->Iten_Bar.FindKey({p.cEAN})) {
                    codigo = texto(dm->Iten_Bar, "Codigo do Item");
                    ++porCaixa;
                }
                ASSERT_FALSE(codigo.isEmpty()) << p.cEAN.toStdString();
                // Positions ITENS on the product found, which the ITEN_BAR path did not do, so the
                // checks below read the right row.
                ASSERT_TRUE(dm->Itens.FindKey({codigo}));
            } else {
                // Matched by reference, an item takes no CSOSN from the register: only the Simples
                // Nacional issuer's items (which carry one) can come that way.
                EXPECT_FALSE(regimeNormal);
                // The Locate also positions ITENS for the checks below.
                ASSERT_TRUE(dm->Itens.Locate(QStringLiteral("Referencia"), {referencia(p.cProd)}));
                ++porReferencia;
            }
            // Whichever way it was found, the product must be active and share the item's NCM.
            EXPECT_NE(texto(dm->Itens, "Inativo"), QStringLiteral("S"));
            EXPECT_EQ(texto(dm->Itens, "NCM"), p.NCM);
        }
    }
    // Exactly one key twice (the duplicate), one foreign issuer, one file that is not an NF-e.
    int duplicadas = 0;
    for (auto it = porChave.cbegin(); it != porChave.cend(); ++it)
        if (it.value().size() > 1) {
            ++duplicadas;
            // The duplicated key must appear in exactly two files.
            EXPECT_EQ(it.value().size(), 2);
        }
    EXPECT_EQ(duplicadas, 1);
    EXPECT_EQ(estrangeiras, 1);
    EXPECT_EQ(naoNFe, 1);
    EXPECT_EQ(entradas, 1);
    EXPECT_EQ(txt, 1);
    EXPECT_EQ(semProtocolo, 1);
    EXPECT_GE(v310, 2);
    // Samples of version 4 with a protocol outnumber all the other kinds put together.
    EXPECT_GT(v400Proc, v310 + txt + semProtocolo);
    EXPECT_GE(aPrazo, 3);
    EXPECT_GE(aVista, 3);
    EXPECT_GE(novos, 2);
    EXPECT_GE(conhecidos, 2);
    EXPECT_GE(cidadesNovas, 1);
    EXPECT_GE(porReferencia, 2);
    EXPECT_GE(porCaixa, 1);
}

// The access key, the document's own numbers and the totals agree in every sample, as the
// authorising service would demand.
TEST(AmostrasDemo, ChavesETotais)
{
    // A plain test, not the fixture: it needs only the loaded samples, not the data module.
    for (const Amostra &a : amostras()) {
        if (!a.nfe)
            continue;
        SCOPED_TRACE(a.arquivo.toStdString());
        const TNFe &n = a.doc;
        const QString chave = n.infNFe.ID.mid(3);
        ASSERT_TRUE(n.infNFe.ID.startsWith(QStringLiteral("NFe")));
        EXPECT_TRUE(DigitosVerificadores::ChaveValida(chave));
        if (!n.procNFe.chNFe.isEmpty()) {
            EXPECT_EQ(n.procNFe.chNFe, chave);
        }
        // The key's fields by position: state at 0-1, year and month of issue at 2-5, issuer at
        // 6-19, 55 at 20-21, series at 22-24, number at 25-33, random code at 35-42 and check
        // digit at 43.
        EXPECT_EQ(chave.left(2).toInt(), n.Ide.cUF);
        EXPECT_EQ(chave.mid(2, 4), DataHora::paraData(n.Ide.dEmi).toString(QStringLiteral("yyMM")));
        EXPECT_EQ(chave.mid(6, 14), n.Emit.CNPJCPF);
        EXPECT_EQ(chave.mid(20, 2), QStringLiteral("55"));
        EXPECT_EQ(chave.mid(22, 3).toInt(), n.Ide.serie);
        EXPECT_EQ(chave.mid(25, 9).toInt(), n.Ide.nNF);
        EXPECT_EQ(chave.mid(35, 8).toInt(), n.Ide.cNF);
        EXPECT_EQ(chave.right(1).toInt(), n.Ide.cDV);
        // The issuer's city code must start with the key's state code.
        EXPECT_EQ(n.Emit.EnderEmit.cMun / 100000, n.Ide.cUF);
        // The random code must differ from the invoice number.
        EXPECT_NE(n.Ide.cNF, n.Ide.nNF);

        // The sums are kept in whole cents, so the comparison with the totals is exact.
        int64_t vProd = 0, vDesc = 0, vFrete = 0, vBC = 0, vICMS = 0, vBCST = 0, vST = 0, vIPI = 0, vPIS = 0, vCOFINS = 0;
        for (int i = 0; i < n.Det.Count(); ++i) {
            SCOPED_TRACE(i + 1);
            const TProd &p = n.Det[i].Prod;
            const TImposto &imp = n.Det[i].Imposto;
            // The unit price is scaled by 10000 and rounded to an integer before the product is
            // taken.
            EXPECT_EQ(centavos(p.vProd), ProdutoArredondado(p.qCom.raw(), std::llround(p.vUnCom * 10000), 1000000));
            // Each tax is the base in cents times the rate's raw value over 1000000: a base of
            // 10000 cents with a raw rate of 180000 gives 10000 × 180000 / 1000000 = 1800 cents.
            EXPECT_EQ(centavos(imp.ICMS.vICMS), ProdutoArredondado(centavos(imp.ICMS.vBC), imp.ICMS.pICMS.raw(), 1000000));
            EXPECT_EQ(centavos(imp.IPI.vIPI), ProdutoArredondado(centavos(imp.IPI.vBC), imp.IPI.pIPI.raw(), 1000000));
            EXPECT_EQ(centavos(imp.PIS.vPIS), ProdutoArredondado(centavos(imp.PIS.vBC), imp.PIS.pPIS.raw(), 1000000));
            EXPECT_EQ(centavos(imp.COFINS.vCOFINS), ProdutoArredondado(centavos(imp.COFINS.vBC), imp.COFINS.pCOFINS.raw(), 1000000));
            // The CFOP's first digit follows the direction and the destination's state.
            const bool interna = n.Dest.EnderDest.UF == n.Emit.EnderEmit.UF;
            // For example, a sale to another state must start with 6, and an entry from the same
            // state with 1.
            const QChar esperado = n.Ide.tpNF == tnEntrada ? (interna ? u'1' : u'2') : (interna ? u'5' : u'6');
            EXPECT_EQ(p.CFOP.at(0), esperado);
            vProd += centavos(p.vProd);
            vDesc += centavos(p.vDesc);
            vFrete += centavos(p.vFrete);
            vBC += centavos(imp.ICMS.vBC);
            vICMS += centavos(imp.ICMS.vICMS);
            vBCST += centavos(imp.ICMS.vBCST);
            vST += centavos(imp.ICMS.vICMSST);
            vIPI += centavos(imp.IPI.vIPI);
            vPIS += centavos(imp.PIS.vPIS);
            vCOFINS += centavos(imp.COFINS.vCOFINS);
        }
        const TICMSTot &t = n.Total.ICMSTot;
        EXPECT_EQ(centavos(t.vProd), vProd);
        EXPECT_EQ(centavos(t.vDesc), vDesc);
        EXPECT_EQ(centavos(t.vFrete), vFrete);
        EXPECT_EQ(centavos(t.vBC), vBC);
        EXPECT_EQ(centavos(t.vICMS), vICMS);
        EXPECT_EQ(centavos(t.vBCST), vBCST);
        EXPECT_EQ(centavos(t.vST), vST);
        EXPECT_EQ(centavos(t.vIPI), vIPI);
        EXPECT_EQ(centavos(t.vPIS), vPIS);
        EXPECT_EQ(centavos(t.vCOFINS), vCOFINS);
        // The total is built from the summed columns: products minus discounts, plus vST, freight,
        // vSeg, vOutro and IPI.
        EXPECT_EQ(centavos(t.vNF), vProd - vDesc + vST + vFrete + centavos(t.vSeg) + centavos(t.vOutro) + vIPI);
        int64_t parcelas = 0, pago = 0;
        for (int k = 0; k < n.Cobr.Dup.Count(); ++k) {
            parcelas += centavos(n.Cobr.Dup[k].vDup);
            // Every installment falls due after the issue date.
            EXPECT_GT(n.Cobr.Dup[k].dVenc, n.Ide.dEmi);
        }
        for (int k = 0; k < n.pag.Count(); ++k)
            pago += centavos(n.pag[k].vPag);
        // On credit sales only, the installments and the invoice's net value must both match the
        // total.
        if (n.Cobr.Dup.Count() > 0) {
            EXPECT_EQ(parcelas, centavos(t.vNF));
            EXPECT_EQ(centavos(n.Cobr.Fat.vLiq), centavos(t.vNF));
        }
        // Payments match the total on every sample, cash or credit.
        EXPECT_EQ(pago, centavos(t.vNF));
    }
}
