#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "ConferenciaErp.h"
#include "ProcessoLumexo.h"
#include "erpdb/SessaoErp.h"
#include "erpdb/TabelaErp.h"
#include "tests/erpdb/ErpServidorTeste.h"
#include "tests/erpdb/OutraEstacao.h"

namespace {

// A demonstration ERP with a folder of generated invoices, the dry run's report of them (the
// expected rows of every invoice) and the opening balances, then real `lumexo lote` processes.
class LoteTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        erp = m_dir.path() + "/erp";
        nfe = erp + "/NFe";
        ASSERT_EQ(lumexo({"erp", "demo", erp, "--notas", "40", "--itens", "5", "--produtos", "60", "--clientes", "15", "--semente", "7"}), 0)
            << m_saida.toStdString();
        ASSERT_EQ(lumexo({"lote", "--drive", erp, "--pasta", nfe, "--seco", "--json", m_dir.path() + "/seco.json"}), 0) << m_saida.toStdString();
        QFile rel(m_dir.path() + "/seco.json");
        ASSERT_TRUE(rel.open(QIODevice::ReadOnly));
        m_relatorio = rel.readAll();
        // In the server run the same ERP is copied onto a database of the test server, and the
        // batches post there.
        if (ErpServidorTeste::ativo()) {
            if (ErpServidorTeste::servidor().isEmpty())
                FAIL() << ErpServidorTeste::faltaServidor().toStdString();
            m_servidor = ErpServidorTeste::novoErp();
            ASSERT_EQ(lumexo({"erp", "copiar", erp, m_servidor}), 0) << m_saida.toStdString();
        }
        TSessaoErp s;
        abre(s);
        m_foto = ConferenciaErp::Foto(s);
    }
    void TearDown() override
    {
        if (!m_servidor.isEmpty())
            ErpServidorTeste::apaga(m_servidor);
    }
    void abre(TSessaoErp &s) const
    {
        if (m_servidor.isEmpty())
            s.abre(erp);
        else
            s.abrePostgres(m_servidor);
    }

    // Runs lumexo to its end; the exit status (-1 when it did not end normally), its output in m_saida.
    int lumexo(const QStringList &args, const QString &prefixo = QString())
    {
        ProcessoLumexo::Opcoes o;
        o.prefixo = prefixo;
        const ProcessoLumexo::Execucao e = ProcessoLumexo::roda(args, o);
        m_saida = e.tudo();
        return e.status;
    }
    QStringList lote(const QString &pasta) const
    {
        QStringList args = {"lote", m_servidor.isEmpty() ? "--drive" : "--conexao", m_servidor.isEmpty() ? erp : m_servidor, "--pasta", pasta};
        if (m_grupo > 1)
            args << "--grupo" << QString::number(m_grupo);
        return args;
    }
    // Runs the batch over the folder to its end. A file whose invoice was committed just before a
    // kill, and not yet moved, is refused as already posted; every other file must post.
    void retoma(const QString &pasta)
    {
        const int status = lumexo(lote(pasta));
        EXPECT_TRUE(status == 0 || status == 1) << m_saida.toStdString();
        for (const QString &linha : m_saida.split('\n')) {
            if (linha.contains(": recusado") || linha.contains(": erro")) {
                EXPECT_TRUE(linha.contains("Nota já existe no sistema")) << linha.toStdString();
            }
        }
    }
    QStringList confere(bool todas)
    {
        TSessaoErp s;
        abre(s);
        return ConferenciaErp::Confere(s, m_foto, m_relatorio, todas);
    }
    // The invoice files still waiting in a folder (not below Importado).
    static QStringList pendentes(const QString &pasta)
    {
        return QDir(pasta).entryList({"*.xml", "*.XML", "*.txt"}, QDir::Files);
    }

    QTemporaryDir m_dir;
    QString erp, nfe, m_saida;
    QString m_servidor; // the ERP's database on the test server, in the server run
    QByteArray m_relatorio, m_foto;
    int m_grupo = 1; // invoices per transaction of the batches run (lumexo lote --grupo)
};

// The same guarantees with one transaction per invoice and with group commit.
class LoteEmGrupos : public LoteTeste, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        m_grupo = GetParam();
        LoteTeste::SetUp();
    }
};

