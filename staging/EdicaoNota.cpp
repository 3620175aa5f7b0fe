/*
 * Carries out the edit rules of a staged invoice. A change of an item's code looks the product up
 * in the ERP and copies its columns into the item. Other rules change the payment condition, add
 * or remove installments, and carry a company change into the item, reference and installment
 * datasets. LigaRegraCodigoItem hooks RegraCodigoItem to the code field; the rule unhooks itself
 * while it runs, and g_regraEmCurso tells RegraCodigoItemEmCurso that a rule is in progress.
 * Errors of the item rule are logged, not thrown.
 */
#include "staging/EdicaoNota.h"

#include <QDate>

#include "core/Bibliot.h"
#include "core/Erro.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "data/DataSetMemoria.h"
#include "data/RotinasDataSet.h"
#include "erpdb/DM_BDE.h"
#include "staging/TabelasCodigo.h"

namespace EdicaoNota {

namespace {

const QString kCodigo = QStringLiteral("Codigo_do_Item");
// Depth of the RegraCodigoItem calls now running; above zero while one is in progress.
int g_regraEmCurso = 0;

// Product columns copied into the item when its code changes.
const Copias &copiasDoProduto()
{
    // Each pair is (staged field, product column). The PIS and COFINS codes copied here feed the
    // auxiliary codes set right after the copy.
    static const Copias c = {
        {QStringLiteral("Tipo_do_Item"), QStringLiteral("Tipo do Item")},
        {QStringLiteral("Descricao_do_Item"), QStringLiteral("Descricao do Item")},
        {QStringLiteral("Codigo_da_Cor_Tecido"), QStringLiteral("Codigo da Cor_Tecido")},
        {QStringLiteral("Descricao_da_Cor_Tecido"), QStringLiteral("Descricao da Cor_Tecido")},
        {QStringLiteral("Tamanho"), QStringLiteral("DTamanho")},
        {QStringLiteral("Unidade_Fiscal"), QStringLiteral("Unidade Fiscal")},
        {QStringLiteral("NCM"), QStringLiteral("NCM")},
        {QStringLiteral("CSOSN"), QStringLiteral("CSOSN")},
        {QStringLiteral("IPI_CST"), QStringLiteral("IPI_CST")},
        {QStringLiteral("COFINS_CST"), QStringLiteral("COFINS_CST")},
        {QStringLiteral("PIS_Aliquota"), QStringLiteral("PIS_Aliquota")},
        {QStringLiteral("COFINS_Aliquota"), QStringLiteral("COFINS_Aliquota")},
    };
    return c;
}

// Installment fields copied from the last installment into an appended one.
const QStringList &camposDaParcela()
{
    // Every installment field except Sequencia, which IncluiParcela numbers itself.
    static const QStringList c = {
        QStringLiteral("Codigo_da_Empresa"), QStringLiteral("Numero_do_Documento"), QStringLiteral("Serie_do_Documento"),
        QStringLiteral("Numero_de_Dias"), QStringLiteral("Data"), QStringLiteral("Valor"),
        QStringLiteral("Forma_de_Pagamento"), QStringLiteral("Codigo_Banco"), QStringLiteral("Nome_Banco"),
        QStringLiteral("Agencia"), QStringLiteral("Numero_Conta"), QStringLiteral("Numero_Cheque"), QStringLiteral("CPF"),
        QStringLiteral("Tipo_Emitente"), QStringLiteral("Titular_Cheque"), QStringLiteral("Cidade"), QStringLiteral("UF"),
        QStringLiteral("Observacao"), QStringLiteral("Numero_do_Cartao"), QStringLiteral("Nome_do_Cartao"),
        QStringLiteral("Valor_da_Comissao"), QStringLiteral("Codigo_CMC7"), QStringLiteral("Duplicata_VrOriginal"),
        QStringLiteral("Duplicata_VrDesconto"), QStringLiteral("Duplicata_DtLimDesconto"),
        QStringLiteral("Codigo_da_Conta"),
    };
    return c;
}

TTabelaErp &aberta(TTabelaErp &t)
{
    if (!t.Active())
        t.Open();
    return t;
}

TDM_BDE &modulo()
{
    // Throws when the ERP module is not open; RegraCodigoItem catches this and logs it.
    if (!DM_BDE)
        throw ELumexo(QString::fromUtf8("O banco de dados do ERP não está aberto."));
    return *DM_BDE;
}

} // namespace

void CopiaCampos(TDataSet &destino, const TDataSet &origem, const Copias &copias)
{
    EditaSeNecessario(destino);
    for (const auto &[campo, coluna] : copias)
        destino.SetValue(campo, origem.Value(coluna));
}

void LimpaCampos(TDataSet &ds, const QStringList &campos)
{
    EditaSeNecessario(ds);
    for (const QString &c : campos)
        ds.SetValue(c, QVariant());
}

bool RegraCodigoItemEmCurso()
{
    return g_regraEmCurso > 0;
}

void LigaRegraCodigoItem(TDataSetMemoria &NotaI, TDataSetMemoria &NotaC)
{
    // The header is captured by pointer, so NotaC must outlive the handler installed on NotaI.
    TDataSetMemoria *cabecalho = &NotaC;
    NotaI.SetOnChange(kCodigo, [cabecalho](TDataSetMemoria &itens, const QString &) {
        RegraCodigoItem(itens, *cabecalho);
    });
}

void RegraCodigoItem(TDataSetMemoria &NotaI, const TDataSetMemoria &NotaC)
{
    // Detached while it runs, so its own changes do not come back here.
    const auto regra = NotaI.OnChange(kCodigo);
    NotaI.SetOnChange(kCodigo, {});
    // Religa's destructor lowers the counter and puts the handler back, both on return and on an
    // exception.
    ++g_regraEmCurso;
    struct Religa {
        TDataSetMemoria &ds;
        TDataSetMemoria::TEventoCampo regra;
        ~Religa()
        {
            --g_regraEmCurso;
            ds.SetOnChange(kCodigo, regra);
        }
    } religa{NotaI, regra};

    TTexto &log = Log().Texto();
    try {
        EditaSeNecessario(NotaI);
        // The code is aligned to 10 positions and written back before the lookup, so the search
        // and the stored item use the same form.
        const QString codigo = AlinhaTexto(NotaI.Value(kCodigo).toString(), 10, QStringLiteral("N"));
        NotaI.SetValue(kCodigo, codigo);
        TTabelaErp &itens = aberta(modulo().Itens);
        // Stays true on every path that copies nothing (unknown or inactive product, or a header
        // without a company); the code is then cleared.
        bool esvazia = true;
        if (itens.Locate(QStringLiteral("Codigo do Item"), {codigo})) {
            if (itens.Value(QStringLiteral("Inativo")).toString() != QLatin1String("S")) {
                // With no company on the header, the found product is not copied and the code is
                // cleared.
                if (NotaC.Value(QStringLiteral("Codigo_da_Empresa")).toString().trimmed().isEmpty()) {
                    log.Erro(QStringLiteral("Informe a Empresa !"));
                } else {
                    CopiaCampos(NotaI, itens, copiasDoProduto());
                    NotaI.SetValue(QStringLiteral("PIS_CST_Aux"),
                                   TabelasCodigo::CodigoAuxPisCofins(NotaI.Value(QStringLiteral("PIS_CST")).toString()));
                    NotaI.SetValue(QStringLiteral("COFINS_CST_Aux"),
                                   TabelasCodigo::CodigoAuxPisCofins(NotaI.Value(QStringLiteral("COFINS_CST")).toString()));
                    NotaI.SetValue(QStringLiteral("CD_Barras_Item_CAD"), itens.Value(QStringLiteral("Codigo de Barras")));
                    esvazia = false;
                }
            } else {
                log.Erro(QStringLiteral("Item ") + codigo + QStringLiteral(" Inativo !"));
                EditaSeNecessario(NotaI);
            }
        } else {
            log.Erro(QString::fromUtf8("Item não cadastrado !"));
            EditaSeNecessario(NotaI);
        }
        if (esvazia)
            NotaI.SetValue(kCodigo, QVariant());
    } catch (const ELumexo &e) {
        if (NotaI.State() != TDataSetState::dsBrowse)
            NotaI.Cancel();
        log.Erro(e.Message());
    } catch (const std::exception &e) {
        if (NotaI.State() != TDataSetState::dsBrowse)
            NotaI.Cancel();
        log.Erro(QString::fromUtf8(e.what()));
    }
}

bool EditaDescricaoDoItem(const QString &codigo)
{
    // Returns false for a blank code, a closed ERP, or a missing product or commercial row; true
    // only when the flag is "S".
    if (codigo.trimmed().isEmpty() || !DM_BDE)
        return false;
    TTabelaErp &itens = aberta(DM_BDE->Itens);
    if (!itens.Locate(QStringLiteral("Codigo do Item"), {codigo}))
        return false;
    TTabelaErp &comercial = aberta(DM_BDE->Iten_Com);
    if (!comercial.Locate(QStringLiteral("Codigo do Item"), {codigo}))
        return false;
    return comercial.Value(QStringLiteral("Edita Descricao do Item")).toString() == QLatin1String("S");
}

bool AplicaCondicaoPagamento(const TDataSet &CondPagto, TDataSetMemoria &NotaC, TDataSetMemoria *NotaV)
{
    const QString nova = CondPagto.Value(QStringLiteral("Condicao de Pagamento")).toString();
    // When the condition equals the header's, nothing changes and no question is asked.
    if (nova == NotaC.Value(QStringLiteral("Condicao_de_Pagamento")).toString())
        return false;
    if (!TMensagens::MSG_Conf_Geral(QString::fromUtf8("Confirma alteração da Condição de Pagamento?")))
        return false;
    CopiaCampos(NotaC, CondPagto,
                {{QStringLiteral("Condicao_de_Pagamento"), QStringLiteral("Condicao de Pagamento")},
                 {QStringLiteral("Descricao_CondPagto"), QStringLiteral("Descricao CondPagto")},
                 {QStringLiteral("Tipo_de_Pagamento"), QStringLiteral("Tipo de Pagamento")}});
    // A new condition whose description contains "OUTR" deletes every installment, with the
    // dataset's controls suspended during the deletion.
    if (NotaV && NotaV->Active()
        && NotaC.Value(QStringLiteral("Descricao_CondPagto")).toString().contains(QStringLiteral("OUTR"))) {
        ControlesSuspensos suspensos(*NotaV);
        NotaV->CheckBrowseMode();
        while (!NotaV->IsEmpty()) {
            NotaV->First();
            NotaV->Delete();
        }
    }
    return true;
}

void IncluiParcela(TDataSetMemoria &NotaV, const TDataSet &NotaC)
{
    NotaV.CheckBrowseMode();
    // With installments present, the last one is copied field by field into a new row numbered
    // count+1; with 3 rows, the new Sequencia is "4".
    if (!NotaV.IsEmpty()) {
        NotaV.Last();
        QVariantList valores;
        for (const QString &c : camposDaParcela())
            valores << NotaV.Value(c);
        const int antes = NotaV.RecordCount();
        NotaV.Append();
        for (int i = 0; i < camposDaParcela().size(); ++i)
            NotaV.SetValue(camposDaParcela().at(i), valores.at(i));
        NotaV.SetValue(QStringLiteral("Sequencia"), QString::number(antes + 1));
        NotaV.Post();
        return;
    }
    // The first installment is taken from the header: zero days, dated at issue and worth the
    // whole invoice.
    NotaV.Append();
    for (const char *c : {"Codigo_da_Empresa", "Numero_do_Documento", "Serie_do_Documento", "Forma_de_Pagamento",
                          "Codigo_da_Conta"})
        NotaV.SetValue(QString::fromLatin1(c), NotaC.Value(QString::fromLatin1(c)));
    NotaV.SetValue(QStringLiteral("Sequencia"), QStringLiteral("1"));
    NotaV.SetValue(QStringLiteral("Numero_de_Dias"), 0);
    NotaV.SetValue(QStringLiteral("Data"), NotaC.Value(QStringLiteral("Data_de_Emissao")));
    NotaV.SetValue(QStringLiteral("Valor"), NotaC.Value(QStringLiteral("Valor_Nota_Fiscal")));
    NotaV.Post();
}

bool ExcluiParcela(TDataSetMemoria &NotaV)
{
    // Deletes only the current row, after confirmation; returns false when there is no row or the
    // user declines.
    if (!NotaV.Active() || NotaV.IsEmpty())
        return false;
    if (!TMensagens::MSG_Conf_Geral(QStringLiteral("Confirma excluir registro ?")))
        return false;
    NotaV.Delete();
    return true;
}

void TrocaEmpresa(TDataSetMemoria &NotaC, TDataSetMemoria *NotaI, TDataSetMemoria *NotaR, TDataSetMemoria *NotaV,
                  const QString &empresa)
{
    const QString campo = QStringLiteral("Codigo_da_Empresa");
    QVariant nome;
    // If the ERP is closed or the company is unknown, the name is staged as null.
    if (DM_BDE) {
        TTabelaErp &empresas = aberta(DM_BDE->Empresas);
        if (empresas.FindKey({empresa}))
            nome = empresas.Value(QStringLiteral("Nome Fantasia Empresa"));
    }
    EditaSeNecessario(NotaC);
    NotaC.SetValue(campo, empresa);
    NotaC.SetValue(QStringLiteral("Nome_Fantasia_Empresa"), nome);
    NotaC.Post();
    // Absent, closed or empty datasets are skipped. In the others, each row holding another
    // company is rewritten, with controls suspended.
    for (TDataSetMemoria *ds : {NotaI, NotaR, NotaV}) {
        if (!ds || !ds->Active() || ds->IsEmpty())
            continue;
        ds->CheckBrowseMode();
        const int atual = ds->RecNo();
        {
            ControlesSuspensos suspensos(*ds);
            for (ds->First(); !ds->Eof(); ds->Next()) {
                if (ds->Value(campo).toString() == empresa)
                    continue;
                ds->Edit();
                ds->SetValue(campo, empresa);
                ds->Post();
            }
        }
        // The cursor returns to its former row only when that record number still exists.
        if (atual > 0 && atual <= ds->RecordCount())
            ds->SetRecNo(atual);
    }
}

} // namespace EdicaoNota
