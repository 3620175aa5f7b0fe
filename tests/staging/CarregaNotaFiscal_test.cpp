/*
 * Tests that loading one invoice file (NF-e XML with or without its protocol, or the TXT layout)
 * fills the staging datasets, the ERP registers, the log and the window, or refuses the file. Each
 * test builds a document with the NFeXmlTeste builders, edits parts of it, and writes it with
 * grava. It then calls carrega and reads the results back through cab, item, valor and the
 * notaC/notaI/notaV/notaR datasets. Refusals are checked twice: once in batch mode, which answers
 * false and logs, and once in single-file mode, which throws ELumexo.
 */
#include "PreparacaoTeste.h"
#include "tests/nfe/NFeXmlTeste.h"

#include "core/Erro.h"

// One file from disk into the staging datasets: the header, items and installments in the ERP's
// codes, the refusals, and the ERP registers the staging needs.
namespace {

using namespace NFeXmlTeste;

// Turns a UTF-8 literal into a QString, so the accented texts expected from the system (º, ã, ç)
// compare as the same characters.
QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

// An empty fixture, so that TEST_F can name these tests after the loader while using
// PreparacaoTeste's datasets, ERP and helpers.
class CarregaNotaFiscal : public PreparacaoTeste {};

TEST_F(CarregaNotaFiscal, NotaAutorizadaPreparadaNoFormatoDoErp)
{
    // Read before the load, so the ternary below can accept either this day or the next.
    const QDate dia = QDate::currentDate();
    ASSERT_TRUE(carrega(grava("nota.xml", NfeProc()))) << log();
    // The day of the load: the test's start, or the next day when it ran across midnight.
    const QDate inclusao = cab("Data_Inclusao").toDate() == dia.addDays(1) ? dia.addDays(1) : dia;

    // Header: the document's values, the configuration's defaults and the registers' rows.
    const QList<QPair<const char *, QVariant>> cabecalho = {
        {"Codigo_da_Empresa", "0001"},
        {"Numero_do_Documento", "000123"},
        {"Serie_do_Documento", "1"},
        {"Nome_Fantasia_Empresa", "LOJA CENTRO"},
        {"Codigo_do_Documento", "NFE1"},
        {"Tipo_do_Documento", "NFE"},
        {"Data_de_Emissao", QDate(2019, 5, 2)},
        {"Data_de_Saida", QDate(2019, 5, 3)},
        {"Hora_de_Saida", "08:00"},
        {"Codigo_da_Destinacao", "001"},
        {"CFO", "5102"}, // the first item's, not the destination's 5405
        {"Tipo_Movimento_Estoque", "S"},
        {"Atualiza_Estoque", "S"},
        {"IndPres", "1"},
        {"Descricao_da_Destinacao", "VENDA DE MERCADORIA"},
        {"Codigo_da_Tabela", "TAB01"},
        {"Tipo_de_Pagamento", "P"},
        {"Chave_Acesso_NFe", "35190512345678000195550010000001231000001234"},
        {"Valor_Mercadoria", 30.0},
        {"Valor_Desconto", 1.5},
        {"Valor_Mercadoria_Liquido", 28.5},
        {"Valor_BCICMS", 30.0},
        {"Valor_ICMS", 5.4},
        {"Valor_Nota_Fiscal", 28.5},
        {"Condicao_de_Pagamento", "02"},
        {"Descricao_CondPagto", "30/60 DIAS"},
        {"Frete_Incluso_na_Nota", ":"},
        {"Frete_por_Conta", "0"},
        {"Codigo_da_Transportadora", "0003"},
        {"Nome_Fantasia_Transport", "RAPIDO"},
        {"Placa_do_Veiculo", "ABC1D23"},
        {"UF_Veiculo", "SP"},
        {"RNTC_Veiculo", "123456"},
        {"Data_Inclusao", inclusao},
        // The new customer, as registered.
        {"Codigo", "0100"},
        {"Tipo", "C"},
        {"Nome_Fantasia_EmitDest", "FULANO DE TAL"},
        {"Razao_Social", "FULANO DE TAL"},
        {"Endereco", "RUA B, 20"},
        {"Bairro", "JARDIM"},
        {"CEP", "20.000-000"},
        {"Cidade", "RIO DE JANEIRO"},
        {"UF", "RJ"},
        {"Tipo_Pessoa", "FISICA"},
        {"CGC", "123.456.789-09"},
        {"IE", "ISENTO"},
        {"Consumidor_Final", "N"},
        {"Codigo_do_Representante", ""},
        {"Forma_de_Pagamento", "DN"},
        {"Composicao_de_Dias", "30/60"},
        {"Numero_de_Parcelas", 2},
    };
    // The header is a single row; the loop below reads its fields through cab.
    ASSERT_EQ(notaC().RecordCount(), 1);
    // Each expected value's type picks the comparison. Doubles use EXPECT_DOUBLE_EQ, dates compare
    // as dates, and all others, ints included, compare as text; for example Numero_de_Parcelas 2
    // is checked as "2". Header text is trimmed first, so padding in a stored field does not fail
    // it; the items' text below is compared untrimmed.
    for (const auto &[campo, esperado] : cabecalho) {
        SCOPED_TRACE(campo);
        const QVariant v = cab(campo);
        if (esperado.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(v.toDouble(), esperado.toDouble());
        else if (esperado.typeId() == QMetaType::QDate)
            EXPECT_EQ(v.toDate(), esperado.toDate());
        else
            EXPECT_EQ(v.toString().trimmed(), esperado.toString());
    }

    // Items: nothing matches (the codes start with a letter), so the document's values stand.
    ASSERT_EQ(notaI().RecordCount(), 2);
    // The expected figures agree with each other. 10 × 18% gives the ICMS of 1.8. 10 × 1.65% gives
    // 0.165, expected as 0.17. The header's 30.0 is this item's 10.0 plus the second item's 20.0,
    // and 30.0 less the 1.5 discount is the 28.5 net value.
    const QList<QPair<const char *, QVariant>> item1 = {
        {"Codigo_da_Empresa", "0001"},  {"Numero_do_Documento", "000123"}, {"Serie_do_Documento", "1"},
        {"Item_do_Documento", 1},       {"Codigo_do_Item", ""},            {"Codigo_do_Item_Nota", "A1"},
        {"Descricao_do_Item_Nota", "PRODUTO A1"}, {"CD_Barras_Item_Nota", "SEM GTIN"},
        {"Quantidade", 1.0},            {"Unidade_Fiscal", ""},             {"Preco_Unitario", 10.0},
        {"Preco_Total", 10.0},          {"Codigo_da_Tabela", "TPF01"},      {"CFO", "5102"},
        {"Tipo_Tributacao", "000"},     {"Tributacao_de_ICMS", "D"},        {"CSOSN", ""},
        {"ICMS_BC", 10.0},              {"Aliquota_de_ICMS", 18.0},         {"Valor_do_ICMS", 1.8},
        {"Tributacao_de_IPI", "D"},     {"Valor_do_IPI", 0.0},              {"IPI_CST", "00"},
        {"Tributacao_de_ISSQN", "N"},   {"Tributacao_de_ISSQN_Aux", "N"},
        {"PIS_CST", "01"},              {"PIS_CST_Aux", "C"},               {"PIS_BC", 10.0},
        {"PIS_Aliquota", 1.65},         {"PIS_Valor", 0.17},                {"COFINS_CST", "01"},
        {"COFINS_CST_Aux", "C"},        {"COFINS_Valor", 0.76},             {"NCM", ""},
    };
    // Here the same type-driven comparison runs without trimming, so a field must match its
    // expected text exactly.
    for (const auto &[campo, esperado] : item1) {
        SCOPED_TRACE(campo);
        const QVariant v = item(0, campo);
        if (esperado.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(v.toDouble(), esperado.toDouble());
        else
            EXPECT_EQ(v.toString(), esperado.toString());
    }
    // Only the fields that tell the second item apart are checked; its 20.0 and the first item's
    // 10.0 make up the header's 30.0.
    EXPECT_EQ(item(1, "Codigo_do_Item_Nota").toString(), "B2");
    EXPECT_DOUBLE_EQ(item(1, "Preco_Total").toDouble(), 20.0);

    // Installments: one per duplicate, carrying the invoice's key.
    ASSERT_EQ(notaV().RecordCount(), 2);
    // Expected installments in order. The due dates lie 30 and 60 days after the 2019-05-02
    // emission: May 2 to June 1 is 30 days, and June 1 to July 1 is 30 more.
    const struct {
        const char *sequencia;
        QDate data;
        int dias;
    } parcelas[] = {{"1", QDate(2019, 6, 1), 30}, {"2", QDate(2019, 7, 1), 60}};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(valor(notaV(), k, "Sequencia").toString(), parcelas[k].sequencia);
        EXPECT_EQ(valor(notaV(), k, "Data").toDate(), parcelas[k].data);
        EXPECT_EQ(valor(notaV(), k, "Numero_de_Dias").toInt(), parcelas[k].dias);
        // Both installments carry half of the 28.5 invoice value, 14.25 each.
        EXPECT_DOUBLE_EQ(valor(notaV(), k, "Valor").toDouble(), 14.25);
        EXPECT_EQ(valor(notaV(), k, "Forma_de_Pagamento").toString(), "DN");
        // The account is the code the new customer got in the header's Codigo field, 0100.
        EXPECT_EQ(valor(notaV(), k, "Codigo_da_Conta").toString(), "0100");
        EXPECT_EQ(valor(notaV(), k, "Codigo_da_Empresa").toString(), "0001");
        EXPECT_EQ(valor(notaV(), k, "Numero_do_Documento").toString(), "000123");
        EXPECT_EQ(valor(notaV(), k, "Serie_do_Documento").toString(), "1");
    }

    // Compared exactly, including the space after the name and the final newline.
    EXPECT_EQ(prep.Estado.Observacao, "PEDIDO 42\nVendedor: JOAO \n");
    // The window received the same text as its latest observation.
    EXPECT_EQ(erp.ui.observacoes().last(), prep.Estado.Observacao);
    EXPECT_EQ(prep.Estado.GeraDuplicata, "S");
    EXPECT_EQ(prep.UltimaCarga().Situacao, TSituacaoCarga::Carregada);

    // The registers written on the way, each with its log line.
    for (const char *linha : {"Nº do Documento: 000123", "Ok     : Estado cadastrado RJ com sucesso",
                              "Ok     : País cadastrado BRASIL com sucesso", "Ok     : Cidade cadastrada RIO DE JANEIRO com sucesso",
                              "Ok     : Emitente cadastrado FULANO DE TAL com sucesso", "Arquivo carregado !"})
        EXPECT_EQ(linhasCom(u8(linha)).size(), 1) << linha << "\n" << log();
    // The ERP tables are queried directly to confirm that the registers were written, not just
    // logged.
    const auto estado = erp.consulta("N_VENDAS", "select \"Codigo_UF\" from \":N_VENDAS:ESTADOS\" where \"UF\" = 'RJ'");
    ASSERT_EQ(estado.size(), 1);
    EXPECT_EQ(estado[0][0].toInt(), 33); // from the recipient's city code 3304557, not the issuer's key
    const auto cidade = erp.consulta("N_CADASTRO", "select \"Codigo_Cidade\", \"Codigo_UF\", \"Codigo_Pais\", \"Pais\", \"UF\" "
                                                   "from \":N_CADASTRO:CIDADES\" where \"Cidade\" = 'RIO DE JANEIRO'");
    ASSERT_EQ(cidade.size(), 1);
    // The whole city row is compared at once: its code, its state's code 33 as registered above,
    // the country code and name, and the UF.
    EXPECT_EQ(cidade[0], (QVariantList{3304557, 33, 1058, "BRASIL", "RJ"}));

    // The window: pages shown, editors bound, the file named.
    EXPECT_TRUE(erp.ui.paginaVisivel("pcItens"));
    EXPECT_TRUE(erp.ui.paginaVisivel("Panel1"));
    EXPECT_TRUE(erp.ui.paginaVisivel(u8("Cobrança")));
    EXPECT_TRUE(erp.ui.paginaVisivel("Vencimentos"));
    EXPECT_EQ(erp.ui.texto("lbArquivo"), "nota.xml");
    // The window records two bindings, and only the second is true after a successful load.
    EXPECT_EQ(erp.ui.ligacoes(), (QList<bool>{false, true}));
    EXPECT_EQ(erp.ui.paginasAtivas().last(), "Dados");
}

// Each refusal is logged with the system's own text, nothing is staged beyond that point, and the
// load answers false; in single-file mode the same text is raised instead.
TEST_F(CarregaNotaFiscal, RecusasComOTextoDoSistema)
{
    // An ERP invoice with a different number, 000999, but the same key as NfeProc(). The
    // "repetida" case is therefore refused by its key, not by its number. The "outra" and "longo"
    // cases carry keys of their own, so this row cannot be what refuses them.
    erp.insere("N_VENDAS", "NOTAC", {{"Codigo da Empresa", "0001"}, {"Numero do Documento", "000999"}, {"Serie do Documento", "1"},
                                     {"Chave_Acesso_NFe", "35190512345678000195550010000001231000001234"}});
    Partes outraEmpresa;
    // Swaps the issuer's CNPJ for one that no row of EMPRESAS holds.
    outraEmpresa.emitente.replace("12345678000195", "99888777000166");
    Partes numeroLongo;
    // Seven digits, one more than the six of the ERP's document number (as in "000123").
    numeroLongo.ide.replace("<nNF>123</nNF>", "<nNF>1234567</nNF>");
    QString truncado = NfeProc();
    // Cuts the document just before <total>, dropping everything after it, closing tags included;
    // the expected refusal is the one for a note without items.
    truncado.truncate(truncado.indexOf("<total>"));
    QString semNfeMinusculo = NFe();
    // The only change is the case of the namespace, and the expected refusal is that the file is
    // not a valid NF-e XML.
    semNfeMinusculo.replace("portalfiscal.inf.br/nfe", "portalfiscal.inf.br/NFe");

    // The batch text and the single-file text differ for some cases only by a trailing space. Both
    // must match byte for byte, with their spaces and CRLF breaks.
    const struct {
        const char *nome;
        QByteArray conteudo;
        const char *textoLote;
        const char *textoUnico;
    } casos[] = {
        {"vazio.xml", QByteArray(), "Arquivo näo carregado ! Näo é um XML de NF-e válido ! ", "Arquivo näo carregado ! Näo é um XML de NF-e válido ! "},
        {"texto.xml", "apenas um texto qualquer", "Arquivo näo carregado ! Näo é um XML de NF-e válido ! ", "Arquivo näo carregado ! Näo é um XML de NF-e válido ! "},
        {"maiusculo.xml", semNfeMinusculo.toUtf8(), "Arquivo näo carregado ! Näo é um XML de NF-e válido ! ", "Arquivo näo carregado ! Näo é um XML de NF-e válido ! "},
        {"truncado.xml", truncado.toUtf8(), "Arquivo não carregado, Nota sem Itens ! ", "Arquivo não carregado, Nota sem Itens !"},
        {"repetida.xml", NfeProc().toUtf8(),
         "Arquivo não carregado\r\nNota já existe no sistema\r\nFaça a exclusão antes de importar novamente",
         "Arquivo não carregado\r\nNota já existe no sistema\r\nFaça a exclusão antes de importar novamente"},
        {"outra.xml", NfeProc(outraEmpresa, Protocolo("35190599888777000166550010000001231000001234")).toUtf8(),
         "Arquivo não carregado\r\nEmpresa emitente não encontrada na tabela EMPRESAS!\r\nContactar suporte da Tarvo.",
         "Arquivo não carregado\r\nEmpresa emitente não encontrada na tabela EMPRESAS!\r\nContactar suporte da Tarvo."},
        {"longo.xml", NfeProc(numeroLongo, Protocolo("35190512345678000195550011234567001000001234")).toUtf8(),
         "Arquivo não carregado, o número da nota (1234567) tem mais de 6 dígitos e não cabe no Numero do Documento do ERP ! ",
         "Arquivo não carregado, o número da nota (1234567) tem mais de 6 dígitos e não cabe no Numero do Documento do ERP !"},
    };
    // Each case runs twice on the same file: first in batch mode, then in single-file mode.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString caminho = grava(c.nome, c.conteudo);
        // Batch mode: the load answers false, and the reason goes to the last load's record and to
        // the log.
        prep.Estado.EscolheArquivo = false;
        EXPECT_FALSE(carrega(caminho));
        EXPECT_EQ(prep.UltimaCarga().Situacao, TSituacaoCarga::Recusada);
        EXPECT_EQ(prep.UltimaCarga().Motivo, u8(c.textoLote));
        // Exactly one error line with the batch text, so a refusal must be logged once and only
        // once.
        EXPECT_EQ(erp.linhasLog().filter(u8("Erro   : ") + u8(c.textoLote)).size(), 1) << log();
        EXPECT_TRUE(notaI().IsEmpty());
        EXPECT_TRUE(notaV().IsEmpty());
        // The editors stay unbound until a load succeeds.
        EXPECT_FALSE(erp.ui.ligacoes().contains(true));

        // Single-file mode on freshly rebuilt datasets. The direct call must throw ELumexo with
        // the single-file text; returning normally is a failure.
        prep.Estado.EscolheArquivo = true;
        prep.RecriaDatasets();
        try {
            prep.CarregaNotaFiscal(caminho);
            ADD_FAILURE() << "sem erro no modo de arquivo único";
        } catch (const ELumexo &e) {
            EXPECT_EQ(e.Message(), u8(c.textoUnico)) << log();
        }
        // Clears the log so the next case's count of exactly one line is not inflated by this
        // case's line.
        erp.log.Clear();
    }
    // Nothing was registered for a refused file.
    EXPECT_EQ(erp.contaLinhas("N_CADASTRO", "DESTINAT"), 0);
}

// A TXT-layout NF-e never writes "nfe" in lower case: it is still an NF-e. A TXT with a record that
// does not read is refused as an invalid file, with the reader's reason beside it.
TEST_F(CarregaNotaFiscal, TxtEntraPelaMesmaRegraDoCarregador)
{
    // The same sale in the pipe-separated TXT layout: the key in record A, the exit time in record
    // B, and the item's code 71288 in record I.
    const QByteArray txt = "NOTAFISCAL|1|\n"
                           "A|4.00|NFe35190512345678000195550010000001231000001234|\n"
                           "B|35|00000123|VENDA|55|1|123|2019-05-02T10:20:30-03:00|2019-05-03T17:45:00-03:00|1|1|3550308|1|1|4|2|1|1|1|0|1.0|||\n"
                           "C|EMITENTE LTDA|EMITENTE|111222333444||||3|\n"
                           "C02|12345678000195|\n"
                           "C05|RUA A|10||CENTRO|3550308|SAO PAULO|SP|01001000|1058|BRASIL|1133334444|\n"
                           "E|FULANO DE TAL|9||||fulano@example.com|\n"
                           "E03|12345678909|\n"
                           "E05|RUA B|20||JARDIM|3304557|RIO DE JANEIRO|RJ|20000000|1058|BRASIL||\n"
                           "H|1||\n"
                           "I|71288||PERFUME|33030020||5102|UN|1.0000|10.0000000000|10.00||UN|1.0000|10.0000000000|||||1||||\n"
                           "M|0.00|\n"
                           "N|\n"
                           "N02|0|00|3|10.00|18.0000|1.80|\n"
                           "O|||||999|\n"
                           "O08|53|\n"
                           "Q|\n"
                           "Q02|01|10.00|1.6500|0.17|\n"
                           "S|\n"
                           "S02|01|10.00|7.6000|0.76|\n"
                           "W|\n"
                           "W02|10.00|1.80|0.00|0.00|0.00|0.00|0.00|0.00|10.00|0.00|0.00|0.00|0.00|0.00|0.00|0.17|0.76|0.00|10.00|0.00|\n"
                           "X|9|\n"
                           "YA||\n"
                           "YA01||01|10.00|\n";
    // Guards this test's premise. Should the text ever hold a lower-case "nfe", the test would no
    // longer show that the TXT is accepted without it.
    ASSERT_FALSE(txt.contains("nfe"));
    // The file is named .xml yet read as TXT, so the name's extension does not choose the reader.
    ASSERT_TRUE(carrega(grava("nota.xml", txt))) << log();
    // The TXT's number 123 is padded to the six digits of the ERP's document number.
    EXPECT_EQ(cab("Numero_do_Documento").toString(), "000123");
    // Taken from record B's exit time 2019-05-03T17:45:00-03:00: the clock time as written,
    // without seconds or offset.
    EXPECT_EQ(cab("Hora_de_Saida").toString(), "17:45");
    EXPECT_EQ(cab("Chave_Acesso_NFe").toString(), "35190512345678000195550010000001231000001234");
    EXPECT_EQ(item(0, "Codigo_do_Item_Nota").toString(), "71288");

    QByteArray quebrado = txt;
    // Puts words where record N02 has the number 10.00, so that one record of an otherwise valid
    // file fails to read.
    quebrado.replace("N02|0|00|3|10.00|18.0000|1.80|", "N02|0|00|3|dez reais|18.0000|1.80|");
    EXPECT_FALSE(carrega(grava("quebrado.xml", quebrado)));
    EXPECT_EQ(prep.UltimaCarga().Motivo, u8("Arquivo inválido, não carregado ! "));
    EXPECT_EQ(linhasCom(u8("Erro   : Arquivo inválido, não carregado ! ")).size(), 1) << log();
    // The reader's own message is logged besides the refusal, so the maintainer sees which field
    // failed.
    EXPECT_FALSE(linhasCom("Erro ao ler o campo").isEmpty()) << log(); // the reader's reason, beside the refusal
}

// The exit time comes from the loaded document: bare NFe, nfeProc, layout 2.00 and TXT alike.
TEST_F(CarregaNotaFiscal, HoraDeSaidaDoDocumentoCarregado)
{
    Partes semSaida;
    // Removing the exit date-time leaves the hour empty, as the third case expects.
    semSaida.ide.replace("<dhSaiEnt>2019-05-03T08:00:00-03:00</dhSaiEnt>", "");
    Partes v200;
    v200.versao = "2.00";
    // A layout 2.00 ide, where the exit time sits in its own hSaiEnt field; 14:35:10 is expected
    // as "14:35".
    v200.ide = "<ide><cUF>35</cUF><cNF>00000123</cNF><natOp>VENDA</natOp><indPag>0</indPag><mod>55</mod><serie>1</serie>"
               "<nNF>123</nNF><dEmi>2019-05-02</dEmi><dSaiEnt>2019-05-03</dSaiEnt><hSaiEnt>14:35:10</hSaiEnt><tpNF>1</tpNF>"
               "<cMunFG>3550308</cMunFG><tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>4</cDV><tpAmb>2</tpAmb><finNFe>1</finNFe>"
               "<procEmi>0</procEmi><verProc>1.0</verProc></ide>\n";
    const struct {
        const char *nome;
        QString xml;
        const char *hora;
    } casos[] = {
        {"nua.xml", NFe(), "08:00"},
        {"protocolada.xml", NfeProc(), "08:00"},
        {"sem_saida.xml", NFe(semSaida), ""},
        {"v200.xml", NFe(v200), "14:35"},
    };
    // All four files share one key and each must load. A load made earlier in this loop therefore
    // does not count as a duplicate for the next one.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(carrega(grava(c.nome, c.xml))) << log();
        EXPECT_EQ(cab("Hora_de_Saida").toString(), c.hora);
        // Without the protocol the key of the document's Id is staged (and checked for duplicates).
        EXPECT_EQ(cab("Chave_Acesso_NFe").toString(), "35190512345678000195550010000001231000001234");
    }
}

