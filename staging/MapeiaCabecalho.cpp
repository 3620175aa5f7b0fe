/*
 * Turns a parsed NF-e into the staging rows of one invoice. Cabecalho appends and posts the header
 * first, and the others copy its key fields (company, number, series) into their rows, so it must
 * run before Referenciados and Parcelas. Observacao appends to the shared state's text and shows
 * it. CompletaCabecalho reopens the header and summarises the NotaV rows, so it needs Parcelas to
 * have run. Register lookups go through the global DM_BDE, and defaults come from the
 * configuration fields of TEstadoUnidade.
 */
#include "staging/MapeiaCabecalho.h"
#include "staging/NomeCampo.h"

#include <cmath>

#include "core/Bibliot.h"
#include "core/Log.h"
#include "core/UiPort.h"
#include "data/DataSetMemoria.h"
#include "erpdb/DM_BDE.h"
#include "nfe/NFe.h"
#include "staging/Preparacao.h"
#include "staging/TabelasCodigo.h"
#include "staging/ReformaTributaria.h"

using namespace ValoresPreparacao;

namespace {

QString S(const char *nome)
{
    return NomeCampo(nome);
}

// Day 1 of the month of a "YYMM" text of the twenty-first century; null when it is no date.
QVariant primeiroDoMes(const QString &ano, const QString &mes)
{
    bool okAno = false, okMes = false;
    const int a = ano.toInt(&okAno), m = mes.toInt(&okMes);
    // "23" and "05" give 1 May 2023. A month such as "13", or text that is not a number, makes the
    // date invalid or fails the parse, and the result is a null variant.
    const QDate d(2000 + a, m, 1);
    return okAno && okMes && d.isValid() ? QVariant(d) : QVariant();
}

} // namespace

TMapeiaCabecalho::TMapeiaCabecalho(TContextoMapeamento &contexto) : c(contexto) {}

QString TMapeiaCabecalho::CodigoPagamento() const
{
    const TpagCollection &pag = c.NFe.pag;
    // Only the last payment entry counts, translated through TabelasCodigo. With no entries the
    // code is empty.
    return pag.Count() == 0 ? QString() : TabelasCodigo::FormaPagamento(pag[pag.Count() - 1].tPag);
}

