// Two stations in two processes posting at once: serialised write transactions, locks held to
// the commit, cursors reset by a rollback, launch numbers, and the wait for a busy store.
#include <QElapsedTimer>
#include <sqlite3.h>

#include "ErpTemporario.h"
#include "OutraEstacao.h"
#include "core/Log.h"
#include "core/SaidaLogMemoria.h"
#include "erpdb/ComandoSqlite.h"
#include "erpdb/DM_BDE.h"
#include "erpdb/ErroBanco.h"
#include "erpdb/TransacaoErp.h"
#include "erpdb/VarreduraErp.h"

namespace {

const QString kItem = QStringLiteral("acha SdEstq 0001|ITEM1|2024|01");

class Concorrencia : public ErpTemporario {
protected:
    void SetUp() override
    {
        ErpTemporario::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TSessaoErp s;
        s.abreConfigurado(m_pasta);
        TTabelaErp sdEstq(&s, QStringLiteral("SdEstq"), QStringLiteral("N_ESTOQUE"), QStringLiteral("SDESTQ"));
        sdEstq.Open();
        sdEstq.Append();
        sdEstq.SetValue(QStringLiteral("Codigo da Empresa"), QStringLiteral("0001"));
        sdEstq.SetValue(QStringLiteral("Codigo do Item"), QStringLiteral("ITEM1"));
        sdEstq.SetValue(QStringLiteral("Ano Referencia"), QStringLiteral("2024"));
        sdEstq.SetValue(QStringLiteral("Mes Referencia"), QStringLiteral("01"));
        sdEstq.SetValue(QStringLiteral("Saldo Atual"), 10);
        sdEstq.Post();
    }

    // A station running commands, its data module already open.
    std::unique_ptr<OutraEstacao> estacao(const QByteArray &esperaMs = {})
    {
        auto e = std::make_unique<OutraEstacao>(m_pasta, QStringList{QStringLiteral("roteiro")}, esperaMs);
        EXPECT_TRUE(e->pede(QStringLiteral("abre")).startsWith(QStringLiteral("OK"))) << "station did not start";
        return e;
    }

    // Runs the commands on the station, expecting "OK" from each.
    static void roda(OutraEstacao &e, const QStringList &comandos)
    {
        for (const QString &c : comandos)
            ASSERT_TRUE(e.pede(c).startsWith(QStringLiteral("OK"))) << c.toStdString();
    }

    // Value of a column of one row, read by a session of its own.
    QVariant le(const QString &alias, const QString &tabela, const QVariantList &chave, const QString &coluna)
    {
        TSessaoErp s;
        s.abreConfigurado(m_pasta);
        TTabelaErp t(&s, QStringLiteral("t"), alias, tabela);
        t.Open();
        return t.FindKey(chave) ? t.Value(coluna) : QVariant();
    }
    double saldo()
    {
        return le(QStringLiteral("N_ESTOQUE"), QStringLiteral("SDESTQ"),
                  {QStringLiteral("0001"), QStringLiteral("ITEM1"), QStringLiteral("2024"), QStringLiteral("01")}, QStringLiteral("Saldo Atual"))
            .toDouble();
    }
    int linhas(const QString &alias, const QString &tabela)
    {
        TSessaoErp s;
        s.abreConfigurado(m_pasta);
        TTabelaErp t(&s, QStringLiteral("t"), alias, tabela);
        t.Open();
        return t.RecordCount();
    }
};

QStringList notaComEstoque(const QString &numero, int saida)
{
    return {QStringLiteral("inicia"),
            QStringLiteral("anexa NotaC"),
            QStringLiteral("poe NotaC Codigo da Empresa=0001"),
            QStringLiteral("poe NotaC Numero do Documento=") + numero,
            QStringLiteral("poe NotaC Serie do Documento=1"),
            QStringLiteral("salva NotaC"),
            kItem,
            QStringLiteral("edita SdEstq"),
            QStringLiteral("soma SdEstq Saldo Atual=%1").arg(-saida),
            QStringLiteral("salva SdEstq"),
            QStringLiteral("dorme 300"),
            QStringLiteral("confirma")};
}

} // namespace

