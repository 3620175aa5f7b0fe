/*
 * Tests that post one staged sale invoice through importa() and check the result by diffing table
 * snapshots taken before and after, so each test states exactly which rows every ERP table gains,
 * loses or changes. VendaTeste stages the same 50.00 sale before every posting, and most tests
 * post it once, change something, then post again. The cases cover a full first posting traced by
 * hand, reposting of the same invoice, reordered staged field definitions, receivables that
 * already have payments, and locks held by another station's process. They also cover single-file
 * mode, duplicates refused inside the transaction, a departure-date warning, and refusing to start
 * inside an open transaction. Besides the rows, each case checks whether the XML file moved to the
 * month's archive folder or stayed in PastaXML.
 */
#include <QDir>
#include <QFile>

#include "PostagemTeste.h"
#include "tests/erpdb/OutraEstacao.h"
#include "core/Currency.h"
#include "data/DataSetMemoria.h"
#include "erpdb/ErroBanco.h"
#include "erpdb/TransacaoErp.h"

namespace {

// The emission month 2024/05 is what names the archive folder "2024.05/" and the month rows
// written to SDESTQ and SALDCONT.
const QDate kEmissao(2024, 5, 15); // a Wednesday

// Expected money values are built as Currency, not double, so they compare against the money
// columns with the type the posting writes.
QVariant moeda(double v)
{
    return QVariant::fromValue(Currency::fromDouble(v));
}

// A sale of 50.00: 10.00 in cash at the emission, two bank slips of 20.00 on 15 June (a Saturday)
// and 15 July (a Monday); two items, one with an opening balance and one without.
class VendaTeste : public PostagemTeste {
protected:
    // Each test calls this again before every importa(), so every posting starts from freshly
    // staged rows.
    void preparaVenda()
    {
        nota(kEmissao, 50.0);
        // No CSOSN is staged for this item, and the test expects "102" to be written for it.
        item(1, {{"Codigo_do_Item", "000001"}, {"Quantidade", 2.0}, {"Preco_Total", 20.0}});
        // CSOSN "0" is staged here, and the written item is expected to carry an empty CSOSN.
        item(2, {{"Codigo_do_Item", "000002"}, {"Quantidade", 1.0}, {"Preco_Total", 30.0}, {"CSOSN", "0"}});
        // The "DI" installment falls on the emission date, so it becomes the cash movement and
        // gets no receivable.
        parcela(1, kEmissao, 10.0, "DI");
        // Only the "BO" installments become receivables, lettered A and B in the order staged.
        parcela(2, QDate(2024, 6, 15), 20.0, "BO");
        parcela(3, QDate(2024, 7, 15), 20.0, "BO");
    }
};

} // namespace

