#pragma once
#include <functional>
#include <QString>

class TNFe;
class TPreparacao;

// Registers a row of a register (state, country, city, NCM) under the store's write lock, unless a
// transaction already holds it: `acha` looks for the row again under the lock (another station may
// have registered it meanwhile), and only when it is still missing `grava` appends and saves it.
// True when the row is there at the end.
bool RegistraSobTrava(const std::function<bool()> &acha, const std::function<bool()> &grava);

// The registers the recipient of a document needs in the ERP: its state, the country, its city and
// the customer itself, found or registered, and the customer's data copied into the staged header.
// Each step logs its outcome; false means the register could not be completed.
class TCasaCadastros {
public:
    TCasaCadastros(TPreparacao &preparacao, const TNFe &nfe);

    bool Estado();
    bool Pais();
    bool Cidade();
    bool Cliente();

private:
    bool falha(bool erro, const QString &texto);
    void copiaCliente(bool clienteEncontrado);

    TPreparacao &p;
    const TNFe &nfe;
};