// Station A moved the stock row inside its posting and has not committed yet. Station B must not
// read the old balance and overwrite A's movement: it is refused while A holds the row, and after
// A commits it sees A's balance. The result is both movements (10 - 3 - 2 = 5), never one lost.
TEST_F(Concorrencia, DuasEstacoesMovendoOMesmoEstoqueNuncaPerdemUmMovimento)
{
    auto a = estacao();
    roda(*a, {QStringLiteral("inicia"), kItem, QStringLiteral("edita SdEstq"), QStringLiteral("soma SdEstq Saldo Atual=-3"),
              QStringLiteral("salva SdEstq")});

    {
        TSys sys;
        TDM_BDE b({}, sys);
        b.SdEstq.Open();
        ASSERT_TRUE(b.SdEstq.FindKey({QStringLiteral("0001"), QStringLiteral("ITEM1"), QStringLiteral("2024"), QStringLiteral("01")}));
        EXPECT_FALSE(b.LockRecord(b.SdEstq, TTipoNaveg::tnEditar, false)); // A still holds the saved row
        EXPECT_EQ(b.SdEstq.State(), TDataSetState::dsBrowse);

        roda(*a, {QStringLiteral("confirma")});
        ASSERT_TRUE(b.LockRecord(b.SdEstq, TTipoNaveg::tnEditar, false));
        EXPECT_DOUBLE_EQ(b.SdEstq.Value(QStringLiteral("Saldo Atual")).toDouble(), 7);
        b.SdEstq.SetValue(QStringLiteral("Saldo Atual"), b.SdEstq.Value(QStringLiteral("Saldo Atual")).toDouble() - 2);
        ASSERT_TRUE(b.LockRecord(b.SdEstq, TTipoNaveg::tnSalvar, false));
    }
    EXPECT_DOUBLE_EQ(saldo(), 5);

    // Both inside postings: the second posting waits for the first, then reads its balance.
    auto c = estacao();
    roda(*a, {QStringLiteral("inicia"), kItem, QStringLiteral("edita SdEstq"), QStringLiteral("soma SdEstq Saldo Atual=-1"),
              QStringLiteral("salva SdEstq")});
    c->envia(QStringLiteral("inicia"));
    EXPECT_FALSE(c->respondeu(500)); // waiting for A's posting
    roda(*a, {QStringLiteral("confirma")});
    EXPECT_EQ(c->pronta(), QStringLiteral("OK"));
    roda(*c, {kItem, QStringLiteral("edita SdEstq"), QStringLiteral("soma SdEstq Saldo Atual=-1"), QStringLiteral("salva SdEstq"),
              QStringLiteral("confirma")});
    EXPECT_DOUBLE_EQ(saldo(), 3);
}

TEST_F(Concorrencia, DuasPostagensAoMesmoTempoGravamAsDuasNotas)
{
    auto a = estacao();
    auto b = estacao();
    const QStringList ca = notaComEstoque(QStringLiteral("000001"), 1);
    const QStringList cb = notaComEstoque(QStringLiteral("000002"), 2);
    // Both scripts are sent at once: the stations run them at the same time.
    for (const QString &c : ca)
        a->envia(c);
    for (const QString &c : cb)
        b->envia(c);
    for (const QString &c : ca)
        EXPECT_TRUE(a->pronta().startsWith(QStringLiteral("OK"))) << "A: " << c.toStdString();
    for (const QString &c : cb)
        EXPECT_TRUE(b->pronta().startsWith(QStringLiteral("OK"))) << "B: " << c.toStdString();
    EXPECT_EQ(linhas(QStringLiteral("N_VENDAS"), QStringLiteral("NOTAC")), 2);
    EXPECT_DOUBLE_EQ(saldo(), 7);
}

