/*
 * Gives the posting steps shared access to the ERP tables. It offers lookups that open a table on
 * first use, reading of the invoice's header and installments by company, number and series, and
 * locks that wait on another station only inside a transaction. It also provides save points and
 * the allocation of new launch numbers. Numbers saved during a posting accumulate in Lancamentos,
 * and a rolled-back save point trims them back. A lock held too long by another station ends the
 * posting with ERegistroBloqueado.
 */
#include "posting/Postagem.h"

#include "core/Log.h"
#include "core/UiPort.h"
#include "erpdb/ErroBanco.h"
#include "erpdb/TabelaErp.h"
#include "erpdb/TransacaoErp.h"
#include "model/CodLancto.h"
#include "model/Espera.h"

namespace {
// Saves refused in a row before a launch number gives up (the 51st ends it).
constexpr int kMaximoFalhas = 51;
// Numbers found already taken in a row before giving up (the generator reads the greatest number,
// so one station never meets its own; this only bounds a table the generator cannot read past).
constexpr int kMaximoEmUso = 1000;
// A row another station holds inside a posting: tried again every 200 ms for about 3 s, while the
// posting keeps the store's write lock (the other station may be waiting for it to save).
constexpr int kPassoEsperaTrava = 200;
// 200 ms times 15 tries gives the 3 s announced by avisaEspera.
constexpr int kTentativasTrava = 15;

void avisaEspera(TTabelaErp &t)
{
    Log().Texto().Atencao(QStringLiteral("Registro da tabela %1 em uso: aguardando outra estação (até %2 s)...")
                              .arg(t.TableName().toUpper())
                              .arg(kPassoEsperaTrava * kTentativasTrava / 1000));
}

void pausa()
{
    UiPort::atual().processaMensagens();
    Espera::Pausa(kPassoEsperaTrava);
}
}

bool TPostagem::Registra(TTabelaErp &t, TTipoNaveg tipo)
{
    if (dm.LockRecord(t, tipo, false))
        return true;
    // Outside a transaction, or when the refusal did not come from another station, the lock fails
    // at once with no waiting.
    if (!dm.UltimaRecusaPorOutraEstacao() || dm.Sessao().profundidadeTransacao() == 0)
        return false;
    avisaEspera(t);
    for (int i = 0; i < kTentativasTrava; ++i) {
        pausa();
        if (dm.LockRecord(t, tipo, false))
            return true;
        if (!dm.UltimaRecusaPorOutraEstacao())
            return false;
    }
    // After fifteen more refused tries, Bloqueado throws, so this path never returns.
    Bloqueado(t);
}

void TPostagem::ComEspera(TTabelaErp &t, const std::function<void()> &acao)
{
    for (int i = 0;; ++i) {
        try {
            dm.Sessao().protegido(acao);
            return;
        } catch (const EDBEngineError &e) {
            // Only lock errors inside a transaction are retried; any other database error
            // propagates unchanged.
            if (!e.Tem(CodigoErroBanco::Locked) || dm.Sessao().profundidadeTransacao() == 0)
                throw;
            // The first failure logs the warning. The sixteenth failure, at i equal to 15, throws
            // instead of pausing again.
            if (i >= kTentativasTrava)
                Bloqueado(t);
            if (i == 0)
                avisaEspera(t);
        }
        pausa();
    }
}

void TPostagem::Bloqueado(TTabelaErp &t)
{
    QString linha = t.ChaveTrava();
    // Key parts joined by the unit separator are shown as "A / B"; an empty key is reported as a
    // new row.
    linha.replace(QChar(0x1f), QStringLiteral(" / "));
    throw ERegistroBloqueado(QStringLiteral("Registro da tabela %1 (chave %2) bloqueado por outra estação: a nota não foi importada, "
                                            "nada dela foi gravado e o arquivo continua na pasta.")
                                 .arg(t.TableName().toUpper(), linha.isEmpty() ? QStringLiteral("nova linha") : linha));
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
    // The rows are read forward from the first match until any key column differs, so they must be
    // ordered by company, number and series.
    for (; !v.Eof(); v.Next()) {
        if (ValoresPostagem::texto(v.Value(QStringLiteral("Codigo da Empresa"))) != empresa
            || ValoresPostagem::texto(v.Value(QStringLiteral("Numero do Documento"))) != numero
            || ValoresPostagem::texto(v.Value(QStringLiteral("Serie do Documento"))) != serie)
            break;
        linhas.append(TRegistro::Le(v));
    }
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
    // The count taken before the step lets a rollback drop exactly the launch numbers the step
    // recorded.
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
        // Each pass takes a fresh number from the generator; an empty one means the generator is
        // exhausted.
        numero = TCodLancto::Proximo_Codigo_Lanc(rotina);
        if (numero.isEmpty())
            return ResultadoNumero::Esgotado;
        if (t.FindKey({numero})) {
            // With TestaTrava, a taken number's row is locked and released at once, so a row held
            // elsewhere ends the allocation with Falhou.
            if (emUso == NumeroEmUso::TestaTrava) {
                if (!Edita(t))
                    return ResultadoNumero::Falhou;
                t.Cancel();
            }
            // Taken numbers and refused saves are counted separately, and neither count is reset
            // inside the loop.
            if (++emUsoSeguidos >= kMaximoEmUso)
                return ResultadoNumero::Falhou;
            continue;
        }
        t.Append();
        t.SetValue(QStringLiteral("Numero do Lancamento"), numero);
        if (preenche)
            preenche();
        // A number is recorded in Lancamentos only after its row is saved.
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
    // The saved row is reopened for editing so the caller can fill and save the rest; no value
    // tells the caller to continue.
    if (!Edita(t))
        return false;
    return std::nullopt;
}
