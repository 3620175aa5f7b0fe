#pragma once
#include <QStringList>

class QTextStream;

// Subcommands of `lumexo`; each returns the process exit status.
int ComandoLer(const QStringList &args);
int ComandoErp(const QStringList &args);
int ComandoLote(const QStringList &args);

// Their usage texts: `lumexo CMD ... --help` prints one, `lumexo --help` all of them.
void UsoLer(QTextStream &out);
void UsoErp(QTextStream &out);
void UsoLote(QTextStream &out);
// Paradox migration: `lumexo erp migrar` (reached through `lumexo erp`) and `lumexo paradox`.
int ComandoErpMigrar(const QStringList &args);
int ComandoParadox(const QStringList &args);
int ComandoDanfe(const QStringList &args);
// lumexo nota excluir
int ComandoNota(const QStringList &args);

// The value after the option args[i], advancing i past it; false (the reason in `erro`) when the
// option is last or its value empty.
inline bool LeValorOpcao(const QStringList &args, int &i, QString &destino, QString &erro)
{
    if (i + 1 >= args.size() || args[i + 1].isEmpty()) {
        erro = QStringLiteral("A opção %1 precisa de um valor.").arg(args[i]);
        return false;
    }
    destino = args[++i];
    return true;
}