TEST_F(VendaTeste, VendaGravaNotaEstoqueCaixaEDuplicatasComoCalculadoAMao)
{
    preparaVenda();
    // The snapshot is taken after staging and before posting, so the diff holds only what
    // importa() wrote.
    const Fotografia antes = fotografia();
    // Read before posting, so a posting that crosses midnight still passes the inclusion-date
    // check.
    const QDate dia = QDate::currentDate();
    const TResultadoImportacao r = importa();
    // When the posting is not Importado, the joined error list is printed to show why.
    ASSERT_EQ(r.situacao, TResultadoImportacao::Situacao::Importado) << r.erros.join(" | ").toStdString();
    const QMap<QString, MudancasTabela> m = diferenca(antes, fotografia());

    ASSERT_EQ(m.value("NOTAC").adicionadas.size(), 1);
    EXPECT_TRUE(TemColunas(m.value("NOTAC").adicionadas[0],
                           {{"Codigo da Empresa", "0001"}, {"Numero do Documento", "000123"}, {"Serie do Documento", "1"},
                            {"Observacao na Nota Fiscal", "OBS DA NOTA"}, {"Sistema Gerador", "IX"}, {"Peso Bruto", 1.2346},
                            {"Exportado_Caixa", "S"}, {"Valor Nota Fiscal", moeda(50)}, {"Data de Emissao", kEmissao},
                            {"Chave_Acesso_NFe", "35240511222333000181550010000001231000001230"}}));
    ASSERT_EQ(m.value("NOTAI").adicionadas.size(), 2);
    // Item 1 keeps its staged quantity of 2 and carries the invoice number into the item row.
    EXPECT_TRUE(TemColunas(m.value("NOTAI").adicionadas[0], {{"Item do Documento", 1}, {"Codigo do Item", "000001"}, {"CSOSN", "102"},
                                                              {"Numero do Documento", "000123"}, {"Quantidade", 2.0}}));
    EXPECT_TRUE(TemColunas(m.value("NOTAI").adicionadas[1], {{"Item do Documento", 2}, {"CSOSN", ""}, {"Preco Total", moeda(30)}}));
    ASSERT_EQ(m.value("NOTAV").adicionadas.size(), 3);
    // The cash installment is sequence "1", and its discount limit date is expected to be
    // 1899-12-30 rather than null.
    EXPECT_TRUE(TemColunas(m.value("NOTAV").adicionadas[0], {{"Sequencia", "1"}, {"Forma de Pagamento", "DI"},
                                                              {"Duplicata_DtLimDesconto", QDate(1899, 12, 30)}}));

    // Stock: 10 units worth 50.00 minus 2 at 5.00; the product without a balance starts at zero.
    ASSERT_EQ(m.value("SDESTQ").alteradas.size(), 1);
    // The unit cost is 50.00 / 10 = 5.00, so selling 2 removes 10.00 and leaves 8 units worth
    // 40.00. The last cost stays 5.00 and the opening balance of 10 is left alone.
    EXPECT_TRUE(TemColunas(m.value("SDESTQ").alteradas[0], {{"Codigo do Item", "000001"}, {"Saldo Atual", 8.0},
                                                             {"Custo Total Atual", moeda(40)}, {"Ultimo Custo Atual", moeda(5)},
                                                             {"Saldo Inicial", 10.0}}));
    ASSERT_EQ(m.value("SDESTQ").adicionadas.size(), 1);
    // No balance row existed for item 000002, so one is added for 2024/05 and goes negative to -1
    // with zero cost and a null opening balance. The posting does not refuse a sale beyond the
    // stock.
    EXPECT_TRUE(TemColunas(m.value("SDESTQ").adicionadas[0], {{"Codigo do Item", "000002"}, {"Ano Referencia", "2024"},
                                                               {"Mes Referencia", "05"}, {"Saldo Atual", -1.0},
                                                               {"Custo Total Atual", moeda(0)}, {"Saldo Inicial", QVariant()}}));
    ASSERT_EQ(m.value("ESTQPRM").adicionadas.size(), 1);

    // Cash: the 10.00 received at the emission.
    ASSERT_EQ(m.value("MOVCONT").adicionadas.size(), 1);
    // The cash entry is an inflow ("E") of exactly the 10.00 cash installment, dated at the
    // emission for both date and competence. Account, company and customer names are copied in
    // from their records.
    EXPECT_TRUE(TemColunas(m.value("MOVCONT").adicionadas[0],
                           {{"Numero do Lancamento", "000001"}, {"Codigo da Conta", "0001"}, {"Codigo da Empresa", "0001"},
                            {"Nome Fantasia Empresa", "LOJA CENTRO"}, {"Tipo da Conta", "X"}, {"Descricao da Conta", "CAIXA GERAL"},
                            {"Tipo de Operacao", "07"}, {"Descricao Operacao", "RECEBIMENTO DIVERSOS"}, {"Tipo Movimento", "E"},
                            {"Data", kEmissao}, {"Data Competencia", kEmissao}, {"Valor", moeda(10)}, {"Codigo do Documento", "NFE"},
                            {"Tipo do Documento", "NFE"}, {"Numero do Documento", "000123"},
                            {"Descricao do Historico", "REC. NFE 000123 VENCTO COMO ENTRADA"}, {"Tipo", "C"},
                            {"Codigo do Emitdest", "0100"}, {"Nome Fantasia EmitDest", "CLIENTE UM"}, {"Razao Social", ""},
                            {"Tipo do Lancamento", "I"}, {"Descricao do Lancamento", "VENDA A VISTA"}, {"Sistema Gerador", "DI"},
                            {"Empresa Gerador", "0001"}, {"Codigo Plano_Conta", "1.1.01"}, {"Descricao Plano_Conta", "VENDAS A VISTA"},
                            {"Codigo_Usuario", "9999"}, {"Numero_Controle_Dia", ""}}));
    const QDate incluida = m.value("MOVCONT").adicionadas[0].value("Data_Inclusao").toDate();
    // The inclusion date is the posting's clock date, allowed to be the next day when midnight
    // passes during importa().
    EXPECT_TRUE(incluida == dia || incluida == dia.addDays(1)) << incluida.toString(Qt::ISODate).toStdString();
    ASSERT_EQ(m.value("SALDCONT").adicionadas.size(), 1);
    // A new month row is created with Entradas 10.00, and Saidas is expected to be null rather
    // than zero.
    EXPECT_TRUE(TemColunas(m.value("SALDCONT").adicionadas[0], {{"Codigo da Conta", "0001"}, {"Ano Referencia", "2024"},
                                                                 {"Mes Referencia", "05"}, {"Entradas", moeda(10)},
                                                                 {"Saidas", QVariant()}}));

    // Receivables: the two slips, letters A and B, collection dates past the weekend rule.
    ASSERT_EQ(m.value("DUPC").adicionadas.size(), 1);
    // The receivable header is one row for the whole invoice and carries its full 50.00, not the
    // 40.00 held in slips.
    EXPECT_TRUE(TemColunas(m.value("DUPC").adicionadas[0],
                           {{"Codigo da Empresa", "0001"}, {"Numero do Documento", "000123"}, {"Serie do Documento", "1"},
                            {"Codigo do Documento", "DUP"}, {"Tipo do Documento", "DUP"}, {"Codigo", "0100"},
                            {"Razao Social Fatura", "CLIENTE UM LTDA"}, {"Endereco Fatura", "RUA A, 1"}, {"UF Fatura", "SP"},
                            {"Codigo da Conta", "0001"}, {"Descricao da Conta", "CAIXA GERAL"}, {"Pedido Cliente", "NFE/000123"},
                            {"Valor Nota Fiscal", moeda(50)}, {"Duplicata Emitida", "S"}, {"Promissoria Emitida", "S"},
                            {"Carne Emitido", "S"}, {"Boleta Emitida", ""}, {"Cta Receber Atualizado", "S"},
                            {"Sistema Gerador", "IX"}, {"Tipo Docto Gerador", "NFE"}, {"Numero Docto Gerador", "000123"},
                            {"Comissao do Representante", 3.0}, {"Condicoes Especiais", ""}}));
    ASSERT_EQ(m.value("DUPNF").adicionadas.size(), 1);
    // This row links the receivable header back to the invoice, with number, series and value,
    // under sequence "01".
    EXPECT_TRUE(TemColunas(m.value("DUPNF").adicionadas[0], {{"Numero do Documento", "000123"}, {"Sequencia", "01"},
                                                              {"Codigo do Documento", "NFE"}, {"Numero da Nota", "000123"},
                                                              {"Serie da Nota", "1"}, {"Valor da Nota Fiscal", moeda(50)}}));
    ASSERT_EQ(m.value("DUPI").adicionadas.size(), 2);
    // The first slip is installment 2 of the invoice, because installment 1 was cash. It keeps its
    // due date and value and carries the interest terms of 2.5 monthly over 30 days.
    EXPECT_TRUE(TemColunas(m.value("DUPI").adicionadas[0], {{"Ordem do Documento", "A"}, {"Sequencia Gerador Nota", "2"},
                                                             {"Data Vencimento", QDate(2024, 6, 15)}, {"Taxa de Juros", 2.5},
                                                             {"Tipo Taxa de Juros", "M"}, {"NDias Taxa de Juros", 30},
                                                             {"Codigo_Sacado", "0100"}, {"Valor Duplicata", moeda(20)}}));
    ASSERT_EQ(m.value("DUPLIC").adicionadas.size(), 2);
    const Linha dupA = m.value("DUPLIC").adicionadas[0];
    // The receivable number is the invoice number plus the slip's letter. "Documento Referente"
    // joins the invoice and its installment number. The due date, Saturday 15 June, is expected to
    // be collected on Tuesday 18 June.
    EXPECT_TRUE(TemColunas(dupA, {{"Numero do Lancamento", "000001"}, {"Numero do Documento", "000123/A"},
                                  {"Codigo do Destinatario", "0100"}, {"Razao Social", "CLIENTE UM LTDA"},
                                  {"Data de Vencimento", QDate(2024, 6, 15)}, {"Data a Receber", QDate(2024, 6, 18)},
                                  {"Valor do Documento", moeda(20)}, {"Saldo do Documento", moeda(20)}, {"Codigo da Conta", "0001"},
                                  {"Descricao da Conta", "CAIXA GERAL"}, {"Tipo do Pagamento", "BO"}, {"Descricao Tipo Pagamento", "BOLETO"},
                                  {"Tipo do Lancamento", "E"}, {"Descricao do Lancamento", "CARTEIRA"},
                                  {"Observacoes", "NFE/000123 * VENDA MERCADORIA"}, {"Numero_Carregamento_Orig", "000777"},
                                  {"Sistema Gerador", "DI"}, {"Tipo Docto Gerador", "NFE"}, {"Numero Docto Gerador", "000123"},
                                  {"Sequencia Gerador", "2"}, {"Documento Referente", "NFE/000123-2"}, {"Codigo do Cobrador", "0009"},
                                  {"Descricao do Cobrador", "COBRADOR NOVE"}, {"Codigo Plano_Conta", "1.1.02"},
                                  {"Descricao Plano_Conta", "VENDAS A PRAZO"}, {"Tipo Taxa de Juros", "M"}, {"NDias Taxa de Juros", 30},
                                  {"Codigo do Documento", "DUP"}, {"Serie do Documento", "1"}, {"TaxaComissao", QVariant()}}));
    // Slip B falls due on Monday 15 July and is expected to be collected the next day, 16 July. It
    // points to installment 3.
    EXPECT_TRUE(TemColunas(m.value("DUPLIC").adicionadas[1], {{"Numero do Documento", "000123/B"}, {"Data a Receber", QDate(2024, 7, 16)},
                                                               {"Sequencia Gerador", "3"}}));

    ASSERT_EQ(m.value("FICHACLI").adicionadas.size(), 1);
    // The customer had no purchase record before, so the new one takes this invoice as first, last
    // and largest purchase.
    EXPECT_TRUE(TemColunas(m.value("FICHACLI").adicionadas[0],
                           {{"Codigo", "0100"}, {"Maior Fatura", moeda(50)}, {"Data da Maior Fatura", kEmissao},
                            {"Data da Primeira Compra", kEmissao}, {"Valor da Primeira Compra", moeda(50)},
                            {"Data da Ultima Compra", kEmissao}, {"Valor da Ultima Compra", moeda(50)}}));
    // These tables must not appear in the diff at all: no row added, removed or changed.
    for (const char *semMudanca : {"NOTAR", "TITULOS", "NUMERODP"})
        EXPECT_FALSE(m.contains(semMudanca)) << semMudanca;

    // The file goes to the month's archive folder once the invoice is committed.
    EXPECT_TRUE(r.arquivado);
    // The file leaves PastaXML only after the commit and lands under the emission month's folder.
    EXPECT_FALSE(QFile::exists(estado.PastaXML + arquivo));
    EXPECT_TRUE(QFile::exists(estado.PastaImportado + "2024.05/" + arquivo));
    // The posting reports the same number the cash movement was given.
    EXPECT_EQ(r.lancamento, "000001");
    const QString log = linhasLog().join('\n');
    for (const char *linha : {"Ok     : NotaC gravada  com sucesso", "CR 000123 - 3 cadastrado com sucesso", "XML movido para a pasta ",
                              "Lançamento 000001 - Documento NF-e Importado com sucesso"})
        EXPECT_TRUE(log.contains(QString::fromUtf8(linha))) << linha << "\n" << log.toStdString();
    // A successful posting writes no error line at all, not only the expected success lines.
    EXPECT_FALSE(log.contains("Erro   :")) << log.toStdString();
}

