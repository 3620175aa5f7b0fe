/*
 * Stages published NF-e files through the PreparacaoTeste fixture and checks the staged header
 * (notaC), items (notaI) and installments (notaV) column by column. Each test first registers the
 * issuing company and any products the document's items should match. It then loads the file with
 * carrega, printing the staging log if that fails. The expected values are hard-coded, so the
 * worked sums in the comments below show where each one comes from.
 */
#include "PreparacaoTeste.h"

// Real NF-e files, written by others, staged field by field: layouts 2.00, 3.10 and 4.00 in XML and
// 4.00 in TXT. The expectations are read off the documents by the rules of the staging, not taken
// from a run of it; texts are cut to their columns as stored (trailing blanks kept).
namespace {

// Expected texts with accents are written as UTF-8 literals and decoded here.
QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

class ArquivosPublicos : public PreparacaoTeste {
protected:
    // Data files are found under the compile-time LUMEXO_TEST_DATA_DIR.
    QString dados(const char *nome) const { return QString::fromUtf8(LUMEXO_TEST_DATA_DIR) + "/" + nome; }
    // The ERP's own column names use spaces, while the staged datasets checked by confere use
    // underscores.
    void empresa(const char *codigo, const char *nome, const char *cgc, const char *tipo = "NORMAL")
    {
        erp.insere("N_CADASTRO", "EMPRESAS", {{"Codigo da Empresa", codigo}, {"Nome Fantasia Empresa", nome}, {"CGC Empresa", cgc},
                                              {"Tipo da Empresa", tipo}});
    }
    // Type "P", CSOSN "500" and active are fixed. The matched item's expected data shows that
    // CSOSN "500" again.
    void produto(const char *codigo, const char *descricao, const char *barras, const char *referencia, const char *unidade,
                 const char *ncm)
    {
        erp.insere("N_ESTOQUE", "ITENS", {{"Codigo do Item", codigo}, {"Tipo do Item", "P"}, {"Descricao do Item", descricao},
                                          {"Unidade Fiscal", unidade}, {"Referencia", referencia}, {"Codigo de Barras", barras},
                                          {"NCM", ncm}, {"CSOSN", "500"}, {"Inativo", "N"}});
    }
};

// Layout 3.10, bare NFe (no protocol): the key comes from the Id, the exit time from dhSaiEnt.
TEST_F(ArquivosPublicos, Xml310SemProtocolo)
{
    // The CGC's digits 58716523000119 also appear in the expected access key.
    empresa("0009", "FIMATEC", "58.716.523/0001-19");
    produto("T0001", "MALHA DELFOS", "97899072659522", "2517", "KG", "60063310");
    ASSERT_TRUE(carrega(dados("spednfe__2017nfe_antiga_v310.xml"))) << log();

    // Nome_Fantasia_EmitDest is the first 20 characters of Razao_Social. ICMS 2335.96 is 12% of
    // 19466.30. Composicao_de_Dias "146" is the single installment's day count.
    confere(notaC(), 0,
            {{"Codigo_da_Empresa", "0009"}, {"Numero_do_Documento", "000030"}, {"Serie_do_Documento", "1"},
             {"Nome_Fantasia_Empresa", "FIMATEC"}, {"Codigo_do_Documento", "NFE1"}, {"Tipo_do_Documento", "NFE"},
             {"Data_de_Emissao", QDate(2017, 3, 15)}, {"Data_de_Saida", QDate(2017, 3, 15)}, {"Hora_de_Saida", "18:10"},
             {"Descricao_da_Destinacao", "VENDA DE PRODUTO"}, {"CFO", "5101"}, {"Tipo_de_Pagamento", "P"},
             {"Chave_Acesso_NFe", "35170358716523000119550010000000301000000300"},
             {"Valor_Mercadoria", 19466.30}, {"Valor_Desconto", 0.0}, {"Valor_Mercadoria_Liquido", 19466.30},
             {"Valor_BCICMS", 19466.30}, {"Valor_ICMS", 2335.96}, {"Valor_IPI", 0.0}, {"Valor_Nota_Fiscal", 19466.30},
             {"Valor_do_Frete", 0.0}, {"Frete_Incluso_na_Nota", ":"}, {"Frete_por_Conta", "2"},
             {"Numero_de_Volumes", 24}, {"Peso_Bruto", 399.55}, {"Peso_Liquido", 389.95},
             {"Codigo", "0100"}, {"Tipo", "C"}, {"CGC", "02.536.490/0001-70"}, {"Tipo_Pessoa", "JURIDICA"}, {"IE", "115399484115"},
             {"Razao_Social", "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO "}, {"Nome_Fantasia_EmitDest", "NF-E EMITIDA EM AMBI"},
             {"Endereco", "RUA PARAIBA, 73 "}, {"Bairro", "BRAS"}, {"CEP", "03.013-030"}, {"Cidade", "SAO PAULO"}, {"UF", "SP"},
             {"Telefone", "1122910590"}, {"Forma_de_Pagamento", QVariant()}, {"Composicao_de_Dias", "146"},
             {"Numero_de_Parcelas", 1}});
    ASSERT_EQ(notaI().RecordCount(), 1);
    // 389.95 × 49.92 = 19466.304, stored as 19466.30. PIS is 1.65% of the base, giving 321.19, and
    // COFINS is 7.60%, giving 1479.44.
    confere(notaI(), 0,
            {{"Item_do_Documento", 1}, {"Codigo_do_Item_Nota", "2517BCB01"}, {"CD_Barras_Item_Nota", "97899072659522"},
             {"Descricao_do_Item_Nota", "DELFOS 80 MESCLA TINTO C/ AMAC. S.T 1,78M"},
             // Matched by bar code: the product's data.
             {"Codigo_do_Item", "T0001"}, {"Descricao_do_Item", "MALHA DELFOS"}, {"Unidade_Fiscal", "KG"}, {"NCM", "60063310"},
             {"Referencia", "2517"}, {"CD_Barras_Item_CAD", "97899072659522"}, {"CSOSN", "500"},
             {"Quantidade", 389.95}, {"Preco_Unitario", 49.92}, {"Preco_Total", 19466.30}, {"CFO", "5101"},
             {"Tipo_Tributacao", "100"}, {"Tributacao_de_ICMS", "D"}, {"ICMS_BC", 19466.30}, {"Aliquota_de_ICMS", 12.0},
             {"Valor_do_ICMS", 2335.96}, {"Tributacao_de_IPI", "D"}, {"IPI_CST", "55"}, {"Valor_do_IPI", 0.0},
             {"PIS_CST", "01"}, {"PIS_CST_Aux", "C"}, {"PIS_BC", 19466.30}, {"PIS_Aliquota", 1.65}, {"PIS_Valor", 321.19},
             {"COFINS_CST", "01"}, {"COFINS_Aliquota", 7.60}, {"COFINS_Valor", 1479.44}, {"Tributacao_de_ISSQN", "N"}});
    ASSERT_EQ(notaV().RecordCount(), 1);
    // Due before the emission: the day count is the distance, without sign.
    confere(notaV(), 0,
            {{"Sequencia", "1"}, {"Data", QDate(2016, 10, 20)}, {"Valor", 19466.30}, {"Numero_de_Dias", 146},
             {"Codigo_da_Empresa", "0009"}, {"Numero_do_Documento", "000030"}, {"Serie_do_Documento", "1"}});
    // This document references no other documents.
    EXPECT_TRUE(notaR().IsEmpty());
}

// Layout 4.00 with its protocol, sold abroad: a buyer without CNPJ or CPF, freight in the invoice,
// payment "without payment" as "OU".
TEST_F(ArquivosPublicos, Xml400CompradorEstrangeiro)
{
    // No product is registered, so both items stay unmatched and Codigo_do_Item is null.
    empresa("0002", "FORNOS", "75.277.525/0001-78");
    ASSERT_TRUE(carrega(dados("nfelib__42220575277525000178550030000292481295366801-procNFe.xml"))) << log();

    // With freight included ("+"), the invoice total is 56640.02 + 7597.02 = 64237.04. CGC "-.."
    // is the mask with no digits in it.
    confere(notaC(), 0,
            {{"Codigo_da_Empresa", "0002"}, {"Numero_do_Documento", "029248"}, {"Serie_do_Documento", "3"},
             {"Codigo_do_Documento", "NFE3"}, {"Data_de_Emissao", QDate(2022, 5, 27)}, {"Hora_de_Saida", "11:55"},
             {"Descricao_da_Destinacao", "VENDA"}, {"CFO", "7101"}, {"Chave_Acesso_NFe", "42220575277525000178550030000292481295366801"},
             {"Valor_Mercadoria", 56640.02}, {"Valor_do_Frete", 7597.02}, {"Frete_Incluso_na_Nota", "+"}, {"Frete_por_Conta", "1"},
             {"Valor_Nota_Fiscal", 64237.04}, {"Numero_de_Volumes", 2}, {"Peso_Bruto", 1100.0}, {"Peso_Liquido", 990.0},
             {"CGC", "-.."}, {"Tipo_Pessoa", QVariant()}, {"IE", QVariant()}, {"Razao_Social", "JUNG USA CORPORATION"},
             {"Cidade", "EXTERIOR"}, {"UF", "EX"}, {"Forma_de_Pagamento", "OU"}, {"Composicao_de_Dias", "360"},
             {"Numero_de_Parcelas", 1}});
    ASSERT_EQ(notaI().RecordCount(), 2);
    // Columns both items share are checked in this loop, and each item's own values after it.
    for (int i = 0; i < 2; ++i)
        confere(notaI(), i,
                {{"CD_Barras_Item_Nota", "SEM GTIN"}, {"Codigo_do_Item", QVariant()}, {"CFO", "7101"}, {"Tipo_Tributacao", "041"},
                 {"Tributacao_de_ICMS", "N"}, {"CSOSN", QVariant()}, {"IPI_CST", "51"}, {"Tributacao_de_IPI", "D"},
                 {"PIS_CST", "08"}, {"PIS_CST_Aux", "N"}, {"COFINS_CST_Aux", "N"}, {"PIS_BC", QVariant()}});
    // The unit price keeps four decimals while the total is cut to cents. The first item carries
    // the whole freight.
    confere(notaI(), 0, {{"Codigo_do_Item_Nota", "TB2001210"}, {"Preco_Unitario", 23942.1312}, {"Preco_Total", 23942.13},
                         {"Valor_Frete_Total", 7597.02}});
    // From 2022-05-27 to 2023-05-22 is 365 − 5 = 360 days. The installment is the whole total,
    // freight included.
    confere(notaV(), 0, {{"Data", QDate(2023, 5, 22)}, {"Numero_de_Dias", 360}, {"Forma_de_Pagamento", "OU"}, {"Valor", 64237.04}});
    // Only the start of the note is compared, and the full text is printed on failure.
    EXPECT_TRUE(prep.Estado.Observacao.startsWith("Invoice 22-000004 | Processo de exportacao")) << prep.Estado.Observacao.toStdString();
    // The buyer's state and city are registered as the document names them.
    EXPECT_EQ(erp.consulta("N_VENDAS", "select \"Codigo_UF\" from \":N_VENDAS:ESTADOS\" where \"UF\" = 'EX'").value(0).value(0).toInt(), 99);
}

// TXT layout 4.00: ST items (CST 10 taxed as 60, CST 70), products by bar code, by an extra bar code
// and by reference.
TEST_F(ArquivosPublicos, Txt400ComSubstituicaoTributaria)
{
    empresa("0003", "GSMMY", "25.028.332/0001-05");
    // Matched by its own bar code.
    produto("BOM01", "BOMBOM SORTIDO", "7897112913525", "", "CX", "18069000");
    // Its own bar code is not the document's. The extra bar code in ITEN_BAR is what matches it.
    produto("PAO01", "PAO DE MEL M/M", "7890000000001", "355", "CX", "19052090");
    // It has no bar code, so only the reference "45" can match it.
    produto("PAO02", "PAO DE MEL LEITE", "", "45", "CX", "19052090");
    erp.insere("N_ESTOQUE", "ITEN_BAR", {{"Codigo de Barras", "7897112903557"}, {"Codigo do Item", "PAO01"}});
    ASSERT_TRUE(carrega(dados("spednfe__nfe_4.00_local_01.txt"))) << log();

    // 103.88 + ST 12.39 + IPI 0.12 = 116.39.
    confere(notaC(), 0,
            {{"Codigo_da_Empresa", "0003"}, {"Numero_do_Documento", "000502"}, {"Data_de_Emissao", QDate(2018, 8, 13)},
             {"Data_de_Saida", QDate(2018, 8, 14)}, {"Hora_de_Saida", "09:00"}, {"Descricao_da_Destinacao", "VENDA MERC.SUB.TRIBU"},
             {"CFO", "5401"}, {"Chave_Acesso_NFe", "35180825028332000105550010000005021000005010"},
             {"Valor_Mercadoria", 103.88}, {"Valor_BCICMS", 55.84}, {"Valor_ICMS", 10.04}, {"Valor_BCSubstituicao_ICMS", 94.87},
             {"Valor_Substituicao_ICMS", 12.39}, {"Valor_IPI", 0.12}, {"Valor_Nota_Fiscal", 116.39},
             {"Frete_por_Conta", QVariant()}, // own transport of the issuer: the table leaves it empty
             {"Numero_de_Volumes", 1}, {"Peso_Bruto", 4.23}, {"CGC", "17.812.455/0002-95"}, {"Tipo_Pessoa", "JURIDICA"},
             {"IE", "142304338112"}, {"CEP", "05.302-001"}, {"Forma_de_Pagamento", "DN"}, {"Composicao_de_Dias", "0"},
             {"Numero_de_Parcelas", 1}});
    ASSERT_EQ(notaI().RecordCount(), 4);
    // Per item, in document order: the expected code, tax type, registered bar code, and ST base
    // and value. The second item matches no product.
    const struct {
        const char *codigo, *tipoTributacao, *barrasCad;
        double stBase, stValor;
    } itens[] = {
        {"BOM01", "060", "7897112913525", 42.27, 3.06},
        {"", "070", "", 7.50, 1.33},
        {"PAO01", "070", "7890000000001", 15.03, 2.67},
        {"PAO02", "070", "", 30.07, 5.33},
    };
    // The ST bases add up to the header's 94.87 and the ST values to 12.39. CD_Barras_Item_CAD is
    // the product's registered bar code, so PAO01 shows 7890000000001 although it matched the
    // extra one.
    for (int i = 0; i < 4; ++i)
        confere(notaI(), i,
                {{"Codigo_do_Item", itens[i].codigo}, {"Tipo_Tributacao", itens[i].tipoTributacao}, {"Tributacao_de_ICMS", "S"},
                 {"CD_Barras_Item_CAD", itens[i].barrasCad}, {"ICMS_ST_BC", itens[i].stBase}, {"ICMS_ST_Valor", itens[i].stValor},
                 {"CFO", "5401"}, {"PIS_CST", "01"}});
    // 10 × 2.53 = 25.30, which is also the IPI base.
    confere(notaI(), 0, {{"Tributacao_de_IPI", "D"}, {"IPI_BC", 25.30}, {"IPI_CST", "50"}, {"Quantidade", 10.0},
                         {"Preco_Unitario", 2.53}, {"Preco_Total", 25.30}});
    // The unmatched item gets no registered unit.
    confere(notaI(), 1, {{"Tributacao_de_IPI", "D"}, {"IPI_BC", 0.0}, {"IPI_CST", "53"}, {"Unidade_Fiscal", QVariant()}});
    // A cash payment: 0 days, dated on the emission day.
    confere(notaV(), 0, {{"Data", QDate(2018, 8, 13)}, {"Numero_de_Dias", 0}, {"Valor", 116.39}, {"Forma_de_Pagamento", "DN"}});
}

// Layout 2.00 of a Simples issuer that takes ICMS credit: exit time from hSaiEnt, CSOSN 101 as CST
// 00, the credit as the item's ICMS, a product found by reference, accented names upper-cased.
TEST_F(ArquivosPublicos, Xml200Simples)
{
    // A company type other than the "NORMAL" default.
    empresa("0004", "MALHARIA", "11.222.333/0001-81", "DEBITO/CREDITO");
    // The empty bar code leaves the reference "1020" as the only match.
    produto("CAM01", "CAMISETA BASICA", "", "1020", "PC", "61091000");
    ASSERT_TRUE(carrega(dados("nfe_v200_simples.xml"))) << log();

    // 75.00 − 5.00 discount = 70.00. "30/60" gives two installments. The CPF-shaped CGC makes the
    // buyer FISICA.
    confere(notaC(), 0,
            {{"Codigo_da_Empresa", "0004"}, {"Numero_do_Documento", "004567"}, {"Data_de_Emissao", QDate(2012, 8, 20)},
             {"Data_de_Saida", QDate(2012, 8, 21)}, {"Hora_de_Saida", "07:15"}, {"Descricao_da_Destinacao", "VENDA DE MERCADORIA"},
             {"Chave_Acesso_NFe", "31120811222333000181550010000045671000045670"}, {"Valor_Mercadoria", 75.0},
             {"Valor_Desconto", 5.0}, {"Valor_Mercadoria_Liquido", 70.0}, {"Valor_Nota_Fiscal", 70.0}, {"Frete_por_Conta", "1"},
             {"Razao_Social", u8("JOSÉ DA SILVA")}, {"Endereco", u8("RUA GOIÁS, 100 CASA")}, {"Bairro", u8("FUNCIONÁRIOS")},
             {"CGC", "529.982.247-25"}, {"Tipo_Pessoa", "FISICA"}, {"IE", "ISENTO"}, {"CEP", "30.130-100"},
             {"Cidade", "BELO HORIZONTE"}, {"UF", "MG"}, {"Composicao_de_Dias", "30/60"}, {"Numero_de_Parcelas", 2}});
    // The item's own description keeps the document's case. ICMS 0.88 is 1.25% of the 70.00 net of
    // the discount, rounded to cents.
    confere(notaI(), 0,
            {{"Codigo_do_Item", "CAM01"}, {"Referencia", "1020"}, {"Descricao_do_Item_Nota", u8("Camiseta algodão")},
             {"CSOSN", "101"}, {"Tributacao_de_ICMS", "D"}, {"Tipo_Tributacao", "000"}, {"Aliquota_de_ICMS", 1.25},
             {"Valor_do_ICMS", 0.88}, {"ICMS_CredSN_Aliquota", 1.25}, {"ICMS_CredSN_Valor", 0.88}, {"Valor_Desconto_Total", 5.0},
             {"PIS_CST", "99"}, {"PIS_CST_Aux", "C"}, {"PIS_BC", QVariant()}, {"IPI_CST", "53"}, {"Tributacao_de_IPI", "D"}});
    ASSERT_EQ(notaV().RecordCount(), 2);
    // 2012-08-20 plus 60 days is 2012-10-19, and 35.00 is half of 70.00.
    confere(notaV(), 1, {{"Sequencia", "2"}, {"Data", QDate(2012, 10, 19)}, {"Numero_de_Dias", 60}, {"Valor", 35.0}});
    // The note is compared whole, trailing newline included.
    EXPECT_EQ(prep.Estado.Observacao, "Documento emitido por ME ou EPP optante pelo Simples Nacional\n");
}

} // namespace