// Invoice 1 fails half-way: its pending cash movement and its header's lock must not reach
// invoice 2, which keeps the same cursors open.
TEST_F(Concorrencia, DesfazerLimpaOsCursoresELiberaAsTravas)
{
    {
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
    TSys sys;
    TDM_BDE dm({}, sys);
    dm.MovCont.Open();
    dm.NotaC.Open();
    {
        TTransacaoErp nota1(dm.Sessao());
        ASSERT_TRUE(dm.NotaC.FindKey({QStringLiteral("0001"), QStringLiteral("000123"), QStringLiteral("1")}));
        ASSERT_TRUE(dm.LockRecord(dm.NotaC, TTipoNaveg::tnEditar, false));
        dm.NotaC.SetValue(QStringLiteral("Situacao"), QStringLiteral("X"));
        {
            TTransacaoErp passo(dm.Sessao()); // a savepoint: a movement saved in it is undone with it
            dm.MovCont.Append();
            dm.MovCont.SetValue(QStringLiteral("Numero do Lancamento"), QStringLiteral("000001"));
            dm.MovCont.Post();
        }
        EXPECT_EQ(dm.MovCont.State(), TDataSetState::dsBrowse);
        EXPECT_TRUE(dm.MovCont.Value(QStringLiteral("Numero do Lancamento")).isNull()); // must position again
        dm.MovCont.Append();
        dm.MovCont.SetValue(QStringLiteral("Numero do Lancamento"), QStringLiteral("000002"));
        dm.MovCont.SetValue(QStringLiteral("Valor"), 999.99);
        // ... an error: the posting ends without commit
    }
    EXPECT_EQ(dm.MovCont.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(dm.NotaC.State(), TDataSetState::dsBrowse);
    EXPECT_FALSE(dm.NotaC.TemTrava());
    OutraEstacao outra(m_pasta, {QStringLiteral("trava"), QStringLiteral("N_VENDAS"), QStringLiteral("NOTAC"), QStringLiteral("0001"),
                                 QStringLiteral("000123"), QStringLiteral("1")});
    EXPECT_EQ(outra.pronta(), QStringLiteral("TRAVADO")); // the header's lock went with the rollback
    outra.encerra();
    {
        TTransacaoErp nota2(dm.Sessao());
        EXPECT_FALSE(dm.MovCont.Locate(QStringLiteral("Numero do Lancamento"), {QStringLiteral("000002")}));
        dm.MovCont.First();
        nota2.commit();
    }
    EXPECT_EQ(dm.MovCont.RecordCount(), 0);
    ASSERT_TRUE(dm.NotaC.FindKey({QStringLiteral("0001"), QStringLiteral("000123"), QStringLiteral("1")}));
    EXPECT_TRUE(dm.NotaC.Value(QStringLiteral("Situacao")).isNull());
}

// A record saved inside a posting stays locked for the other stations until the posting commits.
TEST_F(Concorrencia, TravaDeRegistroGravadoValeAteOFimDaTransacao)
{
    TSys sys;
    TDM_BDE dm({}, sys);
    dm.SdEstq.Open();
    const QStringList trava = {QStringLiteral("trava"), QStringLiteral("N_ESTOQUE"), QStringLiteral("SDESTQ"), QStringLiteral("0001"),
                               QStringLiteral("ITEM1"), QStringLiteral("2024"), QStringLiteral("01")};
    auto confere = [&](const QString &esperado) {
        OutraEstacao outra(m_pasta, trava);
        EXPECT_EQ(outra.pronta(), esperado);
        outra.encerra();
    };
    TTransacaoErp t(dm.Sessao());
    ASSERT_TRUE(dm.SdEstq.FindKey({QStringLiteral("0001"), QStringLiteral("ITEM1"), QStringLiteral("2024"), QStringLiteral("01")}));
    ASSERT_TRUE(dm.LockRecord(dm.SdEstq, TTipoNaveg::tnEditar, false));
    dm.SdEstq.SetValue(QStringLiteral("Saldo Atual"), 9);
    ASSERT_TRUE(dm.LockRecord(dm.SdEstq, TTipoNaveg::tnSalvar, false));
    confere(QStringLiteral("RECUSADO %1").arg(CodigoErroBanco::Locked));
    // The same station edits it again through another cursor of the posting.
    TTabelaErp outroCursor(&dm.Sessao(), QStringLiteral("SdEstq2"), QStringLiteral("N_ESTOQUE"), QStringLiteral("SDESTQ"));
    outroCursor.Open();
    ASSERT_TRUE(outroCursor.FindKey({QStringLiteral("0001"), QStringLiteral("ITEM1"), QStringLiteral("2024"), QStringLiteral("01")}));
    ASSERT_TRUE(dm.LockRecord(outroCursor, TTipoNaveg::tnEditar, false));
    outroCursor.SetValue(QStringLiteral("Saldo Atual"), 8);
    ASSERT_TRUE(dm.LockRecord(outroCursor, TTipoNaveg::tnSalvar, false));
    confere(QStringLiteral("RECUSADO %1").arg(CodigoErroBanco::Locked));
    t.commit();
    confere(QStringLiteral("TRAVADO"));
    EXPECT_DOUBLE_EQ(saldo(), 8);
}

// Every record a posting saved is free for the other stations once it commits (the locks go
// together at the commit), and none of them before.
TEST_F(Concorrencia, TodasAsTravasDaPostagemSaoLiberadasNaConfirmacao)
{
    TSys sys;
    TDM_BDE dm({}, sys);
    dm.SdEstq.Open();
    const QStringList itens = {QStringLiteral("ITEM1"), QStringLiteral("ITEM2"), QStringLiteral("ITEM3")};
    for (const QString &item : itens.mid(1)) {
        dm.SdEstq.Append();
        dm.SdEstq.SetValue(QStringLiteral("Codigo da Empresa"), QStringLiteral("0001"));
        dm.SdEstq.SetValue(QStringLiteral("Codigo do Item"), item);
        dm.SdEstq.SetValue(QStringLiteral("Ano Referencia"), QStringLiteral("2024"));
        dm.SdEstq.SetValue(QStringLiteral("Mes Referencia"), QStringLiteral("01"));
        dm.SdEstq.SetValue(QStringLiteral("Saldo Atual"), 10);
        dm.SdEstq.Post();
    }
    auto confere = [&](const QString &item, const QString &esperado) {
        SCOPED_TRACE(item.toStdString());
        OutraEstacao outra(m_pasta, {QStringLiteral("trava"), QStringLiteral("N_ESTOQUE"), QStringLiteral("SDESTQ"), QStringLiteral("0001"),
                                     item, QStringLiteral("2024"), QStringLiteral("01")});
        EXPECT_EQ(outra.pronta(), esperado);
        outra.encerra();
    };
    TTransacaoErp t(dm.Sessao());
    for (const QString &item : itens) {
        ASSERT_TRUE(dm.SdEstq.FindKey({QStringLiteral("0001"), item, QStringLiteral("2024"), QStringLiteral("01")}));
        ASSERT_TRUE(dm.LockRecord(dm.SdEstq, TTipoNaveg::tnEditar, false));
        dm.SdEstq.SetValue(QStringLiteral("Saldo Atual"), 7);
        ASSERT_TRUE(dm.LockRecord(dm.SdEstq, TTipoNaveg::tnSalvar, false));
    }
    for (const QString &item : itens)
        confere(item, QStringLiteral("RECUSADO %1").arg(CodigoErroBanco::Locked));
    t.commit();
    for (const QString &item : itens)
        confere(item, QStringLiteral("TRAVADO"));
    EXPECT_DOUBLE_EQ(saldo(), 7);
}

// The data file's commit and the release of the posting's record locks are one step. The WAL hook
// runs right after the data file committed and let the store go: a station started there, which
// locks a row the posting saved, may have to wait for the release, but is never refused.
TEST_F(Concorrencia, TravasDaPostagemSaoLiberadasNoMesmoPassoDaConfirmacao)
{
    if (ErpServidorTeste::ativo())
        GTEST_SKIP() << "the server frees a transaction's row locks with its commit";
    TSys sys;
    TDM_BDE dm({}, sys);
    dm.SdEstq.Open();
    TTransacaoErp t(dm.Sessao());
    ASSERT_TRUE(dm.SdEstq.FindKey({QStringLiteral("0001"), QStringLiteral("ITEM1"), QStringLiteral("2024"), QStringLiteral("01")}));
    ASSERT_TRUE(dm.LockRecord(dm.SdEstq, TTipoNaveg::tnEditar, false));
    dm.SdEstq.SetValue(QStringLiteral("Saldo Atual"), 9);
    ASSERT_TRUE(dm.LockRecord(dm.SdEstq, TTipoNaveg::tnSalvar, false));

    struct Gancho {
        QString pasta;
        std::unique_ptr<OutraEstacao> outra;
        QString resposta; // what the station said while the hook ran
    } gancho{m_pasta, nullptr, {}};
    sqlite3 *dados = ComandoSqlite::conexao(dm.Sessao().bd(ConexaoErp::Dados));
    ASSERT_NE(dados, nullptr);
    sqlite3_wal_hook(
        dados,
        [](void *contexto, sqlite3 *, const char *, int) -> int {
            auto *g = static_cast<Gancho *>(contexto);
            if (!g->outra) {
                g->outra = std::make_unique<OutraEstacao>(
                    g->pasta, QStringList{QStringLiteral("trava"), QStringLiteral("N_ESTOQUE"), QStringLiteral("SDESTQ"), QStringLiteral("0001"),
                                          QStringLiteral("ITEM1"), QStringLiteral("2024"), QStringLiteral("01")});
                if (g->outra->respondeu(3000))
                    g->resposta = g->outra->pronta();
            }
            return SQLITE_OK;
        },
        &gancho);
    t.commit();
    sqlite3_wal_autocheckpoint(dados, 1000); // the default hook again
    ASSERT_TRUE(gancho.outra);
    EXPECT_EQ(gancho.resposta.isEmpty() ? gancho.outra->pronta() : gancho.resposta, QStringLiteral("TRAVADO"));
    gancho.outra->encerra();
    EXPECT_DOUBLE_EQ(saldo(), 9);
}

// Each posting asks for the next launch number and saves its cash movement: two stations at once
// get two numbers, and both rows are saved.
TEST_F(Concorrencia, NumerosDeLancamentoDentroDaTransacaoNuncaSeRepetem)
{
    auto a = estacao();
    auto b = estacao();
    roda(*a, {QStringLiteral("inicia")});
    b->envia(QStringLiteral("inicia")); // waits for A's posting
    const QString na = a->pede(QStringLiteral("lanc MovCont")).mid(3);
    roda(*a, {QStringLiteral("anexa MovCont"), QStringLiteral("poe MovCont Numero do Lancamento=") + na, QStringLiteral("salva MovCont"),
              QStringLiteral("dorme 200"), QStringLiteral("confirma")});
    EXPECT_EQ(b->pronta(), QStringLiteral("OK"));
    const QString nb = b->pede(QStringLiteral("lanc MovCont")).mid(3);
    roda(*b, {QStringLiteral("anexa MovCont"), QStringLiteral("poe MovCont Numero do Lancamento=") + nb, QStringLiteral("salva MovCont"),
              QStringLiteral("confirma")});
    EXPECT_EQ(na, QStringLiteral("000001"));
    EXPECT_EQ(nb, QStringLiteral("000002"));
    EXPECT_EQ(linhas(QStringLiteral("N_CTACOR"), QStringLiteral("MOVCONT")), 2);
}

// Another station's posting outlasting the wait is a busy store, never "record locked": the save
// is not a refusal the posting could log and skip, and the transaction cannot begin.
TEST_F(Concorrencia, EsperaEsgotadaEhBancoOcupadoENaoTravaDeRegistro)
{
    OutraEstacao escreve(m_pasta, {QStringLiteral("escreve")});
    ASSERT_EQ(escreve.pronta(), QStringLiteral("ESCREVENDO"));
    TSys sys;
    TDM_BDE dm({}, sys);
    dm.Sessao().defineEspera(300);
    if (noServidor()) {
        // On a server only postings wait for each other; single saves lock rows, not the store.
        try {
            TTransacaoErp t(dm.Sessao());
            FAIL() << "a posting began while another one held the store";
        } catch (const EDBEngineError &e) {
            EXPECT_EQ(e.ErrorCode(), CodigoErroBanco::Ocupado);
            EXPECT_FALSE(e.EhConflitoDeTrava());
        }
        return;
    }
    dm.Estados.Open();
    dm.Estados.Append();
    dm.Estados.SetValue(QStringLiteral("UF"), QStringLiteral("SP"));
    try {
        dm.LockRecord(dm.Estados, TTipoNaveg::tnSalvar, true);
        FAIL() << "a busy store was taken for a refused record";
    } catch (const EDBEngineError &e) {
        EXPECT_EQ(e.ErrorCode(), CodigoErroBanco::Ocupado);
        EXPECT_FALSE(e.EhConflitoDeTrava());
        EXPECT_TRUE(e.Message().contains(QStringLiteral("em uso por outra estação"))) << e.what();
    }
    EXPECT_EQ(dm.Estados.State(), TDataSetState::dsInsert); // nothing lost: save again later
    try {
        TTransacaoErp t(dm.Sessao());
        FAIL() << "a posting began while another one held the store";
    } catch (const EDBEngineError &e) {
        EXPECT_EQ(e.ErrorCode(), CodigoErroBanco::Ocupado);
    }
    escreve.encerra();
    EXPECT_TRUE(dm.LockRecord(dm.Estados, TTipoNaveg::tnSalvar, true));
    EXPECT_EQ(dm.Estados.RecordCount(), 2);
}

// A station that meets another one's posting waits for it, and says so in the log.
TEST_F(Concorrencia, GravacaoEsperaAOutraEstacaoEAvisaNoLog)
{
    SaidaLogMemoria saida;
    TLog log(&saida);
    TLog::DefineInstancia(&log);
    auto a = estacao();
    roda(*a, {QStringLiteral("inicia"), QStringLiteral("anexa Estados"), QStringLiteral("poe Estados UF=MG"), QStringLiteral("salva Estados")});
    a->envia(QStringLiteral("dorme 1500"));
    a->envia(QStringLiteral("confirma"));
    {
        TSys sys;
        TDM_BDE dm({}, sys);
        TTransacaoErp t(dm.Sessao()); // a posting of its own: waits for the other one
        dm.Estados.Open();
        dm.Estados.Append();
        dm.Estados.SetValue(QStringLiteral("UF"), QStringLiteral("SP"));
        EXPECT_TRUE(dm.LockRecord(dm.Estados, TTipoNaveg::tnSalvar, true));
        t.commit();
        EXPECT_EQ(dm.Estados.RecordCount(), 2);
    }
    TLog::DefineInstancia(nullptr);
    EXPECT_EQ(log.LtLog().filter(QStringLiteral("aguardando outra estação")).size(), 1) << log.LtLog().join(u'\n').toStdString();
}

// The reversal walks: every earlier receivable of an invoice, whatever launch numbers other
// invoices took in between, each once, also when the walk deletes what it visits.
TEST_F(Concorrencia, VarreduraPorChaveSecundariaVisitaCadaLinhaUmaVez)
{
    TSessaoErp s;
    s.abreConfigurado(m_pasta);
    TTabelaErp duplic(&s, QStringLiteral("Duplic"), QStringLiteral("N_CTAREC"), QStringLiteral("DUPLIC"));
    duplic.Open();
    const struct {
        const char *lancamento, *documento;
    } linhas[] = {{"000003", "000100"}, {"000001", "000100"}, {"000002", "000200"}, {"000004", "000100"}, {"000005", "000300"}};
    for (const auto &l : linhas) {
        duplic.Append();
        duplic.SetValue(QStringLiteral("Numero do Lancamento"), QLatin1String(l.lancamento));
        duplic.SetValue(QStringLiteral("Codigo da Empresa"), QStringLiteral("0001"));
        duplic.SetValue(QStringLiteral("Tipo Docto Gerador"), QStringLiteral("NF"));
        duplic.SetValue(QStringLiteral("Numero Docto Gerador"), QLatin1String(l.documento));
        duplic.Post();
    }
    const QString campos = QStringLiteral("Codigo da Empresa;Tipo Docto Gerador;Numero Docto Gerador");
    const QVariantList nota = {QStringLiteral("0001"), QStringLiteral("NF"), QStringLiteral("000100")};
    QStringList vistos;
    for (TVarreduraErp v(duplic, campos, nota); v.Proxima();)
        vistos << duplic.Value(QStringLiteral("Numero do Lancamento")).toString();
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("000001"), QStringLiteral("000003"), QStringLiteral("000004")}));

    // Deleting (or editing) the visited row does not disturb the walk.
    vistos.clear();
    for (TVarreduraErp v(duplic, campos, nota); v.Proxima();) {
        vistos << duplic.Value(QStringLiteral("Numero do Lancamento")).toString();
        duplic.Delete();
    }
    EXPECT_EQ(vistos.size(), 3);
    EXPECT_EQ(duplic.RecordCount(), 2);
    TVarreduraErp nada(duplic, campos, nota);
    EXPECT_FALSE(nada.Proxima());
}
