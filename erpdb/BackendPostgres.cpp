/*
 * Connects the ERP to a PostgreSQL server through the Qt QPSQL driver and libpq. ConexaoPostgres
 * parses a key=value configuration, refusing passwords and unknown keys, and applies it to a
 * QSqlDatabase; descricao and texto show it with suspicious values masked. abre opens three named
 * connections (control, data and read), starts the lock service on the control connection and
 * builds a statement cache for each connection. prepara uses that cache when it holds a native
 * handle and falls back to ComandoQt otherwise. Transactions run natively on the data connection:
 * an advisory lock makes postings take turns, and savepoint commands wait in the cache's pending
 * list to travel with the next statement. fecha stops the locks, detaches the caches and removes
 * the connections, and erro maps driver errors to the ERP's codes.
 */
#include "erpdb/BackendPostgres.h"

#include <libpq-fe.h>

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QThread>
#include <utility>

#include "core/Log.h"
#include "erpdb/ComandoQt.h"

namespace {

// A category of the driver's family, so that the filter of driver warnings keeps it off the terminal.
Q_LOGGING_CATEGORY(lcAvisoServidor, "qt.sql.psql.servidor")

void avisoDoServidor(void *, const char *mensagem)
{
    // Only the message text is logged. The context argument is unused, since the processor is
    // registered with nullptr.
    qCWarning(lcAvisoServidor, "%s", mensagem);
}

// A process-wide counter that makes each connection name unique. It is atomic, so opens on
// different threads get different numbers.
QAtomicInt g_conexoes;

QString novoNome(const char *prefixo)
{
    // For example, prefix "p" with a counter value of 3 gives "p_3".
    return QStringLiteral("%1_%2").arg(QLatin1String(prefixo)).arg(g_conexoes.fetchAndAddRelaxed(1));
}

// The key of the advisory lock that serialises postings.
constexpr qint32 kPostagemA = 0x4C554D58; // "LUMX"
// Together with kPostagemA, this forms the two-integer advisory-lock key used by iniciaTransacao.
// Stations exclude one another only while they all use the same pair.
constexpr qint32 kPostagemB = 1;

const QStringList &chavesConhecidas()
{
    // These are the libpq keys le accepts. "password" is absent here and is refused separately by
    // le with its own message.
    static const QStringList chaves = {QStringLiteral("host"),           QStringLiteral("hostaddr"),    QStringLiteral("port"),
                                       QStringLiteral("dbname"),         QStringLiteral("user"),        QStringLiteral("sslmode"),
                                       QStringLiteral("sslrootcert"),    QStringLiteral("sslcert"),     QStringLiteral("sslkey"),
                                       QStringLiteral("sslcrl"),         QStringLiteral("connect_timeout"), QStringLiteral("application_name"),
                                       QStringLiteral("target_session_attrs"), QStringLiteral("passfile"), QStringLiteral("options")};
    return chaves;
}

} // namespace

ConexaoPostgres ConexaoPostgres::le(const QString &texto)
{
    ConexaoPostgres c;
    const QString s = texto.trimmed();
    int i = 0;
    const int n = s.size();
    auto erro = [](const QString &motivo) {
        return EDBEngineError(QStringLiteral("Configuração da conexão com o servidor PostgreSQL inválida: %1.").arg(motivo),
                              {CodigoErroBanco::NotOpen});
    };
    // URIs are refused before any parsing, with a message that points to the key=value form.
    if (s.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive) || s.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive))
        throw erro(QStringLiteral("use o formato chave=valor (host=… dbname=… user=…), não um endereço postgresql://; "
                                  "a senha vem da variável PGPASSWORD ou do arquivo ~/.pgpass"));
    // Each pass reads one pair: skip spaces, take the key up to the next '=', trimmed and
    // lower-cased, then a quoted or bare value. For example, "Host = db dbname='a b'" gives
    // host=db and dbname="a b".
    while (i < n) {
        while (i < n && s.at(i).isSpace())
            ++i;
        if (i >= n)
            break;
        const int igual = s.indexOf(u'=', i);
        if (igual < 0)
            throw erro(QStringLiteral("esperado chave=valor"));
        const QString chave = s.mid(i, igual - i).trimmed().toLower();
        i = igual + 1;
        while (i < n && s.at(i).isSpace())
            ++i;
        QString valor;
        if (i < n && s.at(i) == u'\'') {
            ++i;
            while (i < n && s.at(i) != u'\'') {
                // Inside quotes, a backslash makes the next character literal, so 'a\'b' reads as
                // a'b. Quotes are recognised only at the start of a value.
                if (s.at(i) == u'\\' && i + 1 < n)
                    ++i;
                valor += s.at(i++);
            }
            // Input that ends while still inside quotes is an error.
            if (i >= n)
                throw erro(QStringLiteral("aspas sem fechamento"));
            ++i;
        } else {
            // A bare value ends at the first whitespace.
            while (i < n && !s.at(i).isSpace())
                valor += s.at(i++);
        }
        // A password key is refused even with an empty value.
        if (chave == u"password")
            throw erro(QStringLiteral("a senha não vai na configuração; use a variável PGPASSWORD ou o arquivo ~/.pgpass"));
        if (!chavesConhecidas().contains(chave)) {
            // Only a plain word is repeated: anything else may be a pasted URI or a secret.
            static const QRegularExpression palavra(QStringLiteral("^[a-z_]{1,40}$"));
            throw erro(palavra.match(chave).hasMatch() ? QStringLiteral("parâmetro \"%1\" desconhecido").arg(chave)
                                                      : QStringLiteral("parâmetro desconhecido"));
        }
        c.parametros.insert(chave, valor);
    }
    // dbname is the only required key.
    if (c.parametros.value(QStringLiteral("dbname")).isEmpty())
        throw erro(QStringLiteral("falta dbname=<banco>"));
    return c;
}