std::string nomeGrupo(const ::testing::TestParamInfo<int> &i)
{
    return "Grupo" + std::to_string(i.param);
}

} // namespace

TEST_P(LoteEmGrupos, MortoEmMomentosAoAcasoNaoDeixaMeiaNotaEARetomadaPostaCadaUmaUmaVez)
{
    QRandomGenerator sorteio(20240515);
    for (int k = 0; k < 4 && !pendentes(nfe).isEmpty(); ++k) {
        ProcessoLumexo p(lote(nfe));
        p.esperaFim(200 + int(sorteio.bounded(900)));
        p.mata();
        const QStringList falhas = confere(false);
        EXPECT_TRUE(falhas.isEmpty()) << "após a morte " << k << ":\n" << falhas.join('\n').toStdString();
    }
    retoma(nfe);
    const QStringList falhas = confere(true);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();
}

TEST_P(LoteEmGrupos, DuasEstacoesComPastasDiferentesPostamTudoUmaVez)
{
    const QString outra = m_dir.path() + "/outra";
    QDir().mkpath(outra);
    const QStringList arquivos = pendentes(nfe);
    for (int i = 0; i < arquivos.size(); i += 2)
        ASSERT_TRUE(QFile::rename(nfe + '/' + arquivos[i], outra + '/' + arquivos[i]));
    ProcessoLumexo a(lote(nfe)), b(lote(outra));
    const ProcessoLumexo::Execucao ea = a.termina(), eb = b.termina();
    EXPECT_EQ(ea.status, 0) << ea.tudo().toStdString();
    EXPECT_EQ(eb.status, 0) << eb.tudo().toStdString();
    const QStringList falhas = confere(true);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();
    EXPECT_TRUE(pendentes(nfe).isEmpty() && pendentes(outra).isEmpty());
}

TEST_P(LoteEmGrupos, DiscoCheioNoMeioDoLoteDevolveErroEANotaFica)
{
    if (!m_servidor.isEmpty())
        GTEST_SKIP() << "arquivo do banco embutido";
    // The data store may not grow past a few pages: the first posting meets a full disk.
    EXPECT_EQ(lumexo(lote(nfe), "trap '' XFSZ; ulimit -f 64"), 1) << m_saida.toStdString();
    EXPECT_TRUE(m_saida.contains("Erro")) << m_saida.toStdString();
    const QStringList falhas = confere(false);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();
    EXPECT_FALSE(pendentes(nfe).isEmpty());
    // With room again, the files left post.
    retoma(nfe);
    const QStringList depois = confere(true);
    EXPECT_TRUE(depois.isEmpty()) << depois.join('\n').toStdString();
}

