#pragma once
#include <QString>

// Six-character launch numbers ("Numero do Lancamento") of the ERP's movement tables: the greatest
// number of the routine's table plus one, in the ERP's digits-then-letters order.
class TCodLancto {
public:
    // The next number for the routine's table ("MovCont", "Duplic", "Fatura", "NotaEC", "Titulos",
    // "RQCabeca", "INEC", "CONTFRTC"; any other name is "MovCont"). "000001" for an empty table;
    // empty text and the attention box "Fim dos códigos disponíveis!" after Z99999.
    // A number in the table outside the format raises ELumexo naming it.
    static QString Proximo_Codigo_Lanc(const QString &Rotina);

    static bool Eh_Menor(const QString &Valor1, const QString &Valor2);
    static bool Eh_Menor_Igual(const QString &Valor1, const QString &Valor2);
    static bool Eh_Maior(const QString &Valor1, const QString &Valor2);
    static bool Eh_Maior_Igual(const QString &Valor1, const QString &Valor2);
    // True when the first character is a decimal digit.
    static bool Eh_Numero(const QString &Valor);
    // True when the first character is a letter "A" to "Z" or "a" to "z".
    static bool Eh_Letra(const QString &Valor);
};
