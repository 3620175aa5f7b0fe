#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <memory>
#include <QTemporaryDir>

#include "ModeloErp.h"
#include "ProcessoLumexo.h"
#include "core/UiPortRoteirizada.h"
#include "erpdb/Catalogo.h"
#include "erpdb/DM_BDE.h"
#include "erpdb/QueryErp.h"
#include "app/cli/demo/GeradorDemo.h"
#include "DemoPequena.h"
#include "tests/nfe/NFeXmlTeste.h"

// `lumexo lote` as a user runs it: a real ERP folder, a folder of NF-e files, the JSON report and
// the exit status.
// Failures show texts as text.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using namespace NFeXmlTeste;

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}


struct Execucao {
    int status = -1;
    QByteArray saida, erros;
    QJsonObject relatorio;
};

class Lote : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        erp = dir.path() + "/erp";
        nfe = dir.path() + "/NFe";
        ini = dir.path() + "/lote.ini";
        QDir().mkpath(nfe);
        QDir().mkpath(dir.path() + "/C");
        ModeloErp::copiaPara(erp);
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[CONFIG]\r\nDESTIN=001\r\nREPR=\r\nTBPRECO=TAB01\r\nTRANSPORT=\r\nCONDPAGTO=\r\n");
        f.close();
        // The registers an invoice needs, written through the ERP layer.
        qputenv("LUMEXO_DRIVE_Q", QFile::encodeName(erp));
        UiPort::define(&ui);
        {
            TDM_BDE dm({QStringLiteral("Q")});
            ASSERT_TRUE(dm.Sessao().ativa());
            executa(dm, "N_CADASTRO", "insert into \":N_CADASTRO:EMPRESAS\" (EMPRESAS.\"Codigo da Empresa\", EMPRESAS.\"Nome Fantasia Empresa\", "
                                      "EMPRESAS.\"CGC Empresa\") values ('0001', 'LOJA', '12.345.678/0001-95')");
            executa(dm, "N_VENDAS", "insert into \":N_VENDAS:DESTIN\" (DESTIN.\"Codigo da Destinacao\", DESTIN.\"CFO\", "
                                    "DESTIN.\"Atualiza Estoque\") values ('001', '5405', 'S')");
        }
        UiPort::define(nullptr);
        qunsetenv("LUMEXO_DRIVE_Q");
    }

    static void executa(TDM_BDE &dm, const char *alias, const char *sql)
    {
        TQueryErp q(&dm.Sessao(), QString::fromLatin1(alias));
        q.SetSQL(QString::fromUtf8(sql));
        q.ExecSQL();
    }

    void grava(const QString &nome, const QByteArray &conteudo)
    {
        QFile f(nfe + "/" + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }

    std::unique_ptr<ProcessoLumexo> inicia(QStringList args, const QString &json = QString())
    {
        ProcessoLumexo::Opcoes o;
        o.ambiente.insert("LUMEXO_DRIVE_C", dir.path() + "/C");
        o.pasta = dir.path();
        if (!json.isEmpty())
            args << "--json" << json;
        return std::make_unique<ProcessoLumexo>(QStringList{"lote"} + args, o);
    }

    static Execucao termina(std::unique_ptr<ProcessoLumexo> p, const QString &json = QString())
    {
        const ProcessoLumexo::Execucao fim = p->termina();
        Execucao e;
        e.status = fim.status;
        e.saida = fim.saida.toUtf8();
        e.erros = fim.erros.toUtf8();
        if (!json.isEmpty()) {
            QFile f(json);
            if (f.open(QIODevice::ReadOnly)) {
                QJsonParseError erro;
                const QJsonDocument d = QJsonDocument::fromJson(f.readAll(), &erro);
                EXPECT_EQ(erro.error, QJsonParseError::NoError) << erro.errorString().toStdString();
                e.relatorio = d.object();
            }
        }
        return e;
    }

    Execucao roda(const QStringList &args, bool comJson = true)
    {
        const QString json = comJson ? dir.path() + "/relatorio.json" : QString();
        QFile::remove(json);
        return termina(inicia(args, json), json);
    }

    // Every row of every catalogued table but the connection log, as text: the ERP's content.
    QStringList conteudoErp()
    {
        qputenv("LUMEXO_DRIVE_Q", QFile::encodeName(erp));
        UiPort::define(&ui);
        QStringList linhas;
        {
            TDM_BDE dm({QStringLiteral("Q")});
            for (const TabelaEsquema &t : CatalogoEsquema::padrao().tabelas()) {
                if (t.tabela == u"LOGNET")
                    continue;
                TQueryErp q(&dm.Sessao(), t.alias);
                q.SetSQL(QString("select * from \":%1:%2\"").arg(t.alias, t.tabela));
                q.Open();
                for (q.First(); !q.Eof(); q.Next()) {
                    QStringList campos;
                    for (int i = 0; i < q.FieldDefs().size(); ++i)
                        campos << q.ValueAt(i).toString();
                    linhas << t.tabela + ": " + campos.join('|');
                }
            }
        }
        UiPort::define(nullptr);
        qunsetenv("LUMEXO_DRIVE_Q");
        linhas.sort();
        return linhas;
    }

    // Names and contents of every file below the NF-e folder.
    QStringList conteudoPasta() const
    {
        QStringList r;
        QDirIterator it(nfe, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString c = it.next();
            QFile f(c);
            r << c + " " + (f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex() : "dir");
        }
        r.sort();
        return r;
    }

    // A demonstration ERP made anew in the folder `nome`, with its sample invoices and its INI, as the
    // ERP, folder and configuration of the following runs.
    void usaDemo(const QString &nome)
    {
        erp = dir.path() + "/" + nome;
        const GeradorDemo::Resultado demo = GeraDemoPequena(erp);
        nfe = demo.pastaNFe;
        ini = demo.ini;
    }

    QStringList argsBase(bool seco = true) const
    {
        QStringList a{"--drive", erp, "--ini", ini, "--pasta", nfe};
        if (seco)
            a << "--seco";
        return a;
    }

    QTemporaryDir dir;
    QString erp, nfe, ini;
    UiPortRoteirizada ui;
};

