#pragma once
#include <QString>
#include <QStringList>

#include "erpdb/Catalogo.h"

// Creation of an ERP store under a drive folder: the network-control database at its root and
// one database per module folder (<drive>/Sistemas/<MODULO>/dados.db) with every catalogued
// table, its primary key and the indexes of the columns the system searches often.
// Running it again on an existing store only adds what is missing (tables, columns, indexes);
// it never drops, rewrites or empties anything.
namespace CriaErp {
struct Relatorio {
    QStringList criados;    // "N_VENDAS:NOTAC", "N_VENDAS:NOTAC.coluna", "índice ..." as created
    int tabelasExistentes = 0;
};
// Throws EDBEngineError or ELumexo (folder cannot be created, file damaged or read-only).
Relatorio criar(const QString &pastaUnidade);
// The CREATE TABLE text of a catalogued table in the SQLite form.
QString ddlTabela(const TabelaEsquema &tabela);
}
