/*
 * Builds and owns the eleven staging controllers. The factory at each position of kFabricas
 * matches the name at the same position of Nomes(), so one index selects both the class and the
 * dataset name. CriaControlador names each dataset and adds the extra fields to NotaI and NotaC.
 * Recomeca empties the datasets between files and rebuilds all of them if any is missing. Name
 * lookups go through indice: Controlador returns nullptr for an unknown or empty slot, while Dao
 * and Dataset throw ELumexo.
 */
#include "staging/DatasetsPreparacao.h"

#include <functional>

#include "core/Erro.h"
#include "data/DataSetMemoria.h"
#include "model/Controller.h"
#include "staging/ReformaTributaria.h"

namespace {

using Fabrica = std::function<std::unique_ptr<TBaseController>()>;

template <class C> std::unique_ptr<TBaseController> cria()
{
    return std::make_unique<C>();
}

// The staging tables in build order, with their controller classes.
const Fabrica kFabricas[TDatasetsPreparacao::Quantidade] = {
    cria<TVEN_NOTACController>,   cria<TVEN_NOTACCController>,  cria<TVEN_NOTAIController>,
    cria<TVEN_NOTAIADController>, cria<TVEN_NOTAICController>,  cria<TVEN_NOTAICMController>,
    cria<TVEN_NOTAIDDController>, cria<TVEN_NOTAIDVController>, cria<TVEN_NOTAIGController>,
    cria<TVEN_NOTARController>,   cria<TVEN_NOTAVController>,
};

// The fields NotaI holds besides the columns of NOTAI: what the document says of the item, the
// matched product's reference and bar code, and the auxiliary tax codes.
struct CampoExtra {
    const char *nome;
    int tamanho;
};
// Added to NotaI after its controller is built, as string fields of the given width.
const CampoExtra kExtrasNotaI[] = {
    {"Codigo_do_Item_Nota", 15},   {"Descricao_do_Item_Nota", 50}, {"Tributacao_de_ISSQN_Aux", 1},
    {"PIS_CST_Aux", 1},            {"COFINS_CST_Aux", 1},          {"Referencia", 70},
    {"CD_Barras_Item_Nota", 25},   {"CD_Barras_Item_CAD", 25},
};

int indice(const QString &nome)
{
    // Returns -1 for a name not in the list, which Controlador turns into nullptr.
    return int(TDatasetsPreparacao::Nomes().indexOf(nome));
}

} // namespace

TDatasetsPreparacao::TDatasetsPreparacao() = default;

TDatasetsPreparacao::~TDatasetsPreparacao()
{
    Libera();
}

const QStringList &TDatasetsPreparacao::Nomes()
{
    static const QStringList nomes = {QStringLiteral("NotaC"),   QStringLiteral("NotaCC"),  QStringLiteral("NotaI"),
                                      QStringLiteral("NotaIAD"), QStringLiteral("NotaIC"),  QStringLiteral("NotaICM"),
                                      QStringLiteral("NotaIDD"), QStringLiteral("NotaIDV"), QStringLiteral("NotaIG"),
                                      QStringLiteral("NotaR"),   QStringLiteral("NotaV")};
    return nomes;
}

void TDatasetsPreparacao::CriaControlador(int passo)
{
    // Steps count from 1: step 3 builds index 2, NotaI.
    if (passo < 1 || passo > Quantidade)
        throw ELumexo(QStringLiteral("Passo %1 fora dos %2 conjuntos de preparação.").arg(passo).arg(Quantidade));
    const int i = passo - 1;
    // The old controller is freed before the factory runs, so a throwing factory leaves the slot
    // empty and Criados false.
    m_controladores[i].reset();
    std::unique_ptr<TBaseController> c = kFabricas[i]();
    c->Dao()->cdsTabela().setObjectName(Nomes().at(i));
    if (Nomes().at(i) == u"NotaI") {
        for (const CampoExtra &e : kExtrasNotaI)
            c->Dao()->AddFieldString(QString::fromLatin1(e.nome), e.tamanho);
        ReformaTributaria::AdicionaCamposItem(*c->Dao());
    } else if (Nomes().at(i) == u"NotaC") {
        ReformaTributaria::AdicionaCamposCabecalho(*c->Dao());
    }
    m_controladores[i] = std::move(c);
}

void TDatasetsPreparacao::CriaTodos()
{
    for (int passo = 1; passo <= Quantidade; ++passo)
        CriaControlador(passo);
}

void TDatasetsPreparacao::Recomeca()
{
    // A partial set, left by a failed build, is freed and rebuilt as a whole rather than emptied.
    if (!Criados()) {
        Libera();
        CriaTodos();
        return;
    }
    for (auto &c : m_controladores)
        c->Dao()->cdsTabela().Recomeca();
}

void TDatasetsPreparacao::Libera()
{
    for (auto &c : m_controladores)
        c.reset();
}

bool TDatasetsPreparacao::Criados() const
{
    for (const auto &c : m_controladores)
        if (!c)
            return false;
    return true;
}

TBaseController *TDatasetsPreparacao::Controlador(const QString &nome) const
{
    const int i = indice(nome);
    return i < 0 ? nullptr : m_controladores[i].get();
}

TDaoBDE &TDatasetsPreparacao::Dao(const QString &nome) const
{
    TBaseController *c = Controlador(nome);
    if (!c)
        throw ELumexo(QStringLiteral("O conjunto de preparação %1 não foi criado.").arg(nome));
    return *c->Dao();
}

TDataSetMemoria &TDatasetsPreparacao::Dataset(const QString &nome) const
{
    return Dao(nome).cdsTabela();
}
