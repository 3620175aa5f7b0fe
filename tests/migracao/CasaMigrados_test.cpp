/*
 * Stages an invoice against a store whose registers were migrated from legacy Paradox tables, and
 * checks that the customer and the items are matched rather than registered again. The fixture
 * overrides cadastros to do the setup. It writes an items table and a customers table under a
 * temporary legacy folder, migrates them into the test store with MigracaoErp::migra, and only
 * then runs the base registration. The test then builds the invoice so that its items reach their
 * migrated registers by different routes: barcode for two of them and reference for the third.
 */
#include <QTemporaryDir>

extern "C" {
#include <paradox.h>
}

#include "EscritorParadox.h"
#include "migracao/MigracaoErp.h"
#include "tests/nfe/NFeXmlTeste.h"
#include "tests/staging/PreparacaoTeste.h"

// An invoice staged against a store whose registers came from a legacy ERP: its customer and
// every item are found in the migrated registers, nothing is registered anew.
namespace {

using namespace NFeXmlTeste;

class CasaMigrados : public PreparacaoTeste {
protected:
    void cadastros() override
    {
        ASSERT_TRUE(m_legado.isValid());
        const QString raiz = m_legado.path();
        // The writers create only the table files, so both Sistemas subfolders are made first.
        QDir().mkpath(raiz + QStringLiteral("/Sistemas/ESTOQUE"));
        QDir().mkpath(raiz + QStringLiteral("/Sistemas/CADASTRO"));
        {
            EscritorParadox e(raiz + QStringLiteral("/Sistemas/ESTOQUE/ITENS.DB"),
                              {{"Codigo do Item", pxfAlpha, 10}, {"Tipo do Item", pxfAlpha, 1}, {"Descricao do Item", pxfAlpha, 30},
                               {"Unidade Fiscal", pxfAlpha, 4}, {"Referencia", pxfAlpha, 20}, {"Codigo de Barras", pxfAlpha, 25},
                               {"NCM", pxfAlpha, 8}, {"CSOSN", pxfAlpha, 3}, {"Inativo", pxfAlpha, 1}});
            // Writes one record. The four arguments fill code, description, reference and barcode,
            // and the other fields get the same fixed values for all three items. grava then
            // appends the record and clears the buffer.
            const auto item = [&](const char *codigo, const char *descricao, const char *referencia, const char *barras) {
                const QList<QByteArray> v = {codigo, "P", descricao, "PC", referencia, barras, "62034200", "102", "N"};
                for (int i = 0; i < v.size(); ++i)
                    e.alfa(i, v[i]);
                e.grava();
            };
            item("P0001", "CAMISA", "REF1", "7891000000011");
            // The literal is split after \xc7 because the hex escape would otherwise swallow the
            // following A. Under the table's default 1252 code page this byte comes back as the Ç
            // of the expected CALÇA.
            item("P0002", "CAL\xc7" "A", "REF2", "7891000000028");
            // The third item has no barcode, so the invoice can reach it only through its
            // reference.
            item("P0003", "MEIA", "3456", "");
        }
        {
            EscritorParadox e(raiz + QStringLiteral("/Sistemas/CADASTRO/DESTINAT.DB"),
                              {{"Codigo", pxfAlpha, 4}, {"Tipo", pxfAlpha, 1}, {"Nome Fantasia EmitDest", pxfAlpha, 20}, {"Razao Social", pxfAlpha, 40},
                               {"CGC", pxfAlpha, 18}, {"Tipo Pessoa", pxfAlpha, 10}, {"IE", pxfAlpha, 15}, {"UF", pxfAlpha, 2},
                               {"Cidade", pxfAlpha, 20}, {"Inativo", pxfAlpha, 1}, {"Data_Cadastro", pxfDate, 4}});
            // Ten text values for fields 0 to 9. The CGC is a punctuated CPF that the invoice
            // gives as bare digits.
            const QList<QByteArray> v = {"0150", "C", "MARIA", "MARIA DA CONCEI\xc7\xc3O", "529.982.247-25", "FISICA", "ISENTO", "RJ", "RIO DE JANEIRO", "N"};
            for (int i = 0; i < v.size(); ++i)
                e.alfa(i, v[i]);
            // Field 10 is the date field, written as a day number.
            e.longo(10, 737000);
            e.grava();
        }
        MigracaoErp::Opcoes o;
        o.origem = raiz;
        // A server run supplies a connection string; otherwise the store is the folder of the
        // embedded database.
        o.destino = erp.conexao.isEmpty() ? erp.dir.path() : erp.conexao;
        const MigracaoErp::Relatorio r = MigracaoErp::migra(o);
        // Four rows are expected: three items and one customer. On failure the migration report is
        // printed.
        ASSERT_EQ(r.escritas(), 4) << MigracaoErp::texto(r).toStdString();
        // Called last, so the base registration runs against a store that already holds the
        // migrated rows.
        PreparacaoTeste::cadastros();
    }
    QTemporaryDir m_legado;
};

TEST_F(CasaMigrados, ClienteEItensDaNotaEncontradosNosCadastrosMigrados)
{
    Partes p;
    p.dest = "<dest><CPF>52998224725</CPF><xNome>Maria</xNome><enderDest><xLgr>Rua B</xLgr><nro>20</nro><xBairro>Centro</xBairro>"
             "<cMun>3304557</cMun><xMun>RIO DE JANEIRO</xMun><UF>RJ</UF><CEP>20000000</CEP></enderDest><indIEDest>9</indIEDest></dest>\n";
    p.itens = Item(1, "X9", "10.00") + Item(2, "Y8", "20.00") + Item(3, "0034567890", "30.00"); // ten digits: reference 3456
    // Items 1 and 2 get the barcodes of P0001 and P0002 in place of SEM GTIN. They must then be
    // matched by barcode, because their own codes X9 and Y8 exist in no register.
    p.itens.replace(QStringLiteral("<cProd>X9</cProd><cEAN>SEM GTIN</cEAN>"), QStringLiteral("<cProd>X9</cProd><cEAN>7891000000011</cEAN>"));
    p.itens.replace(QStringLiteral("<cProd>Y8</cProd><cEAN>SEM GTIN</cEAN>"), QStringLiteral("<cProd>Y8</cProd><cEAN>7891000000028</cEAN>"));
    ASSERT_TRUE(carrega(grava("migrados.xml", NfeProc(p)))) << log();
    EXPECT_EQ(cab("Codigo").toString(), QStringLiteral("0150"));
    // A single customer row shows that the CPF found the migrated customer 0150 instead of adding
    // a new one.
    EXPECT_EQ(erp.contaLinhas("N_CADASTRO", "DESTINAT"), 1) << "o cliente migrado foi cadastrado de novo";
    ASSERT_EQ(notaI().RecordCount(), 3);
    const char *esperados[][2] = {{"P0001", "CAMISA"}, {"P0002", "CALÇA"}, {"P0003", "MEIA"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(item(i, "Codigo_do_Item").toString(), QString::fromUtf8(esperados[i][0]));
        EXPECT_EQ(item(i, "Descricao_do_Item").toString(), QString::fromUtf8(esperados[i][1]));
    }
}

} // namespace
