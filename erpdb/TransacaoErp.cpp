/*
 * Scoped wrapper over the session's nested transactions: the constructor begins one and remembers
 * the depth it reached, commit confirms only at that depth, and rollback undoes it along with any
 * deeper levels still open. The destructor rolls back if still active, swallowing errors.
 */
#include "erpdb/TransacaoErp.h"

#include "core/Erro.h"
#include "erpdb/SessaoErp.h"

TTransacaoErp::TTransacaoErp(TSessaoErp &sessao) : m_sessao(sessao)
{
    m_sessao.iniciaTransacao();
    m_nivel = m_sessao.profundidadeTransacao();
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

void TTransacaoErp::commit()
{
    if (!m_ativa)
        return;
    // Example: this object began at level 1 while the session is at depth 2, so an inner level is
    // still open and the commit is refused.
    if (m_sessao.profundidadeTransacao() != m_nivel)
        throw ELumexo(QStringLiteral("Transação confirmada fora de ordem: uma transação interna ainda está aberta."));
    m_sessao.confirmaTransacao();
    m_ativa = false;
}

void TTransacaoErp::rollback()
{
    if (!m_ativa)
        return;
    // Cleared before undoing, so if desfazTransacao throws, the destructor does not try again.
    m_ativa = false;
    // Inner transactions left open are undone with this one.
    while (m_sessao.profundidadeTransacao() >= m_nivel)
        m_sessao.desfazTransacao();
}
