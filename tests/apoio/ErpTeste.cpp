/*
 * Gives each test a store of its own and a data module opened on it. The constructor points drive
 * Q at a temporary folder, installs recording hooks for the UI port, the log and the pauses, and
 * either copies the model ERP there or, in the server run, makes a new database. The destructor
 * undoes these steps in reverse order. The helpers run SQL of the ERP dialect through TQueryErp on
 * the module's session.
 */
#include "ErpTeste.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "../erpdb/ErpServidorTeste.h"
#include "ModeloErp.h"
#include "erpdb/CriaErp.h"
#include "erpdb/Dialeto.h"
#include "erpdb/QueryErp.h"
#include "model/Espera.h"

ErpTeste::ErpTeste()
{
    // Set before the data module below is made on drive "Q".
    qputenv("LUMEXO_DRIVE_Q", dir.path().toUtf8());
    UiPort::define(&ui);
    TLog::DefineInstancia(&log);
    // Pauses are recorded instead of waited out, so waiting code runs at once and a test can check
    // the milliseconds asked for.
    Espera::DefineFuncao([this](int ms) { pausas.append(ms); });
    // The PostgreSQL run of the suite: a fresh ERP database of the test server instead (novoErp
    // throws when no server was given, which fails the test).
    if (ErpServidorTeste::ativo()) {
        conexao = ErpServidorTeste::novoErp();
        qputenv("LUMEXO_ERP_CONEXAO", conexao.toUtf8());
    } else {
        ModeloErp::copiaPara(dir.path());
    }
    dm = std::make_unique<TDM_BDE>(QStringList{QStringLiteral("Q")}, sys);
    // A session that did not open fails the test without stopping it; the messages recorded by the
    // UI port tell why.
    if (!dm->Sessao().ativa())
        ADD_FAILURE() << "sessão do ERP de teste não abriu: " << ui.textosMensagens().join(" | ").toStdString();
}

ErpTeste::~ErpTeste()
{
    // The data module goes first, so its session is closed before the server database it used is
    // deleted.
    dm.reset();
    qunsetenv("LUMEXO_ERP_CONEXAO");
    if (!conexao.isEmpty())
        ErpServidorTeste::apaga(conexao);
    Espera::DefineFuncao({});
    TLog::DefineInstancia(nullptr);
    UiPort::define(nullptr);
    qunsetenv("LUMEXO_DRIVE_Q");
}

void ErpTeste::executa(const QString &alias, const QString &sql, const QVariantMap &valores)
{
    TQueryErp q(&dm->Sessao(), alias);
    q.SetSQL(sql);
    for (auto it = valores.begin(); it != valores.end(); ++it)
        q.SetParam(it.key(), it.value());
    q.ExecSQL();
}

// Binds every value as a named parameter p0, p1, … instead of splicing it into the text. For
// example, columns A and B of table T on alias X give insert into ":X:T" (T."A", T."B") values
// (:p0, :p1).
void ErpTeste::insere(const QString &alias, const QString &tabela, const QList<QPair<QString, QVariant>> &colunas)
{
    QStringList nomes, parametros;
    QVariantMap valores;
    for (int i = 0; i < colunas.size(); ++i) {
        nomes << QStringLiteral("%1.\"%2\"").arg(tabela, colunas[i].first);
        parametros << QStringLiteral(":p%1").arg(i);
        valores.insert(QStringLiteral("p%1").arg(i), colunas[i].second);
    }
    executa(alias, QStringLiteral("insert into \":%1:%2\" (%3) values (%4)").arg(alias, tabela, nomes.join(", "), parametros.join(", ")),
            valores);
}

int ErpTeste::contaLinhas(const QString &alias, const QString &tabela)
{
    return consulta(alias, QStringLiteral("select count(*) from \":%1:%2\"").arg(alias, tabela)).value(0).value(0).toInt();
}

QList<QVariantList> ErpTeste::consulta(const QString &alias, const QString &sql, const QVariantMap &valores)
{
    TQueryErp q(&dm->Sessao(), alias);
    q.SetSQL(sql);
    for (auto it = valores.begin(); it != valores.end(); ++it)
        q.SetParam(it.key(), it.value());
    q.Open();
    QList<QVariantList> linhas;
    // Every field of each row, in field order, read until Eof.
    for (q.First(); !q.Eof(); q.Next()) {
        QVariantList linha;
        for (int i = 0; i < q.FieldDefs().size(); ++i)
            linha.append(q.ValueAt(i));
        linhas.append(linha);
    }
    return linhas;
}

// A failed drop or create is recorded as a test failure but does not stop the function; the
// session is told to forget its structures afterwards.
void ErpTeste::recriaTabela(const TabelaEsquema &layout)
{
    QSqlQuery q(dm->Sessao().bd());
    const QString qualificada = dm->Sessao().tabelaQualificada(layout.alias, layout.tabela);
    if (!q.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(qualificada)))
        ADD_FAILURE() << q.lastError().text().toStdString();
    const QString ddl = dm->Sessao().ehServidor() ? CriaErp::ddlTabelaPostgres(layout) : CriaErp::ddlTabela(layout);
    if (!q.exec(ddl))
        ADD_FAILURE() << q.lastError().text().toStdString() << " / " << ddl.toStdString();
    dm->Sessao().esqueceEstruturas();
}
