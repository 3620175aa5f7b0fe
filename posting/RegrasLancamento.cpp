/*
 * Answers the posting's rule questions from fixed tables: whether a payment form counts in the
 * cash amount, whether an installment is selected or gets no title, which print flags and
 * duplicate document code apply, how many days an interest period has, and which account plan or
 * ledger account to use, along with the exceptions of single installations. Every function is
 * stateless and only compares its text arguments with the tables at the top. Where a table is
 * walked in order, the first matching line decides.
 */
#include "posting/RegrasLancamento.h"

#include "posting/ValoresPostagem.h"

using ValoresPostagem::contemAlgum;
using ValoresPostagem::umDe;

namespace RegrasLancamento {

namespace {

// --- the tables -----------------------------------------------------------------------------

// Forms that never count in the sale cash amount; "DE" counts only at installation "0227".
constexpr std::initializer_list<const char *> kFormasForaCaixaVenda = {"NP", "CD", "CT", "CL"};
constexpr const char *kFormaDeposito = "DE";
constexpr const char *kInstalacaoDepositoNoCaixa = "0227";
// Forms that never count in the purchase cash amount.
constexpr std::initializer_list<const char *> kFormasForaCaixaCompra = {"NP", "CD"};

// Forms selected for receivables and payables even when due on or before the emission.
constexpr std::initializer_list<const char *> kFormasSempreTitulo = {"CD", "NP"};
// Installation "0217": forms never selected, and selected forms without DUPLIC or TITULOS row.
constexpr const char *kInstalacao0217 = "0217";
constexpr std::initializer_list<const char *> kFormasNaoSelecionadas0217 = {"CP", "CH"};
constexpr std::initializer_list<const char *> kFormasSemTitulo0217 = {"CT", "CD", "OU"};

// The same three forms drive ehParcelaCartao, ehFormaCartao and formaIgnoraContaBanco.
constexpr std::initializer_list<const char *> kFormasCartao = {"CT", "CL", "CD"};

struct LinhaEmissao {
    const char *forma; // nullptr: any other form
    EmissaoDuplicata flags;
};
// "S" marks a document that needs no printing; empty marks the one to print.
constexpr LinhaEmissao kEmissao[] = {
    {"BO", {"S", "S", "S", ""}},
    {"NP", {"S", "", "S", "S"}},
    {"CR", {"S", "S", "", "S"}},
    {nullptr, {"", "S", "S", "S"}},
};

// Igual needs the whole code, Prefixo only its start, Qualquer matches any code.
enum class Compara { Igual, Prefixo, Qualquer };
// Where the answer comes from: the fixed text, one of the two parameter codes passed in, or the
// invoice's own code.
enum class Origem { Fixo, ParametroNFEN, ParametroNFES, ProprioCodigo };
struct LinhaCodigoDuplicata {
    Compara compara;
    const char *codigo;
    const char *instalacao; // nullptr: any installation
    Origem origem;
    const char *fixo;
};
// First matching line wins.
constexpr LinhaCodigoDuplicata kCodigoDuplicata[] = {
    {Compara::Igual, "NFE2", "0232", Origem::Fixo, "DPE2"},
    {Compara::Prefixo, "NFE", nullptr, Origem::ParametroNFEN, nullptr},
    {Compara::Prefixo, "NSE", nullptr, Origem::ParametroNFES, nullptr},
    {Compara::Prefixo, "NF2", nullptr, Origem::Fixo, "DPS1"},
    {Compara::Igual, "NFS2", nullptr, Origem::Fixo, "DPS2"},
    {Compara::Prefixo, "NF", nullptr, Origem::Fixo, "DUP"},
    {Compara::Qualquer, nullptr, nullptr, Origem::ProprioCodigo, nullptr},
};

struct LinhaJuros {
    const char *forma;
    int dias;
};
// Interest period letters with their day counts; diasTaxaJuros gives 0 for any other letter.
constexpr LinhaJuros kDiasJuros[] = {{"A", 365}, {"M", 30}, {"D", 1}};

// Destination words that make the cash-sale counterpart the sales account's customer.
constexpr std::initializer_list<const char *> kDestinacoesVenda = {"VEND", "FATURA CUPOM FISCAL", "SERV", "REGISTRA"};
constexpr const char *kContaContabilVenda = "411010001/4000";
constexpr const char *kContaContabilOutros = "?????";

constexpr std::initializer_list<const char *> kConsumidorGenerico = {"DIVERSOS", "CONSUMIDORES", "CONSUMIDOR FINAL"};
constexpr const char *kInstalacaoRazaoSocial = "0270";

constexpr const char *kInstalacaoSemFicha = "0112";
constexpr std::initializer_list<const char *> kDestinacaoSemFicha = {"VEND", "TROC"}; // both words

constexpr const char *kInstalacaoComissao = "0380";

constexpr std::initializer_list<const char *> kTiposSemEstoque = {"C", "D", "F", "G", "H", "I"};

constexpr const char *kPlanoSucata = "2.2.01.01.004";
// The movement rule uses the first list and the title rule the second: installation 0395 gets the
// scrap plan on titles but not on purchase movements.
constexpr std::initializer_list<const char *> kInstalacoesSucataMovimento = {"0377"};
constexpr std::initializer_list<const char *> kInstalacoesSucataTitulo = {"0377", "0395"};
constexpr std::initializer_list<const char *> kDestinacaoSucata = {"COMPRA", "SUCATA"}; // both words

// TPPAGTO plan code that the receivables treat as "no plan".
constexpr const char *kPlanoTipoPagamentoVazio = "****";

// True when every word occurs in the text, in any order and case-sensitively: "COMPRA DE SUCATA"
// and "SUCATA COMPRA" both match kDestinacaoSucata; an empty list yields true.
bool contemTodos(const QString &texto, std::initializer_list<const char *> palavras)
{
    for (const char *p : palavras)
        if (!texto.contains(QString::fromUtf8(p)))
            return false;
    return true;
}

} // namespace

// --- the questions --------------------------------------------------------------------------

bool contaNoCaixa(TipoCaixa tipo, const QString &forma, const QString &instalacao)
{
    // Purchases exclude only their two forms; sales exclude theirs, and DE everywhere but
    // installation 0227.
    if (tipo == TipoCaixa::Compra)
        return !umDe(forma, kFormasForaCaixaCompra);
    if (umDe(forma, kFormasForaCaixaVenda))
        return false;
    return forma != QLatin1String(kFormaDeposito) || instalacao == QLatin1String(kInstalacaoDepositoNoCaixa);
}

// An installment due by the emission is dropped unless at-sight duplicates are generated or its
// form is CD or NP; at 0217, CP and CH are never selected. Example: BO due on the emission without
// at-sight duplicates is dropped, NP is kept.
bool selecionaParcela(bool venceAteEmissao, bool geraDuplicatasAVista, const QString &forma, const QString &instalacao)
{
    if (venceAteEmissao && !geraDuplicatasAVista && !umDe(forma, kFormasSempreTitulo))
        return false;
    return !(instalacao == QLatin1String(kInstalacao0217) && umDe(forma, kFormasNaoSelecionadas0217));
}

bool semTitulo(const QString &forma, const QString &instalacao)
{
    return instalacao == QLatin1String(kInstalacao0217) && umDe(forma, kFormasSemTitulo0217);
}

// A card form only makes a card installment when a card name is given.
bool ehParcelaCartao(const QString &forma, const QString &nomeCartao)
{
    return umDe(forma, kFormasCartao) && !nomeCartao.isEmpty();
}

bool ehFormaCartao(const QString &forma)
{
    return umDe(forma, kFormasCartao);
}

bool formaIgnoraContaBanco(const QString &forma)
{
    return umDe(forma, kFormasCartao);
}

// The first line whose form matches decides; the last line has no form and catches the rest, so CH
// gets its flags.
EmissaoDuplicata emissaoPorForma(const QString &forma)
{
    for (const LinhaEmissao &l : kEmissao)
        if (!l.forma || forma == QLatin1String(l.forma))
            return l.flags;
    return kEmissao[std::size(kEmissao) - 1].flags;
}

// Walks kCodigoDuplicata in order. Example: NFE2 at 0232 gives DPE2; NFE2 elsewhere matches the
// NFE prefix and gives nfenDup; NFS2 does not start with NF2, so it reaches its exact line and
// gives DPS2; NFX gives DUP; any other code comes back unchanged.
QString codigoDocumentoDuplicata(const QString &codigoNota, const QString &instalacao, const QString &nfenDup,
                                 const QString &nfesDup)
{
    for (const LinhaCodigoDuplicata &l : kCodigoDuplicata) {
        const bool casa = l.compara == Compara::Qualquer
            || (l.compara == Compara::Igual && codigoNota == QLatin1String(l.codigo))
            || (l.compara == Compara::Prefixo && codigoNota.startsWith(QLatin1String(l.codigo)));
        // A line tied to another installation is skipped and the search goes on with the next
        // line.
        if (!casa || (l.instalacao && instalacao != QLatin1String(l.instalacao)))
            continue;
        switch (l.origem) {
        case Origem::Fixo: return QString::fromLatin1(l.fixo);
        case Origem::ParametroNFEN: return nfenDup;
        case Origem::ParametroNFES: return nfesDup;
        case Origem::ProprioCodigo: return codigoNota;
        }
    }
    return codigoNota;
}

int diasTaxaJuros(const QString &forma)
{
    for (const LinhaJuros &l : kDiasJuros)
        if (forma == QLatin1String(l.forma))
            return l.dias;
    return 0;
}

// Order of preference: the payment-type plan, the debit plan for CD, the credit plan for CT or CL,
// else the at-sight plan.
QString planoMovimentoVenda(const PlanosConta &p, const QString &forma)
{
    if (!p.TipoPagamento.isEmpty())
        return p.TipoPagamento;
    if (!p.Debito.isEmpty() && forma == QLatin1String("CD"))
        return p.Debito;
    if (!p.Credito.isEmpty() && (forma == QLatin1String("CT") || forma == QLatin1String("CL")))
        return p.Credito;
    return p.AVista;
}

// As for sales movements, but "****" counts as no payment-type plan, and the last fallback is the
// at-sight plan when due by the next day, otherwise the term plan.
QString planoDuplicata(const PlanosConta &p, const QString &forma, bool venceAteDiaSeguinte)
{
    if (!p.TipoPagamento.isEmpty() && p.TipoPagamento != QLatin1String(kPlanoTipoPagamentoVazio))
        return p.TipoPagamento;
    if (!p.Debito.isEmpty() && forma == QLatin1String("CD"))
        return p.Debito;
    if (!p.Credito.isEmpty() && (forma == QLatin1String("CT") || forma == QLatin1String("CL")))
        return p.Credito;
    return venceAteDiaSeguinte ? p.AVista : p.APrazo;
}

// Any nonempty payment-type plan wins here, with no form check; otherwise the due date picks at
// sight or term.
QString planoTitulo(const PlanosConta &p, bool venceAteDiaSeguinte)
{
    if (!p.TipoPagamento.isEmpty())
        return p.TipoPagamento;
    return venceAteDiaSeguinte ? p.AVista : p.APrazo;
}

QString planoMovimentoCompra(const PlanosConta &p)
{
    return p.TipoPagamento.isEmpty() ? p.AVista : p.TipoPagamento;
}

// The scrap plan comes back only for a listed installation, stock movement type E and a
// destination containing both COMPRA and SUCATA; any other case gives an empty string.
QString planoSucata(Sucata onde, const QString &instalacao, const QString &tipoMovimentoEstoque,
                    const QString &descricaoDestinacao)
{
    const bool instalacaoComRegra = onde == Sucata::MovimentoCompra ? umDe(instalacao, kInstalacoesSucataMovimento)
                                                                   : umDe(instalacao, kInstalacoesSucataTitulo);
    if (instalacaoComRegra && tipoMovimentoEstoque == QLatin1String("E") && contemTodos(descricaoDestinacao, kDestinacaoSucata))
        return QString::fromLatin1(kPlanoSucata);
    return {};
}

// A description containing any of kDestinacoesVenda picks the sales account; every other
// description, like every purchase, gets kContaContabilOutros.
QString contaContabilContrapartidaVenda(const QString &descricaoDestinacao)
{
    return QString::fromLatin1(contemAlgum(descricaoDestinacao, kDestinacoesVenda) ? kContaContabilVenda : kContaContabilOutros);
}

QString contaContabilContrapartidaCompra()
{
    return QString::fromLatin1(kContaContabilOutros);
}

bool ehConsumidorGenerico(const QString &nomeFantasia)
{
    return contemAlgum(nomeFantasia, kConsumidorGenerico);
}

bool razaoSocialDaNota(const QString &instalacao)
{
    return instalacao == QLatin1String(kInstalacaoRazaoSocial);
}

// Needs both installation 0112 and a destination containing both VEND and TROC.
bool pulaFichaCliente(const QString &instalacao, const QString &descricaoDestinacao)
{
    return instalacao == QLatin1String(kInstalacaoSemFicha) && contemTodos(descricaoDestinacao, kDestinacaoSemFicha);
}

bool comissaoNaDuplicata(const QString &instalacao)
{
    return instalacao == QLatin1String(kInstalacaoComissao);
}

bool tipoItemSemEstoque(const QString &tipoItem)
{
    return umDe(tipoItem, kTiposSemEstoque);
}

}
