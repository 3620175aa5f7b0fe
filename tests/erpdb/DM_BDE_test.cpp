/*
 * Tests the data module TDM_BDE on a fresh ERP from the ErpTemporario fixture. The startup tests
 * cover the drive-letter argument, the user data filled into TSys and the numbered rows each
 * session keeps in LOGNET. The other tests cover LockRecord across save, edit, delete, key
 * refusals and transactions, along with Atualiza_Log, Controle_Dia, GetSys_Modo_OrdemDup and the
 * table catalogue. Each test builds a TDM_BDE over a TSys and reads what it reported through the
 * fixture's scripted UI port. Tests branch on noServidor or ErpServidorTeste::ativo wherever the
 * PostgreSQL run behaves differently from the embedded files.
 */
#include <QDate>
#include <QFile>
#include <QSqlQuery>
#include <QTime>

#include "ErpTemporario.h"
#include "core/Currency.h"
#include "erpdb/DM_BDE.h"
#include "erpdb/ErroBanco.h"
#include "erpdb/TransacaoErp.h"

namespace {

// Fixture that adds two LOGNET helpers. Each opens its own TSessaoErp on the same ERP, so it sees
// only committed rows and never goes through the data module under test.
class ModuloDados : public ErpTemporario {
protected:
    // Rows of LOGNET as "Chapa/NConexao", read straight from the file.
    QStringList conexoes()
    {
        // The session lives only for this call and is closed when the function returns.
        TSessaoErp s;
        s.abreConfigurado(m_pasta);
        QStringList r;
        QSqlQuery q(s.bd(ConexaoErp::Controle));
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return void and cannot be used
        // in a function that returns a list. Ordering by NConexao lets callers compare against a
        // fixed list such as {"9999/1", "9999/2"}.
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT \"Chapa\", \"NConexao\" FROM %1 ORDER BY \"NConexao\"")
                               .arg(s.tabelaQualificada(QStringLiteral("N_CADASTRO"), QStringLiteral("LOGNET")))));
        while (q.next())
            r << q.value(0).toString() + QLatin1Char('/') + q.value(1).toString();
        // Releases the active result before the session it runs on is destroyed at return.
        q.finish();
        return r;
    }
    // Rows left behind by aborted runs, numbers de..ate.
    void linhasDeConexao(int de, int ate)
    {
        TSessaoErp s;
        s.abreConfigurado(m_pasta);
        QSqlQuery q(s.bd(ConexaoErp::Controle));
        // One transaction around the whole loop, so a call such as (1, 99) commits its 99 rows
        // together.
        ASSERT_TRUE(q.exec(QStringLiteral("BEGIN")));
        // Prepared once with a single positional parameter; each pass binds the next number and
        // executes.
        q.prepare(QStringLiteral("INSERT INTO %1 (\"Chapa\", \"NConexao\", \"Nome\") VALUES ('9999', ?, 'ABORTADO')")
                      .arg(s.tabelaQualificada(QStringLiteral("N_CADASTRO"), QStringLiteral("LOGNET"))));
        // Inclusive at both ends: (2, 99) writes 98 rows and leaves only number 1 free.
        for (int n = de; n <= ate; ++n) {
            q.addBindValue(n);
            ASSERT_TRUE(q.exec());
        }
        ASSERT_TRUE(q.exec(QStringLiteral("COMMIT")));
    }
};

} // namespace