// Posts the same invoice twice and checks that the second posting replaces the first instead of
// adding to it.
TEST_F(VendaTeste, SegundaPostagemDaMesmaNotaSubstituiOsLancamentosSemDobrar)
{
    preparaVenda();
    // The first posting must succeed, or the second would not be a repost.
    ASSERT_EQ(importa().situacao, TResultadoImportacao::Situacao::Importado);
    esqueceChaves();
    const Fotografia primeira = fotografia();
    preparaVenda();
    ASSERT_EQ(importa().situacao, TResultadoImportacao::Situacao::Importado);
    // Diffing against the first posting shows only what the repost left different.
    const QMap<QString, MudancasTabela> m = diferenca(primeira, fotografia());

    // One cash movement and two receivables: the reversal removed the first posting's, whose
    // numbers are free again; the balance is the same 10.00.
    const QList<Linha> movimentos = linhas("N_CTACOR", "MOVCONT");
    ASSERT_EQ(movimentos.size(), 1);
    // The repost reuses number 000001 because the reversal freed it, so the cash table ends
    // identical and drops out of the diff.
    EXPECT_TRUE(TemColunas(movimentos[0], {{"Numero do Lancamento", "000001"}, {"Valor", moeda(10)}, {"Tipo do Lancamento", "I"}}));
    EXPECT_FALSE(m.contains("MOVCONT"));
    const QList<Linha> saldos = linhas("N_CTACOR", "SALDCONT");
    ASSERT_EQ(saldos.size(), 1);
    EXPECT_TRUE(TemColunas(saldos[0], {{"Entradas", moeda(10)}}));
    const QList<Linha> duplic = linhas("N_CTAREC", "DUPLIC");
    ASSERT_EQ(duplic.size(), 2);
    EXPECT_TRUE(TemColunas(duplic[0], {{"Numero do Lancamento", "000001"}, {"Numero do Documento", "000123/A"}}));
    // Both receivables come back with their original numbers 000001 and 000002, in letter order.
    EXPECT_TRUE(TemColunas(duplic[1], {{"Numero do Lancamento", "000002"}, {"Numero do Documento", "000123/B"}}));
    EXPECT_EQ(linhas("N_VENDAS", "DUPC").size(), 1);
    EXPECT_EQ(linhas("N_VENDAS", "DUPNF").size(), 1);
    EXPECT_EQ(linhas("N_VENDAS", "DUPI").size(), 2);
    // The invoice rows are edited in place; the stock the first posting moved was put back before
    // it moved again, so the balances are those of one posting.
    EXPECT_EQ(linhas("N_VENDAS", "NOTAC").size(), 1);
    EXPECT_EQ(linhas("N_VENDAS", "NOTAI").size(), 2);
    EXPECT_EQ(linhas("N_VENDAS", "NOTAV").size(), 3);
    // The stock was returned before it moved again, so the balances match one posting exactly.
    EXPECT_FALSE(m.contains("SDESTQ"));
}

