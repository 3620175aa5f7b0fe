#include "PreparacaoTeste.h"
#include "tests/nfe/NFeXmlTeste.h"

// The recipient and the products: found in the ERP's registers or registered, and copied into the
// staged invoice.
namespace {

using namespace NFeXmlTeste;

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

// A recipient element with a CPF or CNPJ (or neither), in a city and state.
QString destinatario(const QString &documento, const QString &nome, const QString &municipio = "RIO DE JANEIRO",
                     const QString &uf = "RJ", const QString &cMun = "3304557")
{
    return QString("<dest>%1<xNome>%2</xNome><enderDest><xLgr>Rua das Flores</xLgr><nro>12</nro><xCpl>apto 3</xCpl>"
                   "<xBairro>Centro</xBairro><cMun>%3</cMun><xMun>%4</xMun><UF>%5</UF><CEP>1310100</CEP>"
                   "<fone>2133334444</fone></enderDest><indIEDest>1</indIEDest><IE>778899</IE></dest>\n")
        .arg(documento, nome, cMun, municipio, uf);
}

class CasaDestinatario : public PreparacaoTeste {
protected:
    // The customer register's row of a CGC: Codigo, Tipo Pessoa, IE, CGC, Endereco, CEP.
    QVariantList cliente(const QString &cgc)
    {
        const auto linhas = erp.consulta("N_CADASTRO", "select \"Codigo\", \"Tipo Pessoa\", \"IE\", \"CGC\", \"Endereco\", \"CEP\", "
                                                       "\"Situacao do Cliente\", \"Inativo\", \"Pais\" "
                                                       "from \":N_CADASTRO:DESTINAT\" where \"CGC\" = :c",
                                         {{"c", cgc}});
        return linhas.value(0);
    }
};

// A new customer gets the next code of the customer interval; a CPF is a person exempt of state
// registration, a CNPJ a company with the document's, and a buyer without either has neither.
TEST_F(CasaDestinatario, NovoClientePeloTipoDeDocumento)
{
    const struct {
        const char *nome;
        QString dest;
        const char *cgc;
        const char *codigo;
        QVariant tipoPessoa, ie;
    } casos[] = {
        {"cpf", destinatario("<CPF>52998224725</CPF>", "Maria"), "529.982.247-25", "0100", "FISICA", "ISENTO"},
        {"cnpj", destinatario("<CNPJ>11222333000181</CNPJ>", "Empresa Cliente"), "11.222.333/0001-81", "0101", "JURIDICA", "778899"},
        {"alfanumerico", destinatario("<CNPJ>12ABC34501DE35</CNPJ>", "Nova Empresa"), "12.ABC.345/01DE-35", "0102", "JURIDICA", "778899"},
        {"estrangeiro", destinatario("<idEstrangeiro>X1</idEstrangeiro>", "Buyer Inc", "EXTERIOR", "EX", "9999999"), "-..", "0103",
         "", ""},
    };
    int numero = 200;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        Partes p;
        p.dest = c.dest;
        p.ide.replace("<nNF>123</nNF>", QString("<nNF>%1</nNF>").arg(++numero));
        p.id = "NFe3519051234567800019555001000000" + QString::number(numero) + "100000123" + QString::number(numero % 10);
        ASSERT_TRUE(carrega(grava(QString("%1.xml").arg(c.nome), NFe(p)))) << log();
        const QVariantList linha = cliente(c.cgc);
        ASSERT_FALSE(linha.isEmpty()) << log();
        EXPECT_EQ(linha[0].toString(), c.codigo);
        EXPECT_EQ(linha[1].toString(), c.tipoPessoa.toString());
        EXPECT_EQ(linha[2].toString(), c.ie.toString());
        EXPECT_EQ(linha[4].toString().trimmed(), "RUA DAS FLORES, 12 APTO 3");
        EXPECT_EQ(linha[5].toString(), "01.310-100");
        EXPECT_EQ(linha[6].toString(), "BOM");
        EXPECT_EQ(linha[7].toString(), "N");
        EXPECT_EQ(linha[8].toString(), "BRASIL");
        // The header shows the register's row.
        EXPECT_EQ(cab("Codigo").toString(), c.codigo);
        EXPECT_EQ(cab("CGC").toString(), c.cgc);
        EXPECT_EQ(cab("Tipo").toString(), "C");
    }
}