// A drive letter that maps to no folder must end startup with one error message, an inactive
// session and a close request, except in the server run.
TEST_F(ModuloDados, UnidadeAusenteMostraAMensagemENaoAbreASessao)
{
    struct Caso {
        const char *nome;
        QStringList argumentos;
        const char *mensagem;
    } casos[] = {
        {"argumento com unidade inexistente", {QStringLiteral("q")}, "Não foi encontrado o diretório q:\\ especificado no Atalho"},
        {"sem argumento e sem V", {}, "Não foi encontrado o diretório V:\\"},
    };
    // Drive Q is mapped to a folder that does not exist; the first case passes "q" as its
    // argument.
    qputenv("LUMEXO_DRIVE_Q", (m_dir.path() + QStringLiteral("/nao-existe")).toUtf8());
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Only the case with no argument remaps V as well, so the default drive is the missing one
        // there.
        if (c.argumentos.isEmpty())
            qputenv("LUMEXO_DRIVE_V", (m_dir.path() + QStringLiteral("/nao-existe")).toUtf8());
        // Each case gets its own scripted port, so its message count starts at zero.
        UiPortRoteirizada registro;
        UiPort::define(&registro);
        TSys sys;
        // In the server run the same arguments must open the session with no message, and must not
        // create the folder.
        if (ErpServidorTeste::ativo()) {
            // An ERP on a server needs no drive folder: the station opens it, and no folder is made.
            {
                TDM_BDE dm(c.argumentos, sys);
                EXPECT_FALSE(sys.Fechar);
                EXPECT_TRUE(dm.Sessao().ativa());
                EXPECT_EQ(registro.textosMensagens(), QStringList());
            }
            EXPECT_FALSE(QFileInfo::exists(m_dir.path() + QStringLiteral("/nao-existe")));
            // The fixture's port is put back before registro goes out of scope at continue.
            UiPort::define(&ui);
            continue;
        }
        {
            TDM_BDE dm(c.argumentos, sys);
            // Fechar set to true is the module's request to end the program.
            EXPECT_TRUE(sys.Fechar);
            EXPECT_FALSE(dm.Sessao().ativa());
            // The system's text, then (off Windows) the folder the letter stands for on this machine.
            ASSERT_EQ(registro.textosMensagens().size(), 1);
            const QString texto = registro.textosMensagens().first();
            // Only the prefix is fixed; the rest of the text depends on the platform.
            EXPECT_TRUE(texto.startsWith(QString::fromUtf8(c.mensagem))) << texto.toStdString();
#ifndef Q_OS_WIN
            EXPECT_TRUE(texto.endsWith(QStringLiteral("/nao-existe)"))) << texto.toStdString();
#endif
            // The message must be of type error, not just text.
            ASSERT_FALSE(registro.mensagens().isEmpty());
            EXPECT_EQ(registro.mensagens().first().tipo, TTipoMensagem::MsErro);
            // Later table access fails with a message, never a crash.
            EXPECT_THROW(dm.NotaC.Open(), EDBEngineError);
        }
        // Restored after dm is destroyed, so nothing the destructor reports goes to the per-case
        // port.
        UiPort::define(&ui);
        EXPECT_TRUE(sys.Codigo_do_Usuario.isEmpty()); // the sequence ended before filling Sys
    }
    qunsetenv("LUMEXO_DRIVE_Q");
    // V points back at the real ERP folder before checking that no failed start left a LOGNET row.
    qputenv("LUMEXO_DRIVE_V", m_pasta.toUtf8());
    EXPECT_TRUE(conexoes().isEmpty());
}

// A lowercase letter is kept as given in the alias paths, and a successful start fills every user
// field of Sys.
TEST_F(ModuloDados, LetraMinusculaEUsadaComoVeioEPreencheSys)
{
    TSys sys;
    TDM_BDE dm({QStringLiteral("v")}, sys);
    EXPECT_FALSE(sys.Fechar);
    EXPECT_TRUE(ui.mensagens().isEmpty()) << ui.textosMensagens().join(QLatin1Char('\n')).toStdString();
    // The path is built from the letter exactly as passed, "v", not upper-cased.
    EXPECT_EQ(dm.CaminhoAlias(QStringLiteral("N_VENDAS")), QStringLiteral("v:\\Sistemas\\VENDAS"));
    // Each catalogue alias must be reachable under its lowercase name as well.
    for (const QString &alias : CatalogoEsquema::aliases()) // all ten attached
        EXPECT_TRUE(dm.Sessao().aliasDisponivel(alias.toLower())) << alias.toStdString();
    EXPECT_EQ(sys.Codigo_do_Usuario, QStringLiteral("9999"));
    EXPECT_EQ(sys.Nivel_Usuario, QStringLiteral("S"));
    EXPECT_EQ(sys.Nome_Usuario, QStringLiteral("TARVO LUMEXO Venda"));
    EXPECT_EQ(sys.Tipo_ContrDia, QStringLiteral("G"));
    EXPECT_TRUE(sys.IsSupervisor);
    EXPECT_TRUE(sys.Numero_Controle_Dia.isEmpty());
    // Station text is two backslashes, the computer name, "->" and the login.
    EXPECT_EQ(sys.Estacao, QStringLiteral("\\\\") + dm.RetNomeComp() + QStringLiteral("->") + sys.Login);
    EXPECT_LE(sys.Login.size(), 21);
    EXPECT_TRUE(dm.FPrimeiraConsulta);
    EXPECT_EQ(sys.NConexao, 1);
}

