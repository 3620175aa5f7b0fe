/*
 * Checks CriaErp::criar, which builds an ERP folder as two SQLite files, dados_erp.db and
 * controle_rede.db, with each catalogued table under an alias-qualified name. Local helpers each
 * open a short-lived, named QSQLITE connection inside an inner scope and remove it once the handle
 * is gone: one reads a table's installed columns, one runs statements and one returns rows as
 * text. The tests compare catalogue and file with the known fixed layouts, then check the rest of
 * criar's behaviour. A rerun keeps data and adds only what is missing, and an old-format folder is
 * refused with nothing changed. A path held by a file is refused with a clear message, and a
 * damaged file stops creation and is left untouched.
 */
#include <QDir>
#include <QDirIterator>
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
#include "erpdb/Dialeto.h"
#include "erpdb/ErroBanco.h"
#include "erpdb/SessaoErp.h"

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
        // table_info returns cid, name, type, notnull, default and pk, so indexes 1, 2 and 5 give
        // name, type and the 1-based key position.
        EXPECT_TRUE(q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(tabela)));
        while (q.next())
            if (q.value(1).toString() != colunaIdentidade())
                cols.append({q.value(1).toString(), q.value(2).toString(), q.value(5).toInt()});
    }
    // Called only after the scope above has destroyed the database and query handles that use this
    // connection name.
    QSqlDatabase::removeDatabase(QStringLiteral("leitura_layout"));
    return cols;
}

QString tipoCompacto(const ColunaEsquema &c)
{
    // Only type 'A' carries a width: 'A' with largura 30 gives "A30", while any other type gives
    // just its letter.
    return c.tipo == 'A' ? QStringLiteral("A%1").arg(c.largura) : QString(QChar::fromLatin1(c.tipo));
}

// The file that holds a table: the ERP's data file, or the control file for LOGNET.
QString arquivoDaTabela(const QString &raiz, const QString &alias, const QString &tabela)
{
    // CatalogoEsquema::ehTabelaControle decides which of the two files the table lives in.
    return raiz + (CatalogoEsquema::ehTabelaControle(alias, tabela) ? QStringLiteral("/controle_rede.db") : QStringLiteral("/dados_erp.db"));
}

QString nomeNoArquivo(const QString &alias, const QString &tabela)
{
    return Dialeto::tabelaQualificada(alias, tabela);
}

// A failed ASSERT here returns from this helper and records the failure, but the calling test
// keeps running.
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

// Each row becomes its fields joined by '|'; a NULL field turns into an empty string, so ('SP',
// NULL) reads "SP|".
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
        // Expected layout entries have the form name:type, matching what tipoCompacto builds, and
        // the key lists column names in key order.
        const QStringList esperadas = QString::fromUtf8(l.colunas).split(QLatin1Char('|'));
        const QStringList chave = QString::fromUtf8(l.chave).split(QLatin1Char('|'));

        // The catalogue must know the table; a null result ends this test at once.
        const TabelaEsquema *t = CatalogoEsquema::padrao().tabela(QLatin1String(l.alias), QLatin1String(l.tabela));
        ASSERT_NE(t, nullptr);
        QStringList doCatalogo;
        for (const ColunaEsquema &c : t->colunas)
            doCatalogo << c.nome + QLatin1Char(':') + tipoCompacto(c);
        EXPECT_EQ(doCatalogo, esperadas);
        EXPECT_EQ(t->chave, chave);

        const QList<ColunaInstalada> inst = layoutInstalado(arquivoDaTabela(dir.path(), QLatin1String(l.alias), QLatin1String(l.tabela)),
                                                            nomeNoArquivo(QLatin1String(l.alias), QLatin1String(l.tabela)));
        QStringList instaladas, chaveInstalada;
        QList<QPair<int, QString>> posicoes;
        for (const ColunaInstalada &c : inst) {
            char tipo = 0;
            int largura = 0;
            // Converts the type declared in the file back into a type letter and width, so file
            // and catalogue columns are compared in the same compact form.
            ConversaoValores::deTipoDeclarado(c.tipo, tipo, largura);
            ColunaEsquema ce;
            ce.tipo = tipo;
            ce.largura = largura;
            instaladas << c.nome + QLatin1Char(':') + tipoCompacto(ce);
            if (c.posicaoChave > 0)
                posicoes.append({c.posicaoChave, c.nome});
        }
        // Sorting on the pk position puts chaveInstalada in primary-key order, which can differ
        // from column order.
        std::sort(posicoes.begin(), posicoes.end());
        for (const auto &p : posicoes)
            chaveInstalada << p.second;
        EXPECT_EQ(instaladas, esperadas);
        EXPECT_EQ(chaveInstalada, chave);
    }
}

TEST(CriaErp, CriaUmArquivoDeDadosEOControleDeRede)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The subfolder does not exist yet, so criar must create it.
    const QString raiz = dir.path() + QStringLiteral("/nova");
    CriaErp::criar(raiz);
    EXPECT_TRUE(QFileInfo(raiz + QStringLiteral("/controle_rede.db")).isFile());
    EXPECT_TRUE(QFileInfo(raiz + QStringLiteral("/dados_erp.db")).isFile());
    EXPECT_FALSE(QFileInfo::exists(raiz + QStringLiteral("/Sistemas"))); // no file per module any more
    // Every catalogued table exists, under its alias, in its file.
    for (const TabelaEsquema &t : CatalogoEsquema::padrao().tabelas())
        EXPECT_FALSE(layoutInstalado(arquivoDaTabela(raiz, t.alias, t.tabela), nomeNoArquivo(t.alias, t.tabela)).isEmpty())
            << t.alias.toStdString() << ":" << t.tabela.toStdString();
    // Both files in WAL mode; the data file commits to the disk in full.
    EXPECT_EQ(consulta(raiz + QStringLiteral("/dados_erp.db"), QStringLiteral("PRAGMA journal_mode")), QStringList{QStringLiteral("wal")});
    EXPECT_EQ(consulta(raiz + QStringLiteral("/controle_rede.db"), QStringLiteral("PRAGMA journal_mode")), QStringList{QStringLiteral("wal")});
}

