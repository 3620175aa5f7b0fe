#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "LayoutsConhecidos.h"
#include "core/Erro.h"
#include "erpdb/Catalogo.h"
#include "erpdb/ConversaoValores.h"
#include "erpdb/CriaErp.h"
#include "erpdb/ErroBanco.h"

namespace {

struct ColunaInstalada {
    QString nome;
    QString tipo; // declared type
    int posicaoChave; // 0 when not in the key
};

// The layout of a table as the created file holds it.
QList<ColunaInstalada> layoutInstalado(const QString &arquivo, const QString &tabela)
{
    QList<ColunaInstalada> cols;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("leitura_layout"));
        db.setDatabaseName(arquivo);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(tabela)));
        while (q.next())
            cols.append({q.value(1).toString(), q.value(2).toString(), q.value(5).toInt()});
    }
    QSqlDatabase::removeDatabase(QStringLiteral("leitura_layout"));
    return cols;
}

QString tipoCompacto(const ColunaEsquema &c)
{
    return c.tipo == 'A' ? QStringLiteral("A%1").arg(c.largura) : QString(QChar::fromLatin1(c.tipo));
}

QString arquivoDoAlias(const QString &raiz, const QString &alias)
{
    return raiz + QStringLiteral("/Sistemas/") + CatalogoEsquema::moduloDoAlias(alias) + QStringLiteral("/dados.db");
}

void executa(const QString &arquivo, const QStringList &comandos)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("escrita_direta"));
        db.setDatabaseName(arquivo);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString &c : comandos)
            ASSERT_TRUE(q.exec(c)) << c.toStdString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("escrita_direta"));
}

QStringList consulta(const QString &arquivo, const QString &sql)
{
    QStringList linhas;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("leitura_direta"));
        db.setDatabaseName(arquivo);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql));
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.record().count(); ++i)
                campos << q.value(i).toString();
            linhas << campos.join(QLatin1Char('|'));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("leitura_direta"));
    return linhas;
}

} // namespace

// The five tables the ERP fixes exactly: catalogue and created file agree with the fixed layout.
TEST(CriaErp, TabelasDeLayoutFixoTemExatamenteAsColunasOrdemEChave)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CriaErp::criar(dir.path());
    for (const LayoutConhecido &l : kLayoutsConhecidos) {
        SCOPED_TRACE(l.tabela);
        const QStringList esperadas = QString::fromUtf8(l.colunas).split(QLatin1Char('|'));
        const QStringList chave = QString::fromUtf8(l.chave).split(QLatin1Char('|'));

        const TabelaEsquema *t = CatalogoEsquema::padrao().tabela(QLatin1String(l.alias), QLatin1String(l.tabela));
        ASSERT_NE(t, nullptr);
        QStringList doCatalogo;
        for (const ColunaEsquema &c : t->colunas)
            doCatalogo << c.nome + QLatin1Char(':') + tipoCompacto(c);
        EXPECT_EQ(doCatalogo, esperadas);
        EXPECT_EQ(t->chave, chave);

        const QList<ColunaInstalada> inst = layoutInstalado(arquivoDoAlias(dir.path(), QLatin1String(l.alias)), QLatin1String(l.tabela));
        QStringList instaladas, chaveInstalada;
        QList<QPair<int, QString>> posicoes;
        for (const ColunaInstalada &c : inst) {
            char tipo = 0;
            int largura = 0;
            ConversaoValores::deTipoDeclarado(c.tipo, tipo, largura);
            ColunaEsquema ce;
            ce.tipo = tipo;
            ce.largura = largura;
            instaladas << c.nome + QLatin1Char(':') + tipoCompacto(ce);
            if (c.posicaoChave > 0)
                posicoes.append({c.posicaoChave, c.nome});
        }
        std::sort(posicoes.begin(), posicoes.end());
        for (const auto &p : posicoes)
            chaveInstalada << p.second;
        EXPECT_EQ(instaladas, esperadas);
        EXPECT_EQ(chaveInstalada, chave);
    }
}

