#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ConferenciaErp.h"
#include "erpdb/SessaoErp.h"
#include "erpdb/TabelaErp.h"
#include "tests/erpdb/ErpServidorTeste.h"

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
                GTEST_SKIP() << "sem servidor PostgreSQL de teste (LUMEXO_TESTE_PG)";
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

    // Runs lumexo to its end; the exit status (-1 when it did not end normally).
    int lumexo(const QStringList &args, const QString &prefixo = QString())
    {
        QProcess p;
        comeca(p, args, prefixo);
        if (!p.waitForFinished(600000))
            return -1;
        m_saida = QString::fromUtf8(p.readAll());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    void comeca(QProcess &p, const QStringList &args, const QString &prefixo = QString())
    {
        p.setProcessChannelMode(QProcess::MergedChannels);
        if (prefixo.isEmpty()) {
            p.start(QStringLiteral(LUMEXO_EXECUTAVEL), args);
        } else {
            QStringList citados;
            for (const QString &a : args)
                citados << u'\'' + a + u'\'';
            p.start("bash", {"-c", prefixo + "; exec '" + QStringLiteral(LUMEXO_EXECUTAVEL) + "' " + citados.join(' ')});
        }
        ASSERT_TRUE(p.waitForStarted());
    }
    QStringList lote(const QString &pasta) const
    {
        return {"lote", m_servidor.isEmpty() ? "--drive" : "--conexao", m_servidor.isEmpty() ? erp : m_servidor, "--pasta", pasta};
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
};

} // namespace

TEST_F(LoteTeste, MortoEmMomentosAoAcasoNaoDeixaMeiaNotaEARetomadaPostaCadaUmaUmaVez)
{
    QRandomGenerator sorteio(20240515);
    for (int k = 0; k < 4 && !pendentes(nfe).isEmpty(); ++k) {
        QProcess p;
        comeca(p, lote(nfe));
        p.waitForFinished(200 + int(sorteio.bounded(900)));
        p.kill();
        p.waitForFinished(10000);
        const QStringList falhas = confere(false);
        EXPECT_TRUE(falhas.isEmpty()) << "após a morte " << k << ":\n" << falhas.join('\n').toStdString();
    }
    retoma(nfe);
    const QStringList falhas = confere(true);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();
}

TEST_F(LoteTeste, DuasEstacoesComPastasDiferentesPostamTudoUmaVez)
{
    const QString outra = m_dir.path() + "/outra";
    QDir().mkpath(outra);
    const QStringList arquivos = pendentes(nfe);
    for (int i = 0; i < arquivos.size(); i += 2)
        ASSERT_TRUE(QFile::rename(nfe + '/' + arquivos[i], outra + '/' + arquivos[i]));
    QProcess a, b;
    comeca(a, lote(nfe));
    comeca(b, lote(outra));
    ASSERT_TRUE(a.waitForFinished(600000));
    ASSERT_TRUE(b.waitForFinished(600000));
    EXPECT_EQ(a.exitCode(), 0) << a.readAll().toStdString();
    EXPECT_EQ(b.exitCode(), 0) << b.readAll().toStdString();
    const QStringList falhas = confere(true);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();
    EXPECT_TRUE(pendentes(nfe).isEmpty() && pendentes(outra).isEmpty());
}

TEST_F(LoteTeste, DiscoCheioNoMeioDoLoteDevolveErroEANotaFica)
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
