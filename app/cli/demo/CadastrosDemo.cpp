/*
 * Writes the demonstration registers into the ERP database and reports how many rows went into
 * each table. Grava opens one transaction, builds an Escritor and calls its seven writers in a
 * fixed order before committing. Each writer asks Escritor::tabela for a Tabela cursor, fills it
 * with rows taken from CatalogoDemo or from fixed arrays, and the Escritor keeps every cursor so
 * that Resumo lists the tables in the order they were opened. Stock balances and purchase records
 * use Sorteio streams seeded per company, item or customer. Customer codes are shifted past the
 * special DESTINAT rows that pessoas writes first.
 */
#include "app/cli/demo/CadastrosDemo.h"

#include <QVariant>
#include <initializer_list>
#include <memory>

#include "app/cli/demo/CatalogoDemo.h"
#include "app/cli/demo/DigitosVerificadores.h"
#include "app/cli/demo/Sorteio.h"
#include "core/Bibliot.h"
#include "core/Currency.h"
#include "erpdb/SessaoErp.h"
#include "erpdb/TabelaErp.h"
#include "erpdb/TransacaoErp.h"

namespace CadastrosDemo {

namespace {

// codigoCliente maps -4..-1 to these four rows and 0 onward to the customers, so both must change
// together with the special rows in pessoas.
constexpr int kEspeciais = 4; // DESTINAT rows before the customers
// Seed for the Sorteio streams. It is XORed with the company CRT for stock balances and with
// another constant for customer purchase records, so the two never draw from the same stream.
constexpr uint64_t kSementeEstoque = 0x455354515545ULL;

using Valor = std::pair<const char *, QVariant>;

// Currency is built from a raw value of cents times 100, so 250000 cents (2500.00) becomes the raw
// value 25000000.
QVariant dinheiro(int64_t centavos) { return QVariant::fromValue(Currency::fromRaw(centavos * 100)); }

// A cursor that appends rows and counts them.
class Tabela {
public:
    // m_nome is "alias:table", e.g. "N_ESTOQUE:ITENS", which is the key shown in Resumo. The table
    // is opened here, so linha can append right after construction.
    Tabela(TSessaoErp &sessao, const char *alias, const char *tabela)
        : m_t(&sessao, QLatin1String(tabela), QLatin1String(alias), QLatin1String(tabela)),
          m_nome(QLatin1String(alias) + QLatin1Char(':') + QLatin1String(tabela))
    {
        m_t.Open();
    }
    // Each call appends one row, assigns the given fields by name, and posts it. The counter rises
    // only after Post returns, so a row whose Post throws is not counted.
    void linha(std::initializer_list<Valor> valores)
    {
        m_t.Append();
        for (const Valor &v : valores)
            m_t.SetValue(QLatin1String(v.first), v.second);
        m_t.Post();
        ++m_linhas;
    }
    // Returns the pair that Escritor::resumo collects for this cursor.
    QPair<QString, int> contagem() const { return {m_nome, m_linhas}; }

private:
    TTabelaErp m_t;
    QString m_nome;
    int m_linhas = 0;
};

// Holds the session and options that every writer needs, plus every cursor opened so far. m_o is a
// reference, so the options must outlive the Escritor.
class Escritor {
public:
    Escritor(TSessaoErp &sessao, const OpcoesDemo &o) : m_sessao(sessao), m_o(o) {}

    // The cursors are held through unique_ptr, so the references returned here stay valid when the
    // vector grows and reallocates. Each call opens a new cursor, even for a table that was opened
    // before.
    Tabela &tabela(const char *alias, const char *nome)
    {
        m_tabelas.push_back(std::make_unique<Tabela>(m_sessao, alias, nome));
        return *m_tabelas.back();
    }
    // Gives one entry per tabela call, in call order. A table opened twice therefore appears twice
    // with separate counts.
    Resumo resumo() const
    {
        Resumo r;
        for (const auto &t : m_tabelas)
            r << t->contagem();
        return r;
    }

