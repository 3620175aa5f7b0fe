#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The system's SQL text translated for the backend.
struct SqlTraduzido {
    QString sql;                               // backend SQL, parameters as positional '?'
    QStringList parametros;                    // parameter names in order of occurrence (a name may repeat)
    QList<QPair<QString, QString>> tabelas;    // (alias, table) of every table the text names
};

// Translation of the system's SQL dialect: tables as ":ALIAS:TABLE" in double quotes (or bare on
// the query's alias), columns in double quotes qualified by the table name, ":name" parameters.
// Only identifiers are rewritten; literals and values are left to bound parameters.
namespace Dialeto {
// SQLite form: every alias's tables live in one file as "ALIAS.TABLE"; a table read keeps its own
// name as correlation name (so "TABLE.column" still resolves); qualifiers of the written table
// are dropped from INSERT/UPDATE/DELETE (SQLite does not accept them in column lists).
SqlTraduzido paraSqlite(const QString &sql, const QString &aliasPadrao);
// PostgreSQL form: each alias is a schema of lower-case name ("n_vendas"."NOTAC"); otherwise as
// the SQLite form ("::" casts are left alone).
SqlTraduzido paraPostgres(const QString &sql, const QString &aliasPadrao);
// The translation with a given way of naming an (alias, table).
SqlTraduzido traduz(const QString &sql, const QString &aliasPadrao, QString (*qualifica)(const QString &, const QString &));
// The PostgreSQL name of an ERP table: "alias"."TABLE".
QString tabelaQualificadaPostgres(const QString &alias, const QString &tabela);
// The parameter names of a text, in order of occurrence (a name may repeat).
QStringList parametros(const QString &sql);
// A double-quoted identifier (inner quotes doubled).
QString identificador(const QString &nome);
// The SQLite name of an ERP table: "ALIAS.TABLE" (upper case, a ".DB" suffix removed).
QString tabelaQualificada(const QString &alias, const QString &tabela);
}