namespace {

// The outcome word of each file in a batch's per-file lines ("  NAME: importado (...)").
QMap<QString, QString> situacoes(const QString &saida)
{
    QMap<QString, QString> r;
    for (const QString &linha : saida.split('\n')) {
        if (!linha.startsWith("  ") || !linha.contains(": "))
            continue;
        const QString arquivo = linha.mid(2, linha.indexOf(": ") - 2);
        r.insert(arquivo, linha.mid(linha.indexOf(": ") + 2));
    }
    return r;
}

// An access key with its check digit (modulo 11, weights 2 to 9 from the right).
QString comDigito(const QString &chave43)
{
    int soma = 0, peso = 2;
    for (int i = chave43.size() - 1; i >= 0; --i) {
        soma += chave43[i].digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return chave43 + QString::number(resto < 2 ? 0 : 11 - resto);
}

} // namespace

// Two stations at once on the same folder, or each on its own copy of it: every invoice is posted
// once; the station that comes second refuses it as already in the ERP and says so in its exit status.
class DuasEstacoesMesmosArquivos : public LoteTeste, public ::testing::WithParamInterface<std::tuple<bool, int>> {
protected:
    void SetUp() override
    {
        m_grupo = std::get<1>(GetParam());
        LoteTeste::SetUp();
    }
};

TEST_P(DuasEstacoesMesmosArquivos, PostamCadaNotaUmaVez)
{
    const bool copias = std::get<0>(GetParam());
    const QStringList arquivos = pendentes(nfe);
    QStringList pastas = {nfe, nfe};
    if (copias) {
        pastas[1] = m_dir.path() + "/copia";
        QDir().mkpath(pastas[1]);
        for (const QString &a : arquivos)
            ASSERT_TRUE(QFile::copy(nfe + '/' + a, pastas[1] + '/' + a));
    }
    ProcessoLumexo a(lote(pastas[0])), b(lote(pastas[1]));
    const ProcessoLumexo::Execucao ea = a.termina(), eb = b.termina();
    const QString saidaA = ea.tudo(), saidaB = eb.tudo();
    const QMap<QString, QString> sa = situacoes(saidaA), sb = situacoes(saidaB);
    int importados = 0;
    for (const QString &arquivo : arquivos) {
        const QString x = sa.value(arquivo), y = sb.value(arquivo);
        const int vezes = int(x.startsWith("importado")) + int(y.startsWith("importado"));
        EXPECT_EQ(vezes, 1) << arquivo.toStdString() << "\n A: " << x.toStdString() << "\n B: " << y.toStdString();
        importados += vezes;
        // The other station never calls it imported: refused as already posted, or (same folder)
        // gone before it was read.
        if (copias) {
            for (const QString &outra : {x, y}) {
                if (!outra.startsWith("importado")) {
                    EXPECT_TRUE(outra.contains(QString::fromUtf8("Nota já existe no sistema"))) << outra.toStdString();
                }
            }
        }
    }
    EXPECT_EQ(importados, arquivos.size());
    // A station that did not import a file it listed does not exit with success.
    const auto esperado = [](const QMap<QString, QString> &s) {
        for (const QString &v : s)
            if (!v.startsWith("importado"))
                return 1;
        return 0;
    };
    EXPECT_EQ(ea.status, esperado(sa)) << saidaA.toStdString();
    EXPECT_EQ(eb.status, esperado(sb)) << saidaB.toStdString();
    const QStringList falhas = confere(true);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pastas, DuasEstacoesMesmosArquivos, ::testing::Combine(::testing::Bool(), ::testing::Values(1, 10)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, int>> &i) {
                             return std::string(std::get<0>(i.param) ? "Copias" : "MesmaPasta") + "Grupo" + std::to_string(std::get<1>(i.param));
                         });

// Three files with one company, number and series and three different access keys: the first is
// posted, the other two are refused naming both keys, and the stock moves once.
TEST_P(LoteEmGrupos, TresArquivosComOMesmoNumeroEChavesDiferentesPostamUmaVez)
{
    const QString original = pendentes(nfe).first();
    QFile f(nfe + '/' + original);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    f.close();
    const QRegularExpressionMatch m = QRegularExpression("<chNFe>(\\d{44})</chNFe>").match(texto);
    ASSERT_TRUE(m.hasMatch());
    const QString chave = m.captured(1);
    QStringList chaves = {chave};
    for (const char *cnf : {"11111111", "22222222"}) {
        const QString nova = comDigito(chave.left(35) + cnf);
        chaves << nova;
        QString copia = texto;
        copia.replace(chave, nova);
        copia.replace(QRegularExpression("<cNF>\\d+</cNF>"), QStringLiteral("<cNF>%1</cNF>").arg(cnf));
        copia.replace(QRegularExpression("<cDV>\\d</cDV>"), QStringLiteral("<cDV>%1</cDV>").arg(nova.right(1)));
        QFile g(nfe + "/NFe" + nova + "-procNFe.xml");
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(copia.toUtf8());
    }
    // Only the three files: the invoice and its two impostors.
    for (const QString &a : pendentes(nfe))
        if (!a.contains(chaves[0]) && !a.contains(chaves[1]) && !a.contains(chaves[2]))
            QFile::remove(nfe + '/' + a);
    EXPECT_EQ(lumexo(lote(nfe)), 1) << m_saida.toStdString();
    const QMap<QString, QString> s = situacoes(m_saida);
    int importados = 0;
    for (auto it = s.begin(); it != s.end(); ++it) {
        if (it.value().startsWith("importado")) {
            ++importados;
            continue;
        }
        EXPECT_TRUE(it.value().startsWith("recusado")) << it.value().toStdString();
        EXPECT_TRUE(it.value().contains(QString::fromUtf8("Nota já existe no sistema"))) << it.value().toStdString();
    }
    EXPECT_EQ(importados, 1) << m_saida.toStdString();
    EXPECT_EQ(pendentes(nfe).size(), 2);
    // The checker's stock balances: one posting of the invoice.
    const QStringList falhas = confere(false);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();
}

// A folder whose files the batch cannot read, or could not move into Importado once posted: the
// batch stops before posting anything, exit 2, naming the folder and the permission. (As root the
// permission bits do not stop anything, so the batch runs as an unprivileged user.)
TEST_F(LoteTeste, PastaSemPermissaoParaOLoteAntesDePostar)
{
    if (!m_servidor.isEmpty())
        GTEST_SKIP() << "the folder check does not depend on the store";
    QStringList comando = {ProcessoLumexo::programa()};
    if (::geteuid() == 0) {
        if (QStandardPaths::findExecutable("runuser").isEmpty())
            GTEST_SKIP() << "as root without runuser the permission bits cannot be tested";
        comando = QStringList{"runuser", "-u", "nobody", "--"} + comando;
        QProcess::execute("chmod", {"-R", "a+rwX", m_dir.path()});
    }
    struct Caso {
        const char *nome;
        QFile::Permissions modo;
        const char *texto;
    };
    const QFile::Permissions tudo = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::WriteOther
        | QFile::ExeOther | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup;
    const QFile::Permissions leitura = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup;
    const Caso casos[] = {
        {"somente leitura (555)", leitura, "Sem permissão de escrita na pasta de NF-e"},
        {"sem leitura (311)", QFile::ExeOwner | QFile::WriteOwner | QFile::ExeOther | QFile::WriteOther | QFile::ExeGroup, "Sem permissão de leitura na pasta de NF-e"},
        {"nenhuma (000)", {}, "Sem permissão de leitura na pasta de NF-e"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(QFile::setPermissions(nfe, c.modo));
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(comando.first(), comando.mid(1) + lote(nfe));
        ASSERT_TRUE(p.waitForFinished(600000));
        const QString saida = QString::fromUtf8(p.readAll());
        QFile::setPermissions(nfe, tudo);
        EXPECT_EQ(p.exitCode(), 2) << saida.toStdString();
        EXPECT_TRUE(saida.contains(QString::fromUtf8(c.texto)) && saida.contains(QDir::toNativeSeparators(nfe))) << saida.toStdString();
        TSessaoErp s;
        abre(s);
        EXPECT_TRUE(ConferenciaErp::Linhas(s, "N_VENDAS", "NOTAC").isEmpty()) << "nothing posted";
        EXPECT_TRUE(QDir(nfe + "/Importado").entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    }
}

// A file whose invoice was committed but that could not be moved into Importado is not a silent
// success: an error line, "arquivado": false in the JSON report, exit status 1.
TEST_P(LoteEmGrupos, ArquivoNaoMovidoDepoisDaConfirmacaoDaSaida1)
{
    if (!m_servidor.isEmpty())
        GTEST_SKIP() << "the archive does not depend on the store";
    // The month folder's name is taken by a file: the move fails after every commit.
    QDir().mkpath(nfe + "/Importado");
    QFile ocupa(nfe + "/Importado/2025.05");
    ASSERT_TRUE(ocupa.open(QIODevice::WriteOnly));
    ocupa.close();
    const QStringList arquivos = pendentes(nfe);
    const QString json = m_dir.path() + "/lote.json";
    EXPECT_EQ(lumexo(lote(nfe) + QStringList{"--json", json}), 1) << m_saida.toStdString();
    EXPECT_TRUE(m_saida.contains(QString::fromUtf8("Näo foi possível mover o arquivo"))) << m_saida.toStdString();
    QFile f(json);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonArray entradas = QJsonDocument::fromJson(f.readAll()).object().value("arquivos").toArray();
    ASSERT_EQ(entradas.size(), arquivos.size());
    for (const QJsonValue &v : entradas) {
        EXPECT_EQ(v["situacao"].toString(), "importado");
        EXPECT_EQ(v["arquivado"], QJsonValue(false)) << v["arquivo"].toString().toStdString();
    }
    EXPECT_EQ(pendentes(nfe).size(), arquivos.size());
    const QStringList falhas = confere(true);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Transacoes, LoteEmGrupos, ::testing::Values(1, 20), nomeGrupo);

namespace {

// The access key in an invoice file's name.
QString chaveDoArquivo(const QString &nome)
{
    return QRegularExpression("\\d{44}").match(nome).captured(0);
}

// The access keys of the invoices in the ERP.
QSet<QString> chavesNoErp(TSessaoErp &s)
{
    QSet<QString> r;
    for (const QVariantMap &linha : ConferenciaErp::Linhas(s, "N_VENDAS", "NOTAC"))
        r.insert(linha.value("Chave_Acesso_NFe").toString().trimmed());
    return r;
}

// The files moved below a folder's Importado.
QStringList arquivados(const QString &pasta)
{
    QStringList r;
    for (QDirIterator it(pasta + "/Importado", {"*.xml"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        r << QFileInfo(it.next()).fileName();
    return r;
}

} // namespace

// A group of five: one invoice refused as already in the ERP, one that fails at the end of its
// posting (its customer's purchase record held by another station). Each is undone alone, the other
// three commit with the group and only they are moved; the report says what became of each.
TEST_F(LoteTeste, GrupoComUmaRecusadaEUmaComErroGravaAsOutras)
{
    m_grupo = 5;
    const QJsonArray seco = QJsonDocument::fromJson(m_relatorio).object().value("arquivos").toArray();
    QSet<QString> comFicha;
    {
        TSessaoErp s;
        abre(s);
        for (const QVariantMap &linha : ConferenciaErp::Linhas(s, "N_CADASTRO", "FICHACLI"))
            comFicha.insert(linha.value("Codigo").toString());
    }
    // Five files in a row whose fourth is the only one of its customer, who has a purchase record.
    int inicio = -1;
    const auto cliente = [&](int i) { return seco[i].toObject()["destinatario"].toString(); };
    for (int i = 0; i + 5 <= seco.size() && inicio < 0; ++i) {
        if (!comFicha.contains(cliente(i + 3)))
            continue;
        bool unico = true;
        for (int j : {0, 1, 2, 4})
            unico = unico && cliente(i + j) != cliente(i + 3);
        if (unico)
            inicio = i;
    }
    ASSERT_GE(inicio, 0);
    QStringList arquivos;
    for (int j = 0; j < 5; ++j)
        arquivos << nfe + '/' + seco[inicio + j].toObject()["arquivo"].toString();

    // The second invoice is already in the ERP: posted from a copy of its file.
    const QString antes = m_dir.path() + "/antes";
    QDir().mkpath(antes);
    ASSERT_TRUE(QFile::copy(arquivos[1], antes + '/' + QFileInfo(arquivos[1]).fileName()));
    ASSERT_EQ(lumexo(lote(antes)), 0) << m_saida.toStdString();

    QStringList args = {"lote", m_servidor.isEmpty() ? "--drive" : "--conexao", m_servidor.isEmpty() ? erp : m_servidor, "--grupo", "5",
                        "--json", m_dir.path() + "/grupo.json"};
    {
        if (!m_servidor.isEmpty())
            qputenv("LUMEXO_ERP_CONEXAO", m_servidor.toUtf8());
        OutraEstacao outra(erp, {"trava", "N_CADASTRO", "FICHACLI", cliente(inicio + 3)});
        qunsetenv("LUMEXO_ERP_CONEXAO");
        ASSERT_EQ(outra.pronta(), "TRAVADO");
        EXPECT_EQ(lumexo(args + arquivos), 1) << m_saida.toStdString();
        outra.encerra();
    }
    QFile f(m_dir.path() + "/grupo.json");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonArray entradas = QJsonDocument::fromJson(f.readAll()).object().value("arquivos").toArray();
    ASSERT_EQ(entradas.size(), 5);
    TSessaoErp s;
    abre(s);
    const QSet<QString> noErp = chavesNoErp(s);
    for (int j = 0; j < 5; ++j) {
        SCOPED_TRACE(j);
        const QJsonValue e = entradas[j];
        const QString nome = QFileInfo(arquivos[j]).fileName();
        EXPECT_EQ(e["arquivo"].toString(), nome);
        const QString situacao = e["situacao"].toString(), motivo = e["motivo"].toString();
        if (j == 1) {
            EXPECT_EQ(situacao, "recusado");
            EXPECT_TRUE(motivo.contains(QString::fromUtf8("Nota já existe no sistema"))) << motivo.toStdString();
        } else if (j == 3) {
            EXPECT_EQ(situacao, "erro");
            EXPECT_TRUE(motivo.contains("FICHACLI")) << motivo.toStdString();
            EXPECT_FALSE(noErp.contains(chaveDoArquivo(nome)));
        } else {
            EXPECT_EQ(situacao, "importado") << motivo.toStdString();
            EXPECT_EQ(e["arquivado"], QJsonValue(true));
            EXPECT_TRUE(noErp.contains(chaveDoArquivo(nome)));
        }
        EXPECT_EQ(QFile::exists(arquivos[j]), j == 1 || j == 3) << nome.toStdString();
    }
    // Stock, cash and receivables: each invoice in the ERP whole, the failed one not at all.
    QStringList falhas = confere(false);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();

    // With the row free, the failed invoice posts.
    EXPECT_EQ(lumexo(args.mid(0, 5) + QStringList{arquivos[3]}), 0) << m_saida.toStdString();
    EXPECT_FALSE(QFile::exists(arquivos[3]));
    falhas = confere(false);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();
}

// A batch of groups of twenty killed while a group is open: the files moved are exactly those of the
// committed groups, each of them in the ERP whole; the files left are not in the ERP at all; and
// the next run posts them, once.
TEST_F(LoteTeste, MortoNoMeioDeUmGrupoPerdeSoOGrupoQueContinuaNaPasta)
{
    m_grupo = 20;
    const int total = int(pendentes(nfe).size());
    ASSERT_GT(total, m_grupo);
    ProcessoLumexo p(lote(nfe));
    // Killed as soon as the first group's files are moved: the second group is being posted.
    for (int i = 0; i < 30000 && arquivados(nfe).size() < m_grupo && !p.esperaFim(2); ++i) {
    }
    p.mata();
    const QStringList movidos = arquivados(nfe), ficaram = pendentes(nfe);
    EXPECT_EQ(movidos.size() + ficaram.size(), total);
    EXPECT_EQ(movidos.size() % m_grupo == 0 || movidos.size() == total, true) << movidos.size();
    TSessaoErp s;
    abre(s);
    const QSet<QString> noErp = chavesNoErp(s);
    for (const QString &a : movidos)
        EXPECT_TRUE(noErp.contains(chaveDoArquivo(a))) << "movido e fora do ERP: " << a.toStdString();
    for (const QString &a : ficaram)
        EXPECT_FALSE(noErp.contains(chaveDoArquivo(a))) << "na pasta e no ERP: " << a.toStdString();
    s.fecha();
    QStringList falhas = confere(false);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();

    EXPECT_EQ(lumexo(lote(nfe)), 0) << m_saida.toStdString();
    EXPECT_TRUE(pendentes(nfe).isEmpty());
    falhas = confere(true);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();
}

// The option's value: a whole number of invoices from 1 on; anything else is a usage error that
// says why, and nothing is posted.
TEST_F(LoteTeste, GrupoInvalidoEErroDeUso)
{
    for (const char *valor : {"0", "-3", "abc", "2.5", ""}) {
        SCOPED_TRACE(valor);
        QStringList args = lote(nfe);
        args << "--grupo" << valor;
        EXPECT_EQ(lumexo(args), 2) << m_saida.toStdString();
        EXPECT_TRUE(m_saida.contains("--grupo")) << m_saida.toStdString();
    }
    EXPECT_TRUE(arquivados(nfe).isEmpty());
}

namespace {

// The journals of pending moves a batch left in a folder.
QStringList diarios(const QString &pasta)
{
    return QDir(pasta).entryList({".lumexo-lote-*.pendentes"}, QDir::Files | QDir::Hidden);
}

// Lines of a run's output that report a file refused or failed.
QStringList recusas(const QString &saida)
{
    QStringList r;
    for (const QString &linha : saida.split('\n')) {
        if (linha.contains(": recusado") || linha.contains(": erro"))
            r << linha;
    }
    return r;
}

} // namespace

// Invoices committed whose files were not moved (the month folder could not be made) and then a
// kill -9: the next run moves those files, as their invoices are in the ERP, instead of refusing
// them, and posts the rest; every file ends archived and every invoice is in the ERP once.
TEST_P(LoteEmGrupos, ConfirmadasSemMoverSaoMovidasPelaProximaExecucao)
{
    QDir().mkpath(nfe + "/Importado");
    QFile ocupa(nfe + "/Importado/2025.05");
    ASSERT_TRUE(ocupa.open(QIODevice::WriteOnly));
    ocupa.close();
    const int total = int(pendentes(nfe).size());
    {
        ProcessoLumexo p(lote(nfe));
        for (int i = 0; i < 30000 && diarios(nfe).isEmpty() && !p.esperaFim(2); ++i) {
        }
        p.esperaFim(300);
        p.mata();
    }
    ASSERT_FALSE(diarios(nfe).isEmpty());
    EXPECT_EQ(pendentes(nfe).size(), total);
    {
        TSessaoErp s;
        abre(s);
        EXPECT_FALSE(chavesNoErp(s).isEmpty());
    }
    ASSERT_TRUE(QFile::remove(nfe + "/Importado/2025.05"));

    EXPECT_EQ(lumexo(lote(nfe)), 0) << m_saida.toStdString();
    EXPECT_TRUE(recusas(m_saida).isEmpty()) << recusas(m_saida).join('\n').toStdString();
    EXPECT_TRUE(pendentes(nfe).isEmpty()) << pendentes(nfe).join(' ').toStdString();
    EXPECT_EQ(arquivados(nfe).size(), total);
    EXPECT_TRUE(diarios(nfe).isEmpty()) << diarios(nfe).join(' ').toStdString();
    const QStringList falhas = confere(true);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();
}

// A journal left in the folder, written as a batch writes it, naming a file of the folder. Its
// entry is finished only when the invoice is in the ERP (found by its key, or by company, number
// and series when it has none), and only when no running process holds the journal.
TEST_F(LoteTeste, DiarioDeixadoMoveSoAsNotasQueEstaoNoErp)
{
    const QJsonArray seco = QJsonDocument::fromJson(m_relatorio).object().value("arquivos").toArray();
    struct Caso {
        const char *nome;
        bool naErp, semChave, travado;
    };
    const Caso casos[] = {
        {"gravada, pela chave", true, false, false},
        {"gravada, pelo número", true, true, false},
        {"não gravada", false, false, false},
        {"diário de um processo vivo", true, false, true},
    };
    int i = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QJsonObject nota = seco[i++].toObject();
        const QString arquivo = nfe + '/' + nota["arquivo"].toString();
        if (c.naErp) {
            const QString antes = m_dir.path() + "/antes" + QString::number(i);
            QDir().mkpath(antes);
            ASSERT_TRUE(QFile::copy(arquivo, antes + '/' + nota["arquivo"].toString()));
            ASSERT_EQ(lumexo(lote(antes)), 0) << m_saida.toStdString();
        }
        const QString destino = nfe + "/Importado/2025.05";
        const QJsonObject entrada{{"origem", arquivo},
                                  {"destino", destino},
                                  {"chave", c.semChave ? QString() : nota["chave"].toString()},
                                  {"empresa", nota["empresa"].toString()},
                                  {"numero", nota["numero"].toString()},
                                  {"serie", nota["serie"].toString()}};
        const QString diario = nfe + "/.lumexo-lote-outra-1-" + QString::number(i) + ".pendentes";
        QFile f(diario);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(QJsonObject{{"arquivos", QJsonArray{entrada}}}).toJson());
        f.flush();
        // Another station's batch still running holds its journal locked.
        if (c.travado) {
            ASSERT_EQ(::flock(f.handle(), LOCK_EX | LOCK_NB), 0);
        }

        const int status = lumexo({"lote", m_servidor.isEmpty() ? "--drive" : "--conexao", m_servidor.isEmpty() ? erp : m_servidor, arquivo});
        const bool movido = c.naErp && !c.travado;
        EXPECT_EQ(m_saida.contains(QString::fromUtf8("já estava gravada no ERP")), movido) << m_saida.toStdString();
        EXPECT_EQ(QFile::exists(diario), c.travado);
        // Left to its own batch, the file was posted again here and refused as already there.
        EXPECT_EQ(QFile::exists(arquivo), c.travado);
        EXPECT_EQ(QFile::exists(destino + '/' + nota["arquivo"].toString()), !c.travado);
        EXPECT_EQ(status, c.travado ? 1 : 0) << m_saida.toStdString();
        EXPECT_EQ(recusas(m_saida).isEmpty(), !c.travado) << m_saida.toStdString();
        f.close();
    }
    const QStringList falhas = confere(false);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();
}