// A known customer keeps its register, gets the configured representative and that
// representative's commission; the representative's name shown stays the customer's.
TEST_F(CasaDestinatario, ClienteConhecidoRecebeORepresentantePadrao)
{
    erp.insere("N_CADASTRO", "DESTINAT", {{"Codigo", "0042"}, {"Tipo", "C"}, {"Razao Social", "CLIENTE ANTIGO"},
                                          {"CGC", "123.456.789-09"}, {"Tipo Pessoa", "FISICA"}, {"Consumidor Final", "S"},
                                          {"Codigo do Representante", "0005"}, {"Nome Fantasia Represent", "OUTRO VENDEDOR"}});
    ASSERT_TRUE(carrega(grava("nota.xml", NfeProc()))) << log();
    EXPECT_EQ(erp.contaLinhas("N_CADASTRO", "DESTINAT"), 1);
    EXPECT_EQ(cab("Codigo").toString(), "0042");
    EXPECT_EQ(cab("Razao_Social").toString(), "CLIENTE ANTIGO");
    EXPECT_EQ(cab("Consumidor_Final").toString(), "S");
    EXPECT_EQ(cab("Codigo_do_Representante").toString(), "0007");
    EXPECT_DOUBLE_EQ(cab("Comissao_do_Representante").toDouble(), 2.5);
    EXPECT_EQ(cab("Nome_Fantasia_Represent").toString(), "OUTRO VENDEDOR");
    EXPECT_TRUE(linhasCom("Emitente cadastrado").isEmpty());
}

// An issuer with an alphanumeric CNPJ is the company registered under it, letters and all.
TEST_F(CasaDestinatario, EmitenteComCnpjAlfanumerico)
{
    erp.insere("N_CADASTRO", "EMPRESAS", {{"Codigo da Empresa", "0002"}, {"Nome Fantasia Empresa", "NOVA"}, {"CGC Empresa", "12.ABC.345/01DE-35"}});
    Partes p;
    p.emitente.replace("<CNPJ>12345678000195</CNPJ>", "<CNPJ>12ABC34501DE35</CNPJ>");
    p.id = "NFe351905" "12ABC34501DE35" "550010000001231000001234";
    ASSERT_TRUE(carrega(grava("alfa.xml", NFe(p)))) << log();
    EXPECT_EQ(cab("Codigo_da_Empresa").toString(), "0002");
    // Without the protocol the key comes from the Id, letters kept, so the duplicate check has it.
    EXPECT_EQ(cab("Chave_Acesso_NFe").toString(), "35190512ABC34501DE35550010000001231000001234");
    erp.insere("N_VENDAS", "NOTAC", {{"Codigo da Empresa", "0002"}, {"Numero do Documento", "000123"}, {"Serie do Documento", "1"},
                                     {"Chave_Acesso_NFe", "35190512ABC34501DE35550010000001231000001234"}});
    EXPECT_FALSE(carrega(grava("alfa2.xml", NFe(p))));
    EXPECT_TRUE(prep.UltimaCarga().Motivo.contains(u8("Nota já existe no sistema"))) << log();
}

// A city whose name is longer than the register's column is registered as the column keeps it,
// and found again by that name on the next load instead of failing as a duplicate.
TEST_F(CasaDestinatario, CidadeDeNomeLongoEncontradaNaSegundaCarga)
{
    Partes p;
    p.dest = destinatario("<CPF>52998224725</CPF>", "Maria", "Sao Jose do Rio Preto", "SP", "3549805");
    ASSERT_TRUE(carrega(grava("a.xml", NFe(p)))) << log();
    p.ide.replace("<nNF>123</nNF>", "<nNF>124</nNF>");
    p.id = "NFe35190512345678000195550010000001241000001235";
    ASSERT_TRUE(carrega(grava("b.xml", NFe(p)))) << log();
    const auto cidades = erp.consulta("N_CADASTRO", "select \"Cidade\", \"UF\", \"Codigo_UF\" from \":N_CADASTRO:CIDADES\"");
    ASSERT_EQ(cidades.size(), 1);
    EXPECT_EQ(cidades[0], (QVariantList{"SAO JOSE DO RIO PRET", "SP", 35}));
    EXPECT_EQ(cab("Cidade").toString(), "SAO JOSE DO RIO PRET");
    EXPECT_EQ(linhasCom(u8("Cidade cadastrada")).size(), 1) << log();
}

