#include "model/CodLancto.h"

#include <functional>
#include <memory>

#include "core/Mensagens.h"
#include "model/Controller.h"
#include "model/SequenciaCodigo.h"
#include "core/Bibliot.h"

namespace {

struct RotinaLancamento {
    const char *rotina;
    const char *tabela; // as the query spells it
    const char *alias;
    const char *coluna;
    std::function<std::unique_ptr<TBaseController>()> controlador;
};

template <class C>
std::unique_ptr<TBaseController> cria()
{
    return std::make_unique<C>();
}

const RotinaLancamento kRotinas[] = {
    {"MovCont", "MovCont", "N_CTACOR", "Numero do Lancamento", cria<TCOR_MOVCONTController>},
    {"Duplic", "Duplic", "N_CTAREC", "Numero do Lancamento", cria<TREC_DUPLICController>},
    {"Fatura", "FaturaC", "N_VENDAS", "Numero da OF", cria<TVEN_FATURACController>},
    {"NotaEC", "NotaEC", "N_ESTOQUE", "Numero do Lancamento", cria<TEST_NOTAECController>},
    {"Titulos", "Titulos", "N_CTAPAG", "Numero do Lancamento", cria<TPAG_TITULOSController>},
    {"RQCabeca", "RQCabeca", "N_ESTOQUE", "Numero do Lancamento", cria<TEST_RQCABECAController>},
    {"INEC", "INEC", "N_ESTOQUE", "Numero do Lancamento", cria<TEST_INECController>},
    {"CONTFRTC", "CONTFRTC", "N_VENDAS", "Numero do Lancamento", cria<TVEN_CONTFRTCController>},
};

const RotinaLancamento &rotina(const QString &nome)
{
    for (const RotinaLancamento &r : kRotinas)
        if (nome == QLatin1String(r.rotina))
            return r;
    return kRotinas[0];
}

} // namespace

QString TCodLancto::Proximo_Codigo_Lanc(const QString &Rotina)
{
    const RotinaLancamento &r = rotina(Rotina);
    const QString tabela = QString::fromLatin1(r.tabela);
    const QString coluna = tabela + QStringLiteral(".\"") + QString::fromLatin1(r.coluna) + u'"';
    const QString sql = QStringLiteral("select %1 From \":%2:%3\" Order by %1").arg(coluna, QString::fromLatin1(r.alias), tabela);

    std::unique_ptr<TBaseController> controlador = r.controlador();
    TDaoBDE &dao = *controlador->Dao();
    dao.FreeQuery(sql);
    dao.SetClientDataSetFields();
    dao.SetClientDataSetValues();

    TDataSetMemoria &cds = dao.cdsTabela();
    if (cds.IsEmpty())
        return QStringLiteral("000001");
    cds.Last();
    const QString ultimo = cds.Value(AjustaNomeCampo(QString::fromLatin1(r.coluna))).toString();
    const QString proximo = SequenciaCodigo::Proximo(ultimo, 6);
    if (proximo.isEmpty())
        TMensagens::MSG_Atencao(QStringLiteral("Fim dos códigos disponíveis!"));
    return proximo;
}

bool TCodLancto::Eh_Menor(const QString &Valor1, const QString &Valor2) { return SequenciaCodigo::Compara(Valor1, Valor2) < 0; }
bool TCodLancto::Eh_Menor_Igual(const QString &Valor1, const QString &Valor2) { return SequenciaCodigo::Compara(Valor1, Valor2) <= 0; }
bool TCodLancto::Eh_Maior(const QString &Valor1, const QString &Valor2) { return SequenciaCodigo::Compara(Valor1, Valor2) > 0; }
bool TCodLancto::Eh_Maior_Igual(const QString &Valor1, const QString &Valor2) { return SequenciaCodigo::Compara(Valor1, Valor2) >= 0; }
bool TCodLancto::Eh_Numero(const QString &Valor) { return SequenciaCodigo::EhNumero(Valor); }
bool TCodLancto::Eh_Letra(const QString &Valor) { return SequenciaCodigo::EhLetra(Valor); }
