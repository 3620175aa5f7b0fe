#pragma once
#include <QString>

// What the first activation of the main window builds, supplied by the layers above the shell
// (the staging controllers and the system table). The window calls it in the system's order;
// a failure is reported by throwing (ELumexo or any std::exception).
class PassosAtivacao {
public:
    virtual ~PassosAtivacao() = default;
    // Step `passo` (1..11): create the staging controller of `tabela` ("NotaC", "NotaCC", ...).
    virtual void criaControlador(int passo, const QString &tabela) = 0;
    // Reads "Codigo do Cliente" of the system table into the session record.
    virtual void leCodigoCliente() = 0;
    // Frees the eleven controllers (at window close).
    virtual void liberaControladores() = 0;
};
