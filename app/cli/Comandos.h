#pragma once
#include <QStringList>

// Subcommands of `lumexo`; each returns the process exit status.
int ComandoLer(const QStringList &args);
int ComandoErp(const QStringList &args);
int ComandoLote(const QStringList &args);
// lumexo nota excluir
int ComandoNota(const QStringList &args);
