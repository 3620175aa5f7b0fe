#pragma once
#include <QString>
#include <QStringList>

#include "erpdb/Catalogo.h"

// Creation of an embedded ERP store in a drive folder: one data file with every catalogued table
// of the ten aliases (named "ALIAS.TABLE"), its primary key (a hidden identity column for a table
// without one) and the indexes of the columns the system searches often, plus the small
// network-control file (record locks, sessions, LOGNET). Running it again on an existing store
// only adds what is missing (tables, columns, indexes); it never drops, rewrites or empties
// anything. A folder holding the old layout (one file per module) is refused untouched.
namespace CriaErp {
struct Relatorio {
    QStringList criados;    // "N_VENDAS:NOTAC", "N_VENDAS:NOTAC.coluna", "índice ..." as created
    int tabelasExistentes = 0;
};
// Throws EDBEngineError or ELumexo (folder cannot be created, file damaged or read-only).
Relatorio criar(const QString &pastaUnidade);
// The CREATE TABLE text of a catalogued table in the SQLite form, under its one-file name.
QString ddlTabela(const TabelaEsquema &tabela);
// Creates (or completes) the ERP on a PostgreSQL server: one schema per alias with every
// catalogued table, its key (the hidden identity where the catalogue has none) and indexes, in
// one transaction. `conexao`: a libpq connection string without password.
Relatorio criarNoServidor(const QString &conexao);
// The CREATE TABLE text of a catalogued table in the PostgreSQL form.
QString ddlTabelaPostgres(const TabelaEsquema &tabela);
}