void TMapeiaCabecalho::Cabecalho()
{
    TDM_BDE &dm = *DM_BDE;
    TEstadoUnidade &estado = c.Preparacao.Estado;
    TDataSetMemoria &cab = c.Preparacao.Datasets.NotaC();
    const TNFe &nfe = c.NFe;
    const TICMSTot &tot = nfe.Total.ICMSTot;

    // The header is the first staged row. Everything below writes into this single appended row
    // until the Post at the end.
    cab.Append();
    cab.SetValue(S("Codigo_da_Empresa"), c.CodigoEmpresa);
    // The document number is aligned to 6 characters by AlinhaTexto.
    cab.SetValue(S("Numero_do_Documento"), AlinhaTexto(QString::number(nfe.Ide.nNF), 6, S("N")));
    cab.SetValue(S("Serie_do_Documento"), QString::number(nfe.Ide.serie));
    cab.SetValue(S("Nome_Fantasia_Empresa"), c.NomeEmpresa);
    // The document code is "NFE" followed by the series, so series 1 gives "NFE1".
    cab.SetValue(S("Codigo_do_Documento"), S("NFE") + QString::number(nfe.Ide.serie));
    cab.SetValue(S("Tipo_do_Documento"), S("NFE"));
    cab.SetValue(S("Data_de_Emissao"), Data(nfe.Ide.dEmi));
    cab.SetValue(S("Data_de_Saida"), Data(nfe.Ide.dSaiEnt));
    cab.SetValue(S("Hora_de_Saida"), c.HoraSaida);

    // The destination of the configuration gives the fiscal code and the stock and billing flags.
    cab.SetValue(S("Codigo_da_Destinacao"), estado.DestinacaoPadrao);
    // With no default destination, or one missing from the register, CFO and the stock fields stay
    // unset, and GeraDuplicata keeps whatever value it held before.
    if (!estado.DestinacaoPadrao.isEmpty() && dm.Destin.FindKey({estado.DestinacaoPadrao})) {
        cab.SetValue(S("CFO"), dm.Destin.Value(S("CFO")));
        cab.SetValue(S("Tipo_Movimento_Estoque"), dm.Destin.Value(S("Tipo Movimento Estoque")));
        cab.SetValue(S("IndPres"), dm.Destin.Value(S("IndPres")));
        // Without the stock flag no posting would ever move stock; a destination without it moves none.
        if (dm.Destin.HasField(S("Atualiza Estoque")))
            cab.SetValue(S("Atualiza_Estoque"), dm.Destin.Value(S("Atualiza Estoque")));
        estado.GeraDuplicata = dm.Destin.Value(S("Gera Duplicata")).toString();
    }
    // The destination description comes from the document's natOp in upper case, not from the
    // register.
    cab.SetValue(S("Descricao_da_Destinacao"), nfe.Ide.natOp.toUpper());
    cab.SetValue(S("Codigo_da_Tabela"), estado.TabelaPrecoPadrao);
    Log().Texto().Simples(QStringLiteral("Nº do Documento: ") + cab.Value(S("Numero_do_Documento")).toString());

    // No duplicates means "V", and any duplicate means "P". AjustaAbasCobranca is called right
    // after this field is set.
    cab.SetValue(S("Tipo_de_Pagamento"), nfe.Cobr.Dup.Count() == 0 ? S("V") : S("P"));
    c.Preparacao.AjustaAbasCobranca();
    cab.SetValue(S("Chave_Acesso_NFe"), c.Chave);
    // Net merchandise is the products total minus the discount, so 100.00 - 10.00 gives 90.00.
    cab.SetValue(S("Valor_Mercadoria_Liquido"), Dinheiro(tot.vProd - tot.vDesc));
    cab.SetValue(S("Valor_Desconto"), Dinheiro(tot.vDesc));
    cab.SetValue(S("Valor_Desconto_NTributado"), Dinheiro(tot.vICMSDeson));
    cab.SetValue(S("Valor_Servico"), Dinheiro(nfe.Total.ISSQNtot.vServ));
    // A negative products total is stored as its absolute value.
    cab.SetValue(S("Valor_Mercadoria"), Dinheiro(tot.vProd < Currency() ? -tot.vProd : tot.vProd));
    cab.SetValue(S("Valor_BCICMS"), Dinheiro(tot.vBC));
    cab.SetValue(S("Valor_ICMS"), Dinheiro(tot.vICMS));
    // A positive returned-IPI total takes the place of the ordinary IPI total.
    cab.SetValue(S("Valor_IPI"), Dinheiro(tot.vIPIDevol > Currency() ? tot.vIPIDevol : tot.vIPI));
    cab.SetValue(S("Valor_Nota_Fiscal"), Dinheiro(tot.vNF));
    cab.SetValue(S("Valor_Despesas_Acessorias"), Dinheiro(tot.vOutro));
    cab.SetValue(S("Valor_Substituicao_ICMS"), Dinheiro(tot.vST));
    cab.SetValue(S("Valor_FCP_Ret_ST"), Dinheiro(tot.vFCPST));

    cab.SetValue(S("Condicao_de_Pagamento"), estado.CondPagtoPadrao);
    // The description is filled only when the default condition exists in the register. Otherwise
    // only the code is written.
    if (!estado.CondPagtoPadrao.isEmpty() && dm.CondPagto.FindKey({estado.CondPagtoPadrao}))
        cab.SetValue(S("Descricao_CondPagto"), dm.CondPagto.Value(S("Descricao CondPagto")));
    cab.SetValue(S("Valor_do_Frete"), Dinheiro(tot.vFrete));
    // The flag depends only on whether the freight total is positive.
    cab.SetValue(S("Frete_Incluso_na_Nota"), tot.vFrete > Currency() ? S("+") : S(":"));
    const QString fretePorConta = TabelasCodigo::FretePorConta(nfe.Transp.modFrete);
    // An unmapped freight mode leaves Frete_por_Conta unset.
    if (!fretePorConta.isEmpty())
        cab.SetValue(S("Frete_por_Conta"), fretePorConta);

    // The five transport columns are copied only when the default carrier is found. Each register
    // column name is passed through AjustaNomeCampo to get the staged field.
    if (!estado.TransportadoraPadrao.isEmpty()
        && dm.Transpor.Locate(S("Codigo da Transportadora"), {estado.TransportadoraPadrao})) {
        for (const char *coluna : {"Codigo da Transportadora", "Nome Fantasia Transport", "Placa do Veiculo", "UF Veiculo", "RNTC Veiculo"})
            cab.SetValue(AjustaNomeCampo(S(coluna)), dm.Transpor.Value(S(coluna)));
    }
    // Only the last volume group is used. Earlier groups are ignored, not summed.
    if (nfe.Transp.Vol.Count() > 0) {
        const TVolCollectionItem &vol = nfe.Transp.Vol[nfe.Transp.Vol.Count() - 1];
        cab.SetValue(S("Numero_de_Volumes"), vol.qVol);
        cab.SetValue(S("Peso_Bruto"), Dinheiro(vol.pesoB));
        cab.SetValue(S("Peso_Liquido"), Dinheiro(vol.pesoL));
    }
    cab.SetValue(S("Valor_do_Seguro"), Dinheiro(tot.vSeg));
    cab.SetValue(S("Valor_BCSubstituicao_ICMS"), Dinheiro(tot.vBCST));
    cab.SetValue(S("Data_Inclusao"), Hoje());
    cab.SetValue(S("Hora_Inclusao"), AgoraHoraMinuto());

    // The recipient as the document names it; the customer register completes it later.
    cab.SetValue(S("CGC"), FormataCNPJCPF(nfe.Dest.CNPJCPF));
    cab.SetValue(S("Nome_Fantasia_EmitDest"), nfe.Dest.xNome.toUpper());
    cab.SetValue(S("Razao_Social"), nfe.Dest.xNome.toUpper());
    // The person type is fixed to "F"/"FISICA" whatever the length of the CNPJ/CPF.
    cab.SetValue(S("Tipo"), S("F"));
    cab.SetValue(S("Tipo_Pessoa"), S("FISICA"));
    // This overwrites any CFO copied from the destination above, so with at least one item the
    // first item's CFOP wins.
    if (nfe.Det.Count() > 0)
        cab.SetValue(S("CFO"), nfe.Det[0].Prod.CFOP);
    const QString cidade = CortaParaColuna(dm.Cidades, S("Cidade"), nfe.Dest.EnderDest.xMun.toUpper());
    const QString uf = nfe.Dest.EnderDest.UF.toUpper();
    // The city name is first cut down by CortaParaColuna for the Cidade column. When city and UF
    // are found together, the register's spelling is stored. Otherwise the document's text is
    // stored.
    if (dm.Cidades.FindKey({cidade, uf})) {
        cab.SetValue(S("Cidade"), dm.Cidades.Value(S("Cidade")));
        cab.SetValue(S("UF"), dm.Cidades.Value(S("UF")));
    } else {
        cab.SetValue(S("Cidade"), cidade);
        cab.SetValue(S("UF"), uf);
    }
    // The reform totals are written before Post, so they land in the same header row.
    ReformaTributaria::MapeiaTotais(cab, nfe);
    cab.Post();
}

