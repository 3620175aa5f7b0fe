#pragma once
#include <QString>
#include <QStringList>

#include "staging/ImportadorNota.h"

class TPreparacao;

// Choices of a batch run made without a window (`lumexo lote`).
struct TOpcoesLote {
    // The NF-e folder, used instead of CONFIG/DIRETORIONFE (nothing is written back).
    QString Pasta;
    // Exactly these files, in this order, instead of a folder.
    QStringList Arquivos;
    // Dry run: each file is staged inside a transaction that is rolled back, and no folder or file
    // is created or moved.
    bool Seco = false;
    // Invoices per write transaction: each posts in a savepoint of its own and the files of a group
    // are moved only once it commits. 1: one transaction per invoice. A dry run ignores it.
    int Grupo = 1;
};

// Follows a batch run file by file (the command line's report and progress).
class TObservadorLote {
public:
    virtual ~TObservadorLote() = default;
    // File k of n is about to be loaded.
    virtual void ArquivoIniciado(int k, int n, const QString &caminho) { Q_UNUSED(k); Q_UNUSED(n); Q_UNUSED(caminho); }
    // The load ended; the staging datasets are as the import will find them (or as far as a
    // refused file filled them).
    virtual void ArquivoCarregado(const QString &caminho, const TPreparacao &preparacao) { Q_UNUSED(caminho); Q_UNUSED(preparacao); }
    // What became of the file.
    virtual void ArquivoConcluido(const QString &caminho, const TResultadoArquivo &resultado) { Q_UNUSED(caminho); Q_UNUSED(resultado); }
};

// The three commands that bring NF-e files into the staging datasets: one file picked in a
// dialog, the first loadable file of the configured folder, and the batch run that loads and
// imports every file of the folder. Dialogs, progress and questions go through the UI port.
class TCarregaArquivos {
public:
    // Neither is owned.
    TCarregaArquivos(TPreparacao &preparacao, TImportadorNota &importador);

    // The load button: asks "Carregar Lote XML ?" (yes: folder mode, no: single-file mode) and loads.
    void dxbtnCarregaxmlClick();
    // The load operation in the mode chosen last (Estado.EscolheArquivo).
    void actCarregaXMLExecute();
    // The batch run over the configured folder.
    void actCarregaLoteExecute();

    // How a batch run went before its first file.
    // PastaSemPermissao: the folder cannot be read, or its files could not be moved out of it into
    // Importado; nothing was posted (MotivoPasta() says which folder and which permission).
    enum class TInicioLote { Executado, SemPasta, PastaInexistente, SemArquivos, PastaSemPermissao };
    // The batch run with the choices of the command line; an unexpected error ends it (closing
    // header, saved log) and is raised again.
    TInicioLote ExecutaLote(const TOpcoesLote &opcoes, TObservadorLote *observador = nullptr);
    // Why the last batch run stopped with PastaSemPermissao.
    const QString &MotivoPasta() const { return m_motivoPasta; }
    // Empty when the folder's files can be read (and, unless `soLeitura`, moved into its
    // Importado folder, created here when missing); otherwise the Portuguese reason.
    static QString VerificaPasta(const QString &pasta, bool soLeitura);

    // Asks a running batch to stop once the current file is done (the batch then ends as usual,
    // with its closing header and saved log). The next batch starts without the request.
    void PedeParada() { m_pararAposAtual = true; }

    // Deletes every "*.txt" of the working folder c:\tarvo\Lumexo (mapped like every Windows path)
    // and creates the folder when missing; failures are ignored.
    static void LimpaPastaTrabalho();
    // The files of a folder whose names end in ".xml" (any case), in the byte order of their UTF-8
    // names.
    static QStringList ArquivosXml(const QString &pasta);
    // The folder with one trailing separator.
    static QString ComSeparador(const QString &pasta);

private:
    void inicioComum();
    QString pastaConfigurada();
    void definePastas(const QString &pasta, bool criaImportado);
    void modoArquivoUnico();
    void modoPasta();

    TPreparacao &p;
    TImportadorNota &importador;
    QString m_motivoPasta;
    bool m_pararAposAtual = false;
};
