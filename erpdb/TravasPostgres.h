#pragma once
#include <QHash>
#include <QString>

#include "erpdb/BackendErp.h"
#include "erpdb/ComandoPostgres.h"

// Record locks of the PostgreSQL backend: session-level advisory locks of the server, taken on the
// session's control connection (its own server session, outside the data transactions). The
// server frees them when a station's connection ends, whether it closed or died. A lock is keyed
// by two 32-bit numbers: the alias and table, and the record key.
class TravasPostgres : public TravasErp {
public:
    // `conexao`: the control connection's name. `erro` maps a failed call.
    explicit TravasPostgres(QString conexao);
    ~TravasPostgres() override;

    void inicia();
    void termina();
    bool ativa() const override { return m_ativa; }
    Resultado trava(const QString &alias, const QString &tabela, const QString &chave, int cursor) override;
    void libera(const QString &alias, const QString &tabela, const QString &chave, int cursor) override;
    void retem(const QString &alias, const QString &tabela, const QString &chave, int cursor) override;
    void liberaTransacao() override;
    void liberaCursor(int cursor) override;
    Estado estado(const QString &alias, const QString &tabela, const QString &chave) override;
    void registraConexao(const QString &chapa, int nconexao) override;
    bool conexaoAbandonada(const QString &chapa, int nconexao) override;

    // A stable 32-bit hash (FNV-1a over UTF-8): the same on every station and build.
    static qint32 hash(const QString &texto);

private:
    bool tenta(qint32 a, qint32 b, const QString &tabela);
    void solta(qint32 a, qint32 b);
    // Frees the locks whose owner is `cursor`, all in one statement.
    void soltaDo(int cursor);
    // Runs a statement of the control connection prepared once per session (libpq; the Qt
    // driver where the connection is not a libpq one). Returns the first column of the first row.
    QByteArray executa(int qual, std::initializer_list<QByteArray> valores, const QString &contexto);

    QString m_conexao;
    bool m_ativa = false;
    QHash<QString, int> m_donos; // "alias\x1ftable\x1fkey" -> owning cursor (0: the transaction)
    QString m_conexaoRegistrada;
    std::shared_ptr<PreparadosPostgres> m_preparados;
};
