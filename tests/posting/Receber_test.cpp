/*
 * Tests how posting a staged sale turns its installments into receivables: the duplicate header
 * (DUPC) and its rows (DUPI, DUPNF), the receivables (DUPLIC), the numbering counter (NUMERODP),
 * card sales, holiday shifts and refused reversals. Each test first adjusts ERP registers with
 * `altera`/`insere` and closes the tables it touched. It then stages an invoice through
 * `vendaAPrazo` or `nota`/`item`/`parcela` and runs `importa`. Finally it reads the tables back
 * with `linhas` and compares only the named columns through `TemColunas`.
 */
#include "PostagemTeste.h"
#include "core/Currency.h"

namespace {

const QDate kEmissao(2024, 5, 15); // a Wednesday

// Wraps expected money as `Currency`, the type the cursor gives for money columns, so `TemColunas`
// compares values of the same type.
QVariant moeda(double v)
{
    return QVariant::fromValue(Currency::fromDouble(v));
}

class ReceberTeste : public PostagemTeste {
protected:
    // A 40.00 invoice of one item split into two 20.00 "BO" installments due after the emission.
    // The posting therefore creates one duplicate header with two receivables, suffixed /A and /B
    // in date order of the sequences.
    void vendaAPrazo()
    {
        nota(kEmissao, 40.0);
        item(1, {});
        parcela(1, QDate(2024, 6, 12), 20.0, "BO");
        parcela(2, QDate(2024, 7, 10), 20.0, "BO");
    }
};

} // namespace

TEST_F(ReceberTeste, NumeracaoPropriaDeDuplicatasReusaONumeroAoRepostarSemDobrar)
{
    // "D" makes the duplicate take its number from the NumeroDP counter for document code DUP.
    // With "Proximo Numero" 57, the first posting is expected to use 000057 and leave the counter
    // at 58.
    altera(dm().P_Fatura, {"0001"}, {{"Gera_Duplicatas_Numero", "D"}});
    insere(dm().NumeroDP, {{"Codigo da Empresa", "0001"}, {"Codigo do Documento", "DUP"}, {"Proximo Numero", 57}});
    dm().NumeroDP.Close();
    dm().P_Fatura.Close();
    vendaAPrazo();
    ASSERT_EQ(importa().situacao, TResultadoImportacao::Situacao::Importado);
    QList<Linha> dupc = linhas("N_VENDAS", "DUPC");
    ASSERT_EQ(dupc.size(), 1);
    EXPECT_TRUE(TemColunas(dupc[0], {{"Numero do Documento", "000057"}}));
    EXPECT_TRUE(TemColunas(linhas("N_VENDAS", "NUMERODP").value(0), {{"Proximo Numero", 58}}));
    QList<Linha> duplic = linhas("N_CTAREC", "DUPLIC");
    ASSERT_EQ(duplic.size(), 2);
    // Each installment's receivable is the duplicate number plus a letter for its sequence, so
    // sequence 1 gives 000057/A.
    EXPECT_TRUE(TemColunas(duplic[0], {{"Numero do Documento", "000057/A"}}));

    // The duplicate keeps the invoice's number in "Numero da Nota": found there, it is removed
    // and its number reused, so the second posting leaves one duplicate and the counter as it was.
    esqueceChaves();
    vendaAPrazo();
    ASSERT_EQ(importa().situacao, TResultadoImportacao::Situacao::Importado);
    dupc = linhas("N_VENDAS", "DUPC");
    ASSERT_EQ(dupc.size(), 1);
    EXPECT_TRUE(TemColunas(dupc[0], {{"Numero do Documento", "000057"}}));
    // Two DUPI rows and one DUPNF row after the second posting show that the first posting's rows
    // were replaced, not added to.
    EXPECT_EQ(linhas("N_VENDAS", "DUPI").size(), 2);
    EXPECT_EQ(linhas("N_VENDAS", "DUPNF").size(), 1);
    EXPECT_EQ(linhas("N_CTAREC", "DUPLIC").size(), 2);
    EXPECT_TRUE(TemColunas(linhas("N_VENDAS", "NUMERODP").value(0), {{"Proximo Numero", 58}}));
}

