/*
 * Runs SQL on a PostgreSQL connection through libpq, with server-side prepared statements shared
 * per connection. PreparadosPostgres maps each SQL text to one server statement name and holds a
 * queue of pending transaction commands. ComandoPostgres takes a name from it when constructed,
 * collects text values through liga, and executes on its first passo. That execution goes through
 * executa, which sends the queued commands ahead of the statement in one pipeline; the whole
 * result is kept and walked row by row through coluna. reinicia makes the statement ready to run
 * again with every parameter null, and finaliza makes any later passo throw.
 */
#include "erpdb/ComandoPostgres.h"

#include <libpq-fe.h>

#include <QAtomicInteger>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <utility>

namespace {

// Names unique in the process: several reserves may share one server session.
QAtomicInteger<quint64> g_nomes;

// Type identifiers of the server's built-in types (pg_type.oid, fixed across versions).
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701, kNumeric = 1700,
              kTimestamp = 1114, kTimestampTz = 1184;

} // namespace

// Turns every "?" outside quotes into $1, $2… in order of appearance and counts them. For example,
// "UPDATE t SET a = ? WHERE b = ? AND c = '?'" becomes "UPDATE t SET a = $1 WHERE b = $2 AND c =
// '?'" with parametros 2.
QByteArray PreparadosPostgres::numeraMarcas(const QString &sql, int &parametros)
{
    const QByteArray u = sql.toUtf8();
    QByteArray s;
    s.reserve(u.size() + 16);
    parametros = 0;
    char aspas = 0; // inside '…' or "…"
    for (qsizetype i = 0; i < u.size(); ++i) {
        const char c = u.at(i);
        if (aspas) {
            s += c;
            if (c == aspas)
                aspas = 0; // a doubled quote reopens at the next character
            continue;
        }
        // A quote opens a literal or identifier; characters are copied unchanged until the same
        // quote closes it, so a "?" inside is never numbered. In 'it''s' the second quote closes
        // and the third reopens.
        if (c == '\'' || c == '"') {
            aspas = c;
            s += c;
        } else if (c == '?') {
            s += '$';
            s += QByteArray::number(++parametros);
        } else {
            s += c;
        }
    }
    return s;
}

// Takes the message from the result, or from the connection when there is no result or its message
// is empty. The SQLSTATE becomes the error's native code, so a connection failure carries none.
QSqlError PreparadosPostgres::erroDe(pg_conn *pg, const pg_result *r)
{
    const char *estado = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const char *msg = r ? PQresultErrorMessage(r) : nullptr;
    if (!msg || !*msg)
        msg = pg ? PQerrorMessage(pg) : "";
    return QSqlError(QStringLiteral("QPSQL: falha no comando"), QString::fromUtf8(msg), QSqlError::StatementError,
                     estado ? QString::fromLatin1(estado) : QString());
}

// The returned reference points into m_nomes; unordered_map keeps references to its elements
// across inserts, so it stays valid until esquece clears the map.
const QByteArray &PreparadosPostgres::nome(const QString &sql, int &parametros, const MapaErro &erro)
{
    const auto it = m_nomes.find(sql);
    if (it != m_nomes.end()) {
        parametros = it->second.parametros;
        return it->second.nome;
    }
    if (!m_pg)
        throw EDBEngineError(QStringLiteral("Não foi possível preparar o acesso à tabela: a conexão com o banco de dados foi fechada."),
                             {CodigoErroBanco::NotOpen});
    Preparado p;
    const QByteArray texto = numeraMarcas(sql, p.parametros);
    p.nome = "lx" + QByteArray::number(g_nomes.fetchAndAddRelaxed(1));
    // No parameter types are given, so the server infers the type of each $n from the statement.
    PGresult *r = PQprepare(m_pg, p.nome.constData(), texto.constData(), 0, nullptr);
    // A failed prepare stores nothing, so the next use of the same text tries to prepare again.
    if (PQresultStatus(r) != PGRES_COMMAND_OK) {
        const QSqlError e = erroDe(m_pg, r);
        PQclear(r);
        throw erro(e, QStringLiteral("preparar o acesso à tabela"));
    }
    PQclear(r);
    parametros = p.parametros;
    return m_nomes.emplace(sql, std::move(p)).first->second.nome;
}

