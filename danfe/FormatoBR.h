#pragma once
#include "core/Currency.h"
#include "core/DataHora.h"

#include <QString>

// Texts of the printed invoice in the Brazilian way: "." groups thousands, "," separates decimals,
// dates day first. Empty text where the document has no value (a date of 0).
namespace FormatoBR {
// "1.234,56" with `casas` decimals (0..4); negative values keep their sign.
QString Valor(Currency v, int casas = 2);
// A real number with at least `minimo` decimals and as many more (up to `maximo`) as it carries.
QString Decimal(double v, int minimo, int maximo);
// "12.345.678/0001-95" for 14 characters (digits or the letters of an alphanumeric CNPJ),
// "123.456.789-09" for 11 digits; any other text unchanged.
QString Documento(const QString &cnpjCpf);
// "01310-100"; empty for 0.
QString Cep(int cep);
// "(11) 3456-7890" / "(11) 98765-4321" for 10 or 11 digits (after a leading country code 55),
// "3456-7890" for 8 or 9; other texts as they are.
QString Fone(const QString &fone);
// The access key in groups of four separated by one blank.
QString ChaveEmGrupos(const QString &chave);
// "000.001.234": the invoice number with nine digits.
QString NumeroNota(int nNF);
// "dd/mm/aaaa" and "hh:mm:ss".
QString Data(TDateTime v);
QString Hora(TDateTime v);
}