// Numbering by counter is on, but no NumeroDP row exists for DUP. The import still ends as
// Importado, yet no duplicate or receivable is written, and the log carries an attention line
// instead.
TEST_F(ReceberTeste, SemControleDeNumeracaoNaoGeraDuplicatas)
{
    altera(dm().P_Fatura, {"0001"}, {{"Gera_Duplicatas_Numero", "D"}});
    dm().P_Fatura.Close();
    vendaAPrazo();
    // Drains the log so the later `linhasLog` call returns only the lines of this import.
    linhasLog();
    ASSERT_EQ(importa().situacao, TResultadoImportacao::Situacao::Importado);
    EXPECT_TRUE(linhas("N_VENDAS", "DUPC").isEmpty());
    EXPECT_TRUE(linhas("N_CTAREC", "DUPLIC").isEmpty());
    EXPECT_TRUE(linhasLog().join('\n').contains("Atenção: Controle da numeração para duplicatas DUP não informado! Duplicatas não foram geradas!"));
}

TEST_F(ReceberTeste, DestinacaoQueNaoGeraDuplicataNaoGeraReceber)
{
    // `geraDuplicata` set to "N" stands for a destination that does not generate duplicates.
    // Installments that would otherwise become receivables produce neither DUPC nor DUPLIC rows.
    geraDuplicata = QStringLiteral("N");
    vendaAPrazo();
    ASSERT_EQ(importa().situacao, TResultadoImportacao::Situacao::Importado);
    EXPECT_TRUE(linhas("N_VENDAS", "DUPC").isEmpty());
    EXPECT_TRUE(linhas("N_CTAREC", "DUPLIC").isEmpty());
}

TEST_F(ReceberTeste, CartaoViraReceberDaAdministradoraLiquidoDaTaxa)
{
    // "S" lets an installment due on the emission date still become a receivable, which the card
    // case needs because its installment is dated `kEmissao`.
    altera(dm().P_Fatura, {"0001"}, {{"Gera_Duplicatas_AVista", "S"}});
    // Card VISTA names administrator 0200, account 0002, a 3% fee and 30 days to maturity. From
    // 100.00 due 2024-05-15, the expected receivable is 100 × (1 − 0.03) = 97.00, due 2024-06-14
    // (May 15 plus 30 days).
    insere(dm().P_Cartao, {{"Codigo_Empresa", "0001"}, {"Nome do Cartao", "VISTA"}, {"Codigo Destinat", "0200"}, {"Codigo da Conta", "0002"},
                           {"Tx_Descto_Administradora", 3.0}, {"Numero Dias Vencimento", 30}});
    insere(dm().Destinat, {{"Codigo", "0200"}, {"Nome Fantasia EmitDest", "ADM CARTOES"}, {"Razao Social", "ADM CARTOES SA"}});
    // Closes every ERP table after the register writes, before the invoice is staged and imported.
    for (TTabelaErp *t : dm().Tabelas())
        t->Close();
    nota(kEmissao, 100.0);
    item(1, {});
    parcela(1, kEmissao, 100.0, "CT", {{"Nome_do_Cartao", "VISTA"}});
    ASSERT_EQ(importa().situacao, TResultadoImportacao::Situacao::Importado);
    EXPECT_TRUE(linhas("N_CTACOR", "MOVCONT").isEmpty()) << "cartão não entra no caixa da venda";
    const QList<Linha> dupi = linhas("N_VENDAS", "DUPI");
    ASSERT_EQ(dupi.size(), 1);
    // An empty "Ordem do Documento" marks a single installment without a sequence letter, so the
    // receivable number is the plain 000123. The debtor is the administrator 0200, not the
    // customer 0100.
    EXPECT_TRUE(TemColunas(dupi[0], {{"Ordem do Documento", ""}, {"Data Vencimento", QDate(2024, 6, 14)}, {"Valor Duplicata", moeda(97)},
                                     {"Codigo_Sacado", "0200"}, {"Codigo da Conta", "0002"}}));
    const QList<Linha> duplic = linhas("N_CTAREC", "DUPLIC");
    ASSERT_EQ(duplic.size(), 1);
    EXPECT_TRUE(TemColunas(duplic[0], {{"Numero do Documento", "000123"}, {"Valor do Documento", moeda(97)}, {"Saldo do Documento", moeda(97)},
                                       {"Tipo do Lancamento", "G"}, {"Descricao do Lancamento", "CARTAO CRED/DEB"},
                                       {"Observacoes", "CLIENTE UM LTDA * NFE/000123, Vr: 100.00"}, {"Codigo do Destinatario", "0200"},
                                       {"Nome Fantasia EmitDest", "ADM CARTOES"}, {"Razao Social", "ADM CARTOES SA"},
                                       {"Codigo da Conta", "0002"}, {"Descricao da Conta", "BANCO DO POVO"},
                                       {"Data de Vencimento", QDate(2024, 6, 14)}, {"Data a Receber", QDate(2024, 6, 14)},
                                       {"Codigo Plano_Conta", "1.1.04"}, {"Descricao Plano_Conta", "CARTAO CREDITO"}}));
}

