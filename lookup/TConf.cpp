/*
 * Builds the column configurations of the standard lookups, either over an ERP table of the data
 * module or over a built-in code list held in one process-wide in-memory dataset. ParaTipo chooses
 * by kind: the three code-list kinds use the list constructor and then fill the fresh list, and
 * the table kinds come from kTabelas with their table opened first. Each constructor sets the
 * fields before the captions and widths, because those two are checked against the field count.
 * Creating any TConf destroys the current code list, so a chosen row must be read from
 * ListaCodigos before the next configuration is made.
 */
#include "lookup/TConf.h"

#include <QtMath>
#include <cmath>

#include "core/Erro.h"
#include "data/AdicionaCampo.h"
#include "data/DataSetMemoria.h"
#include "erpdb/DM_BDE.h"

namespace {

// Owns the single code-list dataset. Any TConf constructor resets it, and ListaCodigos exposes it.
std::unique_ptr<TDataSetMemoria> g_lista;

struct Codigo {
    const char *codigo;
    const char *descricao;
    // An empty kind leaves the Tipo field unset in the list rather than storing an empty text.
    const char *tipo;
};

// ICMS situation codes.
const Codigo kCstIcms[] = {
    {"00", "Tributação integralmente", "C"},
    {"10", "Tributação c/ cobrança de ICMS por ST", "C"},
    {"20", "Com redução da base de cálculo", "C"},
    {"30", "Isenta ou não tributada e com cobrança do ICMS por ST", "N"},
    {"40", "Isenta", "N"},
    {"41", "Não tributada", "N"},
    {"50", "Suspensão", "N"},
    {"51", "Diferimento", "C"},
    {"60", "Cobrado anteriormente por ST", "N"},
    {"70", "Com redução da base de cálculo e com cobrança do ICMS por ST", "C"},
    {"90", "Outras", "C"},
};

// Origin of the goods (the first digit of the ICMS CST).
const Codigo kOrigem[] = {
    {"0", "Nacional", "Nacional"},
    {"1", "Importação Direta", "Estrangeira"},
    {"2", "Adquirido no mercado interno", "Estrangeira"},
    {"3", "Com conteúdo de importação superior a 40%", "Nacional"},
    {"4", "Decr. 288/67 e Leis 8.248/1991,8.387/1991,10.176/2001 e 11.484/2007", "Nacional"},
    {"5", "Com conteúdo de importador inferior ou igual a 40%", "Nacional"},
    {"6", "Import. direta, sem similar nacional, constante em lista da CAMEX", "Estrangeira"},
    {"7", "Adq. merc. int., sem similar nacional, constante em lista da CAMEX", "Estrangeira"},
    {"8", "Com conteúdo de importação superior a 70%", "Nacional"},
};

// Simples Nacional situation codes (no kind).
const Codigo kCsosn[] = {
    {"101", "Tributada com permissão de crédito", ""},
    {"102", "Tributada sem permissão de crédito", ""},
    {"103", "Isenção para faixa de receita bruta", ""},
    {"201", "Tributada com permissão de crédito com cobrança por ST", ""},
    {"202", "Tributada sem permissão de crédito com cobrança por ST", ""},
    {"203", "Isenção para faixa de receita bruta com cobrança por ST", ""},
    {"300", "Imune", ""},
    {"400", "Não tributada", ""},
    {"500", "Cobrado anteriormente por ST ou por antecipação", ""},
    {"900", "Outros", ""},
};

// A lookup over an ERP table of the data module: caption, table, fields, captions, widths.
struct ConfTabela {
    TTipoInformacao tipo;
    const char *titulo;
    // A function rather than a stored reference, so the table is looked up on whichever data
    // module exists when it is called.
    TTabelaErp &(*tabela)(TDM_BDE &);
    const char *campos;
    const char *titulos;
    const char *larguras;
};

// Lookup is by the first entry whose kind matches. tpiTbPrCab and tpiTbPrCabI share the same
// caption, table and columns, and kinds absent here are not table lookups.
const ConfTabela kTabelas[] = {
    {TTipoInformacao::tpiConta, "Busca Conta", [](TDM_BDE &d) -> TTabelaErp & { return d.Conta; }, "Codigo da Conta;Descricao da Conta", "Código;Descrição",
     "40;200"},
    {TTipoInformacao::tpiTpPagtoEP, "Tipo de Pagemento", [](TDM_BDE &d) -> TTabelaErp & { return d.cadTpPagto; },
     "Tipo do Pagamento;Descricao Tipo Pagamento", "Tipo;Descrição", "40;250"},
    {TTipoInformacao::tpiTranspor, "Busca Transportadora", [](TDM_BDE &d) -> TTabelaErp & { return d.Transpor; },
     "Codigo da Transportadora;Nome Fantasia Transport", "Código;Transportadora", "40;350"},
    {TTipoInformacao::tpiCartao, "Busca Cartão", [](TDM_BDE &d) -> TTabelaErp & { return d.Cartoes; }, "Nome do Cartao", "Nome do Cartão", "350"},
    {TTipoInformacao::tpiTbPrCab, "Busca Tabela de Preço", [](TDM_BDE &d) -> TTabelaErp & { return d.TbPrCab; }, "Codigo da Tabela;Descricao da Tabela",
     "Código;Descrição", "40;350"},
    {TTipoInformacao::tpiTbPrCabI, "Busca Tabela de Preço", [](TDM_BDE &d) -> TTabelaErp & { return d.TbPrCab; }, "Codigo da Tabela;Descricao da Tabela",
     "Código;Descrição", "40;350"},
    {TTipoInformacao::tpiDestin, "Busca Destinação", [](TDM_BDE &d) -> TTabelaErp & { return d.Destin; },
     "Codigo da Destinacao;Descricao da Destinacao;CFO", "Código;Descrição;CFO", "40;350;40"},
    {TTipoInformacao::tpiCondPagto, "Busca Condição de Pagamento", [](TDM_BDE &d) -> TTabelaErp & { return d.CondPagto; },
     "Condicao de Pagamento;Descricao CondPagto", "Condição;Descrição", "40;350"},
    {TTipoInformacao::tpiRepresen, "Busca Representante/Vendedor", [](TDM_BDE &d) -> TTabelaErp & { return d.Represen; },
     "Codigo do Representante;Nome Fantasia Represent", "Código;Representante", "40;350"},
};

// Appends one row per table entry in table order, then returns to the first row so a grid or
// lookup starts at the top.
template <size_t N>
void preenche(TDataSetMemoria &ds, const Codigo (&codigos)[N])
{
    for (const Codigo &c : codigos) {
        ds.Append();
        ds.SetValue(QStringLiteral("Codigo"), QString::fromUtf8(c.codigo));
        ds.SetValue(QStringLiteral("Descricao"), QString::fromUtf8(c.descricao));
        if (*c.tipo)
            ds.SetValue(QStringLiteral("Tipo"), QString::fromUtf8(c.tipo));
        ds.Post();
    }
    ds.First();
}

// Splits on every ";" with no trimming and no dropping of empty parts: "A;;B" gives three names,
// and an empty string gives one empty name.
QStringList divide(const QString &lista)
{
    return lista.split(QLatin1Char(';'));
}

} // namespace

