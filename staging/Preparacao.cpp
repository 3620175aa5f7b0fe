#include "staging/Preparacao.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include "core/Bibliot.h"
#include "core/Erro.h"
#include "core/Log.h"
#include "core/UiPort.h"
#include "data/DataSetMemoria.h"
#include "erpdb/DM_BDE.h"
#include "erpdb/Sys.h"
#include "model/Dados.h"
#include "model/DaoBDE.h"
#include "model/Valida.h"
#include "nfe/CarregaArquivoNFe.h"
#include "nfe/NFeRTXT.h"
#include "nfe/ValidaNFe.h"
#include "staging/CasaCadastros.h"
#include "staging/CasaItens.h"
#include "staging/ContextoMapeamento.h"
#include "staging/MapeiaCabecalho.h"
#include "staging/MapeiaItens.h"
#include "staging/ReformaTributaria.h"

namespace {

// Refusal texts: the form raised in single-file mode, then the form logged in folder and batch modes.
const char *const kInvalido = "Arquivo inválido, não carregado !";
const char *const kInvalidoLote = "Arquivo inválido, não carregado ! ";
const char *const kSemItens = "Arquivo não carregado, Nota sem Itens !";
const char *const kSemItensLote = "Arquivo não carregado, Nota sem Itens ! ";
const char *const kJaExiste = "Arquivo não carregado\r\nNota já existe no sistema\r\nFaça a exclusão antes de importar novamente";
const char *const kSemEmpresa =
    "Arquivo não carregado\r\nEmpresa emitente não encontrada na tabela EMPRESAS!\r\nContactar suporte da Tarvo.";

// "Numero do Documento" holds six characters: a longer number would share its key with another invoice.
constexpr int kMaiorNumeroDocumento = 999999;

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

// The tables the mapping reads, opened before the file is read.
QList<TTabelaErp *> tabelasDaCarga(TDM_BDE &dm)
{
    return {&dm.Destinat, &dm.Estados, &dm.Paises,   &dm.Cidades,    &dm.Itens,      &dm.Empresas,  &dm.CFO,
            &dm.TbPrCab,  &dm.Iten_Com, &dm.Conta,   &dm.NCM,        &dm.CEST,       &dm.TpLanc,    &dm.TpDoctos,
            &dm.cadTpPagto, &dm.estTpPagto, &dm.PlContas, &dm.Titulos, &dm.Historic, &dm.TpOperac, &dm.SdEstq,
            &dm.ContFrTc, &dm.Iten_Bar, &dm.P_Fatura, &dm.Destin, &dm.CondPagto, &dm.Transpor, &dm.Represen};
}

TDM_BDE &dataModule()
{
    if (!DM_BDE)
        throw ELumexo(QStringLiteral("Banco de dados do ERP não disponível."));
    return *DM_BDE;
}

// The access key: the authorisation protocol's, else the 44 characters of the document's Id after
// "NFe". An issuer with an alphanumeric CNPJ puts letters in the key, so letters are kept.
QString chaveDoDocumento(const TNFe &nfe)
{
    if (!nfe.procNFe.chNFe.trimmed().isEmpty())
        return nfe.procNFe.chNFe.trimmed();
    QString chave = nfe.infNFe.ID.trimmed().toUpper();
    if (chave.startsWith(QLatin1String("NFE")))
        chave.remove(0, 3);
    if (chave.size() != 44)
        return {};
    for (const QChar c : chave)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z')))
            return {};
    return chave;
}

// "hh:mm" of the exit time: the exit date-time of layouts 3.10 and 4.00, the exit time of 2.00.
QString horaDeSaida(const TNFe &nfe)
{
    if (nfe.infNFe.Versao() < 3.0)
        return nfe.Ide.hSaiEnt != 0 ? ValoresPreparacao::HoraMinuto(nfe.Ide.hSaiEnt) : QString();
    return nfe.Ide.dSaiEnt != 0 ? ValoresPreparacao::HoraMinuto(nfe.Ide.dSaiEnt) : QString();
}

} // namespace

TPreparacao::TPreparacao(UiPort *ui) : m_ui(ui) {}

TPreparacao::~TPreparacao() = default;

UiPort &TPreparacao::Ui() const
{
    return m_ui ? *m_ui : UiPort::atual();
}

void TPreparacao::RecriaDatasets()
{
    UiPort &ui = Ui();
    ui.ocupado(true);
    Estado.FValida.reset();
    Estado.Observacao.clear();
    ui.observacao(QString());
    ui.processaMensagens();
    ui.ligaDados(false);
    Datasets.Recomeca();
    ui.ocupado(true);
}

void TPreparacao::FimDaCarga()
{
    if (Datasets.Controlador(QStringLiteral("NotaI"))) {
        TDataSetMemoria &itens = Datasets.NotaI();
        while (itens.ControlsDisabled())
            itens.EnableControls();
    }
    Ui().ocupado(false);
}

