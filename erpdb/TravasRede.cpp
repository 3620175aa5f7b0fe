#include "erpdb/TravasRede.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "erpdb/ErroBanco.h"

namespace {

QAtomicInt g_contador;

QString novoNome(const char *prefixo)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(prefixo)).arg(g_contador.fetchAndAddRelaxed(1));
}

void executa(QSqlQuery &q, const QString &contexto)
{
    if (!q.exec())
        throw ErroBanco::deSqlite(q.lastError(), contexto);
}

} // namespace

TravasRede::TravasRede() = default;

void TravasRede::criaEstrutura(QSqlDatabase db)
{
    static const char *const ddl[] = {
        "CREATE TABLE IF NOT EXISTS travas (alias TEXT NOT NULL, tabela TEXT NOT NULL, chave TEXT NOT NULL,"
        " sessao TEXT NOT NULL, cursor INTEGER NOT NULL, PRIMARY KEY (alias, tabela, chave))",
        "CREATE INDEX IF NOT EXISTS travas_sessao ON travas (sessao)",
        "CREATE TABLE IF NOT EXISTS sessoes (sessao TEXT PRIMARY KEY, chapa TEXT, nconexao INTEGER,"
        " maquina TEXT, pid INTEGER, inicio TEXT)",
    };
    QSqlQuery q(db);
    for (const char *s : ddl)
        if (!q.exec(QString::fromLatin1(s)))
            throw ErroBanco::deSqlite(q.lastError(), QStringLiteral("preparar o controle de rede %1").arg(db.databaseName()));
}

TravasRede::~TravasRede()
{
    try {
        termina();
    } catch (...) {
    }
}

QString TravasRede::arquivoVida(const QString &sessao) const
{
    return m_pastaVida + QLatin1Char('/') + sessao + QStringLiteral(".vida");
}

void TravasRede::inicia(const QString &conexao, const QString &arquivoControle)
{
    termina();
    m_sessao = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_pastaVida = QFileInfo(arquivoControle).absolutePath() + QStringLiteral("/controle_rede.sessoes");
    QDir().mkpath(m_pastaVida);
    m_conexao = conexao;

    // The liveness file: held with an exclusive transaction for the whole session.
    m_conexaoVida = novoNome("lumexo_vida");
    {
        QSqlDatabase vida = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_conexaoVida);
        vida.setDatabaseName(arquivoVida(m_sessao));
        if (!vida.open())
            throw ErroBanco::deSqlite(vida.lastError(), QStringLiteral("criar o arquivo de sessão"));
        QSqlQuery q(vida);
        if (!q.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) || !q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS vida (x)"))
            || !q.exec(QStringLiteral("BEGIN EXCLUSIVE")) || !q.exec(QStringLiteral("INSERT INTO vida VALUES (1)")))
            throw ErroBanco::deSqlite(q.lastError(), QStringLiteral("reservar o arquivo de sessão"));
    }

    QSqlQuery q(QSqlDatabase::database(m_conexao, false));
    q.prepare(QStringLiteral("INSERT INTO sessoes (sessao, maquina, pid, inicio) VALUES (?, ?, ?, ?)"));
    q.addBindValue(m_sessao);
    q.addBindValue(QSysInfo::machineHostName());
    q.addBindValue(QCoreApplication::applicationPid());
    q.addBindValue(QDateTime::currentDateTime().toString(Qt::ISODate));
    executa(q, QStringLiteral("registrar a sessão no controle de rede"));
    m_ativa = true;

    // Stations that died since: free their locks and files now rather than at the first conflict.
    QSqlQuery outras(QSqlDatabase::database(m_conexao, false));
    outras.prepare(QStringLiteral("SELECT sessao FROM sessoes WHERE sessao <> ?"));
    outras.addBindValue(m_sessao);
    executa(outras, QStringLiteral("consultar o controle de rede"));
    QStringList candidatas;
    while (outras.next())
        candidatas << outras.value(0).toString();
    outras.finish();
    for (const QString &s : candidatas)
        if (!sessaoViva(s))
            removeSessaoMorta(s);
}

QSqlQuery &TravasRede::comando(const QString &sql, const QVariantList &valores)
{
    auto &q = m_comandos[sql];
    if (!q) {
        q = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_conexao, false));
        if (!q->prepare(sql)) {
            const QSqlError erro = q->lastError();
            m_comandos.erase(sql);
            throw ErroBanco::deSqlite(erro, QStringLiteral("preparar o controle de rede"));
        }
    }
    for (int i = 0; i < valores.size(); ++i)
        q->bindValue(i, valores.at(i));
    return *q;
}

