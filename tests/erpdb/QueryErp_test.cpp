/*
 * Runs the ERP query object against a temporary session. It covers statements written in the
 * system's dialect, with quoted ':ALIAS:TABLE' names and ':name' parameters, along with typed
 * fields, errors with their codes and nested transactions. It also checks a query that stays open
 * while another process commits. Most checks go through the fixture's executa helper and compare
 * the count of rows a statement changed.
 */
#include <QDate>

#include "ErpTemporario.h"
#include "OutraEstacao.h"
#include "core/Currency.h"
#include "core/Erro.h"
#include "erpdb/ErroBanco.h"
#include "erpdb/QueryErp.h"
#include "erpdb/TransacaoErp.h"

namespace {

class Consulta : public ErpComSessao {
protected:
    // Builds a query on the shared session under alias, binds each parameter by name, runs the
    // statement and returns the number of rows it changed. The query is destroyed on return, so
    // nothing stays open between calls.
    int executa(const QString &alias, const QString &sql, const QList<QPair<QString, QVariant>> &params = {})
    {
        TQueryErp q(&sessao, alias);
        q.SetSQL(sql);
        for (const auto &p : params)
            q.SetParam(p.first, p.second);
        return q.ExecSQL();
    }
};

} // namespace

// The statements the generic data-access object builds, as the system writes them.
TEST_F(Consulta, ComandosNoDialetoDoSistemaComParametros)
{
    // Each column is qualified by its table and double-quoted because the names hold spaces and
    // '-'. The parameter names mirror the columns with '_' in their place.
    const QString insere = QStringLiteral(
        "insert into \":N_CTACOR:MOVCONT\" (\n"
        "MOVCONT.\"Numero do Lancamento\", \nMOVCONT.\"Cheque Pre-Datado\", \nMOVCONT.\"Valor\", \nMOVCONT.\"Data\") \n"
        "values(\n:aNumero_do_Lancamento, \n:aCheque_Pre_Datado, \n:aValor, \n:aData) ");
    // The raw Currency value is the amount times 10000. The update below sets 20.5, which is why
    // the later read expects fromRaw(205000) rather than the 123456 inserted here.
    EXPECT_EQ(executa(QStringLiteral("N_CTACOR"), insere,
                      {{QStringLiteral("aNumero_do_Lancamento"), QStringLiteral("000041")},
                       {QStringLiteral("aCheque_Pre_Datado"), QStringLiteral("S")},
                       {QStringLiteral("aValor"), QVariant::fromValue(Currency::fromRaw(123456))},
                       {QStringLiteral("aData"), QDateTime(QDate(2019, 3, 31), QTime(0, 0))}}),
              1);
    // The row was inserted with a QDateTime at midnight but is matched here by a plain QDate. The
    // count of 1 shows the two compare equal once bound.
    EXPECT_EQ(executa(QStringLiteral("N_CTACOR"),
                      QStringLiteral("update \":N_CTACOR:MOVCONT\" Set \nMOVCONT.\"Valor\" =:aValor \nwhere \n(MOVCONT.\"Data\" =:pData) and \n(MOVCONT.\"Numero do Lancamento\" =:pNumero_do_Lancamento)"),
                      {{QStringLiteral("aValor"), 20.5}, {QStringLiteral("pData"), QDate(2019, 3, 31)}, {QStringLiteral("pNumero_do_Lancamento"), QStringLiteral("000041")}}),
              1);

    TQueryErp q(&sessao, QStringLiteral("N_CTACOR"));
    q.SetSQL(QStringLiteral("select MOVCONT.* from \":N_CTACOR:MOVCONT\" where (MOVCONT.\"Data\" >= :d)"));
    // Params reports the name as written in the SQL, lower-case d. SetParam below uses "D" and
    // still binds it, so parameter lookup ignores case.
    EXPECT_EQ(q.Params(), QStringList{QStringLiteral("d")});
    q.SetParam(QStringLiteral("D"), QDate(2019, 1, 1));
    q.Open();
    ASSERT_FALSE(q.IsEmpty());
    // Fields carry the types of their ERP columns.
    EXPECT_EQ(q.Value(QStringLiteral("Valor")).value<Currency>(), Currency::fromRaw(205000));
    EXPECT_EQ(q.Value(QStringLiteral("Data")).toDate(), QDate(2019, 3, 31));
    EXPECT_EQ(q.Value(QStringLiteral("Cheque Pre-Datado")).toString(), QStringLiteral("S"));
    const QList<TFieldDef> defs = q.FieldDefs();
    ASSERT_FALSE(defs.isEmpty());
    EXPECT_EQ(defs.first().Name, QStringLiteral("Numero do Lancamento"));
    // The first column is six-wide text, so it comes back as ftString with Size 6.
    EXPECT_EQ(defs.first().DataType, TFieldType::ftString);
    EXPECT_EQ(defs.first().Size, 6);
    EXPECT_EQ(defs[q.FieldIndex(QStringLiteral("Valor"))].DataType, TFieldType::ftCurrency);
    // A query's rows are read-only: assigning a field throws rather than changing the row.
    EXPECT_THROW(q.SetValue(QStringLiteral("Valor"), 1), ELumexo);

    // A value that looks like SQL stays a value.
    EXPECT_EQ(executa(QStringLiteral("N_CTACOR"), QStringLiteral("delete from \":N_CTACOR:MOVCONT\" where (MOVCONT.\"Numero do Lancamento\" =:p)"),
                      {{QStringLiteral("p"), QStringLiteral("x' or '1'='1")}}),
              0);
    // With no where clause the delete removes the one row left. This proves the quoted text above
    // matched nothing instead of every row.
    EXPECT_EQ(executa(QStringLiteral("N_CTACOR"), QStringLiteral("delete from \":N_CTACOR:MOVCONT\" ")), 1);
}