// The staged items and installments laid out again with their fields in the reverse order between
// two postings of the same invoice (same dataset objects, same tables): the second posting writes
// every column as the first did, not the values of the fields that took the old places.
TEST_F(VendaTeste, CamposDosItensEmOutraOrdemGravamAsMesmasLinhas)
{
    // The rows of this first posting are the reference the reordered posting must reproduce.
    preparaVenda();
    ASSERT_EQ(importa().situacao, TResultadoImportacao::Situacao::Importado);
    const QList<Linha> itens = linhas("N_VENDAS", "NOTAI");
    const QList<Linha> parcelas = linhas("N_VENDAS", "NOTAV");
    ASSERT_EQ(itens.size(), 2);
    ASSERT_EQ(parcelas.size(), 3);
    esqueceChaves();

    // The staged item and installment datasets are rebuilt in place with their field definitions
    // reversed. A posting that reads or writes fields by position instead of by name would then
    // swap columns.
    for (TDataSetMemoria *ds : {&notaI->daoNOTAI->cdsTabela(), &notaV->daoNOTAV->cdsTabela()}) {
        const QList<TFieldDef> defs = ds->FieldDefs();
        ds->ClearFieldDefs();
        for (auto d = defs.crbegin(); d != defs.crend(); ++d)
            ds->AddFieldDef(d->Name, d->DataType, d->Size);
        ds->CreateDataSet();
        // This confirms the reversal took effect: the former last field is now field 0.
        ASSERT_EQ(ds->Field(0).Name, defs.last().Name);
    }
    preparaVenda();
    const TResultadoImportacao r = importa();
    ASSERT_EQ(r.situacao, TResultadoImportacao::Situacao::Importado) << r.erros.join(" | ").toStdString();
    // Every row after the second posting must match the first posting's row at the same index, for
    // both tables.
    for (const auto &[tabela, antes] : {std::pair{"NOTAI", itens}, std::pair{"NOTAV", parcelas}}) {
        SCOPED_TRACE(tabela);
        const QList<Linha> depois = linhas("N_VENDAS", tabela);
        ASSERT_EQ(depois.size(), antes.size());
        for (qsizetype k = 0; k < antes.size(); ++k)
            EXPECT_TRUE(TemColunas(depois[k], antes[k])) << "linha " << k;
    }
}

