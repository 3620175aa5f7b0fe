#pragma once
// The PostgreSQL run of the ERP-layer and model suites: the same tests, each on a fresh ERP
// database of the throw-away server the test command starts (tools/testar.sh). CTest registers
// every test of those suites twice; the second registration sets LUMEXO_TESTE_BANCO=postgresql.
#include <QAtomicInt>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include "erpdb/BackendPostgres.h"
#include "erpdb/CriaErp.h"

namespace ErpServidorTeste {

// True in the PostgreSQL run.
inline bool ativo()
{
    return qEnvironmentVariable("LUMEXO_TESTE_BANCO").compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0;
}

// The server's connection string (LUMEXO_TESTE_PG); empty when no server was started.
inline QString servidor()
{
    return qEnvironmentVariable("LUMEXO_TESTE_PG");
}

// The server run with no server given is a broken run, never a quiet run on the embedded files:
// the message says what is missing.
inline QString faltaServidor()
{
    return QStringLiteral("LUMEXO_TESTE_BANCO=postgresql sem LUMEXO_TESTE_PG: os testes do servidor precisam de "
                          "um servidor PostgreSQL de teste (bash tools/testar.sh, ou bash tools/pg_teste.sh inicia "
                          "PASTA e o banco lumexo_modelo)");
}

// The connection string of another database of the same server.
inline QString noBanco(const QString &banco)
{
    ConexaoPostgres c = ConexaoPostgres::le(servidor());
    c.parametros.insert(QStringLiteral("dbname"), banco);
    QStringList partes;
    for (auto it = c.parametros.constBegin(); it != c.parametros.constEnd(); ++it)
        partes << it.key() + u'=' + it.value();
    return partes.join(u' ');
}

// Runs a statement on the server's maintenance database; the error text, empty on success.
inline QString administra(const QString &sql)
{
    const QString nome = QStringLiteral("lumexo_teste_admin");
    QString erro;
    {
        BackendPostgres::abreConexao(ConexaoPostgres::le(servidor()), nome, 60000);
        QSqlDatabase db = QSqlDatabase::database(nome, false);
        QSqlQuery q(db);
        if (!q.exec(sql))
            erro = q.lastError().text();
    }
    QSqlDatabase::database(nome, false).close();
    QSqlDatabase::removeDatabase(nome);
    return erro;
}

// A new, empty ERP database (a copy of the template "lumexo_modelo", made on first use); returns
// its connection string.
inline QString novoErp()
{
    if (servidor().isEmpty())
        throw ELumexo(faltaServidor());
    static QAtomicInt contador;
    const QString modelo = QStringLiteral("lumexo_modelo");
    const QString banco = QStringLiteral("lumexo_t%1_%2").arg(QCoreApplication::applicationPid()).arg(contador.fetchAndAddRelaxed(1));
    QString erro = administra(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(banco, modelo));
    if (erro.contains(QLatin1String("does not exist"))) {
        const QString novo = modelo + QStringLiteral("_%1").arg(QCoreApplication::applicationPid());
        administra(QStringLiteral("CREATE DATABASE %1").arg(novo));
        CriaErp::criarNoServidor(noBanco(novo));
        administra(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(novo, modelo)); // another run may have won
        administra(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(novo));
        erro = administra(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(banco, modelo));
    }
    if (!erro.isEmpty())
        throw ELumexo(QStringLiteral("banco de teste não criado: ") + erro);
    return noBanco(banco);
}

// Drops a database made by novoErp.
inline void apaga(const QString &conexao)
{
    const QString banco = ConexaoPostgres::le(conexao).parametros.value(QStringLiteral("dbname"));
    if (banco.startsWith(QLatin1String("lumexo_t")))
        administra(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(banco));
}

} // namespace ErpServidorTeste