void TravasRede::termina()
{
    m_comandos.clear(); // before the connection they belong to
    if (!m_conexao.isEmpty()) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_conexao, false);
            if (db.isOpen() && m_ativa) {
                QSqlQuery q(db);
                q.prepare(QStringLiteral("DELETE FROM travas WHERE sessao = ?"));
                q.addBindValue(m_sessao);
                q.exec();
                q.prepare(QStringLiteral("DELETE FROM sessoes WHERE sessao = ?"));
                q.addBindValue(m_sessao);
                q.exec();
            }
        }
        m_conexao.clear();
    }
    if (!m_conexaoVida.isEmpty()) {
        {
            QSqlDatabase vida = QSqlDatabase::database(m_conexaoVida, false);
            if (vida.isOpen()) {
                QSqlQuery q(vida);
                q.exec(QStringLiteral("ROLLBACK"));
            }
            vida.close();
        }
        QSqlDatabase::removeDatabase(m_conexaoVida);
        m_conexaoVida.clear();
        QFile::remove(arquivoVida(m_sessao));
        QFile::remove(arquivoVida(m_sessao) + QStringLiteral("-journal"));
    }
    m_ativa = false;
    m_retidas = false;
    m_naTransacao = false;
}

void TravasRede::registraConexao(const QString &chapa, int nconexao)
{
    QSqlQuery q(QSqlDatabase::database(m_conexao, false));
    q.prepare(QStringLiteral("UPDATE sessoes SET chapa = ?, nconexao = ? WHERE sessao = ?"));
    q.addBindValue(chapa);
    q.addBindValue(nconexao);
    q.addBindValue(m_sessao);
    executa(q, QStringLiteral("registrar a conexão no controle de rede"));
    // A dead session that held this number before is forgotten.
    q.prepare(QStringLiteral("DELETE FROM sessoes WHERE chapa = ? AND nconexao = ? AND sessao <> ?"));
    q.addBindValue(chapa);
    q.addBindValue(nconexao);
    q.addBindValue(m_sessao);
    executa(q, QStringLiteral("registrar a conexão no controle de rede"));
}

bool TravasRede::conexaoAbandonada(const QString &chapa, int nconexao)
{
    QSqlQuery q(QSqlDatabase::database(m_conexao, false));
    q.prepare(QStringLiteral("SELECT sessao FROM sessoes WHERE chapa = ? AND nconexao = ?"));
    q.addBindValue(chapa);
    q.addBindValue(nconexao);
    executa(q, QStringLiteral("consultar o controle de rede"));
    bool abandonada = false;
    QStringList mortas;
    while (q.next()) {
        const QString s = q.value(0).toString();
        if (s == m_sessao)
            return false;
        if (sessaoViva(s))
            return false;
        mortas << s;
        abandonada = true;
    }
    q.finish();
    for (const QString &s : mortas)
        removeSessaoMorta(s);
    return abandonada;
}

bool TravasRede::sessaoViva(const QString &sessao) const
{
    if (sessao == m_sessao)
        return m_ativa;
    const QString arquivo = arquivoVida(sessao);
    if (!QFileInfo::exists(arquivo))
        return false;
    const QString nome = novoNome("lumexo_sonda");
    bool viva = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(arquivo);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (db.open()) {
            QSqlQuery q(db);
            // The owner holds an exclusive lock: even reading the schema is refused while it runs.
            viva = !q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return viva;
}

void TravasRede::removeSessaoMorta(const QString &sessao)
{
    QSqlQuery q(QSqlDatabase::database(m_conexao, false));
    q.prepare(QStringLiteral("DELETE FROM travas WHERE sessao = ?"));
    q.addBindValue(sessao);
    executa(q, QStringLiteral("liberar travas de uma sessão encerrada"));
    // A session that wrote a connection row stays listed (as dead): its LOGNET number can be
    // taken over when every other number is in use.
    q.prepare(QStringLiteral("DELETE FROM sessoes WHERE sessao = ? AND chapa IS NULL"));
    q.addBindValue(sessao);
    executa(q, QStringLiteral("liberar uma sessão encerrada"));
    QFile::remove(arquivoVida(sessao));
    QFile::remove(arquivoVida(sessao) + QStringLiteral("-journal"));
}

TravasErp::Resultado TravasRede::trava(const QString &alias, const QString &tabela, const QString &chave, int cursor)
{
    QSqlDatabase db = QSqlDatabase::database(m_conexao, false);
    // Inside the session's write transaction a record is locked for the transaction at once: it is
    // held until the transaction ends whatever the cursor does, so one row, written once, serves.
    const bool daTransacao = m_naTransacao;
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        QSqlQuery &q = comando(QStringLiteral("INSERT INTO travas (alias, tabela, chave, sessao, cursor) VALUES (?, ?, ?, ?, ?)"),
                               {alias, tabela, chave, m_sessao, daTransacao ? kCursorTransacao : cursor});
        if (q.exec()) {
            if (!daTransacao)
                return Resultado::Tomada;
            m_retidas = true;
            return Resultado::DaTransacao;
        }
        const int codigo = ErroBanco::codigoDeSqlite(q.lastError());
        // A busy lock table (waited for already) is not a conflict over this record: it escapes
        // as Ocupado with the other engine failures.
        if (codigo != CodigoErroBanco::KeyViol)
            throw ErroBanco::deSqlite(q.lastError(), QStringLiteral("bloquear o registro da tabela %1").arg(tabela));
        QSqlQuery dono(db);
        dono.prepare(QStringLiteral("SELECT sessao, cursor FROM travas WHERE alias = ? AND tabela = ? AND chave = ?"));
        dono.addBindValue(alias);
        dono.addBindValue(tabela);
        dono.addBindValue(chave);
        executa(dono, QStringLiteral("consultar o bloqueio da tabela %1").arg(tabela));
        if (!dono.next())
            continue; // released meanwhile: try again
        const QString sessao = dono.value(0).toString();
        const int cursorDono = dono.value(1).toInt();
        dono.finish();
        if (sessao == m_sessao) {
            if (cursorDono == cursor)
                return Resultado::Tomada;
            if (cursorDono == kCursorTransacao)
                return Resultado::DaTransacao; // saved in this transaction: any cursor of it may edit it again
            throw ErroBanco::travaRecusada(tabela, true);
        }
        if (sessaoViva(sessao))
            throw ErroBanco::travaRecusada(tabela, false);
        removeSessaoMorta(sessao); // a station that died holding the lock
    }
    throw ErroBanco::travaRecusada(tabela, false);
}

