/*
 * Tests TDados, the static helper that opens queries, runs commands and reads column maxima
 * against the test databases of the ErpTeste fixture. The fixture records user messages and the
 * pauses between retries, so each test checks both the returned value and what the user would see.
 * GetDados reports a failed open as one error message and still returns an inactive, empty query.
 * SetComando retries a failing command with a 1000 pause between attempts.
 */
#include <gtest/gtest.h>

#include "ErpTeste.h"
#include "model/Dados.h"

#include "tests/erpdb/OutraEstacao.h"

namespace {
class DadosTest : public ::testing::Test {
protected:
    ErpTeste erp;
};
} // namespace

// The inserted code proves the query reads a real row, and no message may appear. The second query
// names a missing table, so only that one adds a message.
TEST_F(DadosTest, GetDadosAbreOuMostraOErro)
{
    erp.executa("N_CADASTRO", "insert into \":N_CADASTRO:SYSTABLE\" (SYSTABLE.\"Codigo do Cliente\") values (:c)", {{"c", "xx0000"}});
    TDados dados(tdCADASTRO, "select Systable.* from \":N_CADASTRO:Systable\"");
    TQueryErp &q = dados.GetDados();
    ASSERT_TRUE(q.Active());
    EXPECT_EQ(q.Value("Codigo do Cliente").toString(), "xx0000");
    EXPECT_TRUE(erp.ui.mensagens().isEmpty());

    TDados ruim(tdCADASTRO, "select Inexistente.* from \":N_CADASTRO:Inexistente\"");
    TQueryErp &r = ruim.GetDados();
    EXPECT_FALSE(r.Active());
    EXPECT_TRUE(r.IsEmpty());
    ASSERT_EQ(erp.ui.mensagens().size(), 1);
    EXPECT_EQ(erp.ui.mensagens().first().tipo, TTipoMensagem::MsErro);
    EXPECT_TRUE(erp.ui.mensagens().first().texto.startsWith("Não foi possível carregar a Query\r\n"));
    // The message must carry more than its fixed prefix, so some text follows the line break.
    EXPECT_GT(erp.ui.mensagens().first().texto.size(), QString("Não foi possível carregar a Query\r\n").size());
}

// Four pauses for one failing command means the pause falls between attempts and none follows the
// last.
TEST_F(DadosTest, SetComandoTentaCincoVezes)
{
    EXPECT_TRUE(TDados::SetComando(tdCTACOR, "delete from \":N_CTACOR:MOVCONT\""));
    EXPECT_TRUE(erp.pausas.isEmpty());

    EXPECT_FALSE(TDados::SetComando(tdCTACOR, "delete from \":N_CTACOR:NAOEXISTE\""));
    EXPECT_EQ(erp.pausas, QList<int>({1000, 1000, 1000, 1000}));
    EXPECT_TRUE(erp.ui.mensagens().isEmpty());
}

TEST_F(DadosTest, SetComandoDesisteDaTabelaTravadaPorOutraEstacao)
{
    // When the session runs as a server, the other connection would lock the embedded database
    // file, so the test is skipped.
    if (erp.dm->Sessao().ehServidor())
        GTEST_SKIP() << "arquivo do banco embutido travado por outra conexão";
    {
        // Another station, in a process of its own, holds the ERP's data for writing during the whole
        // command, longer than this station waits.
        erp.dm->Sessao().defineEspera(100);
        OutraEstacao outra(erp.dir.path(), {"escreve"});
        // The other process must report that it is writing before the command runs. Without that,
        // the command could run before the lock is taken.
        ASSERT_EQ(outra.pronta(), "ESCREVENDO");

        EXPECT_FALSE(TDados::SetComando(tdCTACOR, "delete from \":N_CTACOR:MOVCONT\""));
        // A lock held by another station gets the same four retries as a missing table, and then
        // SetComando gives up.
        EXPECT_EQ(erp.pausas, QList<int>({1000, 1000, 1000, 1000}));

        // After the other station exits with 0, the same delete succeeds, so the earlier failure
        // came only from the lock.
        outra.encerra();
        EXPECT_EQ(outra.codigoSaida(), 0);
    }
    EXPECT_TRUE(TDados::SetComando(tdCTACOR, "delete from \":N_CTACOR:MOVCONT\""));
}

TEST_F(DadosTest, GetMaxDaColuna)
{
    // On an empty table the answer is still "1".
    EXPECT_EQ(TDados::GetMax(tdCTACOR, "MovCont", "Numero do Lancamento"), "1");
    const char *insere = "insert into \":N_CTACOR:MOVCONT\" (MOVCONT.\"Numero do Lancamento\") values (:n)";
    erp.executa("N_CTACOR", insere, {{"n", "000041"}});
    erp.executa("N_CTACOR", insere, {{"n", "000007"}});
    // The largest stored number is "000041", so the answer is "42", unpadded. The smaller
    // "000007", inserted later, does not affect it.
    EXPECT_EQ(TDados::GetMax(tdCTACOR, "MovCont", "Numero do Lancamento"), "42");
    EXPECT_TRUE(erp.ui.mensagens().isEmpty());

    EXPECT_EQ(TDados::GetMax(tdCTACOR, "MovCont", "Coluna Inexistente"), QString());
    ASSERT_EQ(erp.ui.mensagens().size(), 1);
    EXPECT_EQ(erp.ui.mensagens().first().texto, "Não foi possível realizar a pesquisa");
}
