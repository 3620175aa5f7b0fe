#include "app/gui/PassosAtivacaoErp.h"

#include <functional>

#include "core/Erro.h"
#include "erpdb/DM_BDE.h"
#include "erpdb/Sys.h"
#include "model/Controller.h"
#include "model/Dados.h"

namespace {

using Fabrica = std::function<std::shared_ptr<TBaseController>()>;

template <class C>
Fabrica fabrica()
{
    return [] { return std::make_shared<C>(); };
}

const QHash<QString, Fabrica> &fabricas()
{
    static const QHash<QString, Fabrica> tabela = {
        {QStringLiteral("NotaC"), fabrica<TVEN_NOTACController>()},
        {QStringLiteral("NotaCC"), fabrica<TVEN_NOTACCController>()},
        {QStringLiteral("NotaI"), fabrica<TVEN_NOTAIController>()},
        {QStringLiteral("NotaIAD"), fabrica<TVEN_NOTAIADController>()},
        {QStringLiteral("NotaIC"), fabrica<TVEN_NOTAICController>()},
        {QStringLiteral("NotaICM"), fabrica<TVEN_NOTAICMController>()},
        {QStringLiteral("NotaIDD"), fabrica<TVEN_NOTAIDDController>()},
        {QStringLiteral("NotaIDV"), fabrica<TVEN_NOTAIDVController>()},
        {QStringLiteral("NotaIG"), fabrica<TVEN_NOTAIGController>()},
        {QStringLiteral("NotaR"), fabrica<TVEN_NOTARController>()},
        {QStringLiteral("NotaV"), fabrica<TVEN_NOTAVController>()},
    };
    return tabela;
}

} // namespace

PassosAtivacaoErp::PassosAtivacaoErp() = default;

PassosAtivacaoErp::~PassosAtivacaoErp()
{
    liberaControladores();
}

void PassosAtivacaoErp::criaControlador(int, const QString &tabela)
{
    const auto f = fabricas().constFind(tabela);
    if (f == fabricas().constEnd())
        throw ELumexo(QStringLiteral("Tabela de preparação desconhecida: %1").arg(tabela));
    // Without a session there is nothing to read the structure from: say why, once, here.
    if (!DM_BDE || !DM_BDE->Sessao().ativa())
        throw ELumexo(QStringLiteral("Banco de dados do ERP não disponível (unidade %1).")
                          .arg(DM_BDE ? DM_BDE->Unidade() : QStringLiteral("V")));
    m_controladores.insert(tabela, (*f)());
}

void PassosAtivacaoErp::leCodigoCliente()
{
    TDados dados(tdCADASTRO, QStringLiteral("select Systable.* from \":N_CADASTRO:Systable\""));
    TQueryErp &q = dados.GetDados();
    if (q.Active() && !q.IsEmpty())
        Sys.Codigo_do_Cliente = q.Value(QStringLiteral("Codigo do Cliente")).toString();
}

void PassosAtivacaoErp::liberaControladores()
{
    m_controladores.clear();
}

TBaseController *PassosAtivacaoErp::Controlador(const QString &tabela) const
{
    return m_controladores.value(tabela).get();
}
