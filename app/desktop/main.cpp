// LumexoVenda [DRIVE]: the desktop program. The first argument's first character is the ERP drive.
#include <QTimer>

#include "core/UiPort.h"
#include "app/gui/PassosAtivacaoErp.h"
#include "app/gui/TAplicacaoLumexo.h"
#include "app/gui/TfrmLumexoVenda.h"
#include "app/gui/UiPortDialogos.h"
#include "erpdb/DM_BDE.h"

int main(int argc, char *argv[])
{
    TAplicacaoLumexo app(argc, argv);
    const QStringList argumentos = app.arguments().mid(1);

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
    if (qEnvironmentVariableIntValue("LUMEXO_SAIR_APOS_ATIVAR") == 1)
        QObject::connect(&janela, &TfrmLumexoVenda::ativacaoConcluida, &app, [&janela](bool ok) {
            QTimer::singleShot(0, [&janela, ok] {
                const QString captura = qEnvironmentVariable("LUMEXO_CAPTURA");
                if (!captura.isEmpty())
                    janela.grab().save(captura);
                QCoreApplication::exit(ok ? 0 : 1);
            });
        });

    janela.showMaximized();
    const int resultado = app.exec();
    UiPort::define(nullptr);
    return resultado;
}
