#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <QThread>
#include <sqlite3.h>

#include "ErpTemporario.h"
#include "OutraEstacao.h"
#include "erpdb/CaminhosErp.h"
#include "erpdb/DM_BDE.h"
#include "erpdb/ErroBanco.h"
#include "erpdb/TransacaoErp.h"

namespace {

class DuasEstacoes : public ErpTemporario {
protected:
    void SetUp() override
    {
        ErpTemporario::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TSessaoErp s;
        s.abreConfigurado(m_pasta);
        TTabelaErp notaC(&s, QStringLiteral("NotaC"), QStringLiteral("N_VENDAS"), QStringLiteral("NOTAC"));
        notaC.Open();
        notaC.Append();
        notaC.SetValue(QStringLiteral("Codigo da Empresa"), QStringLiteral("0001"));
        notaC.SetValue(QStringLiteral("Numero do Documento"), QStringLiteral("000123"));
        notaC.SetValue(QStringLiteral("Serie do Documento"), QStringLiteral("1"));
        notaC.Post();
    }
    QStringList travaNota() const
    {
        return {QStringLiteral("trava"), QStringLiteral("N_VENDAS"), QStringLiteral("NOTAC"), QStringLiteral("0001"),
                QStringLiteral("000123"), QStringLiteral("1")};
    }
};

} // namespace

TEST_F(DuasEstacoes, RegistroEmEdicaoNoutraEstacaoERecusadoNaHoraComOCodigoDeTrava)
{
    OutraEstacao outra(m_pasta, travaNota());
    ASSERT_EQ(outra.pronta(), QStringLiteral("TRAVADO"));

    TSys sys;
    TDM_BDE dm({}, sys);
    dm.NotaC.Open();
    ASSERT_TRUE(dm.NotaC.FindKey({QStringLiteral("0001"), QStringLiteral("000123"), QStringLiteral("1")}));
    EXPECT_TRUE(dm.IsRecordLocked(dm.NotaC));
    try {
        dm.NotaC.Edit();
        FAIL() << "edit allowed while another station holds the record";
    } catch (const EDBEngineError &e) {
        EXPECT_EQ(e.ErrorCode(), CodigoErroBanco::Locked);
        EXPECT_TRUE(e.EhConflitoDeTrava());
    }
    EXPECT_FALSE(dm.LockRecord(dm.NotaC, TTipoNaveg::tnEditar, true));
    EXPECT_FALSE(dm.LockRecord(dm.NotaC, TTipoNaveg::tnDeletar, true));
    EXPECT_TRUE(ui.mensagens().isEmpty()); // a lock conflict never shows a box
    EXPECT_EQ(dm.NotaC.State(), TDataSetState::dsBrowse);

    outra.encerra();
    EXPECT_FALSE(dm.IsRecordLocked(dm.NotaC));
    EXPECT_TRUE(dm.LockRecord(dm.NotaC, TTipoNaveg::tnEditar, false));
    // Now this station holds it: the other one is refused.
    OutraEstacao terceira(m_pasta, travaNota());
    EXPECT_EQ(terceira.pronta(), QStringLiteral("RECUSADO %1").arg(CodigoErroBanco::Locked));
}

TEST_F(DuasEstacoes, TravaDeUmProcessoMortoNaoBloqueia)
{
    OutraEstacao outra(m_pasta, travaNota());
    ASSERT_EQ(outra.pronta(), QStringLiteral("TRAVADO"));
    outra.mata();

    TSys sys;
    TDM_BDE dm({}, sys);
    dm.NotaC.Open();
    ASSERT_TRUE(dm.NotaC.FindKey({QStringLiteral("0001"), QStringLiteral("000123"), QStringLiteral("1")}));
    EXPECT_TRUE(dm.LockRecord(dm.NotaC, TTipoNaveg::tnEditar, false));
    dm.NotaC.SetValue(QStringLiteral("Situacao"), QStringLiteral("X"));
    EXPECT_TRUE(dm.LockRecord(dm.NotaC, TTipoNaveg::tnSalvar, false));
    // The dead station's session file was cleared when this one started: only ours is left.
    if (!noServidor()) {
        EXPECT_EQ(QDir(m_pasta + QStringLiteral("/controle_rede.sessoes")).entryList({QStringLiteral("*.vida")}, QDir::Files).size(), 1);
    }
}