// Partially pays one receivable, then reposts the invoice.
TEST_F(VendaTeste, ReceberJaBaixadoNaoEhEstornadoNemDuplicado)
{
    preparaVenda();
    ASSERT_EQ(importa().situacao, TResultadoImportacao::Situacao::Importado);
    // Receivable 000002, slip B, gets a balance of 5.00 against its value of 20.00, which marks it
    // as having a payment.
    altera(dm().Duplic, {"000002"}, {{"Saldo do Documento", moeda(5)}});
    // Closing the table means the posting has to read the changed balance from the store.
    dm().Duplic.Close();
    esqueceChaves();
    const Fotografia primeira = fotografia();
    preparaVenda();
    linhasLog();
    ASSERT_EQ(importa().situacao, TResultadoImportacao::Situacao::Importado);
    // The diff is against the state after the first posting and the partial payment.
    const QMap<QString, MudancasTabela> m = diferenca(primeira, fotografia());
    // The receivables stay as they are and none is added; the duplicate document is removed all
    // the same, since its removal does not depend on the receivables'.
    EXPECT_FALSE(m.contains("DUPLIC"));
    // The slip rows and the header are removed, and none is written back.
    EXPECT_EQ(m.value("DUPI").removidas.size(), 2);
    EXPECT_EQ(m.value("DUPC").removidas.size(), 1);
    EXPECT_EQ(m.value("DUPNF").removidas.size(), 1);
    EXPECT_TRUE(m.value("DUPI").adicionadas.isEmpty());
    const QString log = linhasLog().join('\n');
    EXPECT_TRUE(log.contains("O estorno ou atualização no Contas a Receber, Referente a este documento: 0001/NFE/000123"));
    // The log names the receivable that blocked the reversal, slip B.
    EXPECT_TRUE(log.contains("não foi efetuado, pois já teve baixa(s) ! Verificar o documento  0001 / DUP / 000123/B /  no Contas a Receber!"))
        << log.toStdString();
}

