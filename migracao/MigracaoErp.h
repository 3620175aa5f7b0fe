#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Bringing a legacy ERP's tables (the .DB/.MB files of the module folders below "Sistemas") into
// an empty ERP store, table by table and column by column by name, through the ERP layer. The
// legacy folders are only read. Everything is written in one transaction: a failure, or a
// damaged table unless those are to be skipped, leaves the destination as it was.
namespace MigracaoErp {

struct Opcoes {
    QString origem;           // the legacy drive folder (the parent of "Sistemas")
    QString destino;          // a folder for the embedded store, or a PostgreSQL connection string
    bool seco = false;        // read and report only; the destination is not touched
    bool ignorarDanificadas = false;
    int paginaCodigo = 0;     // > 0: decode every table's text in this code page
    // Called now and then while a table is read: table k of n (1-based), its name, rows so far.
    std::function<void(int k, int n, const QString &tabela, qint64 linhas)> progresso;
};

// A value that did not go in as it was, or a refused row.
struct Ocorrencia {
    qint64 registro = 0; // record number in the legacy table, from 1
    QString coluna;
    QString descricao;
    bool recusada = false;
};

struct RelatorioTabela {
    enum class Situacao { Migrada, AusenteNaOrigem, Danificada };
    QString alias;
    QString tabela;
    QString arquivo;        // the legacy file read, relative to the origin; empty when absent
    Situacao situacao = Situacao::Migrada;
    QString erro;           // why a damaged table was skipped
    int paginaCodigo = 0;
    QString origemPagina;
    bool criptografada = false;
    qint64 lidas = 0;
    qint64 escritas = 0;    // with --seco: the rows that would be written
    qint64 recusadas = 0;
    qint64 cortados = 0;    // values cut or left null because they did not fit
    QStringList colunasAusentes;  // in the destination, not in the legacy table: left null
    QStringList colunasIgnoradas; // in the legacy table, unknown to the catalogue: not copied
    QList<Ocorrencia> ocorrencias; // the first ones (kOcorrenciasGuardadas)
    qint64 ocorrenciasOmitidas = 0;
};

struct Relatorio {
    QString origem;
    QString destino;
    bool seco = false;
    QList<RelatorioTabela> tabelas;   // every table of the catalogue, in catalogue order
    QStringList foraDoCatalogo;       // legacy tables found but not copied, with the reason
    qint64 lidas() const;
    qint64 escritas() const;
    qint64 recusadas() const;
    int danificadas() const;
    // True when every row read was written and no table was skipped.
    bool completo() const { return recusadas() == 0 && danificadas() == 0; }
};

constexpr int kOcorrenciasGuardadas = 200;

// Throws ELumexo (with nothing written) when the origin or the destination cannot be used, the
// destination is not empty, a table is damaged (without ignorarDanificadas) or the store fails.
Relatorio migra(const Opcoes &opcoes);

// The report for a person, in Portuguese.
QString texto(const Relatorio &r);
// The report as a JSON document.
QByteArray json(const Relatorio &r);
}