// Two live modules take connection numbers 1 and 2, and each destructor deletes only its own row,
// in reverse order of scope.
TEST_F(ModuloDados, DuasSessoesRecebemConexoes1e2EAoSairApagamSuasLinhas)
{
    TSys a, b;
    {
        TDM_BDE primeira({}, a);
        {
            TDM_BDE segunda({}, b);
            EXPECT_EQ(a.NConexao, 1);
            EXPECT_EQ(b.NConexao, 2);
            EXPECT_EQ(conexoes(), (QStringList{QStringLiteral("9999/1"), QStringLiteral("9999/2")}));
        }
        EXPECT_EQ(conexoes(), QStringList{QStringLiteral("9999/1")});
    }
    EXPECT_TRUE(conexoes().isEmpty());
}

// A leftover row for number 1 is treated as taken, so the new session gets 2 and the old row
// stays.
TEST_F(ModuloDados, LinhaDeUmaExecucaoAbortadaEPulada)
{
    linhasDeConexao(1, 1);
    TSys sys;
    TDM_BDE dm({}, sys);
    EXPECT_EQ(sys.NConexao, 2);
    EXPECT_EQ(conexoes(), (QStringList{QStringLiteral("9999/1"), QStringLiteral("9999/2")}));
}

// With NConexao preset to 99 and numbers 2 to 99 taken, the number given is 1: the search goes on
// past 99 and back to 1, the only free one.
TEST_F(ModuloDados, NumeroAposO99VoltaAo1)
{
    linhasDeConexao(2, 99);
    TSys sys;
    sys.NConexao = 99;
    TDM_BDE dm({}, sys);
    EXPECT_EQ(sys.NConexao, 1);
}

// With all 99 numbers taken, the embedded run reports one message and writes no row. The server
// run takes over number 1 instead.
TEST_F(ModuloDados, Todos99OcupadosTerminaComMensagemSemGravar)
{
    linhasDeConexao(1, 99);
    TSys sys;
    TDM_BDE dm({}, sys);
    if (noServidor()) {
        // On a server a number is held by the live station's server session: rows no live
        // station holds are of stations that are gone, and the first of them is taken over.
        EXPECT_EQ(sys.NConexao, 1);
        EXPECT_TRUE(ui.textosMensagens().isEmpty());
        return;
    }
    ASSERT_EQ(ui.textosMensagens().size(), 1);
    EXPECT_TRUE(ui.textosMensagens().first().contains(QStringLiteral("os 99 números de conexão do usuário 9999 estão em uso")));
    // Still exactly the 99 leftover rows: no row was added for this session.
    EXPECT_EQ(conexoes().size(), 99);
}

// Atualiza_Log must rewrite this session's LOGNET row with today's date, an "hh:mm" time and the
// routine name.
TEST_F(ModuloDados, AtualizaLogRenovaARotina)
{
    TSys sys;
    TDM_BDE dm({}, sys);
    {
        TSessaoErp s;
        s.abreConfigurado(m_pasta);
        QSqlQuery q(s.bd(ConexaoErp::Controle));
        // Stale values are written first so that the values read back can only come from
        // Atualiza_Log.
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE %1 SET \"Data_Rotina\" = '2001-01-01', \"Hora_Rotina\" = NULL")
                               .arg(s.tabelaQualificada(QStringLiteral("N_CADASTRO"), QStringLiteral("LOGNET")))));
    }
    const QDate dia = QDate::currentDate(); // the day the test ran; the next one when it ran across midnight
    dm.Atualiza_Log();
    // Reopened so that the row is read after the update.
    dm.tbLognet.Open();
    ASSERT_TRUE(dm.tbLognet.FindKey({QStringLiteral("9999"), 1}));
    const QDate rotina = dm.tbLognet.Value(QStringLiteral("Data_Rotina")).toDate();
    // Either date is accepted, because the call may run across midnight.
    EXPECT_TRUE(rotina == dia || rotina == QDate::currentDate()) << rotina.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(dm.tbLognet.Value(QStringLiteral("Hora_Rotina")).toString().size(), 5); // "hh:mm" of "hh:mm:ss"
    EXPECT_EQ(dm.tbLognet.Value(QStringLiteral("Rotina")).toString(), QStringLiteral("TARVO LUMEXO Venda"));
    EXPECT_TRUE(dm.tbLognet.Value(QStringLiteral("Avisar_Supervisor")).isNull());
}