TEST_F(Consulta, MaximoLancamentoEEstruturaSemLinhas)
{
    // The rows go in out of order and one starts with a letter, so text ordering must put 000007
    // first and A00001 last.
    for (const char *n : {"000041", "000007", "A00001"})
        executa(QStringLiteral("N_CTACOR"), QStringLiteral("insert into MOVCONT (\"Numero do Lancamento\") values (:n)"), {{QStringLiteral("n"), QLatin1String(n)}});
    TQueryErp q(&sessao, QStringLiteral("N_CTACOR"));
    // Mixed-case MovCont reaches the same table that the inserts named as plain MOVCONT.
    q.SetSQL(QStringLiteral("select MovCont.\"Numero do Lancamento\" From \":N_CTACOR:MovCont\" Order by MovCont.\"Numero do Lancamento\""));
    q.Open();
    EXPECT_EQ(q.RecordCount(), 3);
    q.Last();
    EXPECT_EQ(q.Value(QStringLiteral("Numero do Lancamento")).toString(), QStringLiteral("A00001"));
    q.First();
    EXPECT_EQ(q.Value(QStringLiteral("Numero do Lancamento")).toString(), QStringLiteral("000007"));
    EXPECT_TRUE(q.Locate(QStringLiteral("Numero do Lancamento"), {QStringLiteral("000041")}));

    TQueryErp max(&sessao, QStringLiteral("N_VENDAS"));
    max.SetSQL(QStringLiteral("SELECT MAX(NotaC.\"Numero do Documento\") FROM NotaC"));
    max.Open();
    // MAX over the empty NotaC still yields one row, and its only value is null.
    EXPECT_TRUE(max.ValueAt(0).isNull());

    TQueryErp estrutura(&sessao, QStringLiteral("N_VENDAS"));
    // where (1=2) returns no rows but still describes the whole table: 96 field definitions, as in
    // the NOTAI layout, with the fourth, Item do Documento of type I, read as ftInteger.
    estrutura.SetSQL(QStringLiteral("select NOTAI.* from \":N_VENDAS:NOTAI\" where (1=2)"));
    estrutura.Open();
    EXPECT_TRUE(estrutura.IsEmpty());
    EXPECT_EQ(estrutura.FieldDefs().size(), 96);
    EXPECT_EQ(estrutura.FieldDefs()[3].Name, QStringLiteral("Item do Documento"));
    EXPECT_EQ(estrutura.FieldDefs()[3].DataType, TFieldType::ftInteger);
}