    void sistema();
    void empresas();
    void geografia();
    void vendas();
    void financeiro();
    void produtos();
    void pessoas();

private:
    TSessaoErp &m_sessao;
    const OpcoesDemo &m_o;
    // Owns the cursors until the Escritor is destroyed, which is after Grava has committed and
    // read the summary.
    std::vector<std::unique_ptr<Tabela>> m_tabelas;
};

// Writes the installation code, the ranges of register codes, and the lookup tables of launch
// types, histories, operation types, CFOP codes and holidays.
void Escritor::sistema()
{
    // An installation code that switches none of the installation-specific rules.
    tabela("N_CADASTRO", "SYSTABLE").linha({{"Codigo do Cliente", QStringLiteral("0150")}});
    // Each kind of register (others, customers, suppliers) gets the same code range, from 0001 to
    // Z999, and codes are not reused.
    tabela("N_CADASTRO", "P_DEST").linha({{"Outros_Inicial", QStringLiteral("0001")}, {"Outros_Final", QStringLiteral("Z999")},
                                           {"Cliente_Inicial", QStringLiteral("0001")}, {"Cliente_Final", QStringLiteral("Z999")},
                                           {"Fornecedor_Inicial", QStringLiteral("0001")}, {"Fornecedor_Final", QStringLiteral("Z999")},
                                           {"Reutiliza_Cod", QStringLiteral("N")}});
    Tabela &tpLanc = tabela("N_CADASTRO", "TPLANC");
    for (const char *t : {"A", "C", "E", "G", "I", "O"})
        tpLanc.linha({{"Tipo do Lancamento", QLatin1String(t)}});
    Tabela &historicos = tabela("N_CADASTRO", "HISTORIC");
    for (const char *h : {"0001", "0002", "0003", "0004"})
        historicos.linha({{"Codigo do Historico", QLatin1String(h)}});
    Tabela &operacoes = tabela("N_CADASTRO", "TPOPERAC");
    for (const char *t : {"01", "02", "06", "07"})
        operacoes.linha({{"Tipo de Operacao", QLatin1String(t)}});
    Tabela &cfo = tabela("N_CADASTRO", "CFO");
    for (const char *c : {"1102", "1202", "2102", "5101", "5102", "5117", "5403", "5405", "5910", "5915", "5922", "5949", "6102",
                           "6117", "6403", "6404", "6922"})
        cfo.linha({{"CFO", QLatin1String(c)}});
    Tabela &feriados = tabela("N_CADASTRO", "FERIADOS");
    // Holidays cover the year of the reference month and the following one. This way a period
    // running past December still finds its holidays.
    for (int ano : {m_o.mes.year(), m_o.mes.year() + 1})
        for (const QDate &d : CatalogoDemo::feriados(ano))
            feriados.linha({{"Data do Feriado", d}, {"Dias a Receber", 1}, {"Dias a Pagar", 1}});
}

// Writes one row per company into EMPRESAS, into the billing, receivables and payables parameters,
// and into the duplicate numbering. After that it writes the three document types that each
// company's parameters refer to.
void Escritor::empresas()
{
    Tabela &empresas = tabela("N_CADASTRO", "EMPRESAS");
    Tabela &fatura = tabela("N_VENDAS", "P_FATURA");
    Tabela &duplic = tabela("N_CTAREC", "P_DUPLIC");
    Tabela &titulo = tabela("N_CTAPAG", "P_TITULO");
    Tabela &numeros = tabela("N_VENDAS", "NUMERODP");
    for (const CatalogoDemo::Empresa &e : CatalogoDemo::empresas()) {
        empresas.linha({{"Codigo da Empresa", e.codigo}, {"Nome Fantasia Empresa", e.fantasia},
                        {"CGC Empresa", FormataCNPJCPF(e.CNPJ)}, {"UF Empresa", e.ender.UF},
                        {"Tipo da Empresa", e.tipoEmpresa}});
        // CRT 1 selects price table 00001 with 2.0% interest, and any other CRT selects 00002 with
        // 1.5%. These are the two tables that vendas writes as retail and wholesale.
        const bool varejo = e.CRT == 1;
        fatura.linha({{"Codigo_Empresa", e.codigo}, {"Tabela_Preco", QLatin1String(varejo ? "00001" : "00002")},
                      {"Codigo_Conta_Caixa", e.contaCaixa}, {"Gera_VendasVista_Automat", QStringLiteral("S")},
                      {"Gera_VendasPrazo_Automat", QStringLiteral("S")}, {"Gera_Duplicatas_AVista", QStringLiteral("N")},
                      {"Gera_Duplicatas_Numero", e.numeracaoDuplicata}, {"Duplicata_TxJuros", varejo ? 2.0 : 1.5},
                      {"Duplicata_Forma_TxJuros", QStringLiteral("M")}, {"NFEN Dup_Codigo do Docto", e.codigoDuplicata},
                      {"NFES Dup_Codigo do Docto", QStringLiteral("DPS") + QString::number(e.serie)},
                      {"Desconto_Unitario", QStringLiteral("N")}, {"Codigo_Forma_Pagto", QStringLiteral("DN")},
                      {"Utiliza_Baixa_Parcial_Ped", QStringLiteral("N")}});
        duplic.linha({{"Codigo_Empresa", e.codigo}, {"Plano_Conta_AVista", QStringLiteral("3.1.01.001")},
                      {"Plano_Conta_APrazo", QStringLiteral("3.1.01.002")}, {"Plano_Conta_Debito", QStringLiteral("1.1.03.003")},
                      {"Plano_Conta_Credito", QStringLiteral("1.1.03.002")}});
        titulo.linha({{"Codigo_Empresa", e.codigo}, {"Plano_Conta_AVista", QStringLiteral("4.1.01.001")},
                      {"Plano_Conta_APrazo", QStringLiteral("4.1.01.002")}});
        // Duplicate numbers of the company that numbers its own ("D") start high, as in use for years.
        numeros.linha({{"Codigo da Empresa", e.codigo}, {"Codigo do Documento", e.codigoDuplicata},
                       {"Proximo Numero", e.numeracaoDuplicata == u"D" ? 4571 : 1}});
    }
    // For a company of series 1 this writes NFE1, the company's duplicate code, and DPS1. These
    // are the codes the P_FATURA row above names in its two document fields.
    Tabela &documentos = tabela("N_CADASTRO", "TPDOCTOS");
    for (const CatalogoDemo::Empresa &e : CatalogoDemo::empresas()) {
        const QString serie = QString::number(e.serie);
        documentos.linha({{"Codigo do Documento", QStringLiteral("NFE") + serie}, {"Tipo do Documento", QStringLiteral("NFE")},
                          {"Serie do Documento", serie}});
        documentos.linha({{"Codigo do Documento", e.codigoDuplicata}, {"Tipo do Documento", QStringLiteral("DUP")},
                          {"Serie do Documento", serie}});
        documentos.linha({{"Codigo do Documento", QStringLiteral("DPS") + serie}, {"Tipo do Documento", QStringLiteral("DPS")},
                          {"Serie do Documento", serie}});
    }
}

// Writes the states, the single country row, and only those catalogue cities marked as registered.
// Cities that are not registered are left out of CIDADES, while their code stays known to the
// catalogue.
void Escritor::geografia()
{
    Tabela &estados = tabela("N_VENDAS", "ESTADOS");
    for (const CatalogoDemo::Estado &e : CatalogoDemo::estados())
        estados.linha({{"UF", e.uf}, {"Codigo_UF", e.codigo}});
    tabela("N_CADASTRO", "PAISES").linha({{"Pais", QStringLiteral("BRASIL")}, {"Codigo_Pais", 1058}, {"Sigla_Pais", QStringLiteral("BR")}});
    Tabela &cidades = tabela("N_CADASTRO", "CIDADES");
    // Codigo_UF is derived from the UF text through NotaDemo::ufParaCodigo rather than stored with
    // the city, so it always agrees with the ESTADOS rows.
    for (const CatalogoDemo::Cidade &c : CatalogoDemo::cidades())
        if (c.cadastrada)
            cidades.linha({{"Cidade", c.nome}, {"UF", c.uf}, {"Codigo_Cidade", c.codigo},
                           {"Codigo_UF", NotaDemo::ufParaCodigo(c.uf)}, {"Codigo_Pais", 1058}, {"Pais", QStringLiteral("BRASIL")}});
}

// Writes destinations, payment conditions, carriers, price tables and representatives. The header
// constants kDestinoVenda, kDestinoCompra, kCondicaoPadrao, kTransportadora, kTabelaPreco and
// kRepresentante name rows written here.
void Escritor::vendas()
{
    struct Destino {
        const char *codigo, *descricao, *cfo, *tme, *indPres, *geraDup, *estoque;
    };
    // Columns follow Destino: code, description, CFOP, stock movement (S, E or empty), IndPres,
    // duplicate generation, stock update. Only 001 generates duplicates, and 003 neither moves nor
    // updates stock.
    const Destino destinos[] = {
        {"001", "VENDA DE MERCADORIA", "5102", "S", "1", "S", "S"},
        {"002", "COMPRA P/ COMERCIALIZ", "1102", "E", "9", "N", "S"},
        {"003", "REMESSA P/ CONSERTO", "5915", "", "9", "N", "N"},
        {"004", "DEVOLUCAO DE VENDA", "1202", "E", "9", "N", "S"},
        {"005", "BONIFICACAO", "5910", "S", "1", "N", "S"},
    };
    Tabela &destin = tabela("N_VENDAS", "DESTIN");
    for (const Destino &d : destinos)
        destin.linha({{"Codigo da Destinacao", QLatin1String(d.codigo)}, {"Descricao da Destinacao", QLatin1String(d.descricao)},
                      {"CFO", QLatin1String(d.cfo)}, {"Tipo Movimento Estoque", QLatin1String(d.tme)},
                      {"IndPres", QLatin1String(d.indPres)}, {"Gera Duplicata", QLatin1String(d.geraDup)},
                      {"Atualiza Estoque", QLatin1String(d.estoque)}});

    // One condition says "OUTR...": it needs no installments.
    const char *const condicoes[][3] = {{"01", "A VISTA", "V"},        {"02", "30 DIAS", "P"},
                                        {"03", "30/60 DIAS", "P"},     {"04", "30/60/90 DIAS", "P"},
                                        {"05", "28/35/42 DIAS", "P"},  {"09", "OUTRAS - BONIFICACAO", "O"},
                                        {"10", "CONFORME NF-E", "P"}};
    // Condition 10 is kCondicaoPadrao, the default that the INI files name.
    Tabela &condpgto = tabela("N_VENDAS", "CONDPGTO");
    for (const auto &c : condicoes)
        condpgto.linha({{"Condicao de Pagamento", QLatin1String(c[0])}, {"Descricao CondPagto", QLatin1String(c[1])},
                        {"Tipo de Pagamento", QLatin1String(c[2])}});

    // The first carrier takes its code from kTransportadora and its vehicle from the catalogue, so
    // it matches what the samples carry. The second carrier is fixed.
    const TransportadoraDemo &t = CatalogoDemo::transportadora();
    Tabela &transpor = tabela("N_VENDAS", "TRANSPOR");
    transpor.linha({{"Codigo da Transportadora", QLatin1String(kTransportadora)}, {"Nome Fantasia Transport", QStringLiteral("SERRA AZUL TRANSP")},
                    {"Placa do Veiculo", t.placa}, {"UF Veiculo", t.UFPlaca}, {"RNTC Veiculo", t.RNTC}});
    transpor.linha({{"Codigo da Transportadora", QStringLiteral("0002")}, {"Nome Fantasia Transport", QStringLiteral("EXPRESSO MINEIRO")},
                    {"Placa do Veiculo", QStringLiteral("HMQ4E87")}, {"UF Veiculo", QStringLiteral("MG")},
                    {"RNTC Veiculo", QStringLiteral("51247789")}});
    Tabela &precos = tabela("N_VENDAS", "TBPRCAB");
    precos.linha({{"Codigo da Tabela", QStringLiteral("00001")}, {"Descricao da Tabela", QStringLiteral("VAREJO - AURORA")}});
    precos.linha({{"Codigo da Tabela", QStringLiteral("00002")}, {"Descricao da Tabela", QStringLiteral("ATACADO - VALE VERDE")}});

    // The codes 0001 and 0002 are the only ones that the name lookup in pessoas turns into a
    // representative name.
    Tabela &representantes = tabela("N_CADASTRO", "REPRESEN");
    representantes.linha({{"Codigo do Representante", QStringLiteral("0001")}, {"Nome Fantasia Represent", QStringLiteral("CARLOS MENDES")},
                          {"Comissao do Representante", 3.0}, {"Codigo_Cobrador", QStringLiteral("0001")},
                          {"Descricao_Cobrador", QStringLiteral("COBRANCA PROPRIA")}});
    representantes.linha({{"Codigo do Representante", QStringLiteral("0002")}, {"Nome Fantasia Represent", QStringLiteral("PATRICIA LIMA")},
                          {"Comissao do Representante", 2.5}, {"Codigo_Cobrador", QStringLiteral("0002")},
                          {"Descricao_Cobrador", QStringLiteral("BANCO - CARTEIRA")}});
}

// Writes payment types, the chart of accounts, cash, bank and card accounts with the month's
// opening balances, and the card parameters per company.
void Escritor::financeiro()
{
    // Payment types: "****" marks a type whose plan code the receivables must not take.
    const char *const tipos[][3] = {
        {"DN", "DINHEIRO", ""},           {"CH", "CHEQUE", "****"},         {"CT", "CARTAO DE CREDITO", "1.1.03.002"},
        {"CD", "CARTAO DE DEBITO", "1.1.03.003"}, {"CL", "CREDITO LOJA", "1.1.03.002"}, {"BO", "BOLETO BANCARIO", ""},
        {"OU", "OUTROS", ""},             {"NP", "NOTA PROMISSORIA", ""},   {"DE", "DEPOSITO", "1.1.02.001"},
        {"CR", "CARTEIRA", ""},           {"TC", "TRANSF. ENTRE CONTAS", ""}, {"CP", "CHEQUE PRE-DATADO", "****"}};
    // Every payment type goes to both TPPAGTO tables. The N_CADASTRO row carries description and
    // plan code, while the N_ESTOQUE row carries only the code.
    Tabela &cad = tabela("N_CADASTRO", "TPPAGTO");
    Tabela &est = tabela("N_ESTOQUE", "TPPAGTO");
    for (const auto &t : tipos) {
        cad.linha({{"Tipo do Pagamento", QLatin1String(t[0])}, {"Descricao Tipo Pagamento", QLatin1String(t[1])},
                   {"Plano de Conta", QLatin1String(t[2])}});
        est.linha({{"Tipo do Pagamento", QLatin1String(t[0])}});
    }

    // These are the plan codes that P_DUPLIC, P_TITULO and the payment types refer to.
    const char *const planos[][2] = {
        {"1.1.01.001", "CAIXA GERAL"},
        {"1.1.02.001", "BANCOS CONTA MOVIMENTO"},
        {"1.1.03.001", "CLIENTES - VENDAS A PRAZO"},
        {"1.1.03.002", "CARTOES DE CREDITO A RECEBER"},
        {"1.1.03.003", "CARTOES DE DEBITO A RECEBER"},
        {"2.1.01.001", "FORNECEDORES A PAGAR"},
        {"2.2.01.01.004", "COMPRA DE SUCATA"},
        {"3.1.01.001", "RECEITA DE VENDAS A VISTA"},
        {"3.1.01.002", "RECEITA DE VENDAS A PRAZO"},
        {"4.1.01.001", "COMPRAS DE MERCADORIAS A VISTA"},
        {"4.1.01.002", "COMPRAS DE MERCADORIAS A PRAZO"},
    };
    // Written after the payment types, though nothing in this loop depends on that order.
    Tabela &plcontas = tabela("N_CTACOR", "PLCONTAS");
    for (const auto &p : planos)
        plcontas.linha({{"Codigo Plano_Conta", QLatin1String(p[0])}, {"Descricao Plano_Conta", QLatin1String(p[1])}});

    // Cash accounts are of kind "X"; "C" is a bank account, whose receivables a re-posting must not touch.
    const auto &emp = CatalogoDemo::empresas();
    // saldoInicial is in cents and passes through dinheiro, so 3812045 becomes 38120.45.
    struct ContaDemo {
        QString codigo, descricao, empresa, fantasia, tipo;
        int64_t saldoInicial;
    };
    // Indexes 0 and 1 assume the catalogue holds at least two companies. Account 0005 (kind R)
    // belongs to the first company and is the one named by every card parameter row.
    const QList<ContaDemo> contas = {
        {emp[0].contaCaixa, QStringLiteral("CAIXA LOJA AURORA"), emp[0].codigo, emp[0].fantasia, QStringLiteral("X"), 250000},
        {emp[1].contaCaixa, QStringLiteral("CAIXA VALE VERDE"), emp[1].codigo, emp[1].fantasia, QStringLiteral("X"), 480000},
        {emp[0].contaBanco, QStringLiteral("BANCO AURORA C/ MOVIMENTO"), emp[0].codigo, emp[0].fantasia, QStringLiteral("C"), 3812045},
        {emp[1].contaBanco, QStringLiteral("BANCO VALE VERDE C/ MOVIMENTO"), emp[1].codigo, emp[1].fantasia, QStringLiteral("C"), 9730112},
        {QStringLiteral("0005"), QStringLiteral("CARTOES A RECEBER"), emp[0].codigo, emp[0].fantasia, QStringLiteral("R"), 0},
    };
    Tabela &conta = tabela("N_CTACOR", "CONTA");
    Tabela &saldos = tabela("N_CTACOR", "SALDCONT");
    for (const ContaDemo &c : contas) {
        conta.linha({{"Codigo da Conta", c.codigo}, {"Descricao da Conta", c.descricao}, {"Codigo da Empresa", c.empresa},
                     {"Nome Fantasia Empresa", c.fantasia}, {"Tipo da Conta", c.tipo}});
        // Year and month are written as text, e.g. "2024" and "03", matching the stock balances in
        // produtos.
        saldos.linha({{"Codigo da Conta", c.codigo}, {"Ano Referencia", m_o.mes.toString(QStringLiteral("yyyy"))},
                      {"Mes Referencia", m_o.mes.toString(QStringLiteral("MM"))}, {"Saldo Inicial", dinheiro(c.saldoInicial)},
                      {"Entradas", dinheiro(0)}, {"Saidas", dinheiro(0)}});
    }

    // Writes one CARTOES row per card and one P_CARTAO row per card and company.
    Tabela &cartoes = tabela("N_CADASTRO", "CARTOES");
    Tabela &pCartao = tabela("N_VENDAS", "P_CARTAO");
    for (const char *nome : {"CARTAO CREDITO", "CARTAO DEBITO"}) {
        // The kind is read from the name's suffix: a credit card gets a 3.2% fee and 30 days, a
        // debit card 1.5% and 1 day.
        const bool credito = QLatin1String(nome).endsWith(QLatin1String("CREDITO"));
        cartoes.linha({{"Nome do Cartao", QLatin1String(nome)}});
        // codigoCliente(-3) is the card administrator's code. pessoas writes that DESTINAT row
        // later in the same transaction.
        for (const CatalogoDemo::Empresa &e : emp)
            pCartao.linha({{"Codigo_Empresa", e.codigo}, {"Nome do Cartao", QLatin1String(nome)},
                           {"Codigo Destinat", codigoCliente(-3)}, {"Codigo da Conta", QStringLiteral("0005")},
                           {"Tx_Descto_Administradora", credito ? 3.2 : 1.5}, {"Numero Dias Vencimento", credito ? 30 : 1}});
    }
}

// Writes NCM and CEST codes, then for each of m_o.produtos items writes the item, its commercial
// row, an optional extra bar code, and, per company, the stock parameters and the month's opening
// balance.
void Escritor::produtos()
{
    Tabela &ncm = tabela("N_ESTOQUE", "NCM");
    for (const QString &n : CatalogoDemo::ncms())
        ncm.linha({{"NCM", n}});
    Tabela &cest = tabela("N_ESTOQUE", "CEST");
    for (const QString &c : CatalogoDemo::cests())
        cest.linha({{"CEST", c}});

    Tabela &itens = tabela("N_ESTOQUE", "ITENS");
    Tabela &com = tabela("N_ESTOQUE", "ITEN_COM");
    Tabela &barras = tabela("N_ESTOQUE", "ITEN_BAR");
    Tabela &parametros = tabela("N_ESTOQUE", "ESTQPRM");
    Tabela &saldos = tabela("N_ESTOQUE", "SDESTQ");
    const QString ano = m_o.mes.toString(QStringLiteral("yyyy")), mes = m_o.mes.toString(QStringLiteral("MM"));
    // The flag strings serve two purposes: "S" marks an inactive item, and "N" marks an active one
    // and also disables description editing.
    const QString inativo = QStringLiteral("S"), ativo = QStringLiteral("N");
    // Items are taken by index from the catalogue, so raising m_o.produtos only appends items and
    // keeps earlier ones unchanged.
    for (int i = 0; i < m_o.produtos; ++i) {
        const CatalogoDemo::Produto p = CatalogoDemo::produto(i);
        // IPI_CST is 50 when the item has an IPI rate above zero and 53 otherwise. The EAN sits on
        // the item itself.
        itens.linha({{"Codigo do Item", p.codigo}, {"Tipo do Item", QStringLiteral("M")}, {"Descricao do Item", p.descricao},
                     {"Unidade Fiscal", p.unidade}, {"Unidade Interna", p.unidade.left(2)}, {"Referencia", p.referencia},
                     {"Codigo de Barras", p.ean}, {"NCM", p.NCM}, {"CSOSN", p.CSOSN()},
                     {"IPI_CST", p.pIPI > 0 ? QStringLiteral("50") : QStringLiteral("53")}, {"PIS_CST", QStringLiteral("01")},
                     {"COFINS_CST", QStringLiteral("01")}, {"PIS_Aliquota", 1.65}, {"COFINS_Aliquota", 7.6},
                     {"Inativo", p.inativo ? inativo : ativo}, {"Descricao da Familia", p.familia},
                     {"Descricao do Grupo", p.grupo}, {"Descricao da Marca", p.marca},
                     {"Codigo Fornecedor", p.codigoFornecedor}});
        com.linha({{"Codigo do Item", p.codigo}, {"Edita Descricao do Item", ativo}});
        // The DUN, when present, becomes an extra bar code row pointing at the item.
        if (!p.dun.isEmpty())
            barras.linha({{"Codigo de Barras", p.dun}, {"Codigo do Item", p.codigo}});
        for (const CatalogoDemo::Empresa &e : CatalogoDemo::empresas()) {
            // The stream is keyed by the company's CRT and the item index, so companies that share
            // a CRT get the same quantities for an item.
            Sorteio s = Sorteio::para(kSementeEstoque ^ uint64_t(e.CRT), uint64_t(i));
            // Opening balance of the month: enough on hand for the sample invoices.
            const int64_t quantidade = p.fracionado ? s.entre(500000, 6000000) : s.entre(50, 600) * 10000; // 4 decimals
            // Total cost comes from the four-decimal quantity and the unit cost in cents, at scale
            // 10000.
            const int64_t total = ProdutoArredondado(quantidade, p.custo, 10000);
            parametros.linha({{"Codigo da Empresa", e.codigo}, {"Codigo do Item", p.codigo}});
            // Initial and current values are written equal, so the month opens with no movements.
            // For example, a quantity of 1230000 is stored as 123.0.
            saldos.linha({{"Codigo da Empresa", e.codigo}, {"Codigo do Item", p.codigo}, {"Ano Referencia", ano},
                          {"Mes Referencia", mes}, {"Saldo Inicial", double(quantidade) / 10000},
                          {"Custo Total Inicial", dinheiro(total)}, {"Ultimo Custo Inicial", dinheiro(p.custo)},
                          {"Saldo Atual", double(quantidade) / 10000}, {"Custo Total Atual", dinheiro(total)},
                          {"Ultimo Custo Atual", dinheiro(p.custo)}, {"Preco de Custo", dinheiro(p.custo)},
                          {"Data do Preco de Custo", m_o.mes.addDays(-1)}, {"Situacao", QStringLiteral("A")}});
        }
    }
}

// Writes the four special DESTINAT rows and then one row per customer. Every second customer also
// gets a FICHACLI purchase record.
void Escritor::pessoas()
{
    Tabela &destinat = tabela("N_CADASTRO", "DESTINAT");
    Tabela &ficha = tabela("N_CADASTRO", "FICHACLI");
    const QDate cadastro = m_o.mes.addYears(-2);
    // A participant without a CNPJ is treated as a natural person, with IE ISENTO and final
    // consumer S.
    const auto linha = [&](const QString &codigo, const char *tipo, const ParticipanteDemo &p, const QString &fantasia,
                           const QString &representante, const QString &contaContabil) {
        const bool fisica = p.CNPJ.isEmpty();
        const EnderecoDemo &e = p.ender;
        // 0001 gives CARLOS MENDES, an empty code gives no name, and any other code gives PATRICIA
        // LIMA.
        const QString nomeRepresentante = representante == u"0001" ? QStringLiteral("CARLOS MENDES")
                                          : representante.isEmpty() ? QString()
                                                                    : QStringLiteral("PATRICIA LIMA");
        // The address joins street, number and complement. trimmed drops the trailing space left
        // by an empty complement. CGC stays empty when the participant has no document.
        destinat.linha({{"Codigo", codigo}, {"Tipo", QLatin1String(tipo)}, {"Nome Fantasia EmitDest", fantasia.toUpper()},
                        {"Razao Social", p.xNome.toUpper()},
                        {"Endereco", (e.xLgr + QStringLiteral(", ") + e.nro + QLatin1Char(' ') + e.xCpl).trimmed().toUpper()},
                        {"Bairro", e.xBairro.toUpper()}, {"CEP", FormataCEP(e.CEP)}, {"Cidade", e.xMun.toUpper()},
                        {"UF", e.UF}, {"CGC", p.documento().isEmpty() ? QString() : FormataCNPJCPF(p.documento())}, {"Telefone", e.fone},
                        {"Situacao do Cliente", QStringLiteral("BOM")},
                        {"Tipo Pessoa", fisica ? QStringLiteral("FISICA") : QStringLiteral("JURIDICA")},
                        {"IE", fisica ? QStringLiteral("ISENTO") : p.IE},
                        {"Consumidor Final", fisica ? QStringLiteral("S") : QStringLiteral("N")}, {"Data_Cadastro", cadastro},
                        {"Inativo", QStringLiteral("N")}, {"Pais", QStringLiteral("BRASIL")}, {"Data da Manutencao", cadastro},
                        {"Hora da Manutencao", QStringLiteral("10:00")}, {"Codigo do Representante", representante},
                        {"Nome Fantasia Represent", nomeRepresentante}, {"Conta Contabil", contaContabil}});
    };

    // Special rows first: the cash-sale counterpart, the card administrator and two suppliers.
    ParticipanteDemo vista;
    // The cash-sale counterpart has neither CNPJ nor CPF, so it is written as a natural person
    // with an empty CGC. It uses the first company's address.
    vista.xNome = QStringLiteral("VENDAS A VISTA - CONSUMIDORES");
    vista.CPF = QString();
    vista.ender = CatalogoDemo::empresas()[0].ender;
    // This is codigoCliente(-4), the first special row. Only this row carries an accounting
    // account.
    linha(codigoCliente(-4), "C", vista, QStringLiteral("VENDAS A VISTA"), QString(), QStringLiteral("411010001/4000"));
    ParticipanteDemo administradora;
    // The CNPJ is built from a twelve-digit base by DigitosVerificadores.
    administradora.CNPJ = DigitosVerificadores::CNPJ(QStringLiteral("334127660001"));
    administradora.xNome = QStringLiteral("REDE PAGAMENTOS S/A");
    administradora.IE = QStringLiteral("ISENTO");
    administradora.ender = {QStringLiteral("AV. PAULISTA"), QStringLiteral("1842"), QStringLiteral("ANDAR 12"),
                            QStringLiteral("BELA VISTA"), 3550308, QString::fromUtf8("SÃO PAULO"), QStringLiteral("SP"),
                            QStringLiteral("01310200"), QStringLiteral("1140041500")};
    // Type O, code codigoCliente(-3): the counterpart named by every P_CARTAO row in financeiro.
    linha(codigoCliente(-3), "O", administradora, QStringLiteral("REDE PAGAMENTOS"), QString(), QString());
    // The two suppliers take codes -2 and -1, just before customer 0.
    linha(codigoCliente(-2), "F", CatalogoDemo::fornecedorEntrada(), QStringLiteral("JOAO BATISTA"), QString(), QString());
    linha(codigoCliente(-1), "F", CatalogoDemo::fornecedorExterno(), CatalogoDemo::fornecedorExterno().xFant, QString(), QString());

    for (int i = 0; i < m_o.clientes; ++i) {
        // The customer count is passed to the catalogue together with the index.
        const CatalogoDemo::Cliente c = CatalogoDemo::cliente(i, m_o.clientes);
        const QString codigo = codigoCliente(i);
        linha(codigo, "C", c.participante, c.fantasia, c.representante, QString());
        // Half the customers have bought before: their purchase record.
        if (i % 2 == 0) {
            // The draws below must keep their order. Reordering them changes every value taken
            // from the stream.
            Sorteio s = Sorteio::para(kSementeEstoque ^ 0xF1C4, uint64_t(i));
            // The first purchase falls 200 to 700 days before m_o.mes, and the last one 5 to 120
            // days before. The largest invoice is dated 30 days before the last purchase.
            const QDate primeira = m_o.mes.addDays(-int(s.entre(200, 700)));
            const QDate ultima = m_o.mes.addDays(-int(s.entre(5, 120)));
            // The largest invoice ranges from 150.00 to 9000.00, and the first and last purchase
            // values from 50.00 up to that largest value.
            const int64_t maior = s.entre(15000, 900000);
            ficha.linha({{"Codigo", codigo}, {"Maior Fatura", dinheiro(maior)}, {"Data da Maior Fatura", ultima.addDays(-30)},
                         {"Data da Primeira Compra", primeira}, {"Valor da Primeira Compra", dinheiro(s.entre(5000, maior))},
                         {"Data da Ultima Compra", ultima}, {"Valor da Ultima Compra", dinheiro(s.entre(5000, maior))}});
        }
    }
}

} // namespace

// Offsets past the kEspeciais special rows. Index -4 gives catalogue code 1, -1 gives 4, and
// customer 0 gives 5.
QString codigoCliente(int indice)
{
    return CatalogoDemo::codigoCadastro(kEspeciais + 1 + indice);
}

// The writers run in this order inside one transaction. If any of them throws, commit is never
// reached. The Resumo is read after commit and follows the same order.
Resumo Grava(TSessaoErp &sessao, const OpcoesDemo &opcoes)
{
    // Created before any cursor is opened, so every row written by the Escritor belongs to it.
    TTransacaoErp transacao(sessao);
    Escritor e(sessao, opcoes);
    e.sistema();
    e.empresas();
    e.geografia();
    e.vendas();
    e.financeiro();
    e.produtos();
    e.pessoas();
    // Only the rows posted by all seven writers reach this commit.
    transacao.commit();
    return e.resumo();
}

} // namespace CadastrosDemo