TEST_F(Lote, SecoRelataCadaArquivoENaoMudaNada)
{
    grava("b.xml", NfeProcNumerada(2).toUtf8());
    grava("a.xml", NfeProcNumerada(1).toUtf8());
    grava("c.XML", "isto não é uma nota");
    grava("d.txt", NfeProcNumerada(4).toUtf8()); // not taken: the batch reads ".xml" names only
    const QStringList erpAntes = conteudoErp();
    const QStringList pastaAntes = conteudoPasta();

    const Execucao e = roda(argsBase());
    EXPECT_EQ(e.status, 1) << e.erros.constData();
    const QJsonArray arquivos = e.relatorio["arquivos"].toArray();
    ASSERT_EQ(arquivos.size(), 3) << e.erros.constData();
    EXPECT_EQ(arquivos[0]["arquivo"].toString(), "a.xml");
    EXPECT_EQ(arquivos[1]["arquivo"].toString(), "b.xml");
    EXPECT_EQ(arquivos[2]["arquivo"].toString(), "c.XML");

    // The ERP has none of the products: the invoice is staged, then refused by the validation
    // before the import, as a real run would refuse it; the report keeps what was staged.
    const QJsonObject a = arquivos[0].toObject();
    EXPECT_EQ(a["situacao"].toString(), "recusado");
    EXPECT_TRUE(a["motivo"].toString().startsWith(u8("Em ITENS: Falta código para o Item 1 | "))) << a["motivo"].toString().toStdString();
    EXPECT_EQ(a["chave"].toString(), "35190512345678000195550010000000011000001231");
    EXPECT_EQ(a["empresa"].toString(), "0001");
    EXPECT_EQ(a["numero"].toString(), "000001");
    EXPECT_EQ(a["serie"].toString(), "1");
    EXPECT_EQ(a["destinatario"].toString(), "0001");
    EXPECT_DOUBLE_EQ(a["valor"].toDouble(), 28.5);
    const QJsonObject notac = a["notac"].toArray()[0].toObject();
    EXPECT_EQ(notac["Codigo_da_Empresa"], QJsonValue("0001"));
    EXPECT_EQ(notac["Data_de_Emissao"], QJsonValue("2019-05-02"));
    EXPECT_EQ(notac["Data_de_Acerto"], QJsonValue(QJsonValue::Null)); // an empty date
    EXPECT_EQ(notac["Numero_de_Parcelas"], QJsonValue(2));
    EXPECT_EQ(notac["Valor_Nota_Fiscal"], QJsonValue(28.5));
    EXPECT_EQ(notac["Atualiza_Estoque"], QJsonValue("S"));
    EXPECT_EQ(notac["Nome_do_Autorizado"], QJsonValue("")); // empty text
    EXPECT_EQ(notac["Valor_Frete_Cotado"], QJsonValue(0)); // empty number
    const QJsonArray notai = a["notai"].toArray();
    ASSERT_EQ(notai.size(), 2);
    EXPECT_EQ(notai[0]["Codigo_do_Item_Nota"], QJsonValue("A1"));
    EXPECT_EQ(notai[0]["Item_do_Documento"], QJsonValue(1));
    EXPECT_EQ(notai[1]["Preco_Total"], QJsonValue(20));
    EXPECT_EQ(a["notar"].toArray().size(), 0);
    const QJsonArray notav = a["notav"].toArray();
    ASSERT_EQ(notav.size(), 2);
    EXPECT_EQ(notav[1]["Sequencia"], QJsonValue("2"));
    EXPECT_EQ(notav[1]["Numero_do_Documento"], QJsonValue("000001"));
    // Each file is staged against the ERP as it stood: the same new customer code twice.
    EXPECT_EQ(arquivos[1]["destinatario"].toString(), "0001");

    const QJsonObject c = arquivos[2].toObject();
    EXPECT_EQ(c["situacao"].toString(), "recusado");
    EXPECT_EQ(c["motivo"].toString(), u8("Arquivo näo carregado ! Näo é um XML de NF-e válido ! "));
    EXPECT_EQ(c["notac"].toArray().size(), 0);

    const QJsonObject resumo = e.relatorio["resumo"].toObject();
    EXPECT_EQ(resumo["total"].toInt(), 3);
    EXPECT_EQ(resumo["preparados"].toInt(), 0);
    EXPECT_EQ(resumo["recusados"].toInt(), 3);
    EXPECT_EQ(resumo["importados"].toInt(), 0);
    EXPECT_EQ(resumo["erros"].toInt(), 0);

    // The log lines went to the terminal.
    EXPECT_TRUE(e.saida.contains("Importando Lote NF-e !"));
    EXPECT_TRUE(e.saida.contains("Importando 3 de 3"));
    // Nothing changed: not the ERP (customers, states, cities, NCM were registered and undone), not
    // the folder.
    EXPECT_EQ(conteudoErp(), erpAntes);
    EXPECT_EQ(conteudoPasta(), pastaAntes);
}

