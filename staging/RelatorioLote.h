#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

#include "staging/CarregaArquivos.h"

class QIODevice;
class QTemporaryFile;
class TDataSetMemoria;

// The report of a batch run, file by file: what became of each file, its key values and the four
// staging datasets as the import found them (as far as they were filled for a refused file).
class TRelatorioLote final : public TObservadorLote {
public:
    struct Entrada {
        QString Arquivo; // name without folder
        TSituacaoArquivo Situacao = TSituacaoArquivo::Erro;
        QString Motivo;
        bool Arquivado = false; // the file went to Importado
        QString Chave, Empresa, Numero, Serie, Destinatario;
        double Valor = 0;
        // The rows of NotaC, NotaI, NotaR and NotaV, each a JSON array of objects.
        QByteArray NotaC = "[]", NotaI = "[]", NotaR = "[]", NotaV = "[]";
        // Not in the report: the file as the batch named it, and whether its final situation is known
        // (a file posted in a group waits for the group's commit).
        QString Caminho;
        bool Concluida = false;
    };
    struct Resumo {
        int Total = 0, Importados = 0, Preparados = 0, Recusados = 0, Erros = 0;
        int NaoArquivados = 0; // imported, but the file was not moved to Importado
    };

    // The staged rows of each file are kept for the JSON report; a run without it skips them.
    bool ComLinhas = true;

    void ArquivoIniciado(int k, int n, const QString &caminho) override;
    void ArquivoCarregado(const QString &caminho, const TPreparacao &preparacao) override;
    void ArquivoConcluido(const QString &caminho, const TResultadoArquivo &resultado) override;

    TRelatorioLote();
    ~TRelatorioLote() override;

    // From now on the entries of finished files go to a temporary file instead of memory, so that a
    // batch of any length keeps one entry in memory (or one group's, with group commit). False (entries stay in memory) when the
    // temporary file cannot be made.
    bool GuardaEmArquivo();
    // Every entry, in order (those kept in the temporary file read back one at a time).
    void ParaCada(const std::function<void(const Entrada &)> &f) const;
    // The entries in memory: all of them unless GuardaEmArquivo was called.
    const QList<Entrada> &Entradas() const { return m_entradas; }
    Resumo Totais() const;
    // The whole report as UTF-8 JSON: {"arquivos": [...], "resumo": {...}}.
    QByteArray Json() const;
    // The same JSON written piece by piece; false when the device refused a write.
    bool GravaJson(QIODevice &saida) const;
    // Why the batch stopped before its end (the ERP could not be opened, say); empty otherwise.
    QString Erro;

    // The rows of a dataset as a JSON array of objects keyed by field name: text as a string ("" when
    // empty), numbers as numbers (0 when empty), dates "yyyy-mm-dd" or null, Booleans true/false.
    static QByteArray LinhasJson(const TDataSetMemoria &ds);
    // The Portuguese word of a situation ("importado", "preparado", "recusado", "erro").
    static QString NomeSituacao(TSituacaoArquivo situacao);

private:
    Entrada &entrada(const QString &caminho);
    QList<Entrada> m_entradas;
    std::unique_ptr<QTemporaryFile> m_arquivo; // finished entries, when kept on disk
    bool m_arquivoFalhou = false; // a write to it failed: the entries stay in memory from then on
};
