#pragma once
#include <QString>

#include "staging/DatasetsPreparacao.h"
#include "staging/EstadoUnidade.h"

class TNFe;
class UiPort;

// How the last load of a file ended.
enum class TSituacaoCarga {
    Nenhuma,   // no load yet
    Carregada, // staged
    Recusada,  // refused: not an NF-e, already in the ERP, issuer not a company, register not completed, ...
    Erro,      // the file could not be read
};

struct TResultadoCarga {
    TSituacaoCarga Situacao = TSituacaoCarga::Nenhuma;
    // The text logged for a refusal or an error; empty when the file was staged.
    QString Motivo;
};

// The staging of one invoice: the process's unit-level state, the staging datasets and the operations
// that fill them from an NF-e file. It reaches the screen only through the UI port and the ERP only
// through the data module (DM_BDE).
class TPreparacao {
public:
    // `ui` is the port to use (not owned); nullptr uses the process's port at each call.
    explicit TPreparacao(UiPort *ui = nullptr);
    ~TPreparacao();
    TPreparacao(const TPreparacao &) = delete;
    TPreparacao &operator=(const TPreparacao &) = delete;

    TEstadoUnidade Estado;
    TDatasetsPreparacao Datasets;

    // Frees and rebuilds the eleven staging datasets (emptying the observation text and the
    // validation) and leaves the window disabled; the load command enables it at its end.
    void RecriaDatasets();
    // Loads one file into the staging datasets; true when it is staged. A refusal is logged and
    // gives false, or is raised as ELumexo in single-file mode (Estado.EscolheArquivo).
    bool CarregaNotaFiscal(const QString &caminho);
    // Shows the page "Cobrança" unless the payment type is "O", and the installment page for "V"
    // and "P".
    void AjustaAbasCobranca();
    // Finds or registers the recipient (with its state, country and city) and matches the items to
    // ERP products; false when a register could not be completed (the reason is in the log).
    bool CasaDestinatarioEItens();
    // The end of every load command: the item dataset's display back on, the window enabled.
    void FimDaCarga();

    // The outcome of the last CarregaNotaFiscal.
    const TResultadoCarga &UltimaCarga() const { return m_carga; }
    // Records a refusal of the register matching as the outcome of the load.
    void RegistraRecusa(const QString &motivo);

    // Reads "Codigo do Cliente" of the ERP's system table into the session record (start-up).
    static void LeCodigoCliente();

    UiPort &Ui() const;

private:
    bool recusa(const QString &textoUnico, const QString &textoLote, const QString &detalhe = QString());
    bool erroDeArquivo(const QString &mensagem);
    // Why the loaded file cannot be a valid NF-e (not well-formed, impossible values); empty when sound.
    QString valoresImpossiveis(const QByteArray &bytes);
    bool carregaDocumentos(const QByteArray &bytes, const QString &caminho);
    void completaEmpresa(const TNFe &nfe);

    UiPort *m_ui;
    TResultadoCarga m_carga;
};
