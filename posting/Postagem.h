#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/Currency.h"
#include "core/Erro.h"
#include "data/DataSet.h"
#include "erpdb/DM_BDE.h"
#include "posting/ValoresPostagem.h"

// The staged invoice handed to the posting: the four staging datasets and the observation text.
struct TNotaPreparada {
    TDataSet *NotaC = nullptr;
    TDataSet *NotaI = nullptr;
    TDataSet *NotaR = nullptr;
    TDataSet *NotaV = nullptr;
    // The text of the observation area, written into "Observacao na Nota Fiscal".
    QString Observacao;
    // "Gera Duplicata" of the destination as chosen at staging; unset: read from DESTIN.
    std::optional<QString> GeraDuplicata;
};

// A row another station kept locked past the posting's short wait: the whole invoice is rolled
// back and reported as not imported, its file stays in the folder, and the batch goes on.
class ERegistroBloqueado : public ELumexo {
public:
    using ELumexo::ELumexo;
};

// What the posting steps share: the data module, the staged invoice and the posting values of the
// two financial passes (ModoLancamento, ValorAVista, ReceberEstornado, PagarEstornado, ...).
class TPostagem {
public:
    TPostagem(TDM_BDE &dm, const TNotaPreparada &nota);

    TDM_BDE &dm;
    TSys &Sys;
    TNotaPreparada nota;

    QString ModoLancamento;
    Currency ValorAVista;
    bool ReceberEstornado = true;
    bool PagarEstornado = true;
    QString DuplicataAnterior;
    bool NumeroDuplicataReusado = false;
    QString GeraDuplicata;
    QString PastaMes;
    // Launch numbers written by this posting, in order (the closing line names the first).
    QStringList Lancamentos;

    // Staged header field as text / money / date.
    QString C(const QString &campo) const { return ValoresPostagem::texto(nota.NotaC->Value(campo)); }
    Currency CMoeda(const QString &campo) const { return ValoresPostagem::moeda(nota.NotaC->Value(campo)); }
    QDate CData(const QString &campo) const { return ValoresPostagem::data(nota.NotaC->Value(campo)); }
    // Installation code of Sys.
    const QString &Instalacao() const { return Sys.Codigo_do_Cliente; }

    // Positions the ERP header table on the staged invoice (opening it when closed); false when absent.
    bool LocalizaNotaC();
    // The ERP header row of the staged invoice; empty when absent.
    TRegistro LeNotaC();
    // The ERP installment rows of the invoice (NOTAV, key order).
    QList<TRegistro> LeNotaV(const TRegistro &notaC);
    // The company's P_FATURA row; empty when absent.
    TRegistro LeP_Fatura();
    // "Sim" of a P_FATURA flag.
    bool Parametro(const QString &coluna);

    // A value of a row found by key: `coluna` of the row whose key is `chave`; null when absent.
    QVariant Busca(TTabelaErp &t, const QVariantList &chave, const QString &coluna);
    // The same by any list of columns (Locate).
    QVariant BuscaPor(TTabelaErp &t, const QString &campos, const QVariantList &valores, const QString &coluna);

    // Runs a step in a savepoint: a false result leaves nothing it wrote.
    bool EmPontoDeSalvamento(const std::function<bool()> &passo);

    // Stamps the audit columns (daily control) of the row being written.
    void ControleDia(TTabelaErp &t) { dm.Controle_Dia(t); }
    // LockRecord for the posting: false for a refusal of the row itself (a duplicate key, a lookup);
    // a row another station holds is waited for a few seconds, then ERegistroBloqueado is thrown.
    bool Edita(TTabelaErp &t) { return Registra(t, TTipoNaveg::tnEditar); }
    bool Salva(TTabelaErp &t) { return Registra(t, TTipoNaveg::tnSalvar); }
    bool Exclui(TTabelaErp &t) { return Registra(t, TTipoNaveg::tnDeletar); }
    bool Registra(TTabelaErp &t, TTipoNaveg tipo);
    // Runs a direct edit or save of a row (no LockRecord), waiting like Registra when another
    // station holds the row.
    void ComEspera(TTabelaErp &t, const std::function<void()> &acao);
    // The "row of table" text of the ERegistroBloqueado message.
    [[noreturn]] static void Bloqueado(TTabelaErp &t);

    // How a number already in the table is met by the launch-number loop.
    enum class NumeroEmUso { Pula, TestaTrava };
    enum class ResultadoNumero { Gravado, Esgotado, Falhou };
    // The launch-number loop: appends and saves a row of `t` under a new number of `rotina`, with
    // `preenche` setting further columns before the save; up to 51 refused saves. On Gravado the
    // cursor stands on the saved row and `numero` holds it.
    ResultadoNumero NovoLancamento(TTabelaErp &t, const QString &rotina, NumeroEmUso emUso,
                                   const std::function<void()> &preenche, QString &numero);
    // The loop, then the new row opened for editing: empty when it is open (fill it and save it);
    // otherwise the result the step ends with (true when the numbers ran out, false when refused).
    std::optional<bool> AbreLancamento(TTabelaErp &t, const QString &rotina, NumeroEmUso emUso,
                                       const std::function<void()> &preenche = {});

    // Opens the table when it is closed.
    static void Abre(TTabelaErp &t);
};
