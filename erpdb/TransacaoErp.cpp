#include "erpdb/TransacaoErp.h"

#include <QSqlError>
#include <QSqlQuery>

#include "erpdb/ErroBanco.h"
#include "erpdb/SessaoErp.h"

TTransacaoErp::TTransacaoErp(TSessaoErp &sessao) : m_sessao(sessao)
{
    if (!m_sessao.ativa())
        throw EDBEngineError(QStringLiteral("Banco de dados do ERP indisponível: a sessão não foi aberta."), {CodigoErroBanco::NotOpen});
    int &profundidade = m_sessao.profundidadeTransacao();
    if (profundidade == 0) {
        // Deferred: only the module files the transaction touches get reserved, and the
        // network-control database (the record locks of every station) stays free.
        executa(QStringLiteral("BEGIN"), QStringLiteral("iniciar a transação"));
    } else {
        m_savepoint = QStringLiteral("sp_lumexo_%1").arg(profundidade);
        executa(QStringLiteral("SAVEPOINT ") + m_savepoint, QStringLiteral("iniciar a transação"));
    }
    ++profundidade;
    m_ativa = true;
}

TTransacaoErp::~TTransacaoErp()
{
    if (!m_ativa)
        return;
    try {
        rollback();
    } catch (...) {
    }
}

void TTransacaoErp::executa(const QString &sql, const QString &contexto)
{
    QSqlQuery q(m_sessao.bd());
    if (!q.exec(sql))
        throw ErroBanco::deSqlite(q.lastError(), contexto);
}

void TTransacaoErp::commit()
{
    if (!m_ativa)
        return;
    if (m_savepoint.isEmpty())
        executa(QStringLiteral("COMMIT"), QStringLiteral("confirmar a transação"));
    else
        executa(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint, QStringLiteral("confirmar a transação"));
    m_ativa = false;
    --m_sessao.profundidadeTransacao();
}

void TTransacaoErp::rollback()
{
    if (!m_ativa)
        return;
    m_ativa = false;
    --m_sessao.profundidadeTransacao();
    if (m_savepoint.isEmpty()) {
        executa(QStringLiteral("ROLLBACK"), QStringLiteral("desfazer a transação"));
    } else {
        executa(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_savepoint, QStringLiteral("desfazer a transação"));
        executa(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint, QStringLiteral("desfazer a transação"));
    }
}