// Walks one row through insert, save, edit, save and delete, checking the dataset state and the
// row lock at each step.
TEST_F(ModuloDados, LockRecordConformeAAcao)
{
    TSys sys;
    TDM_BDE dm({}, sys);
    TTabelaErp &estados = dm.Estados;
    estados.Open();
    estados.Append();
    estados.SetValue(QStringLiteral("UF"), QStringLiteral("SP"));
    // The first save inserts the appended row.
    EXPECT_TRUE(dm.LockRecord(estados, TTipoNaveg::tnSalvar, false));
    // Saving while browsing changes nothing and answers true.
    EXPECT_TRUE(dm.LockRecord(estados, TTipoNaveg::tnSalvar, false));
    EXPECT_EQ(estados.State(), TDataSetState::dsBrowse);
    // Entering edit mode twice: true, one edit.
    EXPECT_TRUE(dm.LockRecord(estados, TTipoNaveg::tnEditar, false));
    estados.SetValue(QStringLiteral("Codigo_UF"), 35);
    EXPECT_TRUE(dm.LockRecord(estados, TTipoNaveg::tnEditar, false));
    EXPECT_EQ(estados.Value(QStringLiteral("Codigo_UF")).toInt(), 35);
    EXPECT_TRUE(dm.IsRecordLocked(estados));
    // Saving posts the edit and releases the row lock taken by tnEditar.
    EXPECT_TRUE(dm.LockRecord(estados, TTipoNaveg::tnSalvar, false));
    EXPECT_FALSE(dm.IsRecordLocked(estados));
    EXPECT_TRUE(dm.LockRecord(estados, TTipoNaveg::tnDeletar, false));
    // Deleting removes the only row, leaving the table empty.
    EXPECT_TRUE(estados.IsEmpty());
    // The busy indicator was turned on during the calls and turned off again at the end.
    EXPECT_EQ(ui.ocupadoHistorico().first(), true);
    EXPECT_EQ(ui.ocupadoHistorico().last(), false);
    EXPECT_TRUE(ui.mensagens().isEmpty());
}

// A duplicate key makes LockRecord return false and leaves the row in insert mode. An error box is
// shown only when the last argument is true.
TEST_F(ModuloDados, ChaveDuplicadaDaFalsoEACaixaSoQuandoPedida)
{
    TSys sys;
    TDM_BDE dm({}, sys);
    TTabelaErp &notaC = dm.NotaC;
    notaC.Open();
    auto novaNota = [&] {
        notaC.Append();
        notaC.SetValue(QStringLiteral("Codigo da Empresa"), QStringLiteral("0001"));
        notaC.SetValue(QStringLiteral("Numero do Documento"), QStringLiteral("000123"));
        notaC.SetValue(QStringLiteral("Serie do Documento"), QStringLiteral("1"));
    };
    novaNota();
    ASSERT_TRUE(dm.LockRecord(notaC, TTipoNaveg::tnSalvar, false));

    novaNota();
    // Same company, number and series as the row already saved.
    EXPECT_FALSE(dm.LockRecord(notaC, TTipoNaveg::tnSalvar, false));
    EXPECT_TRUE(ui.mensagens().isEmpty());
    EXPECT_EQ(notaC.State(), TDataSetState::dsInsert); // the caller cancels or retries
    notaC.Cancel();

    novaNota();
    EXPECT_FALSE(dm.LockRecord(notaC, TTipoNaveg::tnSalvar, true));
    ASSERT_EQ(ui.mensagens().size(), 1);
    EXPECT_EQ(ui.mensagens().first().tipo, TTipoMensagem::MsErro);
    // The text starts with the refusal heading and the table name, separated by carriage returns.
    EXPECT_TRUE(ui.mensagens().first().texto.startsWith(QStringLiteral("Registro duplicado\rNOTAC\r\n"))) << ui.mensagens().first().texto.toStdString();
    notaC.Cancel();
    // Only the first note reached the table.
    EXPECT_EQ(notaC.RecordCount(), 1);
}

