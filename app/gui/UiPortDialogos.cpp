#include "app/gui/UiPortDialogos.h"

#include <QCoreApplication>
#include <QFileDialog>

#include "app/gui/TMensagensDialogo.h"

int UiPortDialogos::mensagem(const QString &texto, TTipoMensagem tipo, const TMsgBotoes &botoes, int ajuda)
{
    return TMensagensDialogo::Executa(texto, tipo, botoes, ajuda, janelaDosDialogos());
}

QString UiPortDialogos::escolheArquivo(const QString &titulo, const QString &pastaInicial, const QString &filtro)
{
    return QFileDialog::getOpenFileName(janelaDosDialogos(), titulo, pastaInicial, filtroQt(filtro));
}

QString UiPortDialogos::escolhePasta(const QString &titulo, const QString &pastaInicial)
{
    return QFileDialog::getExistingDirectory(janelaDosDialogos(), titulo, pastaInicial);
}

void UiPortDialogos::processaMensagens()
{
    QCoreApplication::processEvents();
}

QString UiPortDialogos::filtroQt(const QString &filtro)
{
    if (!filtro.contains(QLatin1Char('|')))
        return filtro;
    const QStringList partes = filtro.split(QLatin1Char('|'));
    QStringList qt;
    for (int i = 0; i + 1 < partes.size(); i += 2) {
        QString descricao = partes[i].trimmed();
        const QString mascaras = QString(partes[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')).trimmed();
        // A description that already shows its masks in parentheses keeps them once.
        if (descricao.endsWith(QLatin1Char(')')) && descricao.contains(QLatin1Char('(')))
            descricao = descricao.left(descricao.lastIndexOf(QLatin1Char('('))).trimmed();
        qt << descricao + QStringLiteral(" (") + mascaras + QLatin1Char(')');
    }
    return qt.join(QStringLiteral(";;"));
}