// On the demonstration ERP the dry run validates every sample as the import would and changes
// nothing; the real run posts what the dry run prepared, moves those files to the archive and
// leaves the refused ones where they were; one importable file alone ends with status 0.
TEST_F(Lote, AmostrasDaDemonstracaoSecoEDepoisDeVerdade)
{
    usaDemo("demo");
    const QStringList erpAntes = conteudoErp();
    const QStringList pastaAntes = conteudoPasta();

    const auto porSituacao = [](const Execucao &e) {
        QMap<QString, QStringList> r;
        for (const QJsonValue &v : e.relatorio["arquivos"].toArray())
            r[v["situacao"].toString()] << v["arquivo"].toString();
        return r;
    };
    const Execucao seco = roda(argsBase());
    EXPECT_EQ(seco.status, 1) << seco.erros.constData(); // the samples that must be refused
    const QStringList preparados = porSituacao(seco).value("preparado");
    ASSERT_GE(preparados.size(), 2) << seco.saida.constData();
    EXPECT_EQ(conteudoErp(), erpAntes);
    EXPECT_EQ(conteudoPasta(), pastaAntes);

    // One file named on the command line: imported, archived, status 0.
    const Execucao um = roda({"--drive", erp, "--ini", ini, nfe + "/" + preparados[0]});
    EXPECT_EQ(um.status, 0) << um.saida.constData();
    EXPECT_EQ(porSituacao(um).value("importado"), QStringList{preparados[0]});
    EXPECT_FALSE(QFileInfo::exists(nfe + "/" + preparados[0]));

    // The rest of the folder: what the dry run prepared is imported (a copy of a file imported just
    // before is refused as already in the ERP); the refused files stay.
    const Execucao resto = roda(argsBase(false));
    EXPECT_EQ(resto.status, 1) << resto.saida.constData();
    const QMap<QString, QStringList> r = porSituacao(resto);
    EXPECT_EQ(r.value("erro"), QStringList());
    EXPECT_GE(r.value("importado").size(), preparados.size() - 2) << resto.saida.constData();
    for (const QString &f : r.value("importado")) {
        EXPECT_TRUE(preparados.contains(f)) << f.toStdString();
        EXPECT_FALSE(QFileInfo::exists(nfe + "/" + f)) << f.toStdString();
    }
    for (const QString &f : r.value("recusado"))
        EXPECT_TRUE(QFileInfo::exists(nfe + "/" + f)) << f.toStdString();
    int arquivados = 0;
    for (QDirIterator it(nfe + "/Importado", {"*.xml"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++arquivados;
    EXPECT_EQ(arquivados, r.value("importado").size() + 1);
}

TEST_F(Lote, StatusDeSaida)
{
    grava("a.xml", NfeProcNumerada(1).toUtf8());
    const struct {
        const char *nome;
        QStringList args;
        int status;
    } casos[] = {
        {"nota recusada na validação", argsBase(), 1},
        {"opção desconhecida", {"--sequinho"}, 2},
        {"opção sem valor", {"--pasta"}, 2},
        {"ERP inexistente", {"--drive", dir.path() + "/nada", "--pasta", nfe, "--seco"}, 2},
        {"unidade sem ERP", {"--drive", dir.path(), "--ini", ini, "--pasta", nfe, "--seco"}, 2},
        {"pasta inexistente", {"--drive", erp, "--ini", ini, "--pasta", dir.path() + "/nada", "--seco"}, 2},
        {"arquivo inexistente", {"--drive", erp, "--ini", ini, "--seco", dir.path() + "/nada.xml"}, 1},
        {"unidade e servidor", {"--drive", erp, "--conexao", "host=/nada dbname=erp", "--pasta", nfe, "--seco"}, 2},
        {"senha na conexão", {"--conexao", "host=/nada dbname=erp password=segredo", "--pasta", nfe, "--seco"}, 2},
        {"valor recusado pela conexão", {"--conexao", "host=/nada dbname=erp sslmode=segredo", "--pasta", nfe, "--seco"}, 2},
        {"servidor inalcançável", {"--conexao", "host=" + dir.path() + "/nada dbname=erp", "--ini", ini, "--pasta", nfe, "--seco"}, 2},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const Execucao e = roda(c.args, false);
        EXPECT_EQ(e.status, c.status) << e.erros.constData();
        if (c.status == 2)
            EXPECT_FALSE(e.erros.trimmed().isEmpty());
        // A password given on the command line is refused without being echoed.
        EXPECT_FALSE(e.erros.contains("segredo") || e.saida.contains("segredo"));
    }
}

// A data file that is there but damaged is refused with its own reason, never "ERP não encontrado",
// and an empty one is never made into an empty database.
TEST_F(Lote, ArquivoDeDadosDanificadoDizOMotivo)
{
    grava("a.xml", NfeProcNumerada(1).toUtf8());
    const QString dados = erp + "/dados_erp.db";
    QFile original(dados);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray conteudo = original.readAll();
    original.close();
    const struct {
        const char *nome;
        QByteArray conteudo;
        const char *motivo;
    } casos[] = {
        {"vazio", QByteArray(), "está vazio (0 bytes)"},
        {"lixo", QByteArray(70000, 'x'), "não é um banco de dados SQLite"},
        {"truncado", conteudo.left(conteudo.size() / 2), "está truncado"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(dados + "-wal");
        QFile::remove(dados + "-shm");
        QFile f(dados);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.conteudo);
        f.close();
        const Execucao e = roda(argsBase(), false);
        EXPECT_EQ(e.status, 2) << e.erros.constData();
        EXPECT_TRUE(QString::fromUtf8(e.erros).contains(u8(c.motivo))) << e.erros.constData();
        EXPECT_FALSE(e.erros.contains("ERP não encontrado")) << e.erros.constData();
        EXPECT_EQ(QFileInfo(dados).size(), c.conteudo.size()) << "the damaged file is left as it was";
    }
}

// A checkpoint cut by a full disk leaves a data file shorter than its header says, with the missing
// pages still in the write-ahead log: the store is sound, and the next batch opens it and runs.
TEST_F(Lote, CheckpointInterrompidoComOLogAbreERoda)
{
    grava("a.xml", NfeProcNumerada(1).toUtf8());
    const QString dados = erp + "/dados_erp.db";
    QTemporaryDir copia;
    qint64 paginas = 0;
    {
        // Pages added in the log only, then the pair copied while the connection holds them, as a
        // process killed at that moment leaves it.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "checkpoint_interrompido");
        db.setDatabaseName(dados);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("PRAGMA wal_autocheckpoint=0"));
        ASSERT_TRUE(q.exec("PRAGMA wal_checkpoint(TRUNCATE)"));
        ASSERT_TRUE(q.exec("CREATE TABLE lastro (x BLOB)"));
        for (int i = 0; i < 100; ++i)
            ASSERT_TRUE(q.exec(QString("INSERT INTO lastro VALUES (zeroblob(3000))")));
        ASSERT_TRUE(q.exec("PRAGMA page_count") && q.next());
        paginas = q.value(0).toLongLong();
        for (const char *sufixo : {"", "-wal"})
            ASSERT_TRUE(QFile::copy(dados + sufixo, copia.path() + "/d" + sufixo));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("checkpoint_interrompido");
    for (const char *sufixo : {"", "-wal", "-shm"})
        QFile::remove(dados + sufixo);
    for (const char *sufixo : {"", "-wal"})
        ASSERT_TRUE(QFile::copy(copia.path() + "/d" + sufixo, dados + sufixo));
    // The first page as the cut checkpoint wrote it: the new page count, with a valid change counter.
    QFile f(dados);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray cabecalho = f.read(100);
    const qint64 tamanhoPagina = (quint8(cabecalho[16]) << 8) | quint8(cabecalho[17]);
    ASSERT_GT(paginas * tamanhoPagina, f.size()) << "the test needs pages that are only in the log";
    for (int i = 0; i < 4; ++i) {
        cabecalho[28 + i] = char((paginas >> (8 * (3 - i))) & 0xff);
        cabecalho[92 + i] = cabecalho[24 + i];
    }
    ASSERT_TRUE(f.seek(0));
    ASSERT_EQ(f.write(cabecalho), 100);
    f.close();

    const Execucao e = roda(argsBase(), false);
    EXPECT_NE(e.status, 2) << e.erros.constData();
    EXPECT_FALSE(e.erros.contains("truncado")) << e.erros.constData();
    EXPECT_TRUE(e.erros.contains("Lote: 1 arquivo(s)")) << e.erros.constData();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "checkpoint_conferido");
        db.setDatabaseName(dados);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec("PRAGMA integrity_check") && q.next() && q.value(0).toString() == "ok");
        EXPECT_TRUE(q.exec("SELECT count(*) FROM lastro") && q.next() && q.value(0).toInt() == 100) << "the log's pages are there";
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("checkpoint_conferido");
}

TEST_F(Lote, OrdemPelosBytesDosNomes)
{
    for (const char *nome : {"b.xml", "a.xml", "A.XML", "ç.xml", "10.xml", "9.xml"})
        grava(u8(nome), QByteArray("nada"));
    const Execucao e = roda(argsBase());
    QStringList nomes;
    for (const QJsonValue &v : e.relatorio["arquivos"].toArray())
        nomes << v["arquivo"].toString();
    EXPECT_EQ(nomes, (QStringList{"10.xml", "9.xml", "A.XML", "a.xml", "b.xml", u8("ç.xml")}));
}

// Two dry runs on the same ERP at once both finish, each with the whole report.
TEST_F(Lote, DoisLotesSecosAoMesmoTempo)
{
    for (int n = 1; n <= 6; ++n)
        grava(QString("n%1.xml").arg(n), NfeProcNumerada(n).toUtf8());
    const QString j1 = dir.path() + "/um.json", j2 = dir.path() + "/dois.json";
    std::unique_ptr<ProcessoLumexo> p1 = inicia(argsBase(), j1);
    std::unique_ptr<ProcessoLumexo> p2 = inicia(argsBase(), j2);
    const Execucao e1 = termina(std::move(p1), j1);
    const Execucao e2 = termina(std::move(p2), j2);
    // Every file is staged and then refused by the validation (its products are not in the ERP).
    EXPECT_EQ(e1.status, 1) << e1.erros.constData();
    EXPECT_EQ(e2.status, 1) << e2.erros.constData();
    EXPECT_EQ(e1.relatorio["resumo"].toObject()["recusados"].toInt(), 6);
    EXPECT_EQ(e2.relatorio["resumo"].toObject()["recusados"].toInt(), 6);
    EXPECT_EQ(e1.relatorio["resumo"].toObject()["erros"].toInt(), 0);
    EXPECT_EQ(e2.relatorio["resumo"].toObject()["erros"].toInt(), 0);
}

} // namespace

