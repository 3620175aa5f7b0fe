#pragma once
#include <QString>

class TNFe;
class TPreparacao;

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
