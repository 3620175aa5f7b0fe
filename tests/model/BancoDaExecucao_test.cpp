#include <QSqlQuery>
#include <gtest/gtest.h>

#include "ErpTeste.h"
#include "erpdb/BackendPostgres.h"
#include "../erpdb/ErpServidorTeste.h"

// The ERP of the data-access suites is the one the registration asked for: in the "pg:" run a
// database of the test server made for this test, never the embedded file in its place.
TEST(ErpTesteBanco, ExecucaoFalaComOBancoPedido)
{
    ErpTeste erp;
    QSqlQuery q(erp.dm->Sessao().bd());
    if (!ErpServidorTeste::ativo()) {
        EXPECT_FALSE(erp.dm->Sessao().ehServidor());
        EXPECT_TRUE(erp.conexao.isEmpty());
        ASSERT_TRUE(q.exec(QStringLiteral("select sqlite_version()")));
        ASSERT_TRUE(q.next());
        return;
    }
    ASSERT_TRUE(erp.dm->Sessao().ehServidor());
    ASSERT_TRUE(q.exec(QStringLiteral("select current_setting('server_version_num')::int, current_database()")));
    ASSERT_TRUE(q.next());
    EXPECT_GE(q.value(0).toInt(), 100000) << "server_version_num";
    EXPECT_EQ(q.value(1).toString(), ConexaoPostgres::le(erp.conexao).parametros.value(QStringLiteral("dbname")));
    EXPECT_TRUE(q.value(1).toString().startsWith(QLatin1String("lumexo_t")));
}
