#include <QSqlQuery>
#include <QSqlRecord>

#include "ErpTemporario.h"
#include "erpdb/BackendPostgres.h"

// The run a test was registered for is the run it gets: the "pg:" registration talks to the test
// server's own database for the test, the other one to the embedded file in its temporary folder.
TEST_F(ErpComSessao, ExecucaoFalaComOBancoPedido)
{
    QSqlQuery q(sessao.bd());
    if (!noServidor()) {
        EXPECT_FALSE(sessao.ehServidor());
        ASSERT_TRUE(q.exec(QStringLiteral("select sqlite_version()")));
        ASSERT_TRUE(q.next());
        EXPECT_FALSE(q.value(0).toString().isEmpty());
        return;
    }
    ASSERT_TRUE(sessao.ehServidor());
    ASSERT_TRUE(q.exec(QStringLiteral("select current_setting('server_version_num')::int, current_database()")));
    ASSERT_TRUE(q.next());
    EXPECT_GE(q.value(0).toInt(), 100000) << "server_version_num";
    EXPECT_EQ(q.value(1).toString(), ConexaoPostgres::le(m_conexao).parametros.value(QStringLiteral("dbname")));
    EXPECT_TRUE(q.value(1).toString().startsWith(QLatin1String("lumexo_t"))) << "um banco só do teste, cópia do modelo";
}