// A row refused for its key inside a transaction is undone alone: the transaction goes on, and
// what its levels wrote before and after is kept or undone with them.
TEST_F(ModuloDados, ChaveRecusadaNaTransacaoDesfazSoAQuelaGravacao)
{
    struct Caso {
        const char *nome;
        bool nivelInterno;  // the refused row is written in an inner level (else in the outer one)
        bool internoAntes;  // the inner level wrote a row before the refused one
        bool desfazInterno; // the inner level is undone (else committed)
        QStringList esperado;
    };
    // Each case inserts 000001, a refused duplicate of 000001 with Situacao "B", and then 000003.
    // Only 000002 depends on the inner level being committed.
    const Caso casos[] = {
        {"refused in the outer level", false, false, false, {QStringLiteral("000001"), QStringLiteral("000003")}},
        {"inner wrote, refused, inner kept", true, true, false, {QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("000003")}},
        {"inner wrote, refused, inner undone", true, true, true, {QStringLiteral("000001"), QStringLiteral("000003")}},
        {"refused first in the inner level, kept", true, false, false, {QStringLiteral("000001"), QStringLiteral("000003")}},
        {"refused first in the inner level, undone", true, false, true, {QStringLiteral("000001"), QStringLiteral("000003")}},
    };
    TSys sys;
    TDM_BDE dm({}, sys);
    TTabelaErp &notaC = dm.NotaC;
    notaC.Open();
    auto nota = [&](const QString &numero, const QString &situacao) {
        notaC.Append();
        notaC.SetValue(QStringLiteral("Codigo da Empresa"), QStringLiteral("0001"));
        notaC.SetValue(QStringLiteral("Numero do Documento"), numero);
        notaC.SetValue(QStringLiteral("Serie do Documento"), QStringLiteral("1"));
        notaC.SetValue(QStringLiteral("Situacao"), situacao);
        return dm.LockRecord(notaC, TTipoNaveg::tnSalvar, false);
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // NOTAC is emptied between cases; Delete moves to the next row, so the loop stops once the
        // table is empty.
        for (notaC.First(); !notaC.IsEmpty();)
            notaC.Delete();
        {
            TTransacaoErp externo(dm.Sessao());
            ASSERT_TRUE(nota(QStringLiteral("000001"), QStringLiteral("A")));
            // The duplicate is cancelled right after its refusal, so the next Append starts from
            // browse state.
            auto recusada = [&] {
                EXPECT_FALSE(nota(QStringLiteral("000001"), QStringLiteral("B")));
                notaC.Cancel();
            };
            if (c.nivelInterno) {
                TTransacaoErp interno(dm.Sessao());
                if (c.internoAntes)
                    ASSERT_TRUE(nota(QStringLiteral("000002"), QStringLiteral("A")));
                recusada();
                if (c.desfazInterno)
                    interno.rollback();
                else
                    interno.commit();
            } else {
                recusada();
            }
            ASSERT_TRUE(nota(QStringLiteral("000003"), QStringLiteral("A")));
            externo.commit();
        }
        // A separate component reads the table after the outer commit, so it sees only what was
        // kept.
        TTabelaErp leitura(&dm.Sessao(), QStringLiteral("L"), QStringLiteral("N_VENDAS"), QStringLiteral("NOTAC"));
        leitura.Open();
        QStringList achadas;
        for (leitura.First(); !leitura.Eof(); leitura.Next()) {
            achadas << leitura.Value(QStringLiteral("Numero do Documento")).toString();
            // Every row found must carry "A": the refused "B" write never replaced the first
            // 000001.
            EXPECT_EQ(leitura.Value(QStringLiteral("Situacao")).toString(), QStringLiteral("A"));
        }
        // For example, with "inner wrote, refused, inner undone", 000002 goes with the inner
        // rollback, leaving 000001 and 000003.
        EXPECT_EQ(achadas, c.esperado);
    }
}

