/*
 * Hands out register codes for DESTINAT. Proximo_Codigo builds a short-lived generator whose
 * constructor opens P_DEST and whose destructor closes it. leIntervalo reads the interval and the
 * reuse flag for the person kind from that table. Then either primeiroLivre walks DESTINAT for the
 * first gap in the interval, or aposOUltimo takes the code after the last record. An empty answer
 * is padded to "0000".
 */
#include "model/GeraCodigo.h"

#include "core/Erro.h"
#include "erpdb/DM_BDE.h"
#include "model/SequenciaCodigo.h"

namespace {

// Throws ELumexo when DM_BDE is null, so each step fails with a message rather than dereferencing
// a missing module.
TDM_BDE &modulo()
{
    if (!DM_BDE)
        throw ELumexo(QStringLiteral("Gerar código: o banco de dados do ERP não está disponível."));
    return *DM_BDE;
}

// Opens the register for the walk and closes it again when it was closed before.
struct RegistroAberto {
    TTabelaErp &t;
    bool abriu;
    // abriu records whether this guard did the opening; the destructor closes only in that case,
    // so a register the caller already had open stays open.
    explicit RegistroAberto(TTabelaErp &tabela) : t(tabela), abriu(!tabela.Active())
    {
        if (abriu)
            t.Open();
    }
    ~RegistroAberto()
    {
        if (abriu)
            t.Close();
    }
};

} // namespace

TGeraCodigo::TGeraCodigo(TTipoPessoaCodigo tipo) : FTipoPessoa(tipo)
{
    modulo().P_Dest.Open();
}

TGeraCodigo::~TGeraCodigo()
{
    if (DM_BDE)
        DM_BDE->P_Dest.Close();
}

void TGeraCodigo::leIntervalo()
{
    TTabelaErp &p = modulo().P_Dest;
    p.First();
    // With no parameter row, the defaults "0001" to "0001" and no reuse stay in force.
    if (p.IsEmpty())
        return;
    // Rows are indexed by FTipoPessoa, so their order must match the enum: pcOutros, pcCliente,
    // pcFornecedor.
    static const char *const pares[][2] = {{"Outros_Inicial", "Outros_Final"},
                                           {"Cliente_Inicial", "Cliente_Final"},
                                           {"Fornecedor_Inicial", "Fornecedor_Final"}};
    const QString inicio = p.Value(QLatin1String(pares[FTipoPessoa][0])).toString().trimmed();
    const QString fim = p.Value(QLatin1String(pares[FTipoPessoa][1])).toString().trimmed();
    if (!inicio.isEmpty()) {
        FIntervaloInicio = inicio;
        // An interval without an end holds only its start.
        FIntervaloFim = fim.isEmpty() ? inicio : fim;
    }
    FReutiliza = p.Value(QStringLiteral("Reutiliza_Cod")).toString() == QLatin1String("S");
}

QString TGeraCodigo::aposOUltimo()
{
    RegistroAberto reg(modulo().Destinat);
    if (reg.t.IsEmpty())
        return QStringLiteral("1");
    // The code after the last record in cursor order, at width 4; for example "0041" gives "0042".
    reg.t.Last();
    return SequenciaCodigo::Proximo(reg.t.Value(QStringLiteral("Codigo")).toString(), 4);
}

QString TGeraCodigo::primeiroLivre()
{
    RegistroAberto reg(modulo().Destinat);
    TTabelaErp &d = reg.t;
    if (d.IsEmpty())
        return FIntervaloInicio;
    // When the interval start is not in the register, the start itself is free.
    if (!d.FindKey({FIntervaloInicio}) || d.Value(QStringLiteral("Codigo")).toString() != FIntervaloInicio)
        return FIntervaloInicio;
    QString c = FIntervaloInicio;
    // Steps c and the cursor together and returns the first code the cursor does not hold. For
    // example, with records 0001, 0002 and 0004, it returns 0003.
    while (true) {
        // Every code from the start up to c minus one is taken; c is used only if it is still
        // inside the interval.
        if (d.Eof())
            return SequenciaCodigo::Compara(c, FIntervaloFim) <= 0 ? c : QString();
        if (d.Value(QStringLiteral("Codigo")).toString() != c)
            return c;
        c = SequenciaCodigo::Proximo(c, 4);
        // Empty after "Z999" or once past the interval end, which becomes "0000" in
        // Proximo_Codigo.
        if (c.isEmpty() || SequenciaCodigo::Compara(c, FIntervaloFim) > 0)
            return {};
        d.Next();
    }
}

QString TGeraCodigo::Proximo_Codigo(TTipoPessoaCodigo TipoPessoa)
{
    TGeraCodigo gerador(TipoPessoa);
    gerador.leIntervalo();
    const QString codigo = gerador.FReutiliza ? gerador.primeiroLivre() : gerador.aposOUltimo();
    return codigo.rightJustified(4, u'0');
}

bool TGeraCodigo::Eh_Menor(const QString &Valor1, const QString &Valor2) { return SequenciaCodigo::Compara(Valor1, Valor2) < 0; }
bool TGeraCodigo::Eh_Menor_Igual(const QString &Valor1, const QString &Valor2) { return SequenciaCodigo::Compara(Valor1, Valor2) <= 0; }
bool TGeraCodigo::Eh_Maior(const QString &Valor1, const QString &Valor2) { return SequenciaCodigo::Compara(Valor1, Valor2) > 0; }
bool TGeraCodigo::Eh_Maior_Igual(const QString &Valor1, const QString &Valor2) { return SequenciaCodigo::Compara(Valor1, Valor2) >= 0; }
