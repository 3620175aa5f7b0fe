#pragma once
#include <QList>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

#include "core/Log.h"
#include "core/SaidaLogMemoria.h"
#include "core/UiPortRoteirizada.h"
#include "erpdb/Catalogo.h"
#include "erpdb/DM_BDE.h"
#include "erpdb/Sys.h"

// A fresh ERP store in a temporary folder, created by the ERP layer's own creation code and opened
// through the data module as drive "Q". The UI port, the activity log and the pauses are recorded.
class ErpTeste {
public:
    ErpTeste();
    ~ErpTeste();

    // Runs a statement of the system's dialect on an alias with named values; throws on failure.
    void executa(const QString &alias, const QString &sql, const QVariantMap &valores = {});
    // Inserts one row into a table of an alias; columns by their ERP names, in the order given.
    void insere(const QString &alias, const QString &tabela, const QList<QPair<QString, QVariant>> &colunas);
    // Number of rows of a table.
    int contaLinhas(const QString &alias, const QString &tabela);
    // Rows of a query of the system's dialect, every field of each row.
    QList<QVariantList> consulta(const QString &alias, const QString &sql, const QVariantMap &valores = {});
    // Drops the table of the layout (when present) and creates it from the layout.
    void recriaTabela(const TabelaEsquema &layout);
    // Lines written to the activity log.
    QStringList linhasLog() const { return log.LtLog(); }

    QTemporaryDir dir;
    QString conexao; // the ERP database on the test server, in the PostgreSQL run
    UiPortRoteirizada ui;
    SaidaLogMemoria saida;
    TLog log{&saida};
    QList<int> pausas;
    TSys sys;
    std::unique_ptr<TDM_BDE> dm;
};
