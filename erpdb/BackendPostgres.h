#pragma once
#include <QMap>
#include <memory>

#include "erpdb/BackendErp.h"
#include "erpdb/ComandoPostgres.h"
#include "erpdb/TravasPostgres.h"

// The settings of a connection to a PostgreSQL server, from a libpq connection string without a
// password ("host=… port=… dbname=… user=… sslmode=…"). The password comes from PGPASSWORD or the
// user's ~/.pgpass, as for every PostgreSQL client; a string that carries one is refused.
struct ConexaoPostgres {
    QMap<QString, QString> parametros;
    // Parses the string; throws EDBEngineError (a Portuguese message that never repeats a value).
    static ConexaoPostgres le(const QString &texto);
    // "dbname em host:port (usuário user)" for messages: never a password.
    QString descricao() const;
    // "host=… port=… dbname=… user=… sslmode=…" to be typed again in a command: never a secret.
    QString texto() const;
    // Sets up a Qt connection (driver QPSQL) with these settings.
    void aplica(QSqlDatabase &db) const;
};

// The shared backend for stations on several machines: one PostgreSQL database, one schema per
// alias ("n_vendas", …). The data, the control data (LOGNET) and read-only results each have
// their own server session. Record locks are the server's advisory locks (freed by the server
// when a station dies); postings are serialised by a transaction-level advisory lock, waited for
// as on the embedded backend. A refused statement aborts a PostgreSQL transaction, so the layer
// wraps refusable statements in savepoints.
class BackendPostgres : public BackendErp {
public:
    BackendPostgres(ConexaoPostgres conexao, int esperaMs);
    ~BackendPostgres() override;

    void abre(QString &indisponivel) override;
    void fecha() override;
    bool conexaoPerdida() const override;
    QSqlDatabase bd(ConexaoErp conexao) const override;
    void defineEspera(int ms) override;
    std::shared_ptr<ComandoBanco> prepara(ConexaoErp conexao, const QString &sql) override;
    SqlTraduzido traduz(const QString &sql, const QString &aliasPadrao) const override;
    QString tabelaQualificada(const QString &alias, const QString &tabela) const override;
    QString textoInsercao(const QString &qualificada, const QStringList &colunas, bool devolveIdentidade) const override;
    QString comparaTexto(const QString &coluna, bool semCaixa, bool parcial) const override;
    bool resultadosEmFluxo() const override { return false; }
    qint64 ultimaIdentidade(ConexaoErp) const override { return 0; }

    void iniciaTransacao() override;
    void confirmaTransacao() override;
    void desfazTransacao() override;
    void criaSavepoint(const QString &nome) override;
    void liberaSavepoint(const QString &nome) override;
    void desfazSavepoint(const QString &nome) override;
    bool erroAbortaTransacao() const override { return true; }

    EDBEngineError erro(const QSqlError &erro, const QString &contexto) const override;
    QString tipoDeclarado(const ColunaEsquema &col) const override;
    std::shared_ptr<TabelaEsquema> estruturaViva(const QString &alias, const QString &tabela) override;
    TravasErp &travas() override { return *m_travas; }

    // The schema of an alias ("N_VENDAS" -> "n_vendas").
    static QString esquemaDoAlias(const QString &alias);
    // The PostgreSQL column type of a catalogue column.
    static QString tipoPostgres(const ColunaEsquema &col);
    // Opens one connection with the settings; throws EDBEngineError with a Portuguese message.
    static void abreConexao(const ConexaoPostgres &conexao, const QString &nome, int esperaMs);
    // The libpq connection behind a Qt connection opened by abreConexao (nullptr for another driver).
    static pg_conn *conexaoNativa(const QSqlDatabase &db);

private:
    void executa(ConexaoErp conexao, const QString &sql, const QString &contexto);
    // Runs a text with no parameters and no result rows on the data connection through libpq (the
    // transaction's commands); throws EDBEngineError.
    void executaNativo(const char *sql, const QString &contexto);
    // The data connection's PGconn.
    pg_conn *pgDados() const;

    ConexaoPostgres m_conexao;
    int m_esperaMs;
    QString m_nomeDados, m_nomeControle, m_nomeLeitura;
    QString m_papel; // the role the server gave this session (for the messages on missing privileges)
    std::unique_ptr<TravasPostgres> m_travas;
    // The server statements of each connection (Dados, Controle, Leitura), kept while it is open.
    std::shared_ptr<PreparadosPostgres> m_preparados[3];
};
