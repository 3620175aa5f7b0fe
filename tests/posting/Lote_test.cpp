#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ConferenciaErp.h"
#include "ProcessoLumexo.h"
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

TEST_F(LoteTeste, DuasEstacoesComPastasDiferentesPostamTudoUmaVez)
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
