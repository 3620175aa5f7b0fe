#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// A column taking part in a statement: its exact name and its staged name (column-name rule),
// which names its parameter.
struct ColunaComando {
    QString coluna;
    QString nomeCampo;
};

// The SQL text of the data-access object's statements, one entry per line, in the system's own
// dialect (":ALIAS:TABELA" in double quotes, columns as TABELA."Nome com brancos").
// Trailing blanks are part of the text: the lines are joined with line breaks.
namespace TextoComando {

// The parameter name made from a staged name: any character that cannot be part of a parameter
// name ("%" of "%Inicial", blanks, signs) becomes "_".
QString NomeParametro(const QString &nomeCampo);

// select {T}.* from ":{A}:{T}" where (1=2)
QString Estrutura(const QString &alias, const QString &tabela);
QStringList Insercao(const QString &alias, const QString &tabela, const QList<ColunaComando> &colunas);
// Without the where part.
QStringList Atualizacao(const QString &alias, const QString &tabela, const QList<ColunaComando> &colunas);
QStringList Exclusao(const QString &alias, const QString &tabela);
QStringList Selecao(const QString &alias, const QString &tabela);
// SELECT MAX({T}."{C}") FROM ":{A}:{T}" with a final blank when a where part follows (GetMax).
QString Maximo(const QString &alias, const QString &tabela, const QString &coluna, bool brancoFinal);
// Nothing for no columns or an empty first one; else "where " and one "(T."C" =:pN)" line per column.
QStringList Where(const QString &tabela, const QList<ColunaComando> &colunas);

} // namespace TextoComando