void TPreparacao::RegistraRecusa(const QString &motivo)
{
    m_carga = {TSituacaoCarga::Recusada, motivo};
}

bool TPreparacao::recusa(const QString &textoUnico, const QString &textoLote, const QString &detalhe)
{
    m_carga = {TSituacaoCarga::Recusada, Estado.EscolheArquivo ? textoUnico : textoLote};
    if (!detalhe.isEmpty())
        Log().Texto().Simples(detalhe);
    if (Estado.EscolheArquivo)
        throw ELumexo(textoUnico);
    Log().Texto().Erro(textoLote);
    return false;
}

bool TPreparacao::erroDeArquivo(const QString &mensagem)
{
    m_carga = {TSituacaoCarga::Erro, mensagem};
    if (Estado.EscolheArquivo)
        throw ELumexo(mensagem);
    Log().Texto().Erro(mensagem);
    return false;
}

bool TPreparacao::carregaDocumentos(const QByteArray &bytes, const QString &caminho)
{
    TNotasFiscais &notas = Estado.NotasFiscais;
    notas.Clear();
    // The TXT reader declines, without reading, anything that does not start like a TXT NF-e.
    if (TNFeRTXT::PareceTxt(bytes)) {
        NotaFiscal &nota = notas.Add();
        TNFeRTXT txt(nota.NFe);
        txt.CarregarConteudo(bytes);
        if (txt.LerTxt()) {
            nota.NomeArq = caminho;
            return true;
        }
    }
    notas.Clear();
    QByteArray copia = bytes;
    QBuffer fluxo(&copia);
    fluxo.open(QIODevice::ReadOnly);
    const bool carregou = notas.LoadFromStream(fluxo);
    if (carregou)
        for (int i = 0; i < notas.Count(); ++i)
            notas[i].NomeArq = caminho;
    return carregou;
}

QString TPreparacao::valoresImpossiveis(const QByteArray &bytes)
{
    if (!TNFeRTXT::PareceTxt(bytes))
        if (const QString erro = ValidaNFe::ErroDeXml(bytes); !erro.isEmpty())
            return erro;
    QStringList problemas;
    TNotasFiscais &notas = Estado.NotasFiscais;
    for (int i = 0; i < notas.Count(); ++i)
        problemas += ValidaNFe::Problemas(notas[i].NFe);
    return problemas.join(u' ');
}