// A failure on the last write of the posting must roll back every earlier write and leave the file
// in place.
TEST_F(VendaTeste, ErroNoMeioDaPostagemNaoDeixaNadaEOArquivoFica)
{
    preparaVenda();
    const Fotografia antes = fotografia();
    // The customer record is the last write: a failure there must undo everything before it.
    {
        // The customer row is inserted beforehand so the posting has an existing row to update.
        // The block closes the table before another station locks that row.
        TTabelaErp outra(&dm().Sessao(), "Outra", "N_CADASTRO", "FICHACLI");
        insere(outra, {{"Codigo", "0100"}});
    }
    // Another station, in a process of its own on the same ERP, holds the customer's record.
    OutraEstacao outra(dm().Sessao().pastaUnidade(), {"trava", "N_CADASTRO", "FICHACLI", "0100"});
    // The other process reports "TRAVADO" only once it holds the lock, so the posting below is
    // sure to meet it.
    ASSERT_EQ(outra.pronta(), "TRAVADO");
    linhasLog();
    const TResultadoImportacao r = importa();
    // The lock is released only after importa() returns, so the whole posting runs against it.
    outra.encerra();
    EXPECT_EQ(r.situacao, TResultadoImportacao::Situacao::Erro);
    EXPECT_TRUE(r.erros.join(' ').contains("FICHACLI")) << r.erros.join(' ').toStdString();
    // The posting waits for the row before it gives up.
    EXPECT_TRUE(linhasLog().join('\n').contains(QString::fromUtf8("aguardando outra estação")));

    QMap<QString, MudancasTabela> m = diferenca(antes, fotografia());
    m.remove("FICHACLI"); // the row this test added itself
    // Apart from the row the test added, no table differs at all.
    EXPECT_TRUE(m.isEmpty()) << m.keys().join(",").toStdString();
    EXPECT_TRUE(QFile::exists(estado.PastaXML + arquivo));
    // The archive folder is never created, because nothing was committed.
    EXPECT_FALSE(QDir(estado.PastaImportado).exists());
    // The depth returns to zero, so the failed posting leaves no transaction open.
    EXPECT_EQ(dm().Sessao().profundidadeTransacao(), 0);
}