// Inside a posting: a record another station holds in edit is refused at once and the posting goes
// on; once that station dies (after this session started, so only the conflict can tell), its lock
// is taken over; the posting's own lock then keeps the others out until it ends, whether it
// commits or rolls back.
TEST_F(DuasEstacoes, NaPostagemTravaDeEstacaoVivaRecusaDeEstacaoMortaETomadaAteOFim)
{
    TSys sys;
    TDM_BDE dm({}, sys);
    dm.NotaC.Open();
    const QVariantList chave = {QStringLiteral("0001"), QStringLiteral("000123"), QStringLiteral("1")};
    for (const bool confirma : {true, false}) {
        SCOPED_TRACE(confirma ? "commit" : "rollback");
        OutraEstacao outra(m_pasta, travaNota());
        ASSERT_EQ(outra.pronta(), QStringLiteral("TRAVADO"));
        {
            TTransacaoErp t(dm.Sessao());
            ASSERT_TRUE(dm.NotaC.FindKey(chave));
            EXPECT_FALSE(dm.LockRecord(dm.NotaC, TTipoNaveg::tnEditar, false));
            EXPECT_TRUE(dm.UltimaRecusaPorOutraEstacao());
            EXPECT_EQ(dm.NotaC.State(), TDataSetState::dsBrowse);
            outra.mata();
            bool tomou = dm.LockRecord(dm.NotaC, TTipoNaveg::tnEditar, false);
            // The server frees a killed client's locks once it sees the connection drop.
            for (int i = 0; !tomou && noServidor() && i < 100; ++i) {
                QThread::msleep(100);
                tomou = dm.LockRecord(dm.NotaC, TTipoNaveg::tnEditar, false);
            }
            ASSERT_TRUE(tomou);
            dm.NotaC.SetValue(QStringLiteral("Situacao"), confirma ? QStringLiteral("C") : QStringLiteral("R"));
            ASSERT_TRUE(dm.LockRecord(dm.NotaC, TTipoNaveg::tnSalvar, false));
            OutraEstacao durante(m_pasta, travaNota());
            EXPECT_EQ(durante.pronta(), QStringLiteral("RECUSADO %1").arg(CodigoErroBanco::Locked));
            if (confirma)
                t.commit();
        }
        OutraEstacao depois(m_pasta, travaNota());
        EXPECT_EQ(depois.pronta(), QStringLiteral("TRAVADO"));
        depois.encerra();
        ASSERT_TRUE(dm.NotaC.FindKey(chave));
        EXPECT_FALSE(dm.IsRecordLocked(dm.NotaC));
    }
    ASSERT_TRUE(dm.NotaC.FindKey(chave));
    EXPECT_EQ(dm.NotaC.Value(QStringLiteral("Situacao")).toString(), QStringLiteral("C"));
}

// Outside a posting a lock is the cursor's: a second cursor of the same station is refused with
// its own code, and the record is free again as soon as the first one saves or cancels.
TEST_F(DuasEstacoes, ForaDaPostagemTravaEDoCursorELiberadaAoGravarOuCancelar)
{
    TSys sys;
    TDM_BDE dm({}, sys);
    TTabelaErp segundo(&dm.Sessao(), QStringLiteral("NotaC2"), QStringLiteral("N_VENDAS"), QStringLiteral("NOTAC"));
    dm.NotaC.Open();
    segundo.Open();
    const QVariantList chave = {QStringLiteral("0001"), QStringLiteral("000123"), QStringLiteral("1")};
    ASSERT_TRUE(segundo.FindKey(chave));
    for (const bool grava : {true, false}) {
        SCOPED_TRACE(grava ? "Post" : "Cancel");
        ASSERT_TRUE(dm.NotaC.FindKey(chave));
        ASSERT_TRUE(dm.LockRecord(dm.NotaC, TTipoNaveg::tnEditar, false));
        EXPECT_TRUE(dm.IsRecordLocked(segundo));
        try {
            segundo.Edit();
            ADD_FAILURE() << "a second cursor edited a record the first one holds";
        } catch (const EDBEngineError &e) {
            EXPECT_EQ(e.ErrorCode(), CodigoErroBanco::AlreadyLocked);
        }
        {
            OutraEstacao outra(m_pasta, travaNota());
            EXPECT_EQ(outra.pronta(), QStringLiteral("RECUSADO %1").arg(CodigoErroBanco::Locked));
        }
        if (grava) {
            dm.NotaC.SetValue(QStringLiteral("Situacao"), QStringLiteral("G"));
            ASSERT_TRUE(dm.LockRecord(dm.NotaC, TTipoNaveg::tnSalvar, false));
        } else {
            dm.NotaC.Cancel();
        }
        EXPECT_FALSE(dm.IsRecordLocked(segundo));
        OutraEstacao outra(m_pasta, travaNota());
        EXPECT_EQ(outra.pronta(), QStringLiteral("TRAVADO"));
        outra.encerra();
    }
}