namespace {
// A value as typed, or "…" when it holds what a plain name, folder or address never does (a
// password typed into the field as "user:senha" or "user@host:senha").
QString semSegredo(const QString &valor)
{
    // Only letters, digits, '_', '.', '/', space and '-' pass, up to 128 characters. For example,
    // "user:x" contains ':' and prints as "…".
    static const QRegularExpression simples(QStringLiteral("^[A-Za-z0-9_./ \\-]{0,128}$"));
    return simples.match(valor).hasMatch() ? valor : QStringLiteral("…");
}
}

QString ConexaoPostgres::descricao() const
{
    // localhost is only the default shown in the description; aplica sets no host when the key is
    // absent.
    QString onde = semSegredo(parametros.value(QStringLiteral("host"), QStringLiteral("localhost")));
    if (parametros.contains(QStringLiteral("port")))
        onde += u':' + semSegredo(parametros.value(QStringLiteral("port")));
    QString d = QStringLiteral("banco %1 em %2").arg(semSegredo(parametros.value(QStringLiteral("dbname"))), onde);
    if (parametros.contains(QStringLiteral("user")))
        d += QStringLiteral(" (usuário %1)").arg(semSegredo(parametros.value(QStringLiteral("user"))));
    return d;
}

QString ConexaoPostgres::texto() const
{
    QStringList partes;
    // Only these keys, in this fixed order, go into the text shown in abre's hint. SSL file paths
    // and options are left out.
    for (const char *chave : {"host", "port", "dbname", "user", "sslmode"})
        if (parametros.contains(QLatin1String(chave)))
            partes << QLatin1String(chave) + u'=' + semSegredo(parametros.value(QLatin1String(chave)));
    return partes.join(u' ');
}

void ConexaoPostgres::aplica(QSqlDatabase &db) const
{
    QStringList opcoes;
    // host, port, dbname and user fill QSqlDatabase's own fields. Every other key becomes a
    // ';'-separated connect option, for example "sslmode=require;connect_timeout=5". A port that
    // is not a number becomes 0 through toInt.
    for (auto it = parametros.constBegin(); it != parametros.constEnd(); ++it) {
        if (it.key() == u"host")
            db.setHostName(it.value());
        else if (it.key() == u"port")
            db.setPort(it.value().toInt());
        else if (it.key() == u"dbname")
            db.setDatabaseName(it.value());
        else if (it.key() == u"user")
            db.setUserName(it.value());
        else
            opcoes << it.key() + u'=' + it.value();
    }
    db.setConnectOptions(opcoes.join(u';'));
}

BackendPostgres::BackendPostgres(ConexaoPostgres conexao, int esperaMs) : m_conexao(std::move(conexao)), m_esperaMs(esperaMs) {}

BackendPostgres::~BackendPostgres()
{
    // Destroying the backend closes all three connections through fecha.
    fecha();
}

