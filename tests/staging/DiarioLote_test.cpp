#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "staging/DiarioLote.h"

namespace {

class DiarioLoteTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        pasta = m_dir.path() + "/NFe";
        destino = pasta + "/Importado/2025.05";
        QDir().mkpath(pasta);
        for (const char *nome : {"a.xml", "b.xml", "c.xml"})
            cria(pasta + '/' + nome);
    }
    static void cria(const QString &caminho)
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<nfeProc/>");
    }
    TArquivoAConfirmar entrada(const QString &nome, const QString &chave) const
    {
        return {pasta + '/' + nome, destino, chave, "0001", "000123", "1"};
    }
    QStringList diarios() const { return QDir(pasta).entryList({".lumexo-lote-*"}, QDir::Files | QDir::Hidden); }
    // Finishes the folder with the invoices of these keys in the ERP.
    QStringList conclui(const QSet<QString> &noErp) const
    {
        return TDiarioLote::Conclui(pasta, [&](const TArquivoAConfirmar &a) { return noErp.contains(a.Chave); });
    }

    QTemporaryDir m_dir;
    QString pasta, destino;
};

} // namespace

// While its batch holds it, a journal is nobody else's; once released without being deleted (the
// process died after the commit), the next batch moves the files whose invoices are in the ERP and
// leaves the others, and the journal goes.
TEST_F(DiarioLoteTeste, SoODiarioSoltoEConcluidoEMoveSoAsNotasNoErp)
{
    {
        TDiarioLote diario;
        ASSERT_EQ(diario.Escreve(pasta, {entrada("a.xml", "KA"), entrada("b.xml", "KB")}), QString());
        ASSERT_EQ(diarios().size(), 1);
        EXPECT_TRUE(TDiarioLote::EhDiario(diarios().first()));
        EXPECT_TRUE(conclui({"KA", "KB"}).isEmpty());
        EXPECT_TRUE(QFile::exists(pasta + "/a.xml"));
        EXPECT_EQ(diarios().size(), 1);
    }
    EXPECT_EQ(conclui({"KA"}), QStringList{pasta + "/a.xml"});
    EXPECT_FALSE(QFile::exists(pasta + "/a.xml"));
    EXPECT_TRUE(QFile::exists(destino + "/a.xml"));
    EXPECT_TRUE(QFile::exists(pasta + "/b.xml"));
    EXPECT_TRUE(diarios().isEmpty());
}

// Deleted after the moves; two transactions of one process have journals of their own; a move that
// fails keeps the journal, and a later run makes the move.
TEST_F(DiarioLoteTeste, ApagadoDepoisDasMudancasEMantidoQuandoUmaFalha)
{
    {
        TDiarioLote primeiro, segundo;
        ASSERT_EQ(primeiro.Escreve(pasta, {entrada("a.xml", "KA")}), QString());
        ASSERT_EQ(segundo.Escreve(pasta, {entrada("b.xml", "KB")}), QString());
        EXPECT_EQ(diarios().size(), 2);
        primeiro.Apaga();
        EXPECT_EQ(diarios().size(), 1);
    }
    // The month folder's name is taken by a file: the move cannot be made.
    QDir().mkpath(pasta + "/Importado");
    cria(destino);
    EXPECT_TRUE(conclui({"KA", "KB"}).isEmpty());
    EXPECT_TRUE(QFile::exists(pasta + "/b.xml"));
    EXPECT_EQ(diarios().size(), 1);
    ASSERT_TRUE(QFile::remove(destino));
    EXPECT_EQ(conclui({"KA", "KB"}), QStringList{pasta + "/b.xml"});
    EXPECT_TRUE(QFile::exists(destino + "/b.xml"));
    EXPECT_TRUE(diarios().isEmpty());
}

// A journal that is not one (empty, cut short) moves nothing and does not stop the batch.
TEST_F(DiarioLoteTeste, DiarioIlegivelNaoMoveNada)
{
    for (const QByteArray &conteudo : {QByteArray(), QByteArray("{\"arquivos\":[{\"origem\":\""), QByteArray("lixo")}) {
        SCOPED_TRACE(conteudo.toStdString());
        QFile f(pasta + "/.lumexo-lote-x-1-1.pendentes");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        f.close();
        EXPECT_TRUE(conclui({"KA"}).isEmpty());
        EXPECT_TRUE(QFile::exists(pasta + "/a.xml"));
    }
}
