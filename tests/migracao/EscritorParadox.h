#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// Legacy tables written for the tests: records through pxlib (as the legacy tools lay them out),
// memo/blob files built here from the format, since pxlib's own blob writing is unusable.
struct CampoTeste {
    const char *nome; // in the table's code page
    int tipo;         // pxlib's type code (pxfAlpha ...)
    int tamanho;      // as the header declares it (BCD: the decimals)
};

class EscritorParadox {
public:
    struct Opcoes {
        int paginaCodigo = 1252;
        int camposChave = 0;
        QByteArray senha;
    };
    EscritorParadox(const QString &arquivo, const QList<CampoTeste> &campos, const Opcoes &opcoes);
    EscritorParadox(const QString &arquivo, const QList<CampoTeste> &campos) : EscritorParadox(arquivo, campos, Opcoes{}) {}
    ~EscritorParadox();

    // Field setters of the record being built; a field left alone stays empty (null).
    void alfa(int campo, const QByteArray &bytes);
    void curto(int campo, int valor);
    void longo(int campo, int valor);   // long, autoincrement, date (day number), time (ms)
    void duplo(int campo, double valor); // number, money, timestamp
    void bcd(int campo, const char *valor);
    void logico(int campo, bool valor);
    void bruto(int campo, const QByteArray &bytes); // the field's bytes as they are
    // A memo/blob field: its leading part, the .MB pointer and the length.
    void blob(int campo, const QByteArray &inicio, quint32 ponteiro, quint32 tamanho);
    // Appends the record built so far and starts an empty one.
    void grava();
    // Writes the file (the destructor does it too).
    void fecha();

private:
    void *m_doc = nullptr;
    QList<CampoTeste> m_campos;
    QList<int> m_deslocamento;
    QByteArray m_registro;
};

// A .MB file: its header block, then the blocks the blobs were added in.
class ConstrutorMB {
public:
    ConstrutorMB();
    // A blob alone in a block of its own (index 0xFF); the pointer to put in the record.
    quint32 grande(const QByteArray &dados);
    // Several small blobs sharing one block; their pointers in order.
    QList<quint32> pequenos(const QList<QByteArray> &dados);
    const QByteArray &bytes() const { return m_dados; }
    void grava(const QString &arquivo) const;

private:
    QByteArray m_dados;
};

// A pxlib-written (version 7) table rewritten in the version 3.5 layout: no code page in the
// header, only the sort order byte.
QByteArray comoVersao35(const QByteArray &db, quint8 ordemClassificacao);
// The bytes of a file; empty when it cannot be read.
QByteArray conteudoArquivo(const QString &arquivo);
void gravaArquivo(const QString &arquivo, const QByteArray &dados);
