#pragma once
#include <QString>

class TSessaoErp;

// A transaction of the session. The outermost one is the serialised write transaction of the
// whole ERP: another station that wants to write waits for it (a generous time, told in the log
// after a second) instead of failing. A nested one is a savepoint. Commit is explicit; a
// transaction still open when the object goes away is rolled back, so an error leaves nothing
// half written. A rollback at any level resets every cursor of the session (pending rows dropped
// unposted, their locks released; each cursor must position again), and record locks taken inside
// the outermost transaction are held until it commits or rolls back.
class TTransacaoErp {
public:
    // Begins; throws EDBEngineError when the backend refuses (code Ocupado when another
    // station's write outlasted the wait).
    explicit TTransacaoErp(TSessaoErp &sessao);
    ~TTransacaoErp();
    TTransacaoErp(const TTransacaoErp &) = delete;
    TTransacaoErp &operator=(const TTransacaoErp &) = delete;

    // Makes the changes permanent (a busy store is waited for and the commit retried); throws
    // EDBEngineError when the backend refuses, and the transaction stays open for a rollback.
    void commit();
    // Undoes the changes now (the destructor does it by itself).
    void rollback();
    bool ativa() const { return m_ativa; }

private:
    TSessaoErp &m_sessao;
    int m_nivel = 0; // depth of the session's transactions once this one began
    bool m_ativa = false;
};
