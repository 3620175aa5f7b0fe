#include "posting/Postagem.h"

#include <algorithm>

#include "erpdb/TransacaoErp.h"
#include "model/CodLancto.h"

namespace {
// Saves refused in a row before a launch number gives up (the 51st ends it).
constexpr int kMaximoFalhas = 51;
// Numbers found already taken in a row before giving up (the generator reads the greatest number,
// so one station never meets its own; this only bounds a table the generator cannot read past).
constexpr int kMaximoEmUso = 1000;
}

TPostagem::TPostagem(TDM_BDE &dm_, const TNotaPreparada &nota_) : dm(dm_), Sys(dm_.SysRec()), nota(nota_)
{
}

void TPostagem::Abre(TTabelaErp &t)
{
    if (!t.Active())
        t.Open();
}

bool TPostagem::LocalizaNotaC()
{
    Abre(dm.NotaC);
    return dm.NotaC.FindKey({C(QStringLiteral("Codigo_da_Empresa")), C(QStringLiteral("Numero_do_Documento")),
                             C(QStringLiteral("Serie_do_Documento"))});
}

TRegistro TPostagem::LeNotaC()
{
    return LocalizaNotaC() ? TRegistro::Le(dm.NotaC) : TRegistro();
}

QList<TRegistro> TPostagem::LeNotaV(const TRegistro &notaC)
{
    QList<TRegistro> linhas;
    TTabelaErp &v = dm.NotaV;
    Abre(v);
    const QString empresa = notaC.texto(QStringLiteral("Codigo da Empresa"));
    const QString numero = notaC.texto(QStringLiteral("Numero do Documento"));
    const QString serie = notaC.texto(QStringLiteral("Serie do Documento"));
    if (!v.FindKey({empresa, numero, serie}))
        return linhas;
    for (; !v.Eof(); v.Next()) {
        if (ValoresPostagem::texto(v.Value(QStringLiteral("Codigo da Empresa"))) != empresa
            || ValoresPostagem::texto(v.Value(QStringLiteral("Numero do Documento"))) != numero
            || ValoresPostagem::texto(v.Value(QStringLiteral("Serie do Documento"))) != serie)
            break;
        linhas.append(TRegistro::Le(v));
    }
    // The key holds "Sequencia" as text ("1", "10", "2"): installments follow their number, so
    // suffixes and payable numbers keep the installments' order from the tenth on.
    std::stable_sort(linhas.begin(), linhas.end(), [](const TRegistro &a, const TRegistro &b) {
        return a.texto(QStringLiteral("Sequencia")).trimmed().toInt() < b.texto(QStringLiteral("Sequencia")).trimmed().toInt();
    });
    return linhas;
}

TRegistro TPostagem::LeP_Fatura()
{
    Abre(dm.P_Fatura);
    return dm.P_Fatura.FindKey({C(QStringLiteral("Codigo_da_Empresa"))}) ? TRegistro::Le(dm.P_Fatura) : TRegistro();
}

bool TPostagem::Parametro(const QString &coluna)
{
    return ValoresPostagem::texto(Busca(dm.P_Fatura, {C(QStringLiteral("Codigo_da_Empresa"))}, coluna)) == QLatin1String("S");
}

QVariant TPostagem::Busca(TTabelaErp &t, const QVariantList &chave, const QString &coluna)
{
    Abre(t);
    return t.FindKey(chave) ? t.Value(coluna) : QVariant();
}

QVariant TPostagem::BuscaPor(TTabelaErp &t, const QString &campos, const QVariantList &valores, const QString &coluna)
{
    Abre(t);
    return t.Lookup(campos, valores, coluna);
}

bool TPostagem::EmPontoDeSalvamento(const std::function<bool()> &passo)
{
    TTransacaoErp ponto(dm.Sessao());
    const qsizetype lancamentos = Lancamentos.size();
    if (!passo()) {
        ponto.rollback();
        Lancamentos.resize(lancamentos);
        return false;
    }
    ponto.commit();
    return true;
}

TPostagem::ResultadoNumero TPostagem::NovoLancamento(TTabelaErp &t, const QString &rotina, NumeroEmUso emUso,
                                                     const std::function<void()> &preenche, QString &numero)
{
    Abre(t);
    int falhas = 0;
    int emUsoSeguidos = 0;
    for (;;) {
        numero = TCodLancto::Proximo_Codigo_Lanc(rotina);
        if (numero.isEmpty())
            return ResultadoNumero::Esgotado;
        if (t.FindKey({numero})) {
            if (emUso == NumeroEmUso::TestaTrava) {
                if (!Edita(t))
                    return ResultadoNumero::Falhou;
                t.Cancel();
            }
            if (++emUsoSeguidos >= kMaximoEmUso)
                return ResultadoNumero::Falhou;
            continue;
        }
        t.Append();
        t.SetValue(QStringLiteral("Numero do Lancamento"), numero);
        if (preenche)
            preenche();
        if (Salva(t)) {
            Lancamentos.append(numero);
            return ResultadoNumero::Gravado;
        }
        t.Cancel();
        if (++falhas >= kMaximoFalhas)
            return ResultadoNumero::Falhou;
    }
}

std::optional<bool> TPostagem::AbreLancamento(TTabelaErp &t, const QString &rotina, NumeroEmUso emUso,
                                              const std::function<void()> &preenche)
{
    QString numero;
    switch (NovoLancamento(t, rotina, emUso, preenche, numero)) {
    case ResultadoNumero::Esgotado: return true;
    case ResultadoNumero::Falhou: return false;
    case ResultadoNumero::Gravado: break;
    }
    if (!Edita(t))
        return false;
    return std::nullopt;
}