// Only the kinds listed give true. Every other kind gives false, including the code-list kinds
// tpiCST_ICMSTN, tpiOrigem and tpiCSOSNTN and table kinds such as tpiTranspor or tpiTbPrCab.
bool OfereceAplicarParaTodos(TTipoInformacao tipo)
{
    using T = TTipoInformacao;
    switch (tipo) {
    case T::tpiCST_ICMS: case T::tpiCST_IPI: case T::tpiCST_PIS: case T::tpiCST_COFINS: case T::tpiCST_ISSQN:
    case T::tpiCSOSNEP: case T::tpiCCustoEP: case T::tpiConta: case T::tpiContaEP: case T::tpiTpDoctosEP:
    case T::tpiTpPagtoEP: case T::tpiPlContasEP: case T::tpiTxJurosEP: case T::tpiTpLancEP: case T::tpiCartao:
    case T::tpiTbPrCabI:
        return true;
    default:
        return false;
    }
}

TConf::TConf(const QString &aTituloFormulario, TDataSet *aDataSet, const QString &aCampos,
             const QString &aTitulosColunas, const QString &aLarguraColunas)
    : TituloFormulario(aTituloFormulario), DataSet(aDataSet), UsaTabela(true)
{
    // Only one code list at a time: any new configuration lets the previous one go.
    g_lista.reset();
    SetCampos(aCampos);
    SetTitulosColunas(aTitulosColunas);
    SetLarguraColunas(aLarguraColunas);
}

