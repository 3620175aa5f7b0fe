#pragma once
#include <QList>
#include <QSet>
#include <QString>
#include <memory>

#include "posting/Postagem.h"

// The sales-invoice rows (NOTAC, NOTAI, NOTAR, NOTAV) copied from the staged invoice column by
// column, and the customer's purchase record (FichaCli).
class TRegistrosNota {
public:
    explicit TRegistrosNota(TPostagem &p) : m_p(p) {}

    // Header: locate by key or append, copy, save through LockRecord, close. True when saved.
    bool GravaNotaC();
    // Prepares the current staged item in the staging dataset: the header's key, no service tax
    // for a non-service item taxed "N", CSOSN "0" cleared.
    void PreparaItem();
    // The current staged item into NOTAI (the table stays open for the stock step; the caller closes it).
    bool GravaNotaI();
    // The current staged referenced document into NOTAR; the table is closed afterwards.
    bool GravaNotaR();
    // The current staged installment into NOTAV; the table stays open.
    bool GravaNotaV();
    // The customer's first, largest and last purchase. Saves directly: a refusal raises.
    void AtualizaFichaCli();

    // A staged dataset's fields paired with a table's columns (RegistrosNota.cpp).
    struct Mapa;

private:
    // Staged field feeding each written column of a table. The pairing of a staged dataset's layout
    // with a table's is worked out once per process and shared (see RegistrosNota.cpp); each object
    // checks it against both layouts the first time it copies, as a dataset or a table may have
    // been laid out anew since.
    struct Coluna {
        QString nome;   // ERP column
        QString campo;  // staged field
        int indice;     // of the staged field in the in-memory dataset; -1: read by name
        char tipo;
        bool precisaoMoeda;
    };
    struct Copia {
        std::shared_ptr<const Mapa> mapa;
    };
    enum class Registro { NotaC, NotaI, NotaR, NotaV };
    void preparaCopia(Copia &c, Registro qual, TTabelaErp &t, const TDataSet &origem, const QSet<QString> &naoEscritas,
                      const QSet<QString> &precisaoMoeda);
    void copia(const Copia &c, const TDataSet &origem, TTabelaErp &destino);
    // Locates the row by key (opening the table) and puts it into edit state, or appends one;
    // false when the row is held by another station.
    bool localizaOuInclui(TTabelaErp &t, const QVariantList &chave);

    TPostagem &m_p;
    Copia m_notaC, m_notaI, m_notaR, m_notaV;
    // The invoice whose item rows were found absent from NOTAI (read once inside the posting's
    // transaction, which no other station writes in), and the items this object added to it.
    QVariantList m_notaVerificada;
    bool m_semItens = false;
    QSet<qint64> m_itensIncluidos;
};
