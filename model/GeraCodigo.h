#pragma once
#include <QString>

// Person kinds whose register codes have their own interval in the register parameters P_DEST.
enum TTipoPessoaCodigo { pcOutros, pcCliente, pcFornecedor };

// Four-character register codes for DESTINAT, inside the interval P_DEST sets per person kind,
// either reusing the first free code or continuing after the last one.
class TGeraCodigo {
public:
    // The next code, always four characters; "0000" when none is available. A code in the register
    // outside the format raises ELumexo naming it. With reuse on and an empty register the interval
    // start is handed out.
    static QString Proximo_Codigo(TTipoPessoaCodigo TipoPessoa);

    static bool Eh_Menor(const QString &Valor1, const QString &Valor2);
    static bool Eh_Menor_Igual(const QString &Valor1, const QString &Valor2);
    static bool Eh_Maior(const QString &Valor1, const QString &Valor2);
    static bool Eh_Maior_Igual(const QString &Valor1, const QString &Valor2);

private:
    explicit TGeraCodigo(TTipoPessoaCodigo tipo);
    ~TGeraCodigo();
    void leIntervalo();
    QString aposOUltimo();
    QString primeiroLivre();

    TTipoPessoaCodigo FTipoPessoa;
    QString FIntervaloInicio = QStringLiteral("0001");
    QString FIntervaloFim = QStringLiteral("0001");
    bool FReutiliza = false;
};
