// LumexoVenda [DRIVE]: the desktop program. The first argument's first character is the ERP drive.
#include <QTextStream>
#include <QTimer>

#include "core/AvisosDriver.h"
#include "core/Log.h"
#include "core/UiPort.h"
#include "app/gui/PassosAtivacaoErp.h"
#include "app/gui/TAplicacaoLumexo.h"
#include "app/gui/TfrmLumexoVenda.h"
#include "app/gui/UiPortDialogos.h"
#include "erpdb/DM_BDE.h"

int main(int argc, char *argv[])
{
    InstalaFiltroAvisosDriver();
    TAplicacaoLumexo app(argc, argv);
    const QStringList argumentos = app.arguments().mid(1);

    // LUMEXO_SAIR_APOS_ATIVAR=1 is a run without anybody at the screen: a box would wait for ever,
    // so each one is answered by its default button and printed on the terminal.
    const bool sairAposAtivar = qEnvironmentVariableIntValue("LUMEXO_SAIR_APOS_ATIVAR") == 1;
    UiPortDialogos::DefineSemTela(sairAposAtivar);

    // Messages of the start-up (the ERP session) already need the real dialogs.
    UiPortDialogos dialogos;
    UiPort::define(&dialogos);

    // The ERP session (aliases from the drive argument, passwords, system record, this station's
    // connection row) exists before the main window. A failure is shown in a message dialog and
    // the program goes on without data access; the first activation then reports it.
    TDM_BDE dataModule(argumentos);

    TfrmLumexoVenda janela(argumentos);
    PassosAtivacaoErp passos(janela.Preparacao());
    janela.defineAtivacao(&passos);

    // PRODUCT SEARCH WINDOW: the hidden product search window is created here by the lookup layer.

    // LUMEXO_SAIR_APOS_ATIVAR=1 ends the program as soon as the first activation is done
    // (start-up time measurement and smoke tests).
    // LUMEXO_CAPTURA=arquivo.png saves a picture of the window at that moment first.
    // A start-up that needed a box, or whose activation failed, ends with status 1 and says why.
    if (sairAposAtivar)
        QObject::connect(&janela, &TfrmLumexoVenda::ativacaoConcluida, &app, [&janela](bool ok) {
            QTimer::singleShot(0, [&janela, ok] {
                const QString captura = qEnvironmentVariable("LUMEXO_CAPTURA");
                if (!captura.isEmpty())
                    janela.grab().save(captura);
                const QStringList caixas = UiPortDialogos::MensagensSemTela();
                if (!ok || !caixas.isEmpty()) {
                    QTextStream err(stderr);
                    err << "LumexoVenda: a abertura não terminou bem";
                    if (!caixas.isEmpty())
                        err << ": " << caixas.join(QStringLiteral(" | "));
                    err << "\n";
                    // The log panel nobody sees: its error lines say what failed.
                    for (const QString &linha : Log().LtLog())
                        if (linha.contains(QStringLiteral("Erro   :")) || linha.contains(QStringLiteral("Não Carregado")))
                            err << "LumexoVenda: " << linha << "\n";
                }
                QCoreApplication::exit(ok && caixas.isEmpty() ? 0 : 1);
            });
        });

    janela.showMaximized();
    const int resultado = app.exec();
    UiPort::define(nullptr);
    return resultado;
}
