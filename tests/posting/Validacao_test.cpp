/*
 * Tests `TValidaImportacao` on a staged invoice. Every problem is gathered into `Erros()` with the
 * tab where it is fixed, and the list ends with "Nota não importada verificar". Warnings such as a
 * CFO for the wrong state go only to the log and do not block. `preparada` wraps the four staging
 * datasets of the fixture's controllers into a `TNotaPreparada`, which a `TPostagem` carries into
 * the validator. Cases that restage rebuild the controllers first, so rows from earlier cases do
 * not remain.
 */
#include "PostagemTeste.h"
#include "posting/ValidaImportacao.h"

namespace {

const QDate kEmissao(2024, 5, 15);

class ValidacaoTeste : public PostagemTeste {
protected:
    // Points the prepared invoice at the controllers' in-memory tables and places the header on
    // its first row, the one the fixture staged.
    TNotaPreparada preparada()
    {
        TNotaPreparada n;
        n.NotaC = &notaC->daoNOTAC->cdsTabela();
        n.NotaI = &notaI->daoNOTAI->cdsTabela();
        n.NotaR = &notaR->daoNOTAR->cdsTabela();
        n.NotaV = &notaV->daoNOTAV->cdsTabela();
        n.NotaC->First();
        return n;
    }
};

} // namespace

TEST_F(ValidacaoTeste, TodosOsProblemasSaoListadosComAAbaOndeSeCorrigem)
{
    nota(kEmissao, 30.0, {{"Codigo_da_Empresa", ""}});
    item(1, {{"Codigo_do_Item", ""}});
    parcela(1, QDate(2024, 6, 1), 30.0, "BO", {{"Codigo_da_Conta", ""}});
    TPostagem p(dm(), preparada());
    TValidaImportacao v(p);
    EXPECT_FALSE(v.Valida_Importacao());
    // Errors come in tab order (header, items, billing), one per fault, and the closing line is
    // always appended when validation fails.
    EXPECT_EQ(v.Erros(), QStringList({"Em DADOS DA NOTA: Falta a Empresa", "Em ITENS: Falta código para o Item 1",
                                      "Em COBRANÇA: Falta o código da Conta para o Item 1", "Nota não importada verificar"}));
    // The test UI records page switches and field marks. The last page shown is the billing tab of
    // the last error, and the empty company field gets its hint.
    ASSERT_FALSE(erp.ui.paginas().isEmpty());
    EXPECT_EQ(erp.ui.paginas().last().first, "tsCobranca");
    EXPECT_EQ(erp.ui.marcas().value("cbEmpresa"), "Informe a Empresa destino");
}

TEST_F(ValidacaoTeste, CadaFaltaDeItemOuParcelaDaSuaLinha)
{
    struct Caso {
        const char *nome;
        Linha item, parcela;
        double valorParcela;
        QDate vencimento;
        QStringList erros;
    };
    const Caso casos[] = {
        {"item inativo", {{"Codigo_do_Item", "000003"}}, {}, 30.0, QDate(2024, 6, 1), {"Em ITENS: o Item 000003 está INATIVO"}},
        {"sem CFO", {{"CFO", ""}}, {}, 30.0, QDate(2024, 6, 1), {"Em ITENS: Falta CFO para o Item 1"}},
        {"sem CSOSN, IPI, PIS e COFINS", {{"CSOSN", ""}, {"IPI_CST", ""}, {"PIS_CST", ""}, {"COFINS_CST", ""}}, {}, 30.0, QDate(2024, 6, 1),
         {"Em ITENS: Falta CSOSN para o Item 1", "Em ITENS: Falta IPI CST para o Item 1", "Em ITENS: Falta PIS CST para o Item 1",
          "Em ITENS: Falta COFINS CST para o Item 1"}},
        {"parcela sem forma", {}, {{"Forma_de_Pagamento", ""}}, 30.0, QDate(2024, 6, 1),
         {"Em COBRANÇA: Falta a forma de Pagamento para o Item 1"}},
        {"parcela sem data", {}, {}, 30.0, QDate(),
         {"Em COBRANÇA: Falta a data de Vencimento para o Item 1", "Em COBRANÇA: Data de Vencimento menor que a Emissão para o Item 1"}},
        {"vencimento antes da emissão", {}, {}, 30.0, QDate(2024, 5, 14), {"Em COBRANÇA: Data de Vencimento menor que a Emissão para o Item 1"}},
        {"parcela sem valor", {}, {}, 0.0, QDate(2024, 6, 1),
         {"Em COBRANÇA: Falta o valor do Lançamento para o Item 1", "Em COBRANÇA: Valor dos vencimentos diferente do total da Nota"}},
    };
    // Marks product 000003 inactive once; only the first case stages that product.
    altera(dm().Itens, {"000003"}, {{"Inativo", "S"}});
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Fresh header, item and installment controllers per case, so the staging of the previous
        // case is gone; no referenced rows are staged, so `notaR` is kept.
        notaC = std::make_unique<TVEN_NOTACController>();
        notaI = std::make_unique<TVEN_NOTAIController>();
        notaV = std::make_unique<TVEN_NOTAVController>();
        nota(kEmissao, 30.0);
        item(1, c.item);
        parcela(1, c.vencimento, c.valorParcela, "BO", c.parcela);
        TPostagem p(dm(), preparada());
        TValidaImportacao v(p);
        EXPECT_FALSE(v.Valida_Importacao());
        EXPECT_EQ(v.Erros(), c.erros + QStringList{"Nota não importada verificar"});
    }
}

