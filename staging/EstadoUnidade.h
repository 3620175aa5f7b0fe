#pragma once
#include <QString>
#include <memory>

#include "nfe/NotasFiscais.h"

class TValida;

// The values the load, staging and import operations share for the whole process (one object,
// held by the window, the command line or a test): the mode of the running command, the folders
// and file being loaded, the configuration defaults, the loaded documents and the few fields the
// window kept for the staged invoice. Everything starts empty or false.
class TEstadoUnidade {
public:
    TEstadoUnidade();
    ~TEstadoUnidade();
    TEstadoUnidade(const TEstadoUnidade &) = delete;
    TEstadoUnidade &operator=(const TEstadoUnidade &) = delete;

    // A batch run (load and import every file of the folder) is running.
    bool ProcessandoLote = false;
    // The batch's group transaction is open (lumexo lote --grupo N): an import posts inside it, in a
    // savepoint of its own, and leaves its file in place until the group commits.
    bool ImportandoEmGrupo = false;
    // The file being loaded was picked in the open-file dialog (single-file mode).
    bool EscolheArquivo = false;
    // "NF-e", used inside log lines and dialog titles.
    QString DescricaoDocumento;
    // Folder of the file(s) being loaded, with a trailing separator.
    QString PastaXML;
    // PastaXML + "Importado" with a trailing separator; imported files are moved below it.
    QString PastaImportado;
    // Name (without folder) of the file being loaded.
    QString ArquivoXML;
    // Defaults read from the configuration file at every load.
    QString DestinacaoPadrao, RepresentantePadrao, TabelaPrecoPadrao, TransportadoraPadrao, CondPagtoPadrao;
    // "Gera Duplicata" of the destination chosen for the invoice.
    QString GeraDuplicata;

    // True while an import runs.
    bool FImportando = false;
    // Customer code reserved for a new customer.
    QString ProximoCodigo;
    // Additional-information text of the loaded document; cleared at every load.
    QString Info_Adicional;
    // The observation text of the staged invoice (the window shows it on page "Dados").
    QString Observacao;
    // Validation of the staged invoice; freed when a new file is loaded.
    std::unique_ptr<TValida> FValida;
    // The loaded documents; the staged one is the first.
    TNotasFiscais NotasFiscais;

    // Last folder chosen in the folder dialog during the process (its next initial selection).
    QString UltimaPastaEscolhida;
    // The configuration file; empty means "TarvoLumexoVenda.ini" in the program's folder.
    QString ArquivoConfiguracao;
    // Folder below which the activity log is saved ("Logs"); empty means the program's folder.
    QString PastaBaseLogs;

    // A value of the configuration file, or Padrao.
    QString LeConfiguracao(const QString &Secao, const QString &Chave, const QString &Padrao = QString()) const;
    // Writes one value of the configuration file.
    void GravaConfiguracao(const QString &Secao, const QString &Chave, const QString &Valor) const;
    // The configuration file's path.
    QString CaminhoConfiguracao() const;
};
