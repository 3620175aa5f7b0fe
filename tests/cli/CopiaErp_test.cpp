#include <gtest/gtest.h>

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include "ProcessoLumexo.h"
#include "DemoPequena.h"
#include "app/cli/demo/GeradorDemo.h"
#include "erpdb/BackendErp.h"
#include "erpdb/CaminhosErp.h"
#include "tests/erpdb/ErpServidorTeste.h"

// Moving an embedded ERP onto the server and back with `lumexo erp copiar`: after invoices were
// posted in it, every table of the copy that came back holds exactly the rows of the original,
// value and storage type alike. Runs where the test command started a server (LUMEXO_TESTE_PG).
namespace {

using Execucao = ProcessoLumexo::Execucao;

Execucao lumexo(const QStringList &args, const QString &pasta)
{
    ProcessoLumexo::Opcoes o;
    o.ambiente.insert(QStringLiteral("LUMEXO_DRIVE_C"), pasta + QStringLiteral("/C"));
    o.pasta = pasta;
    return ProcessoLumexo::roda(args, o);
}

// Every table of an embedded ERP's data file: its rows as text, each value quoted by the store
// (so 10.5 and '10.5' differ), sorted; the hidden row identity left out.
QMap<QString, QStringList> conteudo(const QString &pastaErp)
{
    QMap<QString, QStringList> tabelas;
    const QString nome = QStringLiteral("copia_%1").arg(qHash(pastaErp));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(CaminhosErp::arquivoDadosErp(pastaErp));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery lista(db);
        EXPECT_TRUE(lista.exec(QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite_%'")));
        QStringList nomes;
        while (lista.next())
            nomes << lista.value(0).toString();
        for (const QString &t : nomes) {
            const QString citada = u'"' + QString(t).replace(u'"', QStringLiteral("\"\"")) + u'"';
            QSqlQuery colunas(db);
            EXPECT_TRUE(colunas.exec(QStringLiteral("pragma table_info(%1)").arg(citada)));
            QStringList partes;
            while (colunas.next()) {
                const QString c = colunas.value(1).toString();
                if (c != colunaIdentidade())
                    partes << QStringLiteral("quote(\"%1\")").arg(QString(c).replace(u'"', QStringLiteral("\"\"")));
            }
            QSqlQuery linhas(db);
            EXPECT_TRUE(linhas.exec(QStringLiteral("select %1 from %2").arg(partes.join(QStringLiteral(" || '|' || ")), citada)))
                << linhas.lastError().text().toStdString();
            QStringList &r = tabelas[t];
            while (linhas.next())
                r << linhas.value(0).toString();
            r.sort();
        }
    }
    QSqlDatabase::removeDatabase(nome);
    return tabelas;
}

} // namespace

TEST(CopiaErp, EmbarcadoParaOServidorEDeVoltaIgualLinhaALinha)
{
    if (ErpServidorTeste::servidor().isEmpty())
        GTEST_SKIP() << "sem servidor PostgreSQL de teste (LUMEXO_TESTE_PG)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir().mkpath(dir.path() + QStringLiteral("/C"));
    const QString origem = dir.path() + QStringLiteral("/demo");
    const GeradorDemo::Resultado demo = GeraDemoPequena(origem);
    // Invoices, stock, cash and receivables in the original, not only registers.
    const Execucao lote = lumexo({QStringLiteral("lote"), QStringLiteral("--drive"), origem, QStringLiteral("--ini"), demo.ini,
                                  QStringLiteral("--pasta"), demo.pastaNFe},
                                 dir.path());
    ASSERT_NE(lote.status, 2) << lote.erros.toStdString();
    const QMap<QString, QStringList> original = conteudo(origem);
    ASSERT_GT(original.value(QStringLiteral("N_VENDAS.NOTAC")).size(), 0) << lote.saida.toStdString();
    ASSERT_GT(original.value(QStringLiteral("N_VENDAS.NOTAI")).size(), 0);

    const QString servidor = ErpServidorTeste::novoErp();
    struct Apaga {
        QString c;
        ~Apaga() { ErpServidorTeste::apaga(c); }
    } apaga{servidor};
    const Execucao ida = lumexo({QStringLiteral("erp"), QStringLiteral("copiar"), origem, servidor}, dir.path());
    ASSERT_EQ(ida.status, 0) << ida.saida.toStdString() << ida.erros.toStdString();
    const QString volta = dir.path() + QStringLiteral("/volta");
    const Execucao vinda = lumexo({QStringLiteral("erp"), QStringLiteral("copiar"), servidor, volta}, dir.path());
    ASSERT_EQ(vinda.status, 0) << vinda.saida.toStdString() << vinda.erros.toStdString();

    const QMap<QString, QStringList> copia = conteudo(volta);
    EXPECT_EQ(copia.keys(), original.keys());
    for (auto it = original.constBegin(); it != original.constEnd(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QStringList outra = copia.value(it.key());
        EXPECT_EQ(outra.size(), it.value().size());
        for (qsizetype i = 0; i < qMin(outra.size(), it.value().size()); ++i)
            if (outra[i] != it.value()[i]) {
                ADD_FAILURE() << "original: " << it.value()[i].toStdString() << "\ncópia:    " << outra[i].toStdString();
                break;
            }
    }
    // Copying into an ERP that already holds rows merges nothing.
    const Execucao denovo = lumexo({QStringLiteral("erp"), QStringLiteral("copiar"), origem, servidor}, dir.path());
    EXPECT_EQ(denovo.status, 2) << denovo.saida.toStdString();
}