// A document without its protocol is checked for duplicates by the key of its Id: another invoice
// without a key already in the ERP does not make it a duplicate, the same key does.
TEST_F(CarregaNotaFiscal, DuplicidadePelaChaveDoIdQuandoNaoHaProtocolo)
{
    // An ERP invoice with an empty key. The bare NFe() has no protocol, and the first load must
    // not treat this row as a duplicate.
    erp.insere("N_VENDAS", "NOTAC", {{"Codigo da Empresa", "0001"}, {"Numero do Documento", "000050"}, {"Serie do Documento", "1"},
                                     {"Chave_Acesso_NFe", ""}});
    EXPECT_TRUE(carrega(grava("a.xml", NFe()))) << log();
    // Now the ERP holds the document's own key, and the same file is refused.
    erp.insere("N_VENDAS", "NOTAC", {{"Codigo da Empresa", "0001"}, {"Numero do Documento", "000123"}, {"Serie do Documento", "1"},
                                     {"Chave_Acesso_NFe", "35190512345678000195550010000001231000001234"}});
    EXPECT_FALSE(carrega(grava("b.xml", NFe())));
    EXPECT_TRUE(prep.UltimaCarga().Motivo.contains(u8("Nota já existe no sistema")));
}

// Codes of the item table: IPI only with a base, the Simples CSOSN standing for a CST, CST 10
// taxed as 60, and the credit of a DEBITO/CREDITO company as the item's ICMS.
TEST_F(CarregaNotaFiscal, CodigosFiscaisDosItens)
{
    // No where clause, so every company row becomes DEBITO/CREDITO.
    erp.executa("N_CADASTRO", "update \":N_CADASTRO:EMPRESAS\" set \"Tipo da Empresa\" = 'DEBITO/CREDITO'");
    // Three IPI groups: CST 53 with a zero base, CST 53 with a base of 10.00, and CST 49 with a
    // base. The expectations show a zero base giving "D" and zero, CST 53 with a base giving "N"
    // and 0.5, and CST 49 giving an empty code.
    const QString ipi53 = "<IPI><cEnq>999</cEnq><IPITrib><CST>53</CST><vBC>0.00</vBC><pIPI>5.00</pIPI><vIPI>0.00</vIPI></IPITrib></IPI>";
    const QString ipi53ComBase = "<IPI><cEnq>999</cEnq><IPITrib><CST>53</CST><vBC>10.00</vBC><pIPI>5.00</pIPI><vIPI>0.50</vIPI></IPITrib></IPI>";
    const QString ipi49 = "<IPI><cEnq>999</cEnq><IPITrib><CST>49</CST><vBC>10.00</vBC><pIPI>5.00</pIPI><vIPI>0.50</vIPI></IPITrib></IPI>";
    // Builds a Simples ICMS group with origin 2. For example sn("102", "102") gives
    // <ICMSSN102><orig>2</orig><CSOSN>102</CSOSN></ICMSSN102>.
    const auto sn = [](const char *grupo, const char *csosn, const char *extra = "") {
        return QString("<ICMSSN%1><orig>2</orig><CSOSN>%2</CSOSN>%3</ICMSSN%1>").arg(grupo, csosn, extra);
    };
    Partes p;
    p.itens = Item(1, "1", "10.00", sn("101", "101", "<pCredSN>2.50</pCredSN><vCredICMSSN>0.25</vCredICMSSN>"), ipi53)
        + Item(2, "2", "10.00", sn("201", "201", "<modBCST>4</modBCST><pMVAST>40.00</pMVAST><vBCST>14.00</vBCST><pICMSST>18.00</pICMSST>"
                                                 "<vICMSST>0.72</vICMSST><pCredSN>2.50</pCredSN><vCredICMSSN>0.25</vCredICMSSN>"),
               ipi53ComBase)
        + Item(3, "3", "10.00", sn("201", "201", "<modBCST>4</modBCST><pRedBCST>10.00</pRedBCST><vBCST>14.00</vBCST>"
                                                 "<pICMSST>18.00</pICMSST><vICMSST>0.72</vICMSST>"),
               ipi49)
        + Item(4, "4", "10.00", sn("102", "102"))
        + Item(5, "5", "10.00", sn("500", "500"));
    ASSERT_TRUE(carrega(grava("simples.xml", NfeProc(p)))) << log();

    // Tipo_Tributacao is the origin digit followed by the CST that the CSOSN stands for. For
    // example, origin 2 with CSOSN 201 without reduction maps to CST 10, taxed as 60, which gives
    // "260".
    const struct {
        const char *tributacaoIcms, *tipoTributacao, *csosn, *tributacaoIpi;
        double valorIpi, aliquotaIcms, valorIcms;
    } esperado[] = {
        {"D", "200", "101", "D", 0.0, 2.5, 0.25},  // 101 → CST 00; IPI without base: "D" and zero
        {"S", "260", "201", "N", 0.5, 2.5, 0.25},  // 201 without ST reduction → CST 10, taxed as 60
        {"S", "270", "201", "", 0.5, 0.0, 0.0},    // 201 with ST reduction → CST 70; IPI 49 leaves it empty
        {"N", "241", "102", "D", 0.0, 0.0, 0.0},   // 102 → CST 41
        {"S", "260", "500", "D", 0.0, 0.0, 0.0},   // 500 → CST 60
    };
    // The trace shows the item's number, 1 to 5, not the zero-based row.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(item(i, "Tributacao_de_ICMS").toString(), esperado[i].tributacaoIcms);
        EXPECT_EQ(item(i, "Tipo_Tributacao").toString(), esperado[i].tipoTributacao);
        EXPECT_EQ(item(i, "CSOSN").toString(), esperado[i].csosn);
        EXPECT_EQ(item(i, "Tributacao_de_IPI").toString(), esperado[i].tributacaoIpi);
        EXPECT_DOUBLE_EQ(item(i, "Valor_do_IPI").toDouble(), esperado[i].valorIpi);
        // The Simples credit replaces the item's ICMS for a DEBITO/CREDITO company.
        EXPECT_DOUBLE_EQ(item(i, "Aliquota_de_ICMS").toDouble(), esperado[i].aliquotaIcms);
        // For items 1 and 2 this is the credit 10.00 × 2.5% = 0.25; item 3 has no credit, so it
        // stays 0.
        EXPECT_DOUBLE_EQ(item(i, "Valor_do_ICMS").toDouble(), esperado[i].valorIcms);
    }
    // Item 2's group values carry over: credit rate 2.5, MVA 40 (10.00 × 1.40 = 14.00 is its ST
    // base) and ST value 0.72.
    EXPECT_DOUBLE_EQ(item(1, "ICMS_CredSN_Aliquota").toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(item(1, "MVA").toDouble(), 40.0);
    EXPECT_DOUBLE_EQ(item(1, "ICMS_ST_Valor").toDouble(), 0.72);
}