// With EscolheArquivo set, importa() asks for confirmation first and never moves the file.
TEST_F(VendaTeste, ArquivoUnicoPerguntaAntesENaoMoveOArquivo)
{
    estado.EscolheArquivo = true;
    preparaVenda();
    const Fotografia antes = fotografia();
    // The queued "No" answers the confirmation: the posting is cancelled and writes nothing.
    erp.ui.proximaResposta(ResultadoModal::mrNo);
    EXPECT_EQ(importa().situacao, TResultadoImportacao::Situacao::Cancelado);
    EXPECT_TRUE(diferenca(antes, fotografia()).isEmpty());
    ASSERT_FALSE(erp.ui.mensagens().isEmpty());
    EXPECT_EQ(erp.ui.mensagens().last().texto, "Confirma Importar NF-e 000123 ?");

    // The second attempt is answered "Yes" and posts.
    erp.ui.proximaResposta(ResultadoModal::mrYes);
    linhasLog();
    const TResultadoImportacao r = importa();
    EXPECT_EQ(r.situacao, TResultadoImportacao::Situacao::Importado);
    // In this mode the invoice is committed but the file stays in PastaXML.
    EXPECT_FALSE(r.arquivado);
    EXPECT_TRUE(QFile::exists(estado.PastaXML + arquivo));
    const QString log = linhasLog().join('\n');
    EXPECT_TRUE(log.contains("Importando dados NF-e"));
    EXPECT_FALSE(log.contains("XML movido"));
    EXPECT_FALSE(QDir(estado.PastaBaseLogs + "/Logs").entryList(QDir::Files).isEmpty()) << "o log é salvo no modo de arquivo único";
    // After posting, the staged invoice dataset is left empty.
    EXPECT_TRUE(notaC->daoNOTAC->cdsTabela().IsEmpty()) << "a nota preparada é esvaziada";
}

// A row another station keeps locked is waited for a few seconds; then the whole invoice is given
// up (never posted without that row), the file stays, and the result names the table and row.
TEST_F(VendaTeste, LinhaTravadaPorOutraEstacaoDesfazANotaInteira)
{
    preparaVenda();
    // The first posting succeeds, and its archived file is then moved back so the invoice can be
    // posted again.
    ASSERT_EQ(importa().situacao, TResultadoImportacao::Situacao::Importado);
    esqueceChaves();
    QFile(estado.PastaImportado + "2024.05/" + arquivo).rename(estado.PastaXML + arquivo);
    const Fotografia antes = fotografia();
    // Another station, in a process of its own on the same ERP, holds the second installment.
    auto parcela = std::make_unique<OutraEstacao>(dm().Sessao().pastaUnidade(),
                                                  QStringList{"trava", "N_VENDAS", "NOTAV", "0001", "000123", "1", "2"});
    // The other process holds installment 2 of invoice 000123 under company 0001, series 1.
    ASSERT_EQ(parcela->pronta(), "TRAVADO");
    preparaVenda();
    linhasLog();
    // Cleared so the later check sees only pauses taken by this posting.
    erp.pausas.clear();
    const TResultadoImportacao r = importa();
    EXPECT_EQ(r.situacao, TResultadoImportacao::Situacao::Erro);
    const QString motivo = r.erros.join(' ');
    // The error names both the table and the invoice whose row was locked.
    EXPECT_TRUE(motivo.contains("NOTAV") && motivo.contains("000123")) << motivo.toStdString();
    const QString log = linhasLog().join('\n');
    EXPECT_TRUE(log.contains(QString::fromUtf8("aguardando outra estação"))) << log.toStdString();
    EXPECT_FALSE(log.contains("Importado com sucesso")) << log.toStdString();
    // A non-empty list shows the posting paused and retried before failing.
    EXPECT_FALSE(erp.pausas.isEmpty()) << "the posting waits before giving up";
    const QMap<QString, MudancasTabela> m = diferenca(antes, fotografia());
    // The failed repost left nothing changed, not even the reversal of the first posting.
    EXPECT_TRUE(m.isEmpty()) << m.keys().join(",").toStdString();
    EXPECT_TRUE(QFile::exists(estado.PastaXML + arquivo));
    EXPECT_EQ(dm().Sessao().profundidadeTransacao(), 0);

    // Once the other station lets the row go, the same invoice posts.
    parcela->encerra();
    // The process is stopped and destroyed before the retry, so no lock remains.
    parcela.reset();
    preparaVenda();
    EXPECT_EQ(importa().situacao, TResultadoImportacao::Situacao::Importado);
}