TEST(CriaErp, RepetirMantemOsDadosECompletaOQueFalta)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString raiz = dir.path();
    // The first run builds a complete installation; the statements below then turn it into an
    // older one.
    CriaErp::criar(raiz);
    const QString dados = raiz + QStringLiteral("/dados_erp.db");
    // An older installation: ESTADOS without one column, holding a row; FICHACLI missing.
    executa(dados, {QStringLiteral("INSERT INTO \"N_VENDAS.NOTAC\" (\"Codigo da Empresa\", \"Numero do Documento\", \"Serie do Documento\", \"Valor Nota Fiscal\")"
                                   " VALUES ('0001', '000123', '1', 10.5)"),
                    QStringLiteral("DROP TABLE \"N_VENDAS.ESTADOS\""),
                    QStringLiteral("CREATE TABLE \"N_VENDAS.ESTADOS\" (\"UF\" VARCHAR(2), PRIMARY KEY (\"UF\"))"),
                    QStringLiteral("INSERT INTO \"N_VENDAS.ESTADOS\" VALUES ('SP')"),
                    QStringLiteral("DROP TABLE \"N_CADASTRO.FICHACLI\"")});

    // The second run must add the missing ESTADOS column and the missing FICHACLI table while
    // leaving existing rows alone.
    const CriaErp::Relatorio rel = CriaErp::criar(raiz);

    // Report entries are "ALIAS:TABELA.coluna" for an added column and "ALIAS:TABELA" for a
    // created table; NOTAC already existed, so it is not listed.
    EXPECT_TRUE(rel.criados.contains(QStringLiteral("N_VENDAS:ESTADOS.Codigo_UF")));
    EXPECT_TRUE(rel.criados.contains(QStringLiteral("N_CADASTRO:FICHACLI")));
    EXPECT_FALSE(rel.criados.contains(QStringLiteral("N_VENDAS:NOTAC")));
    EXPECT_EQ(consulta(dados, QStringLiteral("SELECT \"Numero do Documento\", \"Valor Nota Fiscal\" FROM \"N_VENDAS.NOTAC\"")), QStringList{QStringLiteral("000123|10.5")});
    // The column added to the old ESTADOS is empty for the row that was already there, hence
    // "SP|".
    EXPECT_EQ(consulta(dados, QStringLiteral("SELECT UF, Codigo_UF FROM \"N_VENDAS.ESTADOS\"")), QStringList{QStringLiteral("SP|")});
    // A third run has nothing left to do.
    EXPECT_TRUE(CriaErp::criar(raiz).criados.isEmpty());
}

TEST(CriaErp, PastaNoFormatoAntigoERecusadaSemMudarNada)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString raiz = dir.path() + QStringLiteral("/V");
    // A folder with Sistemas/<module>/dados.db is the old layout that both criar and
    // TSessaoErp::abre must refuse.
    const QString antigo = raiz + QStringLiteral("/Sistemas/VENDAS/dados.db");
    ASSERT_TRUE(QDir().mkpath(raiz + QStringLiteral("/Sistemas/VENDAS")));
    executa(antigo, {QStringLiteral("CREATE TABLE NOTAC (x)"), QStringLiteral("INSERT INTO NOTAC VALUES (1)")});
    QFile f(antigo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file's bytes are saved so that any write by the refused calls shows up as a difference.
    const QByteArray antes = f.readAll();
    f.close();
    const auto listagem = [&] {
        QStringList l;
        // Lists recursively and includes hidden entries, so any journal or WAL file created beside
        // the old database would change the listing.
        QDirIterator it(raiz, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            l << it.next();
        l.sort();
        return l;
    };
    const QStringList arquivos = listagem();

    // Both refusals share one message check: it must name the old format and tell the user to
    // create the ERP again.
    const auto confere = [&](const EDBEngineError &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("formato antigo"))) << e.what();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Crie o ERP de novo"))) << e.what();
    };
    try {
        CriaErp::criar(raiz);
        ADD_FAILURE() << "an old-layout folder must be refused";
    } catch (const EDBEngineError &e) {
        confere(e);
    }
    // Opening a session is a second path into the folder and must be refused the same way.
    TSessaoErp sessao;
    try {
        sessao.abre(raiz);
        ADD_FAILURE() << "an old-layout folder must not be opened";
    } catch (const EDBEngineError &e) {
        confere(e);
    }
    // No entry was added or removed anywhere under the folder.
    EXPECT_EQ(listagem(), arquivos);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
}

TEST(CriaErp, PastaQueNaoPodeSerCriadaDaMensagemClara)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A plain file sits where the ERP folder should be created.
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
    const QString estoque = dir.path() + QStringLiteral("/dados_erp.db");
    // The WAL and shared-memory files are deleted so the overwritten main file is the only copy of
    // the database on disk.
    QFile::remove(estoque + QStringLiteral("-wal"));
    QFile::remove(estoque + QStringLiteral("-shm"));
    // 8192 bytes of 'Z' do not form a valid SQLite file.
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
        EXPECT_TRUE(e.Message().contains(QStringLiteral("dados_erp.db"))) << e.what();
    }
    QFile f(estoque);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The damaged file must still hold exactly the bytes written, unchanged.
    EXPECT_EQ(f.readAll(), lixo);
}