// Payment and installment rules: no duplicate gives one installment for the whole value; the last
// payment entry names the form of every installment; a negative product total stays negative only
// in the net value.
TEST_F(CarregaNotaFiscal, ParcelasEFormasDePagamento)
{
    Partes p;
    // Without cobr there is no duplicate. The two payments, 10.00 + 18.50, add up to the 28.5
    // invoice value.
    p.cobr.clear();
    p.pag = "<pag><detPag><tPag>01</tPag><vPag>10.00</vPag></detPag><detPag><tPag>03</tPag><vPag>18.50</vPag></detPag></pag>\n";
    // Only the product total turns negative; the invoice total and the discount stay as built.
    p.total.replace("<vProd>30.00</vProd>", "<vProd>-30.00</vProd>");
    ASSERT_TRUE(carrega(grava("avista.xml", NfeProc(p)))) << log();
    EXPECT_EQ(cab("Tipo_de_Pagamento").toString(), "V");
    // No parcels are counted, yet one installment row is still staged below.
    EXPECT_EQ(cab("Numero_de_Parcelas").toInt(), 0);
    // The form comes from the last payment entry, tPag 03, not the first.
    EXPECT_EQ(cab("Forma_de_Pagamento").toString(), "CT");
    EXPECT_EQ(cab("Composicao_de_Dias").toString(), "0");
    EXPECT_DOUBLE_EQ(cab("Valor_Mercadoria").toDouble(), 30.0);
    // Valor_Mercadoria is staged as 30.0, while the net value keeps the sign: -30.0 less the 1.5
    // discount gives -31.5.
    EXPECT_DOUBLE_EQ(cab("Valor_Mercadoria_Liquido").toDouble(), -31.5);
    ASSERT_EQ(notaV().RecordCount(), 1);
    EXPECT_EQ(valor(notaV(), 0, "Sequencia").toString(), "1");
    // The single installment falls due on the emission date, 0 days out, for the whole 28.5.
    EXPECT_EQ(valor(notaV(), 0, "Data").toDate(), QDate(2019, 5, 2));
    EXPECT_DOUBLE_EQ(valor(notaV(), 0, "Valor").toDouble(), 28.5);
    EXPECT_EQ(valor(notaV(), 0, "Numero_de_Dias").toInt(), 0);
    EXPECT_EQ(valor(notaV(), 0, "Forma_de_Pagamento").toString(), "CT");
    EXPECT_EQ(valor(notaV(), 0, "Numero_do_Documento").toString(), "000123");
    EXPECT_TRUE(erp.ui.paginaVisivel("Vencimentos"));

    Partes tres;
    // Three duplicates due 30, 60 and 90 days after the 2019-05-02 emission, worth 10.00 + 10.00 +
    // 8.50 = 28.5.
    tres.cobr = "<cobr><dup><nDup>1</nDup><dVenc>2019-06-01</dVenc><vDup>10.00</vDup></dup>"
                "<dup><nDup>2</nDup><dVenc>2019-07-01</dVenc><vDup>10.00</vDup></dup>"
                "<dup><nDup>3</nDup><dVenc>2019-07-31</dVenc><vDup>8.50</vDup></dup></cobr>";
    tres.pag.clear();
    // A number and protocol key of its own make this a different invoice from the one loaded just
    // above.
    tres.ide.replace("<nNF>123</nNF>", "<nNF>124</nNF>");
    ASSERT_TRUE(carrega(grava("prazo.xml", NfeProc(tres, Protocolo("35190512345678000195550010000001241000001235"))))) << log();
    EXPECT_EQ(cab("Composicao_de_Dias").toString(), "30/60/90");
    EXPECT_EQ(cab("Numero_de_Parcelas").toInt(), 3);
    EXPECT_EQ(cab("Forma_de_Pagamento").toString(), ""); // no payment entry: no form
    EXPECT_EQ(valor(notaV(), 2, "Sequencia").toString(), "3");
}