// Each case passes `Valida_Importacao`. A CFO that does not match the customer's state only writes
// an "Atenção" line to the log. A one-cent gap between installments and total is still listed in
// `Erros()` without failing the validation. With "OUTRAS" as payment condition, neither a missing
// installment nor a different sum is reported.
TEST_F(ValidacaoTeste, AvisosEDiferencasQueNaoImpedemAImportacao)
{
    struct Caso {
        const char *nome;
        Linha nota;
        QString cfo;
        QList<std::pair<QDate, double>> parcelas;
        QStringList erros, avisos;
    };
    const Caso casos[] = {
        {"cliente de fora com CFO de dentro", {{"UF", "RJ"}}, "5102", {{kEmissao, 30.0}}, {},
         {"Atenção: Em ITENS: CFO para o Item 1 deveria ser para Fora do Estado"}},
        {"cliente de dentro com CFO de fora", {}, "6102", {{kEmissao, 30.0}}, {},
         {"Atenção: Em ITENS: CFO para o Item 1 deveria ser para Dentro do Estado"}},
        {"um centavo de diferença", {}, "5102", {{kEmissao, 29.99}}, {"Em COBRANÇA: Valor dos vencimentos diferente do total da Nota"}, {}},
        {"outras formas sem parcelas", {{"Descricao_CondPagto", "OUTRAS"}}, "5102", {}, {}, {}},
        {"outras formas com total diferente", {{"Descricao_CondPagto", "OUTRAS"}}, "5102", {{kEmissao, 1.0}}, {}, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        notaC = std::make_unique<TVEN_NOTACController>();
        notaI = std::make_unique<TVEN_NOTAIController>();
        notaV = std::make_unique<TVEN_NOTAVController>();
        nota(kEmissao, 30.0, c.nota);
        item(1, {{"CFO", c.cfo}});
        int n = 0;
        for (const auto &[data, valor] : c.parcelas)
            parcela(++n, data, valor, "BO");
        TPostagem p(dm(), preparada());
        TValidaImportacao v(p);
        // Drains the log so only lines written by this validation are searched.
        linhasLog();
        EXPECT_TRUE(v.Valida_Importacao());
        EXPECT_EQ(v.Erros(), c.erros);
        const QString log = linhasLog().join('\n');
        for (const QString &a : c.avisos)
            EXPECT_TRUE(log.contains(a)) << log.toStdString();
        // Cases without expected warnings must leave no "Atenção" line at all, so a wrong extra
        // warning fails.
        if (c.avisos.isEmpty())
            EXPECT_FALSE(log.contains("Atenção")) << log.toStdString();
    }
}

TEST_F(ValidacaoTeste, ContaCaixaDosParametrosPrecisaExistir)
{
    nota(kEmissao, 30.0);
    TPostagem p(dm(), preparada());
    TValidaImportacao v(p);
    EXPECT_TRUE(v.Valida_Conta_Caixa());
    // The same validator is asked again after the parameter changes, so `Valida_Conta_Caixa` reads
    // the cash account from P_Fatura at call time. Account 0077 is not registered, so the check
    // fails and logs an error.
    altera(dm().P_Fatura, {"0001"}, {{"Codigo_Conta_Caixa", "0077"}});
    linhasLog();
    EXPECT_FALSE(v.Valida_Conta_Caixa());
    EXPECT_TRUE(linhasLog().join('\n').contains("Erro   : Conta Caixa: 0077, Paramêtro Fatura näo cadastrada !"));
}
