#pragma once
#include <QString>

class TSessaoErp;

// A transaction on the session's connection (all ten modules at once). Commit is explicit; a
// transaction still open when the object goes away is rolled back, so an error leaves nothing
// half written. Nested objects become savepoints of the outer transaction.
class TTransacaoErp {
public:
    // Begins; throws EDBEngineError when the backend refuses. A statement inside it that meets
    // another station's write in progress fails with the lock code 0x2801.
    explicit TTransacaoErp(TSessaoErp &sessao);
    ~TTransacaoErp();
    TTransacaoErp(const TTransacaoErp &) = delete;
    TTransacaoErp &operator=(const TTransacaoErp &) = delete;

    // Makes the changes permanent; throws EDBEngineError when the backend refuses.
    void commit();
    // Undoes the changes now (the destructor does it by itself).
    void rollback();
    bool ativa() const { return m_ativa; }

private:
    void executa(const QString &sql, const QString &contexto);

    TSessaoErp &m_sessao;
    QString m_savepoint; // empty for the outermost transaction
    bool m_ativa = false;
};
