/*
 * Fills the fixture's data in two stages: rows in the ERP's register tables are inserted through
 * parameterised SQL sent by erp.executa, then one invoice is appended to the in-memory datasets of
 * the four controllers (header, items, referenced key, installments). The header's company 0001,
 * payment condition 01 and account 0001 are codes that the register rows also hold. The extra item
 * fields are added to the items DAO before NotaI() is filled, and two of them, Codigo_do_Item_Nota
 * and Descricao_do_Item_Nota, are then set on every item. The items and installment datasets are
 * each rewound to their first record once filled.
 */
#include "NotaPreparada.h"

#include <QDate>

#include "data/DataSetMemoria.h"

// The 44-character access key, used both as the header's Chave_Acesso_NFE and as the single key in
// NotaR, so the reference points back at the invoice itself.
const QString NotaPreparada::kChave = QStringLiteral("35240112345678000199550010000001231000001234");

namespace {

// Builds one INSERT for one row: column names are double-quoted because they hold spaces, and each
// value is bound by position as pk. valores needs at least as many entries as colunas, since
// valores.at(k) is read for every column index.
void insere(ErpTeste &erp, const char *alias, const char *tabela, const QStringList &colunas, const QVariantList &valores)
{
    QStringList nomes, marcas;
    QVariantMap binds;
    for (int k = 0; k < colunas.size(); ++k) {
        nomes << QLatin1Char('"') + colunas.at(k) + QLatin1Char('"');
        marcas << QStringLiteral(":p%1").arg(k);
        binds.insert(QStringLiteral("p%1").arg(k), valores.at(k));
    }
    // The table is named as alias and table between colons and quotes. For example, N_VENDAS,
    // TBPRCAB and two columns give: insert into ":N_VENDAS:TBPRCAB" ("Codigo da Tabela","Descricao
    // da Tabela") values (:p0,:p1).
    erp.executa(QString::fromLatin1(alias),
                QStringLiteral("insert into \":%1:%2\" (%3) values (%4)")
                    .arg(QString::fromLatin1(alias), QString::fromLatin1(tabela), nomes.join(u','), marcas.join(u',')),
                binds);
}

} // namespace

