#include "erpdb/TravasPostgres.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

const QChar kSep(0x1F);

QString chaveCompleta(const QString &alias, const QString &tabela, const QString &chave)
{
    return alias + kSep + tabela + kSep + chave;
}

} // namespace

TravasPostgres::TravasPostgres(QString conexao) : m_conexao(std::move(conexao)) {}

TravasPostgres::~TravasPostgres()
{
    try {
        termina();
    } catch (...) {
    }
}

qint32 TravasPostgres::hash(const QString &texto)
{
    quint32 h = 2166136261u;
    for (const char c : texto.toUtf8()) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    return qint32(h);
}

void TravasPostgres::termina()
{
    if (m_ativa) {
        QSqlQuery q(QSqlDatabase::database(m_conexao, false));
        q.exec(QStringLiteral("SELECT pg_advisory_unlock_all()"));
    }
    m_donos.clear();
    m_ativa = false;
}

bool TravasPostgres::tenta(qint32 a, qint32 b, const QString &tabela)
{
    QSqlQuery q(QSqlDatabase::database(m_conexao, false));
    q.prepare(QStringLiteral("SELECT pg_try_advisory_lock(?, ?)"));
    q.addBindValue(a);
    q.addBindValue(b);
    if (!q.exec() || !q.next())
        throw ErroBanco::dePostgres(q.lastError(), QStringLiteral("bloquear o registro da tabela %1").arg(tabela));
    return q.value(0).toBool();
}

void TravasPostgres::solta(qint32 a, qint32 b)
{
    QSqlQuery q(QSqlDatabase::database(m_conexao, false));
    q.prepare(QStringLiteral("SELECT pg_advisory_unlock(?, ?)"));
    q.addBindValue(a);
    q.addBindValue(b);
    q.exec();
}

TravasErp::Resultado TravasPostgres::trava(const QString &alias, const QString &tabela, const QString &chave, int cursor)
{
    const QString k = chaveCompleta(alias, tabela, chave);
    const auto it = m_donos.constFind(k);
    if (it != m_donos.constEnd()) {
        if (it.value() == cursor)
            return Resultado::Tomada;
        if (it.value() == kCursorTransacao)
            return Resultado::DaTransacao;
        throw ErroBanco::travaRecusada(tabela, true);
    }
    if (!tenta(hash(alias + kSep + tabela), hash(chave), tabela))
        throw ErroBanco::travaRecusada(tabela, false);
    m_donos.insert(k, cursor);
    return Resultado::Tomada;
}

void TravasPostgres::libera(const QString &alias, const QString &tabela, const QString &chave, int cursor)
{
    const QString k = chaveCompleta(alias, tabela, chave);
    const auto it = m_donos.find(k);
    if (it == m_donos.end() || it.value() != cursor)
        return;
    m_donos.erase(it);
    solta(hash(alias + kSep + tabela), hash(chave));
}

void TravasPostgres::retem(const QString &alias, const QString &tabela, const QString &chave, int cursor)
{
    const auto it = m_donos.find(chaveCompleta(alias, tabela, chave));
    if (it != m_donos.end() && it.value() == cursor)
        it.value() = kCursorTransacao;
}

void TravasPostgres::liberaTransacao()
{
    for (auto it = m_donos.begin(); it != m_donos.end();) {
        if (it.value() != kCursorTransacao) {
            ++it;
            continue;
        }
        solta(hash(it.key().section(kSep, 0, 1)), hash(it.key().section(kSep, 2)));
        it = m_donos.erase(it);
    }
}

void TravasPostgres::liberaCursor(int cursor)
{
    for (auto it = m_donos.begin(); it != m_donos.end();) {
        if (it.value() != cursor) {
            ++it;
            continue;
        }
        solta(hash(it.key().section(kSep, 0, 1)), hash(it.key().section(kSep, 2)));
        it = m_donos.erase(it);
    }
}

TravasErp::Estado TravasPostgres::estado(const QString &alias, const QString &tabela, const QString &chave)
{
    if (m_donos.contains(chaveCompleta(alias, tabela, chave)))
        return Estado::DestaSessao;
    const qint32 a = hash(alias + kSep + tabela), b = hash(chave);
    if (!tenta(a, b, tabela))
        return Estado::DeOutraSessao;
    solta(a, b);
    return Estado::Livre;
}

void TravasPostgres::registraConexao(const QString &chapa, int nconexao)
{
    // The connection number stays held by this server session for as long as it lives.
    const qint32 a = hash(QStringLiteral("LOGNET")), b = hash(chapa + kSep + QString::number(nconexao));
    if (!m_conexaoRegistrada.isEmpty()) {
        const QStringList partes = m_conexaoRegistrada.split(kSep);
        solta(a, hash(partes.value(0) + kSep + partes.value(1)));
    }
    tenta(a, b, QStringLiteral("LOGNET"));
    m_conexaoRegistrada = chapa + kSep + QString::number(nconexao);
}

bool TravasPostgres::conexaoAbandonada(const QString &chapa, int nconexao)
{
    if (m_conexaoRegistrada == chapa + kSep + QString::number(nconexao))
        return false;
    const qint32 a = hash(QStringLiteral("LOGNET")), b = hash(chapa + kSep + QString::number(nconexao));
    if (!tenta(a, b, QStringLiteral("LOGNET")))
        return false; // a live station holds the number
    solta(a, b);
    return true;
}
