#pragma once
// A real ERP store seeded with the registers an invoice needs, a folder for NF-e files and the
// configuration, and the staging of this test (not the process's).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ErpTeste.h"
#include "core/Bibliot.h"
#include "data/DataSetMemoria.h"
#include "staging/Preparacao.h"

// Failures show texts as text.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

class PreparacaoTeste : public ::testing::Test {
protected:
    // The issuer of the documents of tests/nfe/NFeXmlTeste.h.
    static constexpr const char *kCnpjEmitente = "12.345.678/0001-95";

    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        // The working folder c:\tarvo\Lumexo lives below the test's own drive C.
        QDir().mkpath(pasta.path() + QStringLiteral("/C/tarvo/Lumexo"));
        qputenv("LUMEXO_DRIVE_C", QFile::encodeName(pasta.path() + QStringLiteral("/C")));
        QDir().mkpath(pastaNFe());
        prep.Estado.ArquivoConfiguracao = pasta.path() + QStringLiteral("/TarvoLumexoVenda.ini");
        prep.Estado.PastaBaseLogs = pasta.path() + QLatin1Char('/');
        configura(QStringLiteral("DESTIN"), QStringLiteral("001"));
        configura(QStringLiteral("REPR"), QStringLiteral("0007"));
        configura(QStringLiteral("TBPRECO"), QStringLiteral("TAB01"));
        configura(QStringLiteral("TRANSPORT"), QStringLiteral("0003"));
        configura(QStringLiteral("CONDPAGTO"), QStringLiteral("02"));
        cadastros();
    }
    void TearDown() override { qunsetenv("LUMEXO_DRIVE_C"); }

    // The registers every invoice of the tests meets.
    virtual void cadastros()
    {
        erp.insere("N_CADASTRO", "EMPRESAS", {{"Codigo da Empresa", "0001"}, {"Nome Fantasia Empresa", "LOJA CENTRO"},
                                              {"CGC Empresa", kCnpjEmitente}, {"UF Empresa", "SP"}, {"Tipo da Empresa", "NORMAL"}});
        erp.insere("N_VENDAS", "P_FATURA", {{"Codigo_Empresa", "0001"}, {"Tabela_Preco", "TPF01"}, {"Codigo_Conta_Caixa", "0100"}});
        erp.insere("N_VENDAS", "DESTIN", {{"Codigo da Destinacao", "001"}, {"Descricao da Destinacao", "VENDA"}, {"CFO", "5405"},
                                          {"Tipo Movimento Estoque", "S"}, {"IndPres", "1"}, {"Gera Duplicata", "S"},
                                          {"Atualiza Estoque", "S"}});
        erp.insere("N_VENDAS", "CONDPGTO", {{"Condicao de Pagamento", "02"}, {"Descricao CondPagto", "30/60 DIAS"}, {"Tipo de Pagamento", "P"}});
        erp.insere("N_VENDAS", "TRANSPOR", {{"Codigo da Transportadora", "0003"}, {"Nome Fantasia Transport", "RAPIDO"},
                                            {"Placa do Veiculo", "ABC1D23"}, {"UF Veiculo", "SP"}, {"RNTC Veiculo", "123456"}});
        erp.insere("N_CADASTRO", "REPRESEN", {{"Codigo do Representante", "0007"}, {"Nome Fantasia Represent", "VENDEDOR SETE"},
                                              {"Comissao do Representante", 2.5}});
        erp.insere("N_CADASTRO", "P_DEST", {{"Outros_Inicial", "0001"}, {"Outros_Final", "0999"}, {"Cliente_Inicial", "0100"},
                                            {"Cliente_Final", "0199"}, {"Fornecedor_Inicial", "0200"}, {"Fornecedor_Final", "0299"},
                                            {"Reutiliza_Cod", "S"}});
    }

    void configura(const QString &chave, const QString &valor) { prep.Estado.GravaConfiguracao(QStringLiteral("CONFIG"), chave, valor); }
    QString pastaNFe() const { return pasta.path() + QStringLiteral("/NFe"); }

    // Writes a file into the NF-e folder and returns its path.
    QString grava(const QString &nome, const QByteArray &conteudo)
    {
        const QString caminho = pastaNFe() + QLatin1Char('/') + nome;
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size())
            ADD_FAILURE() << "não gravou " << caminho.toStdString();
        return caminho;
    }
    QString grava(const QString &nome, const QString &conteudo) { return grava(nome, conteudo.toUtf8()); }

    // Rebuilds the staging datasets and loads a file in folder mode (refusals logged).
    bool carrega(const QString &caminho)
    {
        prep.RecriaDatasets();
        return prep.CarregaNotaFiscal(caminho);
    }

    TDataSetMemoria &notaC() { return prep.Datasets.NotaC(); }
    TDataSetMemoria &notaI() { return prep.Datasets.NotaI(); }
    TDataSetMemoria &notaR() { return prep.Datasets.NotaR(); }
    TDataSetMemoria &notaV() { return prep.Datasets.NotaV(); }
    // A staged value of row `linha` (0-based).
    static QVariant valor(TDataSetMemoria &ds, int linha, const char *campo)
    {
        const int i = ds.FieldIndex(QString::fromLatin1(campo));
        EXPECT_GE(i, 0) << campo;
        return ds.ValorNaLinha(linha, i);
    }
    QVariant cab(const char *campo) { return valor(notaC(), 0, campo); }

    // Expected value of a staged field: text compared exactly, numbers as floating point, dates as
    // dates; a null expectation is an empty field (null or empty text).
    struct Campo {
        const char *nome;
        QVariant valor;
    };
    static void confere(TDataSetMemoria &ds, int linha, const QList<Campo> &campos)
    {
        ASSERT_LT(linha, ds.RecordCount()) << ds.objectName().toStdString();
        for (const Campo &c : campos) {
            SCOPED_TRACE(ds.objectName().toStdString() + " linha " + std::to_string(linha) + " " + c.nome);
            const QVariant v = valor(ds, linha, c.nome);
            switch (c.valor.typeId()) {
            case QMetaType::Double:
            case QMetaType::Int:
                EXPECT_NEAR(v.toDouble(), c.valor.toDouble(), 1e-9) << v.toString().toStdString();
                break;
            case QMetaType::QDate:
                EXPECT_EQ(v.toDate(), c.valor.toDate());
                break;
            case QMetaType::UnknownType:
                EXPECT_TRUE(v.isNull() || v.toString().isEmpty()) << v.toString().toStdString();
                break;
            default:
                EXPECT_EQ(v.toString(), c.valor.toString());
            }
        }
    }
    QVariant item(int linha, const char *campo) { return valor(notaI(), linha, campo); }

    // Lines of the activity log that contain the text.
    QStringList linhasCom(const QString &texto) const { return erp.linhasLog().filter(texto); }
    std::string log() const { return erp.linhasLog().join(QLatin1Char('\n')).toStdString(); }

    ErpTeste erp;
    QTemporaryDir pasta;
    TPreparacao prep{&erp.ui};
};
