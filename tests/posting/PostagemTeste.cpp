/*
 * Test fixture for importing and posting a sales note into the ERP tables. SetUp seeds the
 * reference tables, closes them and creates the four note controllers. nota, item and parcela then
 * fill the controllers' datasets, and importa hands those datasets to TImportacao. fotografia and
 * diferenca snapshot the written tables before and after a run and report which rows were added,
 * removed or changed. TemColunas and linhasLog let tests check individual columns and the log
 * lines written since the last check.
 */
#include "PostagemTeste.h"

#include <QFile>

#include "ConferenciaErp.h"
#include "core/Currency.h"
#include "erpdb/Catalogo.h"
#include "model/Espera.h"

namespace {


// Pairs a database alias with a table name so one table can be read through ConferenciaErp.
struct TabelaFoto {
    const char *alias, *tabela;
};
// Tables captured by fotografia. The snapshot is keyed by table name alone, so each name appears
// once even where tables share an alias.
const TabelaFoto kTabelasEscritas[] = {
    {"N_VENDAS", "NOTAC"},   {"N_VENDAS", "NOTAI"},    {"N_VENDAS", "NOTAR"},    {"N_VENDAS", "NOTAV"},   {"N_ESTOQUE", "SDESTQ"},
    {"N_ESTOQUE", "ESTQPRM"}, {"N_CTACOR", "MOVCONT"}, {"N_CTACOR", "SALDCONT"}, {"N_VENDAS", "DUPC"},    {"N_VENDAS", "DUPNF"},
    {"N_VENDAS", "DUPI"},    {"N_CTAREC", "DUPLIC"},   {"N_VENDAS", "NUMERODP"}, {"N_CTAPAG", "TITULOS"}, {"N_CADASTRO", "FICHACLI"},
};

// An invalid date stands for an empty field.
QVariant campo(const QVariant &v)
{
    // nota, item and parcela pass every value through here, so a caller can clear a default date
    // by passing QDate() in its extra values.
    return v.typeId() == QMetaType::QDate && !v.toDate().isValid() ? QVariant() : v;
}

// Currency values are formatted with their own toString. The result feeds both failure messages
// and the row keys built by fotografia.
QString texto(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().toString();
    return v.toString();
}

// Loose equality used by the assertions and the snapshot diff. A null value and an empty string
// count as equal, but an empty value never equals a non-empty one. If either side is Currency, the
// other is converted with fromDouble, so Currency 20 equals double 20.0. Doubles match within 1e-9
// and dates through toDate. Anything else compares as text, so int 5 equals "5".
bool iguais(const QVariant &a, const QVariant &b)
{
    const bool vaziaA = a.isNull() || (a.typeId() == QMetaType::QString && a.toString().isEmpty());
    const bool vaziaB = b.isNull() || (b.typeId() == QMetaType::QString && b.toString().isEmpty());
    if (vaziaA || vaziaB)
        return vaziaA == vaziaB;
    const bool moedaA = a.metaType() == QMetaType::fromType<Currency>(), moedaB = b.metaType() == QMetaType::fromType<Currency>();
    if (moedaA || moedaB) {
        const Currency x = moedaA ? a.value<Currency>() : Currency::fromDouble(a.toDouble());
        const Currency y = moedaB ? b.value<Currency>() : Currency::fromDouble(b.toDouble());
        return x == y;
    }
    if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double)
        return qAbs(a.toDouble() - b.toDouble()) < 1e-9;
    if (a.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDate)
        return a.toDate() == b.toDate();
    return a.toString() == b.toString();
}

} // namespace