// Referenced documents of every kind, with the participant found in the customer register.
TEST_F(CarregaNotaFiscal, DocumentosReferenciados)
{
    // The participant of the referenced documents, found in the customer register by this
    // formatted CNPJ.
    erp.insere("N_CADASTRO", "DESTINAT", {{"Codigo", "0050"}, {"CGC", "98.765.432/0001-98"}, {"IE", "123456"},
                                          {"Razao Social", "FORNECEDOR REFERIDO"}});
    // Gives SP its code, 35.
    erp.insere("N_VENDAS", "ESTADOS", {{"UF", "SP"}, {"Codigo_UF", 35}});
    Partes p;
    // Three references, one of each kind (NF-e key, model 01 note, ECF coupon), placed just before
    // tpNF.
    p.ide.replace("<tpNF>1</tpNF>",
                  "<NFref><refNFe>35180998765432000198550020000456781000456789</refNFe></NFref>"
                  "<NFref><refNF><cUF>35</cUF><AAMM>1712</AAMM><CNPJ>98765432000198</CNPJ><mod>01</mod><serie>3</serie>"
                  "<nNF>777</nNF></refNF></NFref>"
                  "<NFref><refECF><mod>2D</mod><nECF>005</nECF><nCOO>000321</nCOO></refECF></NFref>"
                  "<tpNF>1</tpNF>");
    ASSERT_TRUE(carrega(grava("refs.xml", NfeProc(p)))) << log();
    ASSERT_EQ(notaR().RecordCount(), 3);
    // The NF-e reference holds only its key, yet this row has a model, date, number, series, CNPJ
    // and UF. The participant's code, name and IE come from the register row inserted above.
    const QList<QPair<const char *, QVariant>> nfe = {
        {"Sequencia", 1}, {"Codigo_da_Empresa", "0001"}, {"Numero_do_Documento", "000123"}, {"Modelo_Documento", "55"},
        {"Data_Documento", QDate(2018, 9, 1)}, {"Numero_Documento", "000045678"}, {"Serie_Documento", "002"},
        {"CNPJ_CPF", "98.765.432/0001-98"}, {"IE", "123456"}, {"Codigo_Participante", "0050"},
        {"Nome_Participante", "FORNECEDOR REFERIDO"}, {"UF", "SP"}, {"Chave_Acesso", "35180998765432000198550020000456781000456789"}};
    for (const auto &[campo, esperado] : nfe) {
        SCOPED_TRACE(campo);
        EXPECT_EQ(valor(notaR(), 0, campo), esperado);
    }
    // The model 01 note is staged as "1", and its AAMM 1712 becomes the first day of that month.
    // Its series "3" is staged unpadded, unlike the NF-e reference's "002".
    EXPECT_EQ(valor(notaR(), 1, "Modelo_Documento").toString(), "1");
    EXPECT_EQ(valor(notaR(), 1, "Data_Documento").toDate(), QDate(2017, 12, 1));
    EXPECT_EQ(valor(notaR(), 1, "Numero_Documento").toString(), "777");
    EXPECT_EQ(valor(notaR(), 1, "Serie_Documento").toString(), "3");
    EXPECT_EQ(valor(notaR(), 1, "UF").toString(), "SP");
    // An ECF reference uses Numero_ECF for the machine and Numero_Documento for its COO.
    EXPECT_EQ(valor(notaR(), 2, "Modelo_Documento").toString(), "2D");
    EXPECT_EQ(valor(notaR(), 2, "Numero_ECF").toString(), "005");
    EXPECT_EQ(valor(notaR(), 2, "Numero_Documento").toString(), "000321");
}

} // namespace
