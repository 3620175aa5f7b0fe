#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

class TNFe;

// The values a valid NF-e cannot hold, checked in one place before a loaded document is staged
// (and so before any customer, city or NCM is registered for it). Each refusal is a Portuguese
// sentence naming the field and its value. Sound values in unusual forms (encodings, no XML
// declaration, blanks around values) pass.
namespace ValidaNFe {

// Empty when the bytes are well-formed XML; otherwise the line, column and reason. Undeclared
// entities (&aacute;) and several documents one after another are accepted, as the loader reads them.
QString ErroDeXml(const QByteArray &bytes);

// True when the last two digits of the CNPJ match its first twelve characters: digits, or upper-case
// letters and digits for an alphanumeric CNPJ, each worth its character code minus 48.
bool CNPJValido(QStringView cnpj);
// True for eleven digits whose last two are the check digits of the first nine.
bool CPFValido(QStringView cpf);

// Every impossible value of the document: non-finite, negative or out-of-range money, quantities
// and rates, a quantity times unit price beyond the money range, issuer or recipient CNPJ/CPF with
// wrong check digits, a recipient with neither document nor foreign address. Empty when sound.
QStringList Problemas(const TNFe &nfe);

} // namespace ValidaNFe