QString BackendPostgres::esquemaDoAlias(const QString &alias)
{
    // The schema is the alias in lower case; for example, "N_VENDAS" gives "n_vendas", the schema
    // that abre probes.
    return alias.toLower();
}

void BackendPostgres::abreConexao(const ConexaoPostgres &conexao, const QString &nome, int esperaMs)
{
    // addDatabase gives an invalid handle when the QPSQL plugin cannot be loaded. The name is
    // removed so it does not linger in Qt's registry.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
    if (!db.isValid()) {
        QSqlDatabase::removeDatabase(nome);
        throw EDBEngineError(QStringLiteral("O acesso a servidores PostgreSQL não está instalado (pacote libqt6sql6-psql)."),
                             {CodigoErroBanco::NotOpen});
    }
    conexao.aplica(db);
    if (!db.open()) {
        const QSqlError e = db.lastError();
        // The local handle is released before removeDatabase, which warns about a connection that
        // is still referenced.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(nome);
        throw ErroBanco::dePostgres(e, QStringLiteral("conectar ao %1").arg(conexao.descricao()));
    }
    // libpq prints the server's notices and warnings ("terminating connection due to immediate
    // shutdown", …) straight to standard error unless the connection has a processor: they go to
    // the driver-warning category instead, shown only when debugging.
    if (PGconn *pg = conexaoNativa(db))
        PQsetNoticeProcessor(pg, &avisoDoServidor, nullptr);
    // lock_timeout is in milliseconds, the same unit as esperaMs.
    QSqlQuery q(db);
    // A row another station is writing is waited for this long, then reported as locked.
    q.exec(QStringLiteral("SET lock_timeout = %1").arg(esperaMs));
    // Server messages below warning are no longer sent, so notices never reach avisoDoServidor.
    q.exec(QStringLiteral("SET client_min_messages = warning"));
}

pg_conn *BackendPostgres::conexaoNativa(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.driver())
        return nullptr;
    // The driver's handle is the PGconn, named by its struct ("pg_conn*") or its typedef.
    const QVariant h = db.driver()->handle();
    if (h.isValid() && (qstrcmp(h.typeName(), "pg_conn*") == 0 || qstrcmp(h.typeName(), "PGconn*") == 0))
        return *static_cast<PGconn *const *>(h.constData());
    return nullptr;
}

void BackendPostgres::abre(QString &indisponivel)
{
    // Opening again first closes whatever this backend had open.
    fecha();
    m_nomeControle = novoNome("lumexo_pg_controle");
    abreConexao(m_conexao, m_nomeControle, m_esperaMs);
    // The lock service starts on the control connection before the other two connections open.
    m_travas = std::make_unique<TravasPostgres>(m_nomeControle);
    m_travas->inicia();
    m_nomeDados = novoNome("lumexo_pg_dados");
    m_nomeLeitura = novoNome("lumexo_pg_leitura");
    // If the data or read connection fails, fecha also closes the control connection and stops the
    // lock service before the error goes on. A failure of the control connection is already
    // cleaned up inside abreConexao.
    try {
        abreConexao(m_conexao, m_nomeDados, m_esperaMs);
        abreConexao(m_conexao, m_nomeLeitura, m_esperaMs);
    } catch (const EDBEngineError &e) {
        fecha();
        throw;
    }
    for (ConexaoErp c : {ConexaoErp::Dados, ConexaoErp::Controle, ConexaoErp::Leitura})
        m_preparados[int(c)] = std::make_shared<PreparadosPostgres>(conexaoNativa(bd(c)));
    QSqlQuery q(bd(ConexaoErp::Dados));
    // The server role is kept for privilege messages in erro. If this query fails, m_papel stays
    // empty and erro uses the configured user.
    if (q.exec(QStringLiteral("SELECT current_user")) && q.next())
        m_papel = q.value(0).toString();
    // A missing ERP table is reported through indisponivel instead of being thrown, and the
    // connections stay open.
    if (!q.exec(QStringLiteral("SELECT to_regclass('n_vendas.\"NOTAC\"') IS NOT NULL")))
        indisponivel = erro(q.lastError(), QStringLiteral("ler as tabelas do ERP")).Message();
    else if (!q.next() || !q.value(0).toBool())
        indisponivel = QStringLiteral("o ERP não foi criado no %1: crie o ERP com lumexo erp criar --conexao \"%2\"")
                           .arg(m_conexao.descricao(), m_conexao.texto());
}