NotaPreparada::NotaPreparada()
{
    // Two companies with distinct codes and states; only 0001 is the staged invoice's company.
    insere(erp, "N_CADASTRO", "EMPRESAS", {"Codigo da Empresa", "Nome Fantasia Empresa", "UF Empresa"},
           {"0001", "LUMEXO DEMO", "SP"});
    insere(erp, "N_CADASTRO", "EMPRESAS", {"Codigo da Empresa", "Nome Fantasia Empresa", "UF Empresa"},
           {"0002", "FILIAL DEMO", "RJ"});
    // One column list shared by the three item rows, so each values list must keep the same ten
    // positions in this order.
    const QStringList colItens = {"Codigo do Item", "Descricao do Item", "Unidade Fiscal", "NCM", "CSOSN", "IPI_CST",
                                  "COFINS_CST", "Inativo", "Codigo de Barras", "Descricao da Marca"};
    insere(erp, "N_ESTOQUE", "ITENS", colItens,
           {"0000000123", "PARAFUSO SEXTAVADO", "UN", "73181500", "102", "99", "01", "N", "7890000000123", "TIGRE"});
    // Item 124 is the only row with Inativo set to S.
    insere(erp, "N_ESTOQUE", "ITENS", colItens,
           {"0000000124", "PORCA ANTIGA", "UN", "73181600", "102", "99", "01", "S", "7890000000124", "TIGRE"});
    // Item 125 differs from the other two in unit (CX), CSOSN, IPI_CST and COFINS_CST, and it
    // alone gets an ITEN_COM row that allows its description to be edited.
    insere(erp, "N_ESTOQUE", "ITENS", colItens,
           {"0000000125", "ARRUELA LISA", "CX", "73182200", "500", "53", "06", "N", "7890000000125", "TIGRE"});
    insere(erp, "N_ESTOQUE", "ITEN_COM", {"Codigo do Item", "Edita Descricao do Item"}, {"0000000125", "S"});
    insere(erp, "N_VENDAS", "TBPRCAB", {"Codigo da Tabela", "Descricao da Tabela"}, {"00001", "VAREJO"});
    insere(erp, "N_VENDAS", "TBPRCAB", {"Codigo da Tabela", "Descricao da Tabela"}, {"00002", "ATACADO"});
    insere(erp, "N_VENDAS", "CONDPGTO", {"Condicao de Pagamento", "Descricao CondPagto", "Tipo de Pagamento"},
           {"01", "A VISTA", "V"});
    insere(erp, "N_VENDAS", "CONDPGTO", {"Condicao de Pagamento", "Descricao CondPagto", "Tipo de Pagamento"},
           {"09", "OUTRAS FORMAS", "O"});
    insere(erp, "N_CTACOR", "CONTA", {"Codigo da Conta", "Descricao da Conta"}, {"0001", "CAIXA"});
    insere(erp, "N_CTACOR", "CONTA", {"Codigo da Conta", "Descricao da Conta"}, {"0002", "BANCO"});

    // The extra item fields the staging adds.
    for (const auto &[campo, tamanho] : QList<QPair<QString, int>>{{"Codigo_do_Item_Nota", 15},
                                                                   {"Descricao_do_Item_Nota", 50},
                                                                   {"Tributacao_de_ISSQN_Aux", 1},
                                                                   {"PIS_CST_Aux", 1},
                                                                   {"COFINS_CST_Aux", 1},
                                                                   {"Referencia", 70},
                                                                   {"CD_Barras_Item_Nota", 25},
                                                                   {"CD_Barras_Item_CAD", 25}})
        i.daoNOTAI->AddFieldString(campo, tamanho);

    // Append starts a new header record, the loop below fills it, and Post stores it in the
    // in-memory dataset.
    TDataSetMemoria &cab = NotaC();
    cab.Append();
    // Valor_Mercadoria and Valor_Nota_Fiscal of 1234.5 equal the two installments below: 2 ×
    // 617.25 = 1234.5.
    const QList<QPair<const char *, QVariant>> cabecalho = {
        {"Codigo_da_Empresa", "0001"}, {"Numero_do_Documento", "000123"}, {"Serie_do_Documento", "1"},
        {"Nome_Fantasia_Empresa", "LUMEXO DEMO"}, {"Chave_Acesso_NFE", kChave},
        {"Data_de_Emissao", QDate(2024, 1, 15)}, {"Data_de_Saida", QDate(2024, 1, 16)}, {"Hora_de_Saida", "14:30"},
        {"Codigo", "0042"}, {"Nome_Fantasia_EmitDest", "CLIENTE EXEMPLO"},
        {"Razao_Social", "CLIENTE EXEMPLO COMERCIO DE FERRAGENS LT"}, {"CGC", "12.345.678/0001-99"},
        {"Cidade", "SAO PAULO"}, {"UF", "SP"}, {"Condicao_de_Pagamento", "01"}, {"Descricao_CondPagto", "A VISTA"},
        {"Tipo_de_Pagamento", "P"}, {"Forma_de_Pagamento", "DN"}, {"Codigo_da_Conta", "0001"},
        {"Valor_Mercadoria", 1234.5}, {"Valor_Nota_Fiscal", 1234.5}, {"CFO", "5102"}};
    for (const auto &[campo, valor] : cabecalho)
        cab.SetValue(QString::fromLatin1(campo), valor);
    cab.Post();

    TDataSetMemoria &itens = NotaI();
    // Three items that share the header's company, document and series keys, with
    // Item_do_Documento running 1 to 3. Quantities are 1000, 2000 and 3000, totals are 0.5, 1.0
    // and 1.5, and only item 3 has Tipo_Tributacao 000; items 1 and 2 have 060.
    for (int k = 1; k <= 3; ++k) {
        itens.Append();
        itens.SetValue(QStringLiteral("Codigo_da_Empresa"), QStringLiteral("0001"));
        itens.SetValue(QStringLiteral("Numero_do_Documento"), QStringLiteral("000123"));
        itens.SetValue(QStringLiteral("Serie_do_Documento"), QStringLiteral("1"));
        itens.SetValue(QStringLiteral("Item_do_Documento"), k);
        itens.SetValue(QStringLiteral("Codigo_do_Item_Nota"), QStringLiteral("FORN-%1").arg(k));
        itens.SetValue(QStringLiteral("Descricao_do_Item_Nota"), QStringLiteral("ITEM DO FORNECEDOR %1").arg(k));
        itens.SetValue(QStringLiteral("Quantidade"), 1000.0 * k);
        itens.SetValue(QStringLiteral("Preco_Total"), 0.5 * k);
        itens.SetValue(QStringLiteral("Tipo_Tributacao"), k == 3 ? QStringLiteral("000") : QStringLiteral("060"));
        itens.SetValue(QStringLiteral("CSOSN"), QStringLiteral("102"));
        itens.SetValue(QStringLiteral("PIS_CST"), QStringLiteral("01"));
        itens.Post();
    }
    // Leaves the cursor on item 1, so whoever reads the dataset next starts at the first item.
    itens.First();

    TDataSetMemoria &refs = NotaR();
    refs.Append();
    refs.SetValue(QStringLiteral("Sequencia"), 1);
    refs.SetValue(QStringLiteral("Chave_Acesso"), kChave);
    refs.Post();

    // Two installments, falling 30 and 60 days after the issue date. Sequencia is stored as the
    // text "1" or "2", while Numero_de_Dias holds the plain numbers 30 and 60.
    TDataSetMemoria &parcelas = NotaV();
    for (int k = 1; k <= 2; ++k) {
        parcelas.Append();
        parcelas.SetValue(QStringLiteral("Codigo_da_Empresa"), QStringLiteral("0001"));
        parcelas.SetValue(QStringLiteral("Numero_do_Documento"), QStringLiteral("000123"));
        parcelas.SetValue(QStringLiteral("Serie_do_Documento"), QStringLiteral("1"));
        parcelas.SetValue(QStringLiteral("Sequencia"), QString::number(k));
        parcelas.SetValue(QStringLiteral("Numero_de_Dias"), 30 * k);
        parcelas.SetValue(QStringLiteral("Data"), QDate(2024, 1, 15).addDays(30 * k));
        parcelas.SetValue(QStringLiteral("Valor"), 617.25);
        parcelas.SetValue(QStringLiteral("Forma_de_Pagamento"), QStringLiteral("DN"));
        parcelas.Post();
    }
    parcelas.First();
}