// A row lock can be taken and released while a transaction is open, and both the locked edit and
// the insert survive the commit.
TEST_F(ModuloDados, TravaDeRegistroDentroDeUmaTransacao)
{
    TSys sys;
    TDM_BDE dm({}, sys);
    dm.Estados.Open();
    dm.Estados.Append();
    dm.Estados.SetValue(QStringLiteral("UF"), QStringLiteral("SP"));
    ASSERT_TRUE(dm.LockRecord(dm.Estados, TTipoNaveg::tnSalvar, false));
    {
        TTransacaoErp t(dm.Sessao());
        dm.NotaC.Open();
        dm.NotaC.Append();
        dm.NotaC.SetValue(QStringLiteral("Codigo da Empresa"), QStringLiteral("0001"));
        ASSERT_TRUE(dm.LockRecord(dm.NotaC, TTipoNaveg::tnSalvar, false));
        // The record locks live outside the transaction: taking one is not held up by it.
        EXPECT_TRUE(dm.LockRecord(dm.Estados, TTipoNaveg::tnEditar, false));
        dm.Estados.SetValue(QStringLiteral("Codigo_UF"), 35);
        EXPECT_TRUE(dm.LockRecord(dm.Estados, TTipoNaveg::tnSalvar, false));
        t.commit();
    }
    // Rereads the row so that the check shows the stored value, not the edited buffer.
    dm.Estados.Refresh();
    EXPECT_EQ(dm.Estados.Value(QStringLiteral("Codigo_UF")).toInt(), 35);
    EXPECT_EQ(dm.NotaC.RecordCount(), 1);
}

// A write failure that is not a key refusal must throw EDBEngineError rather than return false,
// even when a message was asked for.
TEST_F(ModuloDados, FalhaQueNaoEhRecusaChegaAoChamador)
{
    if (noServidor())
        GTEST_SKIP() << "arquivo somente leitura: só no banco embutido";
    TSys sys;
    TDM_BDE dm({}, sys);
    dm.Estados.Open();
    {
        QSqlQuery q(dm.Sessao().bd());
        // With query_only on, SQLite rejects every write, so the save fails for a reason other
        // than a key.
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA query_only = 1")));
    }
    dm.Estados.Append();
    dm.Estados.SetValue(QStringLiteral("UF"), QStringLiteral("RJ"));
    EXPECT_THROW(dm.LockRecord(dm.Estados, TTipoNaveg::tnSalvar, true), EDBEngineError);
    // The busy indicator is turned off even when the call throws.
    EXPECT_EQ(ui.ocupadoHistorico().last(), false);
    {
        QSqlQuery q(dm.Sessao().bd());
        // Writes are allowed again for the fixture's teardown.
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA query_only = 0")));
    }
}

// Controle_Dia stamps a new row with the user code, the date and an "hh:mm" time, and leaves the
// day-control number null.
TEST_F(ModuloDados, ControleDiaCarimbaUsuarioDataHoraENumeroVazio)
{
    TSys sys;
    TDM_BDE dm({}, sys);
    dm.MovCont.Open();
    dm.MovCont.Append();
    dm.MovCont.SetValue(QStringLiteral("Numero do Lancamento"), QStringLiteral("000001"));
    // The clock is read before the stamp, so a minute or day boundary crossed during the call
    // still matches one of the two readings.
    const QTime antes = QTime::currentTime();
    const QDate dia = QDate::currentDate();
    dm.Controle_Dia(dm.MovCont);
    ASSERT_TRUE(dm.LockRecord(dm.MovCont, TTipoNaveg::tnSalvar, false));
    // Closing and reopening reads back the stored row rather than the edit buffer.
    dm.MovCont.Close();
    dm.MovCont.Open();
    EXPECT_EQ(dm.MovCont.Value(QStringLiteral("Codigo_Usuario")).toString(), QStringLiteral("9999"));
    const QDate inclusao = dm.MovCont.Value(QStringLiteral("Data_Inclusao")).toDate();
    EXPECT_TRUE(inclusao == dia || inclusao == QDate::currentDate()) << inclusao.toString(Qt::ISODate).toStdString();
    const QString hora = dm.MovCont.Value(QStringLiteral("Hora_Inclusao")).toString();
    EXPECT_EQ(hora.size(), 5);
    EXPECT_TRUE(hora == antes.toString(QStringLiteral("hh:mm")) || hora == QTime::currentTime().toString(QStringLiteral("hh:mm"))) << hora.toStdString();
    // Null because sys.Numero_Controle_Dia is empty after startup.
    EXPECT_TRUE(dm.MovCont.Value(QStringLiteral("Numero_Controle_Dia")).isNull());
}