TEST(CriaErp, CriaOControleDeRedeEUmArquivoPorModulo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CriaErp::criar(dir.path() + QStringLiteral("/nova"));
    EXPECT_TRUE(QFileInfo::exists(dir.path() + QStringLiteral("/nova/controle_rede.db")));
    for (const QString &alias : CatalogoEsquema::aliases())
        EXPECT_TRUE(QFileInfo(arquivoDoAlias(dir.path() + QStringLiteral("/nova"), alias)).isFile()) << alias.toStdString();
    // Every catalogued table exists in its module.
    for (const TabelaEsquema &t : CatalogoEsquema::padrao().tabelas())
        EXPECT_FALSE(layoutInstalado(arquivoDoAlias(dir.path() + QStringLiteral("/nova"), t.alias), t.tabela).isEmpty())
            << t.tabela.toStdString();
}

TEST(CriaErp, RepetirMantemOsDadosECompletaOQueFalta)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString raiz = dir.path();
    CriaErp::criar(raiz);
    const QString vendas = arquivoDoAlias(raiz, QStringLiteral("N_VENDAS"));
    const QString cadastro = arquivoDoAlias(raiz, QStringLiteral("N_CADASTRO"));
    // An older installation: ESTADOS without one column, holding a row; FICHACLI missing.
    executa(vendas, {QStringLiteral("INSERT INTO NOTAC (\"Codigo da Empresa\", \"Numero do Documento\", \"Serie do Documento\", \"Valor Nota Fiscal\")"
                                    " VALUES ('0001', '000123', '1', 10.5)"),
                     QStringLiteral("DROP TABLE ESTADOS"),
                     QStringLiteral("CREATE TABLE ESTADOS (\"UF\" VARCHAR(2), PRIMARY KEY (\"UF\"))"),
                     QStringLiteral("INSERT INTO ESTADOS VALUES ('SP')")});
    executa(cadastro, {QStringLiteral("DROP TABLE FICHACLI")});

    const CriaErp::Relatorio rel = CriaErp::criar(raiz);

    EXPECT_TRUE(rel.criados.contains(QStringLiteral("N_VENDAS:ESTADOS.Codigo_UF")));
    EXPECT_TRUE(rel.criados.contains(QStringLiteral("N_CADASTRO:FICHACLI")));
    EXPECT_FALSE(rel.criados.contains(QStringLiteral("N_VENDAS:NOTAC")));
    EXPECT_EQ(consulta(vendas, QStringLiteral("SELECT \"Numero do Documento\", \"Valor Nota Fiscal\" FROM NOTAC")), QStringList{QStringLiteral("000123|10.5")});
    EXPECT_EQ(consulta(vendas, QStringLiteral("SELECT UF, Codigo_UF FROM ESTADOS")), QStringList{QStringLiteral("SP|")});
    // A third run has nothing left to do.
    EXPECT_TRUE(CriaErp::criar(raiz).criados.isEmpty());
}

TEST(CriaErp, PastaQueNaoPodeSerCriadaDaMensagemClara)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile arquivo(dir.path() + QStringLiteral("/ocupado"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    try {
        CriaErp::criar(dir.path() + QStringLiteral("/ocupado"));
        FAIL() << "a file in place of the drive folder must be refused";
    } catch (const ELumexo &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Não foi possível criar a pasta"))) << e.what();
    }
}

TEST(CriaErp, ArquivoDanificadoNaoESobrescrito)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CriaErp::criar(dir.path());
    const QString estoque = arquivoDoAlias(dir.path(), QStringLiteral("N_ESTOQUE"));
    const QByteArray lixo(8192, 'Z');
    {
        QFile f(estoque);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lixo);
    }
    try {
        CriaErp::criar(dir.path());
        FAIL() << "a damaged file must stop the creation";
    } catch (const EDBEngineError &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("danificado"))) << e.what();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("ESTOQUE"))) << e.what();
    }
    QFile f(estoque);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), lixo);
}
