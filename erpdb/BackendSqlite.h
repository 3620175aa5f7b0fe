#pragma once
#include <QElapsedTimer>
#include <memory>

#include "erpdb/BackendErp.h"
#include "erpdb/ComandoSqlite.h"
#include "erpdb/TravasRede.h"

struct sqlite3;

// The embedded backend (one machine, any number of processes): the whole ERP in one SQLite data
// file in WAL mode with synchronous=FULL, so a posting commits one file whatever path a station
// reaches it by, and readers never hold up the writer. The network-control data lives in a small
// second file (WAL, synchronous=NORMAL: nothing in it must outlive a crash) on its own autocommit
// connection. A write waits for another station's write (the wait is told in the log after a
// second) and gives up with the code Ocupado only after the session's waiting time.
class BackendSqlite : public BackendErp {
public:
    // `esperaMs`: how long a write waits for another station's write transaction.
    BackendSqlite(QString pastaUnidade, int esperaMs);
    ~BackendSqlite() override;

    void abre(QString &indisponivel) override;
    void fecha() override;
    QSqlDatabase bd(ConexaoErp conexao) const override;
    void defineEspera(int ms) override;
    std::shared_ptr<ComandoBanco> prepara(ConexaoErp conexao, const QString &sql) override;
    SqlTraduzido traduz(const QString &sql, const QString &aliasPadrao) const override;
    QString tabelaQualificada(const QString &alias, const QString &tabela) const override;
    QString textoInsercao(const QString &qualificada, const QStringList &colunas, bool devolveIdentidade) const override;
    QString comparaTexto(const QString &coluna, bool semCaixa, bool parcial) const override;
    bool resultadosEmFluxo() const override { return true; }
    qint64 ultimaIdentidade(ConexaoErp conexao) const override;

    void iniciaTransacao() override;
    void confirmaTransacao() override;
    void desfazTransacao() override;
    void criaSavepoint(const QString &nome) override;
    void liberaSavepoint(const QString &nome) override;
    void desfazSavepoint(const QString &nome) override;
    bool erroAbortaTransacao() const override { return false; }
    bool transacaoExcluiEscritores() const override { return true; } // BEGIN IMMEDIATE

    EDBEngineError erro(const QSqlError &erro, const QString &contexto) const override;
    QString tipoDeclarado(const ColunaEsquema &col) const override;
    std::shared_ptr<TabelaEsquema> estruturaViva(const QString &alias, const QString &tabela) override;
    TravasErp &travas() override { return m_travas; }

    // Runs a statement of the data connection kept prepared in the reserve.
    void executaGuardado(const QString &sql, const QString &contexto);
    // Tunes a connection made on an ERP file: the waiting busy handler, WAL and the sync level.
    // Throws EDBEngineError.
    static void preparaConexao(QSqlDatabase db, bool controle, const QString &contexto);
    // The waiting time of the writers (milliseconds) from LUMEXO_ERP_ESPERA_MS, else 60 s.
    static int esperaPadrao();

    // State of the busy handler of one connection (how long it waits, when it told the log).
    struct Espera {
        int limiteMs = 60000;
        QElapsedTimer relogio;
        bool avisado = false;
    };

private:
    void executa(ConexaoErp conexao, const QString &sql, const QString &contexto);

    QString m_pasta;
    int m_esperaMs;
    QString m_conexaoDados, m_conexaoControle;
    mutable QString m_conexaoLeitura; // opened at first use
    bool m_dadosAbertos = false;
    std::unique_ptr<Espera> m_esperaDados, m_esperaControle;
    TravasRede m_travas;
    std::shared_ptr<ReservaComandosSqlite> m_reserva = std::make_shared<ReservaComandosSqlite>();
};