::testing::AssertionResult TemColunas(const Linha &real, const Linha &esperado)
{
    // Only the columns named in esperado are checked, and extra columns in real are ignored. Every
    // mismatch is collected and joined with "; " into one failure message.
    QStringList erros;
    for (auto it = esperado.begin(); it != esperado.end(); ++it) {
        if (!real.contains(it.key()))
            erros << QStringLiteral("coluna ausente: %1").arg(it.key());
        else if (!iguais(real.value(it.key()), it.value()))
            erros << QStringLiteral("%1: esperado \"%2\", obtido \"%3\"").arg(it.key(), texto(it.value()), texto(real.value(it.key())));
    }
    if (erros.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << erros.join(QStringLiteral("; ")).toStdString();
}

void PostagemTeste::SetUp()
{
    // The temporary NF-e folder must exist because importa writes the XML file into it.
    ASSERT_TRUE(pastaNFe.isValid());
    TDM_BDE &d = dm();
    insere(d.Empresas, {{"Codigo da Empresa", "0001"}, {"Nome Fantasia Empresa", "LOJA CENTRO"}, {"UF Empresa", "SP"}});
    // Billing parameters for company 0001 used by the posting: automatic cash and term sales, no
    // duplicates for cash sales, and 2.5 monthly interest.
    insere(d.P_Fatura, {{"Codigo_Empresa", "0001"}, {"Codigo_Conta_Caixa", "0001"}, {"Gera_VendasVista_Automat", "S"},
                        {"Gera_VendasPrazo_Automat", "S"}, {"Gera_Duplicatas_AVista", "N"}, {"Gera_Duplicatas_Numero", "N"},
                        {"Duplicata_TxJuros", 2.5}, {"Duplicata_Forma_TxJuros", "M"}, {"NFEN Dup_Codigo do Docto", "DUP"},
                        {"NFES Dup_Codigo do Docto", "DPS"}});
    insere(d.Conta, {{"Codigo da Conta", "0001"}, {"Descricao da Conta", "CAIXA GERAL"}, {"Codigo da Empresa", "0001"},
                     {"Nome Fantasia Empresa", "LOJA CENTRO"}, {"Tipo da Conta", "X"}});
    insere(d.Conta, {{"Codigo da Conta", "0002"}, {"Descricao da Conta", "BANCO DO POVO"}, {"Tipo da Conta", "C"}});
    insere(d.P_Duplic, {{"Codigo_Empresa", "0001"}, {"Plano_Conta_AVista", "1.1.01"}, {"Plano_Conta_APrazo", "1.1.02"},
                        {"Plano_Conta_Debito", "1.1.03"}, {"Plano_Conta_Credito", "1.1.04"}});
    insere(d.P_Titulo, {{"Codigo_Empresa", "0001"}, {"Plano_Conta_AVista", "2.1.01"}, {"Plano_Conta_APrazo", "2.1.02"}});
    // Chart-of-accounts entries for every code referenced by the P_Duplic and P_Titulo rows above.
    for (const auto &[codigo, descricao] : {std::pair{"1.1.01", "VENDAS A VISTA"}, {"1.1.02", "VENDAS A PRAZO"}, {"1.1.03", "CARTAO DEBITO"},
                                            {"1.1.04", "CARTAO CREDITO"}, {"2.1.01", "COMPRAS A VISTA"}, {"2.1.02", "COMPRAS A PRAZO"}})
        insere(d.PlContas, {{"Codigo Plano_Conta", codigo}, {"Descricao Plano_Conta", descricao}});
    for (const auto &[tipo, descricao] : {std::pair{"DI", "DINHEIRO"}, {"BO", "BOLETO"}, {"CT", "CARTAO CREDITO"}, {"CD", "CARTAO DEBITO"},
                                          {"NP", "PROMISSORIA"}, {"TC", "TRANSFERENCIA"}, {"DE", "DEPOSITO"}})
        insere(d.cadTpPagto, {{"Tipo do Pagamento", tipo}, {"Descricao Tipo Pagamento", descricao}});
    insere(d.Destinat, {{"Codigo", "0100"}, {"Tipo", "C"}, {"Nome Fantasia EmitDest", "CLIENTE UM"}, {"Razao Social", "CLIENTE UM LTDA"}});
    insere(d.Destin, {{"Codigo da Destinacao", "001"}, {"Descricao da Destinacao", "VENDA MERCADORIA"}, {"Gera Duplicata", "S"}});
    insere(d.Represen, {{"Codigo do Representante", "0005"}, {"Nome Fantasia Represent", "REPRESENTANTE"},
                        {"Codigo_Cobrador", "0009"}, {"Descricao_Cobrador", "COBRADOR NOVE"}});
    insere(d.TpDoctos, {{"Codigo do Documento", "DUP"}, {"Tipo do Documento", "DUP"}, {"Serie do Documento", "1"}});
    for (const char *codigo : {"000001", "000002", "000003"})
        insere(d.Itens, {{"Codigo do Item", codigo}, {"Tipo do Item", "P"}, {"Descricao do Item", QStringLiteral("PRODUTO %1").arg(codigo)}});
    insere(d.EstqPrm, {{"Codigo da Empresa", "0001"}, {"Codigo do Item", "000001"}});
    // Stock balance exists only for item 000001 in 2024/05: 10 units with a total cost of 50, so a
    // unit cost of 5.
    insere(d.SdEstq, {{"Codigo da Empresa", "0001"}, {"Codigo do Item", "000001"}, {"Ano Referencia", "2024"}, {"Mes Referencia", "05"},
                      {"Saldo Inicial", 10.0}, {"Saldo Atual", 10.0}, {"Custo Total Atual", QVariant::fromValue(Currency::fromInt(50))},
                      {"Ultimo Custo Atual", QVariant::fromValue(Currency::fromInt(5))}});
    // Every ERP table is closed after seeding. insere and altera reopen a table on demand.
    for (TTabelaErp *t : dm().Tabelas())
        t->Close();

    notaC = std::make_unique<TVEN_NOTACController>();
    notaI = std::make_unique<TVEN_NOTAIController>();
    notaR = std::make_unique<TVEN_NOTARController>();
    notaV = std::make_unique<TVEN_NOTAVController>();
    // The installed function only records each requested pause in erp.pausas, so tests can check
    // the delays that were asked for.
    Espera::DefineFuncao([this](int ms) { erp.pausas.append(ms); });
}

void PostagemTeste::TearDown()
{
    // Controllers are destroyed in the reverse order of their creation in SetUp.
    notaV.reset();
    notaR.reset();
    notaI.reset();
    notaC.reset();
}

// Opens the table if needed and appends one row. Keys are the table's own field names, spaces
// included.
void PostagemTeste::insere(TTabelaErp &t, const Linha &valores)
{
    if (!t.Active())
        t.Open();
    t.Append();
    for (auto it = valores.begin(); it != valores.end(); ++it)
        t.SetValue(it.key(), it.value());
    t.Post();
}

void PostagemTeste::altera(TTabelaErp &t, const QVariantList &chave, const Linha &valores)
{
    if (!t.Active())
        t.Open();
    // ASSERT_TRUE in a void helper returns only from this helper. If the key is not found, no edit
    // happens and the calling test keeps running.
    ASSERT_TRUE(t.FindKey(chave)) << t.TableName().toStdString();
    t.Edit();
    for (auto it = valores.begin(); it != valores.end(); ++it)
        t.SetValue(it.key(), it.value());
    t.Post();
}

// Blanks Chave_Acesso_NFe on every NotaC row already in the database, then leaves the table closed
// as SetUp does.
void PostagemTeste::esqueceChaves()
{
    TTabelaErp &c = dm().NotaC;
    if (!c.Active())
        c.Open();
    for (c.First(); !c.Eof(); c.Next()) {
        c.Edit();
        c.SetValue("Chave_Acesso_NFe", QString());
        c.Post();
    }
    c.Close();
}

QList<Linha> PostagemTeste::linhas(const QString &alias, const QString &tabela)
{
    // Reads the rows of one table through the session as column-to-value maps.
    return ConferenciaErp::Linhas(dm().Sessao(), alias, tabela);
}

PostagemTeste::Fotografia PostagemTeste::fotografia()
{
    Fotografia foto;
    // Each row is keyed by its schema key columns rendered with texto and joined by '|', for
    // example "0001|000123|1". If two rows give the same key, the later one replaces the earlier.
    for (const TabelaFoto &tf : kTabelasEscritas) {
        const TabelaEsquema *e = CatalogoEsquema::padrao().tabela(QString::fromLatin1(tf.alias), QString::fromLatin1(tf.tabela));
        QMap<QString, Linha> &mapa = foto[QString::fromLatin1(tf.tabela)];
        for (const Linha &l : linhas(QString::fromLatin1(tf.alias), QString::fromLatin1(tf.tabela))) {
            QStringList chave;
            for (const QString &c : e->chave)
                chave << texto(l.value(c));
            mapa.insert(chave.join(u'|'), l);
        }
    }
    return foto;
}

// Only tables present in depois are examined, and tables with no change are left out of the
// result.
QMap<QString, MudancasTabela> PostagemTeste::diferenca(const Fotografia &antes, const Fotografia &depois)
{
    QMap<QString, MudancasTabela> m;
    for (auto t = depois.begin(); t != depois.end(); ++t) {
        const QMap<QString, Linha> anterior = antes.value(t.key());
        MudancasTabela mt;
        for (auto l = t->begin(); l != t->end(); ++l) {
            if (!anterior.contains(l.key())) {
                mt.adicionadas << *l;
                continue;
            }
            const Linha &velha = anterior.value(l.key());
            for (auto c = l->begin(); c != l->end(); ++c)
                if (!iguais(c.value(), velha.value(c.key()))) {
                    mt.alteradas << *l;
                    break;
                }
        }
        for (auto l = anterior.begin(); l != anterior.end(); ++l)
            if (!t->contains(l.key()))
                mt.removidas << *l;
        if (!mt.adicionadas.isEmpty() || !mt.removidas.isEmpty() || !mt.alteradas.isEmpty())
            m.insert(t.key(), mt);
    }
    return m;
}

// Appends a header row to the controller's dataset, not to the database. Values in extra replace
// the defaults with the same key, and total fills both the merchandise and note values.
void PostagemTeste::nota(const QDate &emissao, double total, const Linha &extra)
{
    TDataSet &c = notaC->daoNOTAC->cdsTabela();
    Linha v = {{"Codigo_da_Empresa", "0001"},
               {"Numero_do_Documento", "000123"},
               {"Serie_do_Documento", "1"},
               {"Nome_Fantasia_Empresa", "LOJA CENTRO"},
               {"Codigo_do_Documento", "NFE"},
               {"Tipo_do_Documento", "NFE"},
               {"Data_de_Emissao", emissao},
               {"Data_de_Saida", emissao},
               {"Codigo", "0100"},
               {"Tipo", "C"},
               {"Nome_Fantasia_EmitDest", "CLIENTE UM"},
               {"Razao_Social", "CLIENTE UM LTDA"},
               {"Endereco", "RUA A, 1"},
               {"Cidade", "SAO PAULO"},
               {"UF", "SP"},
               {"CGC", "11.222.333/0001-81"},
               {"Codigo_do_Representante", "0005"},
               {"Nome_Fantasia_Represent", "REPRESENTANTE"},
               {"Comissao_do_Representante", 3.0},
               {"Descricao_CondPagto", "30/60"},
               {"Tipo_de_Pagamento", "P"},
               {"Forma_de_Pagamento", "BO"},
               {"Codigo_da_Destinacao", "001"},
               {"Descricao_da_Destinacao", "VENDA MERCADORIA"},
               {"CFO", "5102"},
               {"Tipo_Movimento_Estoque", "S"},
               {"Atualiza_Estoque", "S"},
               {"Valor_Mercadoria", total},
               {"Valor_Nota_Fiscal", total},
               {"Valor_DebitoCredito", 0.0},
               {"Peso_Bruto", 1.23456},
               {"Numero_Carregamento", "000777"},
               {"Chave_Acesso_NFe", "35240511222333000181550010000001231000001230"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        v.insert(it.key(), it.value());
    c.Append();
    for (auto it = v.begin(); it != v.end(); ++it)
        c.SetValue(it.key(), campo(it.value()));
    c.Post();
}

void PostagemTeste::item(int numero, const Linha &valores)
{
    TDataSet &i = notaI->daoNOTAI->cdsTabela();
    // By default an item is 2 units at 10.00 each, giving a total of 20.00, for item 000001.
    // Values passed in override these keys.
    Linha v = {{"Item_do_Documento", numero}, {"Codigo_do_Item", "000001"}, {"Tipo_do_Item", "P"}, {"Descricao_do_Item", "PRODUTO"},
               {"Quantidade", 2.0},          {"Preco_Unitario", 10.0},    {"Preco_Total", 20.0},    {"CFO", "5102"},
               {"CSOSN", "102"},             {"IPI_CST", "99"},           {"PIS_CST", "49"},        {"COFINS_CST", "49"},
               {"Tributacao_de_ISSQN", "N"}};
    for (auto it = valores.begin(); it != valores.end(); ++it)
        v.insert(it.key(), it.value());
    i.Append();
    for (auto it = v.begin(); it != v.end(); ++it)
        i.SetValue(it.key(), campo(it.value()));
    i.Post();
}

// The company, number and series are copied from the current NotaC record, so nota must already
// have appended the header. The sequence is stored as text, so 1 becomes "1".
void PostagemTeste::parcela(int sequencia, const QDate &data, double valor, const QString &forma, const Linha &extra)
{
    TDataSet &p = notaV->daoNOTAV->cdsTabela();
    const TDataSet &c = notaC->daoNOTAC->cdsTabela();
    Linha v = {{"Codigo_da_Empresa", c.Value("Codigo_da_Empresa")},
               {"Numero_do_Documento", c.Value("Numero_do_Documento")},
               {"Serie_do_Documento", c.Value("Serie_do_Documento")},
               {"Sequencia", QString::number(sequencia)},
               {"Data", data},
               {"Valor", valor},
               {"Forma_de_Pagamento", forma},
               {"Codigo_da_Conta", "0001"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        v.insert(it.key(), it.value());
    p.Append();
    for (auto it = v.begin(); it != v.end(); ++it)
        p.SetValue(it.key(), campo(it.value()));
    p.Post();
}

TResultadoImportacao PostagemTeste::importa()
{
    // The prepared note points at the four controller datasets, and NotaC is rewound to its first
    // record before the import.
    TNotaPreparada n;
    n.NotaC = &notaC->daoNOTAC->cdsTabela();
    n.NotaI = &notaI->daoNOTAI->cdsTabela();
    n.NotaR = &notaR->daoNOTAR->cdsTabela();
    n.NotaV = &notaV->daoNOTAV->cdsTabela();
    n.Observacao = observacao;
    n.GeraDuplicata = geraDuplicata;
    n.NotaC->First();
    // PastaXML always ends with '/', and the Importado subfolder name is appended to it.
    estado.PastaXML = pastaNFe.path() + u'/';
    estado.PastaImportado = estado.PastaXML + QStringLiteral("Importado/");
    estado.ArquivoXML = arquivo;
    if (estado.DescricaoDocumento.isEmpty())
        estado.DescricaoDocumento = QStringLiteral("NF-e");
    estado.PastaBaseLogs = pastaNFe.path();
    // When no file is to be chosen interactively, the run is flagged as batch processing.
    if (!estado.EscolheArquivo)
        estado.ProcessandoLote = true;
    QFile f(estado.PastaXML + arquivo);
    // A placeholder "<nfeProc/>" is written only when the file does not exist yet, so a test can
    // place its own XML there before calling importa.
    if (!f.exists() && f.open(QIODevice::WriteOnly))
        f.write("<nfeProc/>");
    f.close();
    TImportacao importacao(dm(), estado, n);
    return importacao.actImportaExecute();
}

// Returns only the log lines added since the previous call. m_linhaLog keeps its position across
// calls for the life of the fixture.
QStringList PostagemTeste::linhasLog()
{
    QStringList l;
    const QStringList &todas = erp.log.LtLog();
    for (; m_linhaLog < todas.size(); ++m_linhaLog)
        l << todas.at(m_linhaLog);
    return l;
}