// Checked again inside the posting's transaction: an invoice another station posted after this
// file was loaded (the same access key), or another invoice under the same company, number and
// series, is refused and nothing of it is written.
TEST_F(VendaTeste, NotaJaPostadaPorOutraEstacaoERecusadaDentroDaTransacao)
{
    // The key the invoice was first posted with; the second key differs only in its last digits.
    const QString chave = "35240511222333000181550010000001231000001230";
    const QString outraChave = "35240511222333000181550010000001231000009999";
    struct Caso {
        const char *nome;
        QString chaveDaSegunda;
        QStringList textos;
    };
    // Each case reposts an invoice with the same company, number and series: with the same key,
    // with another key, or with none. The refusal texts differ, and the last two name both keys or
    // "(sem chave)".
    const Caso casos[] = {
        {"mesma chave", chave, {"Arquivo não carregado\r\nNota já existe no sistema\r\nFaça a exclusão antes de importar novamente"}},
        {"outra chave, mesmo número", outraChave, {"Nota já existe no sistema", chave, outraChave}},
        {"sem chave, mesmo número", QString(), {"Nota já existe no sistema", chave, "(sem chave)"}},
    };
    preparaVenda();
    ASSERT_EQ(importa().situacao, TResultadoImportacao::Situacao::Importado);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The archived file of the first posting is copied back, so the file exists for every
        // case.
        QFile::copy(estado.PastaImportado + "2024.05/" + arquivo, estado.PastaXML + arquivo);
        const Fotografia antes = fotografia();
        nota(kEmissao, 50.0, {{"Chave_Acesso_NFe", c.chaveDaSegunda}});
        item(1, {{"Codigo_do_Item", "000001"}, {"Quantidade", 2.0}, {"Preco_Total", 20.0}});
        // A single cash installment of 50.00 is enough here, since the refusal comes before
        // anything is written.
        parcela(1, kEmissao, 50.0, "DI");
        const TResultadoImportacao r = importa();
        // The outcome is Recusado, which the test keeps apart from Erro.
        EXPECT_EQ(r.situacao, TResultadoImportacao::Situacao::Recusado);
        for (const QString &t : c.textos)
            EXPECT_TRUE(r.erros.join(' ').contains(t)) << t.toStdString() << " / " << r.erros.join(' ').toStdString();
        const QMap<QString, MudancasTabela> m = diferenca(antes, fotografia());
        EXPECT_TRUE(m.isEmpty()) << m.keys().join(",").toStdString();
        EXPECT_TRUE(QFile::exists(estado.PastaXML + arquivo));
        // A refused file is never archived.
        EXPECT_FALSE(r.arquivado);
    }
}

TEST_F(VendaTeste, SaidaAntesDaEmissaoOuSemDataAvisaESegue)
{
    // Two departure dates are tried: the day before the emission and a null date.
    for (const QDate saida : {QDate(2024, 5, 14), QDate()}) {
        SCOPED_TRACE(saida.toString().toStdString());
        // A fresh controller keeps the previous iteration's staged invoice from carrying over.
        notaC = std::make_unique<TVEN_NOTACController>();
        // Each case uses its own number and key, so the second is not refused as a duplicate of
        // the first.
        nota(kEmissao, 10.0, {{"Data_de_Saida", saida}, {"Numero_do_Documento", saida.isValid() ? "000124" : "000125"},
                              {"Chave_Acesso_NFe", saida.isValid() ? "35240511222333000181550010000001241000001240" : "35240511222333000181550010000001251000001250"}});
        item(1, {});
        parcela(1, QDate(2024, 6, 1), 10.0, "BO");
        linhasLog();
        EXPECT_EQ(importa().situacao, TResultadoImportacao::Situacao::Importado);
        // The date problem is logged as an error line, yet the posting still ends Importado.
        EXPECT_TRUE(linhasLog().join('\n').contains("Erro   : Data da Saída está menor que a Data da Emissão. Verificar! "));
    }
}

TEST_F(VendaTeste, NaoComecaDentroDeOutraTransacao)
{
    preparaVenda();
    // An open ERP transaction is held while importa() is called, and the posting throws instead of
    // nesting in it.
    TTransacaoErp outra(dm().Sessao());
    EXPECT_THROW(importa(), ELumexo);
    // The throw happens before anything is archived, so the file stays.
    EXPECT_TRUE(QFile::exists(estado.PastaXML + arquivo));
}