bool TPreparacao::CarregaNotaFiscal(const QString &caminho)
{
    m_carga = {};
    TDM_BDE &dm = dataModule();
    UiPort &ui = Ui();

    // 1. The ERP tables the mapping reads.
    for (TTabelaErp *t : tabelasDaCarga(dm))
        ValoresPreparacao::Abre(*t);

    // 2. An NF-e has "nfe" somewhere in its text, or starts like a TXT NF-e (whose text may write
    // only "NFe").
    QByteArray bytes;
    try {
        QFile arquivo(caminho);
        AbreParaLeitura(arquivo);
        bytes = arquivo.readAll();
        if (arquivo.error() != QFileDevice::NoError)
            throw ELumexo(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(caminho, arquivo.errorString()));
    } catch (const ELumexo &e) {
        return erroDeArquivo(e.Message());
    }
    if (!TNFeRTXT::PareceTxt(bytes) && !bytes.contains("nfe"))
        return recusa(u8(MsgNaoEhNFe), u8(MsgNaoEhNFe));
    Estado.Info_Adicional.clear();

    // 3. and 4. The document: the TXT reader first, else the XML loader.
    bool carregou = false;
    QString falhaLeitura;
    try {
        carregou = carregaDocumentos(bytes, caminho) && Estado.NotasFiscais.Count() > 0;
    } catch (const ELumexo &e) {
        falhaLeitura = e.Message();
    }
    // The reader's reason goes with the refusal, so that a batch's report says why.
    if (!falhaLeitura.isEmpty())
        return recusa(u8(kInvalido) + QStringLiteral("\r\n") + falhaLeitura, u8(kInvalidoLote) + falhaLeitura);
    if (!carregou)
        return recusa(u8(kSemItens), u8(kSemItensLote));
    TNotasFiscais &notas = Estado.NotasFiscais;
    // Values a valid NF-e cannot hold: refused before anything is registered for the file.
    if (const QString problema = valoresImpossiveis(bytes); !problema.isEmpty())
        return recusa(u8(kInvalido) + QStringLiteral("\r\n") + problema, u8(kInvalidoLote) + problema);
    TNFe &nfe = notas[0].NFe;

    // 5. The exit time, from the loaded document whatever its layout.
    const QString horaSaida = horaDeSaida(nfe);

    // 6. The configuration defaults.
    const QString secao = QStringLiteral("CONFIG");
    Estado.DestinacaoPadrao = Estado.LeConfiguracao(secao, QStringLiteral("DESTIN"));
    Estado.RepresentantePadrao = Estado.LeConfiguracao(secao, QStringLiteral("REPR"));
    Estado.TabelaPrecoPadrao = Estado.LeConfiguracao(secao, QStringLiteral("TBPRECO"));
    Estado.TransportadoraPadrao = Estado.LeConfiguracao(secao, QStringLiteral("TRANSPORT"));
    Estado.CondPagtoPadrao = Estado.LeConfiguracao(secao, QStringLiteral("CONDPAGTO"));

    // A number that does not fit "Numero do Documento" is refused rather than cut: cut, it would
    // share its key with another invoice.
    for (int i = 0; i < notas.Count(); ++i) {
        const int numero = notas[i].NFe.Ide.nNF;
        if (numero > kMaiorNumeroDocumento || numero < 0) {
            const QString texto = QStringLiteral("Arquivo não carregado, o número da nota (%1) tem mais de 6 dígitos "
                                                 "e não cabe no Numero do Documento do ERP !")
                                      .arg(numero);
            return recusa(texto, texto + QLatin1Char(' '));
        }
    }

    // 7. An invoice already in the ERP is refused (a document without a key has nothing to compare).
    const QString chave = chaveDoDocumento(nfe);
    if (!chave.isEmpty()) {
        // Through the header table's cursor: its statement is prepared once for the whole batch.
        ValoresPreparacao::Abre(dm.NotaC);
        if (!dm.NotaC.IdentidadesOnde(QStringLiteral("Chave_Acesso_NFe"), {chave}).isEmpty())
            return recusa(u8(kJaExiste), u8(kJaExiste));
    }

    // 8. The issuer must be a company of the ERP.
    if (!dm.Empresas.Locate(QStringLiteral("CGC Empresa"), {FormataCNPJCPF(nfe.Emit.CNPJCPF)}))
        return recusa(u8(kSemEmpresa), u8(kSemEmpresa));
    TContextoMapeamento contexto{*this, nfe, dm.Empresas.Value(QStringLiteral("Codigo da Empresa")).toString(),
                                 dm.Empresas.Value(QStringLiteral("Nome Fantasia Empresa")).toString(),
                                 QString(), QString(), chave, horaSaida};
    // The company's billing parameters supply the items' price table and the cash account.
    if (dm.P_Fatura.FindKey({contexto.CodigoEmpresa})) {
        contexto.TabelaPreco = dm.P_Fatura.Value(QStringLiteral("Tabela_Preco")).toString();
        contexto.ContaCaixa = dm.P_Fatura.Value(QStringLiteral("Codigo_Conta_Caixa")).toString();
    }

    // 9. Header, observation, referenced documents and items of each document.
    for (int i = 0; i < notas.Count(); ++i) {
        TNFe &documento = notas[i].NFe;
        TContextoMapeamento c{*this, documento, contexto.CodigoEmpresa, contexto.NomeEmpresa, contexto.TabelaPreco,
                              contexto.ContaCaixa, i == 0 ? chave : chaveDoDocumento(documento),
                              i == 0 ? horaSaida : horaDeSaida(documento)};
        TMapeiaCabecalho cabecalho(c);
        cabecalho.Cabecalho();
        cabecalho.Observacao();
        cabecalho.Referenciados();
        TMapeiaItens(c).Itens();
    }

    // The tax reform's totals are checked to help the person reviewing, never to refuse; a credit or
    // debit note is shown, and refused when it is imported.
    for (int i = 0; i < notas.Count(); ++i) {
        for (const QString &d : ReformaTributaria::Confere(notas[i].NFe))
            Log().Texto().Atencao(d);
        const QString naoVenda = ReformaTributaria::MotivoNaoEhVenda(notas[i].NFe);
        if (!naoVenda.isEmpty())
            Log().Texto().Atencao(naoVenda);
    }

    // 10. The recipient and the products.
    if (!CasaDestinatarioEItens())
        return false;

    // 11. and 12. Installments, then the header's payment summary.
    TMapeiaCabecalho cabecalho(contexto);
    cabecalho.Parcelas();
    cabecalho.CompletaCabecalho();

    // 13. The window's editors show the staged invoice.
    ui.ligaDados(true);
    Datasets.NotaI().First();

    // 14. The file's name, and the pages (outside a batch run).
    ui.defineTexto(QStringLiteral("lbArquivo"), QFileInfo(caminho).fileName());
    if (!Estado.ProcessandoLote) {
        ui.mostraPagina(QStringLiteral("Panel1"), true);
        ui.mostraPagina(QStringLiteral("pcItens"), true);
        ui.habilita(QStringLiteral("pcItens"), true);
        ui.mostraAbasDetalhe(true);
        ui.paginaAtiva(QStringLiteral("Dados do Item"));
    }

    // 15. The company's name and credit rules.
    ui.ocupado(true);
    if (!Datasets.NotaC().Value(QStringLiteral("Codigo_da_Empresa")).toString().isEmpty())
        completaEmpresa(nfe);

    // 16.
    m_carga = {TSituacaoCarga::Carregada, QString()};
    return true;
}