// The consumption-tax reform's groups (IBS, CBS, IS) are read, reported and checked, never posted: an
// invoice with them posts exactly as the same invoice without them; credit and debit notes are refused.
class LoteReforma : public Lote {
protected:
    // A demonstration ERP in `nome` and the name of one of its sample files that posts.
    QString demo(const QString &nome)
    {
        usaDemo(nome);
        const Execucao seco = roda(argsBase());
        for (const QJsonValue &v : seco.relatorio["arquivos"].toArray())
            if (v["situacao"].toString() == "preparado")
                return v["arquivo"].toString();
        ADD_FAILURE() << "nenhuma amostra preparada: " << seco.saida.constData();
        return {};
    }

    QByteArray le(const QString &caminho)
    {
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
        return f.readAll();
    }

    void gravaEm(const QString &caminho, const QByteArray &conteudo)
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
    }

    // The ERP's content without the clock's times, which two postings do not share.
    QStringList conteudoSemHoras()
    {
        QStringList c = conteudoErp();
        static const QRegularExpression hora(QStringLiteral("(?<!\\d)\\d\\d:\\d\\d(:\\d\\d(\\.\\d+)?)?(?!\\d)"));
        for (QString &l : c)
            l.replace(hora, QStringLiteral("hh:mm"));
        return c;
    }
};

