/*
 * Checks the pure posting rules in `RegrasLancamento` against tables of cases. Inputs are payment
 * form, purchase or sale, the `instalacao` code and account plans, and each case gives the
 * expected answer. A last test covers `TRegistro`, a row snapshot read from a dataset with
 * case-insensitive field lookup. None of these tests touches the ERP tables.
 */
#include <gtest/gtest.h>

#include "core/Erro.h"
#include "data/DataSetMemoria.h"
#include "posting/RegrasLancamento.h"
#include "posting/ValoresPostagem.h"

using namespace RegrasLancamento;

// Per the cases, a sale counts DI and BO in the cash and leaves out NP, CD, CT, CL and DE, except
// DE under `instalacao` 0227. A purchase counts CT, CL and DE and leaves out NP and CD.
TEST(RegrasLancamento, FormasQueContamNoCaixa)
{
    struct Caso {
        TipoCaixa tipo;
        const char *forma, *instalacao;
        bool conta;
    };
    const Caso casos[] = {
        {TipoCaixa::Venda, "DI", "0001", true},  {TipoCaixa::Venda, "BO", "0001", true},  {TipoCaixa::Venda, "NP", "0001", false},
        {TipoCaixa::Venda, "CD", "0001", false}, {TipoCaixa::Venda, "CT", "0001", false}, {TipoCaixa::Venda, "CL", "0001", false},
        {TipoCaixa::Venda, "DE", "0001", false}, {TipoCaixa::Venda, "DE", "0227", true},  {TipoCaixa::Compra, "CT", "0001", true},
        {TipoCaixa::Compra, "CL", "0001", true}, {TipoCaixa::Compra, "DE", "0001", true}, {TipoCaixa::Compra, "NP", "0001", false},
        {TipoCaixa::Compra, "CD", "0001", false},
    };
    for (const Caso &c : casos) {
        // Labels each case with form, `instalacao` and side, so a failing expectation names the
        // row that broke.
        SCOPED_TRACE(std::string(c.forma) + " " + c.instalacao + (c.tipo == TipoCaixa::Venda ? " venda" : " compra"));
        EXPECT_EQ(contaNoCaixa(c.tipo, c.forma, c.instalacao), c.conta);
    }
}

// An installment due by the emission and not cash is left out for BO but kept for NP and CD; a
// cash one is kept. A later BO is kept, while CH and CP under 0217 are left out and CH under 0001
// is kept.
TEST(RegrasLancamento, SelecaoDeParcelasParaReceberEPagar)
{
    struct Caso {
        bool venceAteEmissao, aVista;
        const char *forma, *instalacao;
        bool selecionada;
    };
    const Caso casos[] = {
        {true, false, "BO", "0001", false}, {true, false, "NP", "0001", true}, {true, false, "CD", "0001", true},
        {true, true, "BO", "0001", true},   {false, false, "BO", "0001", true}, {false, false, "CH", "0217", false},
        {false, false, "CP", "0217", false}, {false, false, "CH", "0001", true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.forma) + " " + c.instalacao);
        EXPECT_EQ(selecionaParcela(c.venceAteEmissao, c.aVista, c.forma, c.instalacao), c.selecionada);
    }
    // `semTitulo` is expected true for CT and OU under 0217 and false for CT under 0218, so the
    // `instalacao` code alone decides the CT case.
    EXPECT_TRUE(semTitulo("CT", "0217"));
    EXPECT_TRUE(semTitulo("OU", "0217"));
    EXPECT_FALSE(semTitulo("CT", "0218"));
}

