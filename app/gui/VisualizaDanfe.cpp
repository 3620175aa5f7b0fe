/*
 * Opens the DANFE of an NF-e file in a print-preview dialog and adds a ribbon button and Ctrl+P to
 * open it for the window's loaded file. CriaPreviaDanfe checks that the file exists and reads it,
 * then lays out the first document. It sets up a high-resolution, full-page A4 portrait printer
 * with no margins and draws on every paintRequested. InstalaAcaoDanfe enables the action on
 * dadosLigados. When triggered, it builds the path from the preparation state and runs the dialog
 * modally; any error goes to RegistraExcecao.
 */
#include "app/gui/VisualizaDanfe.h"

#include "app/gui/TAplicacaoLumexo.h"
#include "app/gui/TfrmLumexoVenda.h"
#include "core/Erro.h"
#include "danfe/DanfeRetrato.h"
#include "nfe/CarregaArquivoNFe.h"
#include "staging/Preparacao.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

std::unique_ptr<QPrintPreviewDialog> CriaPreviaDanfe(QWidget *pai, const QString &caminho)
{
    if (!QFileInfo::exists(caminho))
        throw ELumexo(QStringLiteral("O arquivo %1 não está mais na pasta: não há DANFE para mostrar.").arg(caminho));
    TNotasFiscais notas;
    if (!CarregaArquivoNFe(notas, caminho))
        throw ELumexo(QStringLiteral("Nenhuma NF-e no arquivo %1.").arg(caminho));
    // Only the first document of the file is laid out. The const shared_ptr lets the paint slot
    // share that layout without copying it.
    auto danfe = std::make_shared<const DanfeRetrato>(notas[0].NFe);

    // The dialog does not own its printer: the drawing's connection keeps it as long as the dialog.
    auto impressora = std::make_shared<QPrinter>(QPrinter::HighResolution);
    impressora->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    impressora->setFullPage(true);
    impressora->setDocName(QStringLiteral("DANFE %1").arg(danfe->Chave()));
    auto dialogo = std::make_unique<QPrintPreviewDialog>(impressora.get(), pai);
    dialogo->setObjectName(QStringLiteral("frmPreviaDanfe"));
    dialogo->setWindowTitle(QStringLiteral("DANFE - %1").arg(QFileInfo(caminho).fileName()));
    dialogo->resize(900, 1000);
    // Errors raised while drawing are recorded here instead of leaving the slot during Qt's signal
    // emission; only ELumexo is caught.
    QObject::connect(dialogo.get(), &QPrintPreviewDialog::paintRequested, dialogo.get(), [danfe, impressora](QPrinter *p) {
        try {
            danfe->Imprime(*p);
        } catch (const ELumexo &e) {
            TAplicacaoLumexo::RegistraExcecao(e.Message());
        }
    });
    // The caller owns the dialog; the printer stays alive through the slot's shared_ptr copy for
    // as long as the connection exists.
    return dialogo;
}

void InstalaAcaoDanfe(TfrmLumexoVenda &janela, QToolBar &faixa)
{
    auto *acao = new QAction(QStringLiteral("Visualizar DANFE (Ctrl+P)"), &janela);
    acao->setObjectName(QStringLiteral("actVisualizaDanfe"));
    acao->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    acao->setToolTip(QStringLiteral("Visualizar DANFE"));
    acao->setStatusTip(QStringLiteral("Mostra o DANFE da nota carregada, para imprimir ou salvar em PDF"));
    acao->setIcon(janela.style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // Starts disabled; the boolean carried by dadosLigados turns it on and off from then on.
    acao->setEnabled(false);
    janela.addAction(acao);

    faixa.addSeparator();
    auto *botao = new QToolButton(&faixa);
    botao->setObjectName(QStringLiteral("dxbtnVisualizaDanfe"));
    botao->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    botao->setIconSize(QSize(32, 32));
    botao->setAutoRaise(true);
    botao->setMinimumWidth(110);
    botao->setDefaultAction(acao);
    faixa.addWidget(botao);

    QObject::connect(&janela, &TfrmLumexoVenda::dadosLigados, acao, &QAction::setEnabled);
    // The slot holds references to the window and the ribbon. It is tied to the window's lifetime,
    // so the ribbon has to live as long as the window.
    QObject::connect(acao, &QAction::triggered, &janela, [&janela, &faixa] {
        const TEstadoUnidade &e = janela.Preparacao().Estado;
        // A disabled ribbon means the window is busy (an import or a batch); the key waits too.
        if (!faixa.isEnabled() || e.ArquivoXML.isEmpty())
            return;
        try {
            // The dialog runs modally and is destroyed when this scope ends; a missing or
            // unreadable file raises from CriaPreviaDanfe before anything is shown.
            auto dialogo = CriaPreviaDanfe(&janela, QDir(e.PastaXML).filePath(e.ArquivoXML));
            dialogo->exec();
        } catch (const std::exception &erro) {
            TAplicacaoLumexo::RegistraExcecao(QString::fromUtf8(erro.what()));
        }
    });
}