void TPreparacao::completaEmpresa(const TNFe &nfe)
{
    TDM_BDE &dm = *DM_BDE;
    UiPort &ui = Ui();
    TDataSetMemoria &cab = Datasets.NotaC();
    TDataSetMemoria &itens = Datasets.NotaI();
    ui.mostraAbasDetalhe(true);

    const QString empresa = cab.Value(QStringLiteral("Codigo_da_Empresa")).toString();
    QString tipoEmpresa;
    if (dm.Empresas.FindKey({empresa})) {
        tipoEmpresa = dm.Empresas.Value(QStringLiteral("Tipo da Empresa")).toString();
        cab.Edit();
        cab.SetValue(QStringLiteral("Nome_Fantasia_Empresa"), dm.Empresas.Value(QStringLiteral("Nome Fantasia Empresa")));
        cab.Post();
    }
    dm.P_Fatura.FindKey({empresa});

    // A Simples company that takes ICMS credit stages the credit as the item's ICMS.
    if (!itens.IsEmpty()) {
        const bool simples = nfe.Emit.CRT == crtSimplesNacional || nfe.Emit.CRT == crtSimplesExcessoReceita;
        ui.progressoMaximo(itens.RecordCount());
        ui.progressoPosicao(0);
        for (itens.First(); !itens.Eof(); itens.Next()) {
            try {
                if (simples && tipoEmpresa == u"DEBITO/CREDITO") {
                    const TDetCollectionItem &det = nfe.Det[itens.RecNo() - 1];
                    itens.Edit();
                    itens.SetValue(QStringLiteral("Aliquota_de_ICMS"), ValoresPreparacao::Dinheiro(det.Imposto.ICMS.pCredSN));
                    itens.SetValue(QStringLiteral("Valor_do_ICMS"), ValoresPreparacao::Dinheiro(det.Imposto.ICMS.vCredICMSSN));
                    itens.Post();
                }
            } catch (const std::exception &) {
                if (itens.State() != TDataSetState::dsBrowse)
                    itens.Cancel();
                Log().Texto().Erro(QStringLiteral("Verificar cadastro do Item ") + itens.Value(QStringLiteral("CODIGO_DO_ITEM")).toString());
            }
            ui.progressoPosicao(itens.RecNo());
        }
        itens.First();
    }

    for (const char *pagina : {"Produtos e Serviços", "Totais", "Cobrança", "Informações Adicionais", "Doc. Referenciados", "Dados"})
        ui.habilita(QString::fromUtf8(pagina), true);
    ui.paginaAtiva(QStringLiteral("Dados"));
    ui.ocupado(false);
}

void TPreparacao::AjustaAbasCobranca()
{
    UiPort &ui = Ui();
    const QString tipo = Datasets.NotaC().Value(QStringLiteral("Tipo_de_Pagamento")).toString();
    ui.mostraPagina(QStringLiteral("Cobrança"), tipo != u"O");
    ui.mostraPagina(QStringLiteral("Vencimentos"), tipo == u"V" || tipo == u"P");
}

bool TPreparacao::CasaDestinatarioEItens()
{
    UiPort &ui = Ui();
    bool resultado = true;
    try {
        for (int i = 0; i < Estado.NotasFiscais.Count() && resultado; ++i) {
            TNFe &nfe = Estado.NotasFiscais[i].NFe;
            TCasaCadastros cadastros(*this, nfe);
            resultado = cadastros.Estado() && cadastros.Pais() && cadastros.Cidade() && cadastros.Cliente();
            if (resultado)
                TCasaItens(*this, nfe).Itens();
        }
    } catch (...) {
        ui.progressoVisivel(false);
        ui.processaMensagens();
        throw;
    }
    ui.progressoVisivel(false);
    ui.processaMensagens();
    if (!Estado.ProcessandoLote) {
        Log().Texto().Simples(QStringLiteral("Arquivo carregado !"));
        Log().Linha();
    }
    return resultado;
}

void TPreparacao::LeCodigoCliente()
{
    TDados dados(tdCADASTRO, QStringLiteral("select Systable.* from \":N_CADASTRO:Systable\""));
    TQueryErp &q = dados.GetDados();
    if (q.Active() && !q.IsEmpty())
        Sys.Codigo_do_Cliente = q.Value(QStringLiteral("Codigo do Cliente")).toString();
}