TConf::TConf(const QString &aTituloFormulario, int aTamanhoDescricao)
    : TituloFormulario(aTituloFormulario), UsaTabela(false)
{
    g_lista.reset();
    SetCampos(QStringLiteral("Codigo;Descricao;Tipo"));
    SetTitulosColunas(QString::fromUtf8("Código;Descrição;Tipo"));
    // Only the description column is sized from the description length, at 6.58 per character
    // rounded: 60 gives qRound(394.8) = 395, so the widths become "40;395;200".
    SetLarguraColunas(QStringLiteral("40;%1;200").arg(qRound(aTamanhoDescricao * 6.58)));
    g_lista = std::make_unique<TDataSetMemoria>(QStringLiteral("ListaCodigos"));
    AdicionaCampoTexto(*g_lista, QStringLiteral("Codigo"), 5);
    AdicionaCampoTexto(*g_lista, QStringLiteral("Descricao"), aTamanhoDescricao);
    AdicionaCampoTexto(*g_lista, QStringLiteral("Tipo"), 25);
    g_lista->CreateDataSet();
    // DataSet points into g_lista, so it stays valid only until another TConf is constructed.
    DataSet = g_lista.get();
}

TConf::~TConf() = default;

TDataSetMemoria *TConf::ListaCodigos()
{
    return g_lista.get();
}

void TConf::SetCampos(const QString &campos)
{
    // Fields must be set first, because the caption and width setters compare their counts with
    // this list and throw on a mismatch.
    m_campos = divide(campos);
}

void TConf::SetTitulosColunas(const QString &titulos)
{
    const QStringList t = divide(titulos);
    if (t.size() != m_campos.size())
        throw ELumexo(QString::fromUtf8("ConsultaPadrão: Número de títulos diferente do número de campos"));
    m_titulos = t;
}

void TConf::SetLarguraColunas(const QString &larguras)
{
    const QStringList l = divide(larguras);
    if (l.size() != m_campos.size())
        throw ELumexo(QString::fromUtf8("ConsultaPadrão: Número de Largura/Coluna diferente do número de campos"));
    m_larguras.clear();
    for (const QString &s : l)
        m_larguras.append(s.trimmed().toInt());
}

TTabelaErp *TConf::TabelaDoTipo(TTipoInformacao tipo)
{
    // Returns null when no data module exists; ParaTipo throws in the same case.
    if (!DM_BDE)
        return nullptr;
    for (const ConfTabela &t : kTabelas)
        if (t.tipo == tipo)
            return &t.tabela(*DM_BDE);
    return nullptr;
}

std::unique_ptr<TConf> TConf::ParaTipo(TTipoInformacao tipo)
{
    // The code-list kinds are served first, and never touch the data module.
    switch (tipo) {
    case TTipoInformacao::tpiCST_ICMSTN: {
        auto c = std::make_unique<TConf>(QStringLiteral("Busca CST ICMS"), 60);
        // The list is filled after construction because the constructor creates a new, empty
        // g_lista; filling it earlier would fill the dataset about to be destroyed.
        preenche(*g_lista, kCstIcms);
        return c;
    }
    case TTipoInformacao::tpiOrigem: {
        auto c = std::make_unique<TConf>(QStringLiteral("Busca Origem deste Item"), 66);
        preenche(*g_lista, kOrigem);
        return c;
    }
    case TTipoInformacao::tpiCSOSNTN: {
        auto c = std::make_unique<TConf>(
            QString::fromUtf8("ICMS - Código de situação da Operação do Simples Nacional"), 55);
        preenche(*g_lista, kCsosn);
        return c;
    }
    default:
        break;
    }
    for (const ConfTabela &t : kTabelas) {
        if (t.tipo != tipo)
            continue;
        if (!DM_BDE)
            throw ELumexo(QString::fromUtf8("Consulta indisponível: o banco de dados do ERP não está aberto."));
        TTabelaErp &tabela = t.tabela(*DM_BDE);
        // The table is opened only when closed, so an already open table keeps its current
        // position and filters.
        if (!tabela.Active())
            tabela.Open();
        return std::make_unique<TConf>(QString::fromUtf8(t.titulo), &tabela, QString::fromUtf8(t.campos),
                                       QString::fromUtf8(t.titulos), QString::fromUtf8(t.larguras));
    }
    // Kinds that are neither code lists nor in kTabelas give null, and the caller cannot open a
    // lookup for them.
    return nullptr;
}