// The last two arguments are the document codes to return for electronic-invoice and
// service-invoice codes. The cases map NFE and NFE2 to the first ("NFEN") and NSE1 to the second
// ("NFES"), except NFE2 under 0232, which gives DPE2. NF2A gives DPS1 and NFS2 gives DPS2. NF and
// NFS1 fall back to DUP, and CUP comes back unchanged.
TEST(RegrasLancamento, CodigoDoDocumentoDaDuplicata)
{
    struct Caso {
        const char *codigo, *instalacao, *esperado;
    };
    const Caso casos[] = {
        {"NFE2", "0232", "DPE2"}, {"NFE2", "0001", "NFEN"}, {"NFE", "0001", "NFEN"}, {"NSE1", "0001", "NFES"}, {"NF2A", "0001", "DPS1"},
        {"NFS2", "0001", "DPS2"}, {"NF", "0001", "DUP"},    {"NFS1", "0001", "DUP"}, {"CUP", "0001", "CUP"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(codigoDocumentoDuplicata(c.codigo, c.instalacao, "NFEN", "NFES"), QString::fromLatin1(c.esperado));
    }
}

TEST(RegrasLancamento, PlanoDeContasPorRegra)
{
    // With `TipoPagamento` empty, a BO sale movement takes AV, while CD and CL take the card plans
    // DEB and CRE. A duplicate takes AV when the boolean is true and AP when false, and a CT
    // duplicate takes CRE.
    PlanosConta p{"", "AV", "AP", "DEB", "CRE"};
    EXPECT_EQ(planoMovimentoVenda(p, "BO"), "AV");
    EXPECT_EQ(planoMovimentoVenda(p, "CD"), "DEB");
    EXPECT_EQ(planoMovimentoVenda(p, "CL"), "CRE");
    EXPECT_EQ(planoDuplicata(p, "BO", true), "AV");
    EXPECT_EQ(planoDuplicata(p, "BO", false), "AP");
    EXPECT_EQ(planoDuplicata(p, "CT", false), "CRE");
    EXPECT_EQ(planoTitulo(p, false), "AP");
    EXPECT_EQ(planoMovimentoCompra(p), "AV");
    // "****" is treated as no plan by `planoDuplicata`, which falls back to AP, but
    // `planoMovimentoVenda` returns it as it is.
    p.TipoPagamento = "****";
    EXPECT_EQ(planoDuplicata(p, "BO", false), "AP") << "asteriscos valem como plano vazio nas duplicatas";
    EXPECT_EQ(planoMovimentoVenda(p, "BO"), "****");
    // A real `TipoPagamento` wins over every other plan in all four rules, even for card forms.
    p.TipoPagamento = "TP";
    for (const QString &plano : {planoMovimentoVenda(p, "CD"), planoDuplicata(p, "CD", true), planoTitulo(p, true), planoMovimentoCompra(p)})
        EXPECT_EQ(plano, "TP");
    // With both card plans empty, a CD sale movement falls back to the AV plan.
    PlanosConta semCartao{"", "AV", "AP", "", ""};
    EXPECT_EQ(planoMovimentoVenda(semCartao, "CD"), "AV");
}

TEST(RegrasLancamento, SucataEInstalacoes)
{
    // The scrap plan is given only for entries ("E") whose description is "COMPRA DE SUCATA".
    // Under 0377 the purchase movement gets it, and under 0395 only the title does. Any other
    // description or an "S" side gives an empty plan.
    EXPECT_EQ(planoSucata(Sucata::MovimentoCompra, "0377", "E", "COMPRA DE SUCATA"), "2.2.01.01.004");
    EXPECT_EQ(planoSucata(Sucata::MovimentoCompra, "0395", "E", "COMPRA DE SUCATA"), "");
    EXPECT_EQ(planoSucata(Sucata::Titulo, "0395", "E", "COMPRA DE SUCATA"), "2.2.01.01.004");
    EXPECT_EQ(planoSucata(Sucata::Titulo, "0377", "E", "COMPRA DE FERRO"), "");
    EXPECT_EQ(planoSucata(Sucata::Titulo, "0377", "S", "COMPRA DE SUCATA"), "");
    EXPECT_EQ(contaContabilContrapartidaVenda("FATURA CUPOM FISCAL"), "411010001/4000");
    EXPECT_EQ(contaContabilContrapartidaVenda("REMESSA"), "?????");
    EXPECT_TRUE(ehConsumidorGenerico("CONSUMIDOR FINAL"));
    EXPECT_FALSE(ehConsumidorGenerico("CONSUMO"));
    // The client file is skipped only for the pair 0112 and "VENDA TROCA"; changing either value
    // keeps it.
    EXPECT_TRUE(pulaFichaCliente("0112", "VENDA TROCA"));
    EXPECT_FALSE(pulaFichaCliente("0112", "VENDA"));
    EXPECT_FALSE(pulaFichaCliente("0113", "VENDA TROCA"));
    const EmissaoDuplicata np = emissaoPorForma("NP");
    EXPECT_STREQ(np.Promissoria, "");
    // An unknown form gives empty texts rather than a failure, and an unknown interest-rate code
    // gives 0 days against 365 for "A".
    EXPECT_STREQ(emissaoPorForma("XX").Duplicata, "");
    EXPECT_EQ(diasTaxaJuros("A"), 365);
    EXPECT_EQ(diasTaxaJuros("X"), 0);
}

// A row read at once: every field by its name in any case, kept as read while the dataset moves on,
// and a name the dataset does not have is an error.
TEST(RegistroLido, CamposEmQualquerCaixaEValoresDoMomentoDaLeitura)
{
    TDataSetMemoria ds;
    ds.AddFieldDef("Codigo do Item", TFieldType::ftString, 10);
    ds.AddFieldDef("Saldo", TFieldType::ftFloat);
    ds.CreateDataSet();
    for (const auto &[codigo, saldo] : {std::pair{"A1", 1.5}, std::pair{"B2", 2.5}}) {
        ds.Append();
        ds.SetValue("Codigo do Item", codigo);
        ds.SetValue("Saldo", saldo);
        ds.Post();
    }
    ds.First();
    // Reads the first row and then moves the dataset on. The assertions below must still see A1
    // and 1.5, proving the values were copied at read time.
    const TRegistro r = TRegistro::Le(ds);
    ds.Next();
    EXPECT_FALSE(r.vazio());
    for (const char *nome : {"Codigo do Item", "CODIGO DO ITEM", "codigo do item"}) {
        SCOPED_TRACE(nome);
        EXPECT_EQ(r.texto(nome), "A1");
    }
    EXPECT_DOUBLE_EQ(r.numero("saldo"), 1.5);
    // A field the dataset lacks throws `ELumexo` instead of returning an empty value, and so does
    // any lookup on a default-built, empty record.
    EXPECT_THROW(r.valor("Preco"), ELumexo);
    EXPECT_TRUE(TRegistro().vazio());
    EXPECT_THROW(TRegistro().valor("Saldo"), ELumexo);
}
