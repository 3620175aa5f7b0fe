#pragma once
#include <QList>
#include <QString>
#include <functional>

// A file posted in a batch's open transaction, to be moved once that transaction commits.
struct TArquivoAConfirmar {
    QString Origem;  // the file, in the folder of invoices
    QString Destino; // the folder it is moved into
    // The invoice, to find it in the ERP: its access key, or company, number and series.
    QString Chave, Empresa, Numero, Serie;
};

// The pending moves of a transaction, written (and synced) next to the files before the commit and
// deleted after the moves. A process killed between the commit and the moves leaves it behind, and
// the next batch on the folder moves the files whose invoices are in the ERP instead of refusing
// them as already posted. The file stays locked by its process while that process lives, so a
// batch of another station on the same folder never takes over a journal still in use.
class TDiarioLote {
public:
    TDiarioLote() = default;
    TDiarioLote(const TDiarioLote &) = delete;
    TDiarioLote &operator=(const TDiarioLote &) = delete;
    // Releases the lock and leaves the file: the transaction's outcome is settled by the next batch.
    ~TDiarioLote();

    // Writes the journal of `arquivos` into `pasta`; an empty text when it is on disk, else why not.
    QString Escreve(const QString &pasta, const QList<TArquivoAConfirmar> &arquivos);
    // The moves are done: the journal goes.
    void Apaga();

    // Finishes the journals no running process holds in `pasta`: each file still there whose
    // invoice `naErp` finds is moved to its destination and logged; the others are left, to be
    // posted. Returns the files moved.
    static QStringList Conclui(const QString &pasta, const std::function<bool(const TArquivoAConfirmar &)> &naErp);

    // Whether a file name is one of these journals (or a journal being written).
    static bool EhDiario(const QString &nome);

private:
    int m_fd = -1;
    QString m_caminho;
};
