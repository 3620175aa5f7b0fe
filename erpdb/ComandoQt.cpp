#include "erpdb/ComandoQt.h"

ComandoQt::ComandoQt(QSqlDatabase db, const QString &sql, MapaErro erro) : m_q(db), m_erro(std::move(erro))
{
    // The whole (keyed, small) result comes with the step: the connection is free for the next
    // statement at once, which a row-by-row result would not allow.
    m_q.setForwardOnly(false);
    if (!m_q.prepare(sql))
        throw m_erro(m_q.lastError(), QStringLiteral("preparar o acesso à tabela"));
}

void ComandoQt::liga(int i, const QVariant &bruto)
{
    if (m_valores.size() <= i)
        m_valores.resize(i + 1);
    m_valores[i] = bruto;
}

bool ComandoQt::passo(const QString &contexto)
{
    if (!m_valido)
        throw EDBEngineError(QStringLiteral("Não foi possível %1: a conexão com o banco de dados foi fechada.").arg(contexto),
                             {CodigoErroBanco::NotOpen});
    if (!m_executado) {
        for (int i = 0; i < m_valores.size(); ++i)
            m_q.bindValue(i, m_valores[i]);
        m_executado = true;
        if (!m_q.exec())
            throw m_erro(m_q.lastError(), contexto);
        m_alteradas = m_q.numRowsAffected();
        if (!m_q.isSelect())
            return false;
    }
    return m_q.next();
}

QVariant ComandoQt::coluna(int i) const
{
    return m_q.value(i);
}

void ComandoQt::reinicia()
{
    m_q.finish();
    m_executado = false;
    m_valores.clear();
}

void ComandoQt::finaliza()
{
    m_q.finish();
    m_q = QSqlQuery();
    m_valido = false;
}
