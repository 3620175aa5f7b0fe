#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>
#include <functional>

#include "erpdb/BackendErp.h"

// A prepared statement through Qt SQL, for a backend whose driver is reached only through it
// (PostgreSQL). Runs at the first step; a writing statement returns no row.
class ComandoQt : public ComandoBanco {
public:
    using MapaErro = std::function<EDBEngineError(const QSqlError &, const QString &)>;
    // Prepares the text; throws EDBEngineError (through `erro`).
    ComandoQt(QSqlDatabase db, const QString &sql, MapaErro erro);

    void liga(int i, const QVariant &bruto) override;
    bool passo(const QString &contexto) override;
    QVariant coluna(int i) const override;
    void reinicia() override;
    int alteradas() const override { return m_alteradas; }
    void finaliza() override;

private:
    QSqlQuery m_q;
    MapaErro m_erro;
    QVariantList m_valores;
    bool m_executado = false;
    bool m_valido = true;
    int m_alteradas = 0;
};