void TMapeiaCabecalho::Observacao()
{
    const TInfAdic &inf = c.NFe.InfAdic;
    // The additional information comes first, then each taxpayer note as "field: text ".
    QStringList linhas;
    if (!inf.infCpl.isEmpty())
        linhas << inf.infCpl;
    for (const TobsContCollectionItem &obs : inf.obsCont)
        linhas << obs.xCampo + QStringLiteral(": ") + obs.xTexto + QLatin1Char(' ');
    TEstadoUnidade &estado = c.Preparacao.Estado;
    // Lines are appended to the existing observation, each ending in a newline. Nothing here
    // clears the earlier text.
    for (const QString &linha : linhas)
        estado.Observacao += linha + QLatin1Char('\n');
    c.Preparacao.Ui().observacao(estado.Observacao);
}

QString TMapeiaCabecalho::ufDoCodigo(int codigoUF, bool &achou)
{
    // A code missing from the Estados register gives a null lookup, so achou is false and the
    // returned text is empty.
    const QVariant uf = DM_BDE->Estados.Lookup(S("Codigo_UF"), {codigoUF}, S("UF"));
    achou = !uf.isNull();
    return uf.toString();
}

void TMapeiaCabecalho::participante(TDataSetMemoria &ref, const QString &cnpjcpf)
{
    TTabelaErp &clientes = DM_BDE->Destinat;
    const QString cgc = FormataCNPJCPF(cnpjcpf);
    // When the formatted CNPJ/CPF is found among the customers, their register values fill the
    // row. Otherwise only the formatted number is stored.
    if (clientes.Locate(S("CGC"), {cgc})) {
        ref.SetValue(S("CNPJ_CPF"), clientes.Value(S("CGC")));
        ref.SetValue(S("IE"), clientes.Value(S("IE")));
        ref.SetValue(S("Codigo_Participante"), clientes.Value(S("Codigo")));
        ref.SetValue(S("Nome_Participante"), clientes.Value(S("Razao Social")));
    } else {
        ref.SetValue(S("CNPJ_CPF"), cgc);
    }
}