TEST_F(ReceberTeste, FeriadoEFimDeSemanaNaDataAReceber)
{
    // The holiday row moves receipts falling on 2024-06-12 forward by its "Dias a Receber" of 2,
    // while payments stay where they are.
    insere(dm().Feriados, {{"Data do Feriado", QDate(2024, 6, 12)}, {"Dias a Receber", 2}, {"Dias a Pagar", 0}});
    dm().Feriados.Close();
    nota(kEmissao, 60.0);
    item(1, {});
    parcela(1, QDate(2024, 6, 12), 20.0, "BO"); // a Wednesday holiday: two days
    parcela(2, QDate(2024, 6, 16), 20.0, "BO"); // a Sunday: Monday, then one more
    parcela(3, QDate(2024, 5, 16), 20.0, "BO"); // the day after the emission: the cash plan
    ASSERT_EQ(importa().situacao, TResultadoImportacao::Situacao::Importado);
    const QList<Linha> duplic = linhas("N_CTAREC", "DUPLIC");
    ASSERT_EQ(duplic.size(), 3);
    EXPECT_TRUE(TemColunas(duplic[0], {{"Numero do Documento", "000123/A"}, {"Data a Receber", QDate(2024, 6, 14)}, {"Codigo Plano_Conta", "1.1.02"}}));
    EXPECT_TRUE(TemColunas(duplic[1], {{"Numero do Documento", "000123/B"}, {"Data a Receber", QDate(2024, 6, 18)}}));
    // The installment due the day after emission gets plan 1.1.01, while the later ones get
    // 1.1.02. The letters follow the sequence numbers (C for sequence 3), not the due dates.
    EXPECT_TRUE(TemColunas(duplic[2], {{"Numero do Documento", "000123/C"}, {"Data a Receber", QDate(2024, 5, 16)}, {"Codigo Plano_Conta", "1.1.01"}}));
}

// After a first posting, each case changes receivable 000001 in a way that blocks its reversal and
// reposts the same invoice. The import still ends as Importado, but the receivables stay two and
// the log states why the old title was not reversed.
TEST_F(ReceberTeste, ContaDoTituloEmBancoOuCarteiraAlteradaImpedemOEstorno)
{
    struct Caso {
        const char *nome;
        Linha mudanca;
        const char *linha;
    };
    const Caso casos[] = {
        {"conta em banco", {{"Codigo da Conta", "0002"}}, "não será efetuado, pois a CONTA do Título já está em Banco !"},
        {"carteira alterada", {{"Tipo do Lancamento", "B"}}, "não será efetuado, pois a CARTEIRA do Título já foi alterada !"},
    };
    vendaAPrazo();
    ASSERT_EQ(importa().situacao, TResultadoImportacao::Situacao::Importado);
    const QList<Linha> original = linhas("N_CTAREC", "DUPLIC");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        altera(dm().Duplic, {"000001"}, c.mudanca);
        dm().Duplic.Close();
        // Blanks the posted access key so the repost replaces the earlier invoice instead of being
        // refused.
        esqueceChaves();
        vendaAPrazo();
        linhasLog();
        ASSERT_EQ(importa().situacao, TResultadoImportacao::Situacao::Importado);
        EXPECT_EQ(linhas("N_CTAREC", "DUPLIC").size(), 2);
        const QString log = linhasLog().join('\n');
        EXPECT_TRUE(log.contains(QString::fromUtf8(c.linha))) << log.toStdString();
        // Restores only the columns the case changed, taken from the first receivable read after
        // the first posting, so the next case starts from the posted state.
        Linha volta;
        for (auto it = c.mudanca.begin(); it != c.mudanca.end(); ++it)
            volta.insert(it.key(), original[0].value(it.key()));
        altera(dm().Duplic, {"000001"}, volta);
        dm().Duplic.Close();
    }
}
