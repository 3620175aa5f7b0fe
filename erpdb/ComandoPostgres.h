#pragma once
#include <QByteArray>
#include <QList>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "erpdb/BackendErp.h"

struct pg_conn;
struct pg_result;

// The server statements of one connection, prepared once per text and kept by the server session
// for as long as it lives: a posting runs the same few texts thousands of times, and preparing
// (and describing, and dropping) them per use cost more than running them.
class PreparadosPostgres {
public:
    using MapaErro = std::function<EDBEngineError(const QSqlError &, const QString &)>;
    explicit PreparadosPostgres(pg_conn *pg) : m_pg(pg) {}

    // The server's name of the statement of this text ("?" marks), preparing it at its first use.
    // Throws EDBEngineError through `erro`.
    const QByteArray &nome(const QString &sql, int &parametros, const MapaErro &erro);
    // The connection is closing: nothing is prepared any more.
    void esquece()
    {
        m_nomes.clear();
        m_pendentes.clear();
        m_pg = nullptr;
    }
    pg_conn *conexao() const { return m_pg; }

    // Commands of the transaction (savepoints made and released) that wait for the next
    // statement, to go in its round trip: a savepoint around a statement costs no trip of its own,
    // and one whose statement never ran is never sent.
    QList<QByteArray> &pendentes() { return m_pendentes; }
    // Runs the prepared statement `nome` after the pending commands, all in one round trip (a
    // pipeline). The result is the statement's, or the first failed pending command's.
    pg_result *executa(const QByteArray &nome, int parametros, const char *const *valores);
    // Runs the pending commands now (before a statement of another path on the same connection).
    // A failure leaves the transaction aborted: the next statement reports it.
    void descarrega();

    // The text with "?" marks turned into the server's $1, $2…; `parametros` gets their count.
    static QByteArray numeraMarcas(const QString &sql, int &parametros);
    // The error of a failed call in the form the backend maps (SQLSTATE as the native code; none
    // when the connection itself failed).
    static QSqlError erroDe(pg_conn *pg, const pg_result *r);

private:
    struct Preparado {
        QByteArray nome;
        int parametros = 0;
    };
    pg_conn *m_pg;
    std::unordered_map<QString, Preparado> m_nomes;
    QList<QByteArray> m_pendentes;
};

// A prepared statement of the PostgreSQL backend run through libpq on the connection the Qt driver
// opened: values go as text, the result comes whole with the step.
class ComandoPostgres : public ComandoBanco {
public:
    // Prepares the text (or takes the session's statement of the same text); throws EDBEngineError.
    ComandoPostgres(std::shared_ptr<PreparadosPostgres> preparados, const QString &sql, PreparadosPostgres::MapaErro erro);
    ~ComandoPostgres() override;
    ComandoPostgres(const ComandoPostgres &) = delete;
    ComandoPostgres &operator=(const ComandoPostgres &) = delete;

    void liga(int i, const QVariant &bruto) override;
    bool passo(const QString &contexto) override;
    QVariant coluna(int i) const override;
    void reinicia() override;
    int alteradas() const override { return m_alteradas; }
    void finaliza() override;

    // A stored value as the server's text input (null: `nulo`).
    static QByteArray texto(const QVariant &v, bool &nulo);
    // A result value (server's text output of a column of type `oid`) in stored form.
    static QVariant valor(const char *texto, int tamanho, unsigned oid);

private:
    std::shared_ptr<PreparadosPostgres> m_preparados;
    PreparadosPostgres::MapaErro m_erro;
    QByteArray m_nome;
    int m_parametros = 0;
    std::vector<QByteArray> m_valores;
    std::vector<char> m_nulos;
    pg_result *m_resultado = nullptr;
    int m_linha = -1;
    int m_linhas = 0;
    bool m_executado = false;
    bool m_valido = true;
    int m_alteradas = 0;
};