// With nothing pending this is a plain execution of the prepared statement, one round trip.
pg_result *PreparadosPostgres::executa(const QByteArray &nome, int parametros, const char *const *valores)
{
    if (m_pendentes.isEmpty())
        return PQexecPrepared(m_pg, nome.constData(), parametros, valores, nullptr, nullptr, 0);
    // The queue is emptied before anything is sent, so each pending command goes out once,
    // whatever the outcome.
    const QList<QByteArray> pendentes = std::exchange(m_pendentes, {});
    if (!PQenterPipelineMode(m_pg)) {
        // No pipeline (a connection busy otherwise): the commands one by one.
        for (const QByteArray &c : pendentes) {
            PGresult *r = PQexec(m_pg, c.constData());
            // A failed pending command ends the sequence: its result is returned and the statement
            // itself is not run.
            if (PQresultStatus(r) != PGRES_COMMAND_OK)
                return r;
            PQclear(r);
        }
        return PQexecPrepared(m_pg, nome.constData(), parametros, valores, nullptr, nullptr, 0);
    }
    bool enviado = true;
    for (const QByteArray &c : pendentes)
        enviado = enviado && PQsendQueryParams(m_pg, c.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    enviado = enviado && PQsendQueryPrepared(m_pg, nome.constData(), parametros, valores, nullptr, nullptr, 0);
    enviado = enviado && PQpipelineSync(m_pg);
    PGresult *resposta = nullptr; // the first failure, else the statement's result
    if (enviado) {
        // Expects pendentes.size() + 1 results: one per pending command, then the statement's,
        // which is the last one.
        for (qsizetype i = 0; i <= pendentes.size(); ++i) {
            PGresult *r = PQgetResult(m_pg);
            if (!r)
                break; // the connection failed
            // In pipeline mode libpq returns null after each command's results; this drains up to
            // that null before reading the next command.
            for (PGresult *resto; (resto = PQgetResult(m_pg));)
                PQclear(resto);
            const ExecStatusType st = PQresultStatus(r);
            const bool ultimo = i == pendentes.size();
            // After a failure the server skips the rest of the pipeline, and those later results
            // are not successes either. Only the first failure, or the statement's own result, is
            // kept; every other result is freed.
            if (!resposta && (ultimo || (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)))
                resposta = r;
            else
                PQclear(r);
        }
        if (PGresult *sincronia = PQgetResult(m_pg)) // PGRES_PIPELINE_SYNC
            PQclear(sincronia);
    }
    PQexitPipelineMode(m_pg);
    // A pending command failed: its error is the one said (the statement was skipped).
    return resposta ? resposta : PQmakeEmptyPGresult(m_pg, PGRES_FATAL_ERROR);
}

// All pending commands go as one multi-command text joined by "; ". The result is discarded, so a
// failure shows only when the next statement runs.
void PreparadosPostgres::descarrega()
{
    if (m_pendentes.isEmpty() || !m_pg)
        return;
    PQclear(PQexec(m_pg, std::exchange(m_pendentes, {}).join("; ").constData()));
}

// Every parameter starts as null, so one never bound through liga is sent as SQL NULL.
ComandoPostgres::ComandoPostgres(std::shared_ptr<PreparadosPostgres> preparados, const QString &sql, PreparadosPostgres::MapaErro erro)
    : m_preparados(std::move(preparados)), m_erro(std::move(erro))
{
    m_nome = m_preparados->nome(sql, m_parametros, m_erro);
    m_valores.resize(size_t(m_parametros));
    m_nulos.assign(size_t(m_parametros), 1);
}

ComandoPostgres::~ComandoPostgres()
{
    PQclear(m_resultado);
}

// Produces the server's text input form. Bool becomes "1" or "0", integers are written in decimal,
// and dates use ISO 8601. Any other type goes through toString as UTF-8.
QByteArray ComandoPostgres::texto(const QVariant &v, bool &nulo)
{
    nulo = !v.isValid() || v.isNull();
    if (nulo)
        return {};
    switch (v.metaType().id()) {
    case QMetaType::Bool: return v.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong: return QByteArray::number(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong: return QByteArray::number(v.toULongLong());
    case QMetaType::Double:
    // The shortest text that reads back as the same double: 0.1 gives "0.1" rather than a long
    // expansion.
    case QMetaType::Float: return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest).toLatin1();
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QDateTime: return v.toDateTime().toString(Qt::ISODateWithMs).toLatin1();
    case QMetaType::QByteArray: return v.toByteArray();
    default: return v.toString().toUtf8();
    }
}

// Integer and float types are parsed from the text. Any other type, including date, numeric-less
// text and unknown oids, stays a string.
QVariant ComandoPostgres::valor(const char *texto, int tamanho, unsigned oid)
{
    switch (oid) {
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid: return QVariant(QByteArray::fromRawData(texto, tamanho).toLongLong());
    case kFloat4:
    case kFloat8:
    case kNumeric: return QVariant(QByteArray::fromRawData(texto, tamanho).toDouble());
    // The server writes booleans as "t" or "f"; an empty text counts as false.
    case kBool: return QVariant(tamanho > 0 && texto[0] == 't');
    case kTimestamp:
    case kTimestampTz: {
        // "2025-05-01 10:00:00" as the ISO form the stored values use.
        QString s = QString::fromLatin1(texto, tamanho);
        if (s.size() > 10 && s.at(10) == u' ')
            s[10] = u'T';
        return QVariant(s);
    }
    default: return QVariant(QString::fromUtf8(texto, tamanho));
    }
}

// An index outside 0..m_parametros-1 is ignored.
void ComandoPostgres::liga(int i, const QVariant &bruto)
{
    if (i < 0 || i >= m_parametros)
        return;
    bool nulo = false;
    m_valores[size_t(i)] = texto(bruto, nulo);
    m_nulos[size_t(i)] = nulo;
}

// The first call after construction or reinicia executes the statement; every call then advances
// one row of the kept result and returns false past the last.
bool ComandoPostgres::passo(const QString &contexto)
{
    if (!m_valido || !m_preparados->conexao())
        throw EDBEngineError(QStringLiteral("Não foi possível %1: a conexão com o banco de dados foi fechada.").arg(contexto),
                             {CodigoErroBanco::NotOpen});
    if (!m_executado) {
        // A null pointer is how libpq marks a parameter as SQL NULL.
        std::vector<const char *> valores(static_cast<size_t>(m_parametros));
        for (size_t i = 0; i < valores.size(); ++i)
            valores[i] = m_nulos[i] ? nullptr : m_valores[i].constData();
        PQclear(m_resultado);
        m_resultado = m_preparados->executa(m_nome, m_parametros, valores.data());
        m_executado = true;
        const ExecStatusType st = PQresultStatus(m_resultado);
        // A statement that returns no rows yields its affected count and no row to step to.
        if (st == PGRES_COMMAND_OK) {
            m_alteradas = atoi(PQcmdTuples(m_resultado));
            m_linhas = 0;
            return false;
        }
        // Any status other than rows or command-done is an error; the result is freed before the
        // mapped exception is thrown.
        if (st != PGRES_TUPLES_OK) {
            const QSqlError e = PreparadosPostgres::erroDe(m_preparados->conexao(), m_resultado);
            PQclear(m_resultado);
            m_resultado = nullptr;
            m_linhas = 0;
            throw m_erro(e, contexto);
        }
        // A writing statement with RETURNING gives rows and its count.
        m_alteradas = atoi(PQcmdTuples(m_resultado));
        m_linhas = PQntuples(m_resultado);
        m_linha = -1;
    }
    if (m_linha + 1 >= m_linhas)
        return false;
    ++m_linha;
    return true;
}

// Returns an invalid QVariant when there is no current row, the column index is out of range, or
// the value is SQL NULL.
QVariant ComandoPostgres::coluna(int i) const
{
    if (!m_resultado || m_linha < 0 || m_linha >= m_linhas || i < 0 || i >= PQnfields(m_resultado))
        return {};
    if (PQgetisnull(m_resultado, m_linha, i))
        return {};
    return valor(PQgetvalue(m_resultado, m_linha, i), PQgetlength(m_resultado, m_linha, i), PQftype(m_resultado, i));
}

// Frees the result and resets every parameter to null, so the next passo executes the statement
// again with fresh bindings.
void ComandoPostgres::reinicia()
{
    PQclear(m_resultado);
    m_resultado = nullptr;
    m_executado = false;
    m_linha = -1;
    m_linhas = 0;
    std::fill(m_nulos.begin(), m_nulos.end(), 1);
}

// Once finaliza has run, m_valido is false, and every later passo throws a NotOpen error.
void ComandoPostgres::finaliza()
{
    reinicia();
    m_valido = false;
}