void TMapeiaCabecalho::Referenciados()
{
    TDataSetMemoria &cab = c.Preparacao.Datasets.NotaC();
    TDataSetMemoria &ref = c.Preparacao.Datasets.NotaR();
    const TNFrefCollection &refs = c.NFe.Ide.NFref;
    // Sequence numbers start at 1 and follow the document's order of references.
    for (int k = 1; k <= refs.Count(); ++k) {
        const TNFrefCollectionItem &r = refs[k - 1];
        ref.Append();
        for (const char *campo : {"Codigo_da_Empresa", "Numero_do_Documento", "Serie_do_Documento"})
            ref.SetValue(S(campo), cab.Value(S(campo)));
        ref.SetValue(S("Sequencia"), k);
        bool achou = false;
        // The key is sliced by position. Characters 0-1 are the state code, 2-5 are year and
        // month, 6-19 are the CNPJ/CPF, 20-21 are the model, 22-24 are the series and 25-33 are
        // the number.
        if (!r.refNFe.isEmpty()) {
            const QString &K = r.refNFe;
            ref.SetValue(S("Modelo_Documento"), K.mid(20, 2));
            ref.SetValue(S("Data_Documento"), primeiroDoMes(K.mid(2, 2), K.mid(4, 2)));
            ref.SetValue(S("Numero_Documento"), K.mid(25, 9));
            ref.SetValue(S("Serie_Documento"), K.mid(22, 3));
            participante(ref, K.mid(6, 14));
            const QString uf = ufDoCodigo(K.left(2).toInt(), achou);
            // An unknown state code stores an empty UF here, whereas emPapel leaves the field
            // untouched.
            ref.SetValue(S("UF"), achou ? uf : QString());
            ref.SetValue(S("Chave_Acesso"), K);
        }
        // A paper invoice (model 1/1A) or a rural producer's: the same fields from its own group.
        const auto emPapel = [&](const QString &modelo, const QString &aamm, int nNF, int serie, const QString &cnpjcpf, int cUF) {
            ref.SetValue(S("Modelo_Documento"), modelo);
            ref.SetValue(S("Data_Documento"), primeiroDoMes(aamm.mid(0, 2), aamm.mid(2, 2)));
            ref.SetValue(S("Numero_Documento"), QString::number(nNF));
            ref.SetValue(S("Serie_Documento"), QString::number(serie));
            participante(ref, cnpjcpf);
            const QString uf = ufDoCodigo(cUF, achou);
            if (achou)
                ref.SetValue(S("UF"), uf);
        };
        // A zero model means the group is absent. Every present group writes into the same row, so
        // a later group overwrites the fields an earlier one set.
        if (r.RefNF.modelo != 0) {
            emPapel(QString::number(r.RefNF.modelo), r.RefNF.AAMM, r.RefNF.nNF, r.RefNF.serie, r.RefNF.CNPJ, r.RefNF.cUF);
            if (r.RefNF.modelo == 4)
                ref.SetValue(S("Chave_Acesso"), r.refCTe);
        }
        if (!r.RefNFP.modelo.isEmpty()) {
            emPapel(r.RefNFP.modelo, r.RefNFP.AAMM, r.RefNFP.nNF, r.RefNFP.serie, r.RefNFP.CNPJCPF, r.RefNFP.cUF);
            ref.SetValue(S("Chave_Acesso"), r.refCTe);
        }
        // The ECF group sets its own model, ECF number and COO, and keeps any other fields already
        // written.
        if (r.RefECF.modelo != ECFModRefVazio) {
            ref.SetValue(S("Modelo_Documento"), TabelasCodigo::ModeloECF(r.RefECF.modelo));
            ref.SetValue(S("Numero_ECF"), r.RefECF.nECF);
            ref.SetValue(S("Numero_Documento"), r.RefECF.nCOO);
        }
        ref.Post();
    }
}