// With the customer codes exhausted nothing is registered and the load is refused with the
// system's line; the same happens, with its own line, when the register refuses the new row.
TEST_F(CasaDestinatario, SemCodigoOuCadastroRecusado)
{
    erp.executa("N_CADASTRO", "update \":N_CADASTRO:P_DEST\" set \"Cliente_Inicial\" = '0100', \"Cliente_Final\" = '0100'");
    erp.insere("N_CADASTRO", "DESTINAT", {{"Codigo", "0100"}, {"CGC", "000.000.000-00"}});
    EXPECT_FALSE(carrega(grava("nota.xml", NfeProc())));
    const QString texto = u8("Fim dos códigos disponíveis! Não é possível cadastrar Cliente.");
    EXPECT_EQ(linhasCom(u8("Erro   : ") + texto).size(), 1) << log();
    EXPECT_EQ(prep.UltimaCarga().Motivo, texto);
    EXPECT_EQ(prep.UltimaCarga().Situacao, TSituacaoCarga::Recusada);
    EXPECT_EQ(linhasCom("Arquivo carregado !").size(), 1); // the closing line in every case
    EXPECT_EQ(erp.contaLinhas("N_CADASTRO", "DESTINAT"), 1);
    EXPECT_TRUE(notaV().IsEmpty());
}

class CasaItens : public PreparacaoTeste {
protected:
    void cadastros() override
    {
        PreparacaoTeste::cadastros();
        const auto produto = [this](const char *codigo, const char *barras, const char *referencia, const char *inativo,
                                    const char *descricao) {
            erp.insere("N_ESTOQUE", "ITENS", {{"Codigo do Item", codigo}, {"Tipo do Item", "P"}, {"Descricao do Item", descricao},
                                              {"Codigo da Cor_Tecido", "01"}, {"Descricao da Cor_Tecido", "AZUL"}, {"DTamanho", "M"},
                                              {"Unidade Fiscal", "PC"}, {"Referencia", referencia}, {"Codigo de Barras", barras},
                                              {"NCM", "62034200"}, {"CSOSN", "102"}, {"Inativo", inativo}});
        };
        produto("P0001", "7891000000011", "REF1", "N", "CAMISA");
        produto("P0002", "7891000000028", "REF2", "N", "CALCA");
        produto("P0003", "7891000000035", "12345", "S", "BERMUDA INATIVA");
        produto("P0004", "", "3456", "N", "MEIA");
        produto("P0005", "", "", "N", "SEM REFERENCIA");
        produto("P0006", "7891000000042", "123456789", "N", "BONE");
        erp.insere("N_ESTOQUE", "ITEN_BAR", {{"Codigo de Barras", "7899999999991"}, {"Codigo do Item", "P0002"}});
        erp.insere("N_ESTOQUE", "NCM", {{"NCM", "61091000"}});
    }

    // An item with a bar code and product code.
    static QString itemCom(int n, const QString &cEAN, const QString &cProd, const QString &extra = {})
    {
        QString det = Item(n, cProd, "10.00", {}, extra);
        det.replace("<cEAN>SEM GTIN</cEAN>", "<cEAN>" + cEAN + "</cEAN>");
        return det;
    }
};

