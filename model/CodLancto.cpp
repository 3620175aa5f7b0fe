#include "model/CodLancto.h"

#include "core/Mensagens.h"
#include "erpdb/DM_BDE.h"
#include "erpdb/QueryErp.h"
#include "model/SequenciaCodigo.h"

namespace {

struct RotinaLancamento {
    const char *rotina;
    const char *tabela; // as the query spells it
    const char *alias;
    const char *coluna;
};

const RotinaLancamento kRotinas[] = {
    {"MovCont", "MovCont", "N_CTACOR", "Numero do Lancamento"},
    {"Duplic", "Duplic", "N_CTAREC", "Numero do Lancamento"},
    {"Fatura", "FaturaC", "N_VENDAS", "Numero da OF"},
    {"NotaEC", "NotaEC", "N_ESTOQUE", "Numero do Lancamento"},
    {"Titulos", "Titulos", "N_CTAPAG", "Numero do Lancamento"},
    {"RQCabeca", "RQCabeca", "N_ESTOQUE", "Numero do Lancamento"},
    {"INEC", "INEC", "N_ESTOQUE", "Numero do Lancamento"},
    {"CONTFRTC", "CONTFRTC", "N_VENDAS", "Numero do Lancamento"},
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
    // The greatest number through the key index: the last row of the number order, read alone.
    // The code order (digits, then letters) is the stored text's binary order, so this is the
    // row the whole ordered column would end on. Inside a posting it is read under the
    // transaction's write lock, so no other station can insert meanwhile.
    TQueryErp q(DM_BDE ? &DM_BDE->Sessao() : nullptr, QString::fromLatin1(r.alias));
    q.SetSQL(QStringLiteral("select MAX(%1) From \":%2:%3\"").arg(coluna, QString::fromLatin1(r.alias), tabela));
    q.Open();
    const QVariant maior = q.IsEmpty() ? QVariant() : q.ValueAt(0);
    q.Close();
    if (maior.isNull() || maior.toString().isEmpty())
        return QStringLiteral("000001");
    const QString proximo = SequenciaCodigo::Proximo(maior.toString(), 6);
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