TEST_F(LoteReforma, ComGruposLancaComoSemEles)
{
    const QString amostraA = demo("a");
    ASSERT_FALSE(amostraA.isEmpty());
    const QString erpA = erp, nfeA = nfe, iniA = ini;
    const QByteArray original = le(nfeA + "/" + amostraA);
    gravaEm(nfeA + "/" + amostraA, ComGruposReforma(original, "0.00"));
    const Execucao a = roda({"--drive", erpA, "--ini", iniA, nfeA + "/" + amostraA});
    ASSERT_EQ(a.status, 0) << a.saida.constData();

    // The report carries the staged groups.
    const QJsonObject arquivo = a.relatorio["arquivos"].toArray().at(0).toObject();
    EXPECT_EQ(arquivo["situacao"].toString(), "importado");
    const QJsonObject item = arquivo["notai"].toArray().at(0).toObject();
    EXPECT_EQ(item["IBSCBS_CST"].toString(), "000");
    EXPECT_DOUBLE_EQ(item["CBS_Valor"].toDouble(), 0.09);
    EXPECT_DOUBLE_EQ(item["IS_Valor"].toDouble(), 0.10);
    EXPECT_GT(arquivo["notac"].toArray().at(0).toObject()["CBS_Total"].toDouble(), 0.0);

    const QString amostraB = demo("b");
    ASSERT_EQ(amostraB, amostraA);
    const Execucao b = roda({"--drive", erp, "--ini", ini, nfe + "/" + amostraB});
    ASSERT_EQ(b.status, 0) << b.saida.constData();
    const QStringList semGrupos = conteudoSemHoras();
    erp = erpA;
    const QStringList comGrupos = conteudoSemHoras();
    QStringList diferentes;
    for (const QString &l : comGrupos)
        if (!semGrupos.contains(l))
            diferentes << "+ " + l;
    for (const QString &l : semGrupos)
        if (!comGrupos.contains(l))
            diferentes << "- " + l;
    EXPECT_TRUE(diferentes.isEmpty()) << diferentes.join('\n').toStdString();
}