TEST_F(CasaItens, ProdutoPorCodigoDeBarrasOuPorReferencia)
{
    const QString servico = "<ISSQN><vBC>10.00</vBC><vAliq>5.00</vAliq><vISSQN>0.50</vISSQN><cMunFG>3550308</cMunFG>"
                            "<cListServ>14.01</cListServ><indISS>1</indISS><indIncentivo>2</indIncentivo></ISSQN>";
    Partes p;
    p.itens = itemCom(1, "7891000000011", "X9")            // bar code of a product
        + itemCom(2, "7899999999991", "X9")                // an extra bar code of a product
        + itemCom(3, "7891000000035", "12345ABC")          // bar code of an inactive product: nothing copied
        + itemCom(4, "SEM GTIN", "12345ABC")               // reference 12345 (inactive, still copied)
        + itemCom(5, "", "0034567890")                     // ten digits: reference 3456
        + itemCom(6, "SEM GTIN", "123456789")              // nine digits: the whole code
        + itemCom(7, "SEM GTIN", "ABC")                    // no reference: matches nothing
        + itemCom(8, "7890000000000", "ZZ", servico);      // unknown bar code, service without NCM registration
    p.itens.replace("<NCM>61091000</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>1.0000</qCom><vUnCom>10.00</vUnCom><vProd>10.00</vProd>"
                    "<cEANTrib>SEM GTIN</cEANTrib><uTrib>UN</uTrib><qTrib>1.0000</qTrib><vUnTrib>10.00</vUnTrib><indTot>1</indTot></prod>"
                    "<imposto><vTotTrib>0.50</vTotTrib><ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>10.00</vBC>"
                    "<pICMS>18.00</pICMS><vICMS>1.80</vICMS></ICMS00></ICMS><ISSQN>",
                    "<NCM>00</NCM><CFOP>5933</CFOP><uCom>UN</uCom><qCom>1.0000</qCom><vUnCom>10.00</vUnCom><vProd>10.00</vProd>"
                    "<cEANTrib>SEM GTIN</cEANTrib><uTrib>UN</uTrib><qTrib>1.0000</qTrib><vUnTrib>10.00</vUnTrib><indTot>1</indTot></prod>"
                    "<imposto><vTotTrib>0.50</vTotTrib><ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>10.00</vBC>"
                    "<pICMS>18.00</pICMS><vICMS>1.80</vICMS></ICMS00></ICMS><ISSQN>");
    ASSERT_TRUE(carrega(grava("itens.xml", NfeProc(p)))) << log();
    ASSERT_EQ(notaI().RecordCount(), 8);

    const struct {
        const char *codigo, *descricao, *referencia, *barrasCad, *csosn;
    } esperado[] = {
        {"P0001", "CAMISA", "REF1", "7891000000011", "102"},
        {"P0002", "CALCA", "REF2", "7891000000028", "102"},
        {"", "", "", "", ""},
        {"P0003", "BERMUDA INATIVA", "12345", "", ""},
        {"P0004", "MEIA", "3456", "", ""},
        {"P0006", "BONE", "123456789", "", ""},
        {"", "", "", "", ""},
        {"", "", "", "", ""},
    };
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(item(i, "Codigo_do_Item").toString(), esperado[i].codigo);
        EXPECT_EQ(item(i, "Descricao_do_Item").toString(), esperado[i].descricao);
        EXPECT_EQ(item(i, "Referencia").toString(), esperado[i].referencia);
        EXPECT_EQ(item(i, "CD_Barras_Item_CAD").toString(), esperado[i].barrasCad);
        EXPECT_EQ(item(i, "CSOSN").toString(), esperado[i].csosn);
        EXPECT_EQ(item(i, "CFO").toString(), i == 7 ? "5933" : "5102");
        EXPECT_EQ(item(i, "PIS_CST_Aux").toString(), "C");
    }
    // A match copies the product's colour, size, unit and NCM; no match leaves the document's unit
    // and NCM out, and the inactive product found by bar code leaves the document's values.
    EXPECT_EQ(item(0, "Tamanho").toString(), "M");
    EXPECT_EQ(item(0, "Unidade_Fiscal").toString(), "PC");
    EXPECT_EQ(item(0, "NCM").toString(), "62034200");
    EXPECT_EQ(item(2, "Unidade_Fiscal").toString(), "UN");
    EXPECT_EQ(item(2, "NCM").toString(), "61091000");
    EXPECT_EQ(item(6, "Unidade_Fiscal").toString(), "");
    // The service item: ISSQN staged, its NCM never registered.
    EXPECT_EQ(item(7, "Tributacao_de_ISSQN").toString(), "D");
    EXPECT_DOUBLE_EQ(item(7, "Codigo_Servico").toDouble(), 1401.0);
    EXPECT_DOUBLE_EQ(item(7, "ISSQN_Municipio").toDouble(), 3550308.0);
    EXPECT_TRUE(linhasCom("NCM 00 ").isEmpty()) << log();
    EXPECT_EQ(erp.contaLinhas("N_ESTOQUE", "NCM"), 1); // 61091000 was there already
}

// A new NCM is registered once, with its attention line; a code longer than the register's key is
// reported and left out instead of stopping the load.
TEST_F(CasaItens, NcmNovoRegistradoUmaVez)
{
    Partes p;
    p.itens = itemCom(1, "SEM GTIN", "A1") + itemCom(2, "SEM GTIN", "B2") + itemCom(3, "SEM GTIN", "C3");
    p.itens.replace("<NCM>61091000</NCM>", "<NCM>62034200</NCM>");
    p.itens.replace("<cProd>C3</cProd><cEAN>SEM GTIN</cEAN><xProd>PRODUTO C3</xProd><NCM>62034200</NCM>",
                    "<cProd>C3</cProd><cEAN>SEM GTIN</cEAN><xProd>PRODUTO C3</xProd><NCM>6203420099</NCM>");
    ASSERT_TRUE(carrega(grava("ncm.xml", NfeProc(p)))) << log();
    EXPECT_EQ(linhasCom(u8("Atenção: NCM 62034200 não cadastrado no sistema")).size(), 1) << log();
    EXPECT_EQ(linhasCom(u8("Atenção: NCM 6203420099 não cadastrado no sistema")).size(), 1) << log();
    EXPECT_EQ(erp.consulta("N_ESTOQUE", "select count(*) from \":N_ESTOQUE:NCM\" where \"NCM\" = '62034200'")[0][0].toInt(), 1);
    EXPECT_EQ(erp.contaLinhas("N_ESTOQUE", "NCM"), 2);
}

} // namespace
