#pragma once
#include <QDate>
#include <QMap>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>

#include "ErpTeste.h"
#include "model/Controller.h"
#include "posting/Importacao.h"

// One row of a table, column → value (dates as QDate, money as Currency, as the cursor gives them).
using Linha = QVariantMap;

// What a posting changed in one table: rows added, rows removed, and rows changed (after value).
struct MudancasTabela {
    QList<Linha> adicionadas, removidas, alteradas;
};

// An ERP with the registers a sale and a purchase need (company 0001 in SP, customer 0100,
// products 000001 to 000003 with opening stock, the cash account 0001, billing parameters with
// cash and term postings on, plan codes), and a staged invoice built in the four staging datasets
// of the controllers: header, items and installments filled with plain values the test overrides.
class PostagemTeste : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Appends a row to an ERP table through its cursor.
    void insere(TTabelaErp &t, const Linha &valores);
    // Sets columns of the row found by key.
    void altera(TTabelaErp &t, const QVariantList &chave, const Linha &valores);
    // Blanks the access key of every posted header, as in a header typed into the ERP by hand: the
    // next posting of the same invoice then replaces the earlier one (with the key in place it is
    // refused as already in the ERP).
    void esqueceChaves();
    // Every row of a table (alias, table), in key order.
    QList<Linha> linhas(const QString &alias, const QString &tabela);
    // The rows of every table the posting writes: table name → key text → row.
    using Fotografia = QMap<QString, QMap<QString, Linha>>;
    Fotografia fotografia();
    // What changed between two pictures, per table (tables without change are absent).
    static QMap<QString, MudancasTabela> diferenca(const Fotografia &antes, const Fotografia &depois);

    // The staged invoice: header 000123/1 of company 0001 for customer 0100, emission (and exit)
    // on `emissao`, total `total`; no items and no installments yet.
    void nota(const QDate &emissao, double total, const Linha &extra = {});
    // A staged item (defaults: product 000001, 2 units, CFO 5102, every tax code filled).
    void item(int numero, const Linha &valores);
    // A staged installment (defaults: the header's key, account 0001).
    void parcela(int sequencia, const QDate &data, double valor, const QString &forma, const Linha &extra = {});

    // Runs the import of the staged invoice in batch mode with the XML file in `pastaNFe`.
    TResultadoImportacao importa();
    // The error, attention and OK lines of the log since the last call, without frame.
    QStringList linhasLog();

    ErpTeste erp;
    TDM_BDE &dm() { return *erp.dm; }
    std::unique_ptr<TVEN_NOTACController> notaC;
    std::unique_ptr<TVEN_NOTAIController> notaI;
    std::unique_ptr<TVEN_NOTARController> notaR;
    std::unique_ptr<TVEN_NOTAVController> notaV;
    TEstadoUnidade estado;
    QString observacao = QStringLiteral("OBS DA NOTA");
    std::optional<QString> geraDuplicata;
    QTemporaryDir pastaNFe;
    QString arquivo = QStringLiteral("nota.xml");
    int m_linhaLog = 0;
};

// Comparison of a row with the expected columns only (other columns are not looked at).
::testing::AssertionResult TemColunas(const Linha &real, const Linha &esperado);