TEST_F(LoteReforma, TotaisQueNaoBatemDaoAtencaoEImportam)
{
    const QString amostra = demo("a");
    ASSERT_FALSE(amostra.isEmpty());
    gravaEm(nfe + "/" + amostra, ComGruposReforma(le(nfe + "/" + amostra), "1.23"));
    const Execucao e = roda({"--drive", erp, "--ini", ini, nfe + "/" + amostra});
    EXPECT_EQ(e.status, 0) << e.saida.constData();
    EXPECT_EQ(e.relatorio["arquivos"].toArray().at(0)["situacao"].toString(), "importado");
    const QString saida = QString::fromUtf8(e.saida);
    EXPECT_TRUE(saida.contains(u8("vNFTot")) && saida.contains(u8("R$ 1,23 (vNFTot)"))) << e.saida.constData();
}

TEST_F(LoteReforma, NotasDeCreditoEDebitoSaoRecusadasSemGravarNada)
{
    const QString amostra = demo("a");
    ASSERT_FALSE(amostra.isEmpty());
    const QByteArray original = le(nfe + "/" + amostra);
    const QStringList antes = conteudoErp();
    const struct {
        const char *finalidade, *tipo, *texto;
    } casos[] = {{"5", "<tpNFCredito>01</tpNFCredito>", "nota de crédito (tipo 01)"},
                 {"6", "<tpNFDebito>02</tpNFDebito>", "nota de débito (tipo 02)"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.finalidade);
        QByteArray xml = original;
        const qsizetype i = xml.indexOf("<finNFe>");
        ASSERT_GE(i, 0);
        xml.replace(i, xml.indexOf("</finNFe>") + 9 - i, QByteArray("<finNFe>") + c.finalidade + "</finNFe>" + c.tipo);
        gravaEm(nfe + "/" + amostra, ComGruposReforma(xml, "0.00"));
        const Execucao e = roda({"--drive", erp, "--ini", ini, nfe + "/" + amostra});
        EXPECT_EQ(e.status, 1) << e.saida.constData();
        const QJsonObject r = e.relatorio["arquivos"].toArray().at(0).toObject();
        EXPECT_EQ(r["situacao"].toString(), "recusado");
        EXPECT_TRUE(r["motivo"].toString().contains(u8(c.texto))) << r["motivo"].toString().toStdString();
        EXPECT_TRUE(QFileInfo::exists(nfe + "/" + amostra));
        EXPECT_EQ(conteudoErp(), antes);
    }
}