// A control file whose lock table has an earlier version's form (a rowid table indexed by session)
// is brought to the current form when a station opens it, and a lock another station holds
// meanwhile is kept: still refused here, and freed by its holder as usual.
TEST_F(DuasEstacoes, ControleDeVersaoAnteriorEConvertidoSemPerderTravas)
{
    if (noServidor())
        GTEST_SKIP() << "the lock table of the embedded store";
    OutraEstacao outra(m_pasta, travaNota());
    ASSERT_EQ(outra.pronta(), QStringLiteral("TRAVADO"));
    sqlite3 *bd = nullptr;
    ASSERT_EQ(sqlite3_open(CaminhosErp::arquivoControleRede(m_pasta).toUtf8().constData(), &bd), SQLITE_OK);
    sqlite3_busy_timeout(bd, 10000);
    auto consulta = [&](const char *sql) {
        sqlite3_stmt *s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(bd, sql, -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(bd);
        const QString r = sqlite3_step(s) == SQLITE_ROW ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0))) : QString();
        sqlite3_finalize(s);
        return r;
    };
    const char *forma = "SELECT group_concat(name || ':' || sql, ' ; ') FROM sqlite_master WHERE tbl_name = 'travas'";
    ASSERT_EQ(sqlite3_exec(bd,
                           "BEGIN IMMEDIATE;"
                           "CREATE TABLE velha (alias TEXT NOT NULL, tabela TEXT NOT NULL, chave TEXT NOT NULL, sessao TEXT NOT NULL,"
                           " cursor INTEGER NOT NULL, PRIMARY KEY (alias, tabela, chave));"
                           "INSERT INTO velha SELECT alias, tabela, chave, sessao, cursor FROM travas;"
                           "DROP TABLE travas; ALTER TABLE velha RENAME TO travas;"
                           "CREATE INDEX travas_sessao ON travas (sessao); COMMIT;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(bd);
    ASSERT_EQ(consulta("SELECT count(*) FROM travas"), QStringLiteral("1"));
    ASSERT_TRUE(consulta(forma).contains(QStringLiteral("travas_sessao")));
    {
        TSys sys;
        TDM_BDE dm({}, sys);
        const QString agora = consulta(forma);
        EXPECT_TRUE(agora.contains(QStringLiteral("WITHOUT ROWID"))) << agora.toStdString();
        EXPECT_FALSE(agora.contains(QStringLiteral("travas_sessao"))) << agora.toStdString();
        dm.NotaC.Open();
        ASSERT_TRUE(dm.NotaC.FindKey({QStringLiteral("0001"), QStringLiteral("000123"), QStringLiteral("1")}));
        EXPECT_TRUE(dm.IsRecordLocked(dm.NotaC));
        EXPECT_FALSE(dm.LockRecord(dm.NotaC, TTipoNaveg::tnEditar, false));
        EXPECT_TRUE(dm.UltimaRecusaPorOutraEstacao());
        outra.encerra();
        EXPECT_EQ(outra.codigoSaida(), 0);
        EXPECT_TRUE(dm.LockRecord(dm.NotaC, TTipoNaveg::tnEditar, false));
        dm.NotaC.Cancel();
    }
    EXPECT_EQ(consulta("SELECT count(*) FROM travas"), QStringLiteral("0"));
    sqlite3_close(bd);
}

TEST_F(DuasEstacoes, ConexoesDeProcessosDiferentesEReusoSoQuandoTodasOcupadas)
{
    OutraEstacao primeira(m_pasta, {QStringLiteral("conecta")});
    ASSERT_EQ(primeira.pronta(), QStringLiteral("CONEXAO 1"));
    {
        TSys sys;
        TDM_BDE dm({}, sys);
        EXPECT_EQ(sys.NConexao, 2);
    }
    // A station that died keeps its row: the next start skips it ...
    primeira.mata();
    {
        TSys sys;
        TDM_BDE dm({}, sys);
        EXPECT_EQ(sys.NConexao, 2);
    }
    // ... and only when every other number is taken is the dead station's number taken over.
    {
        TSessaoErp s;
        s.abreConfigurado(m_pasta);
        QSqlQuery q(s.bd(ConexaoErp::Controle));
        ASSERT_TRUE(q.exec(QStringLiteral("BEGIN")));
        q.prepare(QStringLiteral("INSERT INTO %1 (\"Chapa\", \"NConexao\") VALUES ('9999', ?)")
                      .arg(s.tabelaQualificada(QStringLiteral("N_CADASTRO"), QStringLiteral("LOGNET"))));
        for (int n = 2; n <= 99; ++n) {
            q.addBindValue(n);
            ASSERT_TRUE(q.exec());
        }
        ASSERT_TRUE(q.exec(QStringLiteral("COMMIT")));
    }
    TSys sys;
    TDM_BDE dm({}, sys);
    EXPECT_EQ(sys.NConexao, 1);
    EXPECT_TRUE(ui.mensagens().isEmpty());
}

