#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <cstdint>

#include "app/cli/demo/NotaDemo.h"

// The demonstration's world: states and cities, the two companies, the carrier, and the products
// and customers made from tables of names. A product or a customer depends only on its position
// in the list, so the first 200 products of a register of 20,000 are the 200 of the small one.
namespace CatalogoDemo {

struct Estado {
    QString uf;
    int codigo = 0;
};
const QList<Estado> &estados();

struct Cidade {
    QString nome; // upper case, as the registers keep it
    QString uf;
    int codigo = 0;
    QString cepBase; // first five digits
    QString ddd;
    bool cadastrada = true; // in the demonstration's city register
};
const QList<Cidade> &cidades();
// The city of an IBGE code (the first city when the code is unknown).
const Cidade &cidade(int codigo);

struct Empresa {
    QString codigo, fantasia, razao, CNPJ, IE, tipoEmpresa;
    int CRT = 3;
    int serie = 1;
    int primeiroNumero = 1;
    QString contaCaixa, contaBanco, codigoDuplicata, numeracaoDuplicata;
    EnderecoDemo ender;
    QString email;
};
// The two companies of the ERP: a retailer under the Simples Nacional and an industry under the
// normal regime, in different states.
const QList<Empresa> &empresas();
// A supplier that is not an ERP company (its invoices are refused by the import).
const ParticipanteDemo &fornecedorExterno();
// The supplier registered for the entry invoice.
const ParticipanteDemo &fornecedorEntrada();
const TransportadoraDemo &transportadora();

struct Produto {
    int indice = 0;
    QString codigo, descricao, referencia, ean, dun, NCM, CEST, unidade, familia, grupo, marca, codigoFornecedor;
    int64_t custo = 0, precoVarejo = 0, precoAtacado = 0; // cents
    int64_t pIPI = 0, pRedBC = 0, pTotTrib = 0;            // four decimals
    bool st = false, fracionado = false, inativo = false;
    QString CSOSN() const { return st ? QStringLiteral("500") : QStringLiteral("102"); }
};
Produto produto(int indice);
// The NCM codes, CEST codes and units the products use.
QStringList ncms();
QStringList cests();

struct Cliente {
    int indice = 0;
    bool pessoaFisica = false;
    ParticipanteDemo participante;
    QString fantasia, representante;
};
// Customer number `indice`; those below the register size are registered, the others are new.
// New customers may live in cities the register does not know yet.
Cliente cliente(int indice, int cadastrados);

// A four-character register code: 1..9999 as digits, then A000, A001 ... as the ERP counts.
QString codigoCadastro(int numero);
// The national holidays of a year (fixed dates and those that follow Easter).
QList<QDate> feriados(int ano);
}