TEST_F(Consulta, ErrosComMensagemECodigo)
{
    struct Caso {
        const char *nome;
        const char *alias;
        const char *sql;
        int codigo;
    } casos[] = {
        {"tabela inexistente", "N_VENDAS", "select * from \":N_VENDAS:NAOEXISTE\"", CodigoErroBanco::NoSuchTable},
        {"alias não registrado", "N_VENDAS", "select * from \":N_OS:OSE\"", CodigoErroBanco::NotOpen},
        {"alias da consulta desconhecido", "N_NADA", "select 1", CodigoErroBanco::NotOpen},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TQueryErp q(&sessao, QLatin1String(c.alias));
        q.SetSQL(QString::fromUtf8(c.sql));
        try {
            q.Open();
            ADD_FAILURE() << "opened";
        } catch (const EDBEngineError &e) {
            EXPECT_EQ(e.ErrorCode(), c.codigo) << e.what();
            EXPECT_FALSE(e.Message().isEmpty());
        }
        // A failed Open leaves the query inactive.
        EXPECT_FALSE(q.Active());
    }
    TQueryErp q(&sessao, QStringLiteral("N_VENDAS"));
    q.SetSQL(QStringLiteral("select * from NOTAC where CFO = :cfo"));
    // The name is checked against the parameters parsed from the SQL, here only cfo, so any other
    // name throws.
    EXPECT_THROW(q.SetParam(QStringLiteral("outro"), 1), ELumexo);
}

TEST_F(Consulta, TransacaoDesfeitaSemCommitEConfirmadaComCommit)
{
    const QString insere = QStringLiteral("insert into \":N_VENDAS:ESTADOS\" (ESTADOS.\"UF\") values (:uf)");
    {
        // Leaving the scope without commit undoes rows written under both N_VENDAS and N_CADASTRO.
        TTransacaoErp t(sessao);
        executa(QStringLiteral("N_VENDAS"), insere, {{QStringLiteral("uf"), QStringLiteral("SP")}});
        executa(QStringLiteral("N_CADASTRO"), QStringLiteral("insert into PAISES (Pais) values ('BRASIL')"));
        // no commit: an error here leaves nothing of either module
    }
    {
        TTransacaoErp t(sessao);
        executa(QStringLiteral("N_VENDAS"), insere, {{QStringLiteral("uf"), QStringLiteral("RJ")}});
        {
            TTransacaoErp interna(sessao); // a savepoint: undone alone
            executa(QStringLiteral("N_VENDAS"), insere, {{QStringLiteral("uf"), QStringLiteral("MG")}});
        }
        // Committing the outer transaction keeps RJ. MG, written in the nested one that ended
        // without commit, is gone, so the result is exactly RJ.
        t.commit();
    }
    TQueryErp q(&sessao, QStringLiteral("N_VENDAS"));
    q.SetSQL(QStringLiteral("select UF from ESTADOS order by UF"));
    q.Open();
    QStringList ufs;
    for (; !q.Eof(); q.Next())
        ufs << q.Value(QStringLiteral("UF")).toString();
    EXPECT_EQ(ufs, QStringList{QStringLiteral("RJ")});
    TQueryErp p(&sessao, QStringLiteral("N_CADASTRO"));
    p.SetSQL(QStringLiteral("select * from PAISES"));
    p.Open();
    // PAISES is empty because the first transaction was undone across both aliases.
    EXPECT_TRUE(p.IsEmpty());
}

TEST_F(Consulta, ConsultaAbertaNaoImpedeOutraEstacaoDeGravar)
{
    for (const char *uf : {"SP", "RJ", "PR"})
        executa(QStringLiteral("N_VENDAS"), QStringLiteral("insert into ESTADOS (UF) values (:uf)"), {{QStringLiteral("uf"), QLatin1String(uf)}});
    TQueryErp aberta(&sessao, QStringLiteral("N_VENDAS"));
    aberta.SetSQL(QStringLiteral("select * from ESTADOS order by UF"));
    aberta.Open(); // stays open, standing on its first row

    // Another station, in a process of its own, writes MG and commits while the query is open.
    OutraEstacao outra(m_pasta, {QStringLiteral("escreve")});
    // The test waits for the other process to report it is writing, then closes its input. Exit
    // code 0 shows it committed while this query stayed open.
    ASSERT_EQ(outra.pronta(), QStringLiteral("ESCREVENDO"));
    outra.encerra();
    EXPECT_EQ(outra.codigoSaida(), 0);
    // The open query does not see MG: its count stays 3 and its row is still PR, the first of PR,
    // RJ and SP.
    EXPECT_EQ(aberta.Value(QStringLiteral("UF")).toString(), QStringLiteral("PR"));
    EXPECT_EQ(aberta.RecordCount(), 3);
    TQueryErp depois(&sessao, QStringLiteral("N_VENDAS"));
    depois.SetSQL(QStringLiteral("select * from ESTADOS where UF = 'MG'"));
    depois.Open();
    // A query opened afterwards does see the other process's row.
    EXPECT_EQ(depois.RecordCount(), 1);
}
