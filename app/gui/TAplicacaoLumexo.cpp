/*
 * Wraps the normal event delivery in notify so that an exception thrown by an event handler is
 * caught by type and written as an error line through RegistraExcecao.
 */
#include "app/gui/TAplicacaoLumexo.h"

#include <exception>

#include "core/Erro.h"
#include "core/Log.h"

TAplicacaoLumexo::TAplicacaoLumexo(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("LumexoVenda"));
    setApplicationVersion(QStringLiteral(LUMEXO_VERSAO));
}

bool TAplicacaoLumexo::notify(QObject *receptor, QEvent *evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (const ELumexo &e) {
        RegistraExcecao(e.Message());
    } catch (const std::exception &e) {
        RegistraExcecao(QString::fromUtf8(e.what()));
    } catch (...) {
        RegistraExcecao(QStringLiteral("Erro inesperado sem descrição"));
    }
    // After any caught exception the event is reported as not handled, and the loop goes on.
    return false;
}

void TAplicacaoLumexo::RegistraExcecao(const QString &mensagem)
{
    // Writing the line must not throw again out of notify().
    try {
        Log().Texto().Erro(mensagem);
    } catch (...) {
        qCritical("%s", qUtf8Printable(mensagem));
    }
}