void BackendPostgres::fecha()
{
    // The lock service stops first, while its control connection is still open.
    if (m_travas)
        m_travas->termina();
    m_travas.reset();
    for (auto &p : m_preparados) {
        if (p)
            p->esquece(); // commands still held fail as closed instead of using a freed connection
        p.reset();
    }
    // Empty names were never opened or are already closed, so fecha can run twice, for example
    // explicitly and then from the destructor.
    for (QString *nome : {&m_nomeLeitura, &m_nomeDados, &m_nomeControle}) {
        if (nome->isEmpty())
            continue;
        {
            // This copy lives in its own block so it is destroyed before removeDatabase is called.
            QSqlDatabase db = QSqlDatabase::database(*nome, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(*nome);
        nome->clear();
    }
}

bool BackendPostgres::conexaoPerdida() const
{
    // A statement with no SQLSTATE is the driver's own failure: the connection is gone. A refusal
    // of the server (an aborted transaction, say) carries its code and means the link is alive.
    QSqlDatabase db = bd(ConexaoErp::Dados);
    if (!db.isOpen())
        return true;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT 1")))
        return false;
    // For example, a server code mapped to ConexaoPerdida, or an error with an empty SQLSTATE,
    // counts as a lost connection.
    return ErroBanco::codigoDePostgres(q.lastError().nativeErrorCode(), q.lastError().databaseText() + q.lastError().driverText())
               == CodigoErroBanco::ConexaoPerdida
           || q.lastError().nativeErrorCode().trimmed().isEmpty();
}

QSqlDatabase BackendPostgres::bd(ConexaoErp conexao) const
{
    switch (conexao) {
    case ConexaoErp::Controle: return QSqlDatabase::database(m_nomeControle, false);
    case ConexaoErp::Leitura: return QSqlDatabase::database(m_nomeLeitura, false);
    // Any value other than Controle or Leitura gets the data connection, and only this branch
    // flushes pending savepoints.
    default:
        // A statement of the Qt driver runs after the savepoints waiting for the next statement.
        if (const auto &p = m_preparados[int(ConexaoErp::Dados)])
            p->descarrega();
        return QSqlDatabase::database(m_nomeDados, false);
    }
}

void BackendPostgres::defineEspera(int ms)
{
    m_esperaMs = ms;
    // The new wait applies to all three open connections, and m_esperaMs keeps it for
    // iniciaTransacao's wait loop and for connections opened later by abre.
    for (ConexaoErp c : {ConexaoErp::Dados, ConexaoErp::Controle, ConexaoErp::Leitura}) {
        QSqlQuery q(bd(c));
        q.exec(QStringLiteral("SET lock_timeout = %1").arg(ms));
    }
}

std::shared_ptr<ComandoBanco> BackendPostgres::prepara(ConexaoErp conexao, const QString &sql)
{
    // Errors from commands pass through erro, so lost connections and privilege errors map the
    // same way as in direct calls.
    auto mapa = [this](const QSqlError &e, const QString &ctx) { return erro(e, ctx); };
    const auto &preparados = m_preparados[int(conexao)];
    // After fecha the cache is null, and the fallback gets a QSqlDatabase for a removed name.
    if (preparados && preparados->conexao())
        return std::make_shared<ComandoPostgres>(preparados, sql, mapa);
    return std::make_shared<ComandoQt>(bd(conexao), sql, mapa);
}

SqlTraduzido BackendPostgres::traduz(const QString &sql, const QString &aliasPadrao) const
{
    return Dialeto::paraPostgres(sql, aliasPadrao);
}

QString BackendPostgres::tabelaQualificada(const QString &alias, const QString &tabela) const
{
    return Dialeto::tabelaQualificadaPostgres(alias, tabela);
}

QString BackendPostgres::textoInsercao(const QString &qualificada, const QStringList &colunas, bool devolveIdentidade) const
{
    QStringList marcas;
    // One '?' per column; for example, columns A and B give "INSERT INTO t (A, B) VALUES (?, ?)".
    for (qsizetype i = 0; i < colunas.size(); ++i)
        marcas << QStringLiteral("?");
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(qualificada, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    // RETURNING hands back the generated identity in the same statement.
    if (devolveIdentidade)
        sql += QStringLiteral(" RETURNING ") + Dialeto::identificador(colunaIdentidade());
    return sql;
}

void BackendPostgres::executa(ConexaoErp conexao, const QString &sql, const QString &contexto)
{
    QSqlQuery q(bd(conexao));
    if (!q.exec(sql))
        throw erro(q.lastError(), contexto);
}

pg_conn *BackendPostgres::pgDados() const
{
    const auto &p = m_preparados[int(ConexaoErp::Dados)];
    return p ? p->conexao() : nullptr;
}

void BackendPostgres::executaNativo(const char *sql, const QString &contexto)
{
    PGconn *pg = pgDados();
    if (!pg) {
        executa(ConexaoErp::Dados, QString::fromLatin1(sql), contexto);
        return;
    }
    // The savepoint commands waiting for a statement go first, in the same round trip.
    auto &pendentes = m_preparados[int(ConexaoErp::Dados)]->pendentes();
    QByteArray texto = sql;
    // The pending list is taken and emptied before sending, so a failure never resends it. For
    // example, a pending "SAVEPOINT a" before COMMIT sends "SAVEPOINT a; COMMIT".
    if (!pendentes.isEmpty())
        texto = std::exchange(pendentes, {}).join("; ") + "; " + texto;
    PGresult *r = PQexec(pg, texto.constData());
    // With several commands, PQexec returns the last result, or the error that stopped the rest.
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK) {
        const QSqlError e = PreparadosPostgres::erroDe(pg, r);
        PQclear(r);
        throw erro(e, contexto);
    }
    PQclear(r);
}

void BackendPostgres::iniciaTransacao()
{
    // Postings one at a time, as on the embedded backend: wait for another station's posting,
    // telling so in the log after a second. The transaction begins and tries the lock in one
    // round trip.
    const QString contexto = QStringLiteral("iniciar a transação");
    PGconn *pg = pgDados();
    if (!pg)
        throw EDBEngineError(QStringLiteral("Não foi possível %1: a conexão com o banco de dados foi fechada.").arg(contexto),
                             {CodigoErroBanco::NotOpen});
    // The try form returns at once. The transaction-scoped lock is held until COMMIT or ROLLBACK
    // releases it.
    const QByteArray tenta = "SELECT pg_try_advisory_xact_lock(" + QByteArray::number(kPostagemA) + ", " + QByteArray::number(kPostagemB) + ")";
    auto desfaz = [pg] { PQclear(PQexec(pg, "ROLLBACK")); };
    // Savepoints left pending from an earlier transaction are dropped.
    m_preparados[int(ConexaoErp::Dados)]->pendentes().clear();
    QElapsedTimer relogio;
    relogio.start();
    bool avisado = false;
    for (bool primeira = true;; primeira = false) {
        // BEGIN is sent only on the first attempt. Later attempts retry the lock inside the
        // transaction that is already open.
        PGresult *r = PQexec(pg, (primeira ? "BEGIN; " + tenta : tenta).constData());
        if (PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) != 1) {
            const QSqlError e = PreparadosPostgres::erroDe(pg, r);
            PQclear(r);
            // If the first attempt fails, BEGIN may not have run, so rollback happens only when
            // libpq reports a transaction open. After the first attempt, a transaction is known to
            // be open.
            if (!primeira || PQtransactionStatus(pg) != PQTRANS_IDLE)
                desfaz();
            throw erro(e, contexto);
        }
        // The Boolean result arrives as the text 't' or 'f'.
        const bool tomada = PQgetvalue(r, 0, 0)[0] == 't';
        PQclear(r);
        if (tomada)
            return;
        const qint64 passados = relogio.elapsed();
        // For example, with m_esperaMs at 5000, five seconds of failed tries roll back and throw
        // the busy error.
        if (passados >= m_esperaMs) {
            desfaz();
            throw ErroBanco::ocupado(contexto);
        }
        // The warning is logged once, after one second. The shown limit uses integer division, so
        // 2500 ms prints as 2 s.
        if (!avisado && passados >= 1000) {
            avisado = true;
            Log().Texto().Atencao(QStringLiteral("banco de dados do ERP em uso: aguardando outra estação (até %1 s)...").arg(m_esperaMs / 1000));
        }
        // The loop sleeps 2 ms during the first 100 ms, then 20 ms between tries.
        QThread::msleep(passados < 100 ? 2 : 20);
    }
}

void BackendPostgres::confirmaTransacao()
{
    // Pending savepoint commands go in the same round trip, ahead of COMMIT.
    executaNativo("COMMIT", QStringLiteral("confirmar a transação"));
}

void BackendPostgres::desfazTransacao()
{
    if (const auto &p = m_preparados[int(ConexaoErp::Dados)])
        p->pendentes().clear(); // undone with the rest
    executaNativo("ROLLBACK", QStringLiteral("desfazer a transação"));
}

// Savepoints are made and released with the next statement's round trip (PreparadosPostgres): a
// savepoint no statement ran under is dropped unsent, and its undoing costs nothing.
void BackendPostgres::criaSavepoint(const QString &nome)
{
    if (!pgDados()) {
        // Without a native handle, the savepoint is sent at once through Qt.
        executa(ConexaoErp::Dados, QStringLiteral("SAVEPOINT ") + nome, QStringLiteral("iniciar a transação"));
        return;
    }
    m_preparados[int(ConexaoErp::Dados)]->pendentes().append("SAVEPOINT " + nome.toLatin1());
}

void BackendPostgres::liberaSavepoint(const QString &nome)
{
    if (!pgDados()) {
        executa(ConexaoErp::Dados, QStringLiteral("RELEASE SAVEPOINT ") + nome, QStringLiteral("confirmar a transação"));
        return;
    }
    auto &pendentes = m_preparados[int(ConexaoErp::Dados)]->pendentes();
    const QByteArray criacao = "SAVEPOINT " + nome.toLatin1();
    // Releasing the savepoint just queued cancels both, so "SAVEPOINT a" then a release of a, with
    // no statement between, sends nothing. Otherwise the release is queued.
    if (!pendentes.isEmpty() && pendentes.constLast() == criacao)
        pendentes.removeLast();
    else
        pendentes.append("RELEASE " + criacao);
}

void BackendPostgres::desfazSavepoint(const QString &nome)
{
    const QByteArray n = nome.toLatin1();
    if (pgDados()) {
        // Not sent yet: nothing ran under it (the commands after it are its inner savepoints).
        auto &pendentes = m_preparados[int(ConexaoErp::Dados)]->pendentes();
        const qsizetype i = pendentes.lastIndexOf("SAVEPOINT " + n);
        if (i >= 0) {
            // resize drops the savepoint and everything queued after it.
            pendentes.resize(i);
            return;
        }
    }
    // Both in one round trip: the second runs only when the first succeeded.
    executaNativo(("ROLLBACK TO SAVEPOINT " + n + "; RELEASE SAVEPOINT " + n).constData(), QStringLiteral("desfazer a transação"));
}

EDBEngineError BackendPostgres::erro(const QSqlError &e, const QString &contexto) const
{
    // The database and driver texts are joined so the code mapping can search both.
    const int codigo = ErroBanco::codigoDePostgres(e.nativeErrorCode(), e.databaseText() + u' ' + e.driverText());
    // A generic error with no SQLSTATE probes the link with conexaoPerdida, which costs one more
    // round trip on the data connection.
    if (codigo == CodigoErroBanco::Generico && e.nativeErrorCode().trimmed().isEmpty() && conexaoPerdida())
        return ErroBanco::conexaoPerdida(contexto);
    // 42501 is PostgreSQL's SQLSTATE for insufficient privilege.
    if (e.nativeErrorCode().trimmed() == u"42501")
        return ErroBanco::semPrivilegio(e.databaseText(), m_papel.isEmpty() ? m_conexao.parametros.value(QStringLiteral("user")) : m_papel,
                                        contexto);
    return ErroBanco::dePostgres(e, contexto);
}

QString BackendPostgres::tipoPostgres(const ColunaEsquema &col)
{
    switch (col.tipo) {
    // Catalogue type letters map to server types. Any other letter, including 'A', becomes
    // VARCHAR.
    case 'S': return QStringLiteral("SMALLINT");
    case 'I': return QStringLiteral("INTEGER");
    case 'N': return QStringLiteral("DOUBLE PRECISION");
    case '$': return QStringLiteral("NUMERIC(19,4)");
    case 'D': return QStringLiteral("DATE");
    case 'T': return QStringLiteral("TIMESTAMP");
    case 'L': return QStringLiteral("lumexo_logico"); // a SMALLINT domain: 0/1 as on the embedded backend
    case 'M': return QStringLiteral("TEXT");
    // A width of 0 or less gives VARCHAR(20).
    default: return QStringLiteral("VARCHAR(%1)").arg(col.largura > 0 ? col.largura : 20);
    }
}

QString BackendPostgres::tipoDeclarado(const ColunaEsquema &col) const
{
    return tipoPostgres(col);
}

std::shared_ptr<TabelaEsquema> BackendPostgres::estruturaViva(const QString &alias, const QString &tabela)
{
    QString nome = CatalogoEsquema::nomeNormalizado(tabela.trimmed());
    // catalogo is null for a table the catalogue does not list, and then every column takes the
    // server's type.
    const TabelaEsquema *catalogo = CatalogoEsquema::padrao().tabela(alias, nome);
    QSqlQuery q(bd(ConexaoErp::Controle));
    // The query lists the columns in table order, each with its position in the primary key, or 0
    // when the column is not in it.
    q.prepare(QStringLiteral("SELECT a.attname, format_type(a.atttypid, a.atttypmod), COALESCE(array_position(i.indkey::int2[], a.attnum), 0)"
                             " FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace"
                             " LEFT JOIN pg_index i ON i.indrelid = c.oid AND i.indisprimary"
                             " WHERE n.nspname = ? AND c.relname = ? AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum"));
    q.addBindValue(esquemaDoAlias(alias));
    q.addBindValue(nome);
    if (!q.exec())
        throw ErroBanco::dePostgres(q.lastError(), QStringLiteral("ler a estrutura da tabela %1").arg(tabela));
    EstruturaLida lida(alias, nome);
    while (q.next()) {
        ColunaEsquema c;
        c.nome = q.value(0).toString();
        // The identity column is left out of the structure.
        if (c.nome == colunaIdentidade())
            continue;
        const ColunaEsquema *declarada = catalogo ? catalogo->coluna(c.nome) : nullptr;
        // The catalogue entry is kept only when tipoPostgres of it equals the server's formatted
        // type, or when the server type is character varying. For example, a catalogue 'A' of
        // width 20 against "character varying(30)" keeps 'A' and takes width 30 from the server.
        const QString tipo = q.value(1).toString();
        // The catalogue's type where the column is the catalogue's (the DDL came from it);
        // otherwise the server's type.
        if (declarada && tipoPostgres(*declarada).compare(tipo, Qt::CaseInsensitive) != 0 && !tipo.startsWith(QLatin1String("character varying")))
            declarada = nullptr;
        if (declarada) {
            c.tipo = declarada->tipo;
            c.largura = declarada->largura;
            // mid(18) skips the 18 characters of "character varying(" and drops the closing ')':
            // "character varying(30)" gives 30.
            if (tipo.startsWith(QLatin1String("character varying(")))
                c.largura = tipo.mid(18, tipo.size() - 19).toInt();
        } else if (tipo.startsWith(QLatin1String("character varying"))) {
            c.tipo = 'A';
            // A character varying with no length gets width 255.
            c.largura = tipo.contains(u'(') ? tipo.mid(18, tipo.size() - 19).toInt() : 255;
        } else if (tipo == u"smallint") {
            c.tipo = 'S';
        } else if (tipo == u"integer" || tipo == u"bigint") {
            c.tipo = 'I';
        } else if (tipo == u"double precision" || tipo == u"real") {
            c.tipo = 'N';
        } else if (tipo.startsWith(QLatin1String("numeric"))) {
            c.tipo = '$';
        } else if (tipo == u"date") {
            c.tipo = 'D';
        } else if (tipo.startsWith(QLatin1String("timestamp"))) {
            c.tipo = 'T';
        } else if (tipo == u"boolean" || tipo == u"lumexo_logico") {
            c.tipo = 'L';
        } else if (tipo == u"text") {
            c.tipo = 'M';
        } else {
            c.tipo = 'A';
            c.largura = 255;
        }
        // The primary-key position goes along with the column.
        lida.adiciona(c, q.value(2).toInt());
    }
    return lida.conclui();
}

QString BackendPostgres::comparaTexto(const QString &coluna, bool semCaixa, bool parcial) const
{
    // With parcial, only the first length(value) characters are compared, a prefix match: column
    // "ABCDE" matches "ABC". The SQL then holds two '?' marks, so the value is bound twice.
    const QString alvo = parcial ? QStringLiteral("substr(%1, 1, length(CAST(? AS TEXT)))").arg(coluna) : coluna;
    return semCaixa ? QStringLiteral("lower(%1) = lower(CAST(? AS TEXT))").arg(alvo) : QStringLiteral("%1 = CAST(? AS TEXT)").arg(alvo);
}