void TMapeiaCabecalho::Parcelas()
{
    TDataSetMemoria &cab = c.Preparacao.Datasets.NotaC();
    TDataSetMemoria &parc = c.Preparacao.Datasets.NotaV();
    UiPort &ui = c.Preparacao.Ui();
    const TNFe &nfe = c.NFe;
    const QString pagamento = CodigoPagamento();
    const TDateTime emissao = DataHora::deData(cab.Value(S("Data_de_Emissao")).toDate());
    // Days run from the emission date, truncated. A due date of 31 Jan against emission on 1 Jan
    // gives 30. fabs makes a due date before emission count as positive days too.
    const auto dias = [emissao](TDateTime d) { return int(std::trunc(std::fabs(d - emissao))); };

    // Every installment carries the invoice's key, as the items do: the ERP keys NOTAV by it.
    const auto novaParcela = [&](int sequencia, TDateTime data, double valor) {
        parc.Append();
        for (const char *campo : {"Codigo_da_Empresa", "Numero_do_Documento", "Serie_do_Documento"})
            parc.SetValue(S(campo), cab.Value(S(campo)));
        parc.SetValue(S("Sequencia"), QString::number(sequencia));
        parc.SetValue(S("Data"), Data(data));
        parc.SetValue(S("Valor"), valor);
        parc.SetValue(S("Numero_de_Dias"), dias(data));
        parc.SetValue(S("Forma_de_Pagamento"), pagamento);
        parc.SetValue(S("Codigo_da_Conta"), c.ContaCaixa);
        parc.Post();
    };

    const TDupCollection &dups = nfe.Cobr.Dup;
    // Without duplicates the maximum is 0, and the single installment below moves no progress.
    ui.progressoMaximo(dups.Count());
    ui.progressoPosicao(0);
    if (dups.Count() == 0) {
        // With no duplicates there is one installment, due on the emission date, for the header's
        // invoice total.
        novaParcela(1, nfe.Ide.dEmi, cab.Value(S("Valor_Nota_Fiscal")).toDouble());
        return;
    }
    for (int k = 1; k <= dups.Count(); ++k) {
        novaParcela(k, dups[k - 1].dVenc, Dinheiro(dups[k - 1].vDup));
        ui.progressoPosicao(k);
    }
}

// The header row was posted by Cabecalho, so it has to be put back into edit before these fields
// are set.
void TMapeiaCabecalho::CompletaCabecalho()
{
    TDataSetMemoria &cab = c.Preparacao.Datasets.NotaC();
    TDataSetMemoria &parc = c.Preparacao.Datasets.NotaV();
    QStringList dias;
    // Day counts are joined in NotaV order, so three installments at 0, 30 and 60 days give
    // "0/30/60".
    for (parc.First(); !parc.Eof(); parc.Next())
        dias << parc.Value(S("Numero_de_Dias")).toString();
    cab.Edit();
    cab.SetValue(S("Forma_de_Pagamento"), CodigoPagamento());
    cab.SetValue(S("Composicao_de_Dias"), dias.join(QLatin1Char('/')));
    // The count comes from the duplicates, not from NotaV. It is 0 when Parcelas built the single
    // installment without duplicates.
    cab.SetValue(S("Numero_de_Parcelas"), c.NFe.Cobr.Dup.Count());
    cab.Post();
    // Hides the progress display once the installments are summarised.
    c.Preparacao.Ui().progressoVisivel(false);
}