void TravasRede::libera(const QString &alias, const QString &tabela, const QString &chave, int cursor)
{
    QSqlQuery &q = comando(QStringLiteral("DELETE FROM travas WHERE alias = ? AND tabela = ? AND chave = ? AND sessao = ? AND cursor = ?"),
                           {alias, tabela, chave, m_sessao, cursor});
    executa(q, QStringLiteral("liberar o registro da tabela %1").arg(tabela));
}

void TravasRede::retem(const QString &alias, const QString &tabela, const QString &chave, int cursor)
{
    QSqlQuery &q = comando(QStringLiteral("UPDATE travas SET cursor = ? WHERE alias = ? AND tabela = ? AND chave = ? AND sessao = ? AND cursor = ?"),
                           {kCursorTransacao, alias, tabela, chave, m_sessao, cursor});
    executa(q, QStringLiteral("manter o bloqueio do registro da tabela %1").arg(tabela));
    m_retidas = true;
}

void TravasRede::liberaTransacao()
{
    m_naTransacao = false;
    if (!m_ativa || !m_retidas)
        return;
    QSqlQuery q(QSqlDatabase::database(m_conexao, false));
    q.prepare(QStringLiteral("DELETE FROM travas WHERE sessao = ? AND cursor = ?"));
    q.addBindValue(m_sessao);
    q.addBindValue(kCursorTransacao);
    executa(q, QStringLiteral("liberar os registros bloqueados pela transação"));
    m_retidas = false;
}

void TravasRede::confirmaELibera(const std::function<void()> &confirma)
{
    m_naTransacao = false;
    if (!m_ativa || !m_retidas) {
        confirma();
        return;
    }
    // The lock table is reserved across the data file's commit: a station that gets the data file
    // right after it waits for the lock table, and then finds the rows free. Never the other way
    // round (locks freed before the commit), which would let an edit read the rows as they were.
    QSqlDatabase db = QSqlDatabase::database(m_conexao, false);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw ErroBanco::deSqlite(q.lastError(), QStringLiteral("reservar o controle de rede para confirmar a transação"));
    try {
        QSqlQuery &apaga = comando(QStringLiteral("DELETE FROM travas WHERE sessao = ? AND cursor = ?"), {m_sessao, kCursorTransacao});
        executa(apaga, QStringLiteral("liberar os registros bloqueados pela transação"));
        apaga.finish();
        confirma();
    } catch (...) {
        q.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    m_retidas = false;
    if (!q.exec(QStringLiteral("COMMIT"))) {
        // The data is committed; the locks go the ordinary way (a dead session's are taken over).
        q.exec(QStringLiteral("ROLLBACK"));
        m_retidas = true;
        liberaTransacao();
    }
}

void TravasRede::liberaCursor(int cursor)
{
    if (!m_ativa)
        return;
    QSqlQuery q(QSqlDatabase::database(m_conexao, false));
    q.prepare(QStringLiteral("DELETE FROM travas WHERE sessao = ? AND cursor = ?"));
    q.addBindValue(m_sessao);
    q.addBindValue(cursor);
    q.exec();
}

TravasRede::Estado TravasRede::estado(const QString &alias, const QString &tabela, const QString &chave)
{
    QSqlQuery q(QSqlDatabase::database(m_conexao, false));
    q.prepare(QStringLiteral("SELECT sessao FROM travas WHERE alias = ? AND tabela = ? AND chave = ?"));
    q.addBindValue(alias);
    q.addBindValue(tabela);
    q.addBindValue(chave);
    executa(q, QStringLiteral("consultar o bloqueio da tabela %1").arg(tabela));
    if (!q.next())
        return Estado::Livre;
    const QString sessao = q.value(0).toString();
    q.finish();
    if (sessao == m_sessao)
        return Estado::DestaSessao;
    if (sessaoViva(sessao))
        return Estado::DeOutraSessao;
    removeSessaoMorta(sessao);
    return Estado::Livre;
}