// Modo_OrdemDup is "N" only for the client code "xx0000". The check is case-sensitive, so "XX0000"
// gives "L", as do "0227" and the empty code.
TEST(ModoOrdemDup, DependeDoCodigoDaInstalacao)
{
    struct Caso {
        const char *codigo;
        const char *modo;
    } casos[] = {{"xx0000", "N"}, {"0227", "L"}, {"", "L"}, {"XX0000", "L"}};
    // Runs without the fixture: V maps to a missing path, so the module starts without a session,
    // and this test sets its own port.
    qputenv("LUMEXO_DRIVE_V", "/nao/existe/lumexo");
    UiPortRoteirizada ui;
    UiPort::define(&ui);
    TSys sys;
    TDM_BDE dm({}, sys);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigo);
        sys.Codigo_do_Cliente = QString::fromLatin1(c.codigo);
        // Recomputed for each case from the client code just placed in sys.
        dm.GetSys_Modo_OrdemDup();
        EXPECT_EQ(dm.Modo_OrdemDup, QString::fromLatin1(c.modo));
    }
    // The port is cleared before ui goes out of scope.
    UiPort::define(nullptr);
    qunsetenv("LUMEXO_DRIVE_V");
}

// Every table the module lists must exist in the newly created ERP and open without throwing.
TEST_F(ModuloDados, TodoComponenteTemTabelaNoArquivoCriado)
{
    TSys sys;
    TDM_BDE dm({}, sys);
    for (TTabelaErp *t : dm.Tabelas()) {
        SCOPED_TRACE(t->Name().toStdString());
        EXPECT_NO_THROW(t->Open());
        t->Close();
    }
    // The alias is matched regardless of case: "n_cadastro" finds the REPRESEN component.
    EXPECT_EQ(dm.TabelaPorNome(QStringLiteral("n_cadastro"), QStringLiteral("REPRESEN")), &dm.Represen);
    dm.qryItens.Open();
    EXPECT_TRUE(dm.qryItens.IsEmpty());
    // The query's field list exists even though it returned no rows.
    EXPECT_GE(dm.qryItens.FieldIndex(QStringLiteral("Codigo de Barras")), 0);
}

// A control file overwritten with garbage produces one error naming the damage, leaves the session
// closed and lets the program go on.
TEST_F(ModuloDados, ControleDeRedeDanificadoMostraAMensagemESegueSemDados)
{
    if (noServidor())
        GTEST_SKIP() << "arquivo de controle do banco embutido";
    {
        QFile f(m_pasta + QStringLiteral("/controle_rede.db"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 4096 repeated bytes replace the file, so it no longer opens as a database.
        f.write(QByteArray(4096, 'Z'));
    }
    TSys sys;
    TDM_BDE dm({}, sys);
    ASSERT_EQ(ui.mensagens().size(), 1);
    EXPECT_EQ(ui.mensagens().first().tipo, TTipoMensagem::MsErro);
    EXPECT_TRUE(ui.mensagens().first().texto.contains(QStringLiteral("danificado"))) << ui.mensagens().first().texto.toStdString();
    EXPECT_FALSE(dm.Sessao().ativa());
    // Unlike a missing drive, Fechar stays false: the program goes on without data.
    EXPECT_FALSE(sys.Fechar);
    // Opening a table without a session throws instead of crashing.
    EXPECT_THROW(dm.NotaC.Open(), EDBEngineError);
}
